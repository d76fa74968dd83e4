#pragma once

#include <QTabWidget>

namespace Dazorez {

// The first-start wizard's pages: the tab bar is public so that the wizard can enable single tabs.
class FirstStartTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit FirstStartTabWidget(QWidget* parent = nullptr);
    ~FirstStartTabWidget() override;

    using QTabWidget::tabBar;
};

} // namespace Dazorez
