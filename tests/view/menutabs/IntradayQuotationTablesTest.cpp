#include "QuotationTableChecks.h"
#include "../charts/ChartDatabase.h"
#include "../support/Screenshot.h"

#include "utilities/Clock.h"
#include "view/menutabs/FundsQuotationTableWidget.h"
#include "view/menutabs/FuturesQuotationTableWidget.h"
#include "view/menutabs/IndicesQuotationTableView.h"
#include "view/menutabs/QuotationTableWidgetItem.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>

#include <algorithm>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::test::QuotationTableChecks;
using boost::gregorian::date;
using boost::posix_time::ptime;
using boost::posix_time::time_duration;

namespace {

const std::vector<std::string> IndexColumns = {"name", "current_price", "net_change", "percentage_change", "open",
                                               "high", "low", "date", "time"};
const std::vector<std::string> FuturesColumns = {"name", "maturity_date", "current_price", "net_change",
                                                 "percentage_change", "open", "high", "low", "date", "time"};

std::vector<std::string> index(const std::string& name, const std::string& change, const std::string& day = "2026-12-08")
{
    return {name, "2500.5", "10", change, "2490", "2510", "2480", day, "17:00:00"};
}

std::vector<std::string> future(const std::string& name, const std::string& change, const std::string& day = "2026-12-08")
{
    return {name, "2027-03-19", "2500", "12", change, "2490", "2510", "2480", day, "17:00:00"};
}

using ShownIndices = Shown<IndicesQuotationTableView>;
using ShownFutures = Shown<FuturesQuotationTableWidget>;
using ShownFunds = Shown<FundsQuotationTableWidget>;

class IntradayTablesTest : public ::testing::Test
{
protected:
    test::PolishLocale _Polish;
    test::InImagesFolder _Images;
    FixedClockScope _Clock{warsaw(8, 17, 30)};
};

TEST_F(IntradayTablesTest, FuturesTableShowsItsColumnsAfterAPlotColumn)
{
    ShownFutures table;
    table.fillTable(rowsByPosition(FuturesColumns, {future("FW20Z26", "0.5"), future("FW20H27", "-0.25"),
                                            future("FW20M27", "0", "2026-12-04")}));
    table.resize(900, 150);
    table.show();
    Testing::saveScreenshot(table, "FuturesQuotationTableWidget");
    EXPECT_EQ(headers(table), QStringList({"", "Nazwa", "Termin wykonania", QString::fromUtf8("Wartość"), "Zmiana",
                                           "Zmiana (%)", "Otw.", "Max", "Min", "Data", "Czas"}));
    EXPECT_EQ(table.columnWidth(0), 23);
    EXPECT_EQ(table.item(0, 2)->textAlignment(), int(Qt::AlignHCenter | Qt::AlignVCenter));
    EXPECT_TRUE(table.item(0, 5)->font().bold());
    EXPECT_FALSE(table.item(0, 4)->font().bold());
    EXPECT_EQ(table.item(0, 0)->flags(), Qt::ItemIsEnabled);
    EXPECT_FALSE(table.item(0, 0)->icon().isNull());
    // The header is the widest text of "Termin wykonania"; the names are wider than "Nazwa".
    EXPECT_EQ(table.columnWidth(2), QFontMetrics(QFont()).horizontalAdvance("Termin wykonania") + 20);
    QFont bold;
    bold.setBold(true);
    EXPECT_EQ(table.columnWidth(1), std::max({QFontMetrics(bold).horizontalAdvance("FW20Z26"),
                                              QFontMetrics(bold).horizontalAdvance("FW20H27"),
                                              QFontMetrics(bold).horizontalAdvance("FW20M27")}) + 14);

    // The user sorts by the change; a refill puts new figures by position and sorts again.
    table.sortItems(5, Qt::AscendingOrder);
    table.fillTable(rowsByPosition(FuturesColumns, {future("FW20Z26", "-1"), future("FW20H27", "2"), future("FW20M27", "1")}));
    EXPECT_EQ(text(table, 0, 1), "FW20Z26");
    for (int r = 0; r < 3; ++r) {
        const auto* plot = static_cast<QuotationTableWidgetItem*>(table.item(r, 0));
        EXPECT_EQ(plot->toolTip(), QString::fromUtf8("Przejdź do analizy technicznej ") + text(table, r, 1));
        EXPECT_EQ((*table._TableData->row(plot->_RowIndex))["name"], text(table, r, 1).toStdString());
    }
}

struct Age
{
    ptime now;
    std::string day;
    QColor index;
    QColor future;
};

TEST_F(IntradayTablesTest, IndicesStayCurrentUntilNineAndFuturesUntilQuarterToNine)
{
    const std::vector<Age> cases = {
        {warsaw(8, 23, 0), "2026-12-08", Black, Black},
        {warsaw(8, 8, 45, 0), "2026-12-07", Black, Black},
        {warsaw(8, 8, 45, 1), "2026-12-07", Black, Grey},
        {warsaw(8, 9, 0, 0), "2026-12-07", Black, Grey},
        {warsaw(8, 9, 0, 1), "2026-12-07", Grey, Grey},
        {warsaw(14, 8, 30), "2026-12-11", Grey, Grey}, // Monday morning, Friday's quotation
        {warsaw(12, 10, 0), "2026-12-11", Black, Black},
        {warsaw(12, 10, 0), "2026-12-10", Grey, Grey},
        {warsaw(13, 10, 0), "2026-12-11", Black, Black},
        {warsaw(13, 10, 0), "2026-12-14", Black, Black}, // a date ahead, on a Sunday
        {warsaw(9, 10, 0), "2026-12-10", Grey, Grey},    // a date ahead, on a working day
    };
    for (const Age& c : cases) {
        FixedClockScope clock(c.now);
        ShownIndices indices;
        indices.fillTable(rowsByPosition(IndexColumns, {index("WIG20", "0", c.day)}), true);
        ShownFutures futures;
        futures.fillTable(rowsByPosition(FuturesColumns, {future("FW20Z26", "0", c.day)}));
        const std::string at = c.day + " at " + boost::posix_time::to_simple_string(c.now);
        EXPECT_EQ(colour(indices, 0, 1), c.index) << at;
        EXPECT_EQ(colour(indices, 0, 5), c.index) << at;
        EXPECT_EQ(colour(futures, 0, 6), c.future) << at;
    }
}

TEST_F(IntradayTablesTest, AFallIsRedWithASignedNetChange)
{
    std::vector<std::string> falling = index("WIG20", "-1.2");
    falling[2] = "25.3";
    ShownIndices table;
    table.setSortingEnabled(false);
    table.fillTable(rowsByPosition(IndexColumns, {falling, index("MWIG40", "0.8"), index("SWIG80", "0")}), true);
    EXPECT_EQ(text(table, 0, 2), QString("2") + QChar(0x00A0) + "500,50");
    EXPECT_EQ(text(table, 0, 3), "-25,30");
    EXPECT_EQ(text(table, 0, 4), "-1,20%");
    EXPECT_EQ((*table._TableData->row(0))["net_change"], "-25.3");
    for (int c : {2, 3, 4}) {
        EXPECT_EQ(colour(table, 0, c), Red) << c;
        EXPECT_EQ(colour(table, 1, c), Green) << c;
        EXPECT_EQ(colour(table, 2, c), Black) << c;
    }
    EXPECT_EQ(colour(table, 0, 5), Black); // the open price only by age
}

TEST_F(IntradayTablesTest, AnEmptyValueClearsWhatTheCellShowedBefore)
{
    ShownFutures futures;
    futures.fillTable(rowsByPosition(FuturesColumns, {future("FW20Z26", "0.5")}));
    std::vector<std::string> bare = future("FW20H27", "");
    bare[5] = "";
    bare[8] = "";
    futures.fillTable(rowsByPosition(FuturesColumns, {bare}));
    EXPECT_EQ(text(futures, 0, 6), "");
    EXPECT_EQ(text(futures, 0, 5), "");
    EXPECT_EQ(colour(futures, 0, 3), Black); // no change known
    EXPECT_EQ(colour(futures, 0, 6), Black); // no date: current

    ShownIndices indices;
    indices.fillTable(rowsByPosition(IndexColumns, {index("WIG20", "0.5")}), true);
    std::vector<std::string> noOpen = index("WIG30", "0.5");
    noOpen[4] = "";
    indices.fillTable(rowsByPosition(IndexColumns, {noOpen}), true);
    EXPECT_EQ(text(indices, 0, 5), "");
}

TEST_F(IntradayTablesTest, AnIndexWithoutDateFailsAndLeavesTheTableWorking)
{
    ShownIndices table;
    table.fillTable(rowsByPosition(IndexColumns, {index("WIG20", "0.5")}), true);
    EXPECT_THROW(table.fillTable(rowsByPosition(IndexColumns, {index("WIG20", "0.5"), index("WIG30", "0.5", "")}), true),
                 std::exception);
    EXPECT_EQ(table.rowCount(), 2);
    EXPECT_TRUE(table.updatesEnabled());
    EXPECT_TRUE(table.isSortingEnabled());
    EXPECT_THROW(table.fillTable(rowsByPosition(IndexColumns, {index("WIG20", "")}), true), std::exception);
}

TEST_F(IntradayTablesTest, WorldIndicesHaveNoPlotColumnAndEmptyResultsChangeNothing)
{
    ShownIndices table;
    table.fillTable(rowsByPosition(IndexColumns, {index("DAX", "0.5"), index("Nikkei", "0.5"), index("S&P 500", "0.5")}),
                    false);
    EXPECT_EQ(headers(table), QStringList({"Nazwa", QString::fromUtf8("Wartość"), "Zmiana", "Zmiana (%)", "Otw.",
                                           "Max", "Min", "Data", "Czas"}));
    EXPECT_TRUE(table.item(0, 0)->icon().isNull());
    const DataTablePtr shown = table._TableData;
    table.fillTable(std::make_shared<DataTable>(), false);
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table._TableData, shown);
    table.fillTable(rowsByPosition(IndexColumns, {index("DAX", "0.5")}), false);
    EXPECT_EQ(table.rowCount(), 1);
}

