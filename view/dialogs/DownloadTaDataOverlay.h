#pragma once

#include "ui_DownloadFileProgressOverlay.h"
#include "ui_DownloadTaDataOverlay.h"
#include "vuz/Message.h"
#include "vuz/Receiver.h"

#include <QPixmap>
#include <QWidget>

#include <memory>

class QImage;
class QMovie;

namespace Dazorez {

// The box laid over a web page while a file is downloaded from it; its page fills the name and
// moves the bar.
class DownloadFileProgressOverlay : public QWidget, public Ui::DownloadFileProgressOverlay
{
    Q_OBJECT
public:
    explicit DownloadFileProgressOverlay(QWidget* parent = nullptr);
    ~DownloadFileProgressOverlay() override;
};

// Laid over the technical-analysis page while the selected instrument's data are downloaded:
// a veiled picture of the page under the logo, a throbber, the quotations and information bars
// and a stop button. The page shows and hides it; the stop button only asks (cancelDownload).
class DownloadTaDataOverlay : public QWidget, public Ui::DownloadTaDataOverlay, public Vuz::Receiver
{
    Q_OBJECT
public:
    static const char* const ReceiverName; // "DownloadTaDataOverlay"

    explicit DownloadTaDataOverlay(QWidget* parent = nullptr);
    ~DownloadTaDataOverlay() override;

    // Takes a veiled picture of the parent as it is on screen now, to draw under the box.
    void updateBackground();
    const QPixmap& background() const { return _Background; }

    // A checkerboard of lightened pixels: those with x + y even are mixed half and half with grey
    // 180, the others keep their colour; every pixel becomes opaque. The two-pixel frame along the
    // edges is copied unchanged.
    static QImage veil(const QImage& picture);

signals:
    void cancelDownload();

public slots:
    void breakClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    // A show from the window system (the window restored) starts both bars afresh.
    void showEvent(QShowEvent* event) override;

private:
    void onProgressChanged(Vuz::MessagePtr message);

    QPixmap _Background;
    std::unique_ptr<QMovie> _Animation;
};

} // namespace Dazorez
