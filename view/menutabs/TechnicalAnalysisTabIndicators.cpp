#include "view/menutabs/TechnicalAnalysisTab.h"

#include "model/Workspace.h"
#include "model/indicators/IndicatorFactory.h"
#include "utilities/ApplicationStatus.h"
#include "view/MainWindow.h"
#include "view/charts/IndicatorChart.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>

namespace Dazorez {

namespace {

const int ExtraChartHeight = 100;
const int LeastPriceChartHeight = 200;

std::string slotKey(int slot)
{
    return "ta_indicator_slot" + std::to_string(slot);
}

// The slot number of "ta_indicator_slot2" .. "ta_indicator_slot6"; 0 for anything else.
int extraSlotNumber(const std::string& key)
{
    for (int slot = 2; slot <= 6; ++slot)
        if (key == slotKey(slot))
            return slot;
    return 0;
}

std::string paramText(const Charts::IndicatorChart& chart, int index)
{
    return index < chart.getParamNumber() ? std::to_string(chart.getParam(index)) : std::string();
}

} // namespace

std::vector<int> addedChartSizes(int frameHeight, const std::vector<bool>& chartHidden, int leastChartHeight)
{
    const int shown = static_cast<int>(std::count(chartHidden.begin(), chartHidden.end(), false));
    const int floor = std::min(LeastPriceChartHeight, frameHeight * 2 / 3);
    const int least = std::max(frameHeight / 2, floor);
    int each = ExtraChartHeight;
    if (shown > 0 && frameHeight - each * shown < least)
        each = std::max(0, (frameHeight - least) / shown);
    int price = frameHeight - each * shown;
    if (each < leastChartHeight) {
        each = leastChartHeight;
        price = std::max(floor, frameHeight - each * shown);
    }
    std::vector<int> sizes{price, each};
    for (std::size_t chart = 1; chart < chartHidden.size(); ++chart)
        sizes.push_back(chartHidden[chart] ? 0 : each);
    return sizes;
}

std::vector<int> foldedChartLayout(std::vector<int> sizes, const std::vector<bool>& hidden)
{
    for (std::size_t chart = 0; chart < hidden.size() && chart + 1 < sizes.size(); ++chart)
        if (hidden[chart]) {
            sizes[0] += sizes[chart + 1];
            sizes[chart + 1] = 0;
        }
    return sizes;
}

bool acceptedIndicatorParam(const QString& text, int* value)
{
    bool ok = false;
    const int parsed = text.toInt(&ok, 10);
    if (!ok || parsed < 2)
        return false;
    *value = parsed;
    return true;
}

QWidget* TechnicalAnalysisTab::slotContainer(int slot) const
{
    MainWindow& w = *_MainWindow;
    QWidget* const containers[] = {w.indicator1ChartWidget, w.indicator2ChartWidget, w.indicator3ChartWidget,
                                   w.indicator4ChartWidget, w.indicator5ChartWidget, w.indicator6ChartWidget};
    return containers[slot - 1];
}

Charts::IndicatorChart* TechnicalAnalysisTab::slotChart(int slot) const
{
    MainWindow& w = *_MainWindow;
    Charts::IndicatorChart* const charts[] = {w.shareIndicatorsChart1, w.shareIndicatorsChart2,
                                              w.shareIndicatorsChart3, w.shareIndicatorsChart4,
                                              w.shareIndicatorsChart5, w.shareIndicatorsChart6};
    return charts[slot - 1];
}

QWidget* TechnicalAnalysisTab::slotCloseButton(int slot) const
{
    MainWindow& w = *_MainWindow;
    QWidget* const buttons[] = {nullptr,
                                w.shareIndicatorChart2ClosePushButton,
                                w.shareIndicatorChart3ClosePushButton,
                                w.shareIndicatorChart4ClosePushButton,
                                w.shareIndicatorChart5ClosePushButton,
                                w.shareIndicatorChart6ClosePushButton};
    return buttons[slot - 1];
}

// A slot's splitter entry is its number + 1 (price and volume charts come first).
bool TechnicalAnalysisTab::isSlotOccupied(int slot, const QList<int>& sizes) const
{
    return !slotContainer(slot)->isHidden() && sizes.value(slot + 1) != 0;
}

void TechnicalAnalysisTab::saveSlot(int slot, bool visible)
{
    const Charts::IndicatorChart& chart = *slotChart(slot);
    const std::string p1 = paramText(chart, 0);
    const std::string p2 = paramText(chart, 1);
    const std::string p3 = paramText(chart, 2);
    _Workspace->setIndicatorSlotParams(slotKey(slot), chart.getIndicatorName(), p1, p2, p3, visible);
    _Workspace->setIndicatorDefaultParams(chart.getIndicatorName(), p1, p2, p3);
}

void TechnicalAnalysisTab::indicatorListSelectionChanged(int)
{
    MainWindow& w = *_MainWindow;
    const std::string key = w.indicatorsComboBox->currentText().toStdString();
    w.shareIndicatorsChart1->setIndicator(key);
    const auto factory = IndicatorFactory::instance();
    w.indicatorParam1LineEdit->setText(QString::fromStdString(factory->getParamString(key, 0)));
    w.indicatorParam2LineEdit->setText(QString::fromStdString(factory->getParamString(key, 1)));
    w.indicatorParam3LineEdit->setText(QString::fromStdString(factory->getParamString(key, 2)));
    indicatorParam1Changed(false);
    indicatorParam2Changed(false);
    indicatorParam3Changed(false);
    w.setTaXAxisRange(true, true);
    ApplicationStatus::instance()->setUserActivity();
    saveSlot(1, true);
}

void TechnicalAnalysisTab::indicatorParamChanged(int param, bool replot)
{
    MainWindow& w = *_MainWindow;
    QLineEdit* const edits[] = {w.indicatorParam1LineEdit, w.indicatorParam2LineEdit, w.indicatorParam3LineEdit};
    int value = 0;
    if (!acceptedIndicatorParam(edits[param - 1]->text(), &value))
        return;
    setChartParam(*w.shareIndicatorsChart1, param, value, replot);
    ApplicationStatus::instance()->setUserActivity();
    saveSlot(1, true);
}

void TechnicalAnalysisTab::indicatorParam1Changed(bool replot)
{
    indicatorParamChanged(1, replot);
}

void TechnicalAnalysisTab::indicatorParam1Changed()
{
    indicatorParamChanged(1, true);
}

void TechnicalAnalysisTab::indicatorParam2Changed(bool replot)
{
    indicatorParamChanged(2, replot);
}

void TechnicalAnalysisTab::indicatorParam2Changed()
{
    indicatorParamChanged(2, true);
}

void TechnicalAnalysisTab::indicatorParam3Changed(bool replot)
{
    indicatorParamChanged(3, replot);
}

void TechnicalAnalysisTab::indicatorParam3Changed()
{
    indicatorParamChanged(3, true);
}

void TechnicalAnalysisTab::addIndicator()
{
    const std::string key = _MainWindow->indicatorsComboBox->currentText().toStdString();
    const QList<int> sizes = _MainWindow->stockChartsSplitter->sizes();
    for (int slot = 2; slot <= 6; ++slot)
        if (!isSlotOccupied(slot, sizes)) {
            addIndicator(slotKey(slot), key, true);
            return;
        }
}

void TechnicalAnalysisTab::addIndicator(std::string indicatorSlotName, std::string indicatorName)
{
    addIndicator(std::move(indicatorSlotName), std::move(indicatorName), true);
}

void TechnicalAnalysisTab::addIndicator(std::string indicatorSlotName, std::string indicatorName, bool saveSplitterPos)
{
    const int slot = extraSlotNumber(indicatorSlotName);
    if (slot == 0)
        return;
    MainWindow& w = *_MainWindow;
    if (isSlotOccupied(slot, w.stockChartsSplitter->sizes())) {
        updateIndicatorBackground();
        return;
    }
    slotContainer(slot)->show();
    Charts::IndicatorChart* chart = slotChart(slot);
    chart->setIndicator(indicatorName);

    // Only the containers are ever hidden, so the charts' own state decides the room they get.
    std::vector<bool> chartHidden{w.shareVolumeChart->isHidden()};
    for (int other = 1; other <= 6; ++other)
        chartHidden.push_back(slotChart(other)->isHidden());
    // The room the splitter has: the scroll area's, less a handle above each chart below the prices.
    const int shown = static_cast<int>(std::count(chartHidden.begin(), chartHidden.end(), false));
    const int room = w.chartsScrollArea->viewport()->height() - shown * w.stockChartsSplitter->handleWidth();
    const std::vector<int> sizes = addedChartSizes(room, chartHidden, slotContainer(1)->minimumHeight());
    w.stockChartsSplitter->setSizes(QList<int>(sizes.begin(), sizes.end()));

    // The value axes line up again as after a cursor move; a slot brought back at start-up waits
    // for the first load, which lines them up, rather than have the window watch every event of
    // the program until the mouse first leaves the charts.
    if (saveSplitterPos)
        w.mouseMoved(0.0, 0.0);
    QWidget* close = slotCloseButton(slot);
    close->move(chart->width() - 24, 5);
    close->show();

    bool allShown = true;
    for (int other = 2; other <= 6; ++other)
        allShown = allShown && !slotContainer(other)->isHidden();
    if (allShown)
        w.addIndicatorPushButton->hide();

    if (saveSplitterPos) {
        saveSlot(slot, true);
        splitterMoved();
    }
    updateIndicatorBackground();
}

void TechnicalAnalysisTab::closeIndicatorChart(int slot)
{
    slotContainer(slot)->hide();
    _MainWindow->addIndicatorPushButton->show();
    saveSlot(slot, false);
    splitterMoved();
    updateIndicatorBackground();
}

void TechnicalAnalysisTab::closeIndicatorChart2()
{
    closeIndicatorChart(2);
}

void TechnicalAnalysisTab::closeIndicatorChart3()
{
    closeIndicatorChart(3);
}

void TechnicalAnalysisTab::closeIndicatorChart4()
{
    closeIndicatorChart(4);
}

void TechnicalAnalysisTab::closeIndicatorChart5()
{
    closeIndicatorChart(5);
}

void TechnicalAnalysisTab::closeIndicatorChart6()
{
    closeIndicatorChart(6);
}

void TechnicalAnalysisTab::updateIndicatorBackground()
{
    const QList<int> sizes = _MainWindow->stockChartsSplitter->sizes();
    bool grey = true;
    for (int slot = 2; slot <= 6; ++slot)
        if (isSlotOccupied(slot, sizes)) {
            slotChart(slot)->setStyleSheet(grey ? "background-color:#efefef;" : "background-color:#ffffff;");
            grey = !grey;
        }
}

void TechnicalAnalysisTab::splitterMoved()
{
    MainWindow& w = *_MainWindow;
    const QList<int> current = w.stockChartsSplitter->sizes();
    std::vector<int> sizes(current.begin(), current.end());
    sizes.resize(8, 0);
    const bool indicatorsShown = w.showIndicatorCheckBox->isChecked();
    std::vector<bool> hidden{w.volumeChartWidget->isHidden()};
    for (int slot = 1; slot <= 6; ++slot)
        hidden.push_back(slotContainer(slot)->isHidden() || !indicatorsShown);
    const std::vector<int> layout = foldedChartLayout(sizes, hidden);
    _Workspace->setTaChartLayoutParams(layout[0], layout[1], layout[2], layout[3], layout[4], layout[5], layout[6],
                                       layout[7]);
}

void TechnicalAnalysisTab::placeCloseButtons()
{
    for (int slot = 2; slot <= 6; ++slot)
        slotCloseButton(slot)->move(slotChart(slot)->width() - 24, 5);
}

void TechnicalAnalysisTab::fillIndicatorsComboBox()
{
    QComboBox* combo = _MainWindow->indicatorsComboBox;
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const std::string& key : IndicatorFactory::instance()->getIndicatorList())
        combo->addItem(QString::fromStdString(key));
}

