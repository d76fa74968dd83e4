#include "view/menutabs/WelcomeTab.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataTable.h"
#include "network/DownloadThreads.h"
#include "network/ServiceSettings.h"
#include "platform/gui/ProgramStyle.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/Clock.h"
#include "utilities/NumberText.h"
#include "utilities/ThreadStop.h"
#include "utilities/WarsawTime.h"
#include "view/BrowserWidget.h"
#include "view/MainWindow.h"
#include "view/ProgramWebView.h"
#include "view/SecureWebAccess.h"
#include "view/menutabs/NewsDialogWebView.h"
#include "view/menutabs/QuotationTableWidgetItem.h"
#include "view/widgets/ThrobberGroupBox.h"
#include "vuz/Engine.h"
#include "vuz/events/ChangeEvents.h"

#include "ui_WelcomePage.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <utility>

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>

namespace Dazorez {

const char* const WelcomeTab::ReceiverName = "WelcomeTab";

namespace {

constexpr int kSessionOpen = 9 * 3600;
constexpr int kSessionClose = 17 * 3600 + 5 * 60;
constexpr int kDay = 24 * 3600;
// The last two hours before the opening: yesterday's figures would pass for today's.
constexpr int kStaleWindow = 2 * 3600;
// How long a stopped refresh may take to end its current transfer before the page goes on.
constexpr unsigned long kRefreshStopWaitMs = 5000;

const char* const kWeekdays[] = {"Niedziela", "Poniedziałek", "Wtorek", "Środa", "Czwartek", "Piątek", "Sobota"};
const char* const kMonths[] = {" stycznia ", " lutego ", " marca ", " kwietnia ", " maja ", " czerwca ",
                               " lipca ", " sierpnia ", " września ", " października ", " listopada ", " grudnia "};

QString durationText(int seconds)
{
    return QString::asprintf("%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// The countdown label read back; -1 when it holds no duration yet.
int durationSeconds(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return -1;
    int total = 0;
    for (const QString& part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok)
            return -1;
        total = total * 60 + value;
    }
    return total;
}

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

const std::string& column(const DataTablePtr& table, const char* name)
{
    return (*static_cast<const DataTable&>(*table).row(0))[std::string(name)];
}

QColor signColour(float value)
{
    if (value > 0)
        return QColor(0, 200, 0);
    if (value < 0)
        return QColor(255, 0, 0);
    return QColor(140, 140, 140);
}

struct QuoteLabels {
    const char* name;
    QLabel* Ui::WelcomePage::*change;
    QLabel* Ui::WelcomePage::*value;
    QLabel* Ui::WelcomePage::*time;
};

using P = Ui::WelcomePage;
const QuoteLabels kPolishIndices[] = {
    {"WIG20", &P::wig20ChangeLabel, &P::wig20ValueLabel, &P::wig20TimeLabel},
    {"WIG30", &P::wig30ChangeLabel, &P::wig30ValueLabel, &P::wig30TimeLabel},
    {"MWIG40", &P::wig40ChangeLabel, &P::wig40ValueLabel, &P::wig40TimeLabel},
    {"SWIG80", &P::wig80ChangeLabel, &P::wig80ValueLabel, &P::wig80TimeLabel},
    {"RESPECT", &P::respectChangeLabel, &P::respectValueLabel, &P::respectTimeLabel},
    {"WIG", &P::wigChangeLabel, &P::wigValueLabel, &P::wigTimeLabel},
};
const QuoteLabels kWorldIndices[] = {
    {"SP500", &P::sp500ChangeLabel, &P::sp500ValueLabel, &P::sp500TimeLabel},
    {"NASDAQ", &P::nasdaqChangeLabel, &P::nasdaqValueLabel, &P::nasdaqTimeLabel},
    {"FTSE", &P::ftseChangeLabel, &P::ftseValueLabel, &P::ftseTimeLabel},
    {"DAX", &P::daxChangeLabel, &P::daxValueLabel, &P::daxTimeLabel},
    {"CAC", &P::cacChangeLabel, &P::cacValueLabel, &P::cacTimeLabel},
};
const QuoteLabels kCurrencies[] = {
    {"EUR/USD", &P::eurUsdChangeLabel, &P::eurUsdValueLabel, &P::eurUsdTimeLabel},
    {"EUR/PLN", &P::eurPlnChangeLabel, &P::eurPlnValueLabel, &P::eurPlnTimeLabel},
    {"USD/PLN", &P::usdPlnChangeLabel, &P::usdPlnValueLabel, &P::usdPlnTimeLabel},
    {"CHF/PLN", &P::chfPlnChangeLabel, &P::chfPlnValueLabel, &P::chfPlnTimeLabel},
};

void blankRow(Ui::WelcomePage* page, const QuoteLabels& row)
{
    for (QLabel* label : {page->*row.change, page->*row.value, page->*row.time})
        label->setText(QStringLiteral("-"));
}

void fillRow(Ui::WelcomePage* page, const QuoteLabels& row, const DataTablePtr& quote, const char* changeColumn,
             const char* priceColumn, bool exchangeRate = false)
{
    const std::string& change = column(quote, changeColumn);
    (page->*row.change)->setText(shownNumberText(change) + QLatin1Char('%'));
    const std::string& price = column(quote, priceColumn);
    (page->*row.value)->setText(exchangeRate && !price.empty()
                                    ? QuotationTableWidgetItem::exchangeRateText(boost::lexical_cast<double>(price))
                                    : shownNumberText(price));
    (page->*row.time)->setText(text(column(quote, "time")));
    const float value = boost::lexical_cast<float>(change);
    WelcomeTab::setLabelColour(page->*row.change, value);
    WelcomeTab::setLabelColour(page->*row.value, value);
}

QTableWidgetItem* itemAt(QTableWidget* table, int row, int col)
{
    QTableWidgetItem* item = table->item(row, col);
    if (!item) {
        item = new QTableWidgetItem();
        table->setItem(row, col, item);
    }
    return item;
}

// A minimum width set on a widget overrides what its layout asks for, and the form gives the box
// of each top table one far below a filled table's width: the box would keep it and cut the
// table's right-hand columns off. The box takes what its table needs instead, and the
// dashboard's scroll area scrolls when the page is narrower.
void fitBoxToTable(QTableWidget* table)
{
    if (QWidget* box = table->parentWidget()) {
        box->setMinimumWidth(box->minimumSizeHint().width());
        // The form's 120 pixels, or what the table's rows need where that is more.
        box->setMinimumHeight(std::max(120, box->minimumSizeHint().height()));
    }
}

void setMinimumWidthToColumns(QTableWidget* table, int columns)
{
    int width = 20;
    for (int c = 0; c < columns; ++c)
        width += table->columnWidth(c);
    table->setMinimumWidth(width);
    // Where the page is short of height the boxes shrink to their minimum; every row stays whole.
    table->setMinimumHeight(table->verticalHeader()->length() + 2 * table->frameWidth());
    fitBoxToTable(table);
}

// The clock and the countdown change every second. A label sized by its text asks its layouts for
// room at each new text, and the page's splitter and the tab widgets around it would lay out and
// repaint whole every second; at the size of its widest text ("HH:MM:SS" of the font's widest
// digit) a new text repaints the label alone.
void fixClockSize(QLabel& label)
{
    const QFontMetrics metrics(label.font());
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit)
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    const QString pair(2, widest);
    const QString shown = label.text();
    label.setMinimumSize(0, 0);
    label.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    label.setText(pair + QLatin1Char(':') + pair + QLatin1Char(':') + pair);
    const QSize size = label.sizeHint();
    label.setText(shown);
    label.setFixedSize(size);
}

} // namespace

SessionClock sessionClockAt(const boost::posix_time::ptime& warsawTime)
{
    const boost::gregorian::date day = warsawTime.date();
    const int t = static_cast<int>(warsawTime.time_of_day().total_seconds());
    const int weekday = day.day_of_week().as_number();

    SessionClock clock;
    clock.time = durationText(t);
    clock.date = QString::fromUtf8(kWeekdays[weekday]) + QStringLiteral(", ") + QString::number(day.day())
                 + QString::fromUtf8(kMonths[day.month() - 1]) + QString::number(day.year());
    const bool weekdayOfSession = weekday >= 1 && weekday <= 5;
    // 09:00:00 itself counts as the last moment before the session.
    clock.inSession = weekdayOfSession && t > kSessionOpen && t <= kSessionClose;
    int left = 0;
    if (clock.inSession)
        left = kSessionClose - t;
    else if (weekdayOfSession && t <= kSessionOpen)
        left = kSessionOpen - t;
    else if (weekday >= 1 && weekday <= 4)
        left = kDay - t + kSessionOpen;
    else if (weekday == 5)
        left = 3 * kDay - t + kSessionOpen;
    else if (weekday == 6)
        left = 2 * kDay - t + kSessionOpen;
    else
        left = kDay - t + kSessionOpen;
    clock.countdown = durationText(left);
    return clock;
}

WelcomeTab::WelcomeTab(QWidget* parent)
    : QWidget(parent)
    , _CountdownTimer(new QTimer(this))
{
    setMouseTracking(true);
    _CountdownTimer->setSingleShot(true);
    // A coarse timer may come a little early, which would only cost a second wake-up; a precise
    // one comes at the turn once a second.
    _CountdownTimer->setTimerType(Qt::PreciseTimer);
    connect(_CountdownTimer, &QTimer::timeout, this, [this] {
        updateSessionCountdownOnTick();
        aimCountdownTimer();
    });
}

WelcomeTab::~WelcomeTab()
{
    // The stop ends the transfer in progress; the thread is destroyed only once it has ended.
    stopThreadWithin(std::exchange(refreshThread, nullptr), kRefreshStopWaitMs, LateThread::DeletedWhenEnded,
                     "WelcomeTab: the quotation refresh has not stopped yet");
}

void WelcomeTab::setPage(Ui::WelcomePage* page, std::shared_ptr<QuotationDataServer> database)
{
    _Page = page;
    _Database = std::move(database);
    fixClockSizes();
    // A page given its widgets while already shown starts its clock now.
    if (isVisible())
        restartClock();
}

void WelcomeTab::fixClockSizes()
{
    fixClockSize(*_Page->currentTimeLabel);
    fixClockSize(*_Page->timeToSessionLabel);
    // The date's row is only as high as its bold font, which cuts the accent over the "Ś" of
    // "Środa": the label takes the room of the accents.
    QLabel& date = *_Page->currentDateLabel;
    date.setMinimumHeight(textLineHeight(date.font()));
}

void WelcomeTab::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (_Page && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        fixClockSizes();
}

void WelcomeTab::initialize(MainWindow* window, std::shared_ptr<QuotationDataServer> database,
                            std::shared_ptr<ApplicationOptions> options)
{
    mainWindow = window;
    _Options = std::move(options);
    setPage(window, std::move(database));
    // The form's light grey selections would hide white selected text.
    useProgramSelection(*this);
    connectNewsViews();

    setName(ReceiverName);
    Vuz::Engine::instance()->registerReceiver(this);
    subscribe<EvtStartQuotationsUpdate>(&WelcomeTab::onStartQuotationsUpdate);
    subscribe<EvtFinishQuotationsUpdate>(&WelcomeTab::onFinishQuotationsUpdate);
    subscribe<EvtShareQuotationsChanged>(&WelcomeTab::fillSessionStatistics);
    subscribe<EvtIndicesQuotationsChanged>(&WelcomeTab::fillPolishIndices);
    subscribe<EvtFuturesQuotationsChanged>(&WelcomeTab::fillFuturesRow);
    subscribe<EvtWorldIndicesQuotationsChanged>(&WelcomeTab::fillWorldIndices);
    subscribe<EvtCurrencyQuotationsChanged>(&WelcomeTab::fillCurrencies);

    const std::pair<NewsDialogWebView*, QProgressBar*> views[] = {
        {_Page->dazorezNewsWebView, _Page->dazorezNewsProgressBar},
        {_Page->stockMarketCommentWebView, _Page->stockMarketCommentProgressBar},
        {_Page->newconnectCommentWebView, _Page->newconnectCommentProgressBar},
    };
    for (const auto& view : views) {
        NewsDialogWebView* web = view.first;
        QProgressBar* bar = view.second;
        // The pages come over the program's own TLS settings.
        if (_Options)
            SecureWebAccess::install(web, ServiceSettings::fromOptions(*_Options).caFile);
        web->page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
        // Remote pages in an old engine: scripts as the pages need them, nothing that runs
        // native code or opens inspection tools.
        BrowserWidget::applyWebSettings(web);
        web->setMouseTracking(true);
        bar->setMouseTracking(true);
        connect(web, &QWebView::loadFinished, this, &WelcomeTab::isPageLoadedOk);
        showLoadProgress(web, bar, LoadBarText::CentredPercentage);
    }

    // A missing option reads as a manual refresh: the button stays.
    if (_Options && _Options->textOrEmpty(Option::RefreshQuotation) == "automatically")
        _Page->refreshStatsPushButton->hide();
    connect(_Page->refreshStatsPushButton, &QPushButton::clicked, this, &WelcomeTab::refreshStats);

    for (ThrobberGroupBox* box : quotationBoxes())
        box->hideThrobber();

    // Before the first statistics the form's 80-pixel columns would ask for more than the page has
    // at 1280 pixels, and the boxes would cut the last ones ("cena", "czas"): the columns take
    // what their captions need until rows come.
    for (QTableWidget* table : {_Page->topBestTableWidget, _Page->topWorstTableWidget, _Page->topBestTurnoverTableWidget}) {
        table->resizeColumnsToContents();
        setMinimumWidthToColumns(table, table->columnCount());
    }
    fitDashboard();
}

void WelcomeTab::connectNewsViews()
{
    for (NewsDialogWebView* view :
         {_Page->dazorezNewsWebView, _Page->stockMarketCommentWebView, _Page->newconnectCommentWebView})
        connect(view, &QWebView::linkClicked, mainWindow, &MainWindow::openLink);
}

void WelcomeTab::isPageLoadedOk(bool) {}

void WelcomeTab::refreshStats()
{
    mainWindow->showDownloadDialog(this, false);
    if (refreshThread) {
        stopRefreshThread();
        // A refresh still ending its transfer after the wait goes on as this click's refresh: a
        // running thread is neither destroyed nor doubled.
        if (refreshThread->isRunning())
            return;
        delete refreshThread;
        refreshThread = nullptr;
    }
    refreshThread = new RefreshQuotationThread(refreshDownloader);
    connect(refreshThread, &QThread::finished, mainWindow, &MainWindow::hideDownloadDialog);
    int kinds = 0;
    for (const InstrumentKind::Id kind : {InstrumentKind::Indices, InstrumentKind::Shares, InstrumentKind::Futures,
                                          InstrumentKind::WorldIndices, InstrumentKind::Etfs})
        kinds |= InstrumentKind::of(kind).quotationRefreshBit();
    refreshThread->setQuotationKinds(kinds);
    refreshThread->start(QThread::LowPriority);
}

void WelcomeTab::terminateRefresh()
{
    if (!refreshThread || !refreshThread->isRunning())
        return;
    stopRefreshThread();
    mainWindow->hideDownloadDialog();
}

void WelcomeTab::stopRefreshThread()
{
    if (refreshThread && refreshThread->isRunning())
        stopThreadWithin(refreshThread, kRefreshStopWaitMs, LateThread::StaysWithCaller);
}

void WelcomeTab::updateSessionCountdown()
{
    const boost::posix_time::ptime now = warsawNow();
    _Page->indicesGroupBox->setMinimumWidth(_Page->sessionSummaryScrollArea->width() / 3);
    fitDashboard();
    if (now == _ShownClockTime)
        return;
    _ShownClockTime = now;
    const SessionClock clock = sessionClockAt(now);
    _Page->currentTimeLabel->setText(clock.time);
    _Page->currentDateLabel->setText(clock.date);
    _Page->sessionStatusLabel->setText(clock.inSession ? QString::fromUtf8("Do końca sesji pozostało:")
                                                       : QString::fromUtf8("Do rozpoczęcia sesji pozostało:"));
    _Page->timeToSessionLabel->setText(clock.countdown);
    sessionInProgress = clock.inSession;
}

void WelcomeTab::updateSessionCountdownOnTick()
{
    if (!_Page || !isVisible())
        return;
    const long long second = Clock::universalSeconds();
    if (second == _ShownSecond)
        return;
    _ShownSecond = second;
    updateSessionCountdown();
}

void WelcomeTab::aimCountdownTimer()
{
    if (!_Page || !isVisible())
        return;
    const long long microseconds = Clock::universalTime().time_of_day().total_microseconds() % 1000000;
    _CountdownTimer->start(static_cast<int>(1000 - microseconds / 1000));
}

void WelcomeTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Nothing was shown while the page was hidden: it shows now, and the timer goes on from this
    // second.
    if (_Page)
        restartClock();
}

