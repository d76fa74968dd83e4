#pragma once

#include "model/ImportReportEntry.h"

#include <functional>
#include <string>
#include <utility>

class QIODevice;
class QString;

namespace Dazorez {

class ApplicationOptions;
class QuotationDataServer;

// What the broker history reader asks of the window it runs in: the progress bar, the import
// report, the names mapped during this import and the questions it puts to the user.
class BrokerHistoryHost
{
public:
    // The user's answer to "which instrument is this name?"; accepted false for "Ignoruj".
    struct RenameChoice
    {
        bool accepted = false;
        std::string newName;
        std::string source;
        bool applyToRest = false;
    };

    virtual ~BrokerHistoryHost() = default;

    // Called with 0 at the start and then whenever the shown percentage changes; the window may
    // process its pending events here (at most about a hundred times per import).
    virtual void setProgress(int percent) = 0;
    virtual void clearReport() = 0;
    virtual void addReportEntry(const ImportReportEntry& entry) = 0;
    // The (name, source code) remembered for an imported name, or null.
    virtual const std::pair<std::string, std::string>* rememberedRename(const std::string& importedName) const = 0;
    virtual void rememberRename(const std::string& importedName, const std::string& newName,
                                const std::string& source) = 0;
    virtual RenameChoice askRename(const std::string& importedName) = 0;
    // The Yes/No question whether rights and allotment certificates are booked on the share.
    virtual bool askRightsConversion(const std::string& title, const std::string& text) = 0;
    // A critical box over the window.
    virtual void showError(const std::string& title, const std::string& text) = 0;
    // A failure the reader did not expect (a failed statement): the program's critical error box.
    virtual void showFailure(const std::string& text) = 0;
};

// Reads the transaction history that a broker hands out as a CSV file into buy and sell
// operations of one portfolio, all in one transaction. The six brokers' files differ only in the
// lines taken, their order, the clean-up of a line, the columns, the side words and how the
// numbers are read; the run is the same for all of them.
//
// The file is Windows-1250 unless it begins with a byte-order mark; names leave the reader as
// UTF-8. A line that cannot be read stops the import and nothing of the file is kept (the lines
// before it are rolled back), so that the corrected file can be imported again as it is; a name
// nobody could resolve and a sale larger than the holding skip their line and are reported.
class BrokerHistoryReader
{
public:
    enum class Broker { Alior, Bossa, RBroker, PkoBp, MBank, Multibank };

    BrokerHistoryReader(QuotationDataServer& server, const ApplicationOptions& options, BrokerHistoryHost& host);

    // True when every line was gone through (skipped lines included) or the file held nothing to
    // take; false when a line could not be read or storing failed. emptyFirst, when given, runs in
    // the import's transaction before the first line is stored (the user's reset of the
    // portfolio): a file that stops the import takes nothing away either.
    bool read(Broker broker, QIODevice& file, const std::string& portfolio,
              const std::function<void()>& emptyFirst = std::function<void()>());

    // The orders of the line keys: the date part (first 10 characters) as text, then the time of
    // day from position 11 (PKO BP: to the key's end; the others: 8 characters, "." read as ":").
    // Throw std::exception for a key shorter than 11 characters or a time that cannot be read.
    static bool comparePkoLineKeys(const QString& a, const QString& b);
    static bool compareLineKeys(const QString& a, const QString& b);

    static const char* const RightsQuestionTitle;
    static const char* const RightsQuestionText;

private:
    QuotationDataServer& _Server;
    const ApplicationOptions& _Options;
    BrokerHistoryHost& _Host;
};

} // namespace Dazorez
