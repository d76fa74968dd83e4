#include "view/MainWindow.h"

#include "controller/InstrumentKind.h"
#include "model/Workspace.h"
#include "utilities/ApplicationOptions.h"
#include "view/charts/ChartCursorWiring.h"
#include "view/charts/IndicatorChart.h"
#include "view/charts/StockChart.h"
#include "view/charts/TimeAxisAlignment.h"
#include "view/charts/VolumeChart.h"
#include "view/menutabs/TechnicalAnalysisTab.h"
#include "view/widgets/ShareListWidgetItem.h"
#include "view/widgets/ShareTaTabWidget.h"
#include "view/widgets/MnemonicText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>

// Loading the selected instrument into the eight charts of the technical-analysis page, at
// once or after a background download of its newest bars.

namespace Dazorez {

namespace {

ShareListWidgetItem* currentShareItem(const QListWidget* list)
{
    return static_cast<ShareListWidgetItem*>(list->currentItem());
}

// In the portfolio and set views the kind comes from the instrument; a portfolio cannot hold
// an index.
QString kindOf(const QString& filter, const ShareListWidgetItem& item)
{
    const bool sets = filter == QLatin1String("Koszyki");
    if (!sets && filter != QLatin1String("Portfele"))
        return filter;
    const InstrumentKind* kind = InstrumentKind::fromSource(item.source);
    if (!kind || (kind->id() == InstrumentKind::Indices && !sets))
        return filter;
    return QString::fromStdString(kind->listName());
}

template <class Chart>
void loadInto(Chart* chart, const InstrumentKind& kind, const std::string& name, const std::string& ticker)
{
    switch (kind.id()) {
    case InstrumentKind::Shares:
        chart->setShareData(name, ticker);
        break;
    case InstrumentKind::Indices:
        chart->setIndexData(name);
        break;
    case InstrumentKind::NcShares:
        chart->setNewConnectData(name, ticker);
        break;
    case InstrumentKind::Etfs:
        chart->setEtfData(name);
        break;
    case InstrumentKind::Futures:
        chart->setFuturesData(name);
        break;
    default: // a kind without an end-of-day history has no chart
        break;
    }
}

} // namespace

std::vector<QwtPlot*> MainWindow::taCharts() const
{
    return {shareTaChart,          shareVolumeChart,      shareIndicatorsChart1, shareIndicatorsChart2,
            shareIndicatorsChart3, shareIndicatorsChart4, shareIndicatorsChart5, shareIndicatorsChart6};
}

void MainWindow::shareListSelectionChanged(bool downloadData)
{
    shareTaChart->setWarningTabBar(shareTaTabWidget->tabBar(), 0);
    ShareListWidgetItem* item = currentShareItem(sharesListWidget);
    if (!item)
        return;
    if (downloadData) {
        const std::string source = sourceOfFilter(kindOf(shareListFilterComboBox->currentText(), *item));
        if (!_Options->get<bool>(Option::OfflineMode) && !optionsTaTab->isCurrentlyAsyncDownload()) {
            downloadAsyncSelectedEod(item->text().toStdString(), item->ticker, source);
            return;
        }
    }
    selectStock();
}

void MainWindow::selectStock()
{
    ShareListWidgetItem* item = currentShareItem(sharesListWidget);
    if (!item)
        return;
    const InstrumentKind* kind =
        InstrumentKind::fromListName(kindOf(shareListFilterComboBox->currentText(), *item).toStdString());
    const std::string name = item->text().toStdString();
    if (kind) {
        loadInto(shareTaChart, *kind, name, item->ticker);
        loadInto(shareVolumeChart, *kind, name, item->ticker);
        for (Charts::IndicatorChart* chart : {shareIndicatorsChart1, shareIndicatorsChart2, shareIndicatorsChart3,
                                              shareIndicatorsChart4, shareIndicatorsChart5, shareIndicatorsChart6})
            loadInto(chart, *kind, name, item->ticker);
        setStockTabLabel(shareTaTabWidget->currentIndex(), item->text());
    }
    priceChartScrollBar->setValue(0);
    setTaXAxisRange(true, false);
    shareTaChart->setMarkedPortfolio(taMarkPortfolioOnChartComboBox->currentData().toString().toStdString());
    shareTaChart->updateAxesAndMarkers();
    // A cursor left at a bar of the last instrument would read out that bar of this one; every
    // chart reads the newest bar until the mouse is over a chart again.
    Charts::dropChartCursors(*shareTaChart, *shareVolumeChart,
                             {shareIndicatorsChart1, shareIndicatorsChart2, shareIndicatorsChart3,
                              shareIndicatorsChart4, shareIndicatorsChart5, shareIndicatorsChart6});
    for (QwtPlot* chart : taCharts())
        chart->replot();
    if (QListWidgetItem* current = sharesListWidget->currentItem())
        Workspace::instance()->setParam("ta_selected_stock", current->text().toStdString());
}

void MainWindow::setStockTabLabel(int index, QString stockName)
{
    stockName = mnemonicSafe(stockName);
    QString label;
    if (chartInterval)
        label = QString::fromUtf8("%1 [%2]").arg(stockName, Charts::intervalTabName(*chartInterval));
    shareTaTabWidget->setTabText(index, label);
}

std::vector<std::pair<Charts::ChartInterval, QPushButton*>> MainWindow::intervalButtons() const
{
    return {{Charts::ChartInterval::Day, intervalDPushButton},
            {Charts::ChartInterval::Week, intervalWPushButton},
            {Charts::ChartInterval::Month, intervalMnPushButton}};
}

int MainWindow::xAxisRangeInBars(int interval)
{
    struct Range {
        QPushButton* button;
        int day, week, month;
    };
    const Range ranges[] = {
        {w4PushButton, 20, 4, 1},       {m3PushButton, 65, 13, 3},      {m6PushButton, 130, 26, 6},
        {y1PushButton, 260, 52, 12},    {y2PushButton, 520, 104, 24},   {y3PushButton, 780, 156, 36},
        {y5PushButton, 1300, 260, 60},  {aPushButton, -1, -1, -1},
    };
    if (interval == -1 || interval == -2 || interval == -3) {
        for (const Range& range : ranges)
            if (range.button->isChecked())
                return interval == -1 ? range.day : interval == -2 ? range.week : range.month;
        if (uPushButton->isChecked()) {
            bool ok = false;
            const uint width = userScaleWidthLineEdit->text().toUInt(&ok, 10);
            if (!ok)
                return 20;
            // No bars would leave the charts empty: the narrowest zoom shows 5.
            return width == 0 ? 5 : static_cast<int>(width);
        }
    }
    return 20;
}

void MainWindow::alignChartAxisExtents(const std::vector<QwtPlot*>& plots)
{
    Charts::alignValueAxisExtents(plots);
}

} // namespace Dazorez
