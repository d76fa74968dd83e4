// Commands of the chart page's context menus that act on the window: removing the selected
// drawings of the price chart, and the list menu's portfolio entry opening the buy dialog; and
// the page's start-up applying the Ichimoku periods without a redraw.

#include "TaMenuFixture.h"

#include "model/indicators/IndicatorFactory.h"
#include "support/MessageBoxRecorder.h"
#include "../support/ModalDialogs.h"
#include "../support/Screenshot.h"
#include "support/TempDir.h"
#include "view/charts/IndicatorChart.h"
#include "view/charts/StockChart.h"
#include "view/widgets/ContextMenuIndicatorSettingsWidget.h"
#include "view/dialogs/AddToPortfolioDialog.h"
#include "view/dialogs/PortfolioTradeDialog.h"
#include "view/menutabs/PortfolioTab.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

class TaMenuCommands : public TaMenuFixture
{
protected:
    // A horizontal line drawn with the tool at the bar and price, as the user draws it.
    void drawLine(double bar, double price)
    {
        Charts::StockChart* chart = w().shareTaChart;
        chart->replot();
        chart->setTool(3);
        const QPoint at = canvasPoint(bar, price);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, at, Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(chart->canvas(), &event);
        }
        chart->closeUserMarkerSettings();
        chart->setTool(0);
    }

    // The share chosen in the list, as the user chooses it.
    void load(const std::string& name, const std::string& ticker)
    {
        w().sharesListWidget->setCurrentItem(show("Akcje", name, ticker, "shrs"));
        w().selectStock();
        QApplication::processEvents();
    }

    // Drawings find themselves with the maps of the last painting.
    void repaintChart()
    {
        w().shareTaChart->replot();
        QApplication::processEvents();
    }

    QPoint canvasPoint(double bar, double price) const
    {
        const Charts::StockChart* chart = w().shareTaChart;
        return QPoint(static_cast<int>(chart->transform(QwtPlot::xBottom, bar)),
                      static_cast<int>(chart->transform(QwtPlot::yRight, price)));
    }
};

TEST_F(TaMenuCommands, RemovingTheSelectedDrawingsFromThePriceChartMenuKeepsTheOthers)
{
    const std::string id = _Data->addInstrument("shrs", "WCDRAW", "WCD");
    _Data->addBars("shrs", id, "2024-01-01", 30); // closes 10 to 39
    _Window->resize(1280, 1000);
    _Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(_Window.get()));
    Charts::StockChart* chart = w().shareTaChart;
    load("WCDRAW", "WCD");
    chart->loadUserMarkers();
    chart->removeAllUserMarkers();
    drawLine(5, 12);
    drawLine(8, 37);
    chart->deselectAllUserMarkers();
    ASSERT_EQ(2, chart->getUserMarkerCount());

    // Nothing selected: no entry for it.
    std::unique_ptr<QMenu> menu(tab().buildShareChartMenu());
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ("Dodaj WCDRAW do obserwowanych", describe(*menu).front());

    repaintChart();
    chart->selectMarkerAt(canvasPoint(5, 12), false);
    ASSERT_EQ(1, chart->getSelectedMarkerCount());
    menu.reset(tab().buildShareChartMenu());
    ASSERT_NE(nullptr, menu);
    ASSERT_EQ("Usuń zaznaczone obiekty", describe(*menu).front());
    EXPECT_EQ("Dodaj WCDRAW do obserwowanych", describe(*menu).at(1));
    menu->actions().front()->trigger();

    EXPECT_EQ(1, chart->getUserMarkerCount());
    EXPECT_EQ(0, chart->getSelectedMarkerCount());
    // The line left is the one at 37: selecting at 12 finds nothing any more.
    repaintChart();
    chart->selectMarkerAt(canvasPoint(8, 37), false);
    EXPECT_EQ(1, chart->getSelectedMarkerCount());
    chart->deselectAllUserMarkers();
    chart->selectMarkerAt(canvasPoint(5, 12), false);
    EXPECT_EQ(0, chart->getSelectedMarkerCount());
    chart->removeAllUserMarkers();
}

// The three menus as the user sees them over the page, saved for a person to look at (under
// Xvfb the screen is pictured with the menu open on it).
class TaMenuPictures : public TaMenuCommands
{
protected:
    // The menus' icons are looked up when the page makes its actions.
    void SetUp() override
    {
        _Images = std::make_unique<ScopedCurrentDir>(std::string(DZ_TEST_SOURCE_DIR) + "/../resources");
        TaMenuCommands::SetUp();
    }
    void TearDown() override
    {
        TaMenuCommands::TearDown();
        _Images.reset();
    }
    std::unique_ptr<ScopedCurrentDir> _Images;
};

