#include "view/menutabs/BrowserTab.h"

namespace Dazorez {

BrowserTab::BrowserTab(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
}

BrowserTab::~BrowserTab() = default;

void BrowserTab::setupToolBar() {}

} // namespace Dazorez
