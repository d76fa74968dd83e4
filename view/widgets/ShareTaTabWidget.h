#pragma once

#include <QTabWidget>

namespace Dazorez {

// The technical-analysis tab's pages: the tab bar is public so that the instrument list can
// enable and disable single pages.
class ShareTaTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit ShareTaTabWidget(QWidget* parent = nullptr);
    ~ShareTaTabWidget() override;

    using QTabWidget::tabBar;
};

} // namespace Dazorez
