// The fast-orders table of the broker page: its rows, the live cells written from the broker
// library's snapshots, their highlights, the quantities and the result of a sale, and one-click
// orders sent to our simulated broker library.

#include "BossaOrdersFixture.h"

#include "broker/NolSecurityInfo.h"
#include "utilities/Clock.h"
#include "view/TableWidgetButton.h"
#include "vuz/Sender.h"
#include "vuz/events/NameEvents.h"
#include "vuz/events/ServiceEvents.h"

#include "../support/Screenshot.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTabWidget>

#include <cstdlib>
#include <cstring>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

enum Col { Name = 0, Ticker = 1, Time = 2, Last = 3, Change = 4, BidCount = 5, BidVol = 6, BidLimit = 7, SellQty = 8,
           Result = 9, SellButton = 10, AskCount = 12, AskVol = 13, AskLimit = 14, BuyQty = 15, BuyButton = 16, Delete = 17 };

struct Quote
{
    double last = 0;
    double reference = 0;
    const char* time = nullptr;
    double bid = 0;
    int bidVolume = 0;
    int bidOrders = 0;
    double ask = 0;
    int askVolume = 0;
    int askOrders = 0;
    bool hasLast = false, hasBid = false, hasAsk = false;
};

Quote lastPrice(double last, double reference, const char* time = "10:15:00")
{
    Quote q;
    q.last = last;
    q.reference = reference;
    q.time = time;
    q.hasLast = true;
    return q;
}

Quote bidAsk(double bid, int bidVolume, double ask, int askVolume)
{
    Quote q;
    q.bid = bid;
    q.bidVolume = bidVolume;
    q.bidOrders = 3;
    q.ask = ask;
    q.askVolume = askVolume;
    q.askOrders = 4;
    q.hasBid = q.hasAsk = true;
    return q;
}

std::shared_ptr<NolSecurityInfo> snapshot(const std::string& name, const Quote& q)
{
    Nol::RecentInfo record{};
    std::strncpy(record.name, name.c_str(), sizeof record.name - 1);
    if (q.hasLast) {
        record.mask |= 0x1 | 0x4;
        record.lastPrice = q.last;
        std::strncpy(record.time, q.time, sizeof record.time - 1);
    }
    if (q.hasBid) {
        record.mask |= 0x80 | 0x200 | 0x10000;
        record.bidLimit = q.bid;
        record.bidVolume = q.bidVolume;
        record.bidOrders = q.bidOrders;
    }
    if (q.hasAsk) {
        record.mask |= 0x100 | 0x400 | 0x20000;
        record.askLimit = q.ask;
        record.askVolume = q.askVolume;
        record.askOrders = q.askOrders;
    }
    return std::make_shared<NolSecurityInfo>(record, float(q.reference));
}

// A price with its reference and the best bid and ask, as one snapshot.
Quote fullQuote(double last, double reference, double bid, int bidVolume, double ask, int askVolume)
{
    Quote q = bidAsk(bid, bidVolume, ask, askVolume);
    q.last = last;
    q.reference = reference;
    q.time = "10:15:00";
    q.hasLast = true;
    return q;
}

class SnapshotPoster : public Vuz::Sender
{
public:
    void post(std::shared_ptr<NolSecurityInfo> info) const { postEvent(std::make_shared<EvtNolSecurityInfoChanged>(std::move(info))); }
    void portfolioChanged(const std::string& portfolio) const { postEvent(std::make_shared<EvtPortfolioContentChanged>(portfolio)); }
};

QColor background(const QTableWidgetItem* cell)
{
    return cell->background().color();
}

class BossaFastOrdersTest : public BossaOrdersFixture
{
protected:
    void SetUp() override
    {
        BossaOrdersFixture::SetUp();
        _PreviousLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    }

    void TearDown() override
    {
        QLocale::setDefault(_PreviousLocale);
        BossaOrdersFixture::TearDown();
    }

    // Shares on the fast-orders list, shown in the table.
    void listed(const std::vector<std::pair<std::string, std::string>>& shares)
    {
        for (const auto& [name, ticker] : shares) {
            share(name, ticker);
            fastOrdersMember(name, ticker);
        }
        _Page->fastOrdersSetComboBox->setCurrentIndex(0);
        _Tab->updateFastOrdersList();
    }

    // The snapshots arrive as the library delivers them and the next second's batch applies them.
    void apply(const std::vector<std::shared_ptr<NolSecurityInfo>>& infos)
    {
        SnapshotPoster poster;
        for (const auto& info : infos)
            poster.post(info);
        deliver();
        _Tab->displayNolSecurityInfo();
    }

    // ALFAPOL's price cell just after the price moved from 10.00 to 10.40, the first snapshot's
    // highlight long over; the clock is driven by the caller's scope.
    QTableWidgetItem* justChangedPrice()
    {
        listed({{"ALFAPOL", "ALF"}});
        QTableWidgetItem* price = _Page->fastOrdersTableWidget->item(rowOf("ALFAPOL"), Last);
        apply({snapshot("ALFAPOL", lastPrice(10.0, 10.0))});
        MonotonicClock::advance(1000);
        _Tab->clearExpiredHighlights();
        EXPECT_EQ(background(price), QColor(255, 255, 255));
        apply({snapshot("ALFAPOL", lastPrice(10.4, 10.0))});
        return price;
    }

    // ALFAPOL listed and held in the broker's shares portfolio, that account chosen.
    void heldAndListed(int amount, float price)
    {
        share("ALFAPOL", "ALF");
        fastOrdersMember("ALFAPOL", "ALF");
        held("ALFAPOL", "ALF", amount, price);
        chooseAccount(SharesAccountNumber);
        _Tab->updateFastOrdersList();
    }

    // The highlights of the last batch end.
    void highlightsEnd()
    {
        MonotonicClock::advance(BossaTab::FastOrdersHighlightMs);
        _Tab->clearExpiredHighlights();
    }

