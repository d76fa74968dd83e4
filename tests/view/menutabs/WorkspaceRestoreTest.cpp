#include "TechnicalAnalysisTabFixture.h"

#include "model/indicators/IndicatorFactory.h"
#include "view/charts/IndicatorChart.h"

#include "support/LogFileCapture.h"
#include "support/QuotationSeriesTestData.h"
#include "support/TempDir.h"

#include <QShortcut>

#include <functional>
#include <map>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

class WorkspaceRestoreTest : public TechnicalAnalysisTabFixture
{
protected:
    // A new window over a new workspace.
    void renew()
    {
        _Window.reset();
        _Window = std::make_unique<TaRecordingWindow>();
        _Workspace = std::make_shared<Workspace>();
        tab().setWorkspace(_Workspace);
        tab().setDatabase(_Database);
    }
    // The first indicator with at least two parameters.
    static std::string twoParamIndicator()
    {
        const auto factory = IndicatorFactory::instance();
        for (const std::string& key : factory->getIndicatorList())
            if (!factory->getParamString(key, 1).empty())
                return key;
        return std::string();
    }
};

TEST_F(WorkspaceRestoreTest, TheRangeButtonDependsOnTheInterval)
{
    struct Case {
        const char* interval; // nullptr: not stored
        const char* range;
        const char* button;
        const char* userText;
    };
    const std::vector<Case> cases = {
        {"day", "260", "y1PushButton", "180"},   {"week", "260", "y5PushButton", "180"},
        {"month", "260", "uPushButton", "260"},  {"day", "-1", "aPushButton", "180"},
        {"week", "-1", "aPushButton", "180"},    {"month", "-1", "aPushButton", "180"},
        {nullptr, "20", "w4PushButton", "180"},  {"week", "20", "uPushButton", "20"},
        {"month", "12", "y1PushButton", "180"},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.interval ? c.interval : "none") + " " + c.range;
        renew();
        if (c.interval)
            _Workspace->setParam("ta_interval", c.interval);
        _Workspace->setParam("ta_x_axis_range", c.range);
        start();
        auto* button = tab().findChild<QPushButton*>(c.button);
        ASSERT_NE(nullptr, button) << c.button;
        EXPECT_TRUE(button->isChecked()) << name;
        EXPECT_EQ(c.userText, w().userScaleWidthLineEdit->text().toStdString()) << name;
        EXPECT_EQ(c.interval ? 1 : 0, w().intervalCalls) << name;
    }
    renew();
    _Workspace->setParam("ta_interval", "week");
    start();
    EXPECT_TRUE(w().intervalWPushButton->isChecked());
    EXPECT_FALSE(w().intervalDPushButton->isChecked());
}

TEST_F(WorkspaceRestoreTest, SwitchesOverlaysAndButtons)
{
    _Workspace->setParam("ta_plot_type", "ohlc");
    _Workspace->setParam("ta_show_volume", "0");
    _Workspace->setParam("ta_show_user_markers", "0");
    _Workspace->setParam("ta_cs_patterns", "0");
    _Workspace->setParam("ta_show_right_margin", "1");
    _Workspace->setParam("ta_scale_type", "linear");
    _Workspace->setOverlayParams("ta_ema2", "21", "-3", true);
    _Workspace->setOverlayParams("ta_bol", "14", "", false);
    _Workspace->setIndicatorDefaultParams("ta_ichimoku", "7", "22", "44");
    start();
    EXPECT_TRUE(w().taOhlcPlotPushButton->isChecked());
    EXPECT_FALSE(w().showVolumeCheckBox->isChecked());
    EXPECT_TRUE(w().volumeChartWidget->isHidden());
    EXPECT_TRUE(w().hideUserMarkersCheckBox->isChecked());
    EXPECT_FALSE(w().candlesticksPatternsCheckBox->isChecked());
    EXPECT_TRUE(w().rightMarginPushButton->isChecked());
    EXPECT_TRUE(w().linearScalePushButton->isChecked());
    EXPECT_EQ("21", w().ema2TimePeriodLineEdit->text().toStdString());
    EXPECT_EQ("-3", w().ema2DisplacementLineEdit->text().toStdString());
    EXPECT_TRUE(w().ema2CheckBox->isChecked());
    EXPECT_EQ("14", w().bollingerBandsTimePeriodLineEdit->text().toStdString());
    EXPECT_EQ("44", w().ichimokuParam3LineEdit->text().toStdString());
    // No overlay entry of its own: the switch keeps the form's state.
    EXPECT_FALSE(w().ichimokuCheckBox->isChecked());
    EXPECT_FALSE(_Workspace->hasOverlayParams("ta_ichimoku"));

    renew();
    _Workspace->setParam("ta_show_user_markers", "1");
    _Workspace->setParam("ta_plot_type", "bars");
    _Workspace->setIndicatorDefaultParams("ta_ichimoku", "7", "22", "44");
    _Workspace->setOverlayParams("ta_ichimoku", "", "", true);
    const std::vector<bool> plotTypes{w().taLinePlotPushButton->isChecked(), w().taCandlestickPlotPushButton->isChecked(),
                                      w().taOhlcPlotPushButton->isChecked()};
    start();
    EXPECT_FALSE(w().hideUserMarkersCheckBox->isChecked());
    EXPECT_TRUE(w().ichimokuCheckBox->isChecked());
    EXPECT_EQ(plotTypes, (std::vector<bool>{w().taLinePlotPushButton->isChecked(),
                                            w().taCandlestickPlotPushButton->isChecked(),
                                            w().taOhlcPlotPushButton->isChecked()}))
        << "an unknown plot type changes nothing";
}

