#include "BossaPageFixture.h"

#include "broker/NolSecurityInfo.h"
#include "model/Stock.h"
#include "utilities/Windows1250.h"
#include "view/menutabs/BossaQuotationsTab.h"
#include "vuz/events/ServiceEvents.h"

#include "../support/Screenshot.h"
#include "support/EventCounter.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QEventLoop>
#include <QTimer>
#include <QLocale>

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

enum { Name, Ticker, Time, Last, LastVolume, Change, BidCount, BidVolume, BidLimit, Empty, AskCount, AskVolume, AskLimit };

// A library record of one security; fields are present as they are set.
struct Record
{
    explicit Record(const std::string& name)
    {
        Nol::writeText(&r, offsetof(Nol::RecentInfo, name), sizeof r.name, name);
    }
    Record& last(double price)
    {
        r.mask |= 0x1;
        r.lastPrice = price;
        return *this;
    }
    Record& lastVolume(int volume)
    {
        r.mask |= 0x2;
        r.lastVolume = volume;
        return *this;
    }
    Record& time(const char* text)
    {
        r.mask |= 0x4;
        std::snprintf(r.time, sizeof r.time, "%s", text);
        return *this;
    }
    Record& bid(double limit, int volume, int orders)
    {
        r.mask |= 0x80 | 0x200 | 0x10000;
        r.bidLimit = limit;
        r.bidVolume = volume;
        r.bidOrders = orders;
        return *this;
    }
    Record& ask(double limit, int volume, int orders)
    {
        r.mask |= 0x100 | 0x400 | 0x20000;
        r.askLimit = limit;
        r.askVolume = volume;
        r.askOrders = orders;
        return *this;
    }
    std::shared_ptr<NolSecurityInfo> snapshot(float reference) const { return std::make_shared<NolSecurityInfo>(r, reference); }

    Nol::RecentInfo r{};
};

class BossaQuotationsTabTest : public BossaPageFixture
{
protected:
    void SetUp() override
    {
        BossaPageFixture::SetUp();
        _Quotations = std::make_unique<BossaQuotationsTab>();
        _Quotations->setDatabase(_Database);
        _Quotations->resize(1280, 400);
    }

    void TearDown() override
    {
        _Quotations.reset();
        BossaPageFixture::TearDown();
    }

    void list(const std::vector<std::pair<const char*, const char*>>& shares)
    {
        std::vector<std::shared_ptr<Stock>> stocks;
        for (const auto& share : shares)
            stocks.push_back(std::make_shared<Stock>("", share.first, share.second, "shrs"));
        _Database->setBossaUpdateStocksList(stocks);
        pumpGuiThread();
    }

    void apply(const std::vector<std::shared_ptr<NolSecurityInfo>>& snapshots)
    {
        for (const auto& snapshot : snapshots)
            _Quotations->queueSecurityInfo(snapshot);
        _Quotations->displayNolSecurityInfo();
    }

    QTableWidget* table() const { return _Quotations->stocksListTableWidget; }
    int rowOf(const char* name) const
    {
        for (int row = 0; row < table()->rowCount(); ++row) {
            if (table()->item(row, Name) && table()->item(row, Name)->text() == name)
                return row;
        }
        return -1;
    }
    QString text(const char* name, int column) const
    {
        const QTableWidgetItem* cell = table()->item(rowOf(name), column);
        return cell ? cell->text() : QString("<none>");
    }
    QColor background(const char* name, int column) const { return table()->item(rowOf(name), column)->background().color(); }
    bool highlighted(const char* name, int column) const
    {
        const QColor c = background(name, column);
        return c == QColor(230, 230, 230) || c == QColor(230, 215, 215) || c == QColor(215, 215, 230);
    }
    // The roles the view was told of for the security's cell in the given column.
    std::set<int> rolesToldAt(const QSignalSpy& changes, const char* name, int column) const
    {
        std::set<int> roles;
        const int row = rowOf(name);
        for (const QList<QVariant>& change : changes) {
            const QModelIndex from = change.at(0).toModelIndex();
            const QModelIndex to = change.at(1).toModelIndex();
            if (from.row() <= row && row <= to.row() && from.column() <= column && column <= to.column())
                for (int role : change.at(2).value<QVector<int>>())
                    roles.insert(role);
        }
        return roles;
    }

    std::unique_ptr<BossaQuotationsTab> _Quotations;
};

TEST_F(BossaQuotationsTabTest, HasTheThirteenColumnsAndTheirHeaders)
{
    const char* headers[] = {"Nazwa", "Ticker", "Czas transakcji", "Ost. Kurs", "Ost. Wol.", "Zmiana (%)", "Ilość K.", "Wol. K.",
                             "Limit K.", "", "Ilość S.", "Wol. S.", "Limit S."};
    ASSERT_EQ(13, table()->columnCount());
    for (int column = 0; column < 13; ++column) {
        ASSERT_NE(nullptr, table()->horizontalHeaderItem(column)) << column;
        EXPECT_EQ(QString::fromUtf8(headers[column]), table()->horizontalHeaderItem(column)->text()) << column;
    }
    EXPECT_EQ(QAbstractItemView::NoSelection, table()->selectionMode());
    EXPECT_TRUE(table()->isSortingEnabled());
    EXPECT_TRUE(table()->verticalHeader()->isHidden());
    EXPECT_EQ("BossaQuotationsTab", _Quotations->objectName().toStdString());
}

