#pragma once

#include "vuz/Sender.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QDomDocument;
class QDomElement;
class DataRow;
class DataTable;

namespace Dazorez {

namespace ImportedEntry {
class Repeats;
}
namespace UserDataXml {
class Writer;
}
class QuotationDataServer;
class SQLiteDbController;
class Workspace;

// The eleven choices of what a user-data export or import covers, in their fixed order.
struct UserDataSections {
    bool workspace = false;
    bool chartObjects = false;
    bool sets = false;
    bool transactions = false;
    bool stopLosses = false;
    bool takeProfits = false;
    bool cashOperations = false;
    bool userAlerts = false;
    bool stopLossAlerts = false;
    bool takeProfitAlerts = false;
    bool userNotes = false;

    static UserDataSections all();
    bool anyPortfolioList() const { return transactions || stopLosses || takeProfits || cashOperations; }
    bool anyAlerts() const { return userAlerts || stopLossAlerts || takeProfitAlerts; }
};

// What the import asks the user about before anything is written: whether the text is a
// user-data document that the import would take at all, and the display names of its portfolios
// and sets in document order (an entry without a name gives the empty text).
struct UserDataOutline {
    bool valid = false;
    std::vector<std::string> portfolios;
    std::vector<std::string> sets;
};

// What an import empties and makes before it stores anything, as the user chose it. It is done in
// the import's own transaction once the input has been read: a refused, stopped or failed import
// leaves all of it as it was, and a crash leaves it before the import or after it, whole.
struct UserDataPreparation
{
    bool chartObjects = false; // every chart object of the program removed
    // Internal names: operations, take profits, stop losses and cash removed.
    std::vector<std::string> portfoliosEmptied;
    // Display names, in document order: each made when no portfolio has it by then.
    std::vector<std::string> portfoliosMade;
    std::vector<std::string> setsEmptied; // internal names
    std::vector<std::string> setsMade; // display names, as the portfolios
    bool alerts = false; // every alert removed
    bool userNotes = false; // the notes the document carries removed (those of "#default")
};

// Writes the user's own data (workspace, chart objects, sets, portfolios, alerts, notes) into one
// XML document and reads such a document back into the database, section by section; also the
// portfolio file and the chart objects file, which share the document's frame. Database ids never
// leave the database: portfolios and sets travel by display name, instruments by name, ticker and
// source code. Every operation runs to its end on the caller's thread; import progress is posted
// as EvtProgressChanged "ImportXmlData".
//
// Each section has its writer and its reader in a file of its own (DataController<Section>.cpp);
// a writer writes its element under the root into the document text as it goes and returns the
// entries it wrote, a reader takes its element and the window of progress values it may report in.
class DataController : public Vuz::Sender
{
public:
    static std::shared_ptr<DataController> instance();

    // The program's object works on the data server and the workspace singletons.
    DataController();
    // Another database and workspace (tests, tools); both must outlive the controller.
    DataController(QuotationDataServer& server, Workspace& workspace);
    DataController(const DataController&) = delete;
    DataController& operator=(const DataController&) = delete;

    static const char* const ProgramVersion; // the root's "version"
    static const char* const ProgressStep;   // "ImportXmlData"

    // The document text and the number of entries written.
    std::pair<QString, int> exportUserData(const UserDataSections& sections, int indent);
    // True when the text is a document with the root "Dazorez" and every chosen section of it was
    // read to its end. A document holding what no export writes (a raw control character, a
    // non-character) imports nothing. The whole document goes in one transaction, committed only
    // at its end: a failed statement, an unreadable date or an interruption of the importing
    // thread (QThread::requestInterruption) leaves the database as it was and gives false; the
    // failure's text goes to *error (empty for an interruption or a text that is no document).
    // A caller that has begun a transaction of its own on this thread says so (inCallersTransaction)
    // and commits or rolls it back by the result. An entry naming a portfolio, set or instrument
    // this database lacks is skipped with a log line, and the entries after it are read.
    bool importXmlData(const QString& text, const UserDataSections& sections, std::string* error = nullptr,
                       bool inCallersTransaction = false);
    // The same with what is to be emptied and made first, in the import's transaction, after the
    // text has been read whole: a text that is no document changes nothing.
    bool importXmlData(const QString& text, const UserDataSections& sections, const UserDataPreparation& first,
                       std::string* error = nullptr);
    UserDataOutline outline(const QString& text) const;
    // The entries the last import skipped for naming what this database lacks.
    int skippedEntries() const { return _Skipped; }
    // Whether the last import's failure was an entry it refuses (a date the calendar lacks), its
    // text written for the user, rather than a fault.
    bool lastImportRefused() const { return _Refused; }

