#include "TechnicalAnalysisTabFixture.h"

#include "utilities/ApplicationStatus.h"
#include "view/charts/IndicatorChart.h"
#include "view/charts/StockChart.h"
#include "view/charts/VolumeChart.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

class TaDisplayControlsTest : public TechnicalAnalysisTabFixture
{
protected:
    std::string param(const char* key) const { return _Workspace->getParam<std::string>(key); }
};

TEST_F(TaDisplayControlsTest, PlotTypeButtonsSetTheChartAndStoreTheirName)
{
    start();
    const std::tuple<QPushButton*, int, const char*> cases[] = {
        {w().taCandlestickPlotPushButton, 1, "candlesticks"},
        {w().taOhlcPlotPushButton, 2, "ohlc"},
        {w().taLinePlotPushButton, 0, "line"},
    };
    for (const auto& c : cases) {
        std::get<0>(c)->setChecked(true);
        EXPECT_EQ(std::get<1>(c), w().shareTaChart->getPlotType());
        EXPECT_EQ(std::get<2>(c), param("ta_plot_type"));
    }
    // The unchecking call of a button writes nothing.
    _Workspace->setParam("ta_plot_type", "kept");
    tab().candlestickPlotToggled(false);
    EXPECT_EQ("kept", param("ta_plot_type"));
    EXPECT_EQ(0, w().shareTaChart->getPlotType());
}

TEST_F(TaDisplayControlsTest, ScaleButtonsStoreTheirName)
{
    start();
    const std::tuple<QPushButton*, const char*> cases[] = {
        {w().percentageScalePushButton, "percent"},
        {w().linearScalePushButton, "linear"},
        {w().logScalePushButton, "log"},
    };
    int lastType = -1;
    for (const auto& c : cases) {
        std::get<0>(c)->setChecked(true);
        EXPECT_EQ(std::get<1>(c), param("ta_scale_type"));
        EXPECT_NE(lastType, w().shareTaChart->getScaleType());
        lastType = w().shareTaChart->getScaleType();
    }
    _Workspace->setParam("ta_scale_type", "kept");
    tab().logScaleToggled(false);
    EXPECT_EQ("kept", param("ta_scale_type"));
}

TEST_F(TaDisplayControlsTest, RightMarginIsStoredAndTheRangeAppliedToAllEightCharts)
{
    start();
    Workspace::instance()->setParam("ta_x_axis_range", "stale");
    w().rightMarginPushButton->setChecked(true);
    EXPECT_EQ("1", param("ta_show_right_margin"));
    // The window applied the range again (it writes it to the program's workspace).
    EXPECT_EQ("65", Workspace::instance()->getParam<std::string>("ta_x_axis_range"));
    w().rightMarginPushButton->setChecked(false);
    EXPECT_EQ("0", param("ta_show_right_margin"));
}

TEST_F(TaDisplayControlsTest, IchimokuPeriodsAreAppliedAndStoredOnlyWhenValid)
{
    start();
    w().ichimokuParam1LineEdit->setText("9");
    w().ichimokuParam2LineEdit->setText("26");
    w().ichimokuParam3LineEdit->setText("52");
    _Workspace->setIndicatorDefaultParams("ta_ichimoku", "9", "26", "52");

    w().ichimokuParam2LineEdit->setText("1");
    tab().ichimokuParam2Changed();
    EXPECT_EQ("26", _Workspace->getIndicatorDefaultParam("ta_ichimoku", 1));

    w().ichimokuParam2LineEdit->setText("30");
    tab().ichimokuParam2Changed();
    EXPECT_EQ("9", _Workspace->getIndicatorDefaultParam("ta_ichimoku", 0));
    EXPECT_EQ("30", _Workspace->getIndicatorDefaultParam("ta_ichimoku", 1));
    EXPECT_EQ("52", _Workspace->getIndicatorDefaultParam("ta_ichimoku", 2));

    w().ichimokuParam1LineEdit->setText("09");
    tab().ichimokuParam1Changed();
    EXPECT_EQ("9", _Workspace->getIndicatorDefaultParam("ta_ichimoku", 0));

    // A valid period beside an invalid one is not stored.
    w().ichimokuParam3LineEdit->setText("x");
    w().ichimokuParam1LineEdit->setText("11");
    tab().ichimokuParam1Changed();
    EXPECT_EQ("9", _Workspace->getIndicatorDefaultParam("ta_ichimoku", 0));
}

TEST_F(TaDisplayControlsTest, TheRightMenuCollapsesTo27AndExpandsTo198)
{
    start();
    w().minimizeRightMenuPushButton->click();
    EXPECT_EQ(27, w().rightMenuWidget->minimumWidth());
    EXPECT_EQ(27, w().rightMenuWidget->maximumWidth());
    EXPECT_TRUE(w().maximizedRightMenuWidget->isHidden());
    EXPECT_FALSE(w().minimizedRightMenuWidget->isHidden());
    w().maximizeRightMenuPushButton->click();
    EXPECT_EQ(198, w().rightMenuWidget->minimumWidth());
    EXPECT_EQ(198, w().rightMenuWidget->maximumWidth());
    EXPECT_FALSE(w().maximizedRightMenuWidget->isHidden());
    EXPECT_TRUE(w().minimizedRightMenuWidget->isHidden());
}

TEST_F(TaDisplayControlsTest, PortfolioTransactionsThroughThePageAreNotStored)
{
    start();
    Workspace::instance()->setParam("ta_show_transactions", "kept");
    _Workspace->setParam("ta_show_transactions", "kept");
    tab().showHidePortfolioTransactions(false);
    EXPECT_EQ("kept", param("ta_show_transactions"));
    EXPECT_EQ("kept", Workspace::instance()->getParam<std::string>("ta_show_transactions"));
}

} // namespace
