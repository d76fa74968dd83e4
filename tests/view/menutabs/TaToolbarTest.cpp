#include "../MainWindowTestSupport.h"

#include "model/Workspace.h"
#include "view/charts/IndicatorChart.h"
#include "view/charts/StockChart.h"
#include "view/charts/VolumeChart.h"

#include "../charts/ChartDatabase.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

#include <QIcon>
#include <QImage>

#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

// Records the loads of the list's instrument, which come with the list panel.
class TaWindow : public RecordingWindow
{
public:
    std::vector<bool> loads;
    void shareListSelectionChanged(bool downloadData) override { loads.push_back(downloadData); }
    using MainWindow::connectTaToolBar;
};

// A window over the chart test database; the price chart holds an instrument of `bars` bars.
class TaToolbarTest : public ::testing::Test, private test::DatabaseFirst
{
protected:
    // The window's own wiring comes with its initialisation; these tests need only the tool bar's.
    TaToolbarTest() { _Window->connectTaToolBar(); }

    void loadBars(const std::string& name, int bars)
    {
        const std::string id = test::chartQuotations().addInstrument("shrs", name, "TB" + std::to_string(bars));
        test::chartQuotations().addBars("shrs", id, "2010-01-04", bars);
        w().shareTaChart->setShareData(name, "TB" + std::to_string(bars));
        w().shareVolumeChart->setShareData(name, "TB" + std::to_string(bars));
    }

    TaWindow& w() const { return *_Window; }
    static Workspace& ws() { return *Workspace::instance(); }
    static std::string param(const char* key) { return ws().getParam<std::string>(key); }
    int shownWidth() const { return w().userScaleWidthLineEdit->text().toInt(); }

    std::unique_ptr<TaWindow> _Window = std::make_unique<TaWindow>();
};

TEST_F(TaToolbarTest, RangeButtonsGiveTheBarsOfEachInterval)
{
    struct Row {
        QPushButton* button;
        int day, week, month;
    };
    const Row rows[] = {
        {w().w4PushButton, 20, 4, 1},      {w().m3PushButton, 65, 13, 3},    {w().m6PushButton, 130, 26, 6},
        {w().y1PushButton, 260, 52, 12},   {w().y2PushButton, 520, 104, 24}, {w().y3PushButton, 780, 156, 36},
        {w().y5PushButton, 1300, 260, 60}, {w().aPushButton, -1, -1, -1},
    };
    for (const Row& row : rows) {
        row.button->setChecked(true);
        SCOPED_TRACE(row.button->text().toStdString());
        EXPECT_EQ(row.day, w().xAxisRangeInBars(-1));
        EXPECT_EQ(row.week, w().xAxisRangeInBars(-2));
        EXPECT_EQ(row.month, w().xAxisRangeInBars(-3));
    }

    w().uPushButton->setChecked(true);
    const std::pair<const char*, int> widths[] = {{"180", 180}, {"abc", 20}, {"", 20}, {"-4", 20}, {"0", 5}};
    for (const auto& width : widths) {
        w().userScaleWidthLineEdit->setText(width.first);
        EXPECT_EQ(width.second, w().xAxisRangeInBars(-2)) << width.first;
    }

    // No button checked.
    for (QPushButton* button : {w().uPushButton})
        button->setAutoExclusive(false);
    w().uPushButton->setChecked(false);
    EXPECT_EQ(20, w().xAxisRangeInBars(-1));
}

