#include "view/MainWindow.h"

#include "utilities/ApplicationOptions.h"
#include "utilities/ApplicationStatus.h"
#include "utilities/LogManager.h"
#include "view/charts/StockChart.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/dialogs/WebPageDialogs.h"
#include "view/menutabs/BossaTab.h"
#include "view/menutabs/NewsDialogWebView.h"
#include "view/menutabs/WelcomeTab.h"
#include "vuz/Engine.h"

#include <QListWidget>
#include <QTimer>
#include <QUrl>

namespace Dazorez {

template <class T>
bool MainWindow::takeFirst(std::deque<T>& queue, T& entry)
{
    std::lock_guard<std::mutex> lock(_QueuesMutex);
    if (queue.empty())
        return false;
    entry = std::move(queue.front());
    queue.pop_front();
    _QueuedEntries.fetch_sub(1, std::memory_order_relaxed);
    return true;
}

template <class T>
void MainWindow::append(std::deque<T>& queue, T entry)
{
    std::lock_guard<std::mutex> lock(_QueuesMutex);
    queue.push_back(std::move(entry));
    _QueuedEntries.fetch_add(1, std::memory_order_release);
}

void MainWindow::onShareListChanged(Vuz::MessagePtr)
{
    // The list is read again by its filler; the entry only asks for it.
    append(shareListQueue, DataTablePtr());
}

void MainWindow::indicesListUpdated(DataTablePtr list)
{
    append(indicesListQueue, std::move(list));
}

void MainWindow::onApplicationStatus(int event)
{
    if (event != 0)
        return;
    append(statusQueue, ApplicationStatus::instance()->status());
}

void MainWindow::eodQuotationUpdated(const std::string& shareName)
{
    append(eodQueue, shareName);
}

void MainWindow::eodIndexQuotationUpdated(const std::string& indexName)
{
    eodQuotationUpdated(indexName);
}

void MainWindow::eodNewConnectQuotationUpdated(const std::string& shareName)
{
    eodQuotationUpdated(shareName);
}

void MainWindow::selectShareOnIdle(std::string name)
{
    selectOnIdleName = std::move(name);
}

void MainWindow::selectShareOnMainWindowShow(std::string name)
{
    selectOnShowName = std::move(name);
}

void MainWindow::showEvent(QShowEvent* event)
{
    if (!selectOnShowName.empty()) {
        selectOnIdleName = selectOnShowName;
        selectOnShowName.clear();
    }
    QMainWindow::showEvent(event);
    // The new version's page waited for the window: it comes up above it once the window is up.
    if (updateChangesPending && updateChangesDialog) {
        updateChangesPending = false;
        QTimer::singleShot(0, updateChangesDialog, [dialog = updateChangesDialog] { showInFront(*dialog); });
    }
}

void MainWindow::scheduleIdleFunction()
{
    idleTimer.start(0);
}

void MainWindow::idleFunction()
{
    idleFunction(true);
}

void MainWindow::idleFunction(bool startTimer)
{
    Vuz::Engine::instance()->processMessages();
    // What the threads queued since the last pass; most passes find nothing.
    const bool queued = _QueuedEntries.load(std::memory_order_acquire) > 0;
    if (queued) {
        idleUpdateShareList();
        idleUpdateIndicesList();
        idleUpdateNewConnectList();
        idleUpdateEtfList();
        idleUpdateFuturesList();
        idleUpdateEod();
    }
    if (optionsBossaTab->hasHighlights())
        optionsBossaTab->clearExpiredHighlights();
    int status = 0;
    if (queued && takeFirst(statusQueue, status))
        setConnectionStatus(status);
    // The first pass of the run releases the network and update threads, which wait for the
    // option; a selection asked for before it waits for the next pass.
    bool storedNow = false;
    if (!_IdleInitialized) {
        _IdleInitialized = true;
        if (!_Options->contains(Option::IsInitialized)) {
            _Options->set(Option::IsInitialized, "true");
            storedNow = true;
            loadCommentPages();
        }
    }
    if (!storedNow && !selectOnIdleName.empty()) {
        const std::string name = std::move(selectOnIdleName);
        selectOnIdleName.clear();
        selectOnIdle(name);
    }
    _Log->updateLogDialog();
    if (startTimer)
        idleTimer.start(1);
}

void MainWindow::idleUpdateShareList()
{
    idleUpdateShareList(true);
}

void MainWindow::idleUpdateShareList(bool updateOtherList)
{
    DataTablePtr entry;
    if (takeFirst(shareListQueue, entry))
        updateShareListWidget(nullptr, updateOtherList);
}

void MainWindow::idleUpdateIndicesList()
{
    DataTablePtr entry;
    if (takeFirst(indicesListQueue, entry))
        updateIndicesListWidget(entry);
}

void MainWindow::idleUpdateNewConnectList()
{
    DataTablePtr entry;
    if (takeFirst(newConnectListQueue, entry))
        updateNewConnectShareListWidget(nullptr);
}

void MainWindow::idleUpdateEtfList()
{
    DataTablePtr entry;
    if (takeFirst(etfListQueue, entry))
        updateEtfListWidget(nullptr);
}

void MainWindow::idleUpdateFuturesList()
{
    DataTablePtr entry;
    if (takeFirst(futuresListQueue, entry))
        updateFuturesListWidget(nullptr);
}

void MainWindow::idleUpdateEod()
{
    std::string name;
    if (takeFirst(eodQueue, name))
        reloadIfSelected(name);
}

void MainWindow::reloadIfSelected(const std::string& name)
{
    QListWidgetItem* current = sharesListWidget->currentItem();
    // The bars came from the database's writer; the charts reread them without a new download.
    if (current && current->text().toStdString() == name)
        shareListSelectionChanged(false);
}

void MainWindow::selectOnIdle(const std::string& name)
{
    const QList<QListWidgetItem*> found =
        sharesListWidget->findItems(QString::fromStdString(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found.isEmpty())
        return;
    if (found.first() == sharesListWidget->currentItem())
        shareTaChart->loadUserMarkers();
    else
        sharesListWidget->setCurrentItem(found.first());
}

void MainWindow::loadCommentPages()
{
    // The pages come from the maker's web site; with no site set nothing is loaded.
    const std::pair<NewsDialogWebView*, const char*> pages[] = {
        {dazorezNewsWebView, "/dz_news_standard/"},
        {stockMarketCommentWebView, "/dz_comments/"},
        {newconnectCommentWebView, "/dz_nc_comments/"},
    };
    for (const auto& page : pages) {
        const QString address = makerPage(page.second);
        if (!address.isEmpty())
            page.first->load(QUrl(address));
    }
}

} // namespace Dazorez
