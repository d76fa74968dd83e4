#include "view/menutabs/TechnicalAnalysisTab.h"

namespace Dazorez {

TechnicalAnalysisTab::TechnicalAnalysisTab(QWidget* parent)
    : QWidget(parent)
{
}

TechnicalAnalysisTab::~TechnicalAnalysisTab() = default;

void TechnicalAnalysisTab::createConnections() {}

// The quick search, the close buttons and the download overlay come with the page's own
// widgets; until then there is nothing hidden, placed or running.
void TechnicalAnalysisTab::forgetQuickSearchHiddenItems() {}
void TechnicalAnalysisTab::placeCloseButtons() {}

bool TechnicalAnalysisTab::isCurrentlyAsyncDownload()
{
    return false;
}

} // namespace Dazorez
