#include "controller/userdata/DataController.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "controller/SQLiteDbController.h"
#include "controller/userdata/ImportedEntries.h"
#include "controller/userdata/UserDataXml.h"
#include "model/DataTable.h"
#include "model/Workspace.h"
#include "utilities/LogManager.h"
#include "utilities/Singleton.h"
#include "utilities/XmlText.h"
#include "vuz/events/ServiceEvents.h"

#include <QDomDocument>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <exception>

namespace Dazorez {

using namespace UserDataXml;

const char* const DataController::ProgramVersion = "Dazorez Varezavu Edition 0.9.4.343";
const char* const DataController::ProgressStep = "ImportXmlData";

UserDataSections UserDataSections::all()
{
    UserDataSections sections;
    sections.workspace = sections.chartObjects = sections.sets = true;
    sections.transactions = sections.stopLosses = sections.takeProfits = sections.cashOperations = true;
    sections.userAlerts = sections.stopLossAlerts = sections.takeProfitAlerts = true;
    sections.userNotes = true;
    return sections;
}

std::shared_ptr<DataController> DataController::instance()
{
    return serviceInstance<DataController>();
}

DataController::DataController()
    : _ServerOwner(QuotationDataServer::instance())
    , _WorkspaceOwner(Workspace::instance())
    , _Server(*_ServerOwner)
    , _Workspace(*_WorkspaceOwner)
{
}

DataController::DataController(QuotationDataServer& server, Workspace& workspace)
    : _Server(server), _Workspace(workspace)
{
}

std::pair<QString, int> DataController::exportUserData(const UserDataSections& sections, int indent)
{
    Writer out(indent);
    int count = 0;
    if (sections.workspace)
        count += writeWorkspace(out);
    if (sections.chartObjects)
        count += writeUserMarkers(out);
    if (sections.sets)
        count += writeSets(out);
    if (sections.anyPortfolioList())
        count += writePortfolios(out, sections.transactions, sections.stopLosses, sections.takeProfits,
                                 sections.cashOperations);
    if (sections.anyAlerts())
        count += writeAlerts(out, sections.userAlerts, sections.stopLossAlerts, sections.takeProfitAlerts);
    if (sections.userNotes)
        count += writeUserNotes(out);
    return {out.finish(), count};
}

namespace {

// Raised by the progress report of an import whose thread was asked to stop.
struct ImportInterrupted {
};

} // namespace

bool DataController::readDocument(const QString& text, QDomDocument& document)
{
    // What no export writes would be stored here and make every later export unreadable.
    if (!XmlText::parseWritable(text, document))
        return false;
    const QDomElement root = document.documentElement();
    return !root.isNull() && root.tagName() == QLatin1String("Dazorez");
}

UserDataOutline DataController::outline(const QString& text) const
{
    UserDataOutline result;
    QDomDocument document;
    if (!readDocument(text, document))
        return result;
    result.valid = true;
    for (QDomElement section = document.documentElement().firstChildElement(); !section.isNull();
         section = section.nextSiblingElement()) {
        std::vector<std::string>* names = nullptr;
        if (section.tagName() == QLatin1String("Portfolios"))
            names = &result.portfolios;
        else if (section.tagName() == QLatin1String("Sets"))
            names = &result.sets;
        else
            continue;
        for (QDomNode node = section.firstChild(); !node.isNull(); node = node.nextSibling())
            names->push_back(node.isElement() ? attribute(node.toElement(), "name") : std::string());
    }
    return result;
}

bool DataController::importXmlData(const QString& text, const UserDataSections& sections, std::string* error,
                                   bool inCallersTransaction)
{
    return importDocument(text, sections, UserDataPreparation(), error, inCallersTransaction);
}

bool DataController::importXmlData(const QString& text, const UserDataSections& sections,
                                   const UserDataPreparation& first, std::string* error)
{
    return importDocument(text, sections, first, error, false);
}

void DataController::prepareImport(const UserDataPreparation& first)
{
    if (first.chartObjects)
        clearUserMarkers();
    for (const std::string& portfolio : first.portfoliosEmptied)
        clearPortfolio(portfolio, true, true, true);
    for (const std::string& displayName : first.portfoliosMade) {
        if (_Server.getPortfolioName(displayName).empty())
            _Server.addPortfolio(displayName, std::string());
    }
    for (const std::string& set : first.setsEmptied)
        clearSet(set);
    for (const std::string& displayName : first.setsMade) {
        if (_Server.setNameByDisplayName(displayName).empty())
            _Server.createSet(displayName);
    }
    if (first.alerts)
        clearAlerts();
    if (first.userNotes)
        _NotesRemoved = clearUserNotes();
}

bool DataController::importDocument(const QString& text, const UserDataSections& sections,
                                    const UserDataPreparation& first, std::string* error, bool inCallersTransaction)
{
    _Skipped = 0;
    _Refused = false;
    if (error)
        error->clear();
    QDomDocument document;
    if (!readDocument(text, document))
        return false;
    const QDomElement root = document.documentElement();

    // The whole document stands or falls together; a caller with a transaction of its own (the
    // chart objects file, with its deletions) keeps it and commits or rolls back by the result.
    const bool ownTransaction = !inCallersTransaction;
    if (ownTransaction)
        _Server.beginTransaction();
    const int total = 600;
    _NotesRemoved.clear();
    try {
        prepareImport(first);
        postProgress(0, 500);
        int start = 0;
        int end = 100;
        for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
            const QDomElement section = node.toElement();
            if (section.isNull())
                continue;
            const QString name = section.tagName();
            if (name == QLatin1String("Workspace") && sections.workspace)
                importWorkspace(section, start, end, total);
            else if (name == QLatin1String("TechnicalAnalisis") && sections.chartObjects)
                importUserMarkers(section, start, end, total);
            else if (name == QLatin1String("Sets") && sections.sets)
                importSets(section, start, end, total);
            else if (name == QLatin1String("Portfolios") && sections.anyPortfolioList())
                importPortfolios(section, sections.transactions, sections.stopLosses, sections.takeProfits,
                                 sections.cashOperations, start, end, total, std::string());
            else if (name == QLatin1String("Alerts") && sections.anyAlerts())
                importAlerts(section, sections.userAlerts, sections.stopLossAlerts, sections.takeProfitAlerts, start,
                             end, total);
            else if (name == QLatin1String("UserNotes") && sections.userNotes)
                importUserNotes(section, start, end, total);
            else
                continue;
            postProgress(end, total);
            start += 100;
            end += 100;
        }
        if (ownTransaction)
            _Server.endTransaction();
    } catch (const ImportInterrupted&) {
        LogManager::instance()->log("Import of user data interrupted; nothing of it was stored");
        if (ownTransaction)
            republishAfterRollback(first);
        return false;
    } catch (const std::exception& failure) {
        _Refused = dynamic_cast<const ImportedEntry::Refusal*>(&failure) != nullptr;
        LogManager::instance()->log(std::string("Błąd podczas importu danych: ") + failure.what());
        if (error)
            *error = failure.what();
        if (ownTransaction)
            republishAfterRollback(first);
        return false;
    } catch (...) {
        if (ownTransaction)
            republishAfterRollback(first);
        throw;
    }
    postProgress(total, total);
    return true;
}

