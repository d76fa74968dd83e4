#include "view/dialogs/ImportPortfolioDialog.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "controller/userdata/DataController.h"
#include "model/DataRow.h"
#include "model/DataTable.h"
#include "platform/SystemMessageBox.h"
#include "utilities/ApplicationStatus.h"
#include "utilities/LogManager.h"
#include "view/MainWindow.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/dialogs/FileChoice.h"
#include "utilities/ApplicationOptions.h"
#include "view/dialogs/ImportPortfolioRaportDialog.h"
#include "utilities/XmlText.h"
#include "view/dialogs/ImportPortfolioRenameDialog.h"
#include "view/menutabs/PortfolioTab.h"
#include "view/menutabs/RememberedPortfolio.h"
#include "vuz/Engine.h"
#include "vuz/events/ChangeEvents.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDomDocument>
#include <QFile>
#include <QHelpEvent>
#include <QProgressBar>

#include <functional>

namespace Dazorez {

namespace {

const char* const DzxFilter = "Dazorez Export File (*.dzx)";
const char* const AliorFilter = "Alior CSV (*.csv)";
const char* const BossaFilter = "Bossa - BOS CSV (*.csv)";
const char* const MBankFilter = "eMakler - mBank CSV (*.csv)";
const char* const MultibankFilter = "Multibank CSV (*.csv)";
const char* const PkoBpFilter = "PKO BP CSV (*.csv)";
const char* const RBrokerFilter = "R-Broker - Raiffeisen Bank (*.csv)";

const char* const ResultTitle = "Import portfela";

// The broker history reader's questions, progress and report go to this dialog.
class BrokerHistoryDialogHost : public BrokerHistoryHost
{
public:
    BrokerHistoryDialogHost(QProgressBar& progressBar, std::vector<ImportReportEntry>& report,
                            std::map<std::string, std::pair<std::string, std::string>>& renameMemory)
        : _ProgressBar(progressBar), _Report(report), _RenameMemory(renameMemory)
    {
    }

    void setProgress(int percent) override
    {
        _ProgressBar.setValue(percent);
        QCoreApplication::processEvents();
    }
    void clearReport() override { _Report.clear(); }
    void addReportEntry(const ImportReportEntry& entry) override { _Report.push_back(entry); }
    const std::pair<std::string, std::string>* rememberedRename(const std::string& importedName) const override
    {
        const auto found = _RenameMemory.find(importedName);
        return found == _RenameMemory.end() ? nullptr : &found->second;
    }
    void rememberRename(const std::string& importedName, const std::string& newName, const std::string& source) override
    {
        _RenameMemory[importedName] = {newName, source};
    }
    RenameChoice askRename(const std::string& importedName) override
    {
        ImportPortfolioRenameDialog rename;
        rename.setOldName(importedName);
        RenameChoice choice;
        if (rename.exec() == QDialog::Accepted) {
            choice.accepted = true;
            choice.newName = rename.newName();
            choice.source = rename.source();
            choice.applyToRest = rename.applyToRest();
        }
        return choice;
    }
    bool askRightsConversion(const std::string& title, const std::string& text) override
    {
        return SystemMessageBox::showInWindow(title, text, SystemMessageBoxContent::Icon::Information,
                                              SystemMessageBoxContent::Buttons::YesNo,
                                              SystemMessageBoxContent::DefaultButton::Yes);
    }
    void showError(const std::string& title, const std::string& text) override { showDialogError(title, text); }
    void showFailure(const std::string& text) override { SystemMessageBox::instance()->critical(text); }

private:
    QProgressBar& _ProgressBar;
    std::vector<ImportReportEntry>& _Report;
    std::map<std::string, std::pair<std::string, std::string>>& _RenameMemory;
};

// Closes the chosen file on every way out of the import.
struct OpenFile
{
    QFile file;
    explicit OpenFile(const QString& path) : file(path) {}
    ~OpenFile()
    {
        if (file.isOpen())
            file.close();
    }
};

} // namespace

ImportPortfolioDialog::ImportPortfolioDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    setName("ImportPortfolioDialog");
    Vuz::Engine::instance()->registerReceiver(this);
    subscribe<EvtPortfoliosListChanged>(&ImportPortfolioDialog::onPortfoliosListChanged);

    connect(importPortfolioPushButton, &QPushButton::clicked, this, &ImportPortfolioDialog::importPortfolio);
    connect(cancelPushButton, &QPushButton::clicked, this, &QDialog::close);
    connect(howToExportPushButton, &QPushButton::clicked, this, &ImportPortfolioDialog::howToExportClicked);
    connect(createPortfolioPushButton, &QPushButton::clicked, this, &ImportPortfolioDialog::createNewPortfolio);
    refreshPortfolioList();
    selectRememberedPortfolio(*portfolioListComboBox);
    // The progress bar's row is given back while no reader runs.
    setFixedHeight(185 - 20);
    progressBar->hide();
}

