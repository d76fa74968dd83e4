#include "view/menutabs/SearchTab.h"

namespace Dazorez {

SearchTab::SearchTab(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
}

SearchTab::~SearchTab() = default;

void SearchTab::initialize(MainWindow* window) {}

} // namespace Dazorez
