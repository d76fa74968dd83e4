#pragma once

#include <QNetworkAccessManager>

#include <string>

class QWebView;

namespace Dazorez {

// The network access of the web views that show the program's own pages: their requests take
// the TLS settings of every other HTTPS connection of the program (TLS 1.2 or newer, the server's
// certificate verified against the system's CAs and the extra CA file of the settings).
class SecureWebAccess : public QNetworkAccessManager
{
    Q_OBJECT
public:
    SecureWebAccess(const std::string& caFile, QObject* parent);

    // Gives the view's page an access of this kind, owned by the view; before the view loads.
    static void install(QWebView* view, const std::string& caFile);

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;

private:
    const std::string _CaFile;
};

} // namespace Dazorez
