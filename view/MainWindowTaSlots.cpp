#include "view/MainWindow.h"

#include "model/InformationSet.h"
#include "model/StockList.h"
#include "model/Workspace.h"
#include "network/DownloadThreads.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/ApplicationStatus.h"
#include "view/charts/ChartCursorWiring.h"
#include "view/charts/IndicatorChart.h"
#include "view/charts/StockChart.h"
#include "view/charts/VolumeChart.h"
#include "view/menutabs/TechnicalAnalysisTab.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

#include <algorithm>

// The technical-analysis tool bar and right-hand menu: range and interval, overlays and their
// periods. Every chart setting goes to the workspace, from which the page restores it.

namespace Dazorez {

namespace {

void markUserActivity()
{
    ApplicationStatus::instance()->setUserActivity();
}

// An overlay of the price chart with its switch, its fields and its chart setters; Bollinger and
// Donchian have no displacement field and store "0".
struct Overlay {
    const char* key;
    QCheckBox* MainWindow::*box;
    QLineEdit* MainWindow::*period;
    QLineEdit* MainWindow::*displacement;
    void (Charts::StockChart::*setVisible)(bool);
    void (Charts::StockChart::*setPeriod)(int, bool);
    void (Charts::StockChart::*setDisplacement)(int, bool);
};

using SC = Charts::StockChart;
using MW = MainWindow;

const Overlay bollinger{"ta_bol", &MW::bollingerBandsCheckBox, &MW::bollingerBandsTimePeriodLineEdit, nullptr,
                        &SC::setBollingerVisible, &SC::setBollingerPeriod, nullptr};
const Overlay donchian{"ta_donchian", &MW::donchianChannelCheckBox, &MW::donchianChannelTimePeriodLineEdit,
                       nullptr, &SC::setDonchianVisible, &SC::setDonchianPeriod, nullptr};
const Overlay ema1{"ta_ema1", &MW::ema1CheckBox, &MW::ema1TimePeriodLineEdit, &MW::ema1DisplacementLineEdit,
                   &SC::setEma1Visible, &SC::setEma1Period, &SC::setEma1Displacement};
const Overlay ema2{"ta_ema2", &MW::ema2CheckBox, &MW::ema2TimePeriodLineEdit, &MW::ema2DisplacementLineEdit,
                   &SC::setEma2Visible, &SC::setEma2Period, &SC::setEma2Displacement};
const Overlay ema3{"ta_ema3", &MW::ema3CheckBox, &MW::ema3TimePeriodLineEdit, &MW::ema3DisplacementLineEdit,
                   &SC::setEma3Visible, &SC::setEma3Period, &SC::setEma3Displacement};
const Overlay sma1{"ta_sma1", &MW::sma1CheckBox, &MW::sma1TimePeriodLineEdit, &MW::sma1DisplacementLineEdit,
                   &SC::setSma1Visible, &SC::setSma1Period, &SC::setSma1Displacement};
const Overlay sma2{"ta_sma2", &MW::sma2CheckBox, &MW::sma2TimePeriodLineEdit, &MW::sma2DisplacementLineEdit,
                   &SC::setSma2Visible, &SC::setSma2Period, &SC::setSma2Displacement};
const Overlay sma3{"ta_sma3", &MW::sma3CheckBox, &MW::sma3TimePeriodLineEdit, &MW::sma3DisplacementLineEdit,
                   &SC::setSma3Visible, &SC::setSma3Period, &SC::setSma3Displacement};
const Overlay ama1{"ta_ama1", &MW::ama1CheckBox, &MW::ama1TimePeriodLineEdit, &MW::ama1DisplacementLineEdit,
                   &SC::setAma1Visible, &SC::setAma1Period, &SC::setAma1Displacement};
const Overlay ama2{"ta_ama2", &MW::ama2CheckBox, &MW::ama2TimePeriodLineEdit, &MW::ama2DisplacementLineEdit,
                   &SC::setAma2Visible, &SC::setAma2Period, &SC::setAma2Displacement};
const Overlay ama3{"ta_ama3", &MW::ama3CheckBox, &MW::ama3TimePeriodLineEdit, &MW::ama3DisplacementLineEdit,
                   &SC::setAma3Visible, &SC::setAma3Period, &SC::setAma3Displacement};

// The fields' texts as they stand, valid or not: the chart keeps the last valid value.
void storeOverlay(MainWindow& w, const Overlay& overlay, bool visible)
{
    const std::string value = (w.*overlay.period)->text().toStdString();
    const std::string displacement =
        overlay.displacement ? (w.*overlay.displacement)->text().toStdString() : std::string("0");
    Workspace::instance()->setOverlayParams(overlay.key, value, displacement, visible);
}

void switchOverlay(MainWindow& w, const Overlay& overlay, bool checked)
{
    (w.shareTaChart->*overlay.setVisible)(checked);
    storeOverlay(w, overlay, checked);
    markUserActivity();
}

bool readInt(const QLineEdit* field, int& value)
{
    bool ok = false;
    value = field->text().toInt(&ok, 10);
    return ok;
}

// Periods below 2 are refused; a displacement takes any integer.
void applyOverlayField(MainWindow& w, const Overlay& overlay, bool displacement, bool replot)
{
    int value = 0;
    if (!readInt(w.*(displacement ? overlay.displacement : overlay.period), value))
        return;
    if (!displacement && value < 2)
        return;
    (w.shareTaChart->*(displacement ? overlay.setDisplacement : overlay.setPeriod))(value, replot);
    storeOverlay(w, overlay, (w.*overlay.box)->isChecked());
    markUserActivity();
}

void switchPlain(MainWindow& w, void (Charts::StockChart::*setter)(bool), const char* key, bool state)
{
    (w.shareTaChart->*setter)(state);
    Workspace::instance()->setParam(key, state);
    markUserActivity();
}

} // namespace

// Drawing tools.

std::vector<std::pair<QPushButton*, QPushButton*>> MainWindow::toolButtonPairs() const
{
    return {{editPushButton, minEditPushButton},
            {verticalLinePushButton, minVerticalLinePushButton},
            {horizontalLinePushButton, minHorizontalLinePushButton},
            {trendLinePushButton, minTrendLinePushButton},
            {fiboRetracementPushButton, minFiboRetracementPushButton},
            {fiboTimeZonePushButton, minFiboTimeZonePushButton},
            {rectanglePushButton, minRectanglePushButton},
            {notePushButton, minNotePushButton},
            {rulerPushButton, minRulerPushButton},
            {eraserPushButton, minEraserPushButton},
            {copyPushButton, minCopyPushButton},
            {arrowUpPushButton, minArrowUpPushButton},
            {arrowDownPushButton, minArrowDownPushButton}};
}

void MainWindow::chooseTool(int kind, bool checked)
{
    if (!checked) {
        shareTaChart->setTool(0);
        return;
    }
    // Unchecking the other tools sets the chart to no tool, and checking the twin re-enters here:
    // the chart takes the kind only once both bars are cleared.
    const auto pairs = toolButtonPairs();
    QPushButton* full = pairs[kind - 1].first;
    QPushButton* minimised = pairs[kind - 1].second;
    full->setChecked(true);
    for (const auto& pair : pairs)
        if (pair.first != full)
            pair.first->setChecked(false);
    minimised->setChecked(true);
    for (const auto& pair : pairs)
        if (pair.second != minimised)
            pair.second->setChecked(false);
    shareTaChart->setTool(kind);
    markUserActivity();
}

void MainWindow::setEditTool(bool checked) { chooseTool(1, checked); }
void MainWindow::setVLineTool(bool checked) { chooseTool(2, checked); }
void MainWindow::setHLineTool(bool checked) { chooseTool(3, checked); }
void MainWindow::setTrendLineTool(bool checked) { chooseTool(4, checked); }
void MainWindow::setFiboTool(bool checked) { chooseTool(5, checked); }
void MainWindow::setFiboTimeZoneTool(bool checked) { chooseTool(6, checked); }
void MainWindow::setRectangleTool(bool checked) { chooseTool(7, checked); }
void MainWindow::setNoteTool(bool checked) { chooseTool(8, checked); }
void MainWindow::setRulerTool(bool checked) { chooseTool(9, checked); }
void MainWindow::setEraserTool(bool checked) { chooseTool(10, checked); }
void MainWindow::setCopyTool(bool checked) { chooseTool(11, checked); }
void MainWindow::setArrowUpTool(bool checked) { chooseTool(12, checked); }
void MainWindow::setArrowDownTool(bool checked) { chooseTool(13, checked); }

void MainWindow::setLockTool(bool checked)
{
    const QIcon icon(checked ? "data/images/locked_tool_button_icon.png" : "data/images/unlocked_tool_button_icon.png");
    for (QPushButton* button : {lockToolPushButton, minLockToolPushButton}) {
        button->setChecked(checked);
        button->setIcon(icon);
    }
    shareTaChart->setLocked(checked);
    markUserActivity();
}

void MainWindow::toolReset(int tool)
{
    if (tool >= 1 && tool <= 13) {
        const auto pair = toolButtonPairs()[tool - 1];
        pair.first->setChecked(false);
        pair.second->setChecked(false);
    }
    markUserActivity();
}

void MainWindow::mouseMoved(double, double)
{
    // The read-out shows the bar under the cursor now: the first move off the charts puts it back.
    watchMovesOffCharts();
    // Runs on every move over a chart: only measure, and re-apply the range only when an axis
    // needs more room than the narrowest allows.
    double smallest = 10000;
    double needed = 0;
    for (QwtPlot* chart : taCharts()) {
        const QwtScaleWidget* axis = chart->axisWidget(QwtPlot::yRight);
        const QwtScaleDraw* draw = axis->scaleDraw();
        smallest = std::min(smallest, static_cast<double>(draw->minimumExtent()));
        needed = std::max(needed, draw->extent(axis->font()));
    }
    if (needed > smallest)
        setTaXAxisRange(true, true);
}

// Range and interval.

void MainWindow::setTaXAxisRange(bool checked, bool doReplot)
{
    // Another range button first reports its unchecking; only the newly checked one applies.
    if (!checked)
        return;
    const int bars = xAxisRangeInBars(chartInterval ? Charts::intervalCode(*chartInterval) : 0);
    Workspace::instance()->setParam("ta_x_axis_range", std::to_string(bars));
    if (bars != lastXAxisRangeBars) {
        lastXAxisRangeBars = bars;
        priceChartScrollBar->setValue(0);
    }
    shareTaChart->setXAxisRange(bars, true);
    double min = 0;
    double max = 0;
    shareTaChart->getVisibleInterval(min, max);
    shareVolumeChart->setXAxisRange(bars, min, max);
    for (Charts::IndicatorChart* chart : {shareIndicatorsChart1, shareIndicatorsChart2, shareIndicatorsChart3,
                                          shareIndicatorsChart4, shareIndicatorsChart5, shareIndicatorsChart6})
        chart->setXAxisRange(bars, min, max);
    const std::vector<QwtPlot*> charts = taCharts();
    alignChartAxisExtents(charts);
    for (QwtPlot* chart : charts)
        chart->updateAxes();
    for (QwtPlot* chart : charts)
        chart->updateLayout();
    if (doReplot)
        for (QwtPlot* chart : charts)
            chart->replot();
}

void MainWindow::setTaXAxisRange(bool checked)
{
    setTaXAxisRange(checked, true);
}

void MainWindow::setTaXAxisRange()
{
    setTaXAxisRange(true, true);
}

void MainWindow::setTaInterval(bool checked)
{
    // Also on the unchecking call, so that the bold button always is the chosen one.
    chartInterval.reset();
    for (const auto& choice : intervalButtons()) {
        QPushButton* button = choice.second;
        QFont font = button->font();
        font.setWeight(button->isChecked() ? QFont::Bold : QFont::Normal);
        button->setFont(font);
        if (button->isChecked() && !chartInterval)
            chartInterval = choice.first;
    }
    if (!checked || !chartInterval)
        return;
    Workspace::instance()->setParam("ta_interval", Charts::workspaceText(*chartInterval));
    setStockTabLabel(shareTaTabWidget->currentIndex(), QString::fromStdString(shareTaChart->getStockName()));
    const int code = Charts::intervalCode(*chartInterval);
    shareTaChart->changeInterval(code);
    shareVolumeChart->changeInterval(code);
    for (Charts::IndicatorChart* chart : {shareIndicatorsChart1, shareIndicatorsChart2, shareIndicatorsChart3,
                                          shareIndicatorsChart4, shareIndicatorsChart5, shareIndicatorsChart6})
        chart->changeInterval(code);
    setTaXAxisRange(true, true);
    // The cursor's bar number means another day in bars of another length.
    Charts::dropChartCursors(*shareTaChart, *shareVolumeChart,
                             {shareIndicatorsChart1, shareIndicatorsChart2, shareIndicatorsChart3,
                              shareIndicatorsChart4, shareIndicatorsChart5, shareIndicatorsChart6});
}

void MainWindow::userScaleEdited()
{
    if (uPushButton->isChecked())
        setTaXAxisRange(true, true);
    else
        uPushButton->setChecked(true);
}

bool MainWindow::currentXAxisWidth(int& width) const
{
    if (uPushButton->isChecked()) {
        bool ok = false;
        width = userScaleWidthLineEdit->text().toInt(&ok, 10);
        return ok;
    }
    // The whole history is kept as the marker -1: zoom from the bars it shows.
    width = shareTaChart->getXAxisRange() < 0 ? shareTaChart->getQuotationCount() : shareTaChart->getXAxisRange();
    return true;
}

void MainWindow::applyUserWidth(int width)
{
    userScaleWidthLineEdit->setText(QString::number(width));
    if (uPushButton->isChecked()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(userScaleWidthLineEdit, &press);
        QApplication::sendEvent(userScaleWidthLineEdit, &release);
    } else {
        uPushButton->setChecked(true);
    }
    markUserActivity();
}

void MainWindow::contractXAxisRange(bool)
{
    int width = 0;
    int step = 0;
    if (!currentXAxisWidth(width) || !readInt(zoomStepLineEdit, step))
        return;
    applyUserWidth(std::max(width - step, 5));
}

void MainWindow::contractXAxisRange()
{
    contractXAxisRange(false);
}

void MainWindow::expandXAxisRange(bool)
{
    int width = 0;
    int step = 0;
    if (!currentXAxisWidth(width) || !readInt(zoomStepLineEdit, step))
        return;
    applyUserWidth(std::min(width + step, shareTaChart->getQuotationCount()));
}

void MainWindow::expandXAxisRange()
{
    expandXAxisRange(false);
}

void MainWindow::scrollInXAxisRange()
{
    int width = 0;
    if (!currentXAxisWidth(width))
        return;
    applyUserWidth(std::max(width - static_cast<int>(width * 0.08), 5));
}

void MainWindow::scrollOutXAxisRange()
{
    int width = 0;
    if (!currentXAxisWidth(width))
        return;
    // Unlike plus, the wheel may widen past the bars loaded.
    applyUserWidth(std::max(width + static_cast<int>(width * 0.08), 5));
}

// Volume, indicators and the session's quotation.

void MainWindow::showChartsOrLoad()
{
    // Nothing loaded yet: load the list's instrument, which applies the range itself.
    if (shareTaChart->getStockName().empty())
        shareListSelectionChanged(false);
    else
        setTaXAxisRange(true, true);
}

void MainWindow::showHideVolumen(bool checked)
{
    volumeChartWidget->setVisible(checked);
    if (checked)
        showChartsOrLoad();
    Workspace::instance()->setParam("ta_show_volume", checked);
    markUserActivity();
}

void MainWindow::showHideIndicator(bool checked)
{
    for (QWidget* control : std::initializer_list<QWidget*>{addIndicatorPushButton, indicatorsComboBox,
                                                            indicatorParam1LineEdit, indicatorParam2LineEdit,
                                                            indicatorParam3LineEdit})
        control->setEnabled(checked);
    indicator1ChartWidget->setVisible(checked);
    QWidget* const frames[] = {indicator2ChartWidget, indicator3ChartWidget, indicator4ChartWidget,
                               indicator5ChartWidget, indicator6ChartWidget};
    QWidget* const closeButtons[] = {shareIndicatorChart2ClosePushButton, shareIndicatorChart3ClosePushButton,
                                     shareIndicatorChart4ClosePushButton, shareIndicatorChart5ClosePushButton,
                                     shareIndicatorChart6ClosePushButton};
    const QWidget* const charts[] = {shareIndicatorsChart2, shareIndicatorsChart3, shareIndicatorsChart4,
                                     shareIndicatorsChart5, shareIndicatorsChart6};
    if (!checked) {
        for (int i = 0; i < 5; ++i) {
            shownIndicatorSlots[i] = !frames[i]->isHidden();
            frames[i]->hide();
        }
        Workspace::instance()->setParam("ta_show_indicators", false);
    } else {
        // Slots never hidden in this run stay as they are.
        for (int i = 0; i < 5; ++i)
            if (shownIndicatorSlots[i]) {
                frames[i]->show();
                closeButtons[i]->move(charts[i]->width() - 24, 5);
            }
        showChartsOrLoad();
        Workspace::instance()->setParam("ta_show_indicators", true);
    }
    markUserActivity();
}

void MainWindow::includeQuotationToPlot(bool checked)
{
    shareTaChart->setIncludeQuotation(checked);
    shareVolumeChart->setIncludeQuotation(checked);
    for (Charts::IndicatorChart* chart : {shareIndicatorsChart1, shareIndicatorsChart2, shareIndicatorsChart3,
                                          shareIndicatorsChart4, shareIndicatorsChart5, shareIndicatorsChart6})
        chart->setIncludeQuotation(checked);
    shareListSelectionChanged(false);
    markUserActivity();
    Workspace::instance()->setParam("ta_include_quotations", checked);
}

void MainWindow::downloadWholeChart(bool)
{
    const Instrument instrument = instrumentToMove;
    // The stored history and news go only when a complete download replaces them: offline, or
    // while another download runs, nothing is fetched and so nothing is touched.
    const bool downloading = optionsTaTab->isCurrentlyAsyncDownload()
        || (eodDownloadThread && eodDownloadThread->isRunning());
    if (instrument.name.empty() || _Options->get<bool>(Option::OfflineMode) || downloading)
        return;
    optionsTaTab->showDownloadTaDataOverlay();
    markUserActivity();
    if (const StockPtr stock = StockList::instance()->getStock(instrument.name, instrument.ticker, instrument.source))
        if (const std::shared_ptr<InformationSet> news = stock->getInformationSet())
            news->reset(true);
    hideDownloadDialog();
    startAsyncEodDownload(instrument.name, instrument.ticker, instrument.source, true);
}

// Overlay switches.

void MainWindow::showHideBollingerIndicator(bool checked) { switchOverlay(*this, bollinger, checked); }
void MainWindow::showHideDonchianIndicator(bool checked) { switchOverlay(*this, donchian, checked); }

void MainWindow::showHideIchimokuIndicator(bool checked)
{
    // Its periods live in the indicator defaults of the same name; the entry keeps the visibility.
    shareTaChart->setIchimokuVisible(checked);
    Workspace::instance()->setOverlayParams("ta_ichimoku", "", "", checked);
    markUserActivity();
}

void MainWindow::showHideEma1Indicator(bool checked) { switchOverlay(*this, ema1, checked); }
void MainWindow::showHideEma2Indicator(bool checked) { switchOverlay(*this, ema2, checked); }
void MainWindow::showHideEma3Indicator(bool checked) { switchOverlay(*this, ema3, checked); }
void MainWindow::showHideSma1Indicator(bool checked) { switchOverlay(*this, sma1, checked); }
void MainWindow::showHideSma2Indicator(bool checked) { switchOverlay(*this, sma2, checked); }
void MainWindow::showHideSma3Indicator(bool checked) { switchOverlay(*this, sma3, checked); }
void MainWindow::showHideAma1Indicator(bool checked) { switchOverlay(*this, ama1, checked); }
void MainWindow::showHideAma2Indicator(bool checked) { switchOverlay(*this, ama2, checked); }
void MainWindow::showHideAma3Indicator(bool checked) { switchOverlay(*this, ama3, checked); }

void MainWindow::showHideCandlesticksPatterns(bool checked)
{
    switchPlain(*this, &SC::setCandlestickPatternsVisible, "ta_cs_patterns", checked);
}

void MainWindow::showHidePortfolioTransactions(bool checked)
{
    switchPlain(*this, &SC::setPortfolioTransactionsVisible, "ta_show_transactions", checked);
}

void MainWindow::showHideHistoryPortfolioTransactions(bool checked)
{
    switchPlain(*this, &SC::setHistoryTransactionsVisible, "ta_show_hist_transactions", checked);
}

void MainWindow::showHideInformation(bool checked)
{
    switchPlain(*this, &SC::setInformationVisible, "ta_information", checked);
}

void MainWindow::showHideUserMarkers(bool checked)
{
    // The box hides where the others show; red makes the hidden drawings stand out.
    hideUserMarkersCheckBox->setStyleSheet(checked ? "QCheckBox { color: red }" : "QCheckBox { color: black }");
    switchPlain(*this, &SC::setUserMarkersVisible, "ta_show_user_markers", !checked);
}

// Periods and displacements.

void MainWindow::setTimePeriodBollingerIndicator(bool replot) { applyOverlayField(*this, bollinger, false, replot); }
void MainWindow::setTimePeriodDonchianIndicator(bool replot) { applyOverlayField(*this, donchian, false, replot); }
void MainWindow::setTimePeriodEma1Indicator(bool replot) { applyOverlayField(*this, ema1, false, replot); }
void MainWindow::setTimePeriodEma2Indicator(bool replot) { applyOverlayField(*this, ema2, false, replot); }
void MainWindow::setTimePeriodEma3Indicator(bool replot) { applyOverlayField(*this, ema3, false, replot); }
void MainWindow::setDisplacementEma1Indicator(bool replot) { applyOverlayField(*this, ema1, true, replot); }
void MainWindow::setDisplacementEma2Indicator(bool replot) { applyOverlayField(*this, ema2, true, replot); }
void MainWindow::setDisplacementEma3Indicator(bool replot) { applyOverlayField(*this, ema3, true, replot); }
void MainWindow::setTimePeriodSma1Indicator(bool replot) { applyOverlayField(*this, sma1, false, replot); }
void MainWindow::setTimePeriodSma2Indicator(bool replot) { applyOverlayField(*this, sma2, false, replot); }
void MainWindow::setTimePeriodSma3Indicator(bool replot) { applyOverlayField(*this, sma3, false, replot); }
void MainWindow::setDisplacementSma1Indicator(bool replot) { applyOverlayField(*this, sma1, true, replot); }
void MainWindow::setDisplacementSma2Indicator(bool replot) { applyOverlayField(*this, sma2, true, replot); }
void MainWindow::setDisplacementSma3Indicator(bool replot) { applyOverlayField(*this, sma3, true, replot); }
void MainWindow::setTimePeriodAma1Indicator(bool replot) { applyOverlayField(*this, ama1, false, replot); }
void MainWindow::setTimePeriodAma2Indicator(bool replot) { applyOverlayField(*this, ama2, false, replot); }
void MainWindow::setTimePeriodAma3Indicator(bool replot) { applyOverlayField(*this, ama3, false, replot); }
void MainWindow::setDisplacementAma1Indicator(bool replot) { applyOverlayField(*this, ama1, true, replot); }
void MainWindow::setDisplacementAma2Indicator(bool replot) { applyOverlayField(*this, ama2, true, replot); }
void MainWindow::setDisplacementAma3Indicator(bool replot) { applyOverlayField(*this, ama3, true, replot); }

void MainWindow::setIchimokuIndicatorParams(bool replot)
{
    int values[3] = {0, 0, 0};
    QLineEdit* const fields[3] = {ichimokuParam1LineEdit, ichimokuParam2LineEdit, ichimokuParam3LineEdit};
    for (int i = 0; i < 3; ++i)
        if (!readInt(fields[i], values[i]) || values[i] < 2)
            return;
    shareTaChart->setIchimokuParam1(values[0], replot);
    shareTaChart->setIchimokuParam2(values[1], replot);
    shareTaChart->setIchimokuParam3(values[2], replot);
    Workspace::instance()->setIndicatorDefaultParams("ta_ichimoku", fields[0]->text().toStdString(),
                                                     fields[1]->text().toStdString(),
                                                     fields[2]->text().toStdString());
    markUserActivity();
}

void MainWindow::setIchimokuIndicatorParams()
{
    setIchimokuIndicatorParams(true);
}

} // namespace Dazorez
