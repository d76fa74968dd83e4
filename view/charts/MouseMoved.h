#pragma once

#include <vector>

namespace Dazorez {

// A chart or the main window that follows the cursor of another chart. x is a bar number
// (may carry a fraction), y a value in the sender's own vertical units.
class MouseMovedListener
{
public:
    virtual ~MouseMovedListener() = default;
    virtual void mouseMoved(double x, double y) = 0;
};

// The listeners are appended once, by the main window, and never removed; none is owned.
class MouseMovedNotifier
{
public:
    virtual ~MouseMovedNotifier() = default;

    void addMouseMovedListener(MouseMovedListener* listener) { _Listeners.push_back(listener); }
    void notify(double x, double y)
    {
        for (MouseMovedListener* listener : _Listeners)
            listener->mouseMoved(x, y);
    }

protected:
    std::vector<MouseMovedListener*> _Listeners;
};

} // namespace Dazorez
