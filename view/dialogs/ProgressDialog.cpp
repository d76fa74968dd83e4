#include "view/dialogs/ProgressDialog.h"

#include "network/DownloadThreads.h"
#include "view/dialogs/DownloadProgress.h"
#include "vuz/Engine.h"
#include "vuz/events/ServiceEvents.h"

namespace Dazorez {

const char* const ProgressDialog::ReceiverName = "ProgressDialog";

ProgressDialog::ProgressDialog(QWidget* parent)
    : QDialog(parent), _Progress(std::make_shared<InitialDownloadProgress>())
{
    setupUi(this);

    setName(ReceiverName);
    Vuz::Engine* engine = Vuz::Engine::instance();
    engine->registerReceiver(this);
    subscribe<EvtProgressChanged>(&ProgressDialog::onProgressChanged);

    connect(&_IdleTimer, &QTimer::timeout, this, &ProgressDialog::idleFunction);
    _IdleTimer.setSingleShot(true);
    _IdleTimer.start(0);
}

// The timer is a member, so it is stopped before the receiver leaves the engine.
ProgressDialog::~ProgressDialog() = default;

void ProgressDialog::idleFunction()
{
    Vuz::Engine::instance()->processMessages();

    const int mainProgress = _Progress->mainProgress();
    mainProgressBar->setValue(mainProgress);
    subProgressBar->setValue(_SubProgress);
    label->setText(QString::fromStdString(_Progress->caption()));

    // Closed once; the passes go on until the owner destroys the dialog.
    if (isVisible() && (mainProgress >= 100 || _Progress->done()))
        close();

    _IdleTimer.start(1);
}

void ProgressDialog::onProgressChanged(Vuz::MessagePtr message)
{
    const auto& event = static_cast<const EvtProgressChanged&>(*message);
    // Other steps (grouped replies, news) have dialogs of their own.
    if (event.getStepName() != "ParseXmlData")
        return;
    if (const std::optional<int> percent = progressPercent(event.getCurrent(), event.getTotal()))
        _SubProgress = *percent;
}

} // namespace Dazorez
