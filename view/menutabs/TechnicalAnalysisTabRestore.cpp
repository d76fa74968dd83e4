#include "view/menutabs/TechnicalAnalysisTab.h"

#include "model/Workspace.h"
#include "model/indicators/IndicatorFactory.h"
#include "view/MainWindow.h"
#include "view/charts/IndicatorChart.h"
#include "view/charts/StockChart.h"

#include <boost/lexical_cast.hpp>

namespace Dazorez {

namespace {

// Checks the button stored under that text; any other text checks nothing.
void checkByText(const std::string& text, std::initializer_list<std::pair<const char*, QPushButton*>> buttons)
{
    for (const auto& button : buttons)
        if (text == button.first)
            button.second->setChecked(true);
}

} // namespace

void TechnicalAnalysisTab::restoreFromWorkspace()
{
    MainWindow& w = *_MainWindow;
    Workspace& ws = *_Workspace;

    if (ws.hasParam("ta_plot_type"))
        checkByText(ws.getParam<std::string>("ta_plot_type"), {{"line", w.taLinePlotPushButton},
                                                                {"candlesticks", w.taCandlestickPlotPushButton},
                                                                {"ohlc", w.taOhlcPlotPushButton}});
    if (ws.hasParam("ta_include_quotations"))
        w.includeQuotationCheckBox->setChecked(ws.getParam<int>("ta_include_quotations") != 0);
    if (ws.hasParam("ta_show_volume")) {
        const bool shown = ws.getParam<int>("ta_show_volume") != 0;
        w.showVolumeCheckBox->setChecked(shown);
        w.volumeChartWidget->setVisible(shown);
    }
    const std::optional<Charts::ChartInterval> interval =
        ws.hasParam("ta_interval") ? Charts::chartIntervalOfWorkspaceText(ws.getParam<std::string>("ta_interval"))
                                   : Charts::ChartInterval::Day;
    if (ws.hasParam("ta_x_axis_range") && interval)
        restoreRange(*interval);
    if (ws.hasParam("ta_interval")) {
        for (const auto& choice : w.intervalButtons())
            if (interval == choice.first)
                choice.second->setChecked(true);
        w.setTaInterval(true);
    }
    if (ws.hasIndicatorSlotParams("ta_indicator_slot1"))
        restoreSlot1();
    for (int slot = 2; slot <= 6; ++slot)
        restoreExtraSlot(slot);
    if (ws.hasParam("ta_show_indicators"))
        w.showIndicatorCheckBox->setChecked(ws.getParam<int>("ta_show_indicators") != 0);

    restoreOverlay("ta_bol", w.bollingerBandsTimePeriodLineEdit, nullptr, w.bollingerBandsCheckBox);
    restoreOverlay("ta_donchian", w.donchianChannelTimePeriodLineEdit, nullptr, w.donchianChannelCheckBox);
    restoreOverlay("ta_ema1", w.ema1TimePeriodLineEdit, w.ema1DisplacementLineEdit, w.ema1CheckBox);
    restoreOverlay("ta_ema2", w.ema2TimePeriodLineEdit, w.ema2DisplacementLineEdit, w.ema2CheckBox);
    restoreOverlay("ta_ema3", w.ema3TimePeriodLineEdit, w.ema3DisplacementLineEdit, w.ema3CheckBox);
    restoreOverlay("ta_sma1", w.sma1TimePeriodLineEdit, w.sma1DisplacementLineEdit, w.sma1CheckBox);
    restoreOverlay("ta_sma2", w.sma2TimePeriodLineEdit, w.sma2DisplacementLineEdit, w.sma2CheckBox);
    restoreOverlay("ta_sma3", w.sma3TimePeriodLineEdit, w.sma3DisplacementLineEdit, w.sma3CheckBox);
    restoreOverlay("ta_ama1", w.ama1TimePeriodLineEdit, w.ama1DisplacementLineEdit, w.ama1CheckBox);
    restoreOverlay("ta_ama2", w.ama2TimePeriodLineEdit, w.ama2DisplacementLineEdit, w.ama2CheckBox);
    restoreOverlay("ta_ama3", w.ama3TimePeriodLineEdit, w.ama3DisplacementLineEdit, w.ama3CheckBox);
    if (ws.hasIndicatorDefaultParams("ta_ichimoku")) {
        w.ichimokuParam1LineEdit->setText(QString::fromStdString(ws.getIndicatorDefaultParam("ta_ichimoku", 0)));
        w.ichimokuParam2LineEdit->setText(QString::fromStdString(ws.getIndicatorDefaultParam("ta_ichimoku", 1)));
        w.ichimokuParam3LineEdit->setText(QString::fromStdString(ws.getIndicatorDefaultParam("ta_ichimoku", 2)));
        // Without its overlay entry the switch has no stored state and stays as the form has it.
        if (ws.hasOverlayParams("ta_ichimoku"))
            w.ichimokuCheckBox->setChecked(ws.isOverlayVisible("ta_ichimoku"));
    }

    const std::pair<const char*, QCheckBox*> switches[] = {
        {"ta_cs_patterns", w.candlesticksPatternsCheckBox},
        {"ta_show_transactions", w.portfolioTransactionsCheckBox},
        {"ta_show_hist_transactions", w.historyPortfolioTransactionsCheckBox},
        {"ta_information", w.informationCheckBox},
    };
    for (const auto& entry : switches)
        if (ws.hasParam(entry.first))
            entry.second->setChecked(ws.getParam<int>(entry.first) != 0);
    if (ws.hasParam("ta_show_user_markers"))
        w.hideUserMarkersCheckBox->setChecked(ws.getParam<int>("ta_show_user_markers") == 0);
    if (ws.hasParam("ta_show_price_ribbon"))
        w.shareTaChart->setPriceRibbonVisible(ws.getParam<int>("ta_show_price_ribbon") != 0);
    if (ws.hasParam("ta_show_tp"))
        w.shareTaChart->setTakeProfitVisible(ws.getParam<int>("ta_show_tp") != 0);
    if (ws.hasParam("ta_show_sl"))
        w.shareTaChart->setStopLossVisible(ws.getParam<int>("ta_show_sl") != 0);
    if (ws.hasParam("ta_show_right_margin"))
        w.rightMarginPushButton->setChecked(ws.getParam<int>("ta_show_right_margin") != 0);
    if (ws.hasParam("ta_scale_type"))
        checkByText(ws.getParam<std::string>("ta_scale_type"), {{"linear", w.linearScalePushButton},
                                                                 {"log", w.logScalePushButton},
                                                                 {"percent", w.percentageScalePushButton}});
    restoreListSelection();
}

void TechnicalAnalysisTab::restoreRange(Charts::ChartInterval interval)
{
    MainWindow& w = *_MainWindow;
    const int range = _Workspace->getParam<int>("ta_x_axis_range");
    const std::vector<std::pair<Charts::ChartInterval, std::vector<int>>> rows = {
        {Charts::ChartInterval::Day, {-1, 20, 65, 130, 260, 520, 780, 1300}},
        {Charts::ChartInterval::Week, {-1, 4, 13, 26, 52, 104, 156, 260}},
        {Charts::ChartInterval::Month, {-1, 1, 3, 6, 12, 24, 36, 60}},
    };
    QPushButton* const buttons[] = {w.aPushButton, w.w4PushButton, w.m3PushButton, w.m6PushButton,
                                    w.y1PushButton, w.y2PushButton, w.y3PushButton, w.y5PushButton};
    for (const auto& row : rows) {
        if (row.first != interval)
            continue;
        for (std::size_t i = 0; i < row.second.size(); ++i)
            if (row.second[i] == range) {
                buttons[i]->setChecked(true);
                return;
            }
        w.userScaleWidthLineEdit->setText(QString::number(range));
        w.uPushButton->setChecked(true);
        return;
    }
}

void TechnicalAnalysisTab::restoreSlot1()
{
    MainWindow& w = *_MainWindow;
    const std::string key = _Workspace->getIndicatorSlotIndicatorName("ta_indicator_slot1");
    {
        const QSignalBlocker blocker(w.indicatorsComboBox);
        w.indicatorsComboBox->setCurrentIndex(
            w.indicatorsComboBox->findText(QString::fromStdString(key), Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    Charts::IndicatorChart& chart = *w.shareIndicatorsChart1;
    restoreIndicatorSlotParams("ta_indicator_slot1", &chart);
    // The edits show what the chart runs with; an indicator with fewer parameters leaves the rest empty.
    QLineEdit* const edits[] = {w.indicatorParam1LineEdit, w.indicatorParam2LineEdit, w.indicatorParam3LineEdit};
    for (int i = 0; i < 3; ++i)
        edits[i]->setText(i < chart.getParamNumber() ? QString::number(chart.getParam(i)) : QString());
}

// The chart takes the slot's indicator first and then its parameters, so the parameters are the
// indicator's and not the previous one's; a parameter stored empty is the indicator's own.
void TechnicalAnalysisTab::restoreIndicatorSlotParams(const std::string& slotName, Charts::IndicatorChart* chart)
{
    const std::string key = _Workspace->getIndicatorSlotIndicatorName(slotName);
    // Read in full first: a text that does not convert leaves the chart as it was.
    int values[3] = {};
    for (int n = 1; n <= 3; ++n) {
        const std::string text = _Workspace->getIndicatorSlotParam(slotName, n - 1);
        values[n - 1] = text.empty() ? static_cast<int>(IndicatorFactory::instance()->getParamValue(key, n - 1))
                                     : boost::lexical_cast<int>(text);
    }
    chart->setIndicator(key);
    for (int n = 1; n <= 3; ++n)
        if (values[n - 1] != 0)
            setChartParam(*chart, n, values[n - 1], true);
}

void TechnicalAnalysisTab::restoreExtraSlot(int slot)
{
    const std::string key = "ta_indicator_slot" + std::to_string(slot);
    if (!_Workspace->hasIndicatorSlotParams(key))
        return;
    restoreIndicatorSlotParams(key, slotChart(slot));
    addIndicator(key, _Workspace->getIndicatorSlotIndicatorName(key), false);
    slotContainer(slot)->setVisible(_Workspace->isIndicatorSlotVisible(key));
    const int first = slot <= 3 ? 2 : 4;
    const int last = slot <= 3 ? 3 : 6;
    for (int other = first; other <= last; ++other)
        if (slotContainer(other)->isHidden())
            _MainWindow->addIndicatorPushButton->show();
}

void TechnicalAnalysisTab::restoreOverlay(const std::string& name, QLineEdit* period, QLineEdit* displacement,
                                          QCheckBox* checkBox)
{
    if (!_Workspace->hasOverlayParams(name))
        return;
    period->setText(QString::fromStdString(_Workspace->getOverlayValue(name)));
    if (displacement)
        displacement->setText(QString::fromStdString(_Workspace->getOverlayDisplacement(name)));
    checkBox->setChecked(_Workspace->isOverlayVisible(name));
}

void TechnicalAnalysisTab::restoreListSelection()
{
    MainWindow& w = *_MainWindow;
    Workspace& ws = *_Workspace;
    const auto selectText = [](QComboBox* combo, const std::string& text) {
        const int index = combo->findText(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0) {
            const QSignalBlocker blocker(combo);
            combo->setCurrentIndex(index);
        }
    };
    if (ws.hasParam("ta_selected_filter")) {
        shareListFilterChange(0, false, false);
        selectText(w.shareListFilterComboBox, ws.getParam<std::string>("ta_selected_filter"));
    }
    // Twice: the first builds the subfilters of the restored kind, the second fills the list by
    // the restored subfilter.
    for (int pass = 0; pass < 2; ++pass)
        if (ws.hasParam("ta_selected_subfilter")) {
            shareListFilterChange(0, false, false);
            selectText(w.shareListSubfilterComboBox, ws.getParam<std::string>("ta_selected_subfilter"));
        }

    if (ws.hasTaChartLayout()) {
        QList<int> sizes;
        for (int i = 0; i < 8; ++i)
            sizes << ws.getTaChartLayoutParam(i);
        for (int i = 3; i < 8; ++i)
            if (sizes[i] == 0)
                w.addIndicatorPushButton->show();
        w.stockChartsSplitter->setSizes(sizes);
    }

    if (ws.hasParam("ta_selected_stock")) {
        shareListFilterChange(0, false, false);
        const QString name = QString::fromStdString(ws.getParam<std::string>("ta_selected_stock"));
        for (int row = 0; row < w.sharesListWidget->count(); ++row)
            if (w.sharesListWidget->item(row)->text() == name) {
                w.selectShareOnMainWindowShow(name.toStdString());
                break;
            }
    }
}

} // namespace Dazorez
