#include "view/menutabs/BossaTab.h"

namespace Dazorez {

BossaTab::BossaTab(QWidget* parent)
    : QWidget(parent)
{
}

BossaTab::~BossaTab() = default;

void BossaTab::initialize() {}

void BossaTab::clearExpiredHighlights() {}

} // namespace Dazorez
