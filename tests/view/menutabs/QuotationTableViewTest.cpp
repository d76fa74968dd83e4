#include "QuotationTableChecks.h"
#include "../charts/ChartDatabase.h"
#include "support/LogFileCapture.h"
#include "../support/Screenshot.h"

#include "utilities/Clock.h"
#include "view/menutabs/QuotationTableView.h"
#include "view/menutabs/QuotationTableWidgetItem.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <gtest/gtest.h>

#include <QFont>
#include <QHeaderView>
#include <QImage>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::test::QuotationTableChecks;
using boost::gregorian::date;
using boost::posix_time::ptime;
using boost::posix_time::time_duration;

namespace {


// An intraday quotation as the database holds it; "NULL" stores an SQL NULL.
struct Quote
{
    std::string price = "10.5";
    std::string net = "0.5";
    std::string change = "5";
    std::string volume = "1000";
    std::string turnover = "10500";
    std::string open = "10";
    std::string high = "11";
    std::string low = "9.5";
    std::string day = "2026-12-08";
    std::string time = "17:00:00";
};

std::string literal(const std::string& value)
{
    return value == "NULL" ? value : "'" + value + "'";
}

using ShownTable = Shown<QuotationTableView>;

class QuotationTableViewTest : public ::testing::Test
{
protected:
    // The database serves the whole test program: the shares go with their test.
    void TearDown() override { removeShares(); }

    void removeShares()
    {
        for (const auto& entry : _Ids) {
            db().execute(__LINE__, "DELETE FROM shares_intraday_quotations WHERE idShare = " + entry.second + ";");
            db().execute(__LINE__, "DELETE FROM shares WHERE id = " + entry.second + ";");
        }
        _Ids.clear();
    }

    std::string share(const std::string& name, const std::string& ticker, const Quote& q)
    {
        const std::string id = test::chartQuotations().addInstrument("shrs", name, ticker);
        _Ids[name] = id;
        db().execute(__LINE__, "INSERT INTO shares_intraday_quotations (idShare, current_price, net_change, "
                               "percentage_change, volume, turnover, open, high, low, date, time) VALUES ("
                                   + id + ", " + literal(q.price) + ", " + literal(q.net) + ", " + literal(q.change)
                                   + ", " + literal(q.volume) + ", " + literal(q.turnover) + ", " + literal(q.open)
                                   + ", " + literal(q.high) + ", " + literal(q.low) + ", " + literal(q.day) + ", "
                                   + literal(q.time) + ");");
        return id;
    }

    void requote(const std::string& name, const Quote& q)
    {
        db().execute(__LINE__, "UPDATE shares_intraday_quotations SET current_price = " + literal(q.price)
                                   + ", net_change = " + literal(q.net) + ", percentage_change = " + literal(q.change)
                                   + ", volume = " + literal(q.volume) + ", turnover = " + literal(q.turnover)
                                   + ", open = " + literal(q.open) + ", high = " + literal(q.high) + ", low = "
                                   + literal(q.low) + ", date = " + literal(q.day) + ", time = " + literal(q.time)
                                   + " WHERE idShare = " + _Ids[name] + ";");
    }

    // A list of instruments as the tab hands it over; an empty source is left out.
    static DataTablePtr list(const std::vector<std::tuple<std::string, std::string, std::string>>& rows)
    {
        auto table = std::make_shared<DataTable>();
        for (const auto& [name, ticker, source] : rows) {
            DataRow* row = table->addRow();
            (*row)["name"] = name;
            (*row)["ticker"] = ticker;
            if (!source.empty())
                (*row)["source"] = source;
        }
        return table;
    }

    static QuotationDataServer& db() { return test::chartDatabase(); }

    static int rowOf(const QTableWidget& table, const QString& name)
    {
        for (int r = 0; r < table.rowCount(); ++r) {
            if (table.item(r, 1) && table.item(r, 1)->text() == name)
                return r;
        }
        return -1;
    }

