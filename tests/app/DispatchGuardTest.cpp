#include "app/DazorezApplication.h"
#include "platform/SystemMessageBox.h"
#include "support/EventCounter.h"
#include "support/LogFileCapture.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QObject>
#include <QTimerEvent>
#include <QWidget>

#include <functional>
#include <new>
#include <stdexcept>

using namespace Dazorez;

namespace {

// An object whose handler of user events throws what the test gives it.
class ThrowingReceiver : public QObject
{
public:
    std::function<void()> thrower;
    int handled = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        if (thrower)
            thrower();
        ++handled;
        return true;
    }
};

// Remembers every box with the log lines written before it was asked for.
class BoxAndLogRecorder : public SystemMessageBoxPresenter
{
public:
    explicit BoxAndLogRecorder(const LogFileCapture& log) : _Log(log) {}
    bool present(const SystemMessageBoxContent& box) override
    {
        texts.push_back(box.text);
        logLinesAtBox.push_back(_Log.lines().size());
        return false;
    }
    std::vector<std::string> texts;
    std::vector<std::size_t> logLinesAtBox;

private:
    const LogFileCapture& _Log;
};

} // namespace

TEST(DispatchGuard, ReportsAnEscapingExceptionAndCountsTheEventAsNotHandled)
{
    struct Case
    {
        std::function<void()> thrower;
        std::string logLine;
        std::string box; // empty: no box
        bool boxBeforeLog;
    };
    const Case cases[] = {
        {[] { throw std::runtime_error("x"); }, "!!!ERROR: x Type: std::runtime_error", "x Type: std::runtime_error",
         true},
        {[] { throw std::bad_alloc(); }, "!!!ERROR: bad allocation", "", false},
        {[] { throw std::runtime_error("bad allocation"); }, "!!!ERROR: bad allocation", "", false},
        {[] { throw 3.5; }, "Wystąpił nieznany błąd. Program zostanie zamknięty.",
         "Wystąpił nieznany błąd. Program zostanie zamknięty.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLine);
        LogFileCapture log;
        auto recorder = std::make_shared<BoxAndLogRecorder>(log);
        const auto previous = SystemMessageBox::setPresenter(recorder);
        ThrowingReceiver receiver;
        receiver.thrower = c.thrower;
        QEvent event(QEvent::User);

        EXPECT_FALSE(DazorezApplication::guardedNotify(&receiver, &event));

        EXPECT_EQ(std::vector<std::string>{c.logLine}, log.lines());
        // The log file only: nothing reaches the log dialog's lists.
        EXPECT_TRUE(log.takeGeneralEntries().empty());
        if (c.box.empty()) {
            EXPECT_TRUE(recorder->texts.empty());
        } else {
            ASSERT_EQ(1u, recorder->texts.size());
            EXPECT_EQ(c.box, recorder->texts[0]);
            EXPECT_EQ(c.boxBeforeLog ? 0u : 1u, recorder->logLinesAtBox[0]);
        }
        // Dispatch goes on as before for the next event.
        receiver.thrower = nullptr;
        QEvent next(QEvent::User);
        EXPECT_TRUE(DazorezApplication::guardedNotify(&receiver, &next));
        EXPECT_EQ(1, receiver.handled);
        SystemMessageBox::setPresenter(previous);
    }
}

namespace {

// Counts the timer ticks that reach its handler, and throws from it when asked.
template <class Base>
class TickCounter : public Base
{
public:
    int ticks = 0;
    bool throwing = false;

protected:
    void timerEvent(QTimerEvent*) override
    {
        if (throwing)
            throw std::runtime_error("tick");
        ++ticks;
    }
};

template <class Receiver>
void expectTicksDispatched(Receiver& receiver)
{
    Testing::EventCounter filter(QEvent::Timer);
    receiver.installEventFilter(&filter);
    QTimerEvent tick(7);
    EXPECT_TRUE(DazorezApplication::guardedNotify(&receiver, &tick));
    EXPECT_EQ(1, filter.count);
    EXPECT_EQ(1, receiver.ticks);

    LogFileCapture log;
    auto recorder = std::make_shared<BoxAndLogRecorder>(log);
    const auto previous = SystemMessageBox::setPresenter(recorder);
    receiver.throwing = true;
    QTimerEvent failing(7);
    EXPECT_FALSE(DazorezApplication::guardedNotify(&receiver, &failing));
    EXPECT_EQ(std::vector<std::string>{"!!!ERROR: tick Type: std::runtime_error"}, log.lines());
    EXPECT_EQ(2, filter.count);
    EXPECT_EQ(1, receiver.ticks);
    SystemMessageBox::setPresenter(previous);
}

} // namespace

TEST(DispatchGuard, TimerTicksPassTheFiltersToTheHandlerOfAnObjectAndOfAWidget)
{
    TickCounter<QObject> object;
    expectTicksDispatched(object);
    TickCounter<QWidget> widget;
    expectTicksDispatched(widget);
}
