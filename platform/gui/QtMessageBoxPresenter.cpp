#include "platform/gui/QtMessageBoxPresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QThread>

#include <future>
#include <memory>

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

    // Widgets live on the GUI thread only: let it show the box while this thread waits for the
    // answer. Not a blocking queued call: its wait is a semaphore inside Qt that thread checkers
    // cannot see, and this thread frees the call after it, so they would report the call's
    // clean-up here as racing with its run there. A promise hands the answer over visibly.
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> answered = answer->get_future();
    QMetaObject::invokeMethod(
        application, [answer, box] { answer->set_value(showOnGuiThread(box)); }, Qt::QueuedConnection);
    try {
        return answered.get();
    } catch (const std::future_error&) {
        // The call was dropped unrun: the application is going away.
        return false;
    }
}

namespace {

// A word longer than this many characters (a name typed without spaces, a path) gets break
// opportunities: a box wraps its text only between words and would otherwise run past its edge.
constexpr int LongestUnbrokenRun = 40;

QString boxText(const std::string& text)
{
    const QString given = QString::fromStdString(text);
    QString shown;
    shown.reserve(given.size());
    int run = 0;
    for (const QChar c : given) {
        if (c.isSpace()) {
            run = 0;
        } else if (++run > LongestUnbrokenRun) {
            shown.append(QChar(0x200B)); // zero-width space
            run = 1;
        }
        shown.append(c);
    }
    return shown;
}

QMessageBox::Icon iconOf(SystemMessageBoxContent::Icon icon)
{
    switch (icon) {
    case SystemMessageBoxContent::Icon::Error:
        return QMessageBox::Critical;
    case SystemMessageBoxContent::Icon::Information:
        return QMessageBox::Information;
    case SystemMessageBoxContent::Icon::Warning:
        return QMessageBox::Warning;
    case SystemMessageBoxContent::Icon::Question:
        break;
    }
    return QMessageBox::Question;
}

// A box sizes itself by its text and buttons alone: under a short text ("Hasła są różne.") the
// window manager cut the title bar's "Dazorez" to "D… ez". A row as wide as the title in the bold
// type of title bars, beside the frame's icon and three buttons (some 28 pixels each, 8 apart),
// keeps the title whole.
const int TitleBarFrameRoom = 4 * (28 + 8);

void makeRoomForTitle(QMessageBox& message)
{
    auto* grid = qobject_cast<QGridLayout*>(message.layout());
    if (!grid)
        return;
    QFont titleFont = message.font();
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    const int width = metrics.horizontalAdvance(message.windowTitle()) + TitleBarFrameRoom;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// A box of one of the program's dialogs: modal over the dialog that asked, as the dialog's own
// boxes are, with the default button its caller chose.
bool showOverProgramWindow(const SystemMessageBoxContent& box)
{
    const bool yesNo = box.buttons == SystemMessageBoxContent::Buttons::YesNo;
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    QMessageBox message(iconOf(box.icon), QString::fromStdString(box.title), boxText(box.text),
                        yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner);
    message.setTextFormat(Qt::PlainText);
    makeRoomForTitle(message);
    if (yesNo)
        message.setDefaultButton(box.defaultButton == SystemMessageBoxContent::DefaultButton::Yes ? QMessageBox::Yes
                                                                                                  : QMessageBox::No);
    QAbstractButton* action = nullptr;
    if (!box.actionButton.empty())
        action = message.addButton(QString::fromStdString(box.actionButton), QMessageBox::ActionRole);
    message.setWindowModality(Qt::ApplicationModal);
    message.exec();
    if (action && message.clickedButton() == action)
        return true;
    return yesNo && message.standardButton(message.clickedButton()) == QMessageBox::Yes;
}

} // namespace

SystemMessageBoxPresenter::Answer QtMessageBoxPresenter::answer(const SystemMessageBoxContent& box)
{
    if (box.buttons != SystemMessageBoxContent::Buttons::YesNoCancel)
        return present(box) ? Answer::Yes : Answer::No;
    QApplication* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application || QThread::currentThread() != application->thread())
        return present(box) ? Answer::Yes : Answer::Cancel;
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    QMessageBox message(iconOf(box.icon), QString::fromStdString(box.title), boxText(box.text),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner);
    message.setTextFormat(Qt::PlainText);
    makeRoomForTitle(message);
    switch (box.defaultButton) {
    case SystemMessageBoxContent::DefaultButton::Yes:
        message.setDefaultButton(QMessageBox::Yes);
        break;
    case SystemMessageBoxContent::DefaultButton::No:
        message.setDefaultButton(QMessageBox::No);
        break;
    case SystemMessageBoxContent::DefaultButton::Cancel:
        message.setDefaultButton(QMessageBox::Cancel);
        break;
    }
    message.setWindowModality(Qt::ApplicationModal);
    message.exec();
    // Closing the box by its frame or Escape counts as Cancel.
    switch (message.standardButton(message.clickedButton())) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

bool QtMessageBoxPresenter::showOnGuiThread(const SystemMessageBoxContent& box)
{
    if (box.ofProgramWindow)
        return showOverProgramWindow(box);
    const bool yesNo = box.buttons == SystemMessageBoxContent::Buttons::YesNo;
    // While a modal dialog is up, a box beside it would be blocked by it (its buttons and its
    // close button dead) and the dialog would keep taking the keys meant for the box: the box then
    // belongs to that dialog and is modal over it. Otherwise, like a system box without an owner,
    // it blocks the caller only, never the program's windows.
    QWidget* const blocking = QApplication::activeModalWidget();
    QPointer<QMessageBox> message = new QMessageBox(
        iconOf(box.icon), QString::fromStdString(box.title), boxText(box.text),
        yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, blocking, Qt::Dialog | Qt::WindowStaysOnTopHint);
    message->setTextFormat(Qt::PlainText);
    makeRoomForTitle(*message);
    message->setWindowModality(blocking ? Qt::ApplicationModal : Qt::NonModal);
    // Set after the modality, which rebuilds the window flags of a message box.
    message->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QEventLoop loop;
    QObject::connect(message, &QMessageBox::finished, &loop, &QEventLoop::quit);
    // The dialog that owns it may go first, and the box with it.
    QObject::connect(message, &QObject::destroyed, &loop, &QEventLoop::quit);
    message->show();
    message->raise();
    message->activateWindow();
    loop.exec();
    if (!message)
        return false;
    const bool yes = yesNo && message->standardButton(message->clickedButton()) == QMessageBox::Yes;
    delete message;
    return yes;
}

} // namespace Dazorez
