#pragma once

#include <QWidget>

namespace Dazorez {

// The books page: the maker's book pages in a web view.
class BooksTab : public QWidget
{
    Q_OBJECT
public:
    explicit BooksTab(QWidget* parent = nullptr);
    ~BooksTab() override;

    // Gives the page's tool buttons their icons and connects them; once, after the main window's
    // form exists.
    void setupToolBar();
};

} // namespace Dazorez
