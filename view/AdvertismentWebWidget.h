#pragma once

#include <QWebView>

namespace Dazorez {

// The web view that shows the advert pages in the program's forms. For now it is a plain web
// view; the pages' own behaviour comes with the web content.
class AdvertismentWebWidget : public QWebView
{
    Q_OBJECT
public:
    explicit AdvertismentWebWidget(QWidget* parent);
    ~AdvertismentWebWidget() override;
};

} // namespace Dazorez
