#include "view/dialogs/ImportDataDialog.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "controller/userdata/DataController.h"
#include "controller/userdata/ImportedEntries.h"
#include "network/DataDownloader.h"
#include "network/DownloadThreads.h"
#include "platform/SystemMessageBox.h"
#include "utilities/LogManager.h"
#include "view/MainWindow.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/dialogs/FileChoice.h"
#include "view/dialogs/ImportFromDazorezDialog.h"
#include "view/dialogs/UserDataSectionsForm.h"
#include "vuz/Engine.h"
#include "vuz/events/ServiceEvents.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cmath>
#include <stdexcept>

namespace Dazorez {

namespace {

const char* const Title = "Dazorez - Import danych";
const char* const DownloadPath = "/dazorez/service/api/get_exported_user_data.php";
const char* const DefaultPortfolio = "#default";
const char* const PortfolioWarning = " przed importem danych?\n\n(UWAGA: Zostaną usunięte również ustawione stop losty "
                                     "oraz take profity)";
const char* const ChartObjectsQuestion =
    "Czy chcesz usunąć obiekty (analizy techniczne) ze wszystkich wykresów przed importem danych?";

std::function<void(bool)>& downloadDisplay()
{
    static std::function<void(bool)> display;
    return display;
}

void showDownload(bool shown)
{
    if (downloadDisplay()) {
        downloadDisplay()(shown);
        return;
    }
    if (shown)
        MainWindow::instance()->showDownloadDialog(nullptr, false);
    else
        MainWindow::instance()->hideDownloadDialog();
}

// The questions of the import default to Yes: the user came to replace old data.
const SystemMessageBoxContent::DefaultButton AnswerYes = SystemMessageBoxContent::DefaultButton::Yes;

// A failure on the GUI thread reads as the import thread's own.
void reportImportError(const std::exception& error)
{
    const std::string text = std::string("Błąd podczas importu danych. Spróbuj ponownie.\n\n") + error.what();
    LogManager::instance()->log(text);
    SystemMessageBox::instance()->critical(text);
}

} // namespace

const char* const ImportDataDialog::ServerSource = "Importuj z serwera";
const char* const ImportDataDialog::FileSource = "Importuj z pliku";
const char* const ImportDataDialog::OtherInstallationSource = "Importuj z programu Dazorez";

ImportDataDialog::ImportDataDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    connect(importPushButton, &QPushButton::clicked, this, &ImportDataDialog::importClicked);
    setName("ImportDataDialog");
    Vuz::Engine::instance()->registerReceiver(this);
    subscribe<EvtProgressChanged>(&ImportDataDialog::onProgressChanged);
    progressBar->hide();
}

ImportDataDialog::~ImportDataDialog() = default;

void ImportDataDialog::setDownloadDisplay(std::function<void(bool)> display)
{
    downloadDisplay() = std::move(display);
}

UserDataSections ImportDataDialog::chosenSections() const
{
    return sectionsChosenIn(*this);
}

void ImportDataDialog::importClicked()
{
    // The texts are compared, not the index.
    const QString source = sourceComboBox->currentText();
    if (source == QString::fromUtf8(ServerSource))
        importFromServer();
    else if (source == QString::fromUtf8(FileSource))
        importFromFile();
    else if (source == QString::fromUtf8(OtherInstallationSource))
        importFromOtherInstallation();
}

void ImportDataDialog::importFromServer()
{
    showDownload(true);
    QCoreApplication::processEvents();
    std::string reply;
    bool requestFailed = false;
    try {
        reply = DataDownloader::instance()->httpsPost(DownloadPath, std::string(), std::string(), true);
    } catch (const std::exception& error) {
        LogManager::instance()->log(std::string("!!!ERROR: ") + error.what());
        SystemMessageBox::instance()->critical(systemErrorText("Nie udało się pobrać danych do importu.", error.what()));
        requestFailed = true;
    }
    QCoreApplication::processEvents();
    showDownload(false);
    // A failed request has said so in its own box; there is nothing to import.
    if (requestFailed)
        return;
    finishXmlImport(importXmlText(QString::fromUtf8(reply.data(), static_cast<int>(reply.size()))));
}

void ImportDataDialog::importFromFile()
{
    FileRequest request;
    request.save = false;
    request.nameFilters = QStringList{QStringLiteral("Dazorez Export File (*.dzx)")};
    request.fileName = QString::fromUtf8("wybierz plik który ma zostać zaimportowany");
    const FileChoice choice = chooseFile(this, request);
    if (choice.path.isEmpty())
        return;
    if (const std::optional<QString> text = readChosenText(choice.path))
        finishXmlImport(importXmlText(*text));
}

void ImportDataDialog::importFromOtherInstallation()
{
    ImportFromDazorezDialog chooser(nullptr);
    if (chooser.exec() != QDialog::Accepted)
        return;
    finishXmlImport(importDatabase(chooser.databasePath().toUtf8().toStdString()) ? Outcome::Completed
                                                                                 : Outcome::Failed);
}

bool ImportDataDialog::importDatabase(const std::string& path)
{
    const std::shared_ptr<DataController> controller = DataController::instance();
    try {
        if (askDialogQuestion(Title,
                              std::string("Czy chcesz usunąć zawartość portfela: \"Domyślny\"") + PortfolioWarning,
                              AnswerYes))
            controller->clearPortfolio(DefaultPortfolio, true, true, true);
        if (askDialogQuestion(Title, ChartObjectsQuestion, AnswerYes))
            controller->clearUserMarkers();
    } catch (const std::exception& error) {
        reportImportError(error);
        return false;
    }
    // The boxes count each on its own here; "Portfele" plays no part on this road. The other file
    // is read on the import thread: however long it takes, the window stays alive and closing it
    // stops the reading.
    const bool markers = taCheckBox->isChecked();
    const bool operations = transactionsCheckBox->isChecked();
    const bool takeProfits = portfolioTakeProfitCheckBox->isChecked();
    const bool stopLosses = portfolioStopLossCheckBox->isChecked();
    ImportDataThread thread([controller, path, markers, operations, takeProfits, stopLosses](
                                const QString&, bool, bool, bool, bool, bool, bool, bool, bool, bool, bool, bool) {
        return controller->importFromDatabase(path, markers, operations, takeProfits, stopLosses);
    });
    return runImport(thread);
}

