#include "view/MainWindow.h"

#include "utilities/LogManager.h"
#include "view/menutabs/CommunityTab.h"

// The window's slots whose work comes with the pages, dialogs and tool bars they serve. Until
// then the menus and tabs that call them reach a slot that does nothing.

namespace Dazorez {

void MainWindow::setInstrumentToMove(const std::string& name, const std::string& ticker, const std::string& source)
{
    instrumentToMove = Instrument{name, ticker, source};
}

void MainWindow::toolReset(int tool) {}
void MainWindow::mouseMoved(double x, double y) {}
void MainWindow::reloadIfSelected(const std::string& name) {}
void MainWindow::selectOnIdle(const std::string& name) {}

void MainWindow::onPortfolioContentChanged(Vuz::MessagePtr event) {}
void MainWindow::onSetContentChanged(Vuz::MessagePtr event) {}


void MainWindow::startRefreshChatTimer(int msec)
{
    if (optionsCommunityTab->isConnected())
        chatRefreshTimer.start(msec);
}

void MainWindow::stopRefreshChatTimer()
{
    chatRefreshTimer.stop();
}


void MainWindow::openLink(QUrl url) {}
void MainWindow::openIndicatorDescription(QString indicator) {}

void MainWindow::showLogDialog()
{
    LogManager::instance()->showLogDialog();
}


void MainWindow::showSettingsDialog()
{
    showSettingsDialog(-1);
}


void MainWindow::showSendBugReportDialog()
{
    showSendBugReportDialog(std::string());
}

void MainWindow::hideDownloadDialog() {}

void MainWindow::showHelp(QString topic)
{
    showHelp(topic, QString());
}


void MainWindow::focusQuickSearch() {}
void MainWindow::undoTaOperation() {}

void MainWindow::terminateDownloadSelectedEod() {}
void MainWindow::showDownloadDialog(QWidget* parent, bool showAsOverlay) {}

void MainWindow::showDownloadDialog(QWidget* parent)
{
    showDownloadDialog(parent, false);
}

void MainWindow::showDownloadDialog()
{
    showDownloadDialog(nullptr, false);
}

void MainWindow::downloadSelectedEod(std::string name, std::string ticker, std::string source, QWidget* parent) {}

void MainWindow::downloadSelectedEod(std::string name, std::string ticker, std::string source)
{
    downloadSelectedEod(std::move(name), std::move(ticker), std::move(source), nullptr);
}

void MainWindow::downloadAsyncSelectedEod(std::string name, std::string ticker, std::string source, QWidget* parent) {}

void MainWindow::downloadAsyncSelectedEod(std::string name, std::string ticker, std::string source)
{
    downloadAsyncSelectedEod(std::move(name), std::move(ticker), std::move(source), nullptr);
}

void MainWindow::shareListSelectionChanged(bool downloadData) {}

void MainWindow::shareListSelectionChanged()
{
    shareListSelectionChanged(true);
}

void MainWindow::selectStock() {}
void MainWindow::setStockTabLabel(int index, QString stockName) {}
void MainWindow::downloadAsyncFinished() {}

void MainWindow::setTaXAxisRange(bool checked, bool doReplot) {}

void MainWindow::setTaXAxisRange(bool checked)
{
    setTaXAxisRange(checked, true);
}

void MainWindow::setTaXAxisRange()
{
    setTaXAxisRange(true, true);
}

void MainWindow::setTaInterval(bool checked) {}
void MainWindow::userScaleEdited() {}
void MainWindow::contractXAxisRange(bool checked) {}

void MainWindow::contractXAxisRange()
{
    contractXAxisRange(false);
}

void MainWindow::expandXAxisRange(bool checked) {}

void MainWindow::expandXAxisRange()
{
    expandXAxisRange(false);
}

void MainWindow::scrollInXAxisRange() {}
void MainWindow::scrollOutXAxisRange() {}
void MainWindow::showHideVolumen(bool checked) {}
void MainWindow::showHideIndicator(bool checked) {}
void MainWindow::showHideBollingerIndicator(bool checked) {}
void MainWindow::showHideDonchianIndicator(bool checked) {}
void MainWindow::showHideIchimokuIndicator(bool checked) {}
void MainWindow::showHideEma1Indicator(bool checked) {}
void MainWindow::showHideEma2Indicator(bool checked) {}
void MainWindow::showHideEma3Indicator(bool checked) {}
void MainWindow::showHideSma1Indicator(bool checked) {}
void MainWindow::showHideSma2Indicator(bool checked) {}
void MainWindow::showHideSma3Indicator(bool checked) {}
void MainWindow::showHideAma1Indicator(bool checked) {}
void MainWindow::showHideAma2Indicator(bool checked) {}
void MainWindow::showHideAma3Indicator(bool checked) {}
void MainWindow::showHideCandlesticksPatterns(bool checked) {}
void MainWindow::showHidePortfolioTransactions(bool checked) {}
void MainWindow::showHideHistoryPortfolioTransactions(bool checked) {}
void MainWindow::showHideInformation(bool checked) {}
void MainWindow::showHideUserMarkers(bool checked) {}
void MainWindow::includeQuotationToPlot(bool checked) {}
void MainWindow::setTimePeriodBollingerIndicator(bool replot) {}
void MainWindow::setTimePeriodDonchianIndicator(bool replot) {}
void MainWindow::setTimePeriodEma1Indicator(bool replot) {}
void MainWindow::setTimePeriodEma2Indicator(bool replot) {}
void MainWindow::setTimePeriodEma3Indicator(bool replot) {}
void MainWindow::setDisplacementEma1Indicator(bool replot) {}
void MainWindow::setDisplacementEma2Indicator(bool replot) {}
void MainWindow::setDisplacementEma3Indicator(bool replot) {}
void MainWindow::setTimePeriodSma1Indicator(bool replot) {}
void MainWindow::setTimePeriodSma2Indicator(bool replot) {}
void MainWindow::setTimePeriodSma3Indicator(bool replot) {}
void MainWindow::setDisplacementSma1Indicator(bool replot) {}
void MainWindow::setDisplacementSma2Indicator(bool replot) {}
void MainWindow::setDisplacementSma3Indicator(bool replot) {}
void MainWindow::setTimePeriodAma1Indicator(bool replot) {}
void MainWindow::setTimePeriodAma2Indicator(bool replot) {}
void MainWindow::setTimePeriodAma3Indicator(bool replot) {}
void MainWindow::setDisplacementAma1Indicator(bool replot) {}
void MainWindow::setDisplacementAma2Indicator(bool replot) {}
void MainWindow::setDisplacementAma3Indicator(bool replot) {}
void MainWindow::setIchimokuIndicatorParams() {}
void MainWindow::setEditTool(bool checked) {}
void MainWindow::setVLineTool(bool checked) {}
void MainWindow::setHLineTool(bool checked) {}
void MainWindow::setTrendLineTool(bool checked) {}
void MainWindow::setFiboTool(bool checked) {}
void MainWindow::setFiboTimeZoneTool(bool checked) {}
void MainWindow::setRectangleTool(bool checked) {}
void MainWindow::setNoteTool(bool checked) {}
void MainWindow::setRulerTool(bool checked) {}
void MainWindow::setEraserTool(bool checked) {}
void MainWindow::setCopyTool(bool checked) {}
void MainWindow::setArrowUpTool(bool checked) {}
void MainWindow::setArrowDownTool(bool checked) {}
void MainWindow::setLockTool(bool checked) {}

void MainWindow::selectShareListItem(const std::string& name, const std::string& ticker, const std::string& source) {}

void MainWindow::removeSelectedMarkers(bool checked) {}
void MainWindow::clearSet() {}
void MainWindow::downloadWholeChart(bool checked) {}

void MainWindow::updateShareListWidget(DataTablePtr data, bool updateOtherList) {}

void MainWindow::updateShareListWidget(DataTablePtr data)
{
    updateShareListWidget(std::move(data), false);
}

void MainWindow::updateIndicesListWidget(DataTablePtr data) {}
void MainWindow::updateNewConnectShareListWidget(DataTablePtr data) {}
void MainWindow::updateEtfListWidget(DataTablePtr data) {}
void MainWindow::updateFuturesListWidget(DataTablePtr data) {}

} // namespace Dazorez
