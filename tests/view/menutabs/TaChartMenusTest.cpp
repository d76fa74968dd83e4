// The chart page's price chart and indicator chart menus, and the indicator settings widget they
// hold: entries, their order and conditions, and what a change in the widget does to the charts
// and the workspace.

#include "TaMenuFixture.h"

#include "model/indicators/IndicatorFactory.h"
#include "view/charts/IndicatorChart.h"
#include "view/charts/StockChart.h"
#include "view/widgets/ContextMenuIndicatorSettingsWidget.h"

#include <QHBoxLayout>
#include <QLineEdit>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

class TaChartMenus : public TaMenuFixture
{
protected:
    void SetUp() override
    {
        TaMenuFixture::SetUp();
        if (_Database->getInstrumentId("LMCHART", "LMC", "shrs", true).empty())
            _Data->addBars("shrs", _Data->addInstrument("shrs", "LMCHART", "LMC"), "2024-01-01", 30);
    }

    // The first indicator whose parameter count is in [least, most], set on the chart.
    static std::string setIndicatorWithParams(Charts::IndicatorChart& chart, int least, int most,
                                              const std::string& other = "")
    {
        for (const std::string& key : IndicatorFactory::instance()->getIndicatorList()) {
            if (key == other)
                continue;
            chart.setIndicator(key);
            if (chart.getParamNumber() >= least && chart.getParamNumber() <= most)
                return key;
        }
        ADD_FAILURE() << "no indicator with " << least << " to " << most << " parameters";
        return "";
    }

    std::unique_ptr<QMenu> chartMenu() { return std::unique_ptr<QMenu>(tab().buildShareChartMenu()); }
};

