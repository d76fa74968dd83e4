#pragma once

#include <QPixmap>
#include <QWidget>

namespace Dazorez {

// Covers the technical-analysis page while one instrument's quotations are downloaded: a veiled
// picture of the page under a button that stops the download.
class DownloadTaDataOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit DownloadTaDataOverlay(QWidget* parent);
    ~DownloadTaDataOverlay() override;

    // Takes a picture of the parent as it is now, to be shown veiled under the overlay.
    void updateBackground();

signals:
    void cancelDownload();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap _Background;
};

} // namespace Dazorez
