#include "view/menutabs/CommunityTab.h"

namespace Dazorez {

CommunityTab::CommunityTab(QWidget* parent)
    : QWidget(parent)
{
}

CommunityTab::~CommunityTab() = default;

void CommunityTab::initialize() {}

void CommunityTab::updateChat() {}

} // namespace Dazorez
