#include "view/menutabs/TechnicalAnalysisTab.h"

namespace Dazorez {

TechnicalAnalysisTab::TechnicalAnalysisTab(QWidget* parent)
    : QWidget(parent)
{
}

TechnicalAnalysisTab::~TechnicalAnalysisTab() = default;

void TechnicalAnalysisTab::createConnections() {}

} // namespace Dazorez
