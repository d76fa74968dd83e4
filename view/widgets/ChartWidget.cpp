#include "view/widgets/ChartWidget.h"

namespace Dazorez {

ChartWidget::ChartWidget(QWidget* parent)
    : QWidget(parent)
{
}

ChartWidget::~ChartWidget() = default;

} // namespace Dazorez
