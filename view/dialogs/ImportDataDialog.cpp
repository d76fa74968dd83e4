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

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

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

} // namespace

const char* const ImportDataDialog::ServerSource = "Importuj z serwera";
const char* const ImportDataDialog::FileSource = "Importuj z pliku";
const char* const ImportDataDialog::OtherInstallationSource = "Importuj z programu Dazorez";

ImportDataDialog::ImportDataDialog(QWidget* parent)
    : QDialog(parent)
    , _Preparation(std::make_unique<UserDataPreparation>())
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
    // The answers are kept until the other file is read: the copy empties what the user chose in
    // its own transaction, so a refused or stopped copy takes nothing away.
    UserDataPreparation first;
    if (askDialogQuestion(Title, std::string("Czy chcesz usunąć zawartość portfela: \"Domyślny\"") + PortfolioWarning,
                          AnswerYes))
        first.portfoliosEmptied.push_back(DefaultPortfolio);
    first.chartObjects = askDialogQuestion(Title, ChartObjectsQuestion, AnswerYes);
    // The boxes count each on its own here; "Portfele" plays no part on this road. The other file
    // is read on the import thread: however long it takes, the window stays alive and closing it
    // stops the reading.
    const bool markers = taCheckBox->isChecked();
    const bool operations = transactionsCheckBox->isChecked();
    const bool takeProfits = portfolioTakeProfitCheckBox->isChecked();
    const bool stopLosses = portfolioStopLossCheckBox->isChecked();
    ImportDataThread thread([controller, path, markers, operations, takeProfits, stopLosses,
                             first](const QString&, bool, bool, bool, bool, bool, bool, bool, bool, bool, bool, bool) {
        return controller->importFromDatabase(path, markers, operations, takeProfits, stopLosses, first);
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

    // The answers only: what they empty and the targets to make go in the import's own
    // transaction, so that a refused or stopped import takes nothing away and makes nothing.
    _Preparation = std::make_unique<UserDataPreparation>();
    _Preparation->chartObjects = taCheckBox->isChecked() && askDialogQuestion(Title, ChartObjectsQuestion, AnswerYes);
    if (portfoliosCheckBox->isChecked())
        for (const std::string& name : outline.portfolios)
            askClearPortfolio(name);
    if (setsCheckBox->isChecked())
        for (const std::string& name : outline.sets)
            askClearSet(name);
    _Preparation->alerts = alertsCheckBox->isChecked()
        && askDialogQuestion(Title, "Czy chcesz usunąć wszystkie alerty przed importem danych?", AnswerYes);
    _Preparation->userNotes = notesCheckBox->isChecked()
        && askDialogQuestion(Title, "Czy chcesz usunąć notatki przed importem danych?", AnswerYes);

    const UserDataSections sections = chosenSections();
    ImportDataThread thread([controller, sections, first = *_Preparation](const QString& document, bool, bool, bool,
                                                                          bool, bool, bool, bool, bool, bool, bool,
                                                                          bool) {
        std::string error;
        const bool completed = controller->importXmlData(document, sections, first, &error);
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

namespace {

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

std::string ImportDataDialog::askClearPortfolio(const std::string& displayName)
{
    // An entry without a name has no portfolio to go to; the import passes it over.
    if (displayName.empty())
        return std::string();
    const std::string name = QuotationDataServer::instance()->getPortfolioName(displayName);
    if (name.empty()) {
        // Made by the import; a second entry of the name finds it made, empty.
        if (!contains(_Preparation->portfoliosMade, displayName))
            _Preparation->portfoliosMade.push_back(displayName);
        return std::string();
    }
    if (askDialogQuestion(Title, "Czy chcesz usunąć zawartość portfela: \"" + displayName + "\"" + PortfolioWarning,
                          AnswerYes)
        && !contains(_Preparation->portfoliosEmptied, name))
        _Preparation->portfoliosEmptied.push_back(name);
    return name;
}

std::string ImportDataDialog::askClearSet(const std::string& displayName)
{
    if (displayName.empty())
        return std::string();
    const std::string name = QuotationDataServer::instance()->setNameByDisplayName(displayName);
    if (name.empty()) {
        if (!contains(_Preparation->setsMade, displayName))
            _Preparation->setsMade.push_back(displayName);
        return std::string();
    }
    if (askDialogQuestion(Title, "Czy chcesz usunąć zawartość koszyka: \"" + displayName + "\" przed importem danych?",
                          AnswerYes)
        && !contains(_Preparation->setsEmptied, name))
        _Preparation->setsEmptied.push_back(name);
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
