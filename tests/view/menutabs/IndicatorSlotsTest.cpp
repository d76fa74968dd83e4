#include "TechnicalAnalysisTabFixture.h"

#include "model/indicators/IndicatorFactory.h"
#include "view/charts/IndicatorChart.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

TEST(IndicatorChartSizes, PriceChartKeepsHalfTheFrameAndTheOthersShareTheRest)
{
    const std::vector<bool> allShown(7, false);
    // A tall frame: 100 for each of the seven, 800 left for the price chart.
    EXPECT_EQ((std::vector<int>{800, 100, 100, 100, 100, 100, 100, 100}), addedChartSizes(1500, allShown));
    // 900: 200 would be left, less than half; the seven share 450, 64 each, the price chart 900 - 448.
    EXPECT_EQ((std::vector<int>{452, 64, 64, 64, 64, 64, 64, 64}), addedChartSizes(900, allShown));
    // 750: 375 shared, 53 each, 750 - 371 for the price chart.
    EXPECT_EQ(379, addedChartSizes(750, allShown)[0]);
    // 300: half would be 150, but at least 200 stay; 100 shared by seven, 14 each.
    EXPECT_EQ((std::vector<int>{202, 14, 14, 14, 14, 14, 14, 14}), addedChartSizes(300, allShown));
    // Indicator chart 3 hidden: six charts share 450, 75 each.
    std::vector<bool> thirdHidden(7, false);
    thirdHidden[3] = true;
    EXPECT_EQ((std::vector<int>{450, 75, 75, 75, 0, 75, 75, 75}), addedChartSizes(900, thirdHidden));
    // The volume chart keeps its share even when hidden.
    std::vector<bool> volumeHidden(7, false);
    volumeHidden[0] = true;
    EXPECT_EQ((std::vector<int>{450, 75, 75, 75, 75, 75, 75, 75}), addedChartSizes(900, volumeHidden));
    // Two shown charts in 900: 100 each, 700 left.
    std::vector<bool> twoShown(7, true);
    twoShown[0] = twoShown[1] = false;
    EXPECT_EQ((std::vector<int>{700, 100, 100, 0, 0, 0, 0, 0}), addedChartSizes(900, twoShown));
}

TEST(IndicatorChartSizes, ChartsKeepTheirLeastHeightThePriceChartGivingWayTo200AndThenThePageScrolls)
{
    const std::vector<bool> allShown(7, false);
    // Room for 100 each: the least height changes nothing.
    EXPECT_EQ((std::vector<int>{800, 100, 100, 100, 100, 100, 100, 100}), addedChartSizes(1500, allShown, 86));
    // 560 with four shown: half kept would leave 70 each; 86 each leaves 560 - 344 = 216.
    std::vector<bool> fourShown(7, true);
    for (int chart = 0; chart < 4; ++chart)
        fourShown[chart] = false;
    EXPECT_EQ((std::vector<int>{216, 86, 86, 86, 86, 0, 0, 0}), addedChartSizes(560, fourShown, 86));
    // Seven at 86 leave less than 200: the price chart keeps 200, the sizes add up to 802.
    EXPECT_EQ((std::vector<int>{200, 86, 86, 86, 86, 86, 86, 86}), addedChartSizes(560, allShown, 86));
}

TEST(IndicatorChartSizes, HiddenChartsAreFoldedIntoThePriceChart)
{
    const std::vector<int> sizes{300, 50, 60, 70, 0, 80, 0, 0};
    // Indicators switched off: all six folded, the volume chart kept.
    EXPECT_EQ((std::vector<int>{510, 50, 0, 0, 0, 0, 0, 0}),
              foldedChartLayout(sizes, {false, true, true, true, true, true, true}));
    EXPECT_EQ((std::vector<int>{350, 0, 60, 70, 0, 80, 0, 0}),
              foldedChartLayout(sizes, {true, false, false, false, false, false, false}));
}

TEST(IndicatorParamText, OnlyDecimalIntegersOfAtLeastTwo)
{
    const std::vector<std::pair<const char*, int>> cases = {
        {"1", -1}, {"abc", -1}, {"", -1}, {"-5", -1}, {"0x10", -1}, {"2.5", -1}, {"2", 2}, {"14", 14}};
    for (const auto& c : cases) {
        int value = -1;
        const bool accepted = acceptedIndicatorParam(c.first, &value);
        EXPECT_EQ(c.second != -1, accepted) << c.first;
        if (accepted)
            EXPECT_EQ(c.second, value) << c.first;
    }
}

