#include "view/menutabs/InformationTab.h"

#include <QTabWidget>

namespace Dazorez {

InformationTab::InformationTab(QWidget* parent)
    : QWidget(parent)
{
}

InformationTab::~InformationTab() = default;

void InformationTab::setupWebViews() {}

void InformationTab::selectShareListItem(const std::string& name, const std::string& source)
{
    // The company list comes with the page's widgets; until then the page itself is shown.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            if (tabs->indexOf(this) >= 0) {
                tabs->setCurrentWidget(this);
                return;
            }
        }
    }
}

} // namespace Dazorez
