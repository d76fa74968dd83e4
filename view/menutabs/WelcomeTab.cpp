#include "view/menutabs/WelcomeTab.h"

namespace Dazorez {

WelcomeTab::WelcomeTab(QWidget* parent)
    : QWidget(parent)
{
}

WelcomeTab::~WelcomeTab() = default;

void WelcomeTab::initialize() {}

void WelcomeTab::updateSessionCountdown() {}

} // namespace Dazorez
