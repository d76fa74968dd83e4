// The news and portfolio-operation items of the price chart, drawn straight onto an image with
// scale maps of a known spacing, so that the grouping can be worked out by hand.

#include "ChartPainting.h"
#include "ChartTestData.h"
#include "support/TempDir.h"

#include "model/DataRow.h"
#include "model/DataTable.h"
#include "model/Information.h"
#include "model/InformationSet.h"
#include "model/Stock.h"
#include "model/gui/QwtQuotationDataRangeWrapper.h"
#include "view/charts/InformationItem.h"
#include "view/charts/PortfolioTransactionItem.h"

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>

#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Charts;
using namespace Dazorez::test;

namespace {

const std::string ImagesFolder = std::string(DZ_TEST_SOURCE_DIR) + "/../resources";

// count bars on consecutive days from 2014-06-01.
std::vector<std::string> consecutiveDays(int count)
{
    std::vector<std::string> dates;
    for (int i = 0; i < count; ++i)
        dates.push_back(QDate(2014, 6, 1).addDays(i).toString("yyyy-MM-dd").toStdString());
    return dates;
}

// x: bar b at pixel spacing × b; y: price p at pixel 1000 − 10 p.
QwtScaleMap xSpacing(int spacing)
{
    return scaleMap(0, 100, 0, 100.0 * spacing);
}
const QwtScaleMap yPrices = scaleMap(0, 100, 1000, 0);

struct Icon
{
    int x, y, count;
};

class RecordingNews : public InformationItem
{
public:
    void drawIcon(QPainter*, int x, int y, int, int count) const override { icons.push_back({x, y, count}); }
    mutable std::vector<Icon> icons;
};

struct News
{
    std::shared_ptr<Stock> stock = std::make_shared<Stock>("1", "MARKS", "MRK", "shrs");
    News() { stock->setData(); }
    void add(int id, const std::string& day)
    {
        stock->getInformationSet()->addInformation(std::make_shared<Information>(stock, id, "t", "s", "tytuł", day + " 10:00:00"),
                                         false);
    }
};

TEST(InformationItemTest, NewsOfDaysWithoutBarsJoinTheNextBarsIcon)
{
    Testing::ScopedCurrentDir images(ImagesFolder);
    News news;
    news.add(1, "2014-05-10"); // Saturday
    news.add(2, "2014-05-12"); // Monday
    news.add(3, "2014-05-12");
    RecordingNews item;
    item.setData(QwtQuotationDataRangeWrapper(datedQuotations({"2014-05-09", "2014-05-12"})), news.stock);
    Canvas canvas;
    item.draw(canvas.painter.get(), xSpacing(20), yPrices, QRectF());

    ASSERT_EQ(item.groups().size(), 1u);
    const InformationGroup& group = item.groups().at(1);
    EXPECT_EQ(group.dates, QStringList({"2014-05-10", "2014-05-12"}));
    EXPECT_EQ(group.count, 3);
    ASSERT_EQ(item.icons.size(), 1u);
    EXPECT_EQ(item.icons[0].x, 20);
    EXPECT_EQ(item.icons[0].y, 800); // high 20
    EXPECT_EQ(item.icons[0].count, 3);
}

TEST(InformationItemTest, IconsWiderThanABarMergeNeighbouringNews)
{
    struct Case
    {
        const char* what;
        int spacing;                  // pixels between bars; the icon is 16 wide
        std::vector<int> newsBars;
        std::vector<float> highs;     // above 20, by bar
        std::vector<std::pair<int, int>> icons; // (bar, price at the icon's foot)
    };
    const std::vector<Case> cases = {
        {"three bars wide, news on 10 and 12, and on 13 after the group", 5, {10, 12, 13},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 2, 0}, {{11, 23}, {13, 20}}},
        {"three bars wide, news on 10 only: higher bars after it do not lift it", 5, {10},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 2}, {{10, 21}}},
        {"two bars become three", 7, {10, 12}, {}, {{11, 20}}},
        {"less than a bar becomes one", 20, {10, 12}, {}, {{10, 20}, {12, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Testing::ScopedCurrentDir images(ImagesFolder);
        const std::vector<std::string> days = consecutiveDays(20);
        News news;
        for (int bar : c.newsBars)
            news.add(bar, days[static_cast<size_t>(bar)]);
        RecordingNews item;
        item.setData(QwtQuotationDataRangeWrapper(datedQuotations(days, c.highs)), news.stock);
        Canvas canvas;
        item.draw(canvas.painter.get(), xSpacing(c.spacing), yPrices, QRectF());
        ASSERT_EQ(item.icons.size(), c.icons.size());
        for (size_t k = 0; k < c.icons.size(); ++k) {
            EXPECT_EQ(item.icons[k].x, c.icons[k].first * c.spacing);
            EXPECT_EQ(item.icons[k].y, 1000 - 10 * c.icons[k].second);
        }
    }
}

TEST(InformationItemTest, AnItemWithoutAStockDrawsNothing)
{
    Testing::ScopedCurrentDir images(ImagesFolder);
    News news;
    news.add(1, "2014-06-02");
    RecordingNews item;
    item.setData(QwtQuotationDataRangeWrapper(datedQuotations(consecutiveDays(5))), nullptr);
    Canvas canvas;
    item.draw(canvas.painter.get(), xSpacing(20), yPrices, QRectF());
    EXPECT_TRUE(item.icons.empty());
    EXPECT_TRUE(item.groups().empty());
}

TEST(InformationItemTest, TheIconStandsThirtyTwoPixelsAboveTheHighAtTenPixelBars)
{
    Testing::ScopedCurrentDir images(ImagesFolder);
    InformationItem item;
    const QImage icon = QImage("data/images/information_icon.png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(icon.size(), QSize(16, 16));
    Canvas canvas;
    canvas.image.fill(Qt::transparent);
    item.drawIcon(canvas.painter.get(), 100, 100, 10, 1);
    const QImage& drawn = canvas.finished();
    // lift (10 × 0.33 → 3) × 4 = 12, icon 20 above that: its top row is y − 32, its left x − 8.
    EXPECT_EQ(drawn.copy(92, 68, 16, 16), icon);
    for (int x = 80; x < 120; ++x)
        EXPECT_EQ(qAlpha(drawn.pixel(x, 67)), 0) << "nothing above the icon at x " << x;
}

TEST(InformationItemTest, DatesAtFindsTheIconUnderAPoint)
{
    Testing::ScopedCurrentDir images(ImagesFolder);
    QwtPlot plot;
    plot.resize(1100, 600);
    plot.setAxisScale(QwtPlot::xBottom, 0, 99);
    plot.setAxisScale(QwtPlot::yLeft, 0, 100);
    plot.updateLayout();
    const std::vector<std::string> days = consecutiveDays(100);
    News news;
    news.add(1, days[40]);
    news.add(2, days[41]);
    auto* item = new InformationItem;
    item->attach(&plot);
    item->setData(QwtQuotationDataRangeWrapper(datedQuotations(days)), news.stock);
    const QwtScaleMap xMap = plot.canvasMap(QwtPlot::xBottom);
    const QwtScaleMap yMap = plot.canvasMap(QwtPlot::yLeft);
    Canvas canvas(1100, 600);
    item->draw(canvas.painter.get(), xMap, yMap, QRectF());
    ASSERT_EQ(item->groups().size(), 1u);
    const auto& group = *item->groups().begin();
    const int cx = qRound(xMap.transform(group.first));
    const int spacing = qRound(xMap.transform(1)) - qRound(xMap.transform(0));
    const int top = group.second.y - (static_cast<int>(spacing * 0.33) * 4 + 20);
    const QStringList both = {QString::fromStdString(days[40]), QString::fromStdString(days[41])};
    // The icon covers x from cx − 8 to cx + 7 (16 wide, centred with the halving to the left).
    EXPECT_EQ(item->datesAt(QPoint(cx, top)), both);
    EXPECT_EQ(item->datesAt(QPoint(cx - 8, top + 16)), both);
    EXPECT_EQ(item->datesAt(QPoint(cx + 7, top + 8)), both);
    EXPECT_TRUE(item->datesAt(QPoint(cx + 8, top + 8)).isEmpty());
    EXPECT_TRUE(item->datesAt(QPoint(cx - 9, top + 8)).isEmpty());
    EXPECT_TRUE(item->datesAt(QPoint(cx, top - 1)).isEmpty());
    EXPECT_TRUE(item->datesAt(QPoint(cx, top + 17)).isEmpty());
}

// ----- portfolio operations -----

struct Arrow
{
    int x, y, count;
    float price;
};

class RecordingTransactions : public PortfolioTransactionItem
{
public:
    mutable std::vector<Arrow> arrows;

protected:
    void drawTransaction(QPainter*, int x, int y, int, int count, float price) const override
    {
        arrows.push_back({x, y, count, price});
    }
};

std::shared_ptr<DataTable> operations(const std::vector<std::tuple<std::string, int, double>>& rows)
{
    auto table = std::make_shared<DataTable>();
    for (const auto& r : rows) {
        DataRow* row = table->addRow();
        (*row)["date"] = std::get<0>(r);
        (*row)["amount"] = std::to_string(std::get<1>(r));
        (*row)["price"] = std::to_string(std::get<2>(r));
    }
    return table;
}

TEST(PortfolioTransactionItemTest, OperationsGroupUnderOneArrow)
{
    struct Case
    {
        const char* what;
        int kind;
        int spacing; // the arrow is 13 pixels wide
        std::vector<std::string> bars;
        std::vector<std::tuple<std::string, int, double>> rows;
        std::vector<Arrow> arrows; // x in bars
    };
    const std::vector<std::string> june = consecutiveDays(20);
    const std::vector<Case> cases = {
        {"two buys on one day: the amount-weighted price", 0, 20, june,
         {{june[3], 100, 10.0}, {june[3], 300, 12.0}}, {{3, 885, 2, 11.5f}}},
        {"a Saturday buy belongs to Monday's bar", 0, 20, {"2014-05-09", "2014-05-12"},
         {{"2014-05-10", 100, 10.0}}, {{1, 900, 1, 10.0f}}},
        {"only days before the bar: their own average, not 0", 0, 20, {"2014-05-09", "2014-05-12"},
         {{"2014-05-10", 100, 10.0}, {"2014-05-11", 300, 12.0}}, {{1, 885, 2, 11.5f}}},
        {"three bars wide: the middle bar at the lowest average", 0, 4, june,
         {{june[10], 10, 10.0}, {june[11], 10, 9.0}, {june[12], 10, 11.0}}, {{11, 910, 3, 9.0f}}},
        {"sells are left to the sells item", 0, 20, june,
         {{june[2], 200, 10.0}, {june[5], -200, 14.0}}, {{2, 900, 1, 10.0f}}},
        {"the sells item shows only the sells", 1, 20, june,
         {{june[2], 200, 10.0}, {june[5], -200, 14.0}}, {{5, 860, 1, 14.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Testing::ScopedCurrentDir images(ImagesFolder);
        RecordingTransactions item;
        item.setOperationKind(c.kind);
        ASSERT_EQ(item.arrowImage().width(), 13);
        item.setData(QwtQuotationDataRangeWrapper(datedQuotations(c.bars)), operations(c.rows));
        Canvas canvas;
        item.draw(canvas.painter.get(), xSpacing(c.spacing), yPrices, QRectF());
        ASSERT_EQ(item.arrows.size(), c.arrows.size());
        for (size_t k = 0; k < c.arrows.size(); ++k) {
            EXPECT_EQ(item.arrows[k].x, c.arrows[k].x * c.spacing);
            EXPECT_EQ(item.arrows[k].y, c.arrows[k].y);
            EXPECT_EQ(item.arrows[k].count, c.arrows[k].count);
            EXPECT_FLOAT_EQ(item.arrows[k].price, c.arrows[k].price);
        }
    }
}

TEST(PortfolioTransactionItemTest, ASecondDrawRepeatsTheArrowsFromItsGroups)
{
    Testing::ScopedCurrentDir images(ImagesFolder);
    const std::vector<std::string> june = consecutiveDays(20);
    RecordingTransactions item;
    item.setData(QwtQuotationDataRangeWrapper(datedQuotations(june)), operations({{june[4], 10, 12.0}, {june[9], 5, 8.0}}));
    Canvas canvas;
    item.draw(canvas.painter.get(), xSpacing(20), yPrices, QRectF());
    const auto firstGroups = item.groups();
    ASSERT_EQ(item.arrows.size(), 2u);
    item.draw(canvas.painter.get(), xSpacing(20), yPrices, QRectF());
    ASSERT_EQ(item.arrows.size(), 4u);
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(item.arrows[k + 2].x, item.arrows[k].x);
        EXPECT_EQ(item.arrows[k + 2].y, item.arrows[k].y);
    }
    EXPECT_EQ(item.groups().size(), firstGroups.size());
}

} // namespace