    TableWidgetButton* button(int row, int column) const
    {
        QWidget* holder = _Page->fastOrdersTableWidget->cellWidget(row, column);
        return holder ? holder->findChild<TableWidgetButton*>() : nullptr;
    }

    QLocale _PreviousLocale;
};

TEST_F(BossaFastOrdersTest, TableHasTheEighteenHeaders)
{
    const QStringList expected = {"Nazwa", "Ticker", "Czas transakcji", "Ost. Kurs", "Zmiana (%)", "Ilość K.",
                                  "Wol. K.", "Limit K.", "Sprzedaj - Ilość", "Zmiana", "", "", "Ilość S.", "Wol. S.",
                                  "Limit S.", "Kup - Ilość", "", ""};
    QTableWidget* table = _Page->fastOrdersTableWidget;
    ASSERT_EQ(table->columnCount(), 18);
    for (int column = 0; column < 18; ++column) {
        const QTableWidgetItem* header = table->horizontalHeaderItem(column);
        EXPECT_EQ(header ? header->text() : QString(), expected[column]) << column;
    }
}

TEST_F(BossaFastOrdersTest, RowsCarryNameTickerAndButtonsOfTheirSecurity)
{
    listed({{"ALFAPOL", "ALF"}, {"BETAMED", "BTM"}});
    QTableWidget* table = _Page->fastOrdersTableWidget;
    ASSERT_EQ(table->rowCount(), 2);
    const int row = rowOf("BETAMED");
    ASSERT_GE(row, 0);
    EXPECT_EQ(cellText(row, Ticker), "BTM");
    EXPECT_TRUE(table->item(row, Name)->font().bold());
    EXPECT_EQ(table->item(row, Name)->flags(), Qt::NoItemFlags);
    const std::pair<int, const char*> captions[] = {{SellButton, "Sprzedaj"}, {BuyButton, "Kup"}, {Delete, "Usuń"}};
    for (const auto& [column, caption] : captions) {
        TableWidgetButton* b = button(row, column);
        ASSERT_NE(b, nullptr) << column;
        EXPECT_EQ(b->text(), QString::fromUtf8(caption));
        EXPECT_EQ(b->properties["name"], "BETAMED");
        EXPECT_EQ(b->properties["ticker"], "BTM");
        EXPECT_EQ(b->properties["source"], "shrs");
        EXPECT_TRUE(b->isEnabled());
        EXPECT_EQ(table->columnWidth(column), 90) << column;
    }
    // The live cells wait empty, in their base look.
    EXPECT_EQ(cellText(row, Last), "");
    EXPECT_EQ(background(table->item(row, BidLimit)), QColor(255, 230, 230));
    EXPECT_EQ(background(table->item(row, AskLimit)), QColor(230, 230, 255));
}

TEST_F(BossaFastOrdersTest, PortfolioListCannotBeEditedFromThePage)
{
    share("GAMMA", "GMM");
    held("GAMMA", "GMM", 10, 5.0f);
    _Page->fastOrdersSetComboBox->setCurrentText("Portfel - Bossa Akcje");
    deliver();
    const int row = rowOf("GAMMA");
    ASSERT_GE(row, 0);
    EXPECT_FALSE(button(row, Delete)->isEnabled());
    EXPECT_FALSE(_Page->addToSetWidget->isEnabled());
}

TEST_F(BossaFastOrdersTest, DeletingTheLastMemberEmptiesTheTable)
{
    listed({{"ALFAPOL", "ALF"}});
    ASSERT_EQ(_Page->fastOrdersTableWidget->rowCount(), 1);
    button(0, Delete)->click();
    deliver();
    EXPECT_EQ(_Page->fastOrdersTableWidget->rowCount(), 0);
}

// The broker names a security exactly: "alfapol" is another security than ALFAPOL, and its
// snapshot leaves ALFAPOL's row alone.
TEST_F(BossaFastOrdersTest, LiveCellsShowTheSnapshot)
{
    listed({{"ALFAPOL", "ALF"}});
    apply({snapshot("ALFAPOL", lastPrice(10.5, 10.0, "09:01:02")), snapshot("ALFAPOL", bidAsk(10.25, 1500, 10.75, 200)),
           snapshot("alfapol", lastPrice(99.0, 10.0, "09:05:00"))});
    const int row = rowOf("ALFAPOL");
    EXPECT_EQ(cellText(row, Time), "09:01:02");
    EXPECT_EQ(cellText(row, Last), "10.50");
    EXPECT_EQ(cellText(row, Change), "5.00%");
    EXPECT_EQ(_Page->fastOrdersTableWidget->item(row, Change)->foreground().color(), QColor(Qt::darkGreen));
    EXPECT_EQ(cellText(row, BidCount), "3");
    EXPECT_EQ(cellText(row, BidVol), QString::fromUtf8("1\u00a0500"));
    EXPECT_EQ(cellText(row, BidLimit), "10.25");
    EXPECT_EQ(cellText(row, AskCount), "4");
    EXPECT_EQ(cellText(row, AskVol), "200");
    EXPECT_EQ(cellText(row, AskLimit), "10.75");
}

TEST_F(BossaFastOrdersTest, ChangeColourFollowsItsSignAndNeedsAReference)
{
    struct Case
    {
        double last, reference;
        const char* text;
        QColor colour;
    };
    const Case cases[] = {
        {9.0, 10.0, "-10.00%", QColor(Qt::red)},
        {10.0, 10.0, "0.00%", QColor(Qt::black)},
        {11.0, 10.0, "10.00%", QColor(Qt::darkGreen)},
        {11.0, 0.0, "", QColor(Qt::black)},
    };
    listed({{"ALFAPOL", "ALF"}});
    const int row = rowOf("ALFAPOL");
    for (const Case& c : cases) {
        apply({snapshot("ALFAPOL", lastPrice(c.last, c.reference))});
        EXPECT_EQ(cellText(row, Change), c.text) << c.last << " " << c.reference;
        EXPECT_EQ(_Page->fastOrdersTableWidget->item(row, Change)->foreground().color(), c.colour) << c.last;
    }
}

