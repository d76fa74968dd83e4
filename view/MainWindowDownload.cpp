#include "view/MainWindow.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "network/EodFreshness.h"
#include "network/DownloadThreads.h"
#include "utilities/ApplicationStatus.h"
#include "utilities/ThreadStop.h"
#include "utilities/WarsawTime.h"
#include "view/dialogs/DownloadDialog.h"
#include "view/dialogs/DownloadTaDataOverlay.h"
#include "view/menutabs/TechnicalAnalysisTab.h"

#include <QCoreApplication>
#include <QPushButton>

#include <optional>
#include <utility>

namespace Dazorez {

namespace {

// How long the window's end waits for a single-instrument download to stop.
const unsigned long exitWaitMs = 5000;
// How long a new download waits for the one it replaces; the old one may be showing a box, and
// once told to stop it ends when the box is closed.
const unsigned long previousStopWaitMs = 60000;

// The instrument's stored end-of-day bars (the intraday row not counted); none for a kind that
// has no end-of-day series.
std::optional<int> eodBarCount(QuotationDataServer& database, const std::string& name, const std::string& ticker,
                               const std::string& source)
{
    if (const InstrumentKind* kind = InstrumentKind::fromSource(source))
        return kind->eodBarCount(database, name, ticker, false);
    return std::nullopt;
}

// The same rule as the download of every instrument, so that a chart never asks for bars that the
// services cannot have published yet.
bool storedEodUpToDate(QuotationDataServer& database, const std::string& name, const std::string& ticker,
                       const std::string& source)
{
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    if (!kind)
        return false;
    const int bars = kind->eodBarCount(database, name, ticker, false);
    if (bars == 0)
        return false;
    return isStoredEodDataCurrent(kind->lastEodDate(database, name, ticker), bars, warsawNow());
}

// Today's bars may be in while a listed company's news of the day are not.
bool hasNewsToFetch(const std::string& source)
{
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    return kind && kind->hasCompanyNews();
}

} // namespace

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
    stopThreadWithin(previous.release(), previousStopWaitMs, LateThread::DeletedWhenEnded,
                     "MainWindow: the previous end-of-day download has not stopped yet", WhileWaiting::ServesEvents);
}

void MainWindow::stopEodDownloadAtExit()
{
    if (!eodDownloadThread)
        return;
    eodDownloadThread->disconnect(this);
    eodDownloadThread->requestStop();
    // A thread still running cannot be destroyed; it ends with the process.
    stopThreadWithin(std::exchange(eodDownloadThread, nullptr), exitWaitMs, LateThread::DeletedWhenEnded,
                     "End-of-day download still running at exit");
}

void MainWindow::postEodChangeIfCountChanged(const std::string& name, const std::string& ticker,
                                             const std::string& kind, int countBefore)
{
    const std::optional<int> count = eodBarCount(*database(), name, ticker, kind);
    if (count && *count != countBefore)
        postEvent(InstrumentKind::fromSource(kind)->eodChangedEvent(name));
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
    if (upToDate && !hasNewsToFetch(source)) {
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
    } else if (hasNewsToFetch(source)) {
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
