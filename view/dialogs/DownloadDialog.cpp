#include "view/dialogs/DownloadDialog.h"

#include "view/dialogs/DownloadProgress.h"
#include "view/widgets/MovieWhileShown.h"
#include "vuz/Engine.h"
#include "vuz/events/ServiceEvents.h"

#include <QMovie>

namespace Dazorez {

const char* const DownloadDialog::ReceiverName = "DownloadDialog";

DownloadDialog::DownloadDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), _Animation(std::make_unique<QMovie>(QStringLiteral("data/images/red_big_throbber.gif")))
{
    setupUi(this);
    loadingAnimationLabel->setMovie(_Animation.get());
    playWhileShown(*_Animation, *loadingAnimationLabel);

    setName(ReceiverName);
    Vuz::Engine* engine = Vuz::Engine::instance();
    engine->registerReceiver(this);
    subscribe<EvtProgressChanged>(&DownloadDialog::onProgressChanged);
}

DownloadDialog::~DownloadDialog() = default;

void DownloadDialog::showEvent(QShowEvent* event)
{
    progressBar->setValue(0);
    QDialog::showEvent(event);
}

void DownloadDialog::onProgressChanged(Vuz::MessagePtr message)
{
    const auto& event = static_cast<const EvtProgressChanged&>(*message);
    if (event.getStepName() != "ParseXmlData")
        return;
    if (const std::optional<int> percent = progressPercent(event.getCurrent(), event.getTotal()))
        progressBar->setValue(*percent);
}

} // namespace Dazorez