TEST_F(BossaFastOrdersTest, MarketOrderLimitsShowTheirCodes)
{
    const std::pair<double, const char*> cases[] = {{-1, "PKC"}, {-2, "PCR"}, {-3, "PKCO"}, {12.3, "12.30"}};
    listed({{"ALFAPOL", "ALF"}});
    const int row = rowOf("ALFAPOL");
    for (const auto& [limit, text] : cases) {
        apply({snapshot("ALFAPOL", bidAsk(limit, 10, limit, 10))});
        EXPECT_EQ(cellText(row, BidLimit), text);
        EXPECT_EQ(cellText(row, AskLimit), text);
    }
}

TEST_F(BossaFastOrdersTest, ChangedCellIsHighlightedForOneSecond)
{
    DrivenMonotonicClockScope clock;
    QTableWidgetItem* price = justChangedPrice();
    EXPECT_EQ(background(price), QColor(230, 230, 230));
    MonotonicClock::advance(999);
    _Tab->clearExpiredHighlights();
    EXPECT_EQ(background(price), QColor(230, 230, 230));
    MonotonicClock::advance(1);
    _Tab->clearExpiredHighlights();
    EXPECT_EQ(background(price), QColor(255, 255, 255));
}

TEST_F(BossaFastOrdersTest, SameValuesAgainHighlightNothing)
{
    DrivenMonotonicClockScope clock;
    listed({{"ALFAPOL", "ALF"}});
    const int row = rowOf("ALFAPOL");
    // A falling price (a negative change with its per-cent sign) and volumes the locale groups.
    const auto first = {snapshot("ALFAPOL", lastPrice(9.5, 10.0)), snapshot("ALFAPOL", bidAsk(9.4, 12500, 9.6, 4000))};
    apply(first);
    MonotonicClock::advance(1000);
    _Tab->clearExpiredHighlights();
    apply(first);
    QTableWidget* table = _Page->fastOrdersTableWidget;
    const std::pair<int, QColor> base[] = {{Time, QColor(255, 255, 255)},     {Last, QColor(255, 255, 255)},
                                           {Change, QColor(255, 255, 255)},   {BidCount, QColor(255, 230, 230)},
                                           {BidVol, QColor(255, 230, 230)},   {BidLimit, QColor(255, 230, 230)},
                                           {AskCount, QColor(230, 230, 255)}, {AskVol, QColor(230, 230, 255)},
                                           {AskLimit, QColor(230, 230, 255)}};
    for (const auto& [column, colour] : base)
        EXPECT_EQ(background(table->item(row, column)), colour) << column;
}

// True when one of the notices the spy recorded covers the cell.
bool noticeCovers(const QSignalSpy& notices, int row, int column)
{
    for (const QList<QVariant>& notice : notices) {
        const QModelIndex first = notice.at(0).toModelIndex();
        const QModelIndex last = notice.at(1).toModelIndex();
        if (first.row() <= row && row <= last.row() && first.column() <= column && column <= last.column())
            return true;
    }
    return false;
}

TEST_F(BossaFastOrdersTest, ViewHearsOfABatchThatChangedCellsAndOfNoOther)
{
    listed({{"ALFAPOL", "ALF"}, {"BETAMED", "BTM"}});
    const int row = rowOf("BETAMED");
    QSignalSpy notices(_Page->fastOrdersTableWidget->model(), &QAbstractItemModel::dataChanged);
    apply({snapshot("BETAMED", lastPrice(10.5, 10.0)), snapshot("BETAMED", bidAsk(10.25, 1500, 10.75, 200))});
    for (int column : {Time, Last, Change, BidVol, BidLimit, AskCount, AskLimit})
        EXPECT_TRUE(noticeCovers(notices, row, column)) << column;
    notices.clear();
    apply({snapshot("BETAMED", lastPrice(10.5, 10.0)), snapshot("BETAMED", bidAsk(10.25, 1500, 10.75, 200))});
    EXPECT_EQ(notices.count(), 0);
}

TEST_F(BossaFastOrdersTest, EndingHighlightReachesTheView)
{
    DrivenMonotonicClockScope clock;
    QTableWidgetItem* price = justChangedPrice();
    const int row = price->row();
    ASSERT_EQ(background(price), QColor(230, 230, 230));

    QSignalSpy notices(_Page->fastOrdersTableWidget->model(), &QAbstractItemModel::dataChanged);
    MonotonicClock::advance(999);
    _Tab->clearExpiredHighlights();
    EXPECT_EQ(notices.count(), 0);
    MonotonicClock::advance(1);
    _Tab->clearExpiredHighlights();
    EXPECT_EQ(background(price), QColor(255, 255, 255));
    EXPECT_TRUE(noticeCovers(notices, row, Last));
}

TEST_F(BossaFastOrdersTest, ColumnsFitTheirWidestTextAfterEachBatch)
{
    listed({{"ALFAPOL", "ALF"}});
    const int row = rowOf("ALFAPOL");
    QTableWidget* table = _Page->fastOrdersTableWidget;
    const QTableWidgetItem* header = table->horizontalHeaderItem(BidVol);
    const int headerWidth = QFontMetrics(header->font()).horizontalAdvance(QStringLiteral("Wol. K."));

    apply({snapshot("ALFAPOL", bidAsk(10.0, 1234567, 10.5, 10))});
    const QTableWidgetItem* volume = table->item(row, BidVol);
    ASSERT_EQ(volume->text(), QString::fromUtf8("1\u00a0234\u00a0567"));
    const int volumeWidth = QFontMetrics(volume->font()).horizontalAdvance(QString::fromUtf8("1\u00a0234\u00a0567"));
    ASSERT_GT(volumeWidth, headerWidth);
    EXPECT_EQ(table->columnWidth(BidVol), volumeWidth + 14);

    // A narrower volume gives the column back to its header.
    apply({snapshot("ALFAPOL", bidAsk(10.0, 5, 10.5, 10))});
    EXPECT_EQ(table->columnWidth(BidVol), headerWidth + 20);
}