    // Empties a portfolio's operations, and as asked its take profits, stop losses and cash; the
    // portfolio, its name and its use_cash stay.
    void clearPortfolio(const std::string& portfolioName, bool takeProfits, bool stopLosses, bool cashOperations);

    // The id in this database of the instrument with that id in another one; empty when either
    // lacks it or the source code is none of shrs, ncon, inds, etf, futr.
    std::string mapInstrumentId(SQLiteDbController& otherDatabase, const std::string& id, const std::string& source);

    // Copies from another installation's database file (UTF-8 path, opened read-only) its chart
    // objects and the operations, take profits and stop losses of its portfolio 1 into "#default",
    // each as asked. Rows of instruments this database lacks, or of unknown source codes, are
    // passed over. The file is read from plain tables only (a view, a virtual table or a computed
    // column of a name read refuses it), no value longer than a megabyte, and its entries are taken
    // as the user-data document's are: texts only as an export writes them (else the file is
    // refused), figures read as there and checked by the data server, days the calendar has, one
    // take profit and one stop loss per instrument. All in one transaction of its own, what first
    // asks to empty included (done once the other file is open and its tables checked): a failure
    // (DzException, a refusal, an unreadable date) leaves this database as it was and leaves the
    // call. A stop asked of the calling thread (QThread::requestInterruption), also during a long
    // statement on the other file, leaves it as it was too and gives false.
    bool importFromDatabase(const std::string& path, bool markers, bool operations, bool takeProfits, bool stopLosses,
                            const UserDataPreparation& first = UserDataPreparation());

    // Workspace section.
    int writeWorkspace(UserDataXml::Writer& out);
    void importWorkspace(const QDomElement& section, int progressStart, int progressEnd, int progressTotal);

    // Chart objects section and the chart objects file of one instrument.
    int writeUserMarkers(UserDataXml::Writer& out);
    int writeShareUserMarkers(const std::string& name, const std::string& ticker, const std::string& source,
                              UserDataXml::Writer& out);
    std::pair<QString, int> exportChartObjects(const std::string& name, const std::string& ticker,
                                               const std::string& source, int indent);
    void importUserMarkers(const QDomElement& section, int progressStart, int progressEnd, int progressTotal);
    // A chart object equal to a stored one (instrument, kind, interval, points and parameters) is
    // not stored again.
    void importUserMarker(const QDomElement& marker, ImportedEntry::Repeats& repeats);
    void clearUserMarkers();
    void copyUserMarkers(SQLiteDbController& otherDatabase);

    // Sets section.
    int writeSets(UserDataXml::Writer& out);
    int writeSetStocks(UserDataXml::Writer& out, const std::string& setName);
    void importSets(const QDomElement& section, int progressStart, int progressEnd, int progressTotal);
    void clearSet(const std::string& setName);

    // Portfolios section and the portfolio file (portfolioName empty: every portfolio).
    int writePortfolios(UserDataXml::Writer& out, bool transactions, bool stopLosses, bool takeProfits,
                        bool cashOperations);
    int writePortfolio(UserDataXml::Writer& out, const std::string& portfolioName, bool transactions,
                       bool stopLosses, bool takeProfits, bool cashOperations);
    std::pair<QString, int> exportPortfolios(bool transactions, bool stopLosses, bool takeProfits,
                                             bool cashOperations, int indent, const std::string& portfolioName);
    // portfolioFilter: a display name to import alone, or empty for every portfolio.
    void importPortfolios(const QDomElement& section, bool transactions, bool stopLosses, bool takeProfits,
                          bool cashOperations, int progressStart, int progressEnd, int progressTotal,
                          const std::string& portfolioFilter);

