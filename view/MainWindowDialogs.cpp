#include "view/MainWindow.h"

#include "view/dialogs/AboutDzDialog.h"
#include "view/dialogs/AccountRemainderDialog.h"
#include "view/dialogs/CleanUpDatabaseDialog.h"
#include "view/dialogs/EditSetsListDialog.h"
#include "view/dialogs/FeedbackDialog.h"

#include <QPointer>

// The menus' dialogs: the kept ones are created on first use with the window as parent.

namespace Dazorez {

namespace {

void showModal(QDialog* dialog, bool activate)
{
    dialog->setModal(true);
    dialog->show();
    dialog->raise();
    if (activate)
        dialog->activateWindow();
}

} // namespace

void MainWindow::showAboutDialog()
{
    // One about dialog for every call; it goes with the window that made it.
    static QPointer<AboutDzDialog> about;
    if (!about)
        about = new AboutDzDialog(this);
    about->show();
    about->raise();
}

void MainWindow::showCleanUpDatabaseDialog()
{
    if (!cleanUpDatabaseDialog)
        cleanUpDatabaseDialog = new CleanUpDatabaseDialog(this);
    cleanUpDatabaseDialog->loadValuesToArchive();
    showModal(cleanUpDatabaseDialog, false);
}

void MainWindow::showCreateAccountDialog()
{
    AccountRemainderDialog dialog(nullptr);
    dialog.exec();
}

FeedbackDialog* MainWindow::feedback()
{
    if (!feedbackDialog)
        feedbackDialog = new FeedbackDialog(this);
    return feedbackDialog;
}

void MainWindow::showSendSuggestionDialog()
{
    FeedbackDialog* dialog = feedback();
    dialog->setSubject(1);
    showModal(dialog, false);
}

void MainWindow::showSendBugReportDialog(std::string message)
{
    FeedbackDialog* dialog = feedback();
    dialog->setSubject(0);
    dialog->setMessageText(message);
    showModal(dialog, false);
}

void MainWindow::editSetsListDialog()
{
    if (!setsListDialog)
        setsListDialog = new EditSetsListDialog(this);
    showModal(setsListDialog, true);
}

} // namespace Dazorez
