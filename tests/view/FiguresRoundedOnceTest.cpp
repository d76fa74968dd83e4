// The money figures that the pages and dialogs show, each computed from unrounded values and
// rounded once where it is shown, and each coming from one function wherever it appears.

#include "controller/PortfolioResults.h"
#include "model/DataTable.h"
#include "view/dialogs/ProfitEstimate.h"
#include "view/menutabs/QuotationTableWidgetItem.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QString>

#include <functional>
#include <string>
#include <vector>

using namespace Dazorez;

namespace {

struct Operation
{
    std::string date;
    int amount;
    const char* price;
    const char* commission;
};

DataTable operations(const std::vector<Operation>& list)
{
    DataTable rows;
    for (size_t i = 0; i < list.size(); ++i) {
        DataRow& row = *rows.addRow();
        row["id"] = std::to_string(i + 1);
        row["date"] = list[i].date;
        row["amount"] = std::to_string(list[i].amount);
        row["price"] = list[i].price;
        row["commission"] = list[i].commission;
    }
    return rows;
}

// A figure as its page shows it: two decimals.
QString shown(double value)
{
    return QString::number(value, 'f', 2);
}

// The take profit's profit after tax, with 19 % tax, as either dialog shows it.
QString afterTax(double grossProfit, float commission)
{
    // The percentage side of the gross figure does not take part in the profit.
    return shown(saleProfitFigures({grossProfit, 10.0}, commission, 0.19).profitAfterTax);
}

struct Case
{
    const char* what;
    std::function<QString()> figure;
    const char* expected;
};

class FiguresRoundedOnceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _Previous = QLocale();
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override { QLocale::setDefault(_Previous); }

private:
    QLocale _Previous;
};

} // namespace

TEST_F(FiguresRoundedOnceTest, EachFigureIsRoundedOnceFromUnroundedValues)
{
    const std::string day = "2026-12-15";
    const std::vector<Case> cases = {
        // 100 shares held since before the day, up 1.53 from 99.85 to 101.38 (1.5323 %, shown
        // 1.53 %): 100 x 1.53. From the rounded percentage it would be 152.77.
        {"day's change of shares held", [&] {
             return shown(PortfolioResults::dayChange(operations({{"2026-11-02", 100, "90.00", "5.00"}}), day,
                                                      101.38, 1.53));
         }, "153.00"},
        // Bought today at today's price: nothing gained on the day.
        {"day's change of shares bought at today's price", [&] {
             return shown(PortfolioResults::dayChange(operations({{day, 100, "101.38", "5.00"}}), day, 101.38, 1.53));
         }, "0.00"},
        // 100 held (100 x 1.53 = 153.00) and 50 bought today at 101.00 (50 x 0.38 = 19.00).
        {"day's change of old and new parcels", [&] {
             return shown(PortfolioResults::dayChange(
                 operations({{"2026-11-02", 100, "90.00", "5.00"}, {day, 50, "101.00", "5.00"}}), day, 101.38, 1.53));
         }, "172.00"},
        // A sale today takes the old parcel first: 60 old left (91.80), 50 new (19.00).
        {"day's change after a sale of the day", [&] {
             return shown(PortfolioResults::dayChange(operations({{"2026-11-02", 100, "90.00", "5.00"},
                                                                  {day, 50, "101.00", "5.00"},
                                                                  {day, -40, "101.20", "5.00"}}),
                                                      day, 101.38, 1.53));
         }, "110.80"},
        // Gross 264.56 less the commission as stored, 5.85: 258.71; 81 % of it 209.5551. The add
        // dialog's commission, 0.39 % of 1501.03 = 5.854017, unrounded would give 209.55.
        {"take profit after tax, commission as computed", [] { return afterTax(264.56, 5.854017f); }, "209.56"},
        {"take profit after tax, commission as stored", [] { return afterTax(264.56, 5.85f); }, "209.56"},
        {"activation limit", [] { return limitText("48.0"); }, "48.00"},
        {"activation limit with decimals", [] { return limitText("40.126"); }, "40.13"},
        {"exchange rate", [] { return QuotationTableWidgetItem::exchangeRateText(4.4604); }, "4.4604"},
        {"exchange rate with trailing zeros", [] { return QuotationTableWidgetItem::exchangeRateText(4.46); },
         "4.4600"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.figure().toStdString(), c.expected) << c.what;
}

TEST_F(FiguresRoundedOnceTest, ExchangeRateCellsShowTheRatesForm)
{
    // The quotation table's cell of a rate reads as the welcome page's label of the same rate.
    QuotationTableWidgetItem cell;
    cell._Precision = QuotationTableWidgetItem::ExchangeRateDecimals;
    cell.setData(Qt::DisplayRole, 4.4604);
    EXPECT_EQ(cell.data(Qt::DisplayRole).toString(), QuotationTableWidgetItem::exchangeRateText(4.4604));
}