// A batch that leaves a column's cells alone still fits the column to a text written in between.
TEST_F(BossaFastOrdersTest, ColumnFitsACellRewrittenBetweenBatches)
{
    listed({{"ALFAPOL", "ALF"}});
    const int row = rowOf("ALFAPOL");
    QTableWidget* table = _Page->fastOrdersTableWidget;
    apply({snapshot("ALFAPOL", bidAsk(10.0, 5, 10.5, 10))});
    QTableWidgetItem* result = table->item(row, Result);
    const QString wide = QStringLiteral("WWWWWWWWWWWWWWWWWWWW");
    result->setText(wide);
    // Without a held position the batch writes no result.
    apply({snapshot("ALFAPOL", bidAsk(10.0, 6, 10.5, 10))});
    ASSERT_EQ(result->text(), wide);
    EXPECT_EQ(table->columnWidth(Result), QFontMetrics(result->font()).horizontalAdvance(wide) + 14);
}

TEST_F(BossaFastOrdersTest, SortedByALiveColumnEverySecurityKeepsItsOwnValues)
{
    listed({{"ALFAPOL", "ALF"}, {"BETAMED", "BTM"}});
    QTableWidget* table = _Page->fastOrdersTableWidget;
    apply({snapshot("ALFAPOL", lastPrice(10.0, 10.0)), snapshot("BETAMED", lastPrice(20.0, 20.0))});
    table->sortItems(Last, Qt::AscendingOrder);
    ASSERT_EQ(cellText(0, Name), "ALFAPOL");

    // The batch turns the order round: each price must still land beside its own name and change.
    apply({snapshot("ALFAPOL", lastPrice(30.0, 10.0)), snapshot("BETAMED", lastPrice(15.0, 20.0))});
    EXPECT_EQ(cellText(0, Name), "BETAMED");
    EXPECT_EQ(cellText(0, Last), "15.00");
    EXPECT_EQ(cellText(0, Change), "-25.00%");
    EXPECT_EQ(cellText(1, Name), "ALFAPOL");
    EXPECT_EQ(cellText(1, Last), "30.00");
    EXPECT_EQ(cellText(1, Change), "200.00%");
    EXPECT_TRUE(table->isSortingEnabled());
}

TEST_F(BossaFastOrdersTest, AutomaticBuyQuantityLeavesTheCommission)
{
    listed({{"ALFAPOL", "ALF"}});
    _Page->automaticalBuyAmountRadioButton->setChecked(true);
    _Page->maxBuyValueLineEdit->setText("1000");
    _Page->buyCalcWithCommissionCheckBox->setChecked(true);
    // 1000 less the minimum commission of 5 (0.39% is 3.90) buys 99 at 10.00; 50 are offered.
    apply({snapshot("ALFAPOL", bidAsk(9.9, 100, 10.0, 50))});
    EXPECT_EQ(cellText(rowOf("ALFAPOL"), BuyQty), "99 (-49)");
}

TEST_F(BossaFastOrdersTest, SellQuantityIsCappedByTheHeldAmount)
{
    struct Case
    {
        const char* rule;
        const char* fixed;
        const char* expected;
    };
    const Case cases[] = {{"all", "", "300"}, {"fixed", "1000", "300"}, {"fixed", "120", "120"}};
    share("ALFAPOL", "ALF");
    fastOrdersMember("ALFAPOL", "ALF");
    held("ALFAPOL", "ALF", 300, 10.0f);
    chooseAccount(SharesAccountNumber);
    _Tab->updateFastOrdersList();
    const int row = rowOf("ALFAPOL");
    for (const Case& c : cases) {
        if (std::string(c.rule) == "all")
            _Page->sellAllRadioButton->setChecked(true);
        else
            _Page->fixedSellAmountRadioButton->setChecked(true);
        _Page->fixedSellAmountLineEdit->setText(c.fixed);
        apply({snapshot("ALFAPOL", bidAsk(11.0, 500, 11.5, 500))});
        EXPECT_EQ(cellText(row, SellQty), c.expected) << c.rule << " " << c.fixed;
    }
}

TEST_F(BossaFastOrdersTest, SaleResultAtTheBestBid)
{
    share("ALFAPOL", "ALF");
    fastOrdersMember("ALFAPOL", "ALF");
    held("ALFAPOL", "ALF", 100, 10.0f);
    chooseAccount(SharesAccountNumber);
    _Tab->updateFastOrdersList();
    _Page->sellAllRadioButton->setChecked(true);
    apply({snapshot("ALFAPOL", bidAsk(11.0, 500, 11.5, 500))});
    const int row = rowOf("ALFAPOL");
    // 1100 less the cost of 1000 and the minimum commission of 5 (0.39% is 4.29): 95, 8.64% of 1100.
    EXPECT_EQ(cellText(row, SellQty), "100");
    EXPECT_EQ(cellText(row, Result), "95.00 (8.64%)");
    EXPECT_EQ(_Page->fastOrdersTableWidget->item(row, Result)->foreground().color(), QColor(Qt::darkGreen));
}

TEST_F(BossaFastOrdersTest, SaleOfAGroupedQuantityStillHasAResult)
{
    share("ALFAPOL", "ALF");
    fastOrdersMember("ALFAPOL", "ALF");
    held("ALFAPOL", "ALF", 2000, 10.0f);
    chooseAccount(SharesAccountNumber);
    _Tab->updateFastOrdersList();
    _Page->sellAllRadioButton->setChecked(true);
    apply({snapshot("ALFAPOL", bidAsk(10.0, 5000, 10.5, 500))});
    const int row = rowOf("ALFAPOL");
    // 2000 at 10.00 against a cost of 20000: the commission of 78 (0.39% of 20000) is the loss.
    EXPECT_EQ(cellText(row, SellQty), QString::fromUtf8("2\u00a0000"));
    EXPECT_EQ(cellText(row, Result), "-78.00 (-0.39%)");
    EXPECT_EQ(_Page->fastOrdersTableWidget->item(row, Result)->foreground().color(), QColor(Qt::red));
}

