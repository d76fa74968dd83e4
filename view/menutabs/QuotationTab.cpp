#include "view/menutabs/QuotationTab.h"

namespace Dazorez {

QuotationTab::QuotationTab(QWidget* parent)
    : QWidget(parent)
{
}

QuotationTab::~QuotationTab() = default;

void QuotationTab::initialize() {}

} // namespace Dazorez
