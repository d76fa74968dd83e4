#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class DataTable;

namespace Dazorez {


namespace Search {

// What a search job shares with the page that started it. The job replaces resultTable at its
// start and fills it; the page reads it once the job has returned.
struct SearchState
{
    std::shared_ptr<DataTable> resultTable;
    // Cleared by a job that stops on invalid input, so that no empty result is announced after
    // the validation message.
    bool reportEmptyResult = true;
    // Set by the GUI thread; a job reads it after each instrument.
    std::atomic<bool> cancelRequested{false};
};

// How a job speaks to the user. Any thread.
class SearchReporter
{
public:
    virtual ~SearchReporter() = default;
    // A refused input, shown by the main window.
    virtual void error(const std::string& text) = 0;
    // After each instrument evaluated: its position from 1 and the number of instruments.
    virtual void progress(int current, int total) = 0;
    // An unexpected failure: the system error box and the log.
    virtual void failure(const std::string& text) = 0;
};

// Posts the messages to "MainWindow" and "SearchThrobber"; failures go to the system error box
// (handed to the GUI thread by the platform) and the log.
class PostingSearchReporter : public SearchReporter
{
public:
    void error(const std::string& text) override;
    void progress(int current, int total) override;
    void failure(const std::string& text) override;
};

extern const char* const SearchErrorTitle;

// Runs a job's body; an exception escaping it is reported through failure() as "<failed>\n\n<what>
// Type: <type>", any other throw as unknownFailure. Rows already appended stay.
void runGuarded(const std::function<void()>& body, SearchReporter& reporter, const std::string& failed,
                const std::string& unknownFailure);

// A new, empty table with the columns name, ticker and source.
std::shared_ptr<DataTable> newResultTable();
void appendResultRow(DataTable& table, const std::string& name, const std::string& ticker, const std::string& source);

} // namespace Search
} // namespace Dazorez
