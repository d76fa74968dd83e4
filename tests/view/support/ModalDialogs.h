#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace Dazorez::Testing {

// Runs the action once the next modal dialog of the given class is open (a test's way into
// exec()). The action usually fills the dialog and closes it.
template <class Dialog>
void whenOpen(std::function<void(Dialog&)> action)
{
    auto* timer = new QTimer();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(*dialog);
        }
    });
    timer->start();
}

} // namespace Dazorez::Testing
