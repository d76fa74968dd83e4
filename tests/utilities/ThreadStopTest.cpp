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

namespace {

// Asks the stopping thread for something (as a download asks for a box) and ends only once it has
// the answer, after the stop request.
class AskingThread : public QThread
{
public:
    std::atomic<bool> answered{false};

protected:
    void run() override
    {
        while (!isInterruptionRequested())
            msleep(2);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [this] { answered = true; }, Qt::BlockingQueuedConnection);
    }
};

} // namespace

TEST(ThreadStopTest, AThreadWaitingForTheStopperEndsWhenTheWaitServesEvents)
{
    auto* thread = new AskingThread;
    QPointer<QThread> watched(thread);
    thread->start();

    EXPECT_TRUE(stopThreadWithin(thread, 3600 * 1000UL, LateThread::DeletedWhenEnded, "late",
                                 WhileWaiting::ServesEvents));
    EXPECT_FALSE(watched);
}

TEST(ThreadStopTest, AWaitServingEventsStillEndsAtItsBound)
{
    LogFileCapture log;
    auto* thread = new LoopingThread(true);
    thread->start();
    QElapsedTimer clock;
    clock.start();

    EXPECT_FALSE(stopThreadWithin(thread, 100, LateThread::StaysWithCaller, "", WhileWaiting::ServesEvents));
    EXPECT_GE(clock.elapsed(), 100);
    EXPECT_TRUE(thread->isRunning());

    thread->release = true;
    ASSERT_TRUE(thread->wait(30000));
    delete thread;
}

TEST(ThreadStopTest, ABlockingWaitOnAThreadThatWaitsForTheStopperEndsAtItsBound)
{
    auto* thread = new AskingThread;
    thread->start();

    EXPECT_FALSE(stopThreadWithin(thread, 100, LateThread::StaysWithCaller));
    EXPECT_FALSE(thread->answered);
    // Served now, the question lets it end.
    QElapsedTimer clock;
    clock.start();
    while (!thread->isFinished() && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(thread->answered);
    ASSERT_TRUE(thread->wait(30000));
    delete thread;
}
