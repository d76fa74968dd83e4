#include "view/widgets/ShareTaTabWidget.h"

namespace Dazorez {

ShareTaTabWidget::ShareTaTabWidget(QWidget* parent)
    : QTabWidget(parent)
{
}

ShareTaTabWidget::~ShareTaTabWidget() = default;

} // namespace Dazorez