void WelcomeTab::restartClock()
{
    _ShownSecond = -1;
    updateSessionCountdownOnTick();
    aimCountdownTimer();
}

void WelcomeTab::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    _CountdownTimer->stop();
}

void WelcomeTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitDashboard();
}

// Beside the 505-pixel news a 1280-pixel window leaves the dashboard about 750 pixels, and filled
// top tables with the market's names ask for about 1080 in three columns: the page would scroll
// sideways to the best and worst shares. Under the most traded ones they take no width of their
// own and the page only grows downwards; where three columns fit, they stand side by side.
void WelcomeTab::fitDashboard()
{
    if (!_Page)
        return;
    QScrollArea& area = *_Page->sessionSummaryScrollArea;
    const QSize room = area.maximumViewportSize();
    std::vector<int> basis{room.width(), room.height()};
    for (QWidget* box : {static_cast<QWidget*>(_Page->indicesGroupBox), static_cast<QWidget*>(_Page->topBestTurnoverGroupBox),
                         static_cast<QWidget*>(_Page->topBestShareGroupBox), static_cast<QWidget*>(_Page->topWorstShareGroupBox),
                         static_cast<QWidget*>(_Page->exchangeGroupBox)})
        basis.push_back(box->minimumWidth());
    if (basis == _FittedFor)
        return;
    _FittedFor = basis;

    placeBestShares(false);
    const QSize side = _Page->gridLayout_61->minimumSize();
    // A page taller than the room gets a vertical scroll bar, which takes its width from the room.
    const int scrollBar = side.height() > room.height() ? area.verticalScrollBar()->sizeHint().width() : 0;
    placeBestShares(side.width() + scrollBar > room.width());
}