ImportPortfolioDialog::~ImportPortfolioDialog() = default;

void ImportPortfolioDialog::onPortfoliosListChanged(Vuz::MessagePtr)
{
    refreshPortfolioList();
}

void ImportPortfolioDialog::refreshPortfolioList()
{
    const DataTablePtr portfolios = QuotationDataServer::instance()->getPortfolios();
    std::map<std::string, std::string> gone = portfolioEntries;
    for (bool builtIn : {true, false})
        for (int i = 0; i < portfolios->size(); ++i) {
            const DataRow& row = *portfolios->row(i);
            if ((row["name"].rfind('#', 0) == 0) != builtIn)
                continue;
            addOrUpdatePortfolioEntry(row["name"], row["display_name"]);
            gone.erase(row["name"]);
        }
    for (const auto& entry : gone)
        removePortfolioEntry(entry.first);
}

void ImportPortfolioDialog::addOrUpdatePortfolioEntry(const std::string& name, const std::string& displayName)
{
    const int index = portfolioListComboBox->findData(QString::fromStdString(name), Qt::UserRole,
                                                      Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        portfolioListComboBox->addItem(QString::fromStdString(displayName), QString::fromStdString(name));
    else
        portfolioListComboBox->setItemText(index, QString::fromStdString(displayName));
    portfolioEntries[name] = displayName;
}

void ImportPortfolioDialog::removePortfolioEntry(const std::string& name)
{
    const int index = portfolioListComboBox->findData(QString::fromStdString(name), Qt::UserRole,
                                                      Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        portfolioListComboBox->removeItem(index);
    portfolioEntries.erase(name);
}

void ImportPortfolioDialog::showProgress()
{
    progressBar->setValue(0);
    progressBar->show();
    setFixedHeight(height() + 20);
}

void ImportPortfolioDialog::hideProgress()
{
    progressBar->hide();
    setFixedHeight(height() - 20);
}

// Pending events are processed while a reader runs: a second import, a closed dialog or a new
// portfolio list must not reach the one under way.
void ImportPortfolioDialog::setImportButtonsEnabled(bool enabled)
{
    importPortfolioPushButton->setEnabled(enabled);
    cancelPushButton->setEnabled(enabled);
    createPortfolioPushButton->setEnabled(enabled);
    portfolioListComboBox->setEnabled(enabled);
}

void ImportPortfolioDialog::howToExportClicked()
{
    const QPoint global = QCursor::pos();
    QHelpEvent event(QEvent::ToolTip, howToExportPushButton->mapFromGlobal(global), global);
    QCoreApplication::sendEvent(howToExportPushButton, &event);
}

void ImportPortfolioDialog::createNewPortfolio()
{
    if (PortfolioTab* tab = MainWindow::instance()->getPortfolioTab())
        tab->editPortfoliosListDialog();
}

void ImportPortfolioDialog::importPortfolio()
{
    FileRequest request;
    request.nameFilters = QStringList{DzxFilter,       AliorFilter, BossaFilter,  MBankFilter,
                                      MultibankFilter, PkoBpFilter, RBrokerFilter};
    request.fileName = QString::fromUtf8("wybierz plik który ma zostać zaimportowany");
    const FileChoice choice = chooseFile(this, request);
    if (choice.path.isEmpty())
        return;
    OpenFile open(choice.path);
    if (!open.file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        showFileReadFailure();
        return;
    }
    const std::string displayName = portfolioListComboBox->currentText().toStdString();
    const std::string portfolio = portfolioListComboBox->currentData(Qt::UserRole).toString().toStdString();
    if (portfolio.empty()) {
        showDialogError("Błąd odczytu", "Wybrano niepoprawny portfel.");
        return;
    }
    resetFirst = false;
    if (QuotationDataServer::instance()->getPortfolioOperationCount(portfolio) > 0) {
        const SystemMessageBoxContent box = SystemMessageBox::windowContent(
            "Import operacji do portfela",
            "Twój portfel zawiera już operacje. Przed rozpoczęciem importu można go zresetować.\n\n"
            "Wybierz \"Tak\" aby zresetować portfel.\n"
            "Wybierz \"Nie\" aby dodać zawartość pliku do portfela.\n"
            "Wybierz \"Anuluj\" aby przerwać import.",
            SystemMessageBoxContent::Icon::Question, SystemMessageBoxContent::Buttons::YesNoCancel,
            SystemMessageBoxContent::DefaultButton::Cancel);
        switch (SystemMessageBox::ask(box)) {
        case SystemMessageBoxPresenter::Answer::Yes:
            // The tab asks its own confirmation; declined, the file is added to what is there.
            // Confirmed, the reader empties the portfolio when it stores the file, in one
            // transaction with it: a file refused or failing half-way takes nothing away.
            if (PortfolioTab* tab = MainWindow::instance()->getPortfolioTab())
                resetFirst = tab->confirmReset(portfolio);
            break;
        case SystemMessageBoxPresenter::Answer::No:
            break;
        case SystemMessageBoxPresenter::Answer::Cancel:
            return;
        }
    }

    const QString filter = choice.nameFilter;
    bool result = true;
    setImportButtonsEnabled(false);
    showProgress();
    QCoreApplication::processEvents();
    renameMemory.clear();
    importRefused = false;
    QFile& file = open.file;
    if (filter == DzxFilter)
        result = importDzxFile(file, portfolio, displayName);
    else if (filter == AliorFilter)
        result = importAliorCsv(file, portfolio, displayName);
    else if (filter == BossaFilter)
        result = importBossaCsv(file, portfolio, displayName);
    else if (filter == MBankFilter) {
        const bool goOn = SystemMessageBox::showInWindow("Dazorez",
                                                         "Historia transakcji pobrana z eMaklera (mBank) nie zawiera informacji o prowizjach. Program wygeneruje "
            "wartość prowizji dla importowanych transakcji na podstawie prowizji ustawionej w programie.\n\n"
            "Czy chcesz kontynuować?",
                                                         SystemMessageBoxContent::Icon::Information,
                                                         SystemMessageBoxContent::Buttons::YesNo);
        if (!goOn) {
            resetFirst = false;
            hideProgress();
            setImportButtonsEnabled(true);
            return;
        }
        result = importMBankCsv(file, portfolio, displayName);
    } else if (filter == MultibankFilter)
        result = importMultibankCsv(file, portfolio, displayName);
    else if (filter == PkoBpFilter)
        result = importPkoBpCsv(file, portfolio, displayName);
    else if (filter == RBrokerFilter)
        result = importRBrokerCsv(file, portfolio, displayName);
    else {
        resetFirst = false;
        showDialogError("Błąd importu", "Wybrany niepoprawny filtr.");
        hideProgress();
        setImportButtonsEnabled(true);
        return;
    }
    // A broker history that stops on a line or a failed store has told so and kept nothing.
    if (!result && filter != DzxFilter)
        importRefused = true;
    if (importRefused && resetFirst) {
        // The reset went back with the file: the views may have shown the portfolio emptied.
        QuotationDataServer& server = *QuotationDataServer::instance();
        server.publishPortfolioContentChanged(portfolio);
        server.publishStopLossListChanged(portfolio);
        server.publishTakeProfitListChanged(portfolio);
        server.publishCashOperationListChanged(portfolio);
    }
    resetFirst = false;
    hideProgress();
    setImportButtonsEnabled(true);
    // A file refused as a whole was explained; the dialog stays open for another choice.
    if (importRefused)
        return;

    if (result) {
        QuotationDataServer::instance()->publishPortfolioContentChanged(portfolio);
        QuotationDataServer::instance()->publishStopLossListChanged(portfolio);
        if (importReport.empty()) {
            showDialogInformation(ResultTitle, "Portfel został zaimportowany pomyślnie.");
            close();
            return;
        }
    }
    const bool showReport = SystemMessageBox::showInWindow(ResultTitle,
                                                           "Portfel został zaimportowany jednak podczas importu pojawiły sie błędy. Czy chcesz zobaczyć raport?",
                                                           SystemMessageBoxContent::Icon::Information,
                                                           SystemMessageBoxContent::Buttons::YesNo,
                                                           SystemMessageBoxContent::DefaultButton::Yes);
    if (showReport) {
        ImportPortfolioRaportDialog report;
        report.setReport(importReport);
        report.exec();
    }
    close();
}

bool ImportPortfolioDialog::importDzxFile(QIODevice& file, const std::string& chosen, const std::string& displayName)
{
    QDomDocument document;
    // What the portfolio export cannot write (a control character, a non-character) is refused
    // as any file the program did not write: stored, it would be lost on the next round trip.
    if (!XmlText::parseWritable(file, document)) {
        importRefused = true;
        showDialogError("Błąd odczytu", "Wczytany plik jest niepoprawnie sformatowany.");
        file.close();
        return false;
    }
    file.close();
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("Dazorez"))
        return false;
    // The file's portfolios go into those of the same name only. A file of one portfolio of
    // another name goes into the chosen one, as the user asked; of several, none of which is the
    // chosen one, it is not known which is meant, and the user is told so.
    std::vector<QDomElement> filed;
    bool chosenFiled = false;
    for (QDomElement section = root.firstChildElement("Portfolios"); !section.isNull();
         section = section.nextSiblingElement("Portfolios"))
        for (QDomElement element = section.firstChildElement("Portfolio"); !element.isNull();
             element = element.nextSiblingElement("Portfolio")) {
            filed.push_back(element);
            chosenFiled = chosenFiled || element.attribute("name").toStdString() == displayName;
        }
    if (filed.empty()) {
        importRefused = true;
        showDialogError("Błąd importu", "Wczytany plik nie zawiera żadnego portfela.");
        return false;
    }
    if (!chosenFiled && filed.size() > 1) {
        QStringList names;
        for (const QDomElement& element : filed)
            names << "\"" + element.attribute("name") + "\"";
        importRefused = true;
        showDialogError("Błąd importu",
                        "Wczytany plik zawiera portfele: " + names.join(", ").toStdString()
                                         + ". Żaden z nich nie nosi nazwy wybranego portfela \"" + displayName
                                         + "\", a nie wiadomo, który z nich zaimportować. Wybierz portfel o nazwie "
                                           "jednego z portfeli pliku.");
        return false;
    }
    if (!chosenFiled)
        filed.front().setAttribute("name", QString::fromStdString(displayName));
    // One transaction for the whole file: an import that fails half-way leaves the portfolio as
    // it was instead of holding half of the file.
    QuotationDataServer& server = *QuotationDataServer::instance();
    // A file the reader refuses (a date the calendar lacks) is told of in the user's words, and
    // the dialog goes on: nothing of it is stored.
    std::string refusal;
    server.beginTransaction();
    try {
        if (resetFirst)
            DataController::instance()->clearPortfolio(chosen, true, true, true);
        for (QDomElement section = root.firstChildElement("Portfolios"); !section.isNull();
             section = section.nextSiblingElement("Portfolios"))
            DataController::instance()->importPortfolios(section, true, true, true, true, 0, 100, 100, displayName);
        server.endTransaction();
        return true;
    } catch (const std::exception& error) {
        refusal = error.what();
    } catch (...) {
        refusal = "Nieznany błąd odczytu pliku.";
    }
    server.rollbackTransaction();
    LogManager::instance()->log("Portfolio file refused: " + refusal);
    importRefused = true;
    // The views may have read what the rollback took back.
    const std::string portfolio = server.getPortfolioName(displayName);
    if (!portfolio.empty()) {
        server.publishPortfolioContentChanged(portfolio);
        server.publishStopLossListChanged(portfolio);
        server.publishTakeProfitListChanged(portfolio);
        server.publishCashOperationListChanged(portfolio);
    }
    showDialogError("Błąd importu", refusal);
    return false;
}

bool ImportPortfolioDialog::readBrokerHistory(BrokerHistoryReader::Broker broker, QIODevice& file,
                                              const std::string& portfolio)
{
    BrokerHistoryDialogHost host(*progressBar, importReport, renameMemory);
    BrokerHistoryReader reader(*QuotationDataServer::instance(), *ApplicationOptions::instance(), host);
    std::function<void()> emptyFirst;
    if (resetFirst)
        emptyFirst = [portfolio] { DataController::instance()->clearPortfolio(portfolio, true, true, true); };
    return reader.read(broker, file, portfolio, emptyFirst);
}

bool ImportPortfolioDialog::importAliorCsv(QIODevice& file, const std::string& portfolio, const std::string&)
{
    return readBrokerHistory(BrokerHistoryReader::Broker::Alior, file, portfolio);
}

bool ImportPortfolioDialog::importBossaCsv(QIODevice& file, const std::string& portfolio, const std::string&)
{
    return readBrokerHistory(BrokerHistoryReader::Broker::Bossa, file, portfolio);
}

bool ImportPortfolioDialog::importMBankCsv(QIODevice& file, const std::string& portfolio, const std::string&)
{
    return readBrokerHistory(BrokerHistoryReader::Broker::MBank, file, portfolio);
}

bool ImportPortfolioDialog::importMultibankCsv(QIODevice& file, const std::string& portfolio, const std::string&)
{
    return readBrokerHistory(BrokerHistoryReader::Broker::Multibank, file, portfolio);
}

bool ImportPortfolioDialog::importPkoBpCsv(QIODevice& file, const std::string& portfolio, const std::string&)
{
    return readBrokerHistory(BrokerHistoryReader::Broker::PkoBp, file, portfolio);
}

bool ImportPortfolioDialog::importRBrokerCsv(QIODevice& file, const std::string& portfolio, const std::string&)
{
    return readBrokerHistory(BrokerHistoryReader::Broker::RBroker, file, portfolio);
}

bool ImportPortfolioDialog::comparePkoLineKeys(const QString& a, const QString& b)
{
    return BrokerHistoryReader::comparePkoLineKeys(a, b);
}

bool ImportPortfolioDialog::compareLineKeys(const QString& a, const QString& b)
{
    return BrokerHistoryReader::compareLineKeys(a, b);
}

} // namespace Dazorez
