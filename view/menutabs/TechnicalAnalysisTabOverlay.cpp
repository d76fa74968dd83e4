#include "view/menutabs/TechnicalAnalysisTab.h"

#include "view/dialogs/DownloadTaDataOverlay.h"

namespace Dazorez {

DownloadTaDataOverlay* TechnicalAnalysisTab::getDownloadTaDataOverlay()
{
    auto* overlay = findChild<DownloadTaDataOverlay*>(QString(), Qt::FindDirectChildrenOnly);
    if (!overlay) {
        overlay = new DownloadTaDataOverlay(this);
        overlay->hide();
    }
    return overlay;
}

void TechnicalAnalysisTab::showDownloadTaDataOverlay()
{
    DownloadTaDataOverlay* overlay = getDownloadTaDataOverlay();
    overlay->setGeometry(rect());
    overlay->updateBackground();
    overlay->show();
    overlay->raise();
}

void TechnicalAnalysisTab::hideDownloadTaDataOverlay()
{
    if (auto* overlay = findChild<DownloadTaDataOverlay*>(QString(), Qt::FindDirectChildrenOnly))
        overlay->close();
}

} // namespace Dazorez
