#include "view/menutabs/SearchTab.h"

#include "platform/gui/ProgramStyle.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "model/DataTable.h"
#include "model/indicators/IndicatorFactory.h"
#include "platform/SystemMessageBox.h"
#include "utilities/Clock.h"
#include "utilities/DayText.h"
#include "utilities/LogManager.h"
#include "utilities/WarsawTime.h"
#include "view/MainWindow.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/dialogs/ThrobberDialog.h"
#include "view/menutabs/IndicatorSearchParameter.h"
#include "view/menutabs/SearchResultTableWidget.h"
#include "view/widgets/DateFieldTyping.h"
#include "view/widgets/LazyFileIcon.h"
#include "view/widgets/MondayCalendar.h"
#include "vuz/Engine.h"
#include "vuz/events/ChangeEvents.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QTabWidget>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstdint>

namespace Dazorez {

const char* const SearchTab::ReceiverName = "SearchTab";
const char* const SearchTab::ThrobberName = "SearchThrobber";

namespace {

const char* const SearchTitle = "Dazorez - Szukaj";
const char* const NoResultText = "Brak walorów spełniających określone warunki.";
const char* const EmptyStoreText = "Wynik wyszukiwania nie posiada żadnych walorów.";
const char* const DownloadQuestion =
    "Pobieranie danych może potrwać nawet kilka minut, w zależności od szybkości twojego komputera/łącza "
    "internetowego oraz ostatniej aktualizacji danych. Czy na pewno chcesz kontynuować?";
const char* const OutdatedQuestion =
    "Prawdopodobnie baza danych nie jest aktualna. Czy na pewno chcesz kontynuować bez pobierania danych?";
const char* const GroupFullText = "Grupa może zawierać maksymalnie 3 parametry";

// A destroyed page waits this long for its job; a job still running afterwards keeps what it
// uses alive by itself.
const int JobWaitMs = 30000;

// The source key of a market text; any other text stands for every market.
std::string marketKey(const QString& market)
{
    const InstrumentKind* kind = InstrumentKind::fromListName(market.toStdString());
    return kind && kind->id() != InstrumentKind::Indices ? kind->source() : std::string();
}

boost::gregorian::date dayOf(const QDate& date)
{
    if (!date.isValid())
        return boost::gregorian::date();
    return boost::gregorian::date(date.year(), date.month(), date.day());
}

// "Dzień" daily -1, "Tydzień" weekly -2, "Miesiąc" monthly -3.
int intervalOf(const QComboBox* combo)
{
    return -(combo->currentIndex() + 1);
}

std::string text(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

bool startsWithHash(const std::string& name)
{
    return !name.empty() && name[0] == '#';
}

} // namespace

SearchTab::SearchTab(QWidget* parent)
    : QWidget(parent)
    , searchState(std::make_shared<Search::SearchState>())
{
    setAttribute(Qt::WA_MouseTracking);
    setName(ReceiverName);
    Vuz::Engine::instance()->registerReceiver(this);
}

SearchTab::~SearchTab()
{
    // The job reads the flag after each instrument; the single statement of the simple search
    // runs to its end.
    searchState->cancelRequested = true;
    QFuture<void> job = searchWatcher.future();
    QElapsedTimer waited;
    waited.start();
    while (!job.isFinished() && waited.elapsed() < JobWaitMs)
        QThread::msleep(5);
    if (!job.isFinished())
        LogManager::instance()->log("Search job still running while the search page is destroyed.");
    searchWatcher.disconnect();
    searchWatcher.setFuture(QFuture<void>());
}

void SearchTab::initialize(MainWindow* window)
{
    mainWindow = window;
    _Database = QuotationDataServer::instance();
    MainWindow& w = *mainWindow;

    subscribe<EvtSetsListChanged>(&SearchTab::onSetsListChanged);
    subscribe<EvtShareQuotationsChanged>(&SearchTab::onShareQuotationsChanged);

    w.searchQueryTabWidget->removeTab(w.searchQueryTabWidget->indexOf(w.dzsqlSearchTab));

    const QIcon help = lazyFileIcon(QStringLiteral("data/images/help_icon.png"));
    for (QPushButton* button :
         {w.simpleSearchHelpPushButton, w.searchByIndicatorHelpPushButton, w.searchCandlesticksPatternsHelpPushButton})
        button->setIcon(help);

    for (QDateEdit* edit : {w.searchDateValueFromDateEdit, w.searchDateValueToDateEdit,
                            w.patternSearchDateValueFromDateEdit, w.patternSearchDateValueToDateEdit,
                            w.indicatorSearchDateValueFromDateEdit, w.indicatorSearchDateValueToDateEdit}) {
        startWeeksOnMonday(*edit);
        typeDateBySections(*edit);
    }

    connect(w.indicatorSearchFilterComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SearchTab::indicatorFilterSelectionChanged);
    connect(w.indicatorSearchComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SearchTab::indicatorListSelectionChanged);
    connect(w.addSearchGroup1ParameterPushButton, &QPushButton::clicked, this,
            &SearchTab::addIndicatorGroup1SearchParam);
    connect(w.addSearchGroup2ParameterPushButton, &QPushButton::clicked, this,
            &SearchTab::addIndicatorGroup2SearchParam);

    const auto groupLayout = [](QWidget* group) {
        auto* layout = new QVBoxLayout(group);
        layout->setContentsMargins(0, 0, 0, 0);
        // The spacer stays last, so that the rows stack at the top.
        layout->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
        return layout;
    };
    group1Layout = groupLayout(w.group1ParametersWidget);
    group2Layout = groupLayout(w.group2ParametersWidget);

    fillIndicatorList();
    indicatorListSelectionChanged(0);

    w.indicatorSearchSubfilterComboBox->show();
    fillSubfilterList(QString::fromStdString(InstrumentKind::of(InstrumentKind::Shares).listName()));

    connect(w.searchQueryTabWidget, &QTabWidget::currentChanged, this, &SearchTab::searchTabChange);
    criteriaBaseHeight = w.searchCriteriaWidget->maximumHeight() - 120;
    searchTabChange(w.searchQueryTabWidget->currentIndex());

    connect(w.searchPushButton, &QPushButton::clicked, this, &SearchTab::searchClicked);
    connect(w.saveToSetPushButton, &QPushButton::clicked, this, &SearchTab::saveToSetClicked);
    connect(&searchWatcher, &QFutureWatcher<void>::finished, this, &SearchTab::hideThrobberDialog);

    for (QWidget* hidden : std::initializer_list<QWidget*>{w.patternsSearchSubfilterLabel, w.patternsSearchSubfilterComboBox,
                                                           w.searchChooseIndexLabel, w.searchIndexComboBox,
                                                           w.searchChooseSectorLabel, w.searchSectorComboBox})
        hidden->hide();
}

void SearchTab::setDefaultDates(const std::string& latestShareDate)
{
    const QDate latest = dayFromText(latestShareDate);
    if (!latest.isValid())
        return;
    _DatesSet = true;
    MainWindow& w = *mainWindow;
    w.searchDateValueFromDateEdit->setDate(latest);
    w.searchDateValueToDateEdit->setDate(latest);
    w.patternSearchDateValueFromDateEdit->setDate(latest.addDays(-2));
    w.patternSearchDateValueToDateEdit->setDate(latest);
    w.indicatorSearchDateValueFromDateEdit->setDate(latest.addDays(-5));
    w.indicatorSearchDateValueToDateEdit->setDate(latest);
}

void SearchTab::fillIndicatorList()
{
    QComboBox* combo = mainWindow->indicatorSearchComboBox;
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const std::string& key : IndicatorFactory::instance()->getIndicatorList())
        combo->addItem(QString::fromStdString(key));
}

void SearchTab::indicatorFilterSelectionChanged(int)
{
    MainWindow& w = *mainWindow;
    const QString filter = w.indicatorSearchFilterComboBox->currentText();
    // A kind with archived instruments offers its listed ones apart; the others have no subfilter.
    const InstrumentKind* kind = InstrumentKind::fromListName(filter.toStdString());
    const bool known = (kind && kind->hasArchive()) || filter == QString::fromUtf8("Portfele")
        || filter == QString::fromUtf8("Koszyki");
    if (kind && !kind->hasArchive()) {
        w.indicatorSearchSubfilterLabel->hide();
        w.indicatorSearchSubfilterComboBox->hide();
    } else if (known) {
        w.indicatorSearchSubfilterLabel->show();
        w.indicatorSearchSubfilterComboBox->show();
        fillSubfilterList(filter);
    }
}

void SearchTab::fillSubfilterList(const QString& filter)
{
    QComboBox* combo = mainWindow->indicatorSearchSubfilterComboBox;
    // No slot runs for the entries on their way in.
    const QSignalBlocker blocker(combo);
    combo->clear();
    // The program's own groups come first, only so many of them as the search offers.
    const auto fillGroups = [combo](const DataTablePtr& groups, int specialLimit) {
        int special = 0;
        for (int r = 0; r < groups->size(); ++r) {
            const DataRow& row = *groups->row(r);
            if (startsWithHash(row["name"]) && special++ < specialLimit)
                combo->addItem(QString::fromStdString(row["display_name"]), QString::fromStdString(row["name"]));
        }
        for (int r = 0; r < groups->size(); ++r) {
            const DataRow& row = *groups->row(r);
            if (!startsWithHash(row["name"]))
                combo->addItem(QString::fromStdString(row["display_name"]), QString::fromStdString(row["name"]));
        }
    };

    const InstrumentKind* kind = InstrumentKind::fromListName(filter.toStdString());
    const auto is = [kind](InstrumentKind::Id id) { return kind && kind->id() == id; };
    if (is(InstrumentKind::Shares)) {
        combo->addItem(QString::fromUtf8("Notowane"));
        bool separated = false;
        const DataTablePtr subfilters = _Database->getSubfilters();
        for (int r = 0; r < subfilters->size(); ++r) {
            const DataRow& row = *subfilters->row(r);
            if (row["source"] != kind->source())
                continue;
            if (!separated) {
                combo->insertSeparator(2);
                separated = true;
            }
            combo->addItem(QString::fromStdString(row["name"]), QString::fromStdString(kind->source()));
        }
    } else if (is(InstrumentKind::NcShares)) {
        combo->addItem(QString::fromUtf8("Notowane"));
    } else if (is(InstrumentKind::Futures)) {
        combo->addItem(QString::fromUtf8("Notowane"));
        combo->insertSeparator(2);
        combo->addItem(QString::fromUtf8("Indeksy"), QStringLiteral("indx"));
        combo->addItem(QString::fromUtf8("Akcje"), QStringLiteral("shar"));
        combo->addItem(QString::fromUtf8("Waluty"), QStringLiteral("curn"));
    } else if (filter == QString::fromUtf8("Portfele")) {
        fillGroups(_Database->getPortfolios(), 3);
    } else if (filter == QString::fromUtf8("Koszyki")) {
        fillGroups(_Database->getSets(), 2);
    }
}

void SearchTab::indicatorListSelectionChanged(int)
{
    MainWindow& w = *mainWindow;
    const std::string key = w.indicatorSearchComboBox->currentText().toStdString();
    const auto factory = IndicatorFactory::instance();
    QLineEdit* const fields[] = {w.indicatorSearchParam1LineEdit, w.indicatorSearchParam2LineEdit,
                                 w.indicatorSearchParam3LineEdit};
    for (int k = 0; k < 3; ++k)
        fields[k]->setText(QString::fromStdString(factory->getParamString(key, k)));
    // The rows offer the components of the indicator they were made for.
    removeAllIndicatorSearchParams();
}

void SearchTab::addSearchParam(QVBoxLayout* layout, std::vector<IndicatorSearchParameter*>& params,
                               void (SearchTab::*remove)())
{
    if (params.size() >= static_cast<size_t>(MaxGroupParams)) {
        showDialogError("Dazorez", GroupFullText);
        return;
    }
    auto* row = new IndicatorSearchParameter();
    row->setIndicator(mainWindow->indicatorSearchComboBox->currentText().toStdString());
    connect(row, &IndicatorSearchParameter::closeClicked, this, remove);
    layout->insertWidget(layout->count() - 1, row);
    params.push_back(row);
}

void SearchTab::removeSearchParam(QVBoxLayout* layout, std::vector<IndicatorSearchParameter*>& params)
{
    auto* row = qobject_cast<IndicatorSearchParameter*>(sender());
    const auto found = std::find(params.begin(), params.end(), row);
    if (found == params.end())
        return;
    layout->removeWidget(row);
    params.erase(found);
    // The row is still inside its close button's signal: it goes once that has returned.
    row->hide();
    row->deleteLater();
}

void SearchTab::addIndicatorGroup1SearchParam()
{
    addSearchParam(group1Layout, group1Params, &SearchTab::removeIndicatorGroup1SearchParam);
}

void SearchTab::removeIndicatorGroup1SearchParam()
{
    removeSearchParam(group1Layout, group1Params);
}

void SearchTab::addIndicatorGroup2SearchParam()
{
    addSearchParam(group2Layout, group2Params, &SearchTab::removeIndicatorGroup2SearchParam);
}

void SearchTab::removeIndicatorGroup2SearchParam()
{
    removeSearchParam(group2Layout, group2Params);
}

void SearchTab::removeAllIndicatorSearchParams()
{
    const std::pair<QVBoxLayout*, std::vector<IndicatorSearchParameter*>*> groups[] = {
        {group1Layout, &group1Params}, {group2Layout, &group2Params}};
    for (const auto& group : groups) {
        for (IndicatorSearchParameter* row : *group.second) {
            group.first->removeWidget(row);
            delete row;
        }
        group.second->clear();
    }
}

void SearchTab::searchTabChange(int)
{
    MainWindow& w = *mainWindow;
    QWidget* page = w.searchQueryTabWidget->currentWidget();
    int height = criteriaBaseHeight;
    if (page == w.indicatorSearchTab)
        height += 151;
    else if (page == w.candlesticksPatternsSearchTab)
        height += 29;
    // The heights above are the form's own, for its font: a larger one needs what its texts need.
    if (largerThanFormsFont(w.searchCriteriaWidget->font()))
        height = QWIDGETSIZE_MAX;
    w.searchCriteriaWidget->setMaximumHeight(height);
}

void SearchTab::onShareQuotationsChanged(Vuz::MessagePtr)
{
    if (!_DatesSet && isVisible())
        setDefaultDates(newestShareSession());
}

void SearchTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A page shown before initialize() (its form alone) has no database to ask.
    if (!_DatesSet && _Database)
        setDefaultDates(newestShareSession());
}