TEST_F(WorkspaceRestoreTest, TheMainSlotTakesStoredParametersOrTheIndicatorsOwn)
{
    const std::string key = twoParamIndicator();
    ASSERT_FALSE(key.empty());
    const auto factory = IndicatorFactory::instance();
    _Workspace->setIndicatorSlotParams("ta_indicator_slot1", key, "", "", "", true);
    start();
    EXPECT_EQ(QString::fromStdString(key), w().indicatorsComboBox->currentText());
    EXPECT_EQ(key, tab().getIndicatorChart(0)->getIndicatorName());
    EXPECT_EQ(QString::number(static_cast<int>(factory->getParamValue(key, 0))), w().indicatorParam1LineEdit->text());
    EXPECT_EQ(QString::number(static_cast<int>(factory->getParamValue(key, 1))), w().indicatorParam2LineEdit->text());

    renew();
    _Workspace->setIndicatorSlotParams("ta_indicator_slot1", key, "7", "", "", true);
    start();
    EXPECT_EQ("7", w().indicatorParam1LineEdit->text().toStdString());
    EXPECT_EQ(7, tab().getIndicatorChart(0)->getParam(0));
}

TEST_F(WorkspaceRestoreTest, ExtraSlotsAreFilledAndHiddenAsStored)
{
    const std::vector<std::string> keys = IndicatorFactory::instance()->getIndicatorList();
    _Workspace->setIndicatorSlotParams("ta_indicator_slot2", keys.at(1), "", "", "", true);
    _Workspace->setIndicatorSlotParams("ta_indicator_slot4", keys.at(2), "", "", "", false);
    _Workspace->setTaChartLayoutParams(300, 100, 100, 100, 0, 100, 0, 0);
    startShown();
    EXPECT_FALSE(w().indicator2ChartWidget->isHidden());
    EXPECT_EQ(keys.at(1), tab().getIndicatorChart(1)->getIndicatorName());
    EXPECT_TRUE(w().indicator4ChartWidget->isHidden());
    EXPECT_EQ(keys.at(2), tab().getIndicatorChart(3)->getIndicatorName());
    EXPECT_FALSE(w().addIndicatorPushButton->isHidden());
    // Filling without saving: the stored records stay as they were.
    EXPECT_FALSE(_Workspace->isIndicatorSlotVisible("ta_indicator_slot4"));
    EXPECT_EQ(300, _Workspace->getTaChartLayoutParam(0));
}