TEST_F(BossaQuotationsTabTest, RowsFollowTheListAndAnEmptyListEmptiesTheTable)
{
    list({{"MAKLER BETA", "MKB"}, {"MAKLER ALFA", "MKA"}});
    ASSERT_EQ(2, table()->rowCount());
    EXPECT_EQ("MKA", text("MAKLER ALFA", Ticker).toStdString());
    EXPECT_EQ("MKB", text("MAKLER BETA", Ticker).toStdString());
    EXPECT_TRUE(table()->item(rowOf("MAKLER BETA"), Name)->font().bold());
    EXPECT_EQ(Qt::NoItemFlags, table()->item(rowOf("MAKLER BETA"), Name)->flags());
    EXPECT_EQ("", text("MAKLER BETA", Last).toStdString());
    EXPECT_EQ(QColor(255, 230, 230), background("MAKLER BETA", BidVolume));
    EXPECT_EQ(QColor(230, 230, 255), background("MAKLER BETA", AskLimit));
    EXPECT_EQ(nullptr, table()->item(0, Empty));

    list({});
    EXPECT_EQ(0, table()->rowCount());
    list({{"MAKLER GAMMA", "MKG"}});
    EXPECT_EQ(1, table()->rowCount());
    EXPECT_EQ("MKG", text("MAKLER GAMMA", Ticker).toStdString());
}

// The rows come in Polish order of the names (worked out by hand), not in their bytes' order, which
// puts Ł, Ś and Ż after Z and GRYF before GÓRNIK.
TEST_F(BossaQuotationsTabTest, RowsComeInPolishOrderOfTheNames)
{
    list({{"MAKLER ŻYWIEC", "MZY"},
          {"MAKLER ZETA", "MZE"},
          {"MAKLER ŚWIECIE", "MSW"},
          {"MAKLER SYNTHOS", "MSY"},
          {"MAKLER ŁÓDŹ", "MLO"},
          {"MAKLER LUBAWA", "MLU"},
          {"MAKLER GRYF", "MGR"},
          {"MAKLER GÓRNIK", "MGO"}});
    const std::vector<std::string> polish = {"MAKLER GÓRNIK",  "MAKLER GRYF",    "MAKLER LUBAWA", "MAKLER ŁÓDŹ",
                                             "MAKLER SYNTHOS", "MAKLER ŚWIECIE", "MAKLER ZETA",   "MAKLER ŻYWIEC"};
    std::vector<std::string> shown;
    for (int row = 0; row < table()->rowCount(); ++row)
        shown.push_back(table()->item(row, Name)->text().toStdString());
    EXPECT_EQ(polish, shown);
}

// A thousand rows take a while to measure: a hidden table's rows are measured when it is shown.
TEST_F(BossaQuotationsTabTest, RowsOfAHiddenTableTakeTheirHeightWhenItIsShown)
{
    // A default no row of this font measures, so that a measured row tells itself apart.
    const int unmeasured = 57;
    table()->verticalHeader()->setDefaultSectionSize(unmeasured);
    list({{"MAKLER BETA", "MKB"}, {"MAKLER ALFA", "MKA"}, {"MAKLER GAMMA", "MKG"}});
    ASSERT_EQ(3, table()->rowCount());
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(unmeasured, table()->rowHeight(row)) << row;

    // Qt's own measure of a row to its contents: its cells' or its header's, the taller.
    const auto measured = [this](int row) {
        return std::max(static_cast<const QAbstractItemView*>(table())->sizeHintForRow(row),
                        table()->verticalHeader()->sectionSizeHint(row));
    };
    _Quotations->show();
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(measured(row), table()->rowHeight(row)) << row;
        EXPECT_NE(unmeasured, table()->rowHeight(row)) << row;
    }

    // Shown, a new list is measured at once.
    list({{"MAKLER DELTA", "MKD"}, {"MAKLER ALFA", "MKA"}, {"MAKLER BETA", "MKB"}, {"MAKLER GAMMA", "MKG"}});
    ASSERT_EQ(4, table()->rowCount());
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(measured(row), table()->rowHeight(row)) << row;
}

TEST_F(BossaQuotationsTabTest, SnapshotValuesAreShownInTheirFormats)
{
    list({{"MAKLER BETA", "MKB"}});
    apply({Record("MAKLER BETA").time("10:15:02").last(12.5).lastVolume(12345).bid(-1, 1500, 3).ask(12.5, 20, 1).snapshot(10.0f)});
    const QLocale locale;
    EXPECT_EQ("10:15:02", text("MAKLER BETA", Time).toStdString());
    EXPECT_EQ(locale.toString(12.5, 'f', 2), text("MAKLER BETA", Last));
    EXPECT_EQ(locale.toString(12345), text("MAKLER BETA", LastVolume));
    EXPECT_EQ(locale.toString(25.0, 'f', 2) + "%", text("MAKLER BETA", Change));
    EXPECT_EQ("3", text("MAKLER BETA", BidCount).toStdString());
    EXPECT_EQ(locale.toString(1500), text("MAKLER BETA", BidVolume));
    EXPECT_EQ("PKC", text("MAKLER BETA", BidLimit).toStdString());
    EXPECT_EQ(locale.toString(12.5, 'f', 2), text("MAKLER BETA", AskLimit));
    EXPECT_EQ("1", text("MAKLER BETA", AskCount).toStdString());
    EXPECT_EQ("20", text("MAKLER BETA", AskVolume).toStdString());
    EXPECT_EQ(nullptr, table()->item(rowOf("MAKLER BETA"), Empty));
}

