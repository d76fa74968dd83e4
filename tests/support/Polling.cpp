#include "support/Polling.h"

#include <QElapsedTimer>
#include <QThread>

namespace Dazorez::Testing {

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

} // namespace Dazorez::Testing
