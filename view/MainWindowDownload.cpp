#include "view/MainWindow.h"
#include "view/MainWindowDownload.h"

#include "controller/QuotationDataServer.h"
#include "network/DownloadThreads.h"
#include "utilities/ApplicationStatus.h"
#include "utilities/WarsawTime.h"
#include "view/dialogs/DownloadDialog.h"
#include "view/dialogs/DownloadTaDataOverlay.h"
#include "view/menutabs/TechnicalAnalysisTab.h"
#include "vuz/events/NameEvents.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <QCoreApplication>
#include <QPushButton>

#include <utility>

namespace Dazorez {

namespace {

// How long the window's end waits for a single-instrument download to stop.
const unsigned long exitWaitMs = 5000;

bool isEodKind(const std::string& kind)
{
    return kind == "shrs" || kind == "inds" || kind == "ncon" || kind == "etf" || kind == "futr";
}

std::string newestEodDate(QuotationDataServer& database, const std::string& name, const std::string& ticker,
                          const std::string& kind)
{
    if (kind == "shrs")
        return database.getShareLastEodDate(name, ticker);
    if (kind == "inds")
        return database.getIndexLastEodDate(name);
    if (kind == "ncon")
        return database.getNcShareLastEodDate(name, ticker);
    if (kind == "etf")
        return database.getEtfLastEodDate(name);
    return database.getFutureLastEodDate(name);
}

Vuz::MessagePtr eodChangedEvent(const std::string& kind, const std::string& name)
{
    if (kind == "shrs")
        return Vuz::makeMessage<EvtEodShareChanged>(name);
    if (kind == "inds")
        return Vuz::makeMessage<EvtEodIndexChanged>(name);
    if (kind == "ncon")
        return Vuz::makeMessage<EvtEodNcShareChanged>(name);
    if (kind == "etf")
        return Vuz::makeMessage<EvtEodEtfChanged>(name);
    return Vuz::makeMessage<EvtEodFutureChanged>(name);
}

bool storedEodUpToDate(QuotationDataServer& database, const std::string& name, const std::string& ticker,
                       const std::string& kind)
{
    const std::optional<int> bars = eodBarCount(database, name, ticker, kind);
    if (!bars || *bars == 0)
        return false;
    return eodDataUpToDate(kind, newestEodDate(database, name, ticker, kind), *bars, warsawNow().date());
}

} // namespace

bool eodDataUpToDate(const std::string& kind, const std::string& newestDate, int barCount,
                     boost::gregorian::date today)
{
    if (!isEodKind(kind) || barCount <= 0)
        return false;
    boost::gregorian::date newest;
    try {
        newest = boost::gregorian::from_simple_string(newestDate);
    } catch (const std::exception&) {
        return false;
    }
    if (newest.is_special())
        return false;
    if (newest >= today)
        return true;
    const long gap = (today - newest).days();
    switch (today.day_of_week().as_enum()) {
    case boost::date_time::Monday:
    case boost::date_time::Sunday:
        return gap <= 2;
    case boost::date_time::Saturday:
        return gap == 1;
    default:
        return false;
    }
}

std::optional<int> eodBarCount(QuotationDataServer& database, const std::string& name, const std::string& ticker,
                               const std::string& kind)
{
    if (kind == "shrs")
        return database.getEodShareQuotationCount(name, ticker, false);
    if (kind == "inds")
        return database.getEodIndexQuotationCount(name, false);
    if (kind == "ncon")
        return database.getEodNcShareQuotationCount(name, ticker, false);
    if (kind == "etf")
        return database.getEodEtfQuotationCount(name, false);
    if (kind == "futr")
        return database.getEodFutureQuotationCount(name, false);
    return std::nullopt;
}

DownloadDialog* MainWindow::getDownloadDialog()
{
    if (!downloadDialog)
        downloadDialog = new DownloadDialog(this, Qt::FramelessWindowHint);
    return downloadDialog;
}

DownloadSelectedEodThread* MainWindow::createEodDownloadThread()
{
    return new DownloadSelectedEodThread();
}

void MainWindow::showDownloadDialog(QWidget* parent, bool showAsOverlay)
{
    if (showAsOverlay) {
        showDownloadOverlay();
    } else {
        DownloadDialog* dialog = getDownloadDialog();
        dialog->setModal(true);
        dialog->show();
    }
    ApplicationStatus::instance()->setUserActivity();
}

void MainWindow::hideDownloadDialog()
{
    if (downloadDialog)
        downloadDialog->close();
    optionsTaTab->hideDownloadTaDataOverlay();
    ApplicationStatus::instance()->setUserActivity();
}

void MainWindow::terminateDownloadSelectedEod()
{
    if (!eodDownloadThread || !eodDownloadThread->isRunning())
        return;
    hideDownloadDialog();
    eodDownloadThread->requestStop();
    asyncDownloadTerminated = true;
}

void MainWindow::showDownloadOverlay()
{
    DownloadTaDataOverlay* overlay = optionsTaTab->getDownloadTaDataOverlay();
    connect(overlay, &DownloadTaDataOverlay::cancelDownload, this, &MainWindow::terminateDownloadSelectedEod,
            Qt::UniqueConnection);
    optionsTaTab->showDownloadTaDataOverlay();
}

void MainWindow::finishPreviousEodDownload()
{
    // Taken out first: a request that comes in while this one waits finds no thread to wait for.
    std::unique_ptr<DownloadSelectedEodThread> previous(std::exchange(eodDownloadThread, nullptr));
    if (!previous)
        return;
    // Its end must not close the dialog or the overlay of the download that follows it.
    previous->disconnect(this);
    previous->requestStop();
    // The thread may wait for a box shown on this thread; the wait keeps serving events.
    while (!previous->wait(10))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void MainWindow::stopEodDownloadAtExit()
{
    if (!eodDownloadThread)
        return;
    eodDownloadThread->disconnect(this);
    eodDownloadThread->requestStop();
    eodDownloadThread->requestInterruption();
    if (eodDownloadThread->wait(exitWaitMs))
        delete eodDownloadThread;
    // A thread still running cannot be destroyed; it ends with the process.
    eodDownloadThread = nullptr;
}

void MainWindow::postEodChangeIfCountChanged(const std::string& name, const std::string& ticker,
                                             const std::string& kind, int countBefore)
{
    const std::optional<int> count = eodBarCount(*database(), name, ticker, kind);
    if (count && *count != countBefore)
        postEvent(eodChangedEvent(kind, name));
}

void MainWindow::downloadSelectedEod(std::string name, std::string ticker, std::string source, QWidget* parent)
{
    showDownloadDialog(parent, false);
    finishPreviousEodDownload();

    DownloadSelectedEodThread* thread = createEodDownloadThread();
    eodDownloadThread = thread;
    connect(thread, &QThread::finished, this, &MainWindow::hideDownloadDialog);
    connect(downloadDialog->cancelPushButton, &QPushButton::clicked, this, &MainWindow::terminateDownloadSelectedEod,
            Qt::UniqueConnection);

    QuotationDataServer& data = *database();
    const int countBefore = eodBarCount(data, name, ticker, source).value_or(0);
    const bool upToDate = storedEodUpToDate(data, name, ticker, source);
    if (upToDate && source != "shrs" && source != "ncon") {
        downloadDialog->close();
    } else {
        thread->setParameters(name, ticker, source, false, true, true);
        thread->start(QThread::LowPriority);
        downloadDialog->exec();
    }

    postEodChangeIfCountChanged(name, ticker, source, countBefore);
    // The dialog closed before the thread ended: the user stopped it.
    if (eodDownloadThread == thread && thread->isRunning())
        thread->requestStop();
}

void MainWindow::downloadAsyncSelectedEod(std::string name, std::string ticker, std::string source, QWidget* parent)
{
    startAsyncEodDownload(name, ticker, source, false);
}

void MainWindow::startAsyncEodDownload(const std::string& name, const std::string& ticker, const std::string& source,
                                       bool wholeHistory)
{
    asyncDownloadInstrument = Instrument{name, ticker, source};
    asyncDownloadTerminated = false;
    showDownloadOverlay();
    ApplicationStatus::instance()->setUserActivity();

    finishPreviousEodDownload();
    DownloadSelectedEodThread* thread = createEodDownloadThread();
    eodDownloadThread = thread;
    connect(thread, &QThread::finished, this, &MainWindow::downloadAsyncFinished);

    QuotationDataServer& data = *database();
    asyncDownloadEodCount = eodBarCount(data, name, ticker, source).value_or(0);
    if (wholeHistory) {
        // The reply's rows take the place of the stored ones: the download announces the change
        // itself, even when the number of bars stays the same.
        thread->setWholeHistory(true);
        thread->setParameters(name, ticker, source, true, true, informationDownloadEnabled);
        thread->start(QThread::LowPriority);
    } else if (!storedEodUpToDate(data, name, ticker, source)) {
        thread->setParameters(name, ticker, source, false, true, informationDownloadEnabled);
        thread->start(QThread::LowPriority);
    } else if (source == "shrs" || source == "ncon") {
        // Today's bars are in; the news may not be.
        thread->setParameters(name, ticker, source, false, false, informationDownloadEnabled);
        thread->start(QThread::LowPriority);
    } else {
        downloadAsyncFinished();
        optionsTaTab->hideDownloadTaDataOverlay();
    }
}

void MainWindow::downloadAsyncFinished()
{
    if (asyncDownloadTerminated)
        return;
    const Instrument& instrument = asyncDownloadInstrument;
    // A whole history has announced its change already.
    if (!eodDownloadThread || !eodDownloadThread->wholeHistory())
        postEodChangeIfCountChanged(instrument.name, instrument.ticker, instrument.source, asyncDownloadEodCount);
    if (eodDownloadThread && eodDownloadThread->isRunning())
        eodDownloadThread->requestStop();
    optionsTaTab->hideDownloadTaDataOverlay();
    selectStock();
}

} // namespace Dazorez