// ----- funds -----

const std::vector<std::string> InvestmentColumns = {"name", "current_price", "percentage_change_1d", "percentage_change_7d",
                                                    "percentage_change_1m", "percentage_change_3m", "percentage_change_12m",
                                                    "percentage_change_24m", "date"};

TEST_F(IntradayTablesTest, FundsShowTheirChangesWithOneOrTwoDecimals)
{
    ShownFunds table;
    table.setSortingEnabled(false);
    table.fillTable(rowsByPosition(InvestmentColumns,
                           {{"Arka Akcji", "123.45", "0.123", "-2.5", "1", "0", "15.678", "30", "2026-12-07"},
                            {"Beta", "123.45", "-0.5", "1", "1", "1", "1", "1", "2026-12-07"},
                            {QString::fromUtf8("Zażółć Obligacji").toStdString(), "12.3456", "", "1", "1", "1", "1", "1",
                             "2026-12-07"}}));
    EXPECT_EQ(headers(table), QStringList({"Nazwa", QString::fromUtf8("Wartość"), "1D", "7D", "1M", "3M", "12M", "24M",
                                           "Aktualizacja"}));
    EXPECT_EQ(text(table, 0, 2), "0,12%");
    EXPECT_EQ(colour(table, 0, 2), Green);
    EXPECT_EQ(text(table, 0, 6), "15,7%");
    EXPECT_EQ(colour(table, 0, 6), Green);
    EXPECT_EQ(text(table, 0, 3), "-2,5%");
    EXPECT_EQ(colour(table, 0, 3), Red);
    EXPECT_EQ(text(table, 0, 5), "0,0%");
    EXPECT_EQ(colour(table, 0, 5), Black);
    // The value is coloured by the day's change.
    EXPECT_EQ(text(table, 0, 1), "123,45");
    EXPECT_EQ(colour(table, 0, 1), Green);
    EXPECT_EQ(colour(table, 1, 1), Red);
    EXPECT_EQ(text(table, 2, 1), "12,3456");
    EXPECT_EQ(colour(table, 2, 1), Black);
    EXPECT_EQ(text(table, 2, 0), QString::fromUtf8("Zażółć Obligacji"));
    EXPECT_EQ(text(table, 2, 2), "");
    EXPECT_TRUE(table.item(0, 0)->font().bold());
    EXPECT_EQ(table.item(0, 8)->textAlignment(), int(Qt::AlignHCenter | Qt::AlignVCenter));

    // A fund without value or change at the same place shows nothing of the one before.
    table.fillTable(rowsByPosition(InvestmentColumns, {{"Gamma", "", "", "", "", "", "", "", "2026-12-07"}}));
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(text(table, 0, c), "") << c;

    // The year's change sorts by its number.
    table.fillTable(rowsByPosition(InvestmentColumns, {{"A", "1", "1", "1", "1", "1", "9.5", "1", "2026-12-07"},
                                               {"B", "1", "1", "1", "1", "1", "100", "1", "2026-12-07"},
                                               {"C", "1", "1", "1", "1", "1", "10.25", "1", "2026-12-07"}}));
    table.sortItems(6, Qt::AscendingOrder);
    EXPECT_EQ(QStringList({text(table, 0, 0), text(table, 1, 0), text(table, 2, 0)}), QStringList({"A", "C", "B"}));
}

