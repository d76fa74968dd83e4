#include "view/MainWindow.h"

#include "platform/SystemMessageBox.h"
#include "utilities/ApplicationStatus.h"
#include "view/dialogs/AboutDzDialog.h"
#include "view/dialogs/AccountRemainderDialog.h"
#include "view/dialogs/CleanUpDatabaseDialog.h"
#include "view/dialogs/DazorezBarOptionsDialog.h"
#include "view/dialogs/EditSetsListDialog.h"
#include "view/dialogs/EodDataDownloaderDialog.h"
#include "view/dialogs/ExportDataDialog.h"
#include "view/dialogs/FeedbackDialog.h"
#include "view/dialogs/ImportDataDialog.h"
#include "view/menutabs/BrowserTab.h"
#include "view/widgets/DazorezBar.h"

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

void MainWindow::showExportDataDialog()
{
    ExportDataDialog dialog(nullptr);
    dialog.exec();
    ApplicationStatus::instance()->setUserActivity();
}

void MainWindow::showImportDataDialog()
{
    ImportDataDialog dialog(nullptr);
    dialog.exec();
    ApplicationStatus::instance()->setUserActivity();
}

void MainWindow::downloadAllTaData()
{
    if (SystemMessageBox::showInWindow("Dazorez - Szukaj",
                                       "Pobieranie danych może potrwać nawet kilka minut, w zależności od szybkości "
                                       "twojego komputera/łącza internetowego oraz ostatniej aktualizacji danych. Czy "
                                       "na pewno chcesz kontynuować?",
                                       SystemMessageBoxContent::Icon::Information,
                                       SystemMessageBoxContent::Buttons::YesNo,
                                       SystemMessageBoxContent::DefaultButton::Yes))
        execEodDataDownloaderDialog();
}

// Every link gets a page of its own on the browser page; showing that page loads it.
void MainWindow::openLink(QUrl url)
{
    optionsBrowserTab->createNewBrowserTab(0);
    urlLineEdit->setText(url.toString());
    if (optionsTabWidget->currentWidget() == optionsBrowserTab)
        optionsBrowserTab->goToNewUrl();
    else
        optionsTabWidget->setCurrentWidget(optionsBrowserTab);
}

void MainWindow::toggleDazorezBar()
{
    if (dazorezBar) {
        delete dazorezBar;
        dazorezBar = nullptr;
        return;
    }
    dazorezBar = new DazorezBar(31);
    dazorezBar->show();
}

void MainWindow::showDazorezBarOptions()
{
    if (execDazorezBarOptionsDialog() && dazorezBar)
        dazorezBar->loadInstruments();
}

// The progress dialog of the download of every instrument comes with the other download dialogs;
// until then the confirmed question starts nothing.
void MainWindow::execEodDataDownloaderDialog()
{
    // Every market: no kind chosen.
    EodDataDownloaderDialog dialog(this);
    dialog.setModal(true);
    dialog.show();
    dialog.exec();
}

bool MainWindow::execDazorezBarOptionsDialog()
{
    DazorezBarOptionsDialog dialog(this);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace Dazorez