    test::DatabaseFirst _Database;
    test::PolishLocale _Polish;
    test::InImagesFolder _Images;
    FixedClockScope _Clock{warsaw(8, 17, 30)};
    std::map<std::string, std::string> _Ids;
};

const QStringList SharesHeaders = {"", "Nazwa", "Ticker", "Kurs", QString::fromUtf8("Zmiana (zł)"), "Zmiana (%)", "Wolumen",
                                   QString::fromUtf8("Obrót"), "Otw.", "Max", "Min", "Data", "Czas Ost. Tr."};

TEST_F(QuotationTableViewTest, ColumnsFollowTheKindOfList)
{
    share("QTV_L1", "QL1", Quote());
    ShownTable shares;
    shares.updateRow(list({{"QTV_L1", "QL1", ""}}), "shrs");
    EXPECT_EQ(headers(shares), SharesHeaders);

    db().execute(__LINE__, "INSERT INTO currency (name) VALUES ('QTV_USD');");
    db().execute(__LINE__, "INSERT INTO currency_intraday_quotations (idCurrency, bid_price, bid_percentage_change, "
                           "ask_price, ask_percentage_change, date, time) SELECT id, 3.9, -0.5, 4.1, 0.3, '2026-12-08', "
                           "'17:00:00' FROM currency WHERE name = 'QTV_USD';");
    ShownTable currencies;
    currencies.updateRow(list({{"QTV_USD", "", ""}}), "curr");
    EXPECT_EQ(headers(currencies), QStringList({"Nazwa", "Kupno (Bid)", "Zmiana (%)", QString::fromUtf8("Sprzedaż (Ask)"),
                                                "Zmiana (%)", "Data", "Czas Ost. Tr."}));
    // A fall of the bid colours only the bid's change; the rest by the quotation's age.
    EXPECT_EQ(text(currencies, 0, 2), "-0,50%");
    EXPECT_EQ(colour(currencies, 0, 2), Red);
    EXPECT_EQ(colour(currencies, 0, 4), Green);
    EXPECT_EQ(colour(currencies, 0, 1), Black);

    db().execute(__LINE__, "INSERT INTO avg_nbp (country, name) VALUES ('QTV_Kraj', 'QTV_EUR');");
    db().execute(__LINE__, "INSERT INTO avg_nbp_intraday_quotations (idAvgNbp, current_price, percentage_change, date) "
                           "SELECT id, 4.2, 0, '2026-12-08' FROM avg_nbp WHERE name = 'QTV_EUR';");
    ShownTable rates;
    rates.updateRow(list({{"QTV_EUR", "", ""}}), "anbp");
    EXPECT_EQ(headers(rates), QStringList({"Kraj", "Nazwa", "Kurs", "Zmiana (%)", "Data"}));
    EXPECT_EQ(text(rates, 0, 0), "QTV_Kraj");

    ShownTable unquoted;
    unquoted.updateRow(list({{"QTV_NONE1", "QN1", "shrs"}, {"QTV_NONE2", "", "inds"}}), "");
    EXPECT_EQ(headers(unquoted), QStringList({"", "Nazwa", "Ticker"}));
    EXPECT_EQ(text(unquoted, 0, 2), "QN1");
    EXPECT_EQ(colour(unquoted, 0, 1), Grey); // no date
}

TEST_F(QuotationTableViewTest, ChangesColourPricesAndAFallSignsTheNetChange)
{
    Quote falling;
    falling.change = "-1.2";
    falling.net = "25.3";
    falling.volume = "1234567";
    falling.turnover = "3000000000";
    share("QTV_DOWN", "QDN", falling);
    Quote rising;
    rising.change = "0.75";
    share("QTV_UP", "QUP", rising);
    Quote flat;
    flat.change = "0";
    flat.net = "0";
    share("QTV_FLAT", "QFL", flat);
    Quote stale;
    stale.change = "-3";
    stale.day = "2026-12-04";
    share("QTV_OLD", "QOL", stale);

    ShownTable table;
    table.updateRow(list({{"QTV_DOWN", "QDN", ""}, {"QTV_UP", "QUP", ""}, {"QTV_FLAT", "QFL", ""}, {"QTV_OLD", "QOL", ""}}),
                    "shrs");
    table.resize(1000, 200);
    table.show();
    Testing::saveScreenshot(table, "QuotationTableView_shares");

    const int down = rowOf(table, "QTV_DOWN");
    EXPECT_EQ(text(table, down, 3), "10,50");
    EXPECT_EQ(text(table, down, 4), "-25,30");
    EXPECT_EQ(text(table, down, 5), "-1,20%");
    for (int c : {3, 4, 5})
        EXPECT_EQ(colour(table, down, c), Red) << c;
    EXPECT_EQ(text(table, down, 6), QString("1") + Group + "234" + Group + "567");
    EXPECT_EQ(text(table, down, 7), QString("3") + Group + "000" + Group + "000" + Group + "000");
    for (int c : {1, 2, 6, 7, 8, 11, 12})
        EXPECT_EQ(colour(table, down, c), Black) << c;
    const int index = static_cast<QuotationTableWidgetItem*>(table.item(down, 0))->_RowIndex;
    EXPECT_EQ((*table._TableData->row(index))["net_change"], "-25.3");

    const int up = rowOf(table, "QTV_UP");
    for (int c : {3, 4, 5})
        EXPECT_EQ(colour(table, up, c), Green) << c;
    EXPECT_EQ(text(table, up, 4), "0,50");
    const int flatRow = rowOf(table, "QTV_FLAT");
    for (int c : {3, 4, 5})
        EXPECT_EQ(colour(table, flatRow, c), Black) << c;
    // An old quotation keeps the colour of its change on the prices and greys the rest.
    const int old = rowOf(table, "QTV_OLD");
    EXPECT_EQ(colour(table, old, 3), Red);
    for (int c : {1, 2, 6, 7, 8, 11, 12})
        EXPECT_EQ(colour(table, old, c), Grey) << c;

    // Weight and alignment by column.
    EXPECT_TRUE(table.item(up, 1)->font().bold());
    EXPECT_TRUE(table.item(up, 3)->font().bold());
    EXPECT_TRUE(table.item(up, 5)->font().bold());
    EXPECT_FALSE(table.item(up, 2)->font().bold());
    EXPECT_FALSE(table.item(up, 6)->font().bold());
    EXPECT_EQ(table.item(up, 1)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(table.item(up, 2)->textAlignment(), int(Qt::AlignHCenter | Qt::AlignVCenter));
    EXPECT_EQ(table.item(up, 3)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(table.item(up, 0)->flags(), Qt::ItemIsEnabled);
    EXPECT_EQ(table.item(up, 3)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    EXPECT_FALSE(table.item(up, 0)->icon().isNull());
}

struct Age
{
    ptime now;
    std::string day;
    QColor colour;
};

TEST_F(QuotationTableViewTest, QuotationsTurnGreyWhenNoLongerCurrent)
{
    share("QTV_AGE", "QAG", Quote());
    const std::vector<Age> cases = {
        {warsaw(8, 23, 59), "2026-12-08", Black},   // today, at any hour
        {warsaw(8, 9, 0, 0), "2026-12-07", Black},  // yesterday up to 09:00:00
        {warsaw(8, 9, 0, 1), "2026-12-07", Grey},
        {warsaw(8, 8, 0), "2026-12-04", Grey},      // an older working day
        {warsaw(12, 12, 0), "2026-12-11", Black},   // Friday's, through the weekend
        {warsaw(12, 12, 0), "2026-12-10", Grey},
        {warsaw(13, 20, 0), "2026-12-11", Black},
        {warsaw(14, 8, 0), "2026-12-11", Grey},     // but not on Monday
        {warsaw(8, 12, 0), "", Grey},
    };
    for (const Age& c : cases) {
        Quote q;
        q.day = c.day;
        requote("QTV_AGE", q);
        FixedClockScope clock(c.now);
        ShownTable table;
        table.updateRow(list({{"QTV_AGE", "QAG", ""}}), "shrs");
        EXPECT_EQ(colour(table, 0, 8), c.colour) << c.day << " at " << boost::posix_time::to_simple_string(c.now);
        EXPECT_EQ(colour(table, 0, 1), c.colour) << c.day;
    }
}

TEST_F(QuotationTableViewTest, PlotIconsFollowTheirRowsWhenTheUserReSorts)
{
    Quote q;
    for (const auto& [name, change] : std::vector<std::pair<std::string, std::string>>{
             {"QTV_S1", "1"}, {"QTV_S2", "-2"}, {"QTV_S3", "3"}}) {
        q.change = change;
        share(name, name.substr(4), q);
    }
    ShownTable table;
    const DataTablePtr shares = list({{"QTV_S1", "S1", ""}, {"QTV_S2", "S2", ""}, {"QTV_S3", "S3", ""}});
    table.updateRow(shares, "shrs");
    table.sortItems(5, Qt::DescendingOrder);
    q.change = "9";
    requote("QTV_S2", q);
    table.updateRow(shares, "shrs");

    EXPECT_EQ(text(table, 0, 1), "QTV_S2"); // the refill sorted by the user's column
    for (int r = 0; r < table.rowCount(); ++r) {
        const auto* plot = static_cast<QuotationTableWidgetItem*>(table.item(r, 0));
        EXPECT_EQ(plot->toolTip(), QString::fromUtf8("Przejdź do analizy technicznej ") + text(table, r, 1));
        EXPECT_EQ((*table._TableData->row(plot->_RowIndex))["name"], text(table, r, 1).toStdString());
    }
}

TEST_F(QuotationTableViewTest, AnEmptyListRemovesTheRowsAndKeepsHeaderAndData)
{
    share("QTV_E1", "QE1", Quote());
    ShownTable table;
    table.updateRow(list({{"QTV_E1", "QE1", ""}}), "shrs");
    const DataTablePtr shown = table._TableData;
    table.updateRow(std::make_shared<DataTable>(), "shrs");
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_EQ(headers(table), SharesHeaders);
    EXPECT_EQ(table._TableData, shown);
}

TEST_F(QuotationTableViewTest, ARowThatFailsIsLoggedAndTheOthersAreFilled)
{
    Quote broken;
    broken.volume = "NULL";
    share("QTV_N1", "QN1", broken);
    share("QTV_N2", "QN2", Quote());
    LogFileCapture log;
    ShownTable table;
    table.updateRow(list({{"QTV_N1", "QN1", ""}, {"QTV_N2", "QN2", ""}}), "shrs");

    const std::string line = "QuotationTableView::updateRow()bad lexical cast: source type value could not be "
                             "interpreted as target";
    EXPECT_EQ(log.lines(), std::vector<std::string>{line});
    EXPECT_EQ(log.takeGeneralEntries(), std::vector<std::string>{line});
    EXPECT_EQ(text(table, 0, 5), "5,00%");
    EXPECT_EQ(text(table, 0, 6), "");
    EXPECT_EQ(table.item(0, 8), nullptr); // the row ends at the volume
    EXPECT_EQ(text(table, 1, 12), "17:00:00");
}

TEST_F(QuotationTableViewTest, AMixedListReadsEveryCellByItsHeader)
{
    db().execute(__LINE__, "INSERT INTO currency (name) VALUES ('QTV_CHF');");
    db().execute(__LINE__, "INSERT INTO currency_intraday_quotations (idCurrency, bid_price, bid_percentage_change, "
                           "ask_price, ask_percentage_change, date, time) SELECT id, 4.4, 0.1, 4.6, 0.1, '2026-12-08', "
                           "'16:00:00' FROM currency WHERE name = 'QTV_CHF';");
    Quote q;
    q.price = "55.5";
    share("QTV_M1", "QM1", q);
    ShownTable table;
    table.setSortingEnabled(false);
    table.updateRow(list({{"QTV_CHF", "", "curr"}, {"QTV_M1", "QM1", "shrs"}, {"QTV_M2", "QM2", "shrs"}}), "");

    EXPECT_EQ(headers(table), SharesHeaders);
    EXPECT_EQ(text(table, 0, 1), "QTV_CHF");
    EXPECT_EQ(text(table, 0, 11), "2026-12-08");
    EXPECT_EQ(text(table, 1, 3), "55,50");
    EXPECT_EQ(text(table, 1, 12), "17:00:00");
    EXPECT_EQ(text(table, 2, 2), "QM2");
    EXPECT_EQ(text(table, 2, 3), "");

    // The unquoted share now sits where the quoted one was: nothing of the other one stays.
    table.updateRow(list({{"QTV_CHF", "", "curr"}, {"QTV_M2", "QM2", "shrs"}, {"QTV_M1", "QM1", "shrs"}}), "");
    EXPECT_EQ(text(table, 1, 1), "QTV_M2");
    for (int c = 3; c <= 12; ++c)
        EXPECT_EQ(text(table, 1, c), "") << c;
}

// ----- one share's live quotation -----

class SingleQuotationTest : public QuotationTableViewTest
{
protected:
    void SetUp() override
    {
        Quote q;
        q.price = "20";
        share("QTV_U1", "QU1", q);
        q.price = "30";
        share("QTV_U2", "QU2", q);
        q.price = "40";
        share("QTV_U3", "QU3", q);
        _Table.updateRow(list({{"QTV_U1", "QU1", ""}, {"QTV_U2", "QU2", ""}, {"QTV_U3", "QU3", ""}}), "shrs");
    }

    std::vector<QStringList> allTexts() const
    {
        std::vector<QStringList> rows;
        for (int r = 0; r < _Table.rowCount(); ++r) {
            QStringList row;
            for (int c = 1; c < _Table.columnCount(); ++c)
                row << text(_Table, r, c);
            rows.push_back(row);
        }
        return rows;
    }

    ShownTable _Table;
};

TEST_F(SingleQuotationTest, NothingChangesWithoutATickerOrForAShareNotShown)
{
    share("QTV_U9", "QU9", Quote());
    const auto before = allTexts();
    Quote q;
    q.price = "99";
    q.time = "17:10:00";
    requote("QTV_U1", q);
    _Table.updateSingleQuotation("QTV_U1", "", "shrs");
    _Table.updateSingleQuotation("QTV_U9", "QU9", "shrs");
    EXPECT_EQ(allTexts(), before);
}

struct Update
{
    std::string day;
    std::string time;
    bool rewritten;
};

TEST_F(SingleQuotationTest, AnOlderQuotationOfTheSameDayDoesNotOverwriteTheRow)
{
    // The row shows 17:00:00 of 2026-12-08.
    const std::vector<Update> cases = {
        {"2026-12-08", "16:59:59", false},
        {"2026-12-08", "17:00:00", true},
        {"2026-12-07", "17:30:00", true}, // another day, even an earlier one
        {"2026-12-09", "09:00:00", true},
    };
    for (const Update& c : cases) {
        removeShares();
        SetUp();
        Quote q;
        q.price = "21.5";
        q.day = c.day;
        q.time = c.time;
        requote("QTV_U1", q);
        _Table.updateSingleQuotation("QTV_U1", "QU1", "shrs");
        const int r = rowOf(_Table, "QTV_U1");
        EXPECT_EQ(text(_Table, r, 3), c.rewritten ? "21,50" : "20,00") << c.day << " " << c.time;
        EXPECT_EQ(text(_Table, r, 12), QString::fromStdString(c.rewritten ? c.time : "17:00:00"));
    }
}

TEST_F(SingleQuotationTest, ANameShownInAnotherCaseIsFoundAndRewritten)
{
    db().execute(__LINE__, "UPDATE shares SET name = 'qtv_u2' WHERE id = " + _Ids["QTV_U2"] + ";");
    Quote q;
    q.price = "31";
    q.time = "16:00:00"; // earlier than shown, but the guard needs the same name text
    requote("QTV_U2", q);
    _Table.updateSingleQuotation("qtv_u2", "QU2", "shrs");
    const int r = rowOf(_Table, "QTV_U2");
    EXPECT_EQ(text(_Table, r, 3), "31,00");
    EXPECT_EQ(text(_Table, r, 1), "QTV_U2"); // the name cell is only coloured
}

TEST_F(SingleQuotationTest, AFallIsRedAndAnEmptyValueKeepsTheOldCell)
{
    Quote q;
    q.price = "18";
    q.net = "2";
    q.change = "-10";
    q.volume = "";
    q.day = "2026-12-04"; // an old quotation: its cells turn grey
    requote("QTV_U1", q);
    _Table.updateSingleQuotation("QTV_U1", "QU1", "shrs");
    const int r = rowOf(_Table, "QTV_U1");
    EXPECT_EQ(text(_Table, r, 3), "18,00");
    EXPECT_EQ(text(_Table, r, 4), "-2,00");
    EXPECT_EQ(text(_Table, r, 5), "-10,00%");
    for (int c : {3, 4, 5})
        EXPECT_EQ(colour(_Table, r, c), Red) << c;
    EXPECT_EQ(text(_Table, r, 6), QString("1") + Group + "000");
    EXPECT_EQ(colour(_Table, r, 6), Black);
    EXPECT_EQ(colour(_Table, r, 7), Grey);
    EXPECT_EQ(text(_Table, r, 11), "2026-12-04");
}

TEST_F(SingleQuotationTest, EveryValueLandsInTheSharesOwnRowWhenTheTableIsSortedByIt)
{
    _Table.sortItems(3, Qt::AscendingOrder); // by price: U1 first
    Quote q;
    q.price = "50";
    q.volume = "7777";
    q.time = "17:05:00";
    requote("QTV_U1", q);
    _Table.updateSingleQuotation("QTV_U1", "QU1", "shrs");
    const int r = rowOf(_Table, "QTV_U1");
    EXPECT_EQ(r, 2); // sorted after the price rose
    EXPECT_EQ(text(_Table, r, 3), "50,00");
    EXPECT_EQ(text(_Table, r, 6), "7" + QString(Group) + "777");
    EXPECT_EQ(text(_Table, r, 12), "17:05:00");
    for (const QString& other : {QString("QTV_U2"), QString("QTV_U3")})
        EXPECT_EQ(text(_Table, rowOf(_Table, other), 6), QString("1") + Group + "000") << other.toStdString();
}

} // namespace

namespace {

class Selecting : public QuotationTableView
{
public:
    Selecting() : QuotationTableView(nullptr) {}
    void select(const std::string& name, const std::string& ticker, const std::string& source)
    {
        _SelectedName = name;
        _SelectedTicker = ticker;
        _SelectedSource = source;
    }
};

TEST(QuotationTableViewSignals, MenuCommandsNameTheSelectedInstrument)
{
    Selecting table;
    std::vector<std::string> emitted;
    QObject::connect(&table, &QuotationTableView::plotIconClicked,
                     [&emitted](std::string name, std::string ticker, std::string source) {
                         emitted.push_back("plot " + name + "|" + ticker + "|" + source);
                     });
    QObject::connect(&table, &QuotationTableView::goToInformationClicked,
                     [&emitted](std::string name, std::string source) {
                         emitted.push_back("information " + name + "|" + source);
                     });
    table.select("ORLEN", "PKN", "shrs");
    table.goToTechnicalAnalysis(false);
    table.select("CDPROJEKT", "CDR", "ncon");
    table.goToInformation(false);
    EXPECT_EQ(emitted, (std::vector<std::string>{"plot ORLEN|PKN|shrs", "information CDPROJEKT|ncon"}));
}

} // namespace

namespace {

// A long name is measured at its column's final width: it fits on one line there, so its row is
// as high as the others instead of keeping the second line it needed at the first, narrow width.
TEST_F(QuotationTableViewTest, RowsOfLongAndShortNamesAreEquallyHigh)
{
    share("QTV_KROTKA", "QK", Quote());
    share("QTV BARDZO DŁUGA NAZWA SPÓŁKI AKCYJNEJ", "QD", Quote());
    ShownTable shares;
    shares.updateRow(list({{"QTV_KROTKA", "QK", ""}, {"QTV BARDZO DŁUGA NAZWA SPÓŁKI AKCYJNEJ", "QD", ""}}), "shrs");
    ASSERT_EQ(2, shares.rowCount());
    const int name = rowOf(shares, QString::fromUtf8("QTV BARDZO DŁUGA NAZWA SPÓŁKI AKCYJNEJ"));
    ASSERT_GE(name, 0);
    EXPECT_GE(shares.columnWidth(1), shares.fontMetrics().horizontalAdvance(shares.item(name, 1)->text()));
    EXPECT_EQ(shares.rowHeight(0), shares.rowHeight(1));
}

// The table measures its cells its own way, and looks as the plain item delegate would show it:
// the same widths and heights, texts and colours, pixel for pixel.
TEST_F(QuotationTableViewTest, ShownAsThePlainItemDelegateShowsIt)
{
    Quote falling;
    falling.change = "-1.2";
    falling.turnover = "3000000000";
    share("QTV_DOWN", "QDN", falling);
    Quote rising;
    rising.change = "0.75";
    share("QTV BARDZO DŁUGA NAZWA", "QUP", rising);
    Quote stale;
    stale.day = "2026-12-04";
    share("QTV_OLD", "QOL", stale);
    const DataTablePtr shares =
        list({{"QTV_DOWN", "QDN", ""}, {"QTV BARDZO DŁUGA NAZWA", "QUP", ""}, {"QTV_OLD", "QOL", ""}});

    auto shot = [](QTableWidget& table, std::vector<int>& widths, std::vector<int>& heights) {
        table.resize(1000, 200);
        table.show();
        for (int c = 0; c < table.columnCount(); ++c)
            widths.push_back(table.columnWidth(c));
        for (int r = 0; r < table.rowCount(); ++r)
            heights.push_back(table.rowHeight(r));
        return table.grab().toImage();
    };
    ShownTable own;
    own.updateRow(shares, "shrs");
    std::vector<int> ownWidths, ownHeights;
    const QImage ownShot = shot(own, ownWidths, ownHeights);

    ShownTable plain;
    plain.setItemDelegate(new QStyledItemDelegate(&plain));
    plain.updateRow(shares, "shrs");
    std::vector<int> plainWidths, plainHeights;
    const QImage plainShot = shot(plain, plainWidths, plainHeights);

    EXPECT_EQ(ownWidths, plainWidths);
    EXPECT_EQ(ownHeights, plainHeights);
    EXPECT_TRUE(ownShot == plainShot);
}

// A table on a page that its window does not show is measured when the page is shown: its sizes
// then fit what it was filled with last, as those of a table filled in sight do.
TEST_F(QuotationTableViewTest, ATableFilledOnAHiddenPageFitsItsLastFillWhenShown)
{
    const std::string longName = "QTV BARDZO DŁUGA NAZWA SPÓŁKI AKCYJNEJ";
    share("QTV_KROTKA", "QK", Quote());
    share(longName, "QD", Quote());
    QTabWidget pages;
    pages.resize(1200, 400);
    auto* front = new QWidget;
    auto* back = new QWidget;
    pages.addTab(front, "front");
    pages.addTab(back, "back");
    auto* inSight = new QuotationTableView(front);
    auto* hidden = new QuotationTableView(back);
    pages.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pages));

    hidden->updateRow(list({{"QTV_KROTKA", "QK", ""}}), "shrs");
    const DataTablePtr both = list({{"QTV_KROTKA", "QK", ""}, {longName, "QD", ""}});
    hidden->updateRow(both, "shrs");
    inSight->updateRow(both, "shrs");
    pages.setCurrentWidget(back);
    ASSERT_TRUE(hidden->isVisible());

    const int name = rowOf(*hidden, QString::fromStdString(longName));
    ASSERT_GE(name, 0);
    EXPECT_GE(hidden->columnWidth(1), hidden->fontMetrics().horizontalAdvance(hidden->item(name, 1)->text()));
    EXPECT_EQ(hidden->rowHeight(0), hidden->rowHeight(1));
    ASSERT_EQ(inSight->columnCount(), hidden->columnCount());
    for (int c = 0; c < hidden->columnCount(); ++c)
        EXPECT_EQ(inSight->columnWidth(c), hidden->columnWidth(c)) << c;
    EXPECT_EQ(inSight->rowHeight(0), hidden->rowHeight(0));
}

} // namespace