void TechnicalAnalysisTab::openIndicatorHelp(QString indicatorName)
{
    _MainWindow->showHelp("at_indicator", indicatorName);
}

void TechnicalAnalysisTab::openIndicatorList()
{
    QComboBox* combo = _MainWindow->indicatorsComboBox;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(combo, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(combo, &release);
}

void TechnicalAnalysisTab::setSlotIndicator(int slotIndex, std::string indicatorName)
{
    if (slotIndex == 0) {
        QComboBox* combo = _MainWindow->indicatorsComboBox;
        const int index = combo->findText(QString::fromStdString(indicatorName), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            combo->setCurrentIndex(index);
    } else if (slotIndex >= 1 && slotIndex <= 5) {
        slotChart(slotIndex + 1)->setIndicator(indicatorName);
    }
}

void TechnicalAnalysisTab::setSlotParam(int slotIndex, int paramIndex, int value)
{
    if (slotIndex < 0 || slotIndex > 5 || paramIndex < 0 || paramIndex > 2)
        return;
    if (slotIndex == 0) {
        MainWindow& w = *_MainWindow;
        QLineEdit* const edits[] = {w.indicatorParam1LineEdit, w.indicatorParam2LineEdit, w.indicatorParam3LineEdit};
        edits[paramIndex]->setText(QString::number(value));
        indicatorParamChanged(paramIndex + 1, true);
        return;
    }
    setChartParam(*slotChart(slotIndex + 1), paramIndex + 1, value, true);
}

void TechnicalAnalysisTab::setChartParam(Charts::IndicatorChart& chart, int n, int value, bool replot)
{
    if (n == 1)
        chart.setParam1(value, replot, true);
    else if (n == 2)
        chart.setParam2(value, replot, true);
    else
        chart.setParam3(value, replot, true);
}

} // namespace Dazorez