std::string SearchTab::newestShareSession() const
{
    // A new database holds the sessions' quotations before any end-of-day bar: the newest of them
    // stands for the last session until the bars come.
    const std::string eod = _Database->getLatestShareEodDate();
    if (!eod.empty())
        return eod;
    // An empty table has no session yet: the dates wait for one.
    const std::string session = _Database->getLastShareIntradayTime();
    return session == QuotationDataServer::NoIntradayTime ? std::string() : session.substr(0, 10);
}

void SearchTab::onSetsListChanged(Vuz::MessagePtr)
{
    MainWindow& w = *mainWindow;
    const DataTablePtr sets = _Database->getSets();
    std::vector<const DataRow*> ordered;
    for (int r = 0; r < sets->size(); ++r)
        if (startsWithHash((*sets->row(r))["name"]))
            ordered.push_back(sets->row(r));
    for (int r = 0; r < sets->size(); ++r)
        if (!startsWithHash((*sets->row(r))["name"]))
            ordered.push_back(sets->row(r));

    const QString current = w.searchResultSetComboBox->currentText();
    std::map<std::string, std::string> gone = setNames;
    for (const DataRow* set : ordered) {
        updateSetItem((*set)["name"], (*set)["display_name"]);
        gone.erase((*set)["name"]);
    }
    for (const auto& set : gone)
        removeSetItem(set.first);
    if (!current.isEmpty())
        w.searchResultSetComboBox->setCurrentIndex(w.searchResultSetComboBox->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive));
    indicatorFilterSelectionChanged(0);
}