TEST_F(IntradayTablesTest, PensionFundsShowTheChangeSinceTheBeginning)
{
    std::vector<std::string> columns = InvestmentColumns;
    columns[7] = "percentage_change_beginning";
    ShownFunds table;
    table.fillTable(rowsByPosition(columns, {{"OFE", "40.5", "0.1", "1", "1", "1", "1", "250.25", "2026-12-07"}}));
    EXPECT_EQ(headers(table)[7], QString::fromUtf8("Od początku"));
    EXPECT_EQ(text(table, 0, 7), "250,3%");
    const DataTablePtr shown = table._TableData;
    table.fillTable(std::make_shared<DataTable>());
    EXPECT_EQ(table._TableData, shown);
    EXPECT_EQ(table.rowCount(), 1);
}

} // namespace

namespace {

// Opens the selected instrument as the context menu would.
template <typename Table>
class Selecting : public Table
{
public:
    Selecting() : Table(nullptr) {}
    void select(const std::string& name) { this->_SelectedName = name; }
};

TEST(IntradayTablesSignals, TechnicalAnalysisNamesTheSelectedInstrumentAndItsKind)
{
    std::vector<std::string> emitted;
    auto record = [&emitted](std::string name, std::string ticker, std::string source) {
        emitted.push_back(name + "|" + ticker + "|" + source);
    };
    Selecting<IndicesQuotationTableView> indices;
    QObject::connect(&indices, &IndicesQuotationTableView::plotIconClicked, record);
    indices.select("WIG20");
    indices.goToTechnicalAnalysis(false);
    Selecting<FuturesQuotationTableWidget> futures;
    QObject::connect(&futures, &FuturesQuotationTableWidget::plotIconClicked, record);
    futures.select("FW20Z26");
    futures.goToTechnicalAnalysis(true);
    EXPECT_EQ(emitted, (std::vector<std::string>{"WIG20||inds", "FW20Z26||futr"}));
}

} // namespace
