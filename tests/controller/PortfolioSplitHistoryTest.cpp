#include "PortfolioFixture.h"

#include "model/StopLoss.h"
#include "model/TakeProfit.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"
#include "utilities/ApplicationOptions.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <QDir>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <cstdio>
#include <map>

using namespace Dazorez;
using namespace Dazorez::Testing;

// Histories of one share with splits, reverse splits, sales before them and changes made to those
// sales afterwards. Every expected figure is worked by hand: first in, first out, each buy's
// commission shared among its units, a split converting the units held on its day.

namespace {

enum class Kind { Buy, Sell, Split, Resplit, Cancel, Edit, TakeProfitOrder, StopLossOrder };

struct Step
{
    Kind kind;
    int units; // the ratio of a split
    float price; // the limit of an instruction
    float commission;
    const char* date;
    const char* label; // names a buy or a sale; the one cancelled or edited
};

struct Case
{
    const char* what;
    std::vector<Step> steps;
    int units;
    const char* average; // holding row, recomputation and position summary alike
    const char* commission; // the buy commission still attached to what is held
    const char* worth; // the purchase value of what is held
    std::map<std::string, double> realised; // per sale
    int takeProfitUnits; // 0: none
    const char* takeProfitLimit;
    int stopLossUnits;
    const char* stopLossLimit;
    const char* refusal; // the box of the last step, or empty
};

std::vector<std::string> boxTexts(const MessageBoxRecorder& recorder)
{
    std::vector<std::string> texts;
    for (const SystemMessageBoxContent& box : recorder.boxes())
        texts.push_back(box.text);
    return texts;
}

std::string twoDecimals(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

class PortfolioSplitHistoryTest : public PortfolioTest
{
protected:
    void SetUp() override
    {
        PortfolioTest::SetUp();
        // The position summary reads the commission and tax options from ./data/settings.dat of
        // the folder current when they are first asked for: a folder of this test's own.
        static QTemporaryDir folder;
        static const bool created = [] {
            QDir(folder.path()).mkpath("data");
            ScopedCurrentDir current(folder.path().toStdString());
            ApplicationOptions::instance();
            return true;
        }();
        (void)created;
        const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
        options->set("commission", "0.39");
        options->set("min_commission", "5");
        options->set("tax", "19");
    }

    void run(const Case& c);
    std::map<std::string, std::string> _Labels; // operation ids by the steps' labels
};

void PortfolioSplitHistoryTest::run(const Case& c)
{
    ScopedMessageBoxRecorder boxes;
    std::vector<std::string> before;
    std::string recordsBefore;
    for (const Step& step : c.steps) {
        before = operations();
        recordsBefore = scalar("SELECT group_concat(idPortfolioOp || ':' || before || ':' || after) "
                               "FROM portfolios_split_operations;");
        const boost::gregorian::date day = boost::gregorian::from_simple_string(step.date);
        switch (step.kind) {
        case Kind::Buy:
            _Labels[step.label] = buy(step.units, step.price, step.commission, step.date);
            ASSERT_FALSE(_Labels[step.label].empty());
            break;
        case Kind::Sell:
            _Labels[step.label] = sell(step.units, step.price, step.commission, step.date);
            ASSERT_FALSE(_Labels[step.label].empty());
            break;
        case Kind::Split:
        case Kind::Resplit:
            _Server->addPortfolioOperation(split(step.kind == Kind::Split ? 2 : 3, step.units, step.date), true);
            break;
        case Kind::Cancel:
            _Server->cancelPortfolioOperation("#default", _Labels.at(step.label), true);
            break;
        case Kind::Edit:
            _Server->editPortfolioOperation(_Labels.at(step.label),
                                            operation(1, step.units, step.price, step.commission, step.date), true);
            break;
        case Kind::TakeProfitOrder:
            _Server->addTakeProfit(std::make_shared<TakeProfit>("#default", "KGHM", "KGH", step.price, step.units,
                                                                step.commission, day, "shrs", true, false, false, "",
                                                                false),
                                   true, true);
            break;
        case Kind::StopLossOrder:
            _Server->addStopLoss(std::make_shared<StopLoss>("#default", "KGHM", "KGH", step.price, step.units,
                                                            step.commission, day, "shrs", true, false, false, "",
                                                            false),
                                 true, true);
            break;
        }
    }

    if (*c.refusal) {
        ASSERT_EQ(boxTexts(*boxes).size(), 1u);
        EXPECT_EQ(boxTexts(*boxes)[0], c.refusal);
        // A refusal changes nothing.
        EXPECT_EQ(operations(), before);
        EXPECT_EQ(scalar("SELECT group_concat(idPortfolioOp || ':' || before || ':' || after) "
                         "FROM portfolios_split_operations;"),
                  recordsBefore);
    } else {
        EXPECT_THAT(boxTexts(*boxes), ::testing::IsEmpty());
    }

    for (const auto& [label, result] : c.realised)
        EXPECT_NEAR(_Server->getSellOperationResult(_Labels.at(label)), result, 0.005) << label;

    const StoredHolding stored = holding();
    if (c.units == 0) {
        // Nothing held: no holding row, and the history sums to nothing.
        EXPECT_FALSE(stored.exists);
        EXPECT_EQ(_Server->getAmountAtDate("KGHM", "KGH", "#default", "shrs", "2026-12-31"), "0");
        return;
    }
    ASSERT_TRUE(stored.exists);
    EXPECT_EQ(stored.amount, c.units);
    EXPECT_EQ(twoDecimals(stored.averagePrice), c.average);
    EXPECT_EQ(twoDecimals(stored.commission), c.commission);

    const DataTablePtr recomputed = _Server->computeAveragePrice("KGHM", "KGH", "#default", "shrs");
    ASSERT_EQ(recomputed->size(), 1);
    EXPECT_EQ((*recomputed->row(0))["amount"], std::to_string(c.units));
    EXPECT_EQ(twoDecimals(std::stod((*recomputed->row(0))["average_price"])), c.average);
    EXPECT_EQ(twoDecimals(std::stod((*recomputed->row(0))["commission"])), c.commission);

    const DataTablePtr summary = _Server->getPositionSummary("KGHM", "#default", "shrs");
    ASSERT_EQ(summary->size(), 1);
    EXPECT_EQ((*summary->row(0))["amount"], std::to_string(c.units));
    EXPECT_EQ(twoDecimals(std::stod((*summary->row(0))["average_price"])), c.average);
    EXPECT_EQ((*summary->row(0))["commission"], c.commission);
    EXPECT_EQ((*summary->row(0))["worth"], c.worth);

    const auto order = [this](const char* table, const char* type, int units, const char* limit,
                              const char* comparison) {
        SCOPED_TRACE(table);
        if (units == 0) {
            EXPECT_EQ(scalar(std::string("SELECT COUNT(*) FROM ") + table + ";"), "0");
            return;
        }
        EXPECT_EQ(scalar(std::string("SELECT amount FROM ") + table + ";"), std::to_string(units));
        EXPECT_EQ(twoDecimals(std::stod(scalar(std::string("SELECT activation_limit FROM ") + table + ";"))), limit);
        EXPECT_EQ(scalar(std::string("SELECT a.expression FROM alerts AS a JOIN ") + table
                         + " AS o ON o.idAlert = a.id WHERE a.type = '" + type + "';"),
                  std::string("price ") + comparison + " " + limit);
    };
    order("take_profit_list", "tp", c.takeProfitUnits, c.takeProfitLimit, ">=");
    order("stop_loss_list", "sl", c.stopLossUnits, c.stopLossLimit, "<=");
}

// The first steps of most cases: 100 bought at 43.34 with commission 16.90 (0.39 %), 40 of
// them sold at 45.00 with commission 7.02, instructions on the 60 left.
std::vector<Step> partialSale()
{
    return {{Kind::Buy, 100, 43.34f, 16.90f, "2026-12-01", ""},
            {Kind::Sell, 40, 45.00f, 7.02f, "2026-12-02", "sale"},
            {Kind::TakeProfitOrder, 60, 48.00f, 11.23f, "2026-12-02", ""},
            {Kind::StopLossOrder, 60, 40.00f, 9.36f, "2026-12-02", ""}};
}

std::vector<Step> with(std::vector<Step> steps, const std::vector<Step>& more)
{
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

} // namespace

TEST_F(PortfolioSplitHistoryTest, FiguresAfterSplitsAndChangesBeforeThemAreTheHandWorkedOnes)
{
    const Step split2{Kind::Split, 2, 0.0f, 0.0f, "2026-12-03", ""};
    const char* const noRefusal = "";
    const Case cases[] = {
        // The sale earned 40 x 45.00 - 40 x 43.34 - 40 % of 16.90 - 7.02; the 60 held keep 10.14
        // of the commission and become 120 at 21.67. Instructions: 60 at 48 and 40 become 120 at
        // 24 and 20.
        {"split after a partial sale",
         with(partialSale(), {split2}),
         120,
         "21.67",
         "10.14",
         "2600.40",
         {{"sale", 52.62}},
         120,
         "24.00",
         120,
         "20.00",
         noRefusal},
        // Had the sale never been: 200 at 21.67, bought for 4,334.00 with all of 16.90.
        {"split then cancel the earlier sale",
         with(partialSale(), {split2, {Kind::Cancel, 0, 0, 0, "2026-12-04", "sale"}}),
         200,
         "21.67",
         "16.90",
         "4334.00",
         {},
         120,
         "24.00",
         120,
         "20.00",
         noRefusal},
        // The sale cut to 20 units (commission 3.51): it earned 900.00 - 866.80 - 3.38 - 3.51, and
        // 80 held (commission 13.52) became 160.
        {"split then edit the earlier sale to fewer units",
         with(partialSale(), {split2, {Kind::Edit, 20, 45.00f, 3.51f, "2026-12-02", "sale"}}),
         160,
         "21.67",
         "13.52",
         "3467.20",
         {{"sale", 26.31}},
         120,
         "24.00",
         120,
         "20.00",
         noRefusal},
        // All on one day, as a user records it: the split comes after the sale of its day, and a
        // sale entered after the split is taken from the converted units: 20 x 23.00 - 20 x 21.67
        // - 20/120 of 10.14 - 1.79; the 100 left keep 8.45.
        {"buy, sale, split and a sale after it on one day",
         {{Kind::Buy, 100, 43.34f, 16.90f, "2026-12-16", ""},
          {Kind::Sell, 40, 45.00f, 7.02f, "2026-12-16", "sale"},
          {Kind::Split, 2, 0.0f, 0.0f, "2026-12-16", ""},
          {Kind::Sell, 20, 23.00f, 1.79f, "2026-12-16", "after"}},
         100,
         "21.67",
         "8.45",
         "2167.00",
         {{"sale", 52.62}, {"after", 23.12}},
         0,
         "",
         0,
         "",
         noRefusal},
        {"buy, sale and split on one day, the sale cancelled",
         {{Kind::Buy, 100, 43.34f, 16.90f, "2026-12-16", ""},
          {Kind::Sell, 40, 45.00f, 7.02f, "2026-12-16", "sale"},
          {Kind::Split, 2, 0.0f, 0.0f, "2026-12-16", ""},
          {Kind::Cancel, 0, 0, 0, "2026-12-16", "sale"}},
         200,
         "21.67",
         "16.90",
         "4334.00",
         {},
         0,
         "",
         0,
         "",
         noRefusal},
        // 70 held become 23 (23.33 rounded) for the 700.00 they cost, 30.43 each (kept whole, so
        // they are still worth 700.00); the buy's 5.00 of commission is 1.50 sold and 3.50 held;
        // instructions on 70 become 23 at three times the limit.
        {"reverse split of a partly sold buy",
         {{Kind::Buy, 100, 10.00f, 5.00f, "2026-12-01", ""},
          {Kind::Sell, 30, 12.00f, 2.00f, "2026-12-02", "sale"},
          {Kind::TakeProfitOrder, 70, 15.00f, 1.00f, "2026-12-02", ""},
          {Kind::StopLossOrder, 70, 8.00f, 1.00f, "2026-12-02", ""},
          {Kind::Resplit, 3, 0.0f, 0.0f, "2026-12-03", ""}},
         23,
         "30.43",
         "3.50",
         "700.00",
         {{"sale", 56.50}},
         23,
         "45.00",
         23,
         "24.00",
         noRefusal},
        // Cancelling the sale gives what the reverse split makes of the whole buy: 100 become 33
        // (33.33 rounded once) for 1,000.00, 30.30 each.
        {"reverse split then cancel the earlier sale",
         {{Kind::Buy, 100, 10.00f, 5.00f, "2026-12-01", ""},
          {Kind::Sell, 30, 12.00f, 2.00f, "2026-12-02", "sale"},
          {Kind::Resplit, 3, 0.0f, 0.0f, "2026-12-03", ""},
          {Kind::Cancel, 0, 0, 0, "2026-12-04", "sale"}},
         33,
         "30.30",
         "5.00",
         "1000.00",
         {},
         0,
         "",
         0,
         "",
         noRefusal},
        // The first buy is sold out before the split; the second, held whole, is converted.
        {"two buys, the first sold, then a split and a sale after it",
         {{Kind::Buy, 100, 10.00f, 4.00f, "2026-12-01", ""},
          {Kind::Buy, 100, 30.00f, 6.00f, "2026-12-02", ""},
          {Kind::Sell, 100, 25.00f, 3.00f, "2026-12-03", "before"},
          {Kind::Split, 2, 0.0f, 0.0f, "2026-12-04", ""},
          {Kind::Sell, 50, 20.00f, 1.00f, "2026-12-05", "after"}},
         150,
         "15.00",
         "4.50",
         "2250.00",
         {{"before", 1493.00}, {"after", 247.50}},
         0,
         "",
         0,
         "",
         noRefusal},
        // 150 sold take all of the first buy and half of the second; cancelling the sale converts
        // the first buy whole and the sold half of the second: 400 for 4,000.00, commission 10.00.
        {"two buys, a sale across both, a split, the sale cancelled",
         {{Kind::Buy, 100, 10.00f, 4.00f, "2026-12-01", ""},
          {Kind::Buy, 100, 30.00f, 6.00f, "2026-12-02", ""},
          {Kind::Sell, 150, 25.00f, 3.00f, "2026-12-03", "sale"},
          {Kind::Split, 2, 0.0f, 0.0f, "2026-12-04", ""},
          {Kind::Cancel, 0, 0, 0, "2026-12-05", "sale"}},
         400,
         "10.00",
         "10.00",
         "4000.00",
         {},
         0,
         "",
         0,
         "",
         noRefusal},
        // Without the first buy the sale would have taken every unit the split converted, and the
        // sale after the split would find none: refused.
        {"cancelling a buy the split did not see is refused",
         {{Kind::Buy, 100, 10.00f, 4.00f, "2026-12-01", "first"},
          {Kind::Buy, 100, 30.00f, 6.00f, "2026-12-02", ""},
          {Kind::Sell, 100, 25.00f, 3.00f, "2026-12-03", "sale"},
          {Kind::Split, 2, 0.0f, 0.0f, "2026-12-04", ""},
          {Kind::Sell, 50, 20.00f, 1.00f, "2026-12-05", "after"},
          {Kind::Cancel, 0, 0, 0, "2026-12-06", "first"}},
         150,
         "15.00",
         "4.50",
         "2250.00",
         {{"sale", 1493.00}, {"after", 247.50}},
         0,
         "",
         0,
         "",
         "Nie można anulować tej operacji: zmniejszyłaby liczbę akcji objętych podziałem akcji z dnia 2026-12-04. "
         "Operacja nie może zostać anulowana."},
        {"moving the sale past the split is refused",
         with(partialSale(), {split2, {Kind::Edit, 40, 45.00f, 7.02f, "2026-12-05", "sale"}}),
         120,
         "21.67",
         "10.14",
         "2600.40",
         {{"sale", 52.62}},
         120,
         "24.00",
         120,
         "20.00",
         "Nie można zmienić operacji na akcjach spółki \"KGHM\": nowa data przenosi ją na drugą stronę podziału "
         "akcji z dnia 2026-12-03. Operacja nie może być edytowana."},
        {"a sale before two splits is not cancelled",
         with(partialSale(),
              {split2, {Kind::Split, 3, 0.0f, 0.0f, "2026-12-04", ""}, {Kind::Cancel, 0, 0, 0, "2026-12-05", "sale"}}),
         360,
         "7.22",
         "10.14",
         "2600.40",
         {{"sale", 52.62}},
         360,
         "8.00",
         360,
         "6.67",
         "Nie można anulować tej operacji: po niej zapisano kilka podziałów lub scaleń akcji, z dni 2026-12-03, "
         "2026-12-04. Operacja nie może zostać anulowana."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _Server->removePortfolioOperations("#default");
        _Server->removePortfolioTakeProfits("#default", false);
        _Server->removePortfolioStopLosses("#default", false);
        _Server->query(__LINE__, "DELETE FROM portfolios_split_operations; DELETE FROM alerts;");
        _Labels.clear();
        run(c);
    }
}

// A change before a split gives what the split would have made without the changed operation:
// each buy converted whole with the units it holds at the split, rounded once. The operations of
// one day are taken in the order they were entered. A converted price is kept whole, so the
// purchase value and every later result are those of the grosze actually paid.
TEST_F(PortfolioSplitHistoryTest, ChangesBeforeASplitGiveWhatTheSplitWouldHaveMade)
{
    const char* const noRefusal = "";
    // 100 bought at 10.00 (commission 4.00), 50 of them sold at 12.00 (commission 2.00), then a
    // reverse split 4:1 of the 50 held.
    const std::vector<Step> halfSoldThenMerged = {{Kind::Buy, 100, 10.00f, 4.00f, "2026-12-01", ""},
                                                  {Kind::Sell, 50, 12.00f, 2.00f, "2026-12-02", "sale"},
                                                  {Kind::Resplit, 4, 0.0f, 0.0f, "2026-12-03", ""}};
    // 50 bought on each of two days, 50 sold on the third, then a split 2:1 of that same day
    // entered after the sale: the sale used up the first buy whole.
    const std::vector<Step> saleAndSplitOnOneDay = {{Kind::Buy, 50, 10.00f, 2.00f, "2026-12-01", ""},
                                                    {Kind::Buy, 50, 10.00f, 2.00f, "2026-12-02", ""},
                                                    {Kind::Sell, 50, 12.00f, 2.00f, "2026-12-03", "sale"},
                                                    {Kind::Split, 2, 0.0f, 0.0f, "2026-12-03", ""}};
    const Case cases[] = {
        // Without the sale the merge makes 25 of the 100 (not 13 + 13 = 26), 40.00 each.
        {"merge 4:1, the earlier sale cancelled",
         with(halfSoldThenMerged, {{Kind::Cancel, 0, 0, 0, "2026-12-04", "sale"}}),
         25,
         "40.00",
         "4.00",
         "1000.00",
         {},
         0, "", 0, "", noRefusal},
        // 70 held at the merge: 17.5 rounds to 18, for 700.00 (38.89 each); the buy's 4.00 is 1.20
        // sold and 2.80 held. The sale: 360.00 - 300.00 - 1.20 - 1.20.
        {"merge 4:1, the earlier sale cut to 30",
         with(halfSoldThenMerged, {{Kind::Edit, 30, 12.00f, 1.20f, "2026-12-02", "sale"}}),
         18,
         "38.89",
         "2.80",
         "700.00",
         {{"sale", 57.60}},
         0, "", 0, "", noRefusal},
        // The sale takes units the merge had converted: 30 held become 8 (7.5 rounded up) for
        // 300.00, 37.50 each; 1.20 of commission held. The sale: 840.00 - 700.00 - 2.80 - 2.80.
        {"merge 4:1, the earlier sale raised to 70",
         with(halfSoldThenMerged, {{Kind::Edit, 70, 12.00f, 2.80f, "2026-12-02", "sale"}}),
         8,
         "37.50",
         "1.20",
         "300.00",
         {{"sale", 134.40}},
         0, "", 0, "", noRefusal},
        // 12 of the 13 merged units sold afterwards (500.00 / 13 = 38.4615 each): a sale of 60
        // before the merge would leave it 10. Refused; 1 unit held with 1/13 of the 2.00 that
        // the held half of the buy kept. After: 540.00 - 12 x 38.4615 - 12/13 x 2.00 - 2.00.
        {"merge 4:1, the earlier sale raised beyond a later sale",
         with(halfSoldThenMerged, {{Kind::Sell, 12, 45.00f, 2.00f, "2026-12-04", "after"},
                                   {Kind::Edit, 60, 12.00f, 2.40f, "2026-12-02", "sale"}}),
         1,
         "38.46",
         "0.15",
         "38.46",
         {{"sale", 96.00}, {"after", 74.62}},
         0, "", 0, "",
         "Nie można zmienić operacji na akcjach spółki \"KGHM\": zmniejszyłaby liczbę akcji objętych scaleniem "
         "akcji z dnia 2026-12-03. Operacja nie może być edytowana."},
        // Buy 10, sell 5, merge 2:1, cancel: the 10 make 5 (not 3 + 3 = 6), 20.00 each.
        {"merge 2:1 of 10 with 5 sold, the sale cancelled",
         {{Kind::Buy, 10, 10.00f, 1.00f, "2026-12-01", ""},
          {Kind::Sell, 5, 11.00f, 0.50f, "2026-12-02", "sale"},
          {Kind::Resplit, 2, 0.0f, 0.0f, "2026-12-03", ""},
          {Kind::Cancel, 0, 0, 0, "2026-12-04", "sale"}},
         5,
         "20.00",
         "1.00",
         "100.00",
         {},
         0, "", 0, "", noRefusal},
        // The sale cut to 4: 6 held make 3 for 60.00, 20.00 each (3 at 16.67 before); commission
        // 0.60 held. The sale: 44.00 - 40.00 - 0.40 - 0.50.
        {"merge 2:1 of 10 with 5 sold, the sale cut to 4",
         {{Kind::Buy, 10, 10.00f, 1.00f, "2026-12-01", ""},
          {Kind::Sell, 5, 11.00f, 0.50f, "2026-12-02", "sale"},
          {Kind::Resplit, 2, 0.0f, 0.0f, "2026-12-03", ""},
          {Kind::Edit, 4, 11.00f, 0.50f, "2026-12-02", "sale"}},
         3,
         "20.00",
         "0.60",
         "60.00",
         {{"sale", 3.10}},
         0, "", 0, "", noRefusal},
        // The sale entered before the split of its day is before it: cancelled, both buys are
        // split, 200 at 5.00.
        {"sale and split on one day, the sale cancelled",
         with(saleAndSplitOnOneDay, {{Kind::Cancel, 0, 0, 0, "2026-12-04", "sale"}}),
         200,
         "5.00",
         "4.00",
         "1000.00",
         {},
         0, "", 0, "", noRefusal},
        // Cut to 30: 20 of the first buy and 50 of the second held at the split, 140 for 700.00;
        // commission 0.80 + 2.00 held. The sale: 360.00 - 300.00 - 1.20 - 1.20.
        {"sale and split on one day, the sale cut to 30",
         with(saleAndSplitOnOneDay, {{Kind::Edit, 30, 12.00f, 1.20f, "2026-12-03", "sale"}}),
         140,
         "5.00",
         "2.80",
         "700.00",
         {{"sale", 57.60}},
         0, "", 0, "", noRefusal},
        // A sale entered after the split of its day takes split units; cancelling it converts
        // nothing more.
        {"split and then a sale on one day, the sale cancelled",
         {{Kind::Buy, 50, 10.00f, 2.00f, "2026-12-01", ""},
          {Kind::Buy, 50, 10.00f, 2.00f, "2026-12-02", ""},
          {Kind::Split, 2, 0.0f, 0.0f, "2026-12-03", ""},
          {Kind::Sell, 50, 6.00f, 2.00f, "2026-12-03", "sale"},
          {Kind::Cancel, 0, 0, 0, "2026-12-04", "sale"}},
         200,
         "5.00",
         "4.00",
         "1000.00",
         {},
         0, "", 0, "", noRefusal},
        // Without the first buy the sale takes the whole second one: the split finds nothing held.
        // The sale: 2,500.00 - 3,000.00 - 6.00 - 3.00.
        {"a buy the split did not see cancelled, nothing held at the split",
         {{Kind::Buy, 100, 10.00f, 4.00f, "2026-12-01", "first"},
          {Kind::Buy, 100, 30.00f, 6.00f, "2026-12-02", ""},
          {Kind::Sell, 100, 25.00f, 3.00f, "2026-12-03", "sale"},
          {Kind::Split, 2, 0.0f, 0.0f, "2026-12-04", ""},
          {Kind::Cancel, 0, 0, 0, "2026-12-05", "first"}},
         0,
         "",
         "",
         "",
         {{"sale", -509.00}},
         0, "", 0, "", noRefusal},
        // Split 1:3 of 100 at 10.00: 300 for 1,000.00 (3.33 each shown, not 999.00).
        {"split 1:3 of a price it does not divide",
         {{Kind::Buy, 100, 10.00f, 0.0f, "2026-12-01", ""}, {Kind::Split, 3, 0.0f, 0.0f, "2026-12-02", ""}},
         300,
         "3.33",
         "0.00",
         "1000.00",
         {},
         0, "", 0, "", noRefusal},
        // All 300 sold at 3.40: 1,020.00 - 1,000.00.
        {"split 1:3, all sold",
         {{Kind::Buy, 100, 10.00f, 0.0f, "2026-12-01", ""},
          {Kind::Split, 3, 0.0f, 0.0f, "2026-12-02", ""},
          {Kind::Sell, 300, 3.40f, 0.0f, "2026-12-03", "sale"}},
         0,
         "",
         "",
         "",
         {{"sale", 20.00}},
         0, "", 0, "", noRefusal},
        // Merge 3:1 of 100 at 10.00: 33 for 1,000.00 (30.30 each shown, not 999.90).
        {"merge 3:1 of a price it does not divide",
         {{Kind::Buy, 100, 10.00f, 0.0f, "2026-12-01", ""}, {Kind::Resplit, 3, 0.0f, 0.0f, "2026-12-02", ""}},
         33,
         "30.30",
         "0.00",
         "1000.00",
         {},
         0, "", 0, "", noRefusal},
        // All 33 sold at 31.00: 1,023.00 - 1,000.00.
        {"merge 3:1, all sold",
         {{Kind::Buy, 100, 10.00f, 0.0f, "2026-12-01", ""},
          {Kind::Resplit, 3, 0.0f, 0.0f, "2026-12-02", ""},
          {Kind::Sell, 33, 31.00f, 0.0f, "2026-12-03", "sale"}},
         0,
         "",
         "",
         "",
         {{"sale", 23.00}},
         0, "", 0, "", noRefusal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _Server->removePortfolioOperations("#default");
        _Server->query(__LINE__, "DELETE FROM portfolios_split_operations;");
        _Labels.clear();
        run(c);
    }
}
