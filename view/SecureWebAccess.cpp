#include "view/SecureWebAccess.h"

#include "network/TlsConfiguration.h"
#include "utilities/LogManager.h"

#include <QDir>
#include <QMetaObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>
#include <QWebPage>
#include <QWebView>

namespace Dazorez {

namespace {

// The reply to a request that does not go out: it ends with an error at once, as a refused
// connection would, so that the view shows its page of a failed load and a download reports it.
class RefusedReply : public QNetworkReply
{
public:
    RefusedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request, QObject* parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        setError(ContentAccessDenied, QStringLiteral("Refused: not an https address"));
        setFinished(true);
        // Whoever asked connects to the reply after it is returned.
        QMetaObject::invokeMethod(
            this,
            [this] {
                emit errorOccurred(ContentAccessDenied);
                emit finished();
            },
            Qt::QueuedConnection);
    }

    void abort() override {}
    qint64 bytesAvailable() const override { return 0; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
};

} // namespace

SecureWebAccess::SecureWebAccess(const std::string& caFile, QObject* parent, PlainHttp plainHttp)
    : QNetworkAccessManager(parent)
    , _CaFile(caFile)
    , _PlainHttp(plainHttp)
{
}

void SecureWebAccess::install(QWebView* view, const std::string& caFile, PlainHttp plainHttp)
{
    view->page()->setNetworkAccessManager(new SecureWebAccess(caFile, view, plainHttp));
}

bool SecureWebAccess::allows(const QUrl& address) const
{
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("https") || scheme == QLatin1String("data"))
        return true;
    if (scheme == QLatin1String("http"))
        return _PlainHttp == PlainHttp::Allowed;
    // The program's own pages (the local advert) lie in its data folder; no other file is read.
    if (address.isLocalFile() && address.host().isEmpty()) {
        const QString data = QDir::current().absoluteFilePath(QStringLiteral("data")) + QLatin1Char('/');
        return QDir::cleanPath(address.toLocalFile()).startsWith(data);
    }
    return false;
}

QNetworkReply* SecureWebAccess::createRequest(Operation operation, const QNetworkRequest& request,
                                              QIODevice* outgoingData)
{
    if (!allows(request.url())) {
        // The address may carry a session id: only its scheme and host go to the log.
        LogManager::instance()->log("Web page refused: not an https address: " + request.url().scheme().toStdString()
                                    + "://" + request.url().host().toStdString());
        return new RefusedReply(operation, request, this);
    }
    QNetworkRequest secured(request);
    secured.setSslConfiguration(secureTlsConfiguration(_CaFile));
    return QNetworkAccessManager::createRequest(operation, secured, outgoingData);
}

} // namespace Dazorez