TEST_F(TaMenuPictures, ThreeMenusAreSavedForAPersonToLookAt)
{
    const std::string id = _Data->addInstrument("shrs", "WCSHOT", "WCS");
    _Data->addBars("shrs", id, "2024-01-01", 30);
    makePortfolio("Menu Chart");
    _Window->resize(1280, 1000);
    _Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(_Window.get()));
    load("WCSHOT", "WCS");
    Charts::StockChart* chart = w().shareTaChart;
    chart->loadUserMarkers();
    chart->removeAllUserMarkers();
    drawLine(8, 30);
    chart->deselectAllUserMarkers();
    repaintChart();
    chart->selectMarkerAt(canvasPoint(8, 30), false);
    ASSERT_EQ(1, chart->getSelectedMarkerCount());
    Charts::IndicatorChart* indicators = tab().getIndicatorChart(0);
    indicators->setIndicator(IndicatorFactory::instance()->getIndicatorList().at(1));

    struct Shot
    {
        const char* name;
        std::function<QMenu*()> build;
        QWidget* over;
        const char* first;
    };
    const Shot shots[] = {
        {"ta_price_chart_menu", [this] { return tab().buildShareChartMenu(); }, chart, "Usuń zaznaczone obiekty"},
        {"ta_indicator_chart_menu", [this, indicators] { return tab().buildIndicatorChartMenu(indicators); },
         indicators, ""},
        {"ta_list_menu", [this] { return tab().buildSharesListMenu(show("Akcje", "WCSHOT", "WCS", "shrs")); },
         w().sharesListWidget, "Dodaj WCSHOT do obserwowanych"},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        std::unique_ptr<QMenu> menu(shot.build());
        ASSERT_NE(nullptr, menu);
        EXPECT_EQ(shot.first, describe(*menu).front());
        menu->popup(shot.over->mapToGlobal(QPoint(shot.over->width() / 3, 40)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
        QApplication::processEvents();
        saveScreenshot(*menu, shot.name);
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
            screen.save(QCoreApplication::applicationDirPath() + "/../screenshots/" + shot.name + "_screen.png");
        }
        menu->close();
    }
    chart->removeAllUserMarkers();
}

class TaStartUp : public TechnicalAnalysisTabFixture
{
};

TEST_F(TaStartUp, IchimokuPeriodsAreAppliedOnceWithoutARedraw)
{
    start();
    EXPECT_EQ(std::vector<bool>{false}, w().ichimokuReplots);
    // An edit by the user afterwards goes through the page's own slots, not this one.
    w().ichimokuParam2LineEdit->setText("30");
    emit w().ichimokuParam2LineEdit->editingFinished();
    EXPECT_EQ(std::vector<bool>{false}, w().ichimokuReplots);
}

// The list's menu on an initialised window, whose portfolio page has its dialogs.
class TaListMenuInWindow : public MainWindowFixture
{
};

TEST_F(TaListMenuInWindow, PortfolioEntryOpensTheBuyDialogForTheClickedInstrument)
{
    QuotationSeriesTestData& data = test::chartQuotations();
    static const bool added = [&data] {
        data.addInstrument("shrs", "WCBUYA", "WCA");
        data.addInstrument("shrs", "WCBUYB", "WCB");
        return true;
    }();
    (void)added;
    std::unique_ptr<RecordingWindow> window = initializedWindow();
    // The dialogs learn the portfolios from the list's announcement, as at start-up.
    _Database->publishPortfoliosListChanged();
    for (int pass = 0; pass < 5; ++pass)
        Vuz::Engine::instance()->processMessages();
    window->shareListFilterComboBox->setCurrentText("Akcje");
    QListWidget* list = window->sharesListWidget;
    list->blockSignals(true);
    list->clear();
    list->addItem(new ShareListWidgetItem("WCBUYA", "WCA", "shrs"));
    list->addItem(new ShareListWidgetItem("WCBUYB", "WCB", "shrs"));
    list->setCurrentRow(0);
    list->blockSignals(false);

    std::unique_ptr<QMenu> menu(window->optionsTaTab->buildSharesListMenu(list->item(1)));
    ASSERT_NE(nullptr, menu);
    QAction* main = entryOf(*menu, "Dodaj WCBUYB do portfela", "Domyślny");
    ASSERT_NE(nullptr, main);

    QWidget* opened = nullptr;
    std::string portfolio;
    std::string instrument;
    // The price of the day is looked for first: the window's download runs its own dialog, and
    // with no quotation to be had a box tells so; the buy dialog opens after them.
    ScopedMessageBoxRecorder boxes;
    whenOpen<PortfolioTradeDialog>([&](PortfolioTradeDialog& dialog) {
        opened = &dialog;
        portfolio = dialog.currentPortfolioComboBox->currentData().toString().toStdString();
        if (QListWidgetItem* item = dialog.sharesListWidget->currentItem())
            instrument = item->text().toStdString();
        dialog.reject();
    });
    main->trigger();

    EXPECT_EQ(static_cast<QWidget*>(window->optionsPortfolioTab->addToPortfolioDialog()), opened);
    EXPECT_EQ("#default", portfolio);
    EXPECT_EQ("WCBUYB", instrument);
}

} // namespace
