#include "utilities/ThreadStop.h"

#include "utilities/LogManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>

namespace Dazorez {

namespace {

std::atomic<unsigned> waits{0};

bool waitServingEvents(QThread* thread, unsigned long waitMs)
{
    const int slice = 10;
    QElapsedTimer clock;
    clock.start();
    while (!thread->wait(slice)) {
        if (static_cast<unsigned long>(clock.elapsed()) >= waitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, slice);
    }
    return true;
}

} // namespace

unsigned threadStopWaits()
{
    return waits.load();
}

bool stopThreadWithin(QThread* thread, unsigned long waitMs, LateThread late, const std::string& lateNote,
                      WhileWaiting whileWaiting)
{
    if (!thread)
        return true;
    thread->requestInterruption();
    ++waits;
    const bool ended =
        whileWaiting == WhileWaiting::ServesEvents ? waitServingEvents(thread, waitMs) : thread->wait(waitMs);
    if (late == LateThread::StaysWithCaller)
        return ended;
    if (ended) {
        delete thread;
        return true;
    }
    // Something outside the thread's reach holds it (a box waiting for the user, say).
    if (!lateNote.empty())
        LogManager::instance()->log(lateNote);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // It may have ended between the wait and the connection.
    if (thread->isFinished())
        thread->deleteLater();
    return false;
}

} // namespace Dazorez