// Three indicators in three slots, each with parameters of its own, saved to the workspace file
// and read by a new window: every slot comes back with its indicator and that indicator's
// parameters, and the main slot's box and edits show the same as its chart.
TEST_F(WorkspaceRestoreTest, ThreeSlotsComeBackEachWithItsIndicatorAndItsParameters)
{
    startShown();
    QComboBox& box = *w().indicatorsComboBox;
    ASSERT_GE(box.findText("MACD"), 0);
    ASSERT_GE(box.findText("ADX"), 0);
    // The main slot: MACD (three parameters) first, then ADX (one) with 17.
    box.setCurrentIndex(box.findText("MACD"));
    box.setCurrentIndex(box.findText("ADX"));
    tab().setSlotParam(0, 0, 17);
    tab().addIndicator("ta_indicator_slot2", "MACD", true);
    Charts::IndicatorChart& macd = *tab().getIndicatorChart(1);
    macd.setParam1(10, false, false);
    macd.setParam2(20, false, false);
    macd.setParam3(5, false, false);
    tab().saveChartSlot(&macd);
    tab().addIndicator("ta_indicator_slot4", "RSI", true);
    Charts::IndicatorChart& rsi = *tab().getIndicatorChart(3);
    rsi.setParam1(9, false, false);
    tab().saveChartSlot(&rsi);
    TempDir folder;
    const std::string path = folder.file("workspace.xml");
    ASSERT_TRUE(_Workspace->writeFile(path));

    renew();
    _Workspace->readFile(path);
    startShown();
    EXPECT_EQ("ADX", w().indicatorsComboBox->currentText().toStdString());
    EXPECT_EQ((QStringList{"17", "", ""}), (QStringList{w().indicatorParam1LineEdit->text(),
                                                        w().indicatorParam2LineEdit->text(),
                                                        w().indicatorParam3LineEdit->text()}));
    struct Slot
    {
        int index;
        const char* indicator;
        std::vector<int> params;
    };
    const Slot restored[] = {{0, "ADX", {17}}, {1, "MACD", {10, 20, 5}}, {3, "RSI", {9}}};
    for (const Slot& slot : restored) {
        const Charts::IndicatorChart& chart = *tab().getIndicatorChart(slot.index);
        EXPECT_EQ(slot.indicator, chart.getIndicatorName()) << "slot " << slot.index + 1;
        ASSERT_EQ(static_cast<int>(slot.params.size()), chart.getParamNumber()) << "slot " << slot.index + 1;
        for (std::size_t i = 0; i < slot.params.size(); ++i)
            EXPECT_EQ(slot.params[i], chart.getParam(static_cast<int>(i))) << "slot " << slot.index + 1 << ", " << i;
    }
    EXPECT_FALSE(w().indicator2ChartWidget->isHidden());
    EXPECT_TRUE(w().indicator3ChartWidget->isHidden());
    EXPECT_FALSE(w().indicator4ChartWidget->isHidden());
}

TEST_F(WorkspaceRestoreTest, ASetItsInstrumentAndPolishNamesComeBack)
{
    if (_Database->getInstrumentId("Żywiec", "ZWC", "shrs", true).empty())
        QuotationSeriesTestData(*_Database).addInstrument("shrs", "Żywiec", "ZWC");
    const std::string set = _Database->createSet("Napoje łagodne");
    _Database->addToSet(set, "Żywiec", "ZWC", "shrs", true);
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"Żywiec", {"Żywiec"}}, {"ŻYWIEC", {}}, {"Tymbark", {}}};
    for (const auto& c : cases) {
        renew();
        _Workspace->setParam("ta_selected_filter", "Koszyki");
        _Workspace->setParam("ta_selected_subfilter", "Napoje łagodne");
        _Workspace->setParam("ta_selected_stock", c.first);
        start();
        EXPECT_EQ("Koszyki", w().shareListFilterComboBox->currentText().toStdString());
        EXPECT_EQ("Napoje łagodne", w().shareListSubfilterComboBox->currentText().toStdString());
        ASSERT_EQ(1, w().sharesListWidget->count());
        EXPECT_EQ("Żywiec", w().sharesListWidget->item(0)->text().toStdString());
        EXPECT_EQ(nullptr, w().sharesListWidget->currentItem());
        EXPECT_EQ(c.second, w().selectOnShow) << c.first;
        EXPECT_EQ(c.first, _Workspace->getParam<std::string>("ta_selected_stock")) << "nothing written back";
    }
    _Database->deleteSet(set);
}

TEST_F(WorkspaceRestoreTest, AValueThatDoesNotConvertStopsTheRestoreButNotTheSetUp)
{
    LogFileCapture log;
    _Workspace->setParam("ta_include_quotations", "0");
    _Workspace->setParam("ta_show_volume", "yes");
    _Workspace->setParam("ta_x_axis_range", "1300");
    _Workspace->setParam("ta_show_user_markers", "0");
    start();
    EXPECT_FALSE(w().includeQuotationCheckBox->isChecked()) << "the step before the bad value";
    EXPECT_FALSE(w().y5PushButton->isChecked()) << "the steps after it";
    EXPECT_FALSE(w().hideUserMarkersCheckBox->isChecked());
    const std::vector<std::string> lines = log.lines();
    const std::string expected = "!!!ERROR (TechnicalAnalysisTab::restoreFromWorkspace): Workspace param: "
                                 "\"ta_show_volume\" bad cast to int - bad lexical cast: source type value could "
                                 "not be interpreted as target.";
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), expected));
    // The set-up after the restore still ran.
    EXPECT_TRUE(_Workspace->hasIndicatorSlotParams("ta_indicator_slot1"));
    EXPECT_NE(nullptr, tab().findChild<QShortcut*>());
}