class IndicatorSlotsTest : public TechnicalAnalysisTabFixture
{
protected:
    std::string key(int index) const { return IndicatorFactory::instance()->getIndicatorList().at(index); }
    QWidget* container(int slot) const
    {
        return tab().findChild<QWidget*>(QString("indicator%1ChartWidget").arg(slot));
    }
    QString styleOf(int slot) const { return tab().getIndicatorChart(slot - 1)->styleSheet(); }
};

TEST_F(IndicatorSlotsTest, AddFillsTheFirstFreeSlotAndTheOccupiedChartsAlternateTheirBackground)
{
    startShown();
    tab().addIndicator("ta_indicator_slot2", key(1), true);
    tab().addIndicator("ta_indicator_slot4", key(2), true);
    ASSERT_TRUE(container(3)->isHidden());

    w().indicatorsComboBox->setCurrentIndex(3);
    w().addIndicatorPushButton->click();

    EXPECT_FALSE(container(3)->isHidden());
    EXPECT_EQ(key(3), tab().getIndicatorChart(2)->getIndicatorName());
    EXPECT_EQ("background-color:#efefef;", styleOf(2));
    EXPECT_EQ("background-color:#ffffff;", styleOf(3));
    EXPECT_EQ("background-color:#efefef;", styleOf(4));
    EXPECT_TRUE(_Workspace->isIndicatorSlotVisible("ta_indicator_slot3"));
    EXPECT_EQ(key(3), _Workspace->getIndicatorSlotIndicatorName("ta_indicator_slot3"));
    EXPECT_NE(0, _Workspace->getTaChartLayoutParam(4)); // slot 3's entry
    // The close button sits in its chart's top right corner.
    QWidget* close = w().shareIndicatorChart3ClosePushButton;
    EXPECT_EQ(QPoint(tab().getIndicatorChart(2)->width() - 24, 5), close->pos());
    EXPECT_FALSE(close->isHidden());
}

// At 1280 x 800, chart after chart added, the price chart keeps half the height and at least
// 200 pixels while the others fit at their least heights; past that it keeps 200 and the page
// scrolls.
TEST_F(IndicatorSlotsTest, ThePriceChartKeepsHalfTheHeightAsChartsAreAddedThenThePageScrolls)
{
    _Window->resize(1280, 800);
    _Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(_Window.get()));
    start();
    QApplication::processEvents();
    const int room = w().chartsScrollArea->viewport()->height();
    for (int added = 1; added <= 5; ++added) {
        w().addIndicatorPushButton->click();
        // The scroll area fits its content to the charts' least heights in a pass of its own.
        for (int pass = 0; pass < 3; ++pass)
            QApplication::processEvents();
        const QList<int> sizes = w().stockChartsSplitter->sizes();
        int total = 0;
        int shown = 0;
        for (int size : sizes) {
            total += size;
            shown += size > 0 ? 1 : 0;
        }
        const int handles = (shown - 1) * w().stockChartsSplitter->handleWidth();
        EXPECT_EQ(sizes[0], w().priceChartWidget->height()) << added << " added";
        EXPECT_GE(sizes[0], 200) << added << " added";
        for (int chart = 1; chart < sizes.size(); ++chart)
            if (sizes[chart] > 0)
                EXPECT_GE(sizes[chart], w().volumeChartWidget->minimumHeight()) << added << " added, chart " << chart;
        if (total + handles <= room) {
            // Half, or less down to 200 while the others are at their least.
            bool least = true;
            for (int chart = 1; chart < sizes.size(); ++chart)
                least = least && (sizes[chart] == 0 || sizes[chart] == w().volumeChartWidget->minimumHeight());
            EXPECT_TRUE(2 * sizes[0] >= total - 1 || least) << added << " added, price chart " << sizes[0];
            EXPECT_EQ(w().chartsScrollArea->verticalScrollBar()->maximum(), 0) << added << " added";
        } else {
            EXPECT_EQ(sizes[0], 200) << added << " added";
            EXPECT_EQ(w().chartsScrollArea->verticalScrollBar()->maximum(), total + handles - room) << added << " added";
        }
    }
    EXPECT_GT(w().chartsScrollArea->verticalScrollBar()->maximum(), 0) << "seven charts below the prices do not fit";
}

