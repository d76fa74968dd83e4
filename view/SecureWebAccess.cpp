#include "view/SecureWebAccess.h"

#include "network/TlsConfiguration.h"

#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QWebPage>
#include <QWebView>

namespace Dazorez {

SecureWebAccess::SecureWebAccess(const std::string& caFile, QObject* parent)
    : QNetworkAccessManager(parent)
    , _CaFile(caFile)
{
}

void SecureWebAccess::install(QWebView* view, const std::string& caFile)
{
    view->page()->setNetworkAccessManager(new SecureWebAccess(caFile, view));
}

QNetworkReply* SecureWebAccess::createRequest(Operation operation, const QNetworkRequest& request,
                                              QIODevice* outgoingData)
{
    QNetworkRequest secured(request);
    secured.setSslConfiguration(secureTlsConfiguration(_CaFile));
    return QNetworkAccessManager::createRequest(operation, secured, outgoingData);
}

} // namespace Dazorez
