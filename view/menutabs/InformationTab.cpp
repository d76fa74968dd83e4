#include "view/menutabs/InformationTab.h"

namespace Dazorez {

InformationTab::InformationTab(QWidget* parent)
    : QWidget(parent)
{
}

InformationTab::~InformationTab() = default;

void InformationTab::setupWebViews() {}

} // namespace Dazorez