    // Alerts section.
    int writeAlerts(UserDataXml::Writer& out, bool userAlerts, bool stopLossAlerts, bool takeProfitAlerts);
    void importAlerts(const QDomElement& section, bool userAlerts, bool stopLossAlerts, bool takeProfitAlerts,
                      int progressStart, int progressEnd, int progressTotal);
    void clearAlerts();

    // User notes section (the notes of the user "#default").
    int writeUserNotes(UserDataXml::Writer& out);
    void importUserNotes(const QDomElement& section, int progressStart, int progressEnd, int progressTotal);
    // Removes the notes the document carries: those of "#default". Gives the (name, tag) of each.
    std::vector<std::pair<std::string, std::string>> clearUserNotes();

    // Called with every progress event as it is posted, on the posting thread, in posting order.
    using ProgressObserver = std::function<void(int current, int total)>;
    void setProgressObserver(ProgressObserver observer);

private:
    // Parses the text as the import takes it: well-formed to its end, only what an export writes,
    // the root "Dazorez".
    static bool readDocument(const QString& text, QDomDocument& document);
    bool importDocument(const QString& text, const UserDataSections& sections, const UserDataPreparation& first,
                        std::string* error, bool inCallersTransaction);
    // Empties and makes what first names, inside the import's transaction.
    void prepareImport(const UserDataPreparation& first);
    // After a rolled-back import the views reload what is stored again, what first emptied too.
    void republishAfterRollback(const UserDataPreparation& first = UserDataPreparation());
    // The portfolio lists of another database's portfolio 1 into "#default".
    void copyOperations(SQLiteDbController& otherDatabase);
    void copyOrders(SQLiteDbController& otherDatabase, const char* table);
    // Hands each row of the other database's portfolio 1 that the query selects (its first bound
    // value is the portfolio's id) to copyRow with the instrument's name and ticker in this
    // database and the row's source; rows of instruments this database lacks are passed over.
    using SourceRowCopy = std::function<void(const ::DataRow& row, const std::string& name, const std::string& ticker,
                                             const std::string& source)>;
    void forEachSourcePortfolioRow(SQLiteDbController& otherDatabase, const std::string& select,
                                   const SourceRowCopy& copyRow);

    // The progress inside a section's window after done of announced items: never outside the
    // window, and an announced count of 0 or fewer than done reads as the window's end.
    void postSectionProgress(int progressStart, int progressEnd, int progressTotal, double fraction);
    void postProgress(int current, int total);
    // One entry passed over: its one log line, and counted.
    void skipEntry(const std::string& logLine);
    // The instrument's name and ticker (empty for indices, ETFs and futures) for a stored row's
    // idShare and source. A share or NewConnect share no longer stored is Missing; a deleted index,
    // ETF or future is Found with an empty name.
    enum class RowInstrument { Found, Missing, UnknownSource };
    RowInstrument instrumentOfRow(const std::string& id, const std::string& source, std::string* name,
                                  std::string* ticker);

    // The count a "SELECT count(*) AS n" statement gives with the key's texts bound in order: the
    // stored entries equal to an imported one.
    long long countStored(int line, const char* statement, const std::vector<std::string>& key);

    // The stored chart objects of the program (owner -1) equal to the one described.
    long long countEqualUserMarkers(const std::string& instrumentId, const std::string& source, const std::string& type,
                                    const std::string& interval,
                                    const std::vector<std::pair<std::string, std::string>>& points,
                                    const std::map<std::string, std::string>& params);

    // The chart objects section made of these user_markers rows.
    int writeUserMarkerRows(UserDataXml::Writer& out, const std::shared_ptr<::DataTable>& rows);

    std::shared_ptr<QuotationDataServer> _ServerOwner;
    std::shared_ptr<Workspace> _WorkspaceOwner;
    QuotationDataServer& _Server;
    Workspace& _Workspace;
    ProgressObserver _ProgressObserver;
    std::vector<std::pair<std::string, std::string>> _NotesRemoved; // by the preparation under way
    int _Skipped = 0;
    bool _Refused = false;
};

} // namespace Dazorez
