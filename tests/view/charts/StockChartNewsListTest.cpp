// Clicking news icons on the price chart: the news list window and its rows.

#include "ChartDatabase.h"
#include "ChartTestData.h"

#include "model/Information.h"
#include "model/InformationSet.h"
#include "model/Stock.h"
#include "model/StockList.h"
#include "view/charts/InformationItem.h"
#include "view/charts/StockChart.h"
#include "view/dialogs/InformationDialog.h"
#include "view/dialogs/InformationListDialog.h"
#include "view/dialogs/InformationListItem.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Charts;
using namespace Dazorez::test;

namespace {

class NewsChart : private DatabaseFirst, private InImagesFolder, public StockChart
{
public:
    NewsChart() { resize(800, 500); }
    using StockChart::showInformationList;
};

// A share of the database, known to the share list, with its news set.
std::shared_ptr<Stock> databaseShare(const std::string& name, const std::string& ticker)
{
    chartDatabase();
    const std::string id = chartQuotations().addInstrument("shrs", name, ticker);
    // Weekdays from Monday 2014-05-05 to Friday 2014-05-16.
    chartQuotations().addBars("shrs", id, "2014-05-05", 10);
    StockList::instance()->onShareListChanged(nullptr);
    std::shared_ptr<Stock> stock = StockList::instance()->getStock(name, ticker, "shrs");
    if (stock && !stock->getInformationSet())
        stock->setData();
    return stock;
}

void addNews(const std::shared_ptr<Stock>& stock, int id, const std::string& type, const std::string& title,
             const std::string& date)
{
    stock->getInformationSet()->addInformation(std::make_shared<Information>(stock, id, type, "", title, date), false);
}

// A canvas point on the icon that carries the given news days.
QPoint iconOf(const StockChart& chart, const QStringList& days)
{
    for (int x = 0; x < chart.canvas()->width(); ++x)
        for (int y = 0; y < chart.canvas()->height(); ++y)
            if (chart.informationItem()->datesAt(QPoint(x, y)) == days)
                return QPoint(x, y);
    return QPoint(-1, -1);
}

struct PageRequest
{
    std::string id, type;
    bool listVisible = false;
};

// Closes the item's page that the next modal loop runs, noting what it was asked to show.
void closeNextPage(PageRequest& seen, QWidget* list)
{
    QTimer::singleShot(0, [&seen, list] {
        auto* page = qobject_cast<InformationDialog*>(QApplication::activeModalWidget());
        if (!page)
            return;
        seen.id = page->informationId();
        seen.type = page->informationType();
        seen.listVisible = list && list->isVisible();
        page->close();
    });
}

std::vector<std::string> titles(const InformationListDialog& dialog)
{
    std::vector<std::string> result;
    for (InformationListItem* item : dialog.items())
        result.push_back(item->getInformation()->getTitle());
    return result;
}

} // namespace

TEST(StockChartNewsList, ClickOnAnIconListsTheNewsOfItsDaysOldestDayFirst)
{
    const std::shared_ptr<Stock> stock = databaseShare("NEWSY", "NWS");
    ASSERT_TRUE(stock);
    // Saturday's news joins Monday's icon; within a day the greater id comes first.
    addNews(stock, 10, "espi", "Poniedziałek pierwszy", "2014-05-12 09:00:00");
    addNews(stock, 30, "espi", "Poniedziałek drugi", "2014-05-12 15:00:00");
    addNews(stock, 20, "ebi", "Sobota", "2014-05-10 11:00:00");
    NewsChart chart;
    chart.setShareData("NEWSY", "NWS");
    chart.setXAxisRange(-1, true);
    chart.setInformationVisible(true);
    chart.grab();

    const QPoint icon = iconOf(chart, {"2014-05-10", "2014-05-12"});
    ASSERT_NE(icon, QPoint(-1, -1));
    chart.showInformationAt(icon);
    InformationListDialog* dialog = chart.informationListDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(titles(*dialog), (std::vector<std::string>{"Sobota", "Poniedziałek drugi", "Poniedziałek pierwszy"}));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isModal());
    EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dialog->parentWidget(), &chart);
    QApplication::processEvents();
    dialog->grab().save(QString(DZ_TEST_BINARY_DIR) + "/news-list.png");

    // The caller's order of the days does not matter; a second use replaces the rows.
    chart.showInformationList({"2014-05-12", "2014-05-10"});
    EXPECT_EQ(chart.informationListDialog(), dialog);
    EXPECT_EQ(titles(*dialog), (std::vector<std::string>{"Sobota", "Poniedziałek drugi", "Poniedziałek pierwszy"}));

    // A page closed from a longer list leaves the list open.
    PageRequest seen;
    closeNextPage(seen, dialog);
    dialog->items()[0]->morePushButton->click();
    EXPECT_EQ(seen.id, "20");
    EXPECT_EQ(seen.type, "ebi");
    EXPECT_TRUE(dialog->isVisible());
    dialog->close();
}