TEST_F(BossaQuotationsTabTest, MarketLimitsAreShownByTheirCodes)
{
    const std::pair<double, const char*> cases[] = {{-1, "PKC"}, {-2, "PCR"}, {-3, "PKCO"}};
    list({{"MAKLER BETA", "MKB"}});
    for (const auto& c : cases) {
        apply({Record("MAKLER BETA").bid(c.first, 10, 1).ask(c.first, 10, 1).snapshot(0.0f)});
        EXPECT_EQ(c.second, text("MAKLER BETA", BidLimit).toStdString());
        EXPECT_EQ(c.second, text("MAKLER BETA", AskLimit).toStdString());
    }
}

TEST_F(BossaQuotationsTabTest, ChangeIsColouredBySignAndEmptyWithoutAReference)
{
    struct Case
    {
        double last;
        float reference;
        QColor colour;
        double change;
    };
    const Case cases[] = {{11.0, 10.0f, Qt::darkGreen, 10.0}, {9.5, 10.0f, Qt::red, -5.0}, {10.0, 10.0f, Qt::black, 0.0}};
    list({{"MAKLER BETA", "MKB"}});
    for (const Case& c : cases) {
        apply({Record("MAKLER BETA").last(c.last).snapshot(c.reference)});
        EXPECT_EQ(QLocale().toString(c.change, 'f', 2) + "%", text("MAKLER BETA", Change));
        EXPECT_EQ(c.colour, table()->item(rowOf("MAKLER BETA"), Change)->foreground().color()) << c.last;
    }
    // Without a reference price the change has no value: the cell is empty, never "inf" or "nan".
    apply({Record("MAKLER BETA").last(12.0).snapshot(0.0f)});
    EXPECT_EQ("", text("MAKLER BETA", Change).toStdString());
    EXPECT_EQ(QLocale().toString(12.0, 'f', 2), text("MAKLER BETA", Last));
}

TEST_F(BossaQuotationsTabTest, SnapshotWithoutTheLastPriceLeavesPriceAndChange)
{
    list({{"MAKLER BETA", "MKB"}});
    apply({Record("MAKLER BETA").last(11.0).snapshot(10.0f)});
    apply({Record("MAKLER BETA").bid(10.5, 100, 2).snapshot(10.0f)});
    EXPECT_EQ(QLocale().toString(11.0, 'f', 2), text("MAKLER BETA", Last));
    EXPECT_EQ(QLocale().toString(10.0, 'f', 2) + "%", text("MAKLER BETA", Change));
}

TEST_F(BossaQuotationsTabTest, HighlightsEndTwoSecondsAfterTheChange)
{
    DrivenMonotonicClockScope clock;
    list({{"MAKLER BETA", "MKB"}});
    apply({Record("MAKLER BETA").last(11.0).bid(10.9, 300, 2).snapshot(10.0f)});
    EXPECT_TRUE(highlighted("MAKLER BETA", Last));
    EXPECT_TRUE(highlighted("MAKLER BETA", BidVolume));
    EXPECT_EQ(QColor(230, 215, 215), background("MAKLER BETA", BidVolume));
    MonotonicClock::advance(1000);
    // Changed again within the two seconds: the first highlight still ends on its own time.
    apply({Record("MAKLER BETA").last(11.5).snapshot(10.0f)});
    MonotonicClock::advance(999);
    _Quotations->clearExpiredHighlights();
    EXPECT_TRUE(highlighted("MAKLER BETA", Last));
    MonotonicClock::advance(1);
    _Quotations->clearExpiredHighlights();
    EXPECT_EQ(QColor(255, 255, 255), background("MAKLER BETA", Last));
    EXPECT_EQ(QColor(255, 230, 230), background("MAKLER BETA", BidVolume));
    EXPECT_TRUE(table()->item(rowOf("MAKLER BETA"), BidLimit)->font().bold());
    EXPECT_FALSE(table()->item(rowOf("MAKLER BETA"), BidVolume)->font().bold());
}