TEST_F(TaChartMenus, PriceChartMenuEndsWithTheBoxesOfItsPlotTypeAndTheRefresh)
{
    const std::string pension = makePortfolio("Menu Chart");
    w().shareTaChart->setShareData("LMCHART", "LMC");
    struct Case {
        int plotType;
        std::vector<std::string> tail;
    };
    const Case cases[] = {
        {0, {"-", "[ ] Pokaż Take Profit", "[ ] Pokaż Stop Loss", "[ ] Pokaż wstęgę zakresu cen", "-",
             "Aktualizuj wykres"}},
        {1, {"-", "[ ] Pokaż Take Profit", "[ ] Pokaż Stop Loss", "-", "Aktualizuj wykres"}},
        {2, {"-", "[ ] Pokaż Take Profit", "[ ] Pokaż Stop Loss", "-", "Aktualizuj wykres"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plotType);
        w().shareTaChart->setPlotType(c.plotType);
        w().shareTaChart->setTakeProfitVisible(false);
        w().shareTaChart->setStopLossVisible(false);
        w().shareTaChart->setPriceRibbonVisible(false);
        std::unique_ptr<QMenu> menu = chartMenu();
        ASSERT_NE(nullptr, menu);
        std::vector<std::string> expected = {"Dodaj LMCHART do obserwowanych", "-",
                                             "Dodaj LMCHART do koszyka {Obserwowane, Szybkie zlecenia}", "-",
                                             "Dodaj LMCHART do portfela {Bossa - Akcje, Domyślny, Menu Chart}", "-",
                                             "Informacje o spółce LMCHART"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(expected, describe(*menu));
    }

    // The boxes show the chart's state, and a box ticked in the menu reaches the chart.
    w().shareTaChart->setPlotType(0);
    w().shareTaChart->setStopLossVisible(true);
    std::unique_ptr<QMenu> menu = chartMenu();
    const std::vector<std::string> entries = describe(*menu);
    EXPECT_EQ("[x] Pokaż Stop Loss", entries.at(entries.size() - 4));
    for (QAction* action : menu->actions())
        if (auto* widgetAction = qobject_cast<QWidgetAction*>(action))
            if (auto* box = qobject_cast<QCheckBox*>(widgetAction->defaultWidget()))
                if (box->text() == QString::fromUtf8("Pokaż Take Profit"))
                    box->click();
    EXPECT_TRUE(w().shareTaChart->isTakeProfitVisible());
}

TEST_F(TaChartMenus, NoInstrumentOnThePriceChartNoMenu)
{
    EXPECT_EQ(nullptr, chartMenu());
}

TEST_F(TaChartMenus, SettingsWidgetIsLaidOutForAMenuLine)
{
    ContextMenuIndicatorSettingsWidget& widget = *tab().indicatorSettingsWidget();
    auto* layout = qobject_cast<QHBoxLayout*>(widget.layout());
    ASSERT_NE(nullptr, layout);
    EXPECT_EQ(QMargins(3, 3, 3, 3), layout->contentsMargins());
    EXPECT_EQ(3, layout->spacing());
    EXPECT_EQ(90, widget.indicatorComboBox()->minimumWidth());
    EXPECT_EQ(QSizePolicy::Expanding, widget.indicatorComboBox()->sizePolicy().horizontalPolicy());
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(30, widget.paramLineEdit(n)->maximumWidth());
    ASSERT_EQ(4, layout->count());
    EXPECT_EQ(widget.indicatorComboBox(), layout->itemAt(0)->widget());
    EXPECT_EQ(widget.paramLineEdit(3), layout->itemAt(3)->widget());
    const std::vector<std::string> keys = IndicatorFactory::instance()->getIndicatorList();
    ASSERT_EQ(static_cast<int>(keys.size()), widget.indicatorComboBox()->count());
    EXPECT_EQ(QString::fromStdString(keys.front()), widget.indicatorComboBox()->itemText(0));
}

TEST_F(TaChartMenus, IndicatorMenuOnChartThreeChangesThatChartOnlyAndKeepsItsSlot)
{
    const std::vector<std::string> keys = IndicatorFactory::instance()->getIndicatorList();
    Charts::IndicatorChart* third = tab().getIndicatorChart(2);
    Charts::IndicatorChart* second = tab().getIndicatorChart(1);
    second->setIndicator(keys.at(1));
    const std::string shown = setIndicatorWithParams(*third, 1, 2);
    third->setParam1(7, false, false);

    std::unique_ptr<QMenu> menu(tab().buildIndicatorChartMenu(third));
    ASSERT_NE(nullptr, menu);
    ASSERT_EQ(2, menu->actions().size());
    EXPECT_EQ("Przeczytaj opis wskaźnika: " + shown, menu->actions().at(1)->text().toStdString());
    ContextMenuIndicatorSettingsWidget& widget = *tab().indicatorSettingsWidget();
    EXPECT_EQ(QString::fromStdString(shown), widget.indicatorComboBox()->currentText());
    EXPECT_EQ("7", widget.paramLineEdit(1)->text());
    EXPECT_EQ("", widget.paramLineEdit(3)->text());

    // The help entry opens the indicator's section of the help.
    menu->actions().at(1)->trigger();
    EXPECT_EQ("showHelp at_indicator|" + shown, w().calls.back());

    const std::string chosen = keys.at(4) == shown ? keys.at(5) : keys.at(4);
    widget.indicatorComboBox()->setCurrentText(QString::fromStdString(chosen));
    EXPECT_EQ(chosen, third->getIndicatorName());
    EXPECT_EQ(keys.at(1), second->getIndicatorName());
    EXPECT_EQ(chosen, _Workspace->getIndicatorSlotIndicatorName("ta_indicator_slot3"));
    EXPECT_TRUE(_Workspace->isIndicatorSlotVisible("ta_indicator_slot3"));
    EXPECT_FALSE(_Workspace->hasIndicatorSlotParams("ta_indicator_slot2"));
}

TEST_F(TaChartMenus, ParameterTypedForChartOneGoesThroughTheMainParameterEdit)
{
    Charts::IndicatorChart* first = tab().getIndicatorChart(0);
    setIndicatorWithParams(*first, 1, 3);
    std::unique_ptr<QMenu> menu(tab().buildIndicatorChartMenu(first));
    ContextMenuIndicatorSettingsWidget& widget = *tab().indicatorSettingsWidget();

    first->setParam1(9, false, false);
    const QString mainEdit = w().indicatorParam1LineEdit->text();
    // Texts that are not integers of at least 2 change nothing.
    for (const char* rejected : {"1", "x", ""}) {
        widget.paramLineEdit(1)->setText(rejected);
        widget.param1Changed();
    }
    EXPECT_EQ(9, first->getParam(0));
    EXPECT_EQ(mainEdit, w().indicatorParam1LineEdit->text());
    EXPECT_NE("23", mainEdit.toStdString());

    widget.paramLineEdit(1)->setText("23");
    widget.param1Changed();
    EXPECT_EQ("23", w().indicatorParam1LineEdit->text());
    EXPECT_EQ(23, first->getParam(0));
    EXPECT_EQ("23", _Workspace->getIndicatorSlotParam("ta_indicator_slot1", 0));
}

} // namespace
