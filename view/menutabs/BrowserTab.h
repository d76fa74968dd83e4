#pragma once

#include <QWidget>

namespace Dazorez {

// The browser page: web pages in tabs of their own.
class BrowserTab : public QWidget
{
    Q_OBJECT
public:
    explicit BrowserTab(QWidget* parent = nullptr);
    ~BrowserTab() override;

    // Gives the page's tool buttons their icons and connects them; once, after the main window's
    // form exists.
    void setupToolBar();
};

} // namespace Dazorez
