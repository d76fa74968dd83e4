#pragma once

#include <QString>

#include <functional>

class QNetworkReply;
class QObject;
class QWidget;

namespace Dazorez {

// Files that web pages offer: a link to download, or content the web view cannot show. The
// information page's profile and every page of the browser save them the same way; only which
// offers they take differs.
enum class DownloadHost { NewsTab, BrowserTab };

namespace WebPageDownloads {

// The file-name part of an address (after its last "/"), as the save dialog proposes it.
QString proposedFileName(const QString& address);

// The address of an offered reply without a trailing "/" and, when the last "," comes after the
// last ".", without what follows that comma: "/report.pdf,123" is the file "/report.pdf".
QString cleanedReplyAddress(QString address);

// Whether content the page cannot show is offered to the user: never from an advert server;
// a reply that sets a cookie never on the information page, and on the browser page only for a
// document ("pdf", "doc" or "xls", as written).
bool offersReply(DownloadHost host, const QString& cleanedAddress, bool setsCookie);

// The bar's value for a transfer's progress; shown when the size is not announced.
int progressPercent(qint64 received, qint64 total, int shown);

// Writes the whole body of a finished reply to the path of its "savePath" property, through a
// temporary file renamed over it, so that a file already there is replaced whole or not at all.
// A transfer that ended with a network error writes nothing. True when the file was written.
bool saveFinishedReply(QNetworkReply* reply);

// Asks where to save content a page cannot show, when the host takes such an offer; the path
// chosen, with the proposed name in `name`. A reply nobody takes is aborted and released, and
// the path is empty.
QString saveOfferedReply(QWidget* host, DownloadHost kind, QNetworkReply* reply, QString* name);

// Ends an accepted transfer: its signals leave the host, its body is written as
// saveFinishedReply does, and the reply is released.
void endTransfer(QObject* host, QNetworkReply* reply);

// The save dialog: the user's answer, empty when cancelled. Tests put an answer of their own.
using SaveFileAsker = std::function<QString(QWidget* parent, const QString& proposedName)>;
QString askSaveFile(QWidget* parent, const QString& proposedName);
void setSaveFileAsker(SaveFileAsker asker);

} // namespace WebPageDownloads

} // namespace Dazorez