TEST(StockChartNewsList, ASingleItemOpensItsPageAndClosesTheListWithIt)
{
    const std::shared_ptr<Stock> stock = databaseShare("JEDNA", "JDN");
    ASSERT_TRUE(stock);
    // A type the services do not know (capitals included) is asked for with an empty type.
    const struct
    {
        int id;
        std::string type, expectedType;
    } cases[] = {{7, "espi", "espi"}, {2147483647, "ESPI", ""}, {5, "ebi", "ebi"}};
    NewsChart chart;
    chart.setShareData("JEDNA", "JDN");
    int day = 5;
    for (const auto& c : cases) {
        const std::string date = "2014-05-0" + std::to_string(day++);
        addNews(stock, c.id, c.type, "Zażółć gęślą jaźń", date + " 12:00:00");
        PageRequest seen;
        closeNextPage(seen, nullptr);
        chart.showInformationList({date});
        ASSERT_TRUE(chart.informationListDialog());
        EXPECT_EQ(seen.id, std::to_string(c.id)) << c.type;
        EXPECT_EQ(seen.type, c.expectedType) << c.type;
        EXPECT_FALSE(chart.informationListDialog()->isVisible()) << c.type;
    }
}

TEST(StockChartNewsList, WithoutTheInstrumentOrItsNewsTheListIsEmpty)
{
    // In the database, but the share list has not been rebuilt since.
    const std::string id = chartQuotations().addInstrument("shrs", "NIEZNANA", "NZN");
    chartQuotations().addBars("shrs", id, "2014-05-05", 10);
    ASSERT_FALSE(StockList::instance()->getStock("NIEZNANA", "NZN", "shrs"));
    NewsChart chart;
    chart.setShareData("NIEZNANA", "NZN");
    chart.showInformationList({"2014-05-12"});
    ASSERT_TRUE(chart.informationListDialog());
    EXPECT_TRUE(chart.informationListDialog()->items().empty());
    EXPECT_TRUE(chart.informationListDialog()->isVisible());
    chart.informationListDialog()->close();

    // A day without news adds no row.
    const std::shared_ptr<Stock> stock = databaseShare("PUSTA", "PST");
    ASSERT_TRUE(stock);
    addNews(stock, 1, "espi", "Wtorek", "2014-05-06 10:00:00");
    NewsChart other;
    other.setShareData("PUSTA", "PST");
    other.showInformationList({"2014-05-07"});
    ASSERT_TRUE(other.informationListDialog());
    EXPECT_TRUE(other.informationListDialog()->items().empty());
}

TEST(StockChartNewsList, NoDatesShowNothing)
{
    NewsChart chart;
    chart.showInformationList({});
    EXPECT_EQ(chart.informationListDialog(), nullptr);
}

TEST(InformationListItemTest, TheRowShowsTheTitleAndTheFullDate)
{
    const auto stock = std::make_shared<Stock>("1", "WIERSZ", "WRS", "shrs");
    InformationListItem row;
    row.setInformation(std::make_shared<Information>(stock, 3, "espi", "", "Zażółć gęślą jaźń", "2014-05-12 15:04:05"));
    row.show();
    EXPECT_EQ(row.titleLabel->text(), QString::fromUtf8("Zażółć gęślą jaźń"));
    EXPECT_EQ(row.dateLabel->text(), QStringLiteral("2014-05-12 15:04:05"));
}