void WelcomeTab::placeBestShares(bool below)
{
    if (below == _BestSharesBelow)
        return;
    _BestSharesBelow = below;
    Ui::WelcomePage& page = *_Page;
    QWidget* const boxes[] = {page.topBestShareGroupBox, page.topWorstShareGroupBox};
    QVBoxLayout* const from = below ? page.verticalLayout_11 : page.verticalLayout_10;
    QVBoxLayout* const to = below ? page.verticalLayout_10 : page.verticalLayout_11;
    int at = below ? to->indexOf(page.exchangeGroupBox) + 1 : 0;
    for (QWidget* box : boxes) {
        from->removeWidget(box);
        to->insertWidget(at++, box);
    }
    // The emptied column's spacers would keep up to 125 pixels of it.
    struct Spacer
    {
        QSpacerItem* item;
        QSize size;
    };
    const Spacer spacers[] = {{page.welcomeSpacer_6, QSize(20, 40)}, {page.welcomeSpacer_7, QSize(20, 40)},
                              {page.welcomeSpacer_9, QSize(125, 120)}, {page.welcomeSpacer_12, QSize(20, 67)}};
    for (const Spacer& spacer : spacers)
        spacer.item->changeSize(below ? 0 : spacer.size.width(), spacer.size.height(), QSizePolicy::Minimum,
                                QSizePolicy::Expanding);
    page.verticalLayout_11->invalidate();
    page.gridLayout_61->invalidate();
}

