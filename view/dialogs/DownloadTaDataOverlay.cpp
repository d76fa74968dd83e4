#include "view/dialogs/DownloadTaDataOverlay.h"

#include <QGridLayout>
#include <QPainter>
#include <QPushButton>

namespace Dazorez {

DownloadTaDataOverlay::DownloadTaDataOverlay(QWidget* parent) : QWidget(parent)
{
    setObjectName("DownloadTaDataOverlay");
    auto* layout = new QGridLayout(this);
    auto* stop = new QPushButton(QString::fromUtf8("Przerwij pobieranie"), this);
    stop->setObjectName("breakPushButton");
    layout->addWidget(stop, 0, 0, Qt::AlignCenter);
    connect(stop, &QPushButton::clicked, this, &DownloadTaDataOverlay::cancelDownload);
    hide();
}

DownloadTaDataOverlay::~DownloadTaDataOverlay() = default;

void DownloadTaDataOverlay::updateBackground()
{
    // The overlay itself must not be in its own picture.
    const bool wasVisible = isVisible();
    if (wasVisible)
        hide();
    _Background = parentWidget() ? parentWidget()->grab() : QPixmap();
    if (wasVisible)
        show();
}

void DownloadTaDataOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!_Background.isNull())
        painter.drawPixmap(0, 0, _Background);
    painter.fillRect(rect(), QColor(255, 255, 255, 170));
}

} // namespace Dazorez