void SearchTab::updateSetItem(const std::string& name, const std::string& displayName)
{
    QComboBox* combo = mainWindow->searchResultSetComboBox;
    const int index = combo->findData(QString::fromStdString(name), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        setNames[name] = displayName;
        combo->addItem(QString::fromStdString(displayName), QString::fromStdString(name));
    } else {
        combo->setItemText(index, QString::fromStdString(displayName));
    }
}

void SearchTab::removeSetItem(const std::string& name)
{
    QComboBox* combo = mainWindow->searchResultSetComboBox;
    const int index = combo->findData(QString::fromStdString(name), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        combo->removeItem(index);
    setNames.erase(name);
}

bool SearchTab::isDatabaseOutdated(const std::string& latestDate, boost::gregorian::date today,
                                   const boost::posix_time::ptime& warsaw)
{
    using namespace boost::gregorian;
    date reference = today;
    if (reference.day_of_week() == Saturday)
        reference -= days(1);
    else if (reference.day_of_week() == Sunday)
        reference -= days(2);

    const QDate parsed = dayFromText(latestDate);
    const bool known = parsed.isValid();
    if (known && dayOf(parsed) == reference)
        return false;
    // Without a date the gap counts as longer than any limit, and as none of the exact ones.
    const long gap = known ? (reference - dayOf(parsed)).days() : 0;
    const auto longerThan = [&](long limit) { return !known || gap > limit; };
    const auto exactly = [&](long value) { return known && gap == value; };

    const int weekday = warsaw.date().day_of_week();
    const bool afterClose = warsaw.time_of_day() > boost::posix_time::time_duration(17, 50, 0);
    return (exactly(1) && afterClose) || (exactly(3) && weekday == Monday && afterClose)
        || (longerThan(3) && weekday == Monday) || (longerThan(2) && weekday == Sunday)
        || (longerThan(1) && weekday == Saturday);
}

bool SearchTab::checkDatabaseCurrent()
{
    const QString market = mainWindow->searchSourceComboBox->currentText();
    std::string latest;
    // No date is looked up for futures.
    const InstrumentKind* kind = InstrumentKind::fromListName(market.toStdString());
    if (kind && kind->id() != InstrumentKind::Futures)
        latest = _Database->getLatestEodDate(*kind);
    if (!isDatabaseOutdated(latest, Clock::localTime().date(), warsawNow()))
        return true;
    return SystemMessageBox::showInWindow(SearchTitle, OutdatedQuestion, SystemMessageBoxContent::Icon::Information,
                                          SystemMessageBoxContent::Buttons::YesNo);
}

Search::SimpleSearchRequest SearchTab::simpleSearchRequest() const
{
    const MainWindow& w = *mainWindow;
    Search::SimpleSearchRequest request;
    request.market = w.searchSourceComboBox->currentText().toStdString();
    request.field = w.searchParam1ComboBox->currentText().toStdString();
    request.lowerOperator = w.searchParam1FromOperatorComboBox->currentText().toStdString();
    request.lowerBound = text(w.searchParam1ValueFromLineEdit);
    request.upperOperator = w.searchParam1ToOperatorComboBox->currentText().toStdString();
    request.upperBound = text(w.searchParam1ValueToLineEdit);
    request.firstDate = dayOf(w.searchDateValueFromDateEdit->date());
    request.lastDate = dayOf(w.searchDateValueToDateEdit->date());
    return request;
}

Search::IndicatorSearchRequest SearchTab::indicatorSearchRequest() const
{
    const MainWindow& w = *mainWindow;
    Search::IndicatorSearchRequest request;
    request.market = w.indicatorSearchFilterComboBox->currentText().toStdString();
    request.subfilterText = w.indicatorSearchSubfilterComboBox->currentText().toStdString();
    request.subfilterData = w.indicatorSearchSubfilterComboBox->currentData().toString().toStdString();
    request.interval = intervalOf(w.indicatorSearchIntervalComboBox);
    request.indicator = w.indicatorSearchComboBox->currentText().toStdString();
    request.params[0] = text(w.indicatorSearchParam1LineEdit);
    request.params[1] = text(w.indicatorSearchParam2LineEdit);
    request.params[2] = text(w.indicatorSearchParam3LineEdit);
    request.from = dayOf(w.indicatorSearchDateValueFromDateEdit->date());
    request.to = dayOf(w.indicatorSearchDateValueToDateEdit->date());
    for (const IndicatorSearchParameter* row : group1Params)
        request.group1.push_back(row->conditionRow());
    request.group1Repetitions = text(w.indicatorSearchGroup1RepeatLineEdit);
    for (const IndicatorSearchParameter* row : group2Params)
        request.group2.push_back(row->conditionRow());
    request.group2Repetitions = text(w.indicatorSearchGroup2RepeatLineEdit);
    return request;
}

Search::PatternChoice SearchTab::selectedPattern() const
{
    const MainWindow& w = *mainWindow;
    using Search::PatternChoice;
    const std::pair<const QRadioButton*, PatternChoice> buttons[] = {
        {w.hammerPatternRadioButton, PatternChoice::Hammer},
        {w.piercingPatternRadioButton, PatternChoice::Piercing},
        {w.engulfingBullishPatternRadioButton, PatternChoice::EngulfingBullish},
        {w.morningStarPatternRadioButton, PatternChoice::MorningStar},
        {w.shootingStarRadioButton, PatternChoice::ShootingStar},
        {w.darkCloudCoverRadioButton, PatternChoice::DarkCloudCover},
        {w.engulfingBearishPatternRadioButton, PatternChoice::EngulfingBearish},
        {w.eveningStarPatternRadioButton, PatternChoice::EveningStar},
    };
    for (const auto& button : buttons)
        if (button.first->isChecked())
            return button.second;
    return PatternChoice::None;
}

Search::CandlestickSearchRequest SearchTab::candlestickSearchRequest() const
{
    const MainWindow& w = *mainWindow;
    Search::CandlestickSearchRequest request;
    request.market = w.patternsSearchSourceComboBox->currentText().toStdString();
    request.interval = intervalOf(w.candlesticksIntervalComboBox);
    request.from = dayOf(w.patternSearchDateValueFromDateEdit->date());
    request.to = dayOf(w.patternSearchDateValueToDateEdit->date());
    request.pattern = selectedPattern();
    return request;
}

void SearchTab::createSelectedPatterns(std::vector<CandlesticksPatterns::PatternPtr>& patterns) const
{
    Search::createSelectedPatterns(selectedPattern(), patterns);
}

IndicatorSearch::GroupQueryPtr SearchTab::buildGroupQuery() const
{
    Search::PostingSearchReporter reporter;
    return Search::buildGroupQuery(indicatorSearchRequest(), reporter);
}

void SearchTab::runEodDownload(const std::string& kind)
{
    EodDataDownloaderDialog dialog(mainWindow, eodDownloadTasks);
    dialog.kind = kind;
    dialog.setModal(true);
    dialog.show();
    dialog.exec();
}

QFuture<void> SearchTab::startJob(std::function<void(QuotationDataServer&, Search::SearchState&)> job)
{
    // The job owns what it works on: the request (in the function), the database and the state.
    std::shared_ptr<QuotationDataServer> database = _Database;
    std::shared_ptr<Search::SearchState> state = searchState;
    return QtConcurrent::run(QThreadPool::globalInstance(), [job = std::move(job), database, state] {
        job(*database, *state);
    });
}

void SearchTab::searchClicked()
{
    std::int64_t stage = 0;
    try {
        MainWindow& w = *mainWindow;
        searchState->reportEmptyResult = true;
        searchState->cancelRequested = false;
        QWidget* page = w.searchQueryTabWidget->currentWidget();
        if (w.searchDownloadDataCheckBox->isChecked()) {
            if (SystemMessageBox::showInWindow(SearchTitle, DownloadQuestion,
                                               SystemMessageBoxContent::Icon::Information,
                                               SystemMessageBoxContent::Buttons::YesNo,
                                               SystemMessageBoxContent::DefaultButton::Yes)) {
                QComboBox* market = page == w.simpleSearchTab ? w.searchSourceComboBox
                    : page == w.candlesticksPatternsSearchTab ? w.patternsSearchSourceComboBox
                                                              : w.indicatorSearchFilterComboBox;
                runEodDownload(marketKey(market->currentText()));
            }
        } else if (!checkDatabaseCurrent()) {
            return;
        }

        stage = 1;
        QFuture<void> future;
        if (page == w.simpleSearchTab) {
            const Search::SimpleSearchRequest request = simpleSearchRequest();
            showThrobberDialog();
            future = startJob([request](QuotationDataServer& db, Search::SearchState& state) {
                Search::PostingSearchReporter reporter;
                Search::runSimpleSearch(request, db, state, reporter);
            });
        } else if (page == w.candlesticksPatternsSearchTab) {
            const Search::CandlestickSearchRequest request = candlestickSearchRequest();
            showThrobberDialog();
            future = startJob([request](QuotationDataServer& db, Search::SearchState& state) {
                Search::PostingSearchReporter reporter;
                Search::runCandlestickSearch(request, db, state, reporter);
            });
        } else if (page == w.indicatorSearchTab) {
            const Search::IndicatorSearchRequest request = indicatorSearchRequest();
            showThrobberDialog();
            future = startJob([request](QuotationDataServer& db, Search::SearchState& state) {
                Search::PostingSearchReporter reporter;
                Search::runIndicatorSearch(request, db, state, reporter);
            });
        }
        if (future != searchWatcher.future())
            searchWatcher.setFuture(future);
    } catch (const std::exception& e) {
        showDialogError("Dazorez", "Błąd (#" + std::to_string(stage) + "): " + e.what());
    } catch (...) {
        showDialogError("Dazorez", "Nieznany błąd (#" + std::to_string(stage) + ")");
    }
}

void SearchTab::cancelSearch()
{
    searchState->cancelRequested = true;
}

void SearchTab::showThrobberDialog()
{
    if (!throbberDialog) {
        throbberDialog = new ThrobberDialog(mainWindow, Qt::FramelessWindowHint);
        throbberDialog->initialize(ThrobberName);
        throbberDialog->setText(QString::fromUtf8("Wyszukiwanie..."));
        connect(throbberDialog, &ThrobberDialog::cancel, this, &SearchTab::cancelSearch);
    }
    throbberDialog->setModal(true);
    throbberDialog->show();
}

void SearchTab::hideThrobberDialog()
{
    // The job has returned: what it wrote is complete and no longer written.
    const DataTablePtr result = searchState->resultTable;
    if (result)
        mainWindow->searchResultTableWidget->setResults(result);
    if (throbberDialog)
        throbberDialog->close();
    if (result && result->size() == 0 && searchState->reportEmptyResult)
        showDialogInformation(SearchTitle, NoResultText);
}

void SearchTab::saveToSetClicked()
{
    const DataTablePtr result = searchState->resultTable;
    if (!result || result->size() == 0) {
        showDialogInformation("Dazorez", EmptyStoreText);
        return;
    }
    QComboBox* combo = mainWindow->searchResultSetComboBox;
    const std::string set = combo->currentData(Qt::UserRole).toString().toStdString();
    const std::string label = combo->currentText().toStdString();
    if (SystemMessageBox::showInWindow(SearchTitle, "Czy chcesz wyczyścić koszyk \"" + label + "\" przed zapisem?",
                                       SystemMessageBoxContent::Icon::Information,
                                       SystemMessageBoxContent::Buttons::YesNo,
                                       SystemMessageBoxContent::DefaultButton::Yes))
        _Database->clearSet(set);
    for (int r = 0; r < result->size(); ++r) {
        const DataRow& row = *result->row(r);
        _Database->addToSet(set, row["name"], row["ticker"], row["source"], false);
    }
    _Database->publishSetContentChanged(set);
}

} // namespace Dazorez
