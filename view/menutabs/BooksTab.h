#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class BooksPage;
}

namespace Dazorez {

class ApplicationOptions;

// The books page: a book shop's pages in a web view, with back, forward and reload buttons and a
// load progress bar.
class BooksTab : public QWidget
{
    Q_OBJECT
public:
    explicit BooksTab(QWidget* parent = nullptr);
    ~BooksTab() override;

    // The page's widgets, built by the main window's form.
    void setPage(Ui::BooksPage* page) { _Page = page; }

    // Gives the page's tool buttons their icons and connects them, and lets the progress bar
    // follow the loading; once, after the main window's form exists. The options name the book
    // shop's address.
    void setupToolBar(std::shared_ptr<ApplicationOptions> options);

    // The book shop's start page; the main window asks for it when the page is first shown.
    void loadHomePage();

public slots:
    void isPageLoadedOk(bool isOk);
    void browserBack();
    void browserForward();
    void browserReload();

private:
    Ui::BooksPage* _Page = nullptr;
    std::shared_ptr<ApplicationOptions> _Options;
};

} // namespace Dazorez
