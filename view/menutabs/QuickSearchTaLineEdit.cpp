#include "view/menutabs/QuickSearchTaLineEdit.h"

namespace Dazorez {

QuickSearchTaLineEdit::QuickSearchTaLineEdit(QWidget* parent) : QLineEdit(parent) {}

QuickSearchTaLineEdit::~QuickSearchTaLineEdit() = default;

} // namespace Dazorez
