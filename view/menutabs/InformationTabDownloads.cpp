// Files offered by the company profile page of the information page.

#include "view/menutabs/InformationTab.h"

#include "view/MainWindow.h"
#include "view/ShareProfileWebWidget.h"
#include "view/WebPageDownloads.h"
#include "view/dialogs/DownloadTaDataOverlay.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>
#include <QWebPage>

namespace Dazorez {

void InformationTab::downloadRequested(QNetworkRequest request)
{
    if (!_MainWindow)
        return;
    const QString name = WebPageDownloads::proposedFileName(request.url().toString());
    const QString path = WebPageDownloads::askSaveFile(this, name);
    if (path.isEmpty())
        return;
    QNetworkReply* reply = _MainWindow->shareInformationWebView->page()->networkAccessManager()->get(request);
    acceptDownload(reply, path, name);
}

void InformationTab::unsupportedContent(QNetworkReply* reply)
{
    if (!reply)
        return;
    QString name;
    const QString path = WebPageDownloads::saveOfferedReply(this, DownloadHost::NewsTab, reply, &name);
    if (!path.isEmpty())
        acceptDownload(reply, path, name);
}

void InformationTab::acceptDownload(QNetworkReply* reply, const QString& path, const QString& name)
{
    reply->setProperty("savePath", path);
    connect(reply, &QNetworkReply::downloadProgress, this, &InformationTab::downloadProgress);
    connect(reply, &QNetworkReply::finished, this, &InformationTab::downloadFinished);
    showDownloadOverlay(name);
    // A short transfer may have ended while the save dialog was open.
    if (reply->isFinished())
        finishDownload(reply);
}

void InformationTab::downloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    if (_DownloadOverlay)
        _DownloadOverlay->progressBar->setValue(
            WebPageDownloads::progressPercent(bytesReceived, bytesTotal, _DownloadOverlay->progressBar->value()));
}

void InformationTab::downloadFinished()
{
    if (auto* reply = qobject_cast<QNetworkReply*>(sender()))
        finishDownload(reply);
}

void InformationTab::finishDownload(QNetworkReply* reply)
{
    WebPageDownloads::endTransfer(this, reply);
    if (_DownloadOverlay) {
        _DownloadOverlay->close();
        _DownloadOverlay->repaint();
    }
}

void InformationTab::showDownloadOverlay(QString fileName)
{
    if (!_DownloadOverlay || !_MainWindow)
        return;
    const QWidget* view = _MainWindow->shareInformationWebView;
    _DownloadOverlay->show();
    _DownloadOverlay->raise();
    _DownloadOverlay->fileNameLabel->setText(fileName);
    _DownloadOverlay->move(0, view->y() + view->height() - _DownloadOverlay->height());
}

} // namespace Dazorez
