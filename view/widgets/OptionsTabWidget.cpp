#include "view/widgets/OptionsTabWidget.h"

OptionsTabWidget::OptionsTabWidget(QWidget* parent)
    : QTabWidget(parent)
{
}

OptionsTabWidget::~OptionsTabWidget() = default;