void WelcomeTab::setLabelColour(QLabel* label, float value)
{
    if (!label)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, signColour(value));
    label->setPalette(palette);
}

void WelcomeTab::setItemColour(QTableWidgetItem* item, float value)
{
    if (item)
        item->setForeground(signColour(value));
}

std::string WelcomeTab::newestIntradayDate(const InstrumentKind& kind)
{
    return kind.lastIntradayTime(*_Database).substr(0, 10);
}

int WelcomeTab::secondsToSession() const
{
    return durationSeconds(_Page->timeToSessionLabel->text());
}

bool WelcomeTab::isStale(const InstrumentKind& kind)
{
    const std::string today = boost::gregorian::to_iso_extended_string(warsawNow().date());
    const int countdown = secondsToSession();
    return newestIntradayDate(kind) != today && !sessionInProgress && countdown >= 0 && countdown < kStaleWindow;
}

void WelcomeTab::onStartQuotationsUpdate(Vuz::MessagePtr)
{
    for (ThrobberGroupBox* box : quotationBoxes())
        box->showThrobber();
}

// The boxes whose quotations the update brought were filled and stopped as their change came; the
// others keep their figures and stop now.
void WelcomeTab::onFinishQuotationsUpdate(Vuz::MessagePtr)
{
    for (ThrobberGroupBox* box : quotationBoxes())
        box->hideThrobber();
}