// Every record of the restore stored with a value that the form does not show by itself; one
// value that does not convert, put at a chosen record, must leave exactly the records before it
// applied. Several such places together show the order of the records.
TEST_F(WorkspaceRestoreTest, AValueThatDoesNotConvertLeavesExactlyTheEarlierRecordsApplied)
{
    if (_Database->getInstrumentId("QTT Kolejność", "QTTK", "shrs", true).empty())
        QuotationSeriesTestData(*_Database).addInstrument("shrs", "QTT Kolejność", "QTTK");
    const std::string set = _Database->createSet("Kolejność odczytu");
    struct DeleteSet {
        QuotationDataServer& db;
        std::string set;
        ~DeleteSet() { db.deleteSet(set); }
    } deleteSet{*_Database, set};
    _Database->addToSet(set, "QTT Kolejność", "QTTK", "shrs", true);

    const std::vector<std::string> keys = IndicatorFactory::instance()->getIndicatorList();
    ASSERT_GE(keys.size(), 9u);
    // Each switch with what shows it on the page (on: true).
    using State = std::function<bool()>;
    const std::map<std::string, State> switchStates = {
        {"ta_include_quotations", [this] { return w().includeQuotationCheckBox->isChecked(); }},
        {"ta_show_volume", [this] { return w().showVolumeCheckBox->isChecked(); }},
        {"ta_show_indicators", [this] { return w().showIndicatorCheckBox->isChecked(); }},
        {"ta_cs_patterns", [this] { return w().candlesticksPatternsCheckBox->isChecked(); }},
        {"ta_show_transactions", [this] { return w().portfolioTransactionsCheckBox->isChecked(); }},
        {"ta_show_hist_transactions", [this] { return w().historyPortfolioTransactionsCheckBox->isChecked(); }},
        {"ta_information", [this] { return w().informationCheckBox->isChecked(); }},
        // The box hides the markers.
        {"ta_show_user_markers", [this] { return !w().hideUserMarkersCheckBox->isChecked(); }},
        {"ta_show_tp", [this] { return w().shareTaChart->isTakeProfitVisible(); }},
        {"ta_show_sl", [this] { return w().shareTaChart->isStopLossVisible(); }},
        {"ta_show_right_margin", [this] { return w().rightMarginPushButton->isChecked(); }},
    };
    // Stored the other way round from what the page shows without a workspace.
    renew();
    start();
    std::map<std::string, std::string> switches;
    for (const auto& entry : switchStates)
        switches[entry.first] = entry.second() ? "0" : "1";
    // Stored, but not looked at: the OHLC plot hides the ribbon whatever its switch.
    switches["ta_show_price_ribbon"] = "1";
    // A scale type the page does not show by itself.
    const std::string scale = w().percentageScalePushButton->isChecked() ? "linear" : "percent";
    // The overlays, each with its period field.
    using Field = std::function<QLineEdit*()>;
    const std::vector<std::pair<std::string, Field>> overlays = {
        {"ta_bol", [this] { return w().bollingerBandsTimePeriodLineEdit; }},
        {"ta_donchian", [this] { return w().donchianChannelTimePeriodLineEdit; }},
        {"ta_ema1", [this] { return w().ema1TimePeriodLineEdit; }},
        {"ta_ema2", [this] { return w().ema2TimePeriodLineEdit; }},
        {"ta_ema3", [this] { return w().ema3TimePeriodLineEdit; }},
        {"ta_sma1", [this] { return w().sma1TimePeriodLineEdit; }},
        {"ta_sma2", [this] { return w().sma2TimePeriodLineEdit; }},
        {"ta_sma3", [this] { return w().sma3TimePeriodLineEdit; }},
        {"ta_ama1", [this] { return w().ama1TimePeriodLineEdit; }},
        {"ta_ama2", [this] { return w().ama2TimePeriodLineEdit; }},
        {"ta_ama3", [this] { return w().ama3TimePeriodLineEdit; }},
    };
    // Periods no field shows by itself.
    const auto period = [](std::size_t i) { return std::to_string(41 + i); };

    // The workspace with every record; bad names the record that gets a value that does not convert.
    const auto store = [&](const std::string& bad) {
        for (const auto& entry : switches)
            _Workspace->setParam(entry.first, entry.first == bad ? "x" : entry.second);
        _Workspace->setParam("ta_plot_type", "ohlc");
        _Workspace->setParam("ta_x_axis_range", bad == "ta_x_axis_range" ? "x" : "1300");
        _Workspace->setParam("ta_interval", "day");
        for (int slot = 1; slot <= 6; ++slot) {
            const std::string name = "ta_indicator_slot" + std::to_string(slot);
            _Workspace->setIndicatorSlotParams(name, keys.at(slot + 2), name == bad ? "x" : "", "", "", true);
        }
        for (std::size_t i = 0; i < overlays.size(); ++i)
            _Workspace->setOverlayParams(overlays[i].first, period(i), "", false);
        _Workspace->setIndicatorDefaultParams("ta_ichimoku", "7", "22", "44");
        _Workspace->setParam("ta_scale_type", scale);
        _Workspace->setParam("ta_selected_filter", "Koszyki");
        _Workspace->setParam("ta_selected_subfilter", "Kolejność odczytu");
        _Workspace->setParam("ta_selected_stock", "QTT Kolejność");
    };

    // Whether each record shows, in the order in which the restore reads them. Left out: the price
    // ribbon, and the chart layout, which the splitter shares out again when the page is laid out.
    // The window changes from case to case: each check finds its widget anew.
    using Check = std::function<bool()>;
    const auto switchShows = [&switches, &switchStates](const std::string& key) {
        return std::make_pair(key, Check([key, state = switchStates.at(key), &switches] {
                                  return state() == (switches.at(key) == "1");
                              }));
    };
    const auto slotShows = [this, &keys](int slot) {
        return std::make_pair("ta_indicator_slot" + std::to_string(slot), Check([this, &keys, slot] {
                                  return tab().getIndicatorChart(slot - 1)->getIndicatorName() == keys.at(slot + 2);
                              }));
    };
    std::vector<std::pair<std::string, Check>> records = {
        {"ta_plot_type", [this] { return w().taOhlcPlotPushButton->isChecked(); }},
        switchShows("ta_include_quotations"),
        switchShows("ta_show_volume"),
        {"ta_x_axis_range", [this] { return w().y5PushButton->isChecked(); }},
        {"ta_interval", [this] { return w().intervalCalls == 1; }},
        slotShows(1),
        slotShows(2),
        slotShows(3),
        slotShows(4),
        slotShows(5),
        slotShows(6),
        switchShows("ta_show_indicators"),
    };
    for (std::size_t i = 0; i < overlays.size(); ++i)
        records.emplace_back(overlays[i].first, [field = overlays[i].second, text = period(i)] {
            return field()->text().toStdString() == text;
        });
    records.emplace_back("ta_ichimoku", [this] { return w().ichimokuParam3LineEdit->text() == "44"; });
    for (const char* key : {"ta_cs_patterns", "ta_show_transactions", "ta_show_hist_transactions", "ta_information",
                            "ta_show_user_markers", "ta_show_tp", "ta_show_sl", "ta_show_right_margin"})
        records.push_back(switchShows(key));
    records.emplace_back("ta_scale_type", [this, &scale] {
        return (scale == "linear" ? w().linearScalePushButton : w().percentageScalePushButton)->isChecked();
    });
    records.emplace_back("ta_selected_filter",
                         [this] { return w().shareListFilterComboBox->currentText() == QString::fromUtf8("Koszyki"); });
    records.emplace_back("ta_selected_subfilter", [this] {
        return w().shareListSubfilterComboBox->currentText() == QString::fromUtf8("Kolejność odczytu");
    });
    records.emplace_back("ta_selected_stock",
                         [this] { return w().selectOnShow == std::vector<std::string>{"QTT Kolejność"}; });

    // Which records show after a restore; the checks above read the window that is current.
    const auto shown = [&records] {
        std::vector<std::string> names;
        for (const auto& record : records)
            if (record.second())
                names.push_back(record.first);
        return names;
    };
    const auto upTo = [&records](const std::string& bad) {
        std::vector<std::string> names;
        for (const auto& record : records) {
            if (record.first == bad)
                break;
            names.push_back(record.first);
        }
        return names;
    };

    // Nothing stored: no record shows by chance.
    EXPECT_EQ(std::vector<std::string>(), shown());

    const char* const badPlaces[] = {"",
                                     "ta_show_volume",
                                     "ta_x_axis_range",
                                     "ta_indicator_slot1",
                                     "ta_indicator_slot4",
                                     "ta_show_indicators",
                                     "ta_cs_patterns",
                                     "ta_show_user_markers",
                                     "ta_show_tp",
                                     "ta_show_right_margin"};
    for (const char* bad : badPlaces) {
        renew();
        store(bad);
        start();
        EXPECT_EQ(upTo(bad), shown()) << "bad value at " << (*bad ? bad : "no record");
    }
}

} // namespace
