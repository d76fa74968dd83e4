#pragma once

#include <QObject>
#include <QTimer>

namespace DzBench {

// The cheapest idle loop a Qt program can have: a single-shot timer restarted 1 ms after each
// pass by a slot that does nothing else. The baseline of the idle benchmarks.
class BareTimerLoop : public QObject
{
public:
    BareTimerLoop()
    {
        _Timer.setSingleShot(true);
        connect(&_Timer, &QTimer::timeout, this, &BareTimerLoop::pass);
    }
    void start() { _Timer.start(0); }
    void stop() { _Stopped = true; }

private:
    void pass()
    {
        if (!_Stopped)
            _Timer.start(1);
    }

    QTimer _Timer;
    bool _Stopped = false;
};

} // namespace DzBench
