#include "view/dialogs/EodDataDownloaderDialog.h"

#include "network/DataDownloader.h"
#include "view/dialogs/DownloadProgress.h"
#include "vuz/Engine.h"
#include "vuz/events/Messages.h"
#include "vuz/events/ServiceEvents.h"

#include <QMovie>

#include <algorithm>

namespace Dazorez {

const char* const EodDataDownloaderDialog::ReceiverName = "EodDataDownloaderDialog";

EodDataDownloaderDialog::Tasks EodDataDownloaderDialog::programTasks()
{
    return Tasks{[](const std::string& kind) { return DataDownloader::instance()->startEodDownload(kind); },
                 [](const std::string& task) { return DataDownloader::instance()->isBackgroundTaskFinished(task); },
                 [](const std::string& kind) { return DataDownloader::instance()->countEodDownloadSteps(kind); }};
}

EodDataDownloaderDialog::EodDataDownloaderDialog(QWidget* parent, Tasks tasks)
    : QDialog(parent)
    , _Tasks(std::move(tasks))
    , _Animation(std::make_unique<QMovie>(QStringLiteral("data/images/red_small_throbber.gif")))
{
    setupUi(this);
    setName(ReceiverName);
    Vuz::Engine* engine = Vuz::Engine::instance();
    engine->registerReceiver(this);
    subscribe<EvtProgressChanged>(&EodDataDownloaderDialog::onProgressChanged);

    connect(&_IdleTimer, &QTimer::timeout, this, &EodDataDownloaderDialog::idleFunction);
    connect(cancelPushButton, &QPushButton::clicked, this, &EodDataDownloaderDialog::cancelDownloading);
    _IdleTimer.setSingleShot(true);
    _IdleTimer.start(0);
    throbberLabel->setMovie(_Animation.get());
    _Animation->start();
}

// The timer is a member, so it is stopped before the receiver leaves the engine.
EodDataDownloaderDialog::~EodDataDownloaderDialog() = default;

void EodDataDownloaderDialog::showEvent(QShowEvent* event)
{
    if (QWidget* parent = parentWidget()) {
        const QRect area = parent->geometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
    _TaskName = _Tasks.start(kind);
    _Started = true;
    QDialog::showEvent(event);
}

void EodDataDownloaderDialog::idleFunction()
{
    mainProgressBar->setValue(_MainProgress);
    subProgressBar->setValue(_SubProgress);
    // The progress events come through the main window's idle pass, not this one.
    if (_Started && isVisible() && _Tasks.finished(_TaskName))
        accept();
    _IdleTimer.start(1);
}

void EodDataDownloaderDialog::cancelDownloading()
{
    sendMessage(Vuz::makeMessage<MsgCancelDownload>(_TaskName), "DataDownloader");
    reject();
}

void EodDataDownloaderDialog::onProgressChanged(Vuz::MessagePtr message)
{
    const auto& event = static_cast<const EvtProgressChanged&>(*message);
    if (!_StepCountKnown) {
        _StepCount = _Tasks.countSteps(kind);
        _StepCountKnown = true;
    }
    const std::string& step = event.getStepName();
    if (step == "ParseXmlGroupedData") {
        // Without a step count there is no share of the whole to show.
        if (_StepCount <= 0)
            return;
        const float done = event.getTotal() == 0 ? 0.0f
                                                 : static_cast<float>(event.getCurrent()) / event.getTotal();
        const double perStep = 100.0 / _StepCount;
        _MainProgress = static_cast<int>(perStep * _StepIndex + perStep * done);
        if (event.getCurrent() == event.getTotal())
            _StepIndex = std::min(_StepIndex + 1, _StepCount - 1);
    } else if (step == "GroupedParseXmlData") {
        _SubProgress = progressPercent(event.getCurrent(), event.getTotal()).value_or(100);
    }
}

} // namespace Dazorez
