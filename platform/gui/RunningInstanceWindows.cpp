#include "platform/gui/RunningInstanceWindows.h"

#include <QApplication>
#include <QWidget>

namespace Dazorez {

void maximiseRunningInstanceWindows()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->windowTitle().isEmpty())
            continue;
        window->showMaximized();
        window->raise();
        window->activateWindow();
    }
}

} // namespace Dazorez