// Between highlights the tab keeps only its second's batch running, nothing looking at highlights.
TEST_F(BossaQuotationsTabTest, HighlightsAreLookedAtOnlyWhileAnyIsShown)
{
    DrivenMonotonicClockScope clock;
    const auto runningIntervals = [this] {
        std::vector<int> intervals;
        for (const QTimer* timer : _Quotations->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
            if (timer->isActive())
                intervals.push_back(timer->interval());
        std::sort(intervals.begin(), intervals.end());
        return intervals;
    };
    const std::vector<int> idle{1000};
    const std::vector<int> highlighting{100, 1000};
    list({{"MAKLER BETA", "MKB"}, {"MAKLER GAMMA", "MKG"}});
    EXPECT_EQ(idle, runningIntervals());

    apply({Record("MAKLER BETA").last(11.0).snapshot(10.0f)});
    apply({Record("MAKLER BETA").last(11.5).snapshot(10.0f)});
    EXPECT_EQ(highlighting, runningIntervals());
    MonotonicClock::advance(1000);
    apply({Record("MAKLER GAMMA").last(12.0).snapshot(10.0f)});
    MonotonicClock::advance(1000);
    _Quotations->idleFunction();
    EXPECT_FALSE(highlighted("MAKLER BETA", Last));
    EXPECT_TRUE(highlighted("MAKLER GAMMA", Last));
    EXPECT_EQ(highlighting, runningIntervals()) << "one highlight left";
    MonotonicClock::advance(1000);
    _Quotations->idleFunction();
    EXPECT_FALSE(highlighted("MAKLER GAMMA", Last));
    EXPECT_EQ(idle, runningIntervals());

    // A new list takes the highlighted cells, and the looking, along.
    apply({Record("MAKLER BETA").last(13.0).snapshot(10.0f)});
    EXPECT_EQ(highlighting, runningIntervals());
    list({{"MAKLER GAMMA", "MKG"}});
    EXPECT_EQ(idle, runningIntervals());
}

TEST_F(BossaQuotationsTabTest, UnchangedValuesAreNotHighlighted)
{
    DrivenMonotonicClockScope clock;
    list({{"MAKLER BETA", "MKB"}});
    const auto snapshot = Record("MAKLER BETA").last(9.0).lastVolume(12345).bid(8.99, 12345, 1234).ask(-2, 20000, 3).snapshot(10.0f);
    apply({snapshot});
    MonotonicClock::advance(2000);
    _Quotations->clearExpiredHighlights();
    apply({Record("MAKLER BETA").last(9.0).lastVolume(12345).bid(8.99, 12345, 1234).ask(-2, 20000, 3).snapshot(10.0f)});
    for (int column : {Last, LastVolume, Change, BidCount, BidVolume, BidLimit, AskCount, AskVolume, AskLimit})
        EXPECT_FALSE(highlighted("MAKLER BETA", column)) << column;
    // A changed volume is.
    apply({Record("MAKLER BETA").lastVolume(12346).snapshot(10.0f)});
    EXPECT_TRUE(highlighted("MAKLER BETA", LastVolume));
}

TEST_F(BossaQuotationsTabTest, FirstSnapshotHighlightsWhatDiffersFromEmpty)
{
    list({{"MAKLER BETA", "MKB"}});
    apply({Record("MAKLER BETA").time("09:00:00").lastVolume(0).bid(10.0, 0, 5).snapshot(10.0f)});
    EXPECT_TRUE(highlighted("MAKLER BETA", Time));
    EXPECT_FALSE(highlighted("MAKLER BETA", LastVolume));
    EXPECT_FALSE(highlighted("MAKLER BETA", BidVolume));
    EXPECT_TRUE(highlighted("MAKLER BETA", BidCount));
    EXPECT_TRUE(highlighted("MAKLER BETA", BidLimit));
}

TEST_F(BossaQuotationsTabTest, UnknownSecurityIsDroppedAndTheLaterSnapshotWins)
{
    list({{"MAKLER BETA", "MKB"}, {"MAKLER GAMMA", "MKG"}});
    apply({Record("NIEZNANA").last(5.0).snapshot(4.0f), Record("makler beta").last(11.0).snapshot(10.0f),
           Record("MAKLER BETA").last(12.0).snapshot(10.0f)});
    EXPECT_EQ(2, table()->rowCount());
    EXPECT_EQ(QLocale().toString(12.0, 'f', 2), text("MAKLER BETA", Last));
    EXPECT_EQ("", text("MAKLER GAMMA", Last).toStdString());
}

// A share and a NewConnect share whose names and tickers differ only in case (the test service's
// pair) are two rows, each quoted with its own snapshots, also in a page built again over the
// stored list as a restarted program builds it.
TEST_F(BossaQuotationsTabTest, NamesDifferingOnlyInCaseAreQuotedInTheirOwnRows)
{
    const char* const share = "ZAŻÓŁĆ GĘŚLĄ JAŹŃ";
    const char* const ncShare = "zażółć gęślą jaźń";
    // Another test may have stored either already: it is used, and left in place.
    std::vector<std::tuple<std::string, std::string, std::string>> added;
    for (const auto& [table, name, ticker] : {std::make_tuple("shares", share, "ZGJ"),
                                              std::make_tuple("newconnect_shares", ncShare, "zgj")}) {
        const std::string where = std::string(" FROM ") + table + " WHERE name = ? AND ticker = ?;";
        if (_Database->query(__LINE__, "SELECT id" + where, {name, ticker})->size() == 0) {
            _Database->execute(__LINE__, std::string("INSERT INTO ") + table + "( name, ticker ) VALUES( ?, ? );",
                               {name, ticker});
            added.emplace_back("DELETE" + where, name, ticker);
        }
    }
    struct Cleanup
    {
        std::function<void()> run;
        ~Cleanup() { run(); }
    } cleanup{[&] {
        for (const auto& [statement, name, ticker] : added)
            _Database->execute(__LINE__, statement, {name, ticker});
    }};
    _Database->setBossaUpdateStocksList(
        {std::make_shared<Stock>("", share, "ZGJ", "shrs"), std::make_shared<Stock>("", ncShare, "zgj", "ncon")});
    pumpGuiThread();
    ASSERT_EQ(2, table()->rowCount());
    EXPECT_EQ("ZGJ", text(share, Ticker).toStdString());
    EXPECT_EQ("zgj", text(ncShare, Ticker).toStdString());

    const auto quote = [&] {
        apply({Record(toWindows1250(share)).last(232.03).time("10:01:00").snapshot(234.47f),
               Record(toWindows1250(ncShare)).last(32.21).time("10:01:05").snapshot(32.0f),
               Record(toWindows1250(share)).last(232.10).time("10:01:10").snapshot(234.47f)});
    };
    quote();
    EXPECT_EQ(QLocale().toString(232.10, 'f', 2), text(share, Last));
    EXPECT_EQ("10:01:10", text(share, Time).toStdString());
    EXPECT_EQ(QLocale().toString(32.21, 'f', 2), text(ncShare, Last));
    EXPECT_EQ("10:01:05", text(ncShare, Time).toStdString());

    // One page at a time holds the receiver's name.
    _Quotations.reset();
    _Quotations = std::make_unique<BossaQuotationsTab>();
    _Quotations->setDatabase(_Database);
    _Quotations->reloadStocksList();
    ASSERT_EQ(2, table()->rowCount());
    EXPECT_EQ("ZGJ", text(share, Ticker).toStdString());
    EXPECT_EQ("zgj", text(ncShare, Ticker).toStdString());
    quote();
    EXPECT_EQ(QLocale().toString(232.10, 'f', 2), text(share, Last));
    EXPECT_EQ(QLocale().toString(32.21, 'f', 2), text(ncShare, Last));
}

// Snapshots arrive through the engine's event and are shown by the next second's batch.
TEST_F(BossaQuotationsTabTest, SnapshotEventsAreShownByTheDisplayTimer)
{
    list({{"MAKLER BETA", "MKB"}});
    _Poster.postEvent(std::make_shared<EvtNolSecurityInfoChanged>(Record("MAKLER BETA").last(11.0).snapshot(10.0f)));
    pumpGuiThread();
    QElapsedTimer waited;
    waited.start();
    while (text("MAKLER BETA", Last).isEmpty() && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(QLocale().toString(11.0, 'f', 2), text("MAKLER BETA", Last));
}

// Sorting by a value column must not move a row while the batch writes into it by index.
TEST_F(BossaQuotationsTabTest, SortedByPriceRowsKeepTheirValues)
{
    list({{"AAA", "A"}, {"BBB", "B"}, {"CCC", "C"}});
    table()->sortItems(Last, Qt::AscendingOrder);
    apply({Record("AAA").last(30.0).lastVolume(3).snapshot(1.0f), Record("BBB").last(20.0).lastVolume(2).snapshot(1.0f),
           Record("CCC").last(10.0).lastVolume(1).snapshot(1.0f)});
    for (const auto& expected : {std::make_pair("AAA", 3), std::make_pair("BBB", 2), std::make_pair("CCC", 1)}) {
        EXPECT_EQ(QLocale().toString(expected.second * 10.0, 'f', 2), text(expected.first, Last)) << expected.first;
        EXPECT_EQ(QString::number(expected.second), text(expected.first, LastVolume)) << expected.first;
    }
}

// Sorted by a value column, the rows take their places by the new values once the batch is in.
TEST_F(BossaQuotationsTabTest, SortedByPriceRowsFollowTheNewPrices)
{
    list({{"AAA", "A"}, {"BBB", "B"}, {"CCC", "C"}});
    table()->sortItems(Last, Qt::AscendingOrder);
    apply({Record("AAA").last(30.0).snapshot(1.0f), Record("BBB").last(20.0).snapshot(1.0f), Record("CCC").last(10.0).snapshot(1.0f)});
    EXPECT_EQ(2, rowOf("AAA"));
    EXPECT_EQ(1, rowOf("BBB"));
    EXPECT_EQ(0, rowOf("CCC"));
    apply({Record("CCC").last(40.0).snapshot(1.0f)});
    EXPECT_EQ(0, rowOf("BBB"));
    EXPECT_EQ(1, rowOf("AAA"));
    EXPECT_EQ(2, rowOf("CCC"));
}

// Sorted by name, a batch leaves the rows where they are and its values land in the right rows.
TEST_F(BossaQuotationsTabTest, SortedByNameRowsStayInNameOrder)
{
    list({{"CCC", "C"}, {"AAA", "A"}, {"BBB", "B"}});
    table()->sortItems(Name, Qt::AscendingOrder);
    apply({Record("BBB").last(2.0).snapshot(1.0f), Record("CCC").last(3.0).snapshot(1.0f), Record("AAA").last(1.0).snapshot(1.0f)});
    const char* names[] = {"AAA", "BBB", "CCC"};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(names[row], table()->item(row, Name)->text().toStdString());
        EXPECT_EQ(QLocale().toString(row + 1.0, 'f', 2), table()->item(row, Last)->text()) << names[row];
    }
}

// A column is as wide as its widest text, header included, and narrows again when that text goes.
TEST_F(BossaQuotationsTabTest, ColumnsFitTheirWidestTextAsValuesChange)
{
    list({{"MAKLER BETA", "MKB"}, {"MAKLER GAMMA", "MKG"}});
    const QFontMetrics plain{QFont()};
    const int header = plain.horizontalAdvance(QString::fromUtf8("Ost. Wol."));
    struct Case
    {
        int beta;
        int gamma;
    };
    const Case cases[] = {{1, 2}, {123456789, 2}, {3, 4}, {3, 987654321}, {5, 6}};
    for (const Case& c : cases) {
        apply({Record("MAKLER BETA").lastVolume(c.beta).snapshot(1.0f), Record("MAKLER GAMMA").lastVolume(c.gamma).snapshot(1.0f)});
        const int widest = std::max(plain.horizontalAdvance(QLocale().toString(c.beta)), plain.horizontalAdvance(QLocale().toString(c.gamma)));
        const int expected = widest > header ? widest + 14 : header + 20;
        EXPECT_EQ(expected, table()->columnWidth(LastVolume)) << c.beta << " " << c.gamma;
    }
}

// A cell's new text and highlight reach the view, and so does the end of the highlight, also when
// only the value changed and its rounded text did not.
TEST_F(BossaQuotationsTabTest, TheViewIsToldOfEveryChangeOfACell)
{
    DrivenMonotonicClockScope clock;
    list({{"MAKLER BETA", "MKB"}});
    apply({Record("MAKLER BETA").last(12.0).snapshot(10.0f)});
    MonotonicClock::advance(2000);
    _Quotations->clearExpiredHighlights();
    ASSERT_FALSE(highlighted("MAKLER BETA", Last));

    QSignalSpy changes(table()->model(), &QAbstractItemModel::dataChanged);
    const auto rolesAt = [&](int column) {
        std::set<int> roles;
        for (const QList<QVariant>& change : changes) {
            const QModelIndex from = change.at(0).toModelIndex();
            const QModelIndex to = change.at(1).toModelIndex();
            if (from.row() <= rowOf("MAKLER BETA") && rowOf("MAKLER BETA") <= to.row() && from.column() <= column && column <= to.column())
                for (int role : change.at(2).value<QVector<int>>())
                    roles.insert(role);
        }
        return roles;
    };
    apply({Record("MAKLER BETA").last(13.0).snapshot(10.0f)});
    EXPECT_EQ(std::set<int>({Qt::DisplayRole, Qt::EditRole, Qt::BackgroundRole}), rolesAt(Last));

    changes.clear();
    MonotonicClock::advance(2000);
    _Quotations->clearExpiredHighlights();
    EXPECT_EQ(std::set<int>({Qt::BackgroundRole}), rolesAt(Last));

    // 13.001 shows as 13.00 as before: only the highlight is new.
    changes.clear();
    apply({Record("MAKLER BETA").last(13.001).snapshot(10.0f)});
    EXPECT_TRUE(highlighted("MAKLER BETA", Last));
    EXPECT_EQ(std::set<int>({Qt::BackgroundRole}), rolesAt(Last));
}

// A value that goes and comes back is shown and highlighted each time, in the program's locale of
// the moment; a value that stays is neither written nor highlighted again.
TEST_F(BossaQuotationsTabTest, AValueGoingBackAndForthIsShownAndHighlightedEachTime)
{
    struct LocaleScope
    {
        LocaleScope() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
        ~LocaleScope() { QLocale::setDefault(previous); }
        QLocale previous;
    } german;
    struct Step
    {
        double last;
        int volume;
        const char* lastText;
        const char* volumeText;
        const char* changeText;
        bool lastHighlighted;
        bool volumeHighlighted;
        QColor changeColour;
        bool recoloured;
    };
    // Against a reference of 1000: 1234.5 is 23.45 % up.
    const Step steps[] = {
        {1234.5, 12345, "1.234,50", "12.345", "23,45%", true, true, Qt::darkGreen, true},
        {1000.0, 12345, "1.000,00", "12.345", "0,00%", true, false, Qt::black, true},
        {1234.5, 12346, "1.234,50", "12.346", "23,45%", true, true, Qt::darkGreen, true},
        {1234.5, 12346, "1.234,50", "12.346", "23,45%", false, false, Qt::darkGreen, false},
    };
    DrivenMonotonicClockScope clock;
    list({{"MAKLER BETA", "MKB"}});
    for (const Step& step : steps) {
        QSignalSpy changes(table()->model(), &QAbstractItemModel::dataChanged);
        apply({Record("MAKLER BETA").last(step.last).lastVolume(step.volume).bid(step.last, step.volume, 1).snapshot(1000.0f)});
        EXPECT_EQ(step.lastText, text("MAKLER BETA", Last).toStdString()) << step.last;
        EXPECT_EQ(step.lastText, text("MAKLER BETA", BidLimit).toStdString()) << step.last;
        EXPECT_EQ(step.volumeText, text("MAKLER BETA", LastVolume).toStdString()) << step.last;
        EXPECT_EQ(step.volumeText, text("MAKLER BETA", BidVolume).toStdString()) << step.last;
        EXPECT_EQ(step.changeText, text("MAKLER BETA", Change).toStdString()) << step.last;
        EXPECT_EQ(step.lastHighlighted, highlighted("MAKLER BETA", Last)) << step.last;
        EXPECT_EQ(step.lastHighlighted, highlighted("MAKLER BETA", BidLimit)) << step.last;
        EXPECT_EQ(step.volumeHighlighted, highlighted("MAKLER BETA", LastVolume)) << step.last;
        EXPECT_EQ(step.changeColour, table()->item(rowOf("MAKLER BETA"), Change)->foreground().color()) << step.last;
        // A new colour of the change reaches the view too.
        EXPECT_EQ(step.recoloured, rolesToldAt(changes, "MAKLER BETA", Change).count(Qt::ForegroundRole) == 1) << step.last;
        MonotonicClock::advance(2000);
        _Quotations->clearExpiredHighlights();
        EXPECT_FALSE(highlighted("MAKLER BETA", Last)) << step.last;
    }
}

// Sorted by price, a highlighted cell whose row the sorting moved comes to rest in its new row,
// and the view is told so there.
TEST_F(BossaQuotationsTabTest, AHighlightEndsInTheRowSortingMovedItTo)
{
    DrivenMonotonicClockScope clock;
    list({{"AAA", "A"}, {"BBB", "B"}, {"CCC", "C"}});
    table()->sortItems(Last, Qt::AscendingOrder);
    apply({Record("AAA").last(10.0).snapshot(1.0f), Record("BBB").last(20.0).snapshot(1.0f), Record("CCC").last(30.0).snapshot(1.0f)});
    MonotonicClock::advance(2000);
    _Quotations->clearExpiredHighlights();
    ASSERT_EQ(0, rowOf("AAA"));

    apply({Record("AAA").last(40.0).snapshot(1.0f)});
    ASSERT_EQ(2, rowOf("AAA"));
    EXPECT_TRUE(highlighted("AAA", Last));
    EXPECT_FALSE(highlighted("CCC", Last));
    QSignalSpy changes(table()->model(), &QAbstractItemModel::dataChanged);
    MonotonicClock::advance(2000);
    _Quotations->clearExpiredHighlights();
    EXPECT_EQ(QColor(255, 255, 255), background("AAA", Last));
    EXPECT_EQ(std::set<int>({Qt::BackgroundRole}), rolesToldAt(changes, "AAA", Last));
    EXPECT_EQ(std::set<int>(), rolesToldAt(changes, "AAA", Ticker));
    const char* names[] = {"BBB", "CCC", "AAA"};
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(names[row], table()->item(row, Name)->text().toStdString());
}

// A new list empties the values of the rows it keeps, and what was highlighted comes to rest.
TEST_F(BossaQuotationsTabTest, ANewListLeavesNoCellHighlighted)
{
    DrivenMonotonicClockScope clock;
    list({{"MAKLER BETA", "MKB"}});
    apply({Record("MAKLER BETA").last(13.0).bid(12.9, 100, 1).snapshot(10.0f)});
    ASSERT_TRUE(highlighted("MAKLER BETA", Last));
    list({{"MAKLER GAMMA", "MKG"}});
    EXPECT_EQ("", text("MAKLER GAMMA", Last).toStdString());
    EXPECT_EQ(QColor(255, 255, 255), background("MAKLER GAMMA", Last));
    EXPECT_EQ(QColor(255, 230, 230), background("MAKLER GAMMA", BidVolume));
}

// On screen, a fresh change is painted in its highlight colour and the resting cells in theirs.
TEST_F(BossaQuotationsTabTest, HighlightsArePaintedOnScreen)
{
    DrivenMonotonicClockScope clock;
    list({{"MAKLER ALFA", "MKA"}, {"MAKLER BETA", "MKB"}, {"MAKLER GAMMA", "MKG"}});
    apply({Record("MAKLER ALFA").time("10:15:02").last(12.5).lastVolume(12345).bid(-1, 1500, 3).ask(12.55, 20, 1).snapshot(10.0f),
           Record("MAKLER BETA").time("10:15:03").last(9.5).lastVolume(200).bid(9.45, 100, 2).ask(9.55, 300, 4).snapshot(10.0f)});
    MonotonicClock::advance(2000);
    _Quotations->clearExpiredHighlights();
    apply({Record("MAKLER ALFA").last(12.6).snapshot(10.0f)});
    _Quotations->show();
    QCoreApplication::processEvents();
    saveScreenshot(*_Quotations, "BossaQuotationsTab-highlights");
    const QImage picture = table()->viewport()->grab().toImage();
    const auto colourAt = [&](const char* name, int column) {
        const QRect cell = table()->visualItemRect(table()->item(rowOf(name), column));
        return QColor(picture.pixel(cell.left() + 2, cell.center().y()));
    };
    EXPECT_EQ(QColor(230, 230, 230), colourAt("MAKLER ALFA", Last));
    EXPECT_EQ(QColor(255, 255, 255), colourAt("MAKLER BETA", Last));
    EXPECT_EQ(QColor(255, 230, 230), colourAt("MAKLER BETA", BidVolume));
    EXPECT_EQ(QColor(230, 230, 255), colourAt("MAKLER GAMMA", AskVolume));
}

// Connected, the page tells the rows of the securities the broker's library does not offer (here
// an ETF and a share the library does not know) that no quotation will come, once, in the row
// itself; the offered ones wait for their first snapshot, and a new list is told again.
TEST_F(BossaQuotationsTabTest, RowsOfSecuritiesTheBrokerDoesNotOfferSayTheyHaveNoQuotations)
{
    _Quotations.reset();
    _Database->setBossaUpdateStocksList({std::make_shared<Stock>("", "MAKLER ALFA", "MKA", "shrs"),
                                         std::make_shared<Stock>("", "MAKLER ETF", "", "etf"),
                                         std::make_shared<Stock>("", "makler alfa", "mka", "ncon")});
    build();
    _Page.bossaTabWidget->setCurrentWidget(_Page.bossaQuotationsTab);
    pumpGuiThread();
    BossaQuotationsTab* tab = _Page.bossaQuotationsTab;
    QTableWidget* table = tab->stocksListTableWidget;
    ASSERT_EQ(3, table->rowCount());
    const auto timeOf = [table](const char* name) {
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, Name)->text() == QString::fromUtf8(name))
                return table->item(row, Time)->text().toStdString();
        return std::string("<no row>");
    };
    // Before the library is connected nothing is known of its offer.
    EXPECT_EQ("", timeOf("MAKLER ETF"));

    connectToBroker();
    EXPECT_EQ("", timeOf("MAKLER ALFA"));
    EXPECT_EQ("brak notowań", timeOf("MAKLER ETF"));
    EXPECT_EQ("brak notowań", timeOf("makler alfa"));
    for (int row = 0; row < table->rowCount(); ++row)
        for (int column : {Last, LastVolume, Change, BidCount, BidVolume, BidLimit, AskCount, AskVolume, AskLimit})
            EXPECT_EQ("", table->item(row, column)->text().toStdString()) << row << " " << column;

    // A quotation reaches its row, and the next list is told of the offer as well.
    tab->queueSecurityInfo(Record("MAKLER ALFA").last(11.0).time("09:00:05").snapshot(10.0f));
    tab->displayNolSecurityInfo();
    EXPECT_EQ("09:00:05", timeOf("MAKLER ALFA"));
    _Database->setBossaUpdateStocksList({std::make_shared<Stock>("", "MAKLER BETA", "MKB", "shrs"),
                                         std::make_shared<Stock>("", "MAKLER ETF", "", "etf")});
    pumpGuiThread();
    ASSERT_EQ(2, table->rowCount());
    EXPECT_EQ("", timeOf("MAKLER BETA"));
    EXPECT_EQ("brak notowań", timeOf("MAKLER ETF"));
}

