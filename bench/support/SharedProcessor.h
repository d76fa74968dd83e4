#pragma once

// Holding the two sides of a comparison on one processor. Header only (see BenchSupport.h).

#include <QDir>
#include <QString>

#include <sched.h>

namespace DzBench {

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
        const QString folder = QString("/proc/%1/task").arg(pid);
        for (const QString& tid : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            _Held = _Held && sched_setaffinity(static_cast<pid_t>(tid.toInt()), sizeof(one), &one) == 0;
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
