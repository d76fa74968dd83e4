#include "view/TableWidgetButton.h"

namespace Dazorez {

TableWidgetButton::TableWidgetButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

TableWidgetButton::~TableWidgetButton() = default;

} // namespace Dazorez
