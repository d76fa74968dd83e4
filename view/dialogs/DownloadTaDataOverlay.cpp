#include "view/dialogs/DownloadTaDataOverlay.h"

#include "view/dialogs/DownloadProgress.h"
#include "view/widgets/MovieWhileShown.h"
#include "vuz/Engine.h"
#include "vuz/events/ServiceEvents.h"

#include <QImage>
#include <QMovie>
#include <QPainter>
#include <QShowEvent>

namespace Dazorez {

namespace {

// Each channel moved towards grey 180 by (1 - factor), in single precision, cut towards zero.
QRgb veilPixel(QRgb pixel, float factor)
{
    const float grey = (1.0f - factor) * 180.0f;
    const auto channel = [&](int c) { return static_cast<int>(grey + factor * static_cast<float>(c)); };
    return qRgba(channel(qRed(pixel)), channel(qGreen(pixel)), channel(qBlue(pixel)), 255);
}

} // namespace

DownloadFileProgressOverlay::DownloadFileProgressOverlay(QWidget* parent) : QWidget(parent)
{
    setupUi(this);
}

DownloadFileProgressOverlay::~DownloadFileProgressOverlay() = default;

const char* const DownloadTaDataOverlay::ReceiverName = "DownloadTaDataOverlay";

DownloadTaDataOverlay::DownloadTaDataOverlay(QWidget* parent)
    : QWidget(parent), _Animation(std::make_unique<QMovie>(QStringLiteral("data/images/red_big_throbber.gif")))
{
    setupUi(this);
    logoLabel->setPixmap(QPixmap(QStringLiteral("data/images/dz_standard_logo.png")));
    throbberLabel->setMovie(_Animation.get());
    playWhileShown(*_Animation, *throbberLabel);
    connect(breakPushButton, &QPushButton::clicked, this, &DownloadTaDataOverlay::breakClicked);

    setName(ReceiverName);
    Vuz::Engine* engine = Vuz::Engine::instance();
    engine->registerReceiver(this);
    subscribe<EvtProgressChanged>(&DownloadTaDataOverlay::onProgressChanged);
}

DownloadTaDataOverlay::~DownloadTaDataOverlay() = default;

QImage DownloadTaDataOverlay::veil(const QImage& picture)
{
    QImage veiled = picture.convertToFormat(QImage::Format_ARGB32);
    const int width = veiled.width();
    const int height = veiled.height();
    for (int y = 2; y < height - 2; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(veiled.scanLine(y));
        for (int x = 2; x < width - 2; ++x)
            line[x] = veilPixel(line[x], (x + y) % 2 == 0 ? 0.5f : 1.0f);
    }
    return veiled.convertToFormat(picture.format());
}

void DownloadTaDataOverlay::updateBackground()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    // The overlay itself must not be in the picture of what it covers.
    const bool wasVisible = isVisible();
    if (wasVisible)
        hide();
    const QImage picture = parent->grab().toImage();
    if (wasVisible)
        show();
    _Background = QPixmap::fromImage(veil(picture));
}

void DownloadTaDataOverlay::breakClicked()
{
    emit cancelDownload();
}

void DownloadTaDataOverlay::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, _Background);
    }
    QWidget::paintEvent(event);
}

void DownloadTaDataOverlay::showEvent(QShowEvent* event)
{
    if (event->spontaneous()) {
        progressBar->setValue(0);
        infoProgressBar->setValue(0);
    }
    QWidget::showEvent(event);
}

void DownloadTaDataOverlay::onProgressChanged(Vuz::MessagePtr message)
{
    const auto& event = static_cast<const EvtProgressChanged&>(*message);
    QProgressBar* bar = nullptr;
    if (event.getStepName() == "ParseXmlData")
        bar = progressBar;
    else if (event.getStepName() == "InformationSet")
        bar = infoProgressBar;
    if (!bar)
        return;
    if (const std::optional<int> percent = progressPercent(event.getCurrent(), event.getTotal()))
        bar->setValue(*percent);
}

} // namespace Dazorez