// The offer of a later connection replaces the earlier one, and a cell that has shown a quotation
// keeps it whatever the offer says.
TEST_F(BossaQuotationsTabTest, ANewOfferMarksTheRowsAgain)
{
    list({{"MAKLER ALFA", "MKA"}, {"MAKLER BETA", "MKB"}, {"MAKLER GAMMA", "MKG"}});
    apply({Record("MAKLER GAMMA").last(5.0).time("10:00:00").snapshot(4.0f)});
    _Quotations->setBrokerOffer({"MAKLER ALFA"});
    EXPECT_EQ("", text("MAKLER ALFA", Time).toStdString());
    EXPECT_EQ("brak notowań", text("MAKLER BETA", Time).toStdString());
    EXPECT_EQ("10:00:00", text("MAKLER GAMMA", Time).toStdString());

    _Quotations->setBrokerOffer({"MAKLER BETA"});
    EXPECT_EQ("brak notowań", text("MAKLER ALFA", Time).toStdString());
    EXPECT_EQ("", text("MAKLER BETA", Time).toStdString());
    EXPECT_EQ("10:00:00", text("MAKLER GAMMA", Time).toStdString());
}

// With the broker page built over a hundred securities and nothing arriving, the page keeps only
// its one-second display timer running, and its ticks repaint nothing and look at no row: a page
// that measured or wrote its rows every second would do both. What the idle page costs against a
// bare timer is the broker quotations benchmark's to measure.
TEST_F(BossaQuotationsTabTest, TheIdlePageRunsOnlyItsDisplayTimerWhoseTicksPaintAndLookAtNothing)
{
    _Quotations.reset();
    std::vector<std::shared_ptr<Stock>> stocks;
    for (int i = 0; i < 100; ++i)
        stocks.push_back(std::make_shared<Stock>("", "WALOR" + std::to_string(i), "W" + std::to_string(i), "shrs"));
    _Database->setBossaUpdateStocksList(stocks);
    build();
    _Page.bossaTabWidget->setCurrentWidget(_Page.bossaQuotationsTab);
    pumpGuiThread();
    BossaQuotationsTab* tab = _Page.bossaQuotationsTab;
    QTableWidget* table = tab->stocksListTableWidget;
    ASSERT_EQ(100, table->rowCount());
    ASSERT_TRUE(table->isVisible());
    QTimer* display = nullptr;
    for (QTimer* timer : tab->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (timer->isActive()) {
            EXPECT_EQ(nullptr, display) << "a second timer runs, every " << timer->interval() << " ms";
            display = timer;
        }
    }
    ASSERT_NE(nullptr, display);
    EXPECT_EQ(1000, display->interval());

    QSignalSpy ticks(display, &QTimer::timeout);
    Testing::EventCounter counter(QEvent::Paint);
    table->viewport()->installEventFilter(&counter);
    const std::uint64_t looked = tab->rowsLookedUp();
    // Three ticks of the event loop; the bound only ends a page that stopped ticking.
    ASSERT_TRUE(QTest::qWaitFor([&ticks] { return ticks.count() >= 3; }, 30000));
    EXPECT_EQ(0, counter.count);
    EXPECT_EQ(looked, tab->rowsLookedUp());
    EXPECT_TRUE(display->isActive());

    // A second with a snapshot to show looks at every row once and repaints: what was counted
    // above would have been seen.
    tab->queueSecurityInfo(Record("WALOR7").last(11.0).snapshot(10.0f));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->rowsLookedUp() != looked; }, 30000));
    EXPECT_EQ(looked + 100, tab->rowsLookedUp());
    EXPECT_TRUE(QTest::qWaitFor([&counter] { return counter.count > 0; }, 30000));
    table->viewport()->removeEventFilter(&counter);
}

} // namespace