std::array<ThrobberGroupBox*, 7> WelcomeTab::quotationBoxes() const
{
    return {_Page->turnoverGroupBox,        _Page->topBestShareGroupBox, _Page->topWorstShareGroupBox,
            _Page->topBestTurnoverGroupBox, _Page->indicesGroupBox,      _Page->foreignIndicesGroupBox,
            _Page->exchangeGroupBox};
}

void WelcomeTab::blankTopTable(QTableWidget* table)
{
    for (int row = 1; row <= 5; ++row)
        for (int col = 0; col < table->columnCount(); ++col)
            itemAt(table, row, col)->setText(QStringLiteral("-"));
    // Every column is counted: the boxes of the four- and five-column tables cut the last ones
    // otherwise.
    table->resizeColumnsToContents();
    setMinimumWidthToColumns(table, table->columnCount());
    fitDashboard();
}

void WelcomeTab::fillTopTable(QTableWidget* table, const DataTablePtr& rows, bool turnover)
{
    table->setMinimumWidth(1000);
    const int columns = turnover ? 5 : 4;
    const int changeColumn = turnover ? 2 : 1;
    for (int r = 0; r < rows->size(); ++r) {
        const DataRow& row = *static_cast<const DataTable&>(*rows).row(r);
        const int tableRow = r + 1;
        for (int col = 0; col < columns; ++col)
            itemAt(table, tableRow, col);
        const std::string& change = row[std::string("percentage_change")];
        const float value = boost::lexical_cast<float>(change);
        setItemColour(table->item(tableRow, changeColumn), value);
        setItemColour(table->item(tableRow, changeColumn + 1), value);
        table->item(tableRow, 0)->setText(text(row[std::string("name")]) + QStringLiteral(" (")
                                          + text(row[std::string("ticker")]) + QLatin1Char(')'));
        int col = 1;
        if (turnover) {
            // The caption row of the table says thousands of złoty.
            const long long thousands =
                static_cast<long long>(boost::lexical_cast<float>(row[std::string("turnover")])) / 1000;
            table->item(tableRow, col++)->setText(QStringLiteral("%L1").arg(thousands));
        }
        if (turnover ? !change.empty() : true)
            table->item(tableRow, col)->setText(shownNumberText(change) + QLatin1Char('%'));
        ++col;
        const std::string& price = row[std::string("current_price")];
        if (!price.empty())
            table->item(tableRow, col)->setText(shownNumberText(price));
        ++col;
        const std::string& time = row[std::string("time")];
        if (!time.empty())
            table->item(tableRow, col)->setText(text(time));
    }
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    setMinimumWidthToColumns(table, columns);
    fitDashboard();
}

