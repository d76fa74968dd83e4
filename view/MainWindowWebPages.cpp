#include "view/MainWindow.h"

#include "network/ServiceSettings.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/LogManager.h"
#include "utilities/Version.h"
#include "view/SecureWebAccess.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/dialogs/WebPageDialogs.h"
#include "vuz/events/NameEvents.h"

#include <QGuiApplication>
#include <QScreen>

// The program's web pages: help, manual, tutorial, the changes of a new version, and the survey
// and message pages the service asks for.

namespace Dazorez {

std::shared_ptr<ApplicationOptions> MainWindow::options() const
{
    return _Options ? _Options : ApplicationOptions::instance();
}

QString MainWindow::makerPage(const std::string& pathAndQuery) const
{
    return QString::fromStdString(makerPageAddress(*options(), pathAndQuery));
}

namespace {

std::string caFile(const ApplicationOptions& options)
{
    return options.textOrEmpty(ServiceSettings::CaFileKey);
}

} // namespace

void MainWindow::showHelp(QString topic, QString section)
{
    if (!helpDialog) {
        helpDialog = new HelpDialog(this, Qt::FramelessWindowHint);
        SecureWebAccess::install(helpDialog->helpWebView, caFile(*options()));
    }
    helpDialog->setSite(makerPage("/"));
    helpDialog->setModal(true);
    helpDialog->showHelp(topic, section);
    showInFront(*helpDialog);
}

void MainWindow::openManual()
{
    openLink(QUrl(makerPage("/instrukcja_obslugi")));
}

void MainWindow::openTutorial()
{
    openLink(QUrl(makerPage("/pages/edukacja/obsluga_programu")));
}

void MainWindow::showUpdateChangesDialog()
{
    const std::shared_ptr<ApplicationOptions> settings = options();
    if (settings->textOrEmpty(Option::UpdateChanges) == programBuild)
        return;
    // Stored first, so that the page is shown once per version even when the program is closed
    // before its window appears.
    settings->set(Option::UpdateChanges, programBuild);
    settings->save(Option::UpdateChanges);
    // The page is the dialog's only content: without a web site there is nothing to show.
    const QString page = makerPage(std::string("/appupdatechanges?ver=DZSE") + programBuild);
    if (page.isEmpty())
        return;
    delete updateChangesDialog;
    updateChangesDialog = new MessageDialog(this, Qt::FramelessWindowHint);
    SecureWebAccess::install(updateChangesDialog->messageWebView, caFile(*settings));
    updateChangesDialog->setTitle(QStringLiteral("Nowa wersja ") + QString::fromLatin1(programBuild));
    QRect place = updateChangesDialog->frameGeometry();
    place.moveCenter(QGuiApplication::primaryScreen()->geometry().center());
    updateChangesDialog->move(place.topLeft());
    updateChangesDialog->setUrl(page);
    // Shown before the main window, it would come up behind it: the window's first showing shows it.
    updateChangesPending = !isVisible();
    if (!updateChangesPending)
        showInFront(*updateChangesDialog);
}

namespace {

// The service names the page; only an https page is opened, so that no page of the service's
// messages travels unencrypted or runs from a local file.
bool isHttpsAddress(const std::string& address, const char* what)
{
    const QUrl url(QString::fromStdString(address), QUrl::TolerantMode);
    if (url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty())
        return true;
    LogManager::instance()->log(std::string("Refused to open the ") + what + " page: not an https address: "
                                + address);
    return false;
}

} // namespace

// Both run a modal loop inside the engine's pass that delivered their event. The pass took its
// messages out of the queue before delivering any, so the passes the loop runs meanwhile see only
// what was posted later: every message reaches its handler once.
void MainWindow::onShowSurvey(Vuz::MessagePtr event)
{
    const auto survey = std::dynamic_pointer_cast<EvtShowSurvey>(event);
    if (survey && isHttpsAddress(survey->getUrl(), "survey"))
        execSurveyDialog(QString::fromStdString(survey->getUrl()));
}

void MainWindow::onShowMessage(Vuz::MessagePtr event)
{
    const auto message = std::dynamic_pointer_cast<EvtShowMessage>(event);
    if (message && isHttpsAddress(message->getUrl(), "message"))
        execMessageDialog(QString::fromStdString(message->getUrl()));
}

void MainWindow::execSurveyDialog(const QString& address)
{
    SurveyDialog dialog(this, Qt::FramelessWindowHint);
    SecureWebAccess::install(dialog.surveyWebView, caFile(*options()));
    dialog.setUrl(address);
    dialog.exec();
}

void MainWindow::execMessageDialog(const QString& address)
{
    MessageDialog dialog(this, Qt::FramelessWindowHint);
    SecureWebAccess::install(dialog.messageWebView, caFile(*options()));
    dialog.setUrl(address);
    dialog.exec();
}

} // namespace Dazorez
