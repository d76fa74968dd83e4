#include "view/menutabs/AlertsSignalsTab.h"

namespace Dazorez {

AlertsSignalsTab::AlertsSignalsTab(QWidget* parent)
    : QWidget(parent)
{
}

AlertsSignalsTab::~AlertsSignalsTab() = default;

void AlertsSignalsTab::initialize() {}

} // namespace Dazorez
