#pragma once

#include <QEvent>
#include <QObject>

namespace Dazorez::Testing {

// An event filter that counts the events of one type passing it, and lets each go on.
class EventCounter : public QObject
{
public:
    explicit EventCounter(QEvent::Type type) : _Type(type) {}
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == _Type)
            ++count;
        return false;
    }

private:
    QEvent::Type _Type;
};

} // namespace Dazorez::Testing