void DataController::republishAfterRollback(const UserDataPreparation& first)
{
    try {
        _Server.rollbackTransaction();
    } catch (const std::exception&) {
        // Logged by the connection; a connection that cannot roll back ends the transaction itself.
    }
    // Events of the rolled-back writes may have made views read rows that are gone now.
    _Server.publishPortfoliosListChanged();
    _Server.publishSetsListChanged();
    _Server.publishAllPortfolioContentsChanged();
    _Server.publishAllStopLossListsChanged();
    _Server.publishAllTakeProfitListsChanged();
    _Server.publishAllAlertsListsChanged();
    _Server.publishAllSetContentsChanged();
    for (const std::string& portfolio : first.portfoliosEmptied)
        _Server.publishCashOperationListChanged(portfolio);
    for (const auto& note : _NotesRemoved)
        _Server.publishUserNoteChanged(note.first, note.second);
    _NotesRemoved.clear();
}

void DataController::clearPortfolio(const std::string& portfolioName, bool takeProfits, bool stopLosses,
                                    bool cashOperations)
{
    _Server.removePortfolioOperations(portfolioName);
    if (takeProfits)
        _Server.removePortfolioTakeProfits(portfolioName, true);
    if (stopLosses)
        _Server.removePortfolioStopLosses(portfolioName, true);
    if (cashOperations)
        _Server.removePortfolioCashOperations(portfolioName);
}

std::string DataController::mapInstrumentId(SQLiteDbController& otherDatabase, const std::string& id,
                                            const std::string& source)
{
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    if (!kind)
        return std::string();
    const DataTablePtr rows = otherDatabase.query(
        __LINE__, "SELECT " + std::string(kind->hasTicker() ? "name, ticker" : "name") + " FROM " + kind->table()
                      + " WHERE id = ?",
        {id});
    if (rows->size() == 0)
        return std::string();
    const DataRow& row = *rows->row(0);
    return _Server.getKindInstrumentId(*kind, row["name"], kind->hasTicker() ? row["ticker"] : std::string(), true);
}

void DataController::setProgressObserver(ProgressObserver observer)
{
    _ProgressObserver = std::move(observer);
}

void DataController::postProgress(int current, int total)
{
    // Every section reports as it goes, so a stop asked of the importing thread is seen soon.
    const QThread* thread = QThread::currentThread();
    if (thread && thread->isInterruptionRequested())
        throw ImportInterrupted();
    if (_ProgressObserver)
        _ProgressObserver(current, total);
    postEvent(makeEvtProgressChanged(new EvtProgressChanged(current, total, ProgressStep)));
}

void DataController::skipEntry(const std::string& logLine)
{
    LogManager::instance()->log(logLine);
    ++_Skipped;
}

void DataController::postSectionProgress(int progressStart, int progressEnd, int progressTotal, double fraction)
{
    if (!(fraction >= 0.0) || fraction > 1.0)
        fraction = 1.0;
    const double current = progressStart + fraction * (progressEnd - progressStart);
    const int low = std::min(progressStart, progressEnd);
    const int high = std::max(progressStart, progressEnd);
    postProgress(std::max(low, std::min(high, static_cast<int>(std::trunc(current)))), progressTotal);
}

DataController::RowInstrument DataController::instrumentOfRow(const std::string& id, const std::string& source,
                                                              std::string* name, std::string* ticker)
{
    name->clear();
    ticker->clear();
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    if (!kind)
        return RowInstrument::UnknownSource;
    if (kind->hasTicker()) {
        const DataTablePtr rows = _Server.getInstrumentById(*kind, id);
        if (rows->size() == 0)
            return RowInstrument::Missing;
        *name = (*rows->row(0))["name"];
        *ticker = (*rows->row(0))["ticker"];
        return RowInstrument::Found;
    }
    *name = _Server.getInstrumentName(id, source);
    return RowInstrument::Found;
}

long long DataController::countStored(int line, const char* statement, const std::vector<std::string>& key)
{
    const SqlParams values(key.begin(), key.end());
    return std::stoll((*_Server.query(line, statement, values)->row(0))["n"]);
}

} // namespace Dazorez