TEST_F(BossaFastOrdersTest, MarketBidCodeEmptiesQuantityAndResult)
{
    share("ALFAPOL", "ALF");
    fastOrdersMember("ALFAPOL", "ALF");
    held("ALFAPOL", "ALF", 100, 10.0f);
    chooseAccount(SharesAccountNumber);
    _Tab->updateFastOrdersList();
    _Page->fixedSellAmountRadioButton->setChecked(true);
    _Page->fixedSellAmountLineEdit->setText("50");
    const int row = rowOf("ALFAPOL");
    apply({snapshot("ALFAPOL", bidAsk(11.0, 500, 11.5, 500))});
    ASSERT_EQ(cellText(row, SellQty), "50");
    ASSERT_NE(cellText(row, Result), "");
    apply({snapshot("ALFAPOL", bidAsk(-1, 500, 11.5, 500))});
    EXPECT_EQ(cellText(row, SellQty), "");
    EXPECT_EQ(cellText(row, Result), "");
}

TEST_F(BossaFastOrdersTest, WithoutAPositionTheSellCellIsEmptyAndTheResultUntouched)
{
    listed({{"ALFAPOL", "ALF"}});
    chooseAccount(SharesAccountNumber);
    _Page->sellAllRadioButton->setChecked(true);
    const int row = rowOf("ALFAPOL");
    _Page->fastOrdersTableWidget->item(row, Result)->setText("earlier");
    apply({snapshot("ALFAPOL", bidAsk(11.0, 500, 11.5, 500))});
    EXPECT_EQ(cellText(row, SellQty), "");
    EXPECT_EQ(cellText(row, Result), "earlier");
}

TEST_F(BossaFastOrdersTest, UnreadableCommissionEmptiesTheCellsThatNeedItAndRepaintingResumes)
{
    share("ALFAPOL", "ALF");
    fastOrdersMember("ALFAPOL", "ALF");
    held("ALFAPOL", "ALF", 100, 10.0f);
    chooseAccount(SharesAccountNumber);
    _Tab->updateFastOrdersList();
    _Page->automaticalSellAmountRadioButton->setChecked(true);
    _Page->maxSellValueLineEdit->setText("500");
    _Page->sellCalcWithCommissionCheckBox->setChecked(true);
    _Page->automaticalBuyAmountRadioButton->setChecked(true);
    _Page->maxBuyValueLineEdit->setText("500");
    _Page->buyCalcWithCommissionCheckBox->setChecked(true);
    const int row = rowOf("ALFAPOL");
    apply({snapshot("ALFAPOL", bidAsk(10.0, 500, 10.0, 500))});
    ASSERT_EQ(cellText(row, SellQty), "49");
    ASSERT_EQ(cellText(row, BuyQty), "49");

    keepOption("commission", "abc");
    apply({snapshot("ALFAPOL", bidAsk(10.0, 500, 10.0, 500))});
    EXPECT_EQ(cellText(row, SellQty), "");
    EXPECT_EQ(cellText(row, Result), "");
    EXPECT_EQ(cellText(row, BuyQty), "");
    EXPECT_EQ(cellText(row, AskLimit), "10.00");
    EXPECT_TRUE(_Page->fastOrdersTableWidget->updatesEnabled());
    EXPECT_TRUE(_Page->fastOrdersTableWidget->isSortingEnabled());
}

TEST_F(BossaFastOrdersTest, SnapshotOfAnUnlistedSecurityIsDropped)
{
    listed({{"ALFAPOL", "ALF"}});
    apply({snapshot("OMEGA", lastPrice(10.0, 9.0))});
    EXPECT_EQ(_Page->fastOrdersTableWidget->rowCount(), 1);
    EXPECT_EQ(cellText(rowOf("ALFAPOL"), Last), "");
}

TEST_F(BossaFastOrdersTest, OneClickBuySendsALimitOrderAtTheBestAsk)
{
    listed({{"ALFAPOL", "ALF"}});
    chooseAccount(SharesAccountNumber);
    _Page->fixedBuyAmountRadioButton->setChecked(true);
    _Page->fixedBuyAmountLineEdit->setText("120");
    _Page->fastOrdersBuyOrderTypeLimitRadioButton->setChecked(true);
    apply({snapshot("ALFAPOL", bidAsk(9.9, 500, 10.05, 500))});
    broker().acceptNextOrder();
    button(rowOf("ALFAPOL"), BuyButton)->click();

    EXPECT_TRUE(_Boxes->boxes().empty());
    ASSERT_EQ(broker().count(), 1);
    const Nol::OrderRequest request = broker().captured(0);
    EXPECT_EQ(requestText(request.account, sizeof request.account), SharesAccountNumber);
    EXPECT_EQ(requestText(request.name, sizeof request.name), "ALFAPOL");
    EXPECT_EQ(request.side[0], '1');
    EXPECT_EQ(request.quantity, 120);
    EXPECT_EQ(request.priceType[0], 'L');
    EXPECT_FLOAT_EQ(request.limitPrice, 10.05f);
    EXPECT_EQ(request.validity[0], '0');
}

