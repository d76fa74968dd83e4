#include "view/MainWindow.h"

#include "model/Workspace.h"
#include "utilities/ApplicationOptions.h"
#include "view/WindowClosing.h"
#include "view/charts/StockChart.h"
#include "view/menutabs/BrowserTab.h"
#include "view/menutabs/BooksTab.h"
#include "view/menutabs/CommunityTab.h"
#include "view/menutabs/TechnicalAnalysisTab.h"
#include "view/dialogs/AutoBackupDialog.h"
#include "view/dialogs/SaveWorkspaceDialog.h"

#include <QEvent>

// The window's geometry and page in the workspace, full screen, and what closing asks.

namespace Dazorez {

ClosingSteps closingSteps(Workspace& workspace, const ApplicationOptions& options)
{
    ClosingSteps steps;
    if (workspace.isModified()) {
        const bool ask = workspace.hasParam("show_save_dialog") ? workspace.getParam<bool>("show_save_dialog") : true;
        steps.askSaveWorkspace = ask;
        steps.saveWorkspace = !ask && workspace.hasParam("autosave") && workspace.getParam<bool>("autosave");
    }
    const bool show =
        options.contains(Option::ShowAutobackupDialog) ? options.get<bool>(Option::ShowAutobackupDialog) : true;
    steps.askBackup = show;
    steps.writeBackup = !show && options.contains(Option::SaveAutobackup) && options.get<bool>(Option::SaveAutobackup);
    return steps;
}

void MainWindow::runClosingSteps()
{
    const std::shared_ptr<ApplicationOptions> options = _Options ? _Options : ApplicationOptions::instance();
    const ClosingSteps steps = closingSteps(*Workspace::instance(), *options);
    if (steps.askSaveWorkspace)
        execSaveWorkspaceDialog();
    else if (steps.saveWorkspace)
        Workspace::instance()->save();
    if (steps.askBackup || steps.writeBackup)
        runAutoBackup(steps.askBackup);
}

void MainWindow::execSaveWorkspaceDialog()
{
    SaveWorkspaceDialog dialog(this);
    dialog.setModal(true);
    dialog.show();
    dialog.exec();
}

void MainWindow::runAutoBackup(bool ask)
{
    AutoBackupDialog dialog(this);
    if (ask) {
        dialog.setModal(true);
        dialog.show();
        dialog.exec();
    } else {
        dialog.yesClicked();
    }
}

// Only the normal and maximised states are remembered; minimised and full screen keep the last
// of those.
void MainWindow::storeGeometry()
{
    const Qt::WindowStates state = windowState();
    const QRect area = geometry();
    if (!(state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        Workspace::instance()->setMainWindowGeometry(area.x(), area.y(), area.width(), area.height(), "normal");
    else if (state & Qt::WindowMaximized)
        Workspace::instance()->setMainWindowGeometry(area.x(), area.y(), area.width(), area.height(), "maximized");
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange)
        storeGeometry();
    QMainWindow::changeEvent(event);
}

void MainWindow::moveEvent(QMoveEvent*)
{
    storeGeometry();
}

void MainWindow::resizeEvent(QResizeEvent*)
{
    storeGeometry();
}

void MainWindow::toggleFullscreenMode()
{
    if (fullscreen) {
        if (wasMaximizedBeforeFullscreen)
            showMaximized();
        else
            showNormal();
        fullscreen = false;
    } else {
        wasMaximizedBeforeFullscreen = isMaximized();
        showFullScreen();
        fullscreen = true;
    }
}

void MainWindow::optionTabChanged(int index)
{
    QWidget* page = optionsTabWidget->widget(index);
    const std::string name = page ? page->objectName().toStdString() : std::string();
    // The chart page's drawings and range wait for its first show: a run that starts on another
    // page never loads them.
    if (name == "optionsTaTab" && !taPageShown) {
        shareTaChart->loadUserMarkers();
        setTaXAxisRange(true, true);
        taPageShown = true;
        optionsTaTab->placeCloseButtons();
        sharesListWidget->setFocus();
    }
    if (name == "optionsBooksTab" && !booksPageShown) {
        optionsBooksTab->loadHomePage();
        booksPageShown = true;
    }
    if (name == "optionsBrowserTab")
        optionsBrowserTab->goToNewUrl();
    // The chat refreshes every second while it is read, and every 15 seconds in the background.
    if (name == "optionsCommunityTab") {
        if (!optionsCommunityTab->isConnected())
            chatNickLineEdit->setFocus();
        optionsCommunityTab->clearNewMessageIcon();
        startRefreshChatTimer(1000);
    } else if (previousTabName == "optionsCommunityTab") {
        startRefreshChatTimer(15000);
    }
    if (name == "optionsTaTab")
        shareTaChart->showSelectedMarkerSettings();
    else
        shareTaChart->hideUserMarkerSettings();
    // Where the user is, like the window's place: kept, but not a change to ask about.
    Workspace::instance()->setPlaceParam("current_tab", name);
    previousTabName = name;
}

} // namespace Dazorez