// With the page scrolled to its lowest chart, a turn of the wheel over a chart zooms as before
// and leaves the page where it is.
TEST_F(IndicatorSlotsTest, TheWheelOverTheChartsOfAScrollingPageZooms)
{
    _Window->resize(1280, 800);
    _Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(_Window.get()));
    start();
    for (int added = 1; added <= 5; ++added)
        w().addIndicatorPushButton->click();
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();
    QScrollBar& page = *w().chartsScrollArea->verticalScrollBar();
    ASSERT_GT(page.maximum(), 0);
    page.setValue(page.maximum());

    for (const int turn : {120, -120}) {
        w().zoomIns = w().zoomOuts = 0;
        // As a turn over the lowest chart, which takes no turn itself, reaches the scroll area.
        QWidget& viewport = *w().chartsScrollArea->viewport();
        const QPoint at = w().shareIndicatorsChart6->canvas()->mapTo(&viewport, QPoint(20, 20));
        QWheelEvent event(at, viewport.mapToGlobal(at), QPoint(), QPoint(0, turn), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&viewport, &event);
        EXPECT_EQ(w().zoomIns, turn > 0 ? 1 : 0) << turn;
        EXPECT_EQ(w().zoomOuts, turn > 0 ? 0 : 1) << turn;
        EXPECT_EQ(page.value(), page.maximum()) << turn;
    }
}

TEST_F(IndicatorSlotsTest, TheFifthExtraChartHidesTheAddButtonAndAnyCloseShowsItAgain)
{
    startShown();
    for (int i = 0; i < 4; ++i)
        w().addIndicatorPushButton->click();
    EXPECT_FALSE(w().addIndicatorPushButton->isHidden());
    w().addIndicatorPushButton->click();
    EXPECT_TRUE(w().addIndicatorPushButton->isHidden());
    const std::string shown = tab().getIndicatorChart(4)->getIndicatorName();

    w().shareIndicatorChart5ClosePushButton->click();
    EXPECT_TRUE(container(5)->isHidden());
    EXPECT_FALSE(w().addIndicatorPushButton->isHidden());
    EXPECT_FALSE(_Workspace->isIndicatorSlotVisible("ta_indicator_slot5"));
    // Closed, the slot keeps its indicator on record.
    EXPECT_EQ(shown, _Workspace->getIndicatorSlotIndicatorName("ta_indicator_slot5"));
    EXPECT_EQ(0, _Workspace->getTaChartLayoutParam(6));
    // The next add fills the closed slot again.
    w().addIndicatorPushButton->click();
    EXPECT_FALSE(container(5)->isHidden());
}

TEST_F(IndicatorSlotsTest, UnknownSlotNamesAndOccupiedSlotsChangeNothing)
{
    startShown();
    tab().addIndicator("ta_indicator_slot1", key(1), true);
    tab().addIndicator("ta_indicator_slot7", key(1), true);
    for (int slot = 2; slot <= 6; ++slot)
        EXPECT_TRUE(container(slot)->isHidden()) << slot;
    tab().addIndicator("ta_indicator_slot2", key(1), true);
    tab().addIndicator("ta_indicator_slot2", key(2), true);
    EXPECT_EQ(key(1), tab().getIndicatorChart(1)->getIndicatorName());
}

TEST_F(IndicatorSlotsTest, LayoutFoldsTheIndicatorChartsWhenTheyAreSwitchedOff)
{
    startShown();
    w().addIndicatorPushButton->click();
    w().showIndicatorCheckBox->setChecked(false);
    tab().splitterMoved();
    const QList<int> sizes = w().stockChartsSplitter->sizes();
    int indicators = 0;
    for (int i = 2; i < 8; ++i)
        indicators += sizes[i];
    EXPECT_EQ(sizes[0] + indicators, _Workspace->getTaChartLayoutParam(0));
    for (int i = 2; i < 8; ++i)
        EXPECT_EQ(0, _Workspace->getTaChartLayoutParam(i)) << i;
}

