#pragma once

#include <QNetworkAccessManager>

#include <string>

class QUrl;
class QWebView;

namespace Dazorez {

// The network access of the web views that show the program's own pages: their requests take
// the TLS settings of every other HTTPS connection of the program (TLS 1.2 or newer, the server's
// certificate verified against the system's CAs and the extra CA file of the settings).
//
// Only https addresses load: a page, a redirect, a part of a page or a download asked for over
// plain http (or any other scheme) gets a refused reply, and the view shows the program's page of a
// failed load in its place. Data written into a page ("data:") and the program's own pages in its
// data folder stay readable. The browser page, which opens whatever address the user gives it,
// takes plain http too.
class SecureWebAccess : public QNetworkAccessManager
{
    Q_OBJECT
public:
    enum class PlainHttp { Refused, Allowed };

    SecureWebAccess(const std::string& caFile, QObject* parent, PlainHttp plainHttp = PlainHttp::Refused);

    // Gives the view's page an access of this kind, owned by the view; before the view loads.
    static void install(QWebView* view, const std::string& caFile, PlainHttp plainHttp = PlainHttp::Refused);

    // Whether a request for the address goes out.
    bool allows(const QUrl& address) const;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;

private:
    const std::string _CaFile;
    const PlainHttp _PlainHttp;
};

} // namespace Dazorez
