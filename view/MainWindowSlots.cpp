#include "view/MainWindow.h"

#include "utilities/LogManager.h"
#include "view/charts/StockChart.h"
#include "view/menutabs/CommunityTab.h"

// The window's slots whose work comes with the pages, dialogs and tool bars they serve. Until
// then the menus and tabs that call them reach a slot that does nothing.

namespace Dazorez {

void MainWindow::setInstrumentToMove(const std::string& name, const std::string& ticker, const std::string& source)
{
    instrumentToMove = Instrument{name, ticker, source};
}




void MainWindow::startRefreshChatTimer(int msec)
{
    if (optionsCommunityTab->isConnected())
        chatRefreshTimer.start(msec);
}

void MainWindow::stopRefreshChatTimer()
{
    chatRefreshTimer.stop();
}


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


void MainWindow::showHelp(QString topic)
{
    showHelp(topic, QString());
}



void MainWindow::showDownloadDialog(QWidget* parent)
{
    showDownloadDialog(parent, false);
}

void MainWindow::showDownloadDialog()
{
    showDownloadDialog(nullptr, false);
}

void MainWindow::downloadSelectedEod(std::string name, std::string ticker, std::string source)
{
    downloadSelectedEod(std::move(name), std::move(ticker), std::move(source), nullptr);
}

void MainWindow::downloadAsyncSelectedEod(std::string name, std::string ticker, std::string source)
{
    downloadAsyncSelectedEod(std::move(name), std::move(ticker), std::move(source), nullptr);
}

void MainWindow::shareListSelectionChanged()
{
    shareListSelectionChanged(true);
}



void MainWindow::removeSelectedMarkers(bool)
{
    shareTaChart->removeSelectedUserMarkers();
}

} // namespace Dazorez