TEST_F(TaToolbarTest, TheRangeIsStoredForTheCurrentIntervalAndAppliedToAllEightCharts)
{
    loadBars("TOOLBAR RANGE", 400);
    w().y1PushButton->setChecked(true);
    EXPECT_EQ("260", param("ta_x_axis_range"));
    EXPECT_EQ(260, w().shareTaChart->getXAxisRange());

    // A chart that keeps its own range would be out of step with the price chart (the
    // indicator charts show nothing without an indicator).
    double min = 0, max = 0;
    w().shareTaChart->getVisibleInterval(min, max);
    EXPECT_DOUBLE_EQ(260, max - min);
    // Each time axis shows them with half a bar more at each end.
    for (QwtPlot* plot : {static_cast<QwtPlot*>(w().shareTaChart), static_cast<QwtPlot*>(w().shareVolumeChart)})
        EXPECT_DOUBLE_EQ(max - min + 1, plot->axisScaleDiv(QwtPlot::xBottom).range())
            << plot->objectName().toStdString();

    w().intervalWPushButton->setChecked(true);
    EXPECT_EQ("52", param("ta_x_axis_range"));
    EXPECT_EQ("week", param("ta_interval"));
    EXPECT_TRUE(w().y1PushButton->isChecked());
    w().intervalMnPushButton->setChecked(true);
    EXPECT_EQ("12", param("ta_x_axis_range"));
    EXPECT_EQ("month", param("ta_interval"));
    EXPECT_EQ(QString::fromUtf8("TOOLBAR RANGE [Miesiąc]"), w().shareTaTabWidget->tabText(0));
    w().intervalDPushButton->setChecked(true);
    EXPECT_EQ("260", param("ta_x_axis_range"));
    EXPECT_EQ(QString::fromUtf8("TOOLBAR RANGE [Dzień]"), w().shareTaTabWidget->tabText(0));
}

TEST_F(TaToolbarTest, IntervalButtonsAreBoldWhenCheckedAlsoOnTheUncheckingCall)
{
    w().intervalWPushButton->setChecked(true);
    // The day button's toggled(false) came first, before the week button was checked: the
    // week call must still leave only the week button bold.
    EXPECT_EQ(QFont::Normal, w().intervalDPushButton->font().weight());
    EXPECT_EQ(QFont::Bold, w().intervalWPushButton->font().weight());
    EXPECT_EQ(QFont::Normal, w().intervalMnPushButton->font().weight());
    EXPECT_EQ(QString::fromUtf8(" [Tydzień]"), w().shareTaTabWidget->tabText(0));
}

TEST_F(TaToolbarTest, ThePriceScrollBarReturnsToZeroOnlyWhenTheBarCountChanges)
{
    loadBars("TOOLBAR SCROLL", 300);
    w().m6PushButton->setChecked(true);
    w().priceChartScrollBar->setValue(40);
    w().setTaXAxisRange(true, true);
    EXPECT_EQ(40, w().priceChartScrollBar->value());
    w().m3PushButton->setChecked(true);
    EXPECT_EQ(0, w().priceChartScrollBar->value());
}

TEST_F(TaToolbarTest, ZoomNarrowsAndWidensFromTheShownBars)
{
    loadBars("TOOLBAR ZOOM", 100);
    w().m3PushButton->setChecked(true);
    w().setTaXAxisRange(true, true);

    w().scrollInXAxisRange();
    EXPECT_EQ(60, shownWidth()); // 65 - 5
    EXPECT_TRUE(w().uPushButton->isChecked());
    EXPECT_EQ(60, w().shareTaChart->getXAxisRange());
    EXPECT_EQ("60", param("ta_x_axis_range"));
    w().scrollOutXAxisRange();
    EXPECT_EQ(64, shownWidth()); // 60 + 4
    EXPECT_EQ(64, w().shareTaChart->getXAxisRange());

    // Between 5 and 12 bars a wheel step truncates to nothing; below 5 the range becomes 5.
    const std::pair<const char*, int> wheel[] = {{"12", 12}, {"5", 5}, {"3", 5}};
    for (const auto& c : wheel) {
        w().userScaleWidthLineEdit->setText(c.first);
        w().scrollInXAxisRange();
        EXPECT_EQ(c.second, shownWidth()) << c.first;
        EXPECT_EQ(c.second, w().shareTaChart->getXAxisRange()) << c.first;
    }

    // Plus and minus by the step field.
    w().userScaleWidthLineEdit->setText("7");
    w().contractXAxisRange();
    EXPECT_EQ(5, shownWidth());
    w().userScaleWidthLineEdit->setText("97");
    w().expandXAxisRange();
    EXPECT_EQ(100, shownWidth()); // never past the bars loaded
    w().scrollOutXAxisRange();
    EXPECT_EQ(108, shownWidth()); // the wheel may
    EXPECT_EQ(108, w().shareTaChart->getXAxisRange());
}

