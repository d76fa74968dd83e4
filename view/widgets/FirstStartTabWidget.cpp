#include "view/widgets/FirstStartTabWidget.h"

namespace Dazorez {

FirstStartTabWidget::FirstStartTabWidget(QWidget* parent)
    : QTabWidget(parent)
{
}

FirstStartTabWidget::~FirstStartTabWidget() = default;

} // namespace Dazorez
