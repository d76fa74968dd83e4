#include "view/WebPageDownloads.h"

#include "view/dialogs/FileChoice.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QNetworkReply>
#include <QSaveFile>

namespace Dazorez::WebPageDownloads {

namespace {

SaveFileAsker& asker()
{
    static SaveFileAsker installed;
    return installed;
}

} // namespace

QString proposedFileName(const QString& address)
{
    return QFileInfo(address).fileName();
}

QString cleanedReplyAddress(QString address)
{
    if (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    const int comma = address.lastIndexOf(QLatin1Char(','));
    const int dot = address.lastIndexOf(QLatin1Char('.'));
    if (comma >= 0 && comma > dot)
        address.truncate(comma);
    return address;
}

bool offersReply(DownloadHost host, const QString& cleanedAddress, bool setsCookie)
{
    if (cleanedAddress.contains(QLatin1String("ibillboard")))
        return false;
    if (!setsCookie)
        return true;
    if (host == DownloadHost::NewsTab)
        return false;
    const QString ending = proposedFileName(cleanedAddress).right(3);
    return ending == QLatin1String("pdf") || ending == QLatin1String("doc") || ending == QLatin1String("xls");
}

int progressPercent(qint64 received, qint64 total, int shown)
{
    if (total <= 0)
        return shown;
    return static_cast<int>(static_cast<double>(received) / static_cast<double>(total) * 100.0);
}

bool saveFinishedReply(QNetworkReply* reply)
{
    if (!reply || !reply->isFinished() || reply->error() != QNetworkReply::NoError)
        return false;
    const QString path = reply->property("savePath").toString();
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray body = reply->readAll();
    if (file.write(body) != body.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString saveOfferedReply(QWidget* host, DownloadHost kind, QNetworkReply* reply, QString* name)
{
    const QString address = cleanedReplyAddress(reply->url().toString());
    const bool setsCookie = !reply->header(QNetworkRequest::SetCookieHeader).isNull();
    QString path;
    if (offersReply(kind, address, setsCookie)) {
        *name = proposedFileName(address);
        path = askSaveFile(host, *name);
    }
    if (path.isEmpty()) {
        // Nobody takes the content: the transfer goes no further.
        reply->abort();
        reply->deleteLater();
    }
    return path;
}

void endTransfer(QObject* host, QNetworkReply* reply)
{
    QObject::disconnect(reply, nullptr, host, nullptr);
    saveFinishedReply(reply);
    reply->deleteLater();
}

QString askSaveFile(QWidget* parent, const QString& proposedName)
{
    if (asker())
        return asker()(parent, proposedName);
    return QFileDialog::getSaveFileName(parent, fileDialogCaption(true), proposedName);
}

void setSaveFileAsker(SaveFileAsker installed)
{
    asker() = std::move(installed);
}

} // namespace Dazorez::WebPageDownloads
