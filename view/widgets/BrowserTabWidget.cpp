#include "view/widgets/BrowserTabWidget.h"

#include <QStyle>
#include <QTabBar>

BrowserTabWidget::BrowserTabWidget(QWidget* parent)
    : QTabWidget(parent)
{
}

BrowserTabWidget::~BrowserTabWidget() = default;

QTabBar::ButtonPosition BrowserTabWidget::closeButtonSide() const
{
    // The style decides on which side of a tab its close button sits.
    return static_cast<QTabBar::ButtonPosition>(
        style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, tabBar()));
}

QWidget* BrowserTabWidget::closeButton(int index) const
{
    return tabBar()->tabButton(index, closeButtonSide());
}

void BrowserTabWidget::tabInserted(int index)
{
    QTabWidget::tabInserted(index);
    if (index == count() - 1) {
        if (QWidget* button = closeButton(index)) {
            tabBar()->setTabButton(index, closeButtonSide(), nullptr);
            button->deleteLater();
        }
    }
    QWidget* first = closeButton(0);
    if (!first)
        return;
    if (count() == 2)
        first->setEnabled(false);
    else if (count() == 3)
        first->setEnabled(true);
}

void BrowserTabWidget::tabRemoved(int index)
{
    QTabWidget::tabRemoved(index);
    if (count() == 2) {
        if (QWidget* first = closeButton(0))
            first->setEnabled(false);
    }
}
