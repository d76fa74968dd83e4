#include "view/widgets/ButtonRow.h"

#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace Dazorez {

namespace {

// The room the button's style leaves for its text (padding of its style sheet included).
int textRoom(QPushButton& button)
{
    button.ensurePolished();
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
}

int textWidth(const QPushButton& button)
{
    return button.fontMetrics().horizontalAdvance(QString(button.text()).remove(QLatin1Char('&')));
}

} // namespace

void fitButtonRowToTexts(QWidget& row)
{
    std::vector<QWidget*> widgets;
    for (QWidget* child : row.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isHidden())
            widgets.push_back(child);
    std::sort(widgets.begin(), widgets.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    std::vector<QRect> form;
    for (const QWidget* widget : widgets)
        form.push_back(widget->geometry());
    int shift = 0;
    int right = 0;
    for (size_t i = 0; i < widgets.size(); ++i) {
        QRect place = form[i].translated(shift, 0);
        if (auto* button = qobject_cast<QPushButton*>(widgets[i])) {
            // The next widget's edge covers the end of this button's room.
            const int covered = i + 1 < widgets.size() ? std::max(0, form[i].right() + 1 - form[i + 1].x()) : 0;
            button->setGeometry(place);
            const int missing = textWidth(*button) + covered - textRoom(*button);
            if (missing > 0) {
                place.setWidth(place.width() + missing);
                button->setMaximumWidth(std::max(button->maximumWidth(), place.width()));
                shift += missing;
            }
        }
        widgets[i]->setGeometry(place);
        right = std::max(right, place.right() + 1);
    }
    if (shift == 0)
        return;
    row.setMaximumWidth(std::max(row.maximumWidth(), right));
    row.setMinimumWidth(std::max(row.minimumWidth(), right));
}

} // namespace Dazorez
