#pragma once

#include <QTabBar>
#include <QTabWidget>

// The browser's pages, the last tab being the one that opens a new page. That tab never gets a
// close button, and the last remaining web page cannot be closed: its close button is disabled
// while it is the only page.
class BrowserTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit BrowserTabWidget(QWidget* parent = nullptr);
    ~BrowserTabWidget() override;

protected:
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    QTabBar::ButtonPosition closeButtonSide() const;
    QWidget* closeButton(int index) const;
};
