// The refresh controls of the quotations page: the automatic refresh period, and the manual
// refresh of every market or the current one in a download thread under the download dialog.

#include "view/menutabs/QuotationTab.h"

#include "controller/InstrumentKind.h"
#include "network/DownloadThreads.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/ApplicationStatus.h"
#include "utilities/LogManager.h"
#include "utilities/ThreadStop.h"
#include "view/MainWindow.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/dialogs/DownloadDialog.h"
#include <QPushButton>

#include <climits>
#include <exception>
#include <initializer_list>

namespace Dazorez {

namespace {

// How long a new refresh or the closing page waits for the previous thread to see its stop
// request; the network thread is given as long.
const unsigned long StopWaitMs = 4500;

const int AllKinds = 65535;

} // namespace

void QuotationTab::setupRefreshControls()
{
    MainWindow& w = *_MainWindow;
    try {
        if (_Options->get<std::string>(Option::RefreshQuotation) == "automatically") {
            w.refreshEveryWidget->show();
            w.refreshQuotationWidget->hide();
            const int minutes = std::max(1, _Options->get<int>(Option::DataRefreshTime) / 60);
            _Options->set(Option::DataRefreshTime, minutes * 60);
            _Options->save(Option::DataRefreshTime);
            w.refreshEveryLineEdit->setText(QString::number(minutes));
        } else {
            w.refreshEveryWidget->hide();
        }
    } catch (const std::exception& e) {
        // Without a readable mode or period the page offers the manual refresh.
        LogManager::instance()->log(std::string("QuotationTab::initialize(): ") + e.what());
        w.refreshEveryWidget->hide();
        w.refreshQuotationWidget->show();
    }
}

void QuotationTab::refreshEveryChanged()
{
    QLineEdit& field = *_MainWindow->refreshEveryLineEdit;
    bool number = false;
    int minutes = field.text().toInt(&number, 10);
    // A period whose seconds would not fit the option's integer is ignored like any other text
    // that is no number.
    if (number && minutes <= INT_MAX / 60) {
        if (minutes < 1) {
            field.setText("1");
            showDialogInformation("minimalny czas odświeżania to 1 min.");
            minutes = 1;
        }
        _Options->set(Option::DataRefreshTime, minutes * 60);
        _Options->save(Option::DataRefreshTime);
    }
    ApplicationStatus::instance()->setUserActivity();
}

int QuotationTab::refreshMask() const
{
    if (_MainWindow->refreshAllTabsRadioButton->isChecked())
        return AllKinds;
    using Id = InstrumentKind::Id;
    const auto bits = [](std::initializer_list<Id> kinds) {
        int mask = 0;
        for (const Id kind : kinds)
            mask |= InstrumentKind::of(kind).quotationRefreshBit();
        return mask;
    };
    static const std::pair<const char*, int> masks[] = {
        {"&Indeksy", bits({InstrumentKind::Indices})},
        {"&Akcje", bits({InstrumentKind::Shares})},
        {"&NewConnect", bits({InstrumentKind::NcShares})},
        {"&Kontrakty", bits({InstrumentKind::Futures})},
        {"&Świat", bits({InstrumentKind::WorldIndices})},
        {"&ETF", bits({InstrumentKind::Etfs})},
        {"&Waluty", bits({InstrumentKind::Currencies})},
        {"K&oszyki",
         bits({InstrumentKind::Indices, InstrumentKind::Shares, InstrumentKind::NcShares, InstrumentKind::Etfs})},
        {"&Portfele", bits({InstrumentKind::Shares, InstrumentKind::NcShares, InstrumentKind::Etfs})},
    };
    const QString tab = tabTextAt(_CurrentTabIndex);
    for (const auto& mask : masks)
        if (tab == QString::fromUtf8(mask.first))
            return mask.second;
    return 0;
}

void QuotationTab::stopRefreshThread()
{
    if (!_RefreshThread)
        return;
    RefreshQuotationThread* thread = _RefreshThread;
    _RefreshThread = nullptr;
    disconnect(thread, nullptr, this, nullptr);
    stopThreadWithin(thread, StopWaitMs, LateThread::DeletedWhenEnded,
                     "QuotationTab: the previous quotation refresh has not stopped yet");
}

void QuotationTab::refreshQuotation()
{
    _MainWindow->showDownloadDialog(this, false);
    stopRefreshThread();
    _RefreshThread = _RefreshThreadFactory ? _RefreshThreadFactory() : new RefreshQuotationThread();
    const int number = ++_RefreshNumber;
    connect(_RefreshThread, &QThread::finished, this, [this, number] {
        if (number == _RefreshNumber)
            _MainWindow->hideDownloadDialog();
    });
    connectRefreshCancel();
    _RefreshThread->setQuotationKinds(refreshMask());
    _RefreshThread->start(QThread::LowPriority);
    ApplicationStatus::instance()->setUserActivity();
}

void QuotationTab::terminateRefresh()
{
    if (!_RefreshThread || !_RefreshThread->isRunning())
        return;
    // The thread sees the request between two downloads and its transfer ends at the next
    // chunk; the dialog goes at once, and the thread's own end hides nothing any more.
    _RefreshThread->requestInterruption();
    ++_RefreshNumber;
    _MainWindow->hideDownloadDialog();
}

void QuotationTab::showSettings()
{
    _MainWindow->showSettingsDialog(3);
    ApplicationStatus::instance()->setUserActivity();
}

// The stop button of the shared download dialog reaches this page once, however many refreshes
// run: the dialog outlives every refresh thread.
void QuotationTab::connectRefreshCancel()
{
    connect(_MainWindow->getDownloadDialog()->cancelPushButton, &QPushButton::clicked, this,
            &QuotationTab::terminateRefresh, Qt::UniqueConnection);
}

} // namespace Dazorez