TEST_F(TaToolbarTest, ZoomWithoutANumberDoesNothing)
{
    loadBars("TOOLBAR NOZOOM", 100);
    w().m3PushButton->setChecked(true);
    w().zoomStepLineEdit->setText("");
    w().contractXAxisRange();
    w().expandXAxisRange();
    EXPECT_TRUE(w().m3PushButton->isChecked());
    EXPECT_EQ("180", w().userScaleWidthLineEdit->text().toStdString());

    w().zoomStepLineEdit->setText("5");
    w().uPushButton->setChecked(true);
    w().userScaleWidthLineEdit->setText("wide");
    w().scrollInXAxisRange();
    EXPECT_EQ("wide", w().userScaleWidthLineEdit->text().toStdString());
}

TEST_F(TaToolbarTest, ZoomFromTheWholeHistoryStartsFromTheBarsLoaded)
{
    loadBars("TOOLBAR WHOLE", 50);
    w().aPushButton->setChecked(true);
    EXPECT_EQ("-1", param("ta_x_axis_range"));
    w().scrollInXAxisRange();
    EXPECT_EQ(46, shownWidth()); // 50 - 4
    w().aPushButton->setChecked(true);
    w().contractXAxisRange();
    EXPECT_EQ(45, shownWidth());
}

TEST_F(TaToolbarTest, UserWidthEditedAppliesItOnce)
{
    loadBars("TOOLBAR USER", 300);
    w().userScaleWidthLineEdit->setText("33");
    w().userScaleEdited();
    EXPECT_TRUE(w().uPushButton->isChecked());
    EXPECT_EQ("33", param("ta_x_axis_range"));
    w().userScaleWidthLineEdit->setText("44");
    w().userScaleEdited();
    EXPECT_EQ(44, w().shareTaChart->getXAxisRange());
}

// Overlays.

TEST_F(TaToolbarTest, OverlaySwitchesStoreTheFieldsAsTheyStand)
{
    struct Case {
        QCheckBox* box;
        const char* key;
        QLineEdit* period;
        QLineEdit* displacement;
    };
    const Case cases[] = {
        {w().bollingerBandsCheckBox, "ta_bol", w().bollingerBandsTimePeriodLineEdit, nullptr},
        {w().donchianChannelCheckBox, "ta_donchian", w().donchianChannelTimePeriodLineEdit, nullptr},
        {w().ema1CheckBox, "ta_ema1", w().ema1TimePeriodLineEdit, w().ema1DisplacementLineEdit},
        {w().ema2CheckBox, "ta_ema2", w().ema2TimePeriodLineEdit, w().ema2DisplacementLineEdit},
        {w().ema3CheckBox, "ta_ema3", w().ema3TimePeriodLineEdit, w().ema3DisplacementLineEdit},
        {w().sma1CheckBox, "ta_sma1", w().sma1TimePeriodLineEdit, w().sma1DisplacementLineEdit},
        {w().sma2CheckBox, "ta_sma2", w().sma2TimePeriodLineEdit, w().sma2DisplacementLineEdit},
        {w().sma3CheckBox, "ta_sma3", w().sma3TimePeriodLineEdit, w().sma3DisplacementLineEdit},
        {w().ama1CheckBox, "ta_ama1", w().ama1TimePeriodLineEdit, w().ama1DisplacementLineEdit},
        {w().ama2CheckBox, "ta_ama2", w().ama2TimePeriodLineEdit, w().ama2DisplacementLineEdit},
        {w().ama3CheckBox, "ta_ama3", w().ama3TimePeriodLineEdit, w().ama3DisplacementLineEdit},
    };
    using Switch = void (MainWindow::*)(bool);
    const Switch switches[] = {
        &MainWindow::showHideBollingerIndicator, &MainWindow::showHideDonchianIndicator,
        &MainWindow::showHideEma1Indicator,      &MainWindow::showHideEma2Indicator,
        &MainWindow::showHideEma3Indicator,      &MainWindow::showHideSma1Indicator,
        &MainWindow::showHideSma2Indicator,      &MainWindow::showHideSma3Indicator,
        &MainWindow::showHideAma1Indicator,      &MainWindow::showHideAma2Indicator,
        &MainWindow::showHideAma3Indicator,
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Letters: the switch stores the fields without checking them.
        c.period->setText(QString("p%1").arg(n));
        if (c.displacement)
            c.displacement->setText(QString("-%1").arg(n));
        for (bool on : {true, false}) {
            (w().*switches[n])(on);
            EXPECT_EQ(QString("p%1").arg(n).toStdString(), ws().getOverlayValue(c.key));
            EXPECT_EQ(c.displacement ? "-" + std::to_string(n) : std::string("0"), ws().getOverlayDisplacement(c.key));
            EXPECT_EQ(on, ws().isOverlayVisible(c.key));
        }
        ++n;
    }

    w().showHideIchimokuIndicator(true);
    EXPECT_EQ("", ws().getOverlayValue("ta_ichimoku"));
    EXPECT_EQ("", ws().getOverlayDisplacement("ta_ichimoku"));
    EXPECT_TRUE(ws().isOverlayVisible("ta_ichimoku"));
}

