#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QWebView;

namespace Ui {
class BrowserWidget;
}

namespace Dazorez {

// A small browser: back, forward and reload buttons, a web view whose new windows open in the
// browser tab, and a progress bar. It loads its start address when it is first shown, so that a
// page nobody looks at costs nothing.
class BrowserWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BrowserWidget(QWidget* parent = nullptr);
    ~BrowserWidget() override;

    // The start address; nothing is loaded here. After the first show it changes nothing.
    void setUrl(const QString& address);
    QWebView* webView() const;

    // The web settings of the program's news and browser views: the pages' own scripts run, but
    // no Java, plugins or developer tools.
    static void applyWebSettings(QWebView* view);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::BrowserWidget> _Ui;
    QString _Url;
    bool _FirstShow = true;
};

} // namespace Dazorez