void WelcomeTab::fillSessionStatistics(Vuz::MessagePtr)
{
    if (isStale(InstrumentKind::of(InstrumentKind::Shares))) {
        for (QLabel* label : {_Page->growthLabel, _Page->noChangeLabel, _Page->dropLabel})
            label->setText(QString());
        for (QProgressBar* bar : {_Page->growthProgressBar, _Page->noChangeProgressBar, _Page->dropProgressBar})
            bar->setValue(0);
        _Page->turnoverLabel->setText(QStringLiteral("-"));
        for (QTableWidget* table : {_Page->topBestTableWidget, _Page->topWorstTableWidget, _Page->topBestTurnoverTableWidget})
            blankTopTable(table);
    } else {
        const std::string newest = newestIntradayDate(InstrumentKind::of(InstrumentKind::Shares));
        const std::string today = boost::gregorian::to_iso_extended_string(warsawNow().date());
        _Page->lastQuotationsStatsLabel->setText(newest == today
                                                     ? QStringLiteral("Statystyki dzisiejszej sesji")
                                                     : QStringLiteral("Statystyki sesji z ") + text(newest));
        const int advancing = _Database->getMarketAdvancers();
        const int unchanged = _Database->getMarketUnchanged();
        const int declining = _Database->getMarketDecliners();
        _Page->growthLabel->setText(shownWholeNumber(advancing));
        _Page->noChangeLabel->setText(shownWholeNumber(unchanged));
        _Page->dropLabel->setText(shownWholeNumber(declining));
        float total = static_cast<float>(advancing + unchanged + declining);
        if (total < 1.0f)
            total = 1.0f;
        _Page->growthProgressBar->setValue(static_cast<int>(advancing / total * 100.0));
        _Page->noChangeProgressBar->setValue(static_cast<int>(unchanged / total * 100.0));
        _Page->dropProgressBar->setValue(static_cast<int>(declining / total * 100.0));
        _Page->turnoverLabel->setText(QString::fromUtf8("%L1 zł").arg(_Database->getMarketTurnover(), 0, 'f', 0));
        fillTopTable(_Page->topBestTableWidget, _Database->getTopGainers(5), false);
        fillTopTable(_Page->topWorstTableWidget, _Database->getTopLosers(5), false);
        fillTopTable(_Page->topBestTurnoverTableWidget, _Database->getTopTurnover(5), true);
    }
    for (ThrobberGroupBox* box : {_Page->turnoverGroupBox, _Page->topBestShareGroupBox, _Page->topWorstShareGroupBox,
                                  _Page->topBestTurnoverGroupBox})
        box->hideThrobber();
}

