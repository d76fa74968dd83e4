#include "platform/gui/QtMessageBoxPresenter.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>

#include <atomic>

namespace Dazorez {

void QtMessageBoxPresenter::install()
{
    SystemMessageBox::setPresenter(std::make_shared<QtMessageBoxPresenter>());
}

bool QtMessageBoxPresenter::present(const SystemMessageBoxContent& box)
{
    QApplication* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application)
        return StandardErrorMessageBoxPresenter().present(box);
    if (QThread::currentThread() == application->thread())
        return showOnGuiThread(box);

    // Widgets live on the GUI thread only: let it show the box while this thread waits. The answer
    // comes back through Qt's semaphore, which thread checkers cannot see; through an atomic they can.
    std::atomic<bool> answer{false};
    QMetaObject::invokeMethod(
        application, [&answer, &box] { answer = showOnGuiThread(box); }, Qt::BlockingQueuedConnection);
    return answer;
}

bool QtMessageBoxPresenter::showOnGuiThread(const SystemMessageBoxContent& box)
{
    const bool yesNo = box.buttons == SystemMessageBoxContent::Buttons::YesNo;
    QMessageBox message(box.icon == SystemMessageBoxContent::Icon::Error ? QMessageBox::Critical
                                                                          : QMessageBox::Question,
                        QString::fromStdString(box.title), QString::fromStdString(box.text),
                        yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, nullptr,
                        Qt::Dialog | Qt::WindowStaysOnTopHint);
    message.setTextFormat(Qt::PlainText);
    // Like a system box without an owner: it blocks the caller only, never the program's windows,
    // so it is shown non-modal and waited for in a loop of its own.
    message.setWindowModality(Qt::NonModal);
    // Set after the modality, which rebuilds the window flags of a message box.
    message.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QEventLoop loop;
    QObject::connect(&message, &QMessageBox::finished, &loop, &QEventLoop::quit);
    message.show();
    message.raise();
    message.activateWindow();
    loop.exec();
    return yesNo && message.standardButton(message.clickedButton()) == QMessageBox::Yes;
}

} // namespace Dazorez