TEST_F(IndicatorSlotsTest, MainParameterEditsTakeOnlyIntegersOfAtLeastTwo)
{
    start();
    // The first indicator with at least one parameter.
    const auto factory = IndicatorFactory::instance();
    int index = 0;
    while (factory->getParamString(key(index), 0).empty())
        ++index;
    w().indicatorsComboBox->setCurrentIndex(index);
    const int before = tab().getIndicatorChart(0)->getParam(0);
    const std::string stored = _Workspace->getIndicatorSlotParam("ta_indicator_slot1", 0);

    for (const char* ignored : {"1", "abc"}) {
        w().indicatorParam1LineEdit->setText(ignored);
        emit w().indicatorParam1LineEdit->editingFinished();
        EXPECT_EQ(before, tab().getIndicatorChart(0)->getParam(0)) << ignored;
        EXPECT_EQ(stored, _Workspace->getIndicatorSlotParam("ta_indicator_slot1", 0)) << ignored;
        EXPECT_EQ(ignored, w().indicatorParam1LineEdit->text().toStdString());
    }
    const int applied = before == 2 ? 3 : 2;
    w().indicatorParam1LineEdit->setText(QString::number(applied));
    emit w().indicatorParam1LineEdit->editingFinished();
    EXPECT_EQ(applied, tab().getIndicatorChart(0)->getParam(0));
    EXPECT_EQ(std::to_string(applied), _Workspace->getIndicatorSlotParam("ta_indicator_slot1", 0));
    EXPECT_EQ(std::to_string(applied), _Workspace->getIndicatorDefaultParam(key(index), 0));
}

TEST_F(IndicatorSlotsTest, AMainIndicatorChangeReloadsTheEditsAndTheWorkspace)
{
    start();
    const auto factory = IndicatorFactory::instance();
    const int last = w().indicatorsComboBox->count() - 1;
    w().indicatorsComboBox->setCurrentIndex(last);
    EXPECT_EQ(key(last), tab().getIndicatorChart(0)->getIndicatorName());
    EXPECT_EQ(factory->getParamString(key(last), 0), w().indicatorParam1LineEdit->text().toStdString());
    EXPECT_EQ(factory->getParamString(key(last), 2), w().indicatorParam3LineEdit->text().toStdString());
    EXPECT_EQ(key(last), _Workspace->getIndicatorSlotIndicatorName("ta_indicator_slot1"));
    EXPECT_TRUE(_Workspace->isIndicatorSlotVisible("ta_indicator_slot1"));
}

TEST_F(IndicatorSlotsTest, ChartLookupHelpAndSlotOperations)
{
    start();
    EXPECT_EQ(nullptr, tab().getIndicatorChart(6));
    EXPECT_EQ(nullptr, tab().getIndicatorChart(-1));
    EXPECT_EQ(w().shareIndicatorsChart1, tab().getIndicatorChart(0));
    EXPECT_EQ(w().shareIndicatorsChart6, tab().getIndicatorChart(5));

    tab().openIndicatorHelp("RSI");
    EXPECT_EQ("showHelp at_indicator|RSI", w().calls.back());

    tab().setSlotIndicator(0, key(2));
    EXPECT_EQ(2, w().indicatorsComboBox->currentIndex());
    tab().setSlotIndicator(0, "no such indicator");
    EXPECT_EQ(2, w().indicatorsComboBox->currentIndex());
    tab().setSlotIndicator(3, key(4));
    EXPECT_EQ(key(4), w().shareIndicatorsChart4->getIndicatorName());
    tab().setSlotParam(0, 0, 1); // refused like a typed 1
    EXPECT_EQ("1", w().indicatorParam1LineEdit->text().toStdString());
}

TEST_F(IndicatorSlotsTest, AFirstRunStoresTheMainSlot)
{
    start();
    ASSERT_TRUE(_Workspace->hasIndicatorSlotParams("ta_indicator_slot1"));
    EXPECT_EQ(key(0), _Workspace->getIndicatorSlotIndicatorName("ta_indicator_slot1"));
    EXPECT_EQ(key(0), tab().getIndicatorChart(0)->getIndicatorName());
    EXPECT_EQ(w().indicatorParam1LineEdit->text().toStdString(),
              _Workspace->getIndicatorSlotParam("ta_indicator_slot1", 0));
    EXPECT_EQ(IndicatorFactory::instance()->getParamString(key(0), 0),
              _Workspace->getIndicatorSlotParam("ta_indicator_slot1", 0));
}

} // namespace