TEST_F(BossaFastOrdersTest, OneClickUsesTheClickedRowEvenWhenAnotherRowsTickerIsItsName)
{
    // The first row's ticker reads like the second row's name.
    listed({{"AAA", "bbb"}, {"BBB", "B2"}});
    chooseAccount(SharesAccountNumber);
    _Page->fixedBuyAmountRadioButton->setChecked(true);
    _Page->fixedBuyAmountLineEdit->setText("7");
    _Page->fastOrdersBuyOrderTypeLimitRadioButton->setChecked(true);
    apply({snapshot("AAA", bidAsk(1.0, 500, 1.5, 500)), snapshot("BBB", bidAsk(20.0, 500, 20.5, 500))});
    _Page->fastOrdersTableWidget->sortItems(Name, Qt::AscendingOrder);
    _Page->fastOrdersTableWidget->item(rowOf("AAA"), BuyQty)->setText("9999");
    broker().acceptNextOrder();
    button(rowOf("BBB"), BuyButton)->click();

    ASSERT_EQ(broker().count(), 1);
    const Nol::OrderRequest request = broker().captured(0);
    EXPECT_EQ(requestText(request.name, sizeof request.name), "BBB");
    EXPECT_FLOAT_EQ(request.limitPrice, 20.5f);
    EXPECT_EQ(request.quantity, 7);
}

TEST_F(BossaFastOrdersTest, OneClickSellOfAGroupedQuantitySendsIt)
{
    share("ALFAPOL", "ALF");
    fastOrdersMember("ALFAPOL", "ALF");
    held("ALFAPOL", "ALF", 1500, 10.0f);
    chooseAccount(SharesAccountNumber);
    _Tab->updateFastOrdersList();
    _Page->sellAllRadioButton->setChecked(true);
    _Page->fastOrdersSellOrderTypePKCRadioButton->setChecked(true);
    apply({snapshot("ALFAPOL", bidAsk(11.0, 5000, 11.5, 500))});
    const int row = rowOf("ALFAPOL");
    ASSERT_EQ(cellText(row, SellQty), QString::fromUtf8("1\u00a0500"));
    broker().acceptNextOrder();
    button(row, SellButton)->click();

    ASSERT_EQ(broker().count(), 1);
    const Nol::OrderRequest request = broker().captured(0);
    EXPECT_EQ(request.side[0], '2');
    EXPECT_EQ(request.quantity, 1500);
    EXPECT_EQ(request.priceType[0], '1');
}

