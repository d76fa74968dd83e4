#pragma once

// Holding the two sides of a comparison on one processor. Header only (see BenchSupport.h).

#include <QDir>
#include <QSet>
#include <QString>

#include <errno.h>
#include <sched.h>
#include <sys/types.h>

namespace DzBench {

// Sets the processors thread `tid` may run on; true when it runs only there now, or when it has
// ended (ESRCH): a thread of the program that ended between the listing of its threads and its turn
// to be held runs nowhere, and takes nothing from the comparison.
inline bool holdThread(pid_t tid, const cpu_set_t& processors)
{
    if (sched_setaffinity(tid, sizeof(processors), &processors) == 0)
        return true;
    return errno == ESRCH;
}

// Keeps the calling thread on the processor it runs on, and with it every thread of process `pid`
// (and those it starts later); the calling thread's own set is given back when this ends. A
// process forked while this is held starts on that processor too. Two sides on different
// processors of a virtual machine each pay what their own processor costs at the moment, which
// differs by half from one to the other and from one minute to the next; on one processor both
// meet the same.
class SharedProcessor
{
public:
    explicit SharedProcessor(qint64 pid = 0)
    {
        _Restore = sched_getaffinity(0, sizeof(_Own), &_Own) == 0;
        const int processor = sched_getcpu();
        if (!_Restore || processor < 0)
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(processor, &one);
        _Held = sched_setaffinity(0, sizeof(one), &one) == 0;
        if (pid <= 0)
            return;
        // A thread started by one not yet held could start elsewhere: the threads are listed again
        // until a listing finds none that was not held already.
        const QString folder = QString("/proc/%1/task").arg(pid);
        QSet<QString> held;
        for (int listing = 0; listing < 10 && _Held; ++listing) {
            bool found = false;
            for (const QString& tid : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                if (held.contains(tid))
                    continue;
                found = true;
                held.insert(tid);
                _Held = _Held && holdThread(static_cast<pid_t>(tid.toInt()), one);
            }
            if (!found)
                break;
        }
    }
    ~SharedProcessor()
    {
        if (_Restore)
            sched_setaffinity(0, sizeof(_Own), &_Own);
    }
    SharedProcessor(const SharedProcessor&) = delete;
    SharedProcessor& operator=(const SharedProcessor&) = delete;

    bool held() const { return _Held; }

private:
    cpu_set_t _Own;
    bool _Restore = false;
    bool _Held = false;
};

} // namespace DzBench
