// Stopping a thread within a bound: a thread that honours the request is joined, one that does
// not is never terminated and either stays with its owner or deletes itself once it ends.

#include "utilities/ThreadStop.h"

#include "support/LogFileCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>

#include <atomic>

using namespace Dazorez;

namespace {

// Runs until asked to stop, or, when stubborn, until the test lets it go.
class LoopingThread : public QThread
{
public:
    explicit LoopingThread(bool stubborn) : _Stubborn(stubborn) {}
    std::atomic<bool> release{false};

protected:
    void run() override
    {
        while (_Stubborn ? !release.load() : !isInterruptionRequested())
            msleep(2);
    }

private:
    bool _Stubborn;
};

void deliverDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(ThreadStopTest, AThreadThatHonoursTheRequestIsJoinedAndDeletedOnlyWhenAsked)
{
    for (LateThread late : {LateThread::StaysWithCaller, LateThread::DeletedWhenEnded}) {
        SCOPED_TRACE(late == LateThread::StaysWithCaller ? "stays" : "deleted");
        auto* thread = new LoopingThread(false);
        QPointer<QThread> watched(thread);
        thread->start();
        QElapsedTimer clock;
        clock.start();

        const unsigned waits = threadStopWaits();
        EXPECT_TRUE(stopThreadWithin(thread, 3600 * 1000UL, late));

        EXPECT_EQ(waits + 1, threadStopWaits());
        // Joined on its end, not after the whole hour's wait, which would hang here.
        EXPECT_LT(clock.elapsed(), 60000);
        if (late == LateThread::StaysWithCaller) {
            ASSERT_TRUE(watched);
            EXPECT_TRUE(thread->isFinished());
            delete thread;
        } else {
            EXPECT_FALSE(watched);
        }
    }
}

TEST(ThreadStopTest, AThreadStillRunningAfterTheWaitIsNeverTerminated)
{
    LogFileCapture log;
    for (LateThread late : {LateThread::StaysWithCaller, LateThread::DeletedWhenEnded}) {
        const bool deleted = late == LateThread::DeletedWhenEnded;
        SCOPED_TRACE(deleted ? "deleted" : "stays");
        auto* thread = new LoopingThread(true);
        QPointer<QThread> watched(thread);
        thread->start();

        EXPECT_FALSE(stopThreadWithin(thread, 50, late, deleted ? "late refresh" : ""));

        ASSERT_TRUE(watched);
        EXPECT_TRUE(thread->isRunning());
        EXPECT_TRUE(thread->isInterruptionRequested());
        deliverDeletes();
        ASSERT_TRUE(watched) << "a running thread's object is not deleted";
        thread->release = true;
        ASSERT_TRUE(thread->wait(30000));
        // The finished notice reaches this thread through its event queue.
        QCoreApplication::processEvents();
        deliverDeletes();
        EXPECT_EQ(deleted, watched.isNull());
        if (!deleted)
            delete thread;
    }
    EXPECT_EQ(std::vector<std::string>{"late refresh"}, log.lines());
}

TEST(ThreadStopTest, NoThreadOrOneNeverStartedCountsAsEnded)
{
    const unsigned waits = threadStopWaits();
    EXPECT_TRUE(stopThreadWithin(nullptr, 10, LateThread::DeletedWhenEnded));
    EXPECT_EQ(waits, threadStopWaits()) << "no thread, no wait";
    auto* idle = new LoopingThread(false);
    QPointer<QThread> watched(idle);
    EXPECT_TRUE(stopThreadWithin(idle, 10, LateThread::DeletedWhenEnded));
    EXPECT_FALSE(watched);
}