TEST_F(BossaFastOrdersTest, OneClickRefusalsSendNothing)
{
    struct Case
    {
        const char* name;
        const char* account;
        bool limit, pkc;
        double bid;
        int bidVolume;
        bool sell;
        const char* text;
    };
    const Case cases[] = {
        {"no account", nullptr, true, false, 11.0, 500, false, "Nie wybrano aktywnego konta BOSSA."},
        {"futures account", FuturesAccountNumber, true, false, 11.0, 500, false,
         "Na aktualnie wybranym koncie BOSSA nie można kupić akcji."},
        {"futures account, sell", FuturesAccountNumber, true, false, 11.0, 500, true,
         "Na aktualnie wybranym koncie BOSSA nie można sprzedać akcji."},
        {"no type", SharesAccountNumber, false, false, 11.0, 500, false,
         "Nie wybrano typu zlecenia dla opcji szybkie zlecenia. Wybierz jedną z dostępnych opcji na dole okna."},
        {"market marker as price", SharesAccountNumber, true, false, -1, 500, true, "Podana cena jest niepoprawna."},
        {"shortfall in the quantity", SharesAccountNumber, true, false, 11.0, 40, true, "Niepoprawna ilość akcji."},
        {"empty quantity", SharesAccountNumber, false, true, 11.0, 500, false, "Niepoprawna ilość akcji."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        share("ALFAPOL", "ALF");
        fastOrdersMember("ALFAPOL", "ALF");
        held("ALFAPOL", "ALF", 100, 10.0f);
        if (c.account)
            chooseAccount(c.account);
        _Tab->updateFastOrdersList();
        _Page->fixedSellAmountRadioButton->setChecked(true);
        _Page->fixedSellAmountLineEdit->setText("100");
        if (c.limit) {
            _Page->fastOrdersBuyOrderTypeLimitRadioButton->setChecked(true);
            _Page->fastOrdersSellOrderTypeLimitRadioButton->setChecked(true);
        } else if (c.pkc) {
            _Page->fastOrdersBuyOrderTypePKCRadioButton->setChecked(true);
            _Page->fastOrdersSellOrderTypePKCRadioButton->setChecked(true);
        } else {
            for (QRadioButton* r : {_Page->fastOrdersBuyOrderTypeLimitRadioButton, _Page->fastOrdersBuyOrderTypePKCRadioButton,
                                    _Page->fastOrdersSellOrderTypeLimitRadioButton, _Page->fastOrdersSellOrderTypePKCRadioButton}) {
                r->setAutoExclusive(false);
                r->setChecked(false);
            }
        }
        // A fixed sell of 100 against only 40 offered at the bid shows its shortfall.
        apply({snapshot("ALFAPOL", bidAsk(c.bid, c.bidVolume, 11.5, 500))});
        broker().acceptNextOrder();
        button(rowOf("ALFAPOL"), c.sell ? SellButton : BuyButton)->click();
        ASSERT_EQ(_Boxes->boxes().size(), 1u);
        EXPECT_EQ(_Boxes->boxes()[0].title, "Błąd podczas składania zlecenia");
        EXPECT_EQ(_Boxes->boxes()[0].text, c.text);
        EXPECT_EQ(broker().count(), 0);
        _Boxes->clear();
    }
}

// A price, the best limits and the quantities and result that follow them going to other values and
// back: each time the texts, the sign's colour and the highlights are those of the values shown.
TEST_F(BossaFastOrdersTest, ValuesGoingThereAndBackShowTheirTextsEachTime)
{
    struct Step
    {
        Quote quote;
        const char* last;
        const char* change;
        QColor changeColour;
        const char* bidVolume;
        const char* bidLimit;
        const char* askLimit;
        const char* sellQuantity;
        const char* result;
        QColor resultColour;
        const char* buyQuantity;
    };
    // A fixed sale of 100 of the 300 held at 10.00: at 10.25 it brings 1025, less the cost of 1000
    // and the minimum commission of 5 (0.39% is 4.00): 20.00, 1.95% of 1025. At 9.80 it brings 980:
    // -25.00, -2.55% of 980. A fixed purchase of 250 against 200 offered at the ask lacks 50.
    const Step there{fullQuote(10.5, 10.0, 10.25, 1500, 10.75, 200), "10.50", "5.00%", QColor(Qt::darkGreen),
                     "1\u00a0500", "10.25", "10.75", "100", "20.00 (1.95%)", QColor(Qt::darkGreen), "250 (-50)"};
    const Step away{fullQuote(9.5, 10.0, 9.8, 2000, 9.9, 300), "9.50", "-5.00%", QColor(Qt::red),
                    "2\u00a0000", "9.80", "9.90", "100", "-25.00 (-2.55%)", QColor(Qt::red), "250"};
    DrivenMonotonicClockScope clock;
    heldAndListed(300, 10.0f);
    _Page->fixedSellAmountRadioButton->setChecked(true);
    _Page->fixedSellAmountLineEdit->setText("100");
    _Page->fixedBuyAmountRadioButton->setChecked(true);
    _Page->fixedBuyAmountLineEdit->setText("250");
    QTableWidget* table = _Page->fastOrdersTableWidget;
    const int row = rowOf("ALFAPOL");
    int index = 0;
    for (const Step& step : {there, away, there, away}) {
        SCOPED_TRACE(index++);
        apply({snapshot("ALFAPOL", step.quote)});
        EXPECT_EQ(cellText(row, Last), step.last);
        EXPECT_EQ(cellText(row, Change), step.change);
        EXPECT_EQ(table->item(row, Change)->foreground().color(), step.changeColour);
        EXPECT_EQ(cellText(row, BidVol), QString::fromUtf8(step.bidVolume));
        EXPECT_EQ(cellText(row, BidLimit), step.bidLimit);
        EXPECT_EQ(cellText(row, AskLimit), step.askLimit);
        EXPECT_EQ(cellText(row, SellQty), step.sellQuantity);
        EXPECT_EQ(cellText(row, Result), step.result);
        EXPECT_EQ(table->item(row, Result)->foreground().color(), step.resultColour);
        EXPECT_EQ(cellText(row, BuyQty), step.buyQuantity);
        // What changed is highlighted; the time and the order counts stayed.
        const std::pair<int, QColor> highlighted[] = {{Last, QColor(230, 230, 230)},     {Change, QColor(230, 230, 230)},
                                                      {BidVol, QColor(230, 215, 215)},   {BidLimit, QColor(230, 215, 215)},
                                                      {AskVol, QColor(215, 215, 230)},   {AskLimit, QColor(215, 215, 230)}};
        for (const auto& [column, colour] : highlighted)
            EXPECT_EQ(background(table->item(row, column)), colour) << column;
        if (index > 1) {
            const std::pair<int, QColor> resting[] = {{Time, QColor(255, 255, 255)},
                                                      {BidCount, QColor(255, 230, 230)},
                                                      {AskCount, QColor(230, 230, 255)}};
            for (const auto& [column, colour] : resting)
                EXPECT_EQ(background(table->item(row, column)), colour) << column;
        }
        // Neither the quantities nor the result are ever highlighted.
        EXPECT_EQ(background(table->item(row, SellQty)), QColor(255, 230, 230));
        EXPECT_EQ(background(table->item(row, Result)), QColor(255, 255, 255));
        EXPECT_EQ(background(table->item(row, BuyQty)), QColor(230, 230, 255));
        highlightsEnd();
    }
}

// A limit is shown as its text: a first limit is a change even at 0.00, and a price whose text
// stays the same is no change.
TEST_F(BossaFastOrdersTest, LimitChangesAsItsTextDoes)
{
    struct Step
    {
        double limit;
        const char* text;
        bool highlighted;
    };
    const Step steps[] = {{0.0, "0.00", true},    {0.0, "0.00", false},    {10.001, "10.00", true},
                          {10.004, "10.00", false}, {10.01, "10.01", true}, {10.001, "10.00", true}};
    DrivenMonotonicClockScope clock;
    listed({{"ALFAPOL", "ALF"}});
    QTableWidget* table = _Page->fastOrdersTableWidget;
    const int row = rowOf("ALFAPOL");
    for (const Step& step : steps) {
        SCOPED_TRACE(step.limit);
        apply({snapshot("ALFAPOL", bidAsk(step.limit, 100, step.limit, 100))});
        EXPECT_EQ(cellText(row, BidLimit), step.text);
        EXPECT_EQ(cellText(row, AskLimit), step.text);
        EXPECT_EQ(background(table->item(row, BidLimit)), step.highlighted ? QColor(230, 215, 215) : QColor(255, 230, 230));
        EXPECT_EQ(background(table->item(row, AskLimit)), step.highlighted ? QColor(215, 215, 230) : QColor(230, 230, 255));
        EXPECT_TRUE(table->item(row, BidLimit)->font().bold());
        highlightsEnd();
    }
}

// The volume at the best bid falls below the quantity for sale and comes back: the shortfall shows
// and goes, and a one-click sale is refused while it shows and sent once it has gone.
TEST_F(BossaFastOrdersTest, SellShortfallComesAndGoesAndTheOrderFollowsIt)
{
    struct Case
    {
        const char* name;
        int held;
        const char* fixed;
        int volumeShort;
        const char* full;
        const char* shortText;
    };
    const Case cases[] = {
        {"fixed quantity", 300, "100", 40, "100", "100 (-60)"},
        {"all held, grouped", 2000, nullptr, 1500, "2\u00a0000", "2\u00a0000 (-500)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        heldAndListed(c.held, 10.0f);
        if (c.fixed) {
            _Page->fixedSellAmountRadioButton->setChecked(true);
            _Page->fixedSellAmountLineEdit->setText(c.fixed);
        } else {
            _Page->sellAllRadioButton->setChecked(true);
        }
        _Page->fastOrdersSellOrderTypeLimitRadioButton->setChecked(true);
        const int row = rowOf("ALFAPOL");
        const int quantity = c.fixed ? std::atoi(c.fixed) : c.held;
        const int volumes[] = {5000, c.volumeShort, 5000};
        // The simulated library counts the requests of every case.
        int sent = broker().count();
        for (int volume : volumes) {
            SCOPED_TRACE(volume);
            apply({snapshot("ALFAPOL", bidAsk(11.0, volume, 11.5, 500))});
            const bool lacking = volume < quantity;
            EXPECT_EQ(cellText(row, SellQty), QString::fromUtf8(lacking ? c.shortText : c.full));
            if (lacking) {
                button(row, SellButton)->click();
                ASSERT_EQ(_Boxes->boxes().size(), 1u);
                EXPECT_EQ(_Boxes->boxes()[0].text, "Niepoprawna ilość akcji.");
                EXPECT_EQ(broker().count(), sent);
                _Boxes->clear();
                continue;
            }
            broker().acceptNextOrder();
            button(row, SellButton)->click();
            EXPECT_TRUE(_Boxes->boxes().empty());
            ASSERT_EQ(broker().count(), sent + 1);
            const Nol::OrderRequest request = broker().captured(sent);
            EXPECT_EQ(request.side[0], '2');
            EXPECT_EQ(request.quantity, quantity);
            EXPECT_FLOAT_EQ(request.limitPrice, 11.0f);
            ++sent;
        }
    }
}

// The result of a sale follows the commission options and the held amount even when the snapshot
// is the same.
TEST_F(BossaFastOrdersTest, SaleFollowsTheCommissionAndTheHeldAmount)
{
    heldAndListed(100, 10.0f);
    _Page->sellAllRadioButton->setChecked(true);
    const int row = rowOf("ALFAPOL");
    const auto same = [] { return snapshot("ALFAPOL", bidAsk(11.0, 5000, 11.5, 500)); };
    apply({same()});
    ASSERT_EQ(cellText(row, Result), "95.00 (8.64%)");
    // 1% of 1100 is 11: 89.00, 8.09% of 1100.
    keepOption("commission", "1");
    apply({same()});
    EXPECT_EQ(cellText(row, SellQty), "100");
    EXPECT_EQ(cellText(row, Result), "89.00 (8.09%)");
    // Another 100 bought at 10.00: 2200 less 2000 and 1% (22): 178.00, 8.09% of 2200.
    held("ALFAPOL", "ALF", 100, 10.0f);
    SnapshotPoster().portfolioChanged("#bossa_shares");
    deliver();
    apply({same()});
    EXPECT_EQ(cellText(row, SellQty), "200");
    EXPECT_EQ(cellText(row, Result), "178.00 (8.09%)");
}

// A quantity or result whose text something else rewrote is written again by the next snapshot,
// though its inputs stayed the same.
TEST_F(BossaFastOrdersTest, RewrittenQuantityAndResultComeBackWithTheNextSnapshot)
{
    heldAndListed(1500, 10.0f);
    _Page->sellAllRadioButton->setChecked(true);
    _Page->fixedBuyAmountRadioButton->setChecked(true);
    _Page->fixedBuyAmountLineEdit->setText("70");
    const int row = rowOf("ALFAPOL");
    const auto same = [] { return snapshot("ALFAPOL", bidAsk(11.0, 5000, 11.5, 50)); };
    apply({same()});
    // 16500 less 15000 and 0.39% of 16500 (64.35): 1435.65, 8.70% of 16500.
    const std::pair<int, QString> shown[] = {
        {SellQty, QString::fromUtf8("1\u00a0500")}, {Result, "1435.65 (8.70%)"}, {BuyQty, "70 (-20)"}};
    for (const auto& [column, text] : shown) {
        ASSERT_EQ(cellText(row, column), text) << column;
        _Page->fastOrdersTableWidget->item(row, column)->setText("x");
    }
    apply({same()});
    for (const auto& [column, text] : shown)
        EXPECT_EQ(cellText(row, column), text) << column;
}

TEST_F(BossaFastOrdersTest, ScreenshotOfLiveCells)
{
    for (const char* name : {"ALFAPOL", "BETAMED", "GAMMAPLAST"}) {
        share(name, std::string(name).substr(0, 3));
        fastOrdersMember(name, std::string(name).substr(0, 3));
    }
    held("BETAMED", "BET", 300, 20.0f);
    chooseAccount(SharesAccountNumber);
    _Page->automaticalBuyAmountRadioButton->setChecked(true);
    _Page->maxBuyValueLineEdit->setText("1000");
    _Page->sellAllRadioButton->setChecked(true);
    _Tab->updateFastOrdersList();
    apply({snapshot("ALFAPOL", lastPrice(10.5, 10.0)), snapshot("ALFAPOL", bidAsk(10.4, 1500, 10.6, 40)),
           snapshot("BETAMED", lastPrice(21.0, 22.0)), snapshot("BETAMED", bidAsk(21.0, 500, 21.2, 800)),
           snapshot("GAMMAPLAST", bidAsk(-1, 100, -2, 100))});
    // The buttons that earlier rebuilds replaced go as the event loop would take them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTabWidget window;
    window.resize(1280, 800);
    window.addTab(_Page->bossaFastOrdersTab, QString::fromUtf8("Szybkie zlecenia"));
    window.show();
    QApplication::processEvents();
    saveScreenshot(window, "bossa-fast-orders");
    window.removeTab(0);
    _Page->bossaFastOrdersTab->setParent(_Tab.get());
    const int row = rowOf("BETAMED");
    ASSERT_GE(row, 0);
    // 300 at 21.00 against a cost of 6000, less 0.39% of 6300 (24.57): 275.43, 4.37% of 6300.
    EXPECT_EQ(cellText(row, Result), "275.43 (4.37%)");
}

} // namespace