bool ImportDataDialog::runImport(ImportDataThread& thread)
{
    progressBar->setValue(0);
    progressBar->show();
    importPushButton->setEnabled(false);
    cancelPushButton->setEnabled(false);
    _Thread = &thread;
    thread.start(QThread::InheritPriority);
    // The window stays alive and the progress events reach it while the import runs.
    while (!thread.wait(200)) {
        QCoreApplication::processEvents();
        Vuz::Engine::instance()->processMessages();
    }
    _Thread = nullptr;
    Vuz::Engine::instance()->processMessages();
    progressBar->hide();
    return thread.completed();
}

void ImportDataDialog::finishXmlImport(Outcome outcome)
{
    if (outcome == Outcome::Completed) {
        showDialogInformation(Title, "Dane zostały pomyślnie zaimportowane");
        accept();
        return;
    }
    if (outcome == Outcome::NotADocument)
        showDialogWarning(Title, "Wczytany plik jest niepoprawnie sformatowany.");
    importPushButton->setEnabled(true);
    cancelPushButton->setEnabled(true);
    if (_CancelRequested)
        QDialog::reject();
}

ImportDataDialog::Outcome ImportDataDialog::importXmlText(const QString& text)
{
    const std::shared_ptr<DataController> controller = DataController::instance();
    // Read before anything is asked: a text that is no user-data document deletes nothing.
    const UserDataOutline outline = controller->outline(text);
    if (!outline.valid)
        return Outcome::NotADocument;

    if (taCheckBox->isChecked() && askDialogQuestion(Title, ChartObjectsQuestion, AnswerYes))
        controller->clearUserMarkers();
    if (portfoliosCheckBox->isChecked())
        for (const std::string& name : outline.portfolios)
            askClearPortfolio(name);
    if (setsCheckBox->isChecked())
        for (const std::string& name : outline.sets)
            askClearSet(name);
    if (alertsCheckBox->isChecked() && askDialogQuestion(Title,
                                                         "Czy chcesz usunąć wszystkie alerty przed importem danych?",
                                                         AnswerYes))
        controller->clearAlerts();
    if (notesCheckBox->isChecked() && askDialogQuestion(Title, "Czy chcesz usunąć notatki przed importem danych?",
                                                        AnswerYes))
        controller->clearUserNotes();

    const UserDataSections sections = chosenSections();
    ImportDataThread thread([controller, sections](const QString& document, bool, bool, bool, bool, bool, bool,
                                                   bool, bool, bool, bool, bool) {
        std::string error;
        const bool completed = controller->importXmlData(document, sections, &error);
        // The thread shows and logs a failure; a stop asked by the user is no failure.
        if (!error.empty() && controller->lastImportRefused())
            throw ImportedEntry::Refusal(error);
        if (!error.empty())
            throw std::runtime_error(error);
        return completed;
    });
    thread.setParameters(&text, sections.workspace, sections.chartObjects, sections.sets, sections.transactions,
                         sections.stopLosses, sections.takeProfits, sections.cashOperations, sections.userAlerts,
                         sections.stopLossAlerts, sections.takeProfitAlerts, sections.userNotes);
    return runImport(thread) ? Outcome::Completed : Outcome::Failed;
}

std::string ImportDataDialog::askClearPortfolio(const std::string& displayName)
{
    // An entry without a name has no portfolio to go to; the import passes it over.
    if (displayName.empty())
        return std::string();
    const std::shared_ptr<QuotationDataServer> server = QuotationDataServer::instance();
    const std::string name = server->getPortfolioName(displayName);
    if (name.empty())
        return server->addPortfolio(displayName, std::string());
    if (askDialogQuestion(Title, "Czy chcesz usunąć zawartość portfela: \"" + displayName + "\"" + PortfolioWarning,
                          AnswerYes))
        DataController::instance()->clearPortfolio(name, true, true, true);
    return name;
}

std::string ImportDataDialog::askClearSet(const std::string& displayName)
{
    if (displayName.empty())
        return std::string();
    const std::shared_ptr<QuotationDataServer> server = QuotationDataServer::instance();
    const std::string name = server->setNameByDisplayName(displayName);
    if (name.empty())
        return server->createSet(displayName);
    if (askDialogQuestion(Title,
                          "Czy chcesz usunąć zawartość koszyka: \"" + displayName + "\" przed importem danych?",
                          AnswerYes))
        DataController::instance()->clearSet(name);
    return name;
}

void ImportDataDialog::onProgressChanged(Vuz::MessagePtr message)
{
    const auto& progress = static_cast<const EvtProgressChanged&>(*message);
    if (progress.getStepName() != DataController::ProgressStep || progress.getTotal() == 0)
        return;
    progressBar->setValue(static_cast<int>(std::trunc(progress.getCurrent() * 100.0 / progress.getTotal())));
}

void ImportDataDialog::reject()
{
    if (_Thread) {
        _CancelRequested = true;
        _Thread->requestInterruption();
        return;
    }
    QDialog::reject();
}

} // namespace Dazorez
