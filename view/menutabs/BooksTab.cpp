#include "view/menutabs/BooksTab.h"

namespace Dazorez {

BooksTab::BooksTab(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
}

BooksTab::~BooksTab() = default;

void BooksTab::setupToolBar() {}

} // namespace Dazorez
