#pragma once

#include <QWebPage>
#include <QWebView>

namespace Dazorez {

// The page of every web view of the program. A load that fails (refused, cut, an HTTP error, a
// refused certificate) shows a short Polish page of ours with the address and a link to try
// again, instead of QtWebKit's English one; a load that became a download leaves the page as it
// was.
class WebErrorPage : public QWebPage
{
    Q_OBJECT
public:
    explicit WebErrorPage(QObject* parent);

    bool supportsExtension(Extension extension) const override;
    bool extension(Extension extension, const ExtensionOption* option, ExtensionReturn* output) override;

    // The page shown for a failed load of the address.
    static QString errorHtml(const QUrl& address);
};

// A web view with the program's page (above); the forms' web views and the program's own web
// view classes derive from it.
class ProgramWebView : public QWebView
{
    Q_OBJECT
public:
    explicit ProgramWebView(QWidget* parent);
};

} // namespace Dazorez
