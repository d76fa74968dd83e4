#include "view/InformationTableWidget.h"

#include <QFontMetrics>

InformationTableWidget::InformationTableWidget(QWidget* parent) : QTableWidget(parent) {}

InformationTableWidget::~InformationTableWidget() = default;

int InformationTableWidget::itemTextWidth(const QTableWidgetItem* item)
{
    if (item == nullptr)
        return 0;
    return QFontMetrics(item->font()).horizontalAdvance(item->text());
}
