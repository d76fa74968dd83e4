#include "view/dialogs/ThrobberDialog.h"

#include "view/widgets/MovieWhileShown.h"
#include "vuz/Engine.h"
#include "vuz/events/Messages.h"

#include <QMovie>

namespace Dazorez {

ThrobberDialog::ThrobberDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , _Animation(std::make_unique<QMovie>(QStringLiteral("data/images/red_big_throbber.gif")))
{
    setupUi(this);
    loadingAnimationLabel->setMovie(_Animation.get());
    playWhileShown(*_Animation, *loadingAnimationLabel);
    progressBar->setValue(0);
    connect(cancelPushButton, &QPushButton::clicked, this, &ThrobberDialog::cancelClickedHandle);
}

ThrobberDialog::~ThrobberDialog() = default;

void ThrobberDialog::initialize(const std::string& name)
{
    setName(name);
    Vuz::Engine::instance()->registerReceiver(this);
    setHandler(Vuz::messageTypeId<MsgProgressChanged>(), this, &ThrobberDialog::onProgressChanged);
}

void ThrobberDialog::setText(const QString& text)
{
    titleLabel->setText(text);
}

void ThrobberDialog::cancelClickedHandle()
{
    emit cancel();
}

void ThrobberDialog::showEvent(QShowEvent* event)
{
    // Each use starts from an empty bar; the maximum stays until the first progress message.
    progressBar->setValue(0);
    QDialog::showEvent(event);
}

void ThrobberDialog::onProgressChanged(Vuz::MessagePtr message)
{
    const auto& progress = static_cast<const MsgProgressChanged&>(*message);
    // The maximum first: a bar refuses a value above its old maximum, which would leave it one
    // message behind whenever a search has more instruments than the one before.
    progressBar->setMaximum(progress.getTotal());
    progressBar->setValue(progress.getCurrent());
}

} // namespace Dazorez
