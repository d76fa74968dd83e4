#include "app/DazorezApplication.h"

#include "app/StartupGuards.h"
#include "app/StartupRoutine.h"
#include "app/StartupServices.h"
#include "network/AccountExchange.h"
#include "platform/ProgramLocale.h"
#include "platform/SingleInstance.h"
#include "platform/gui/QtMessageBoxPresenter.h"
#include "platform/gui/RunningInstanceWindows.h"
#include "view/MainWindow.h"
#include "view/dialogs/AccountDialogHooks.h"
#include "view/MainWindow.h"
#include "view/dialogs/CreateAccountDialog.h"

#include <QGesture>
#include <QImageReader>

namespace Dazorez {

DazorezApplication::DazorezApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Qt has set the locale from the environment by now.
    setProgramLocale();
    QtMessageBoxPresenter::install();
    setCreateAccountDialogRunner(execCreateAccountDialog);
    // The login dialog and its failure box open the network settings through the main window.
    setNetworkSettingsOpener([](int tabIndex) { MainWindow::instance()->showSettingsDialog(tabIndex); });
}

DazorezApplication::~DazorezApplication()
{
    // The main window's widgets must go while the application object still exists.
    MainWindow::releaseInstance();
}

int DazorezApplication::runApplication()
{
    SingleInstance singleInstance;
    // A later copy asks for our windows; it cannot bring them forward itself.
    connect(&singleInstance, &SingleInstance::showWindowsRequested, this, &maximiseRunningInstanceWindows);
    ProgramStartupServices services;
    StartupRoutine routine(services, singleInstance, applicationDirPath());
    return routine.run();
}

bool DazorezApplication::notify(QObject* receiver, QEvent* event)
{
    return guardedNotify(receiver, event);
}

bool DazorezApplication::guardedNotify(QObject* receiver, QEvent* event)
{
    QApplication* application = static_cast<QApplication*>(QCoreApplication::instance());
    try {
        // A timer's tick to an object that is neither a widget, a window nor a gesture needs none
        // of the widget dispatch, which looks the object up among the gestures first: the idle
        // loop's timer ticks every millisecond. The core dispatch runs the same event filters
        // and handler.
        if (event->type() == QEvent::Timer && !receiver->isWidgetType() && !receiver->isWindowType()
            && !qobject_cast<QGesture*>(receiver))
            return application->QCoreApplication::notify(receiver, event);
        // Qualified, so that the base's dispatch runs and not this override again.
        return application->QApplication::notify(receiver, event);
    } catch (...) {
        // One failed handler must not end the program: report it and let the event loop go on.
        reportUnhandledException(std::current_exception());
        return false;
    }
}

void DazorezApplication::loadImagePlugins()
{
    // Qt 5 finds its image-format plugins in its own plugin folder; asking for the formats loads
    // them now, at the start-up step that reports it, instead of at the first picture.
    QImageReader::supportedImageFormats();
}

} // namespace Dazorez