TEST_F(TaToolbarTest, PlainSwitchesStoreOneOrZeroAndUserMarkersTheNegation)
{
    struct Case {
        void (MainWindow::*slot)(bool);
        const char* key;
    };
    const Case cases[] = {
        {&MainWindow::showHideCandlesticksPatterns, "ta_cs_patterns"},
        {&MainWindow::showHidePortfolioTransactions, "ta_show_transactions"},
        {&MainWindow::showHideHistoryPortfolioTransactions, "ta_show_hist_transactions"},
        {&MainWindow::showHideInformation, "ta_information"},
    };
    for (const Case& c : cases) {
        (w().*c.slot)(false);
        EXPECT_EQ("0", param(c.key)) << c.key;
        (w().*c.slot)(true);
        EXPECT_EQ("1", param(c.key)) << c.key;
    }

    w().showHideUserMarkers(true);
    EXPECT_EQ("0", param("ta_show_user_markers"));
    EXPECT_FALSE(w().shareTaChart->areUserMarkersVisible());
    EXPECT_EQ("QCheckBox { color: red }", w().hideUserMarkersCheckBox->styleSheet().toStdString());
    w().showHideUserMarkers(false);
    EXPECT_EQ("1", param("ta_show_user_markers"));
    EXPECT_TRUE(w().shareTaChart->areUserMarkersVisible());
    EXPECT_EQ("QCheckBox { color: black }", w().hideUserMarkersCheckBox->styleSheet().toStdString());
}

TEST_F(TaToolbarTest, PeriodsOfAtLeastTwoAndAnyDisplacementAreTaken)
{
    w().ema2CheckBox->setChecked(false);
    w().ema2DisplacementLineEdit->setText("0");
    ws().setOverlayParams("ta_ema2", "15", "0", true);

    const std::pair<const char*, bool> periods[] = {{"1", false}, {"x", false}, {"", false}, {"2", true}};
    for (const auto& c : periods) {
        w().ema2TimePeriodLineEdit->setText(c.first);
        w().setTimePeriodEma2Indicator();
        EXPECT_EQ(c.second ? c.first : "15", ws().getOverlayValue("ta_ema2")) << c.first;
    }
    // Stored with the switch's state, off here.
    EXPECT_FALSE(ws().isOverlayVisible("ta_ema2"));

    w().ema2DisplacementLineEdit->setText("-3");
    w().setDisplacementEma2Indicator();
    EXPECT_EQ("-3", ws().getOverlayDisplacement("ta_ema2"));
    w().ema2DisplacementLineEdit->setText("a");
    w().setDisplacementEma2Indicator();
    EXPECT_EQ("-3", ws().getOverlayDisplacement("ta_ema2"));

    // A displacement edit beside an invalid period stores that period text as it stands.
    w().ema2TimePeriodLineEdit->setText("zz");
    w().ema2DisplacementLineEdit->setText("4");
    w().setDisplacementEma2Indicator();
    EXPECT_EQ("zz", ws().getOverlayValue("ta_ema2"));
    EXPECT_EQ("4", ws().getOverlayDisplacement("ta_ema2"));

    w().bollingerBandsTimePeriodLineEdit->setText("12");
    w().setTimePeriodBollingerIndicator();
    EXPECT_EQ("12", ws().getOverlayValue("ta_bol"));
    EXPECT_EQ("0", ws().getOverlayDisplacement("ta_bol"));
}

