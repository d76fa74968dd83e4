#include "view/menutabs/TechnicalAnalysisTab.h"

#include "view/MainWindow.h"
#include "view/dialogs/DownloadTaDataOverlay.h"

namespace Dazorez {

DownloadTaDataOverlay* TechnicalAnalysisTab::getDownloadTaDataOverlay()
{
    if (!_DownloadOverlay) {
        _DownloadOverlay = new DownloadTaDataOverlay(this);
        _DownloadOverlay->hide();
        connect(_DownloadOverlay, &DownloadTaDataOverlay::cancelDownload, _MainWindow,
                &MainWindow::terminateDownloadSelectedEod, Qt::UniqueConnection);
    }
    return _DownloadOverlay;
}

void TechnicalAnalysisTab::showDownloadTaDataOverlay()
{
    getDownloadTaDataOverlay();
    _DownloadOverlay->setGeometry(geometry());
    _DownloadOverlay->updateBackground();
    _DownloadOverlay->show();
    _DownloadOverlay->raise();
}

void TechnicalAnalysisTab::hideDownloadTaDataOverlay()
{
    if (_DownloadOverlay)
        _DownloadOverlay->close();
}

bool TechnicalAnalysisTab::isCurrentlyAsyncDownload()
{
    return _DownloadOverlay && _DownloadOverlay->isVisible();
}

void TechnicalAnalysisTab::fitDownloadOverlay()
{
    if (_DownloadOverlay)
        _DownloadOverlay->setGeometry(0, 0, width(), height());
}

} // namespace Dazorez
