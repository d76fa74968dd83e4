#include "view/ShareProfileWebWidget.h"

namespace Dazorez {

ShareProfileWebWidget::ShareProfileWebWidget(QWidget* parent) : QWebView(parent) {}

ShareProfileWebWidget::~ShareProfileWebWidget() = default;

} // namespace Dazorez
