#pragma once

#include "vuz/Message.h"
#include "vuz/Receiver.h"

#include <boost/date_time/posix_time/ptime.hpp>

#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class DataTable;
class QLabel;
class QTableWidget;
class QTableWidgetItem;
class QTimer;

namespace Ui {
class WelcomePage;
}

namespace Dazorez {

class ApplicationOptions;
class DataDownloader;
class InstrumentKind;
class MainWindow;
class QuotationDataServer;
class RefreshQuotationThread;
class ThrobberGroupBox;

// Where the clock stands against the Warsaw session (weekdays 09:00:00 to 17:05:00, holidays not
// known): the date line and the time left to the session's start or end.
struct SessionClock
{
    QString time;      // HH:MM:SS
    QString date;      // "Poniedziałek, 5 maja 2014"
    bool inSession = false;
    QString countdown; // HH:MM:SS; hours may pass 23
};
SessionClock sessionClockAt(const boost::posix_time::ptime& warsawTime);

// The main window's start page: the session summary, the indices, the clock and the news views.
// Its widgets are built by the main window's form; the tab drives them.
class WelcomeTab : public QWidget, public Vuz::Receiver
{
    Q_OBJECT
public:
    static const char* const ReceiverName; // "WelcomeTab"

    explicit WelcomeTab(QWidget* parent = nullptr);
    ~WelcomeTab() override;

    // Takes the page's widgets over from the window's form; once, after the form exists.
    void initialize(MainWindow* window, std::shared_ptr<QuotationDataServer> database,
                    std::shared_ptr<ApplicationOptions> options);
    // The widgets and the data alone, for a page without a window around it.
    void setPage(Ui::WelcomePage* page, std::shared_ptr<QuotationDataServer> database);

    // Shows the clock and the session countdown of now, and fits the dashboard to the room.
    void updateSessionCountdown();
    // The page's own timer, aimed at each turn of the second while the page is shown (none runs
    // while it is hidden): the work of updateSessionCountdown() once the second has turned;
    // showing the page brings it up to date at once.
    void updateSessionCountdownOnTick();
    // Lays the dashboard out in three columns where they fit beside the news, otherwise with the
    // best and worst shares under the most traded ones; cheap when nothing changed.
    void fitDashboard();
    bool bestSharesBelow() const { return _BestSharesBelow; }
    bool isSessionInProgress() const { return sessionInProgress; }
    RefreshQuotationThread* currentRefreshThread() const { return refreshThread; }
    // The downloader of the manual refresh; null: the program's own.
    void setRefreshDownloader(DataDownloader* downloader) { refreshDownloader = downloader; }

    // Handlers of the quotation events; each fills its part of the page from the database.
    void onStartQuotationsUpdate(Vuz::MessagePtr event);
    void onFinishQuotationsUpdate(Vuz::MessagePtr event);
    void fillSessionStatistics(Vuz::MessagePtr event);
    void fillPolishIndices(Vuz::MessagePtr event);
    void fillFuturesRow(Vuz::MessagePtr event);
    void fillWorldIndices(Vuz::MessagePtr event);
    void fillCurrencies(Vuz::MessagePtr event);

    // Green above zero, red below, grey at zero; nothing for a null widget.
    static void setLabelColour(QLabel* label, float value);
    static void setItemColour(QTableWidgetItem* item, float value);

public slots:
    void isPageLoadedOk(bool isOk);
    void refreshStats();
    void terminateRefresh();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Before the session opens, a kind with nothing of today yet would show yesterday as today.
    bool isStale(const InstrumentKind& kind);
    std::string newestIntradayDate(const InstrumentKind& kind);
    int secondsToSession() const;
    void fillTopTable(QTableWidget* table, const std::shared_ptr<DataTable>& rows, bool turnover);
    void blankTopTable(QTableWidget* table);
    // Asks the manual refresh to stop and waits for it a bounded time; threads are never killed.
    void stopRefreshThread();
    void connectNewsViews();
    void placeBestShares(bool below);
    void fixClockSizes();
    // Starts the countdown's timer for the next turn of the second, while the page is shown.
    void aimCountdownTimer();
    // Shows the clock of now and aims the timer at the next turn of the second.
    void restartClock();
    // The seven boxes of quotations that show a refresh running.
    std::array<ThrobberGroupBox*, 7> quotationBoxes() const;

    MainWindow* mainWindow = nullptr;
    Ui::WelcomePage* _Page = nullptr;
    std::shared_ptr<QuotationDataServer> _Database;
    std::shared_ptr<ApplicationOptions> _Options;
    RefreshQuotationThread* refreshThread = nullptr;
    DataDownloader* refreshDownloader = nullptr;
    bool sessionInProgress = false;
    // The Warsaw second the clock lines show.
    boost::posix_time::ptime _ShownClockTime;
    // The universal second of the last update, from the seconds count of the one clock.
    long long _ShownSecond = -1;
    // Single shot, started again at each turn; the page's one timer of its own.
    QTimer* _CountdownTimer = nullptr;
    bool _BestSharesBelow = false;
    // What the last fit was decided on: the room and the boxes' minimum widths.
    std::vector<int> _FittedFor;
};

} // namespace Dazorez