TEST_F(TaToolbarTest, IchimokuPeriodsAreStoredOnlyWhenAllThreeAreValid)
{
    ws().setIndicatorDefaultParams("ta_ichimoku", "9", "26", "52");
    w().ichimokuParam1LineEdit->setText("9");
    w().ichimokuParam2LineEdit->setText("1");
    w().ichimokuParam3LineEdit->setText("52");
    w().setIchimokuIndicatorParams();
    EXPECT_EQ("26", ws().getIndicatorDefaultParam("ta_ichimoku", 1));

    w().ichimokuParam2LineEdit->setText("30");
    w().setIchimokuIndicatorParams();
    EXPECT_EQ("9", ws().getIndicatorDefaultParam("ta_ichimoku", 0));
    EXPECT_EQ("30", ws().getIndicatorDefaultParam("ta_ichimoku", 1));
    EXPECT_EQ("52", ws().getIndicatorDefaultParam("ta_ichimoku", 2));
}

// Volume, indicators and the session's quotation.

TEST_F(TaToolbarTest, HiddenIndicatorsComeBackWithTheSlotsThatWereShowing)
{
    loadBars("TOOLBAR SLOTS", 80);
    w().resize(1200, 900);
    QWidget* const frames[] = {w().indicator2ChartWidget, w().indicator3ChartWidget, w().indicator4ChartWidget,
                               w().indicator5ChartWidget, w().indicator6ChartWidget};
    // Never hidden in this run: showing leaves slots 2 to 6 as they are.
    for (QWidget* frame : frames)
        frame->hide();
    w().indicator3ChartWidget->show();
    w().showHideIndicator(true);
    EXPECT_EQ("1", param("ta_show_indicators"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(i == 1, !frames[i]->isHidden()) << i + 2;

    w().indicator3ChartWidget->hide();
    w().indicator2ChartWidget->show();
    w().indicator4ChartWidget->show();
    w().showHideIndicator(false);
    EXPECT_EQ("0", param("ta_show_indicators"));
    EXPECT_TRUE(w().indicator1ChartWidget->isHidden());
    EXPECT_FALSE(w().indicatorsComboBox->isEnabled());
    for (QWidget* frame : frames)
        EXPECT_TRUE(frame->isHidden());

    w().shareIndicatorsChart2->resize(300, 100);
    w().shareIndicatorsChart4->resize(410, 100);
    w().showHideIndicator(true);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(i == 0 || i == 2, !frames[i]->isHidden()) << i + 2;
    EXPECT_FALSE(w().indicator1ChartWidget->isHidden());
    EXPECT_TRUE(w().indicatorParam1LineEdit->isEnabled());
    EXPECT_EQ(QPoint(276, 5), w().shareIndicatorChart2ClosePushButton->pos());
    EXPECT_EQ(QPoint(386, 5), w().shareIndicatorChart4ClosePushButton->pos());
    // An instrument is shown: no load, the range applied again.
    EXPECT_TRUE(w().loads.empty());
}

TEST_F(TaToolbarTest, VolumeOnBeforeAnyInstrumentLoadsTheListsOne)
{
    w().showHideVolumen(false);
    EXPECT_EQ("0", param("ta_show_volume"));
    EXPECT_TRUE(w().volumeChartWidget->isHidden());
    w().showHideVolumen(true);
    EXPECT_EQ("1", param("ta_show_volume"));
    EXPECT_FALSE(w().volumeChartWidget->isHidden());
    EXPECT_EQ(std::vector<bool>{false}, w().loads);
}

TEST_F(TaToolbarTest, QuotationsSwitchReloadsWithoutDownloadAndIsStored)
{
    loadBars("TOOLBAR QUOTES", 30);
    w().includeQuotationToPlot(false);
    EXPECT_EQ("0", param("ta_include_quotations"));
    w().includeQuotationToPlot(true);
    EXPECT_EQ("1", param("ta_include_quotations"));
    EXPECT_EQ((std::vector<bool>{false, false}), w().loads);
}

// Drawing tools.

TEST_F(TaToolbarTest, ToolButtonsMapToTheirKindsAndStayInStepInBothBars)
{
    const QString names[] = {"edit", "verticalLine", "horizontalLine", "trendLine", "fiboRetracement",
                             "fiboTimeZone", "rectangle", "note", "ruler", "eraser", "copy", "arrowUp",
                             "arrowDown"};
    for (int kind = 1; kind <= 13; ++kind) {
        SCOPED_TRACE(kind);
        const QString full = names[kind - 1] + "PushButton";
        const QString minimised = "min" + names[kind - 1].left(1).toUpper() + names[kind - 1].mid(1) + "PushButton";
        // Alternate the bar the user clicks in.
        QPushButton* clicked = w().findChild<QPushButton*>(kind % 2 ? full : minimised);
        ASSERT_NE(nullptr, clicked);
        clicked->setChecked(true);
        EXPECT_EQ(kind, w().shareTaChart->getTool());
        std::vector<QString> checked;
        for (QPushButton* button : w().findChildren<QPushButton*>())
            if (button->isCheckable() && button->isChecked() && button->objectName().endsWith("PushButton") &&
                w().toolButtonPairs().size() == 13) {
                for (const auto& pair : w().toolButtonPairs())
                    if (button == pair.first || button == pair.second)
                        checked.push_back(button->objectName());
            }
        std::sort(checked.begin(), checked.end());
        std::vector<QString> expected{full, minimised};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, checked);
    }
}

TEST_F(TaToolbarTest, AnotherToolReplacesTheActiveOneAndUncheckingLeavesNoTool)
{
    w().rectanglePushButton->setChecked(true);
    w().minTrendLinePushButton->setChecked(true);
    EXPECT_FALSE(w().rectanglePushButton->isChecked());
    EXPECT_FALSE(w().minRectanglePushButton->isChecked());
    EXPECT_TRUE(w().trendLinePushButton->isChecked());
    EXPECT_TRUE(w().minTrendLinePushButton->isChecked());
    EXPECT_EQ(4, w().shareTaChart->getTool());

    w().trendLinePushButton->setChecked(false);
    EXPECT_EQ(0, w().shareTaChart->getTool());
    EXPECT_TRUE(w().minTrendLinePushButton->isChecked());
}

TEST_F(TaToolbarTest, ToolResetUnchecksOnlyTheToolOfItsKind)
{
    w().notePushButton->setChecked(true);
    for (int kind : {0, 14, 7}) {
        w().toolReset(kind);
        EXPECT_TRUE(w().notePushButton->isChecked()) << kind;
        EXPECT_EQ(8, w().shareTaChart->getTool()) << kind;
    }
    w().toolReset(8);
    EXPECT_FALSE(w().notePushButton->isChecked());
    EXPECT_FALSE(w().minNotePushButton->isChecked());
    EXPECT_EQ(0, w().shareTaChart->getTool());
}

TEST_F(TaToolbarTest, EitherLockButtonLocksBoth)
{
    const QImage locked = QIcon("data/images/locked_tool_button_icon.png").pixmap(16, 16).toImage();
    w().minLockToolPushButton->setChecked(true);
    EXPECT_TRUE(w().lockToolPushButton->isChecked());
    for (QPushButton* button : {w().lockToolPushButton, w().minLockToolPushButton})
        EXPECT_EQ(locked, button->icon().pixmap(16, 16).toImage());
    w().lockToolPushButton->setChecked(false);
    EXPECT_FALSE(w().minLockToolPushButton->isChecked());
    const QImage unlocked = QIcon("data/images/unlocked_tool_button_icon.png").pixmap(16, 16).toImage();
    EXPECT_EQ(unlocked, w().minLockToolPushButton->icon().pixmap(16, 16).toImage());
}

TEST_F(TaToolbarTest, MouseMovesReapplyTheRangeOnlyWhenAnAxisNeedsMoreRoom)
{
    loadBars("TOOLBAR AXES", 120);
    w().m3PushButton->setChecked(true);
    w().setTaXAxisRange(true, true);
    // Applying the range writes it to the workspace: a stored text of our own shows whether
    // a mouse move applied it again.
    ws().setParam("ta_x_axis_range", "untouched");
    w().mouseMoved(1, 1);
    EXPECT_EQ("untouched", param("ta_x_axis_range"));

    // An axis narrower than its labels: the range is applied again, and all axes line up.
    w().shareVolumeChart->axisWidget(QwtPlot::yRight)->scaleDraw()->setMinimumExtent(0);
    w().mouseMoved(1, 1);
    EXPECT_EQ("65", param("ta_x_axis_range"));
    const double priceExtent = w().shareTaChart->axisWidget(QwtPlot::yRight)->scaleDraw()->minimumExtent();
    EXPECT_GT(priceExtent, 0);
    for (QwtPlot* plot : w().taCharts())
        EXPECT_EQ(priceExtent, plot->axisWidget(QwtPlot::yRight)->scaleDraw()->minimumExtent());
}

} // namespace
