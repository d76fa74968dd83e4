#include "view/MainWindow.h"

#include "view/charts/ChartCursorWiring.h"
#include "view/charts/IndicatorChart.h"
#include "view/charts/StockChart.h"
#include "view/charts/TimeAxisAlignment.h"
#include "view/charts/VolumeChart.h"
#include "view/menutabs/AlertsTableWidget.h"
#include "view/menutabs/FuturesQuotationTableWidget.h"
#include "view/menutabs/IndicesQuotationTableView.h"
#include "view/menutabs/InformationTab.h"
#include "view/menutabs/QuotationTableView.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// The widgets of the technical-analysis page wired to the window's slots, once.

namespace Dazorez {

void MainWindow::connectCharts()
{
    shareTaChart->addToolsEventListener(this);
    const std::vector<MouseMovedNotifier*> charts =
        Charts::wireChartCursors(*shareTaChart, *shareVolumeChart,
                                 {shareIndicatorsChart1, shareIndicatorsChart2, shareIndicatorsChart3,
                                  shareIndicatorsChart4, shareIndicatorsChart5, shareIndicatorsChart6});
    for (MouseMovedNotifier* chart : charts)
        chart->addMouseMovedListener(this);
    // Owned by the price chart.
    new Charts::TimeAxisAlignment({shareTaChart, shareVolumeChart, shareIndicatorsChart1, shareIndicatorsChart2,
                                   shareIndicatorsChart3, shareIndicatorsChart4, shareIndicatorsChart5,
                                   shareIndicatorsChart6});
}

void MainWindow::connectPages()
{
    connectCharts();
    connect(sharesListWidget, &QListWidget::itemSelectionChanged, this,
            qOverload<>(&MainWindow::shareListSelectionChanged));
    // The quotation tables' plot icons open the instrument on the chart page, their information
    // icons on the information page.
    connect(indicesIntQuotesTableWidget, &IndicesQuotationTableView::plotIconClicked, this, &MainWindow::selectShareListItem);
    for (QuotationTableView* table : {allIntQuotesTableWidget, newConnectIntQuotesTableWidget, etfIntQuotesTableWidget})
        connect(table, &QuotationTableView::plotIconClicked, this, &MainWindow::selectShareListItem);
    connect(futuresIndicesQuotationTableWidget, &FuturesQuotationTableWidget::plotIconClicked, this,
            &MainWindow::selectShareListItem);
    for (QuotationTableView* table : {allIntQuotesTableWidget, newConnectIntQuotesTableWidget})
        connect(table, &QuotationTableView::goToInformationClicked, optionsInformationTab,
                &InformationTab::selectShareListItem);
    for (AlertsTableWidget* table : {activeAlertsTableWidget, activatedAlertsTableWidget})
        connect(table, &AlertsTableWidget::plotIconClicked, this, &MainWindow::selectShareListItem);
    connect(pauseInformationDownloadPushButton, &QPushButton::toggled, this, &MainWindow::setPauseInformationDownload);

    connectTaToolBar();
    connect(expandXAxisPushButton, &QPushButton::clicked, this, qOverload<bool>(&MainWindow::expandXAxisRange));
    connect(contractXAxisPushButton, &QPushButton::clicked, this, qOverload<bool>(&MainWindow::contractXAxisRange));

    const std::pair<QCheckBox*, void (MainWindow::*)(bool)> checkBoxes[] = {
        {showVolumeCheckBox, &MainWindow::showHideVolumen},
        {showIndicatorCheckBox, &MainWindow::showHideIndicator},
        {bollingerBandsCheckBox, &MainWindow::showHideBollingerIndicator},
        {donchianChannelCheckBox, &MainWindow::showHideDonchianIndicator},
        {ichimokuCheckBox, &MainWindow::showHideIchimokuIndicator},
        {includeQuotationCheckBox, &MainWindow::includeQuotationToPlot},
        {ema1CheckBox, &MainWindow::showHideEma1Indicator},
        {ema2CheckBox, &MainWindow::showHideEma2Indicator},
        {ema3CheckBox, &MainWindow::showHideEma3Indicator},
        {sma1CheckBox, &MainWindow::showHideSma1Indicator},
        {sma2CheckBox, &MainWindow::showHideSma2Indicator},
        {sma3CheckBox, &MainWindow::showHideSma3Indicator},
        {ama1CheckBox, &MainWindow::showHideAma1Indicator},
        {ama2CheckBox, &MainWindow::showHideAma2Indicator},
        {ama3CheckBox, &MainWindow::showHideAma3Indicator},
        {candlesticksPatternsCheckBox, &MainWindow::showHideCandlesticksPatterns},
        {portfolioTransactionsCheckBox, &MainWindow::showHidePortfolioTransactions},
        {historyPortfolioTransactionsCheckBox, &MainWindow::showHideHistoryPortfolioTransactions},
        {informationCheckBox, &MainWindow::showHideInformation},
        {hideUserMarkersCheckBox, &MainWindow::showHideUserMarkers},
    };
    for (const auto& box : checkBoxes)
        connect(box.first, &QCheckBox::toggled, this, box.second);

    // The slots' replot flag keeps its default: the connections name the slots without it.
    const std::pair<QLineEdit*, const char*> fields[] = {
        {bollingerBandsTimePeriodLineEdit, SLOT(setTimePeriodBollingerIndicator())},
        {donchianChannelTimePeriodLineEdit, SLOT(setTimePeriodDonchianIndicator())},
        {ema1TimePeriodLineEdit, SLOT(setTimePeriodEma1Indicator())},
        {ema2TimePeriodLineEdit, SLOT(setTimePeriodEma2Indicator())},
        {ema3TimePeriodLineEdit, SLOT(setTimePeriodEma3Indicator())},
        {ema1DisplacementLineEdit, SLOT(setDisplacementEma1Indicator())},
        {ema2DisplacementLineEdit, SLOT(setDisplacementEma2Indicator())},
        {ema3DisplacementLineEdit, SLOT(setDisplacementEma3Indicator())},
        {sma1TimePeriodLineEdit, SLOT(setTimePeriodSma1Indicator())},
        {sma2TimePeriodLineEdit, SLOT(setTimePeriodSma2Indicator())},
        {sma3TimePeriodLineEdit, SLOT(setTimePeriodSma3Indicator())},
        {sma1DisplacementLineEdit, SLOT(setDisplacementSma1Indicator())},
        {sma2DisplacementLineEdit, SLOT(setDisplacementSma2Indicator())},
        {sma3DisplacementLineEdit, SLOT(setDisplacementSma3Indicator())},
        {ama1TimePeriodLineEdit, SLOT(setTimePeriodAma1Indicator())},
        {ama2TimePeriodLineEdit, SLOT(setTimePeriodAma2Indicator())},
        {ama3TimePeriodLineEdit, SLOT(setTimePeriodAma3Indicator())},
        {ama1DisplacementLineEdit, SLOT(setDisplacementAma1Indicator())},
        {ama2DisplacementLineEdit, SLOT(setDisplacementAma2Indicator())},
        {ama3DisplacementLineEdit, SLOT(setDisplacementAma3Indicator())},
    };
    for (const auto& field : fields)
        connect(field.first, SIGNAL(editingFinished()), this, field.second);
}

void MainWindow::connectTaToolBar()
{
    for (QPushButton* button : {w4PushButton, m3PushButton, m6PushButton, y1PushButton, y2PushButton, y3PushButton,
                                y5PushButton, aPushButton, uPushButton})
        connect(button, &QPushButton::toggled, this, qOverload<bool>(&MainWindow::setTaXAxisRange));
    for (QPushButton* button : {intervalDPushButton, intervalWPushButton, intervalMnPushButton})
        connect(button, &QPushButton::toggled, this, &MainWindow::setTaInterval);
    connect(userScaleWidthLineEdit, &QLineEdit::returnPressed, this, &MainWindow::userScaleEdited);

    using ToolSlot = void (MainWindow::*)(bool);
    const ToolSlot toolSlots[] = {
        &MainWindow::setEditTool,      &MainWindow::setVLineTool,      &MainWindow::setHLineTool,
        &MainWindow::setTrendLineTool, &MainWindow::setFiboTool,       &MainWindow::setFiboTimeZoneTool,
        &MainWindow::setRectangleTool, &MainWindow::setNoteTool,       &MainWindow::setRulerTool,
        &MainWindow::setEraserTool,    &MainWindow::setCopyTool,       &MainWindow::setArrowUpTool,
        &MainWindow::setArrowDownTool,
    };
    toolsButtons.clear();
    minToolsButtons.clear();
    const auto pairs = toolButtonPairs();
    for (size_t i = 0; i < pairs.size(); ++i) {
        connect(pairs[i].first, &QPushButton::toggled, this, toolSlots[i]);
        connect(pairs[i].second, &QPushButton::toggled, this, toolSlots[i]);
        toolsButtons.push_back(pairs[i].first);
        minToolsButtons.push_back(pairs[i].second);
    }
    // The lock is no drawing tool: it stays out of the lists that keep one tool checked.
    for (QPushButton* lock : {lockToolPushButton, minLockToolPushButton})
        connect(lock, &QPushButton::toggled, this, &MainWindow::setLockTool);
}

} // namespace Dazorez