void WelcomeTab::fillPolishIndices(Vuz::MessagePtr)
{
    if (isStale(InstrumentKind::of(InstrumentKind::Indices))) {
        for (const QuoteLabels& row : kPolishIndices)
            blankRow(_Page, row);
        return;
    }
    for (const QuoteLabels& row : kPolishIndices) {
        const DataTablePtr quote = _Database->getIndexQuotation(row.name);
        if (quote->size() > 0)
            fillRow(_Page, row, quote, "percentage_change", "current_price");
        else
            blankRow(_Page, row);
    }
}

void WelcomeTab::fillFuturesRow(Vuz::MessagePtr)
{
    const DataTablePtr quote = _Database->getNearestFw20Quotation();
    if (quote->size() > 0) {
        _Page->futureNameLabel->setText(text(column(quote, "name")));
        const QuoteLabels row{"", &P::futureChangeLabel, &P::futureValueLabel, &P::futureTimeLabel};
        if (isStale(InstrumentKind::of(InstrumentKind::Futures)))
            blankRow(_Page, row);
        else
            fillRow(_Page, row, quote, "percentage_change", "current_price");
    }
    _Page->indicesGroupBox->hideThrobber();
}

void WelcomeTab::fillWorldIndices(Vuz::MessagePtr)
{
    if (isStale(InstrumentKind::of(InstrumentKind::WorldIndices))) {
        for (const QuoteLabels& row : kWorldIndices)
            blankRow(_Page, row);
    } else {
        const std::string newest = newestIntradayDate(InstrumentKind::of(InstrumentKind::WorldIndices));
        const std::string today = boost::gregorian::to_iso_extended_string(warsawNow().date());
        const bool pastMorning = sessionInProgress || secondsToSession() >= kStaleWindow;
        for (const QuoteLabels& row : kWorldIndices) {
            const DataTablePtr quote = _Database->getWorldIndexQuotation(row.name);
            const bool exists = quote->size() > 0;
            // The American markets close after ours: their row of the newest date is yesterday's
            // evening until our session is near.
            const bool american = std::string(row.name) == "SP500" || std::string(row.name) == "NASDAQ";
            const bool show = american ? exists && column(quote, "date") == newest && pastMorning
                                       : exists && (newest == today || pastMorning);
            if (show)
                fillRow(_Page, row, quote, "percentage_change", "current_price");
            else
                blankRow(_Page, row);
        }
    }
    _Page->foreignIndicesGroupBox->hideThrobber();
}

void WelcomeTab::fillCurrencies(Vuz::MessagePtr)
{
    const std::string newest = _Database->getLastCurrencyIntradayTime().substr(0, 10);
    _Page->currencyDateLabel->setText(text(newest));
    for (const QuoteLabels& row : kCurrencies) {
        const DataTablePtr quote = _Database->getCurrencyBidQuotation(row.name);
        if (quote->size() > 0 && column(quote, "date") == newest)
            fillRow(_Page, row, quote, "bid_percentage_change", "bid_price", true);
        else
            blankRow(_Page, row);
    }
    _Page->exchangeGroupBox->hideThrobber();
}

} // namespace Dazorez
