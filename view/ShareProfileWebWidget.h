#pragma once

#include <QWebView>

namespace Dazorez {

// The web view of an instrument's profile page on the information page. It is a plain web view
// until the page's news and profile loading come; the form sets nothing on it.
class ShareProfileWebWidget : public QWebView
{
    Q_OBJECT
public:
    explicit ShareProfileWebWidget(QWidget* parent = nullptr);
    ~ShareProfileWebWidget() override;
};

} // namespace Dazorez
