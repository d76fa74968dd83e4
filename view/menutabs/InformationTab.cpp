#include "view/menutabs/InformationTab.h"

namespace Dazorez {

InformationTab::InformationTab(QWidget* parent)
    : QWidget(parent)
{
}

InformationTab::~InformationTab() = default;

void InformationTab::setupWebViews() {}

void InformationTab::selectShareListItem(const std::string& name, const std::string& source) {}

} // namespace Dazorez
