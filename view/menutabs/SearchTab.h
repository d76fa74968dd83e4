#pragma once

#include <QWidget>

namespace Dazorez {

class MainWindow;

// The search page: searches by price, volume, indicators and candlestick patterns.
class SearchTab : public QWidget
{
    Q_OBJECT
public:
    explicit SearchTab(QWidget* parent = nullptr);
    ~SearchTab() override;

    // Sets the page's controls up for the window; once, after the main window's form exists.
    void initialize(MainWindow* window);
};

} // namespace Dazorez
