#include "controller/search/SearchJob.h"

#include "model/DataRow.h"
#include "model/DataTable.h"
#include "platform/SystemMessageBox.h"
#include "utilities/LogManager.h"
#include "utilities/TypeName.h"
#include "vuz/Sender.h"
#include "vuz/events/Messages.h"

#include <exception>

namespace Dazorez {
namespace Search {

const char* const SearchErrorTitle = "Dazorez - Szukaj";

void PostingSearchReporter::error(const std::string& text)
{
    Vuz::Sender().postMessage(Vuz::makeMessage<MsgShowErrorDialog>(SearchErrorTitle, text), "MainWindow");
}

void PostingSearchReporter::progress(int current, int total)
{
    Vuz::Sender().postMessage(Vuz::makeMessage<MsgProgressChanged>(current, total), "SearchThrobber");
}

void PostingSearchReporter::failure(const std::string& text)
{
    SystemMessageBox::instance()->critical(text);
    LogManager::instance()->log(text);
}

void runGuarded(const std::function<void()>& body, SearchReporter& reporter, const std::string& failed,
                const std::string& unknownFailure)
{
    try {
        body();
    } catch (const std::exception& e) {
        reporter.failure(failed + "\n\n" + e.what() + " Type: " + exceptionTypeName(e));
    } catch (...) {
        reporter.failure(unknownFailure);
    }
}

std::shared_ptr<DataTable> newResultTable()
{
    return std::make_shared<DataTable>();
}

void appendResultRow(DataTable& table, const std::string& name, const std::string& ticker, const std::string& source)
{
    DataRow* row = table.addRow();
    (*row)["name"] = name;
    (*row)["ticker"] = ticker;
    (*row)["source"] = source;
}

} // namespace Search
} // namespace Dazorez
