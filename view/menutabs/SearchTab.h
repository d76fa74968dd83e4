#pragma once

#include "controller/search/IndicatorSearchRun.h"
#include "controller/search/SearchJob.h"
#include "controller/search/SimpleSearch.h"
#include "view/dialogs/EodDataDownloaderDialog.h"
#include "vuz/Message.h"
#include "vuz/Receiver.h"
#include "vuz/Sender.h"

#include <boost/date_time/gregorian/greg_date.hpp>
#include <boost/date_time/posix_time/ptime.hpp>

#include <QFutureWatcher>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QVBoxLayout;

namespace Dazorez {

class IndicatorSearchParameter;
class MainWindow;
class QuotationDataServer;
class ThrobberDialog;

// The search page: instruments found by bounds on a price or the volume, by indicator conditions
// or by a candlestick pattern. The widgets are the main window's; a search runs as a job on the
// global thread pool behind the modal busy dialog.
class SearchTab : public QWidget, public Vuz::Receiver, public Vuz::Sender
{
    Q_OBJECT
public:
    static const char* const ReceiverName;      // "SearchTab"
    static const char* const ThrobberName;      // "SearchThrobber"
    static constexpr int MaxGroupParams = 3;

    explicit SearchTab(QWidget* parent = nullptr);
    ~SearchTab() override;

    // Sets the page's controls up for the window; once, after the main window's form exists.
    void initialize(MainWindow* window);

    // Whether to go on without downloading: asks the user when the newest quotations of the
    // simple search's market look older than the exchange's calendar allows.
    bool checkDatabaseCurrent();
    // The rule behind it: latestDate "yyyy-MM-dd" or empty, today the computer's date, warsaw the
    // exchange's wall-clock time.
    static bool isDatabaseOutdated(const std::string& latestDate, boost::gregorian::date today,
                                   const boost::posix_time::ptime& warsaw);

    void fillIndicatorList();
    void updateSetItem(const std::string& name, const std::string& displayName);
    void removeSetItem(const std::string& name);
    // The date edits from the newest share quotation ("yyyy-MM-dd"); an empty or invalid date
    // leaves them as they are.
    void setDefaultDates(const std::string& latestShareDate);

    // The current page's inputs as plain values, read on the GUI thread for the job.
    Search::SimpleSearchRequest simpleSearchRequest() const;
    Search::IndicatorSearchRequest indicatorSearchRequest() const;
    Search::CandlestickSearchRequest candlestickSearchRequest() const;
    // The first checked pattern button in the order hammer, piercing, bullish engulfing, morning
    // star, shooting star, dark cloud cover, bearish engulfing, evening star.
    Search::PatternChoice selectedPattern() const;
    void createSelectedPatterns(std::vector<CandlesticksPatterns::PatternPtr>& patterns) const;
    // The query of the two condition groups, or null after posting the first invalid input.
    IndicatorSearch::GroupQueryPtr buildGroupQuery() const;

    // What a job shares with the page: its result, the flag that announces an empty result and
    // the cancel flag. Held with the job, so that a job outliving a bounded wait still has it.
    std::shared_ptr<Search::SearchState> searchState;
    ThrobberDialog* throbberDialog = nullptr;
    QVBoxLayout* group1Layout = nullptr;
    QVBoxLayout* group2Layout = nullptr;
    std::vector<IndicatorSearchParameter*> group1Params;
    std::vector<IndicatorSearchParameter*> group2Params;
    MainWindow* mainWindow = nullptr;
    int criteriaBaseHeight = 0;
    std::map<std::string, std::string> setNames;
    QFutureWatcher<void> searchWatcher;

    // Where the download before a search is started (the program's downloader by default).
    EodDataDownloaderDialog::Tasks eodDownloadTasks = EodDataDownloaderDialog::programTasks();

public slots:
    void searchClicked();
    void saveToSetClicked();
    void cancelSearch();
    void indicatorFilterSelectionChanged(int index);
    void indicatorListSelectionChanged(int index);
    void addIndicatorGroup1SearchParam();
    void removeIndicatorGroup1SearchParam();
    void addIndicatorGroup2SearchParam();
    void removeIndicatorGroup2SearchParam();
    void removeAllIndicatorSearchParams();
    void searchTabChange(int current);
    void showThrobberDialog();
    void hideThrobberDialog();

protected:
    // The default dates are read when the page is first shown: the newest share session is a
    // look-up over every stored bar, which the start-up would pay for a page it does not show.
    void showEvent(QShowEvent* event) override;

private:
    void onSetsListChanged(Vuz::MessagePtr message);
    // A page made before the first download stored a share quotation takes its dates from the
    // first quotations that arrive.
    void onShareQuotationsChanged(Vuz::MessagePtr message);
    // The newest end-of-day date of the shares, else the date of their newest session quotation.
    std::string newestShareSession() const;
    // Refills the indicator search's sub-filter list for a market, portfolio or set choice.
    void fillSubfilterList(const QString& filter);
    void addSearchParam(QVBoxLayout* layout, std::vector<IndicatorSearchParameter*>& params,
                        void (SearchTab::*remove)());
    void removeSearchParam(QVBoxLayout* layout, std::vector<IndicatorSearchParameter*>& params);
    void runEodDownload(const std::string& kind);
    QFuture<void> startJob(std::function<void(QuotationDataServer&, Search::SearchState&)> job);

    std::shared_ptr<QuotationDataServer> _Database;
    bool _DatesSet = false;
};

} // namespace Dazorez
