#include "network/UpdateManager.h"

#include "network/ServiceRequest.h"
#include "network/ServiceSettings.h"
#include "network/TlsConfiguration.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/LogManager.h"
#include "utilities/Md5.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QSaveFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>

#include <stdexcept>

namespace Dazorez {

const char* const UpdateSettings::HostKey = "update_host";
const char* const UpdateSettings::PortKey = "update_port";

namespace {

const char* const ListPath = "/service/auto-update/standard/update.php";
const char* const DownloadBase = "/service/auto-update/standard/";
const char* const CompanyFolder = "Velmora Development/Dazorez Varezavu Edition/";

[[noreturn]] void fail(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

std::string digestOf(const QString& path)
{
    return Md5().digestFile(path.toStdString());
}

std::vector<std::string> splitAt(const std::string& text, char separator)
{
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

bool readInteger(const std::string& text, long long& value)
{
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoll(text);
    return true;
}

} // namespace

UpdateSettings UpdateSettings::fromOptions(const ApplicationOptions& options)
{
    UpdateSettings settings;
    settings.host = options.textOrEmpty(HostKey);
    settings.port = ServiceSettings::portOr(options.textOrEmpty(PortKey), settings.port);
    settings.caFile = options.textOrEmpty(ServiceSettings::CaFileKey);
    return settings;
}

std::string UpdateSettings::updateFolder() const
{
    return appDataFolder + "/" + CompanyFolder + "update/";
}

std::string UpdateSettings::updateDataFile() const
{
    return updateFolder() + "update.dat";
}

std::string UpdateSettings::backupFolder() const
{
    return appDataFolder + "/" + CompanyFolder + "backup/";
}

bool isNewerVersion(const std::string& offered, const std::string& current)
{
    const std::vector<std::string> a = splitAt(offered, '.');
    const std::vector<std::string> b = splitAt(current, '.');
    const std::size_t count = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < count; ++i) {
        long long x = 0;
        long long y = 0;
        if (readInteger(a[i], x) && readInteger(b[i], y)) {
            if (x != y)
                return x > y;
        } else if (a[i] != b[i]) {
            return a[i] > b[i];
        }
    }
    return false;
}

bool createDirectories(const std::string& base, const std::string& relative)
{
    // The base itself may be missing too, as the shared data folder is in a fresh home.
    const QString baseFolder = QString::fromStdString(base);
    if (!baseFolder.isEmpty() && !QFileInfo(baseFolder).isDir() && !QDir().mkpath(baseFolder))
        return false;
    for (std::size_t i = 0; i < relative.size(); ++i) {
        if (relative[i] != '/' && relative[i] != '\\')
            continue;
        const QString folder = QString::fromStdString(base + relative.substr(0, i));
        if (QFileInfo::exists(folder))
            continue;
        if (!QDir().mkdir(folder))
            return false;
    }
    return true;
}

bool isPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0:", 4)) == std::string::npos;
}

bool isSafeRelativePath(const std::string& path)
{
    if (path.empty() || path[0] == '/' || path[0] == '\\' || path.find('\0') != std::string::npos
        || path.find(':') != std::string::npos)
        return false;
    std::string normalised = path;
    for (char& c : normalised) {
        if (c == '\\')
            c = '/';
    }
    for (const std::string& part : splitAt(normalised, '/')) {
        if (part == "." || part == "..")
            return false;
    }
    return true;
}

UpdateManager::UpdateManager(UpdateSettings settings, const std::atomic<bool>* stopFlag)
    : _Settings(std::move(settings))
    , _StopFlag(stopFlag)
    , _Network(std::make_unique<QNetworkAccessManager>())
    , _Launcher([](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    })
    , _Quit([] {
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(application, "quit", Qt::QueuedConnection);
    })
{
}

UpdateManager::~UpdateManager() = default;

void UpdateManager::setLauncher(Launcher launcher)
{
    _Launcher = std::move(launcher);
}

void UpdateManager::setQuitRequest(std::function<void()> quit)
{
    _Quit = std::move(quit);
}

void UpdateManager::checkStopped() const
{
    if (_StopFlag && _StopFlag->load())
        fail(QStringLiteral("Update stopped"));
}

QNetworkRequest updateRequest(const QUrl& url, const std::string& caFile)
{
    QNetworkRequest request(url);
    request.setSslConfiguration(secureTlsConfiguration(caFile));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Qt names the port whenever the address gives one, 443 included; the services' requests
    // name it only when it is not 443, and so does this one.
    request.setRawHeader(
        "Host",
        QByteArray::fromStdString(hostHeader(url.host().toStdString(), static_cast<std::uint16_t>(url.port(443)))));
    return request;
}

QUrl UpdateManager::addressOf(const QString& path) const
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QString::fromStdString(_Settings.host));
    url.setPort(_Settings.port);
    url.setPath(path);
    return url;
}

// One GET over TLS with the certificate checked. The reply goes into the target file when one is
// named (through a save file, so a broken transfer leaves nothing behind), otherwise it is
// returned. The wait ends on the reply, on stop and at the time limit.
QByteArray UpdateManager::fetch(const QUrl& url, int timeoutMs, const QString& target)
{
    checkStopped();
    const QNetworkRequest request = updateRequest(url, _Settings.caFile);

    std::unique_ptr<QSaveFile> file;
    if (!target.isEmpty()) {
        QFile::remove(target); // a link left there is removed, never written through
        file = std::make_unique<QSaveFile>(target);
        if (!file->open(QIODevice::WriteOnly))
            fail(QStringLiteral("Cannot open file updateManager fileDownload: ") + file->errorString());
    }

    QNetworkReply* reply = _Network->get(request);
    std::unique_ptr<QNetworkReply> owner(reply);
    QByteArray body;
    bool writeFailed = false;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        const QByteArray chunk = reply->readAll();
        if (file) {
            if (file->write(chunk) != chunk.size())
                writeFailed = true;
        } else {
            body += chunk;
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if ((_StopFlag && _StopFlag->load()) || clock.elapsed() > timeoutMs)
            loop.quit();
    });
    watch.start(50);
    if (!reply->isFinished())
        loop.exec();
    watch.stop();

    if (!reply->isFinished()) {
        reply->abort();
        checkStopped();
        fail(QStringLiteral("Update request error: no reply from ") + url.toString());
    }
    const QByteArray rest = reply->readAll();
    if (file && file->write(rest) != rest.size())
        writeFailed = true;
    else if (!file)
        body += rest;

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        const QString error = reply->error() != QNetworkReply::NoError ? reply->errorString()
                                                                      : QStringLiteral("HTTP status %1").arg(status);
        fail((target.isEmpty() ? QStringLiteral("Update request error: ") : QStringLiteral("Download failed: ")) + error);
    }
    if (file) {
        if (writeFailed || !file->commit())
            fail(QStringLiteral("Download failed: cannot write ") + target);
    }
    return body;
}

bool UpdateManager::requestUpdateList()
{
    _Downloads.clear();
    _Installs.clear();
    QUrl url = addressOf(QString::fromLatin1(ListPath));
    url.setQuery(QStringLiteral("build=") + QString::fromStdString(_Settings.version));
    readUpdateList(fetch(url, _Settings.listTimeoutMs, QString()));
    return !_Downloads.empty();
}

void UpdateManager::readUpdateList(const QByteArray& document)
{
    _Downloads.clear();
    _Installs.clear();
    _OfferedVersion.clear();
    std::vector<FileToDownload> downloads;
    std::vector<FileToInstall> installs;

    QXmlStreamReader xml(document);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("Update"))
        fail(QStringLiteral("Update list error: not an update list"));
    const QString programFolder = QString::fromStdString(_Settings.programFolder) + QLatin1Char('/');
    const QString updateFolder = QString::fromStdString(_Settings.updateFolder());
    bool stopReading = false;
    while (!stopReading && xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("App")) {
            xml.skipCurrentElement();
            continue;
        }
        _OfferedVersion = xml.attributes().value(QLatin1String("version")).toString();
        if (!isNewerVersion(_OfferedVersion.toStdString(), _Settings.version)) {
            stopReading = true;
            break;
        }
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("Files")) {
                xml.skipCurrentElement();
                continue;
            }
            while (xml.readNextStartElement()) {
                const QXmlStreamAttributes a = xml.attributes();
                const QString md5 = a.value(QLatin1String("md5")).toString();
                const QString name = a.value(QLatin1String("name")).toString();
                const QString dir = a.value(QLatin1String("dir")).toString();
                const QString url = a.value(QLatin1String("url")).toString();
                xml.skipCurrentElement();
                const QString path = dir + name;
                // Anything that could leave the update folder or the program folder refuses the
                // whole list: a partial update is worse than none.
                if (!isPlainFileName(name.toStdString()) || !isSafeRelativePath(path.toStdString())
                    || !isSafeRelativePath(url.toStdString()) || url.contains(QLatin1Char('?'))
                    || url.contains(QLatin1Char('#')))
                    fail(QStringLiteral("Update list error: refused file entry ") + path);
                if (md5.size() != 32 || md5.toStdString().find_first_not_of("0123456789abcdef") != std::string::npos)
                    fail(QStringLiteral("Update list error: bad digest for ") + path);
                if (QString::fromStdString(digestOf(programFolder + path)) == md5)
                    continue;
                const QString downloaded = updateFolder + name;
                if (!QFileInfo(downloaded).isSymLink() && QString::fromStdString(digestOf(downloaded)) == md5)
                    installs.push_back({name, path, md5});
                else
                    downloads.push_back({name, path, url, md5});
            }
        }
    }
    if (xml.hasError())
        fail(QStringLiteral("Update list error: ") + xml.errorString());
    _Downloads = std::move(downloads);
    _Installs = std::move(installs);
}

void UpdateManager::downloadAll()
{
    if (_Settings.appDataFolder.empty())
        fail(QStringLiteral("Cannot aquire Application Data Folder"));
    const std::string relative = std::string(CompanyFolder) + "update/";
    if (!QFileInfo(QString::fromStdString(_Settings.updateFolder())).isDir()
        && !createDirectories(_Settings.appDataFolder + "/", relative))
        fail(QStringLiteral("Cannot create temporary directory"));
    for (const FileToDownload& file : _Downloads)
        downloadFile(file);
}

void UpdateManager::downloadFile(const FileToDownload& file)
{
    const QString target = QString::fromStdString(_Settings.updateFolder()) + file.name;
    fetch(addressOf(QString::fromLatin1(DownloadBase) + file.url), _Settings.fileTimeoutMs, target);
    if (QString::fromStdString(digestOf(target)) != file.md5) {
        QFile::remove(target);
        fail(QStringLiteral("Download failed: digest mismatch for ") + file.name);
    }
    _Installs.push_back({file.name, file.path, file.md5});
}

QStringList UpdateManager::updaterArguments() const
{
    return {QStringLiteral("-n"), QString::fromStdString(_Settings.programName),
            QStringLiteral("-t"), QString::fromStdString(_Settings.updateFolder()),
            QStringLiteral("-f"), QString::fromStdString(_Settings.updateDataFile()),
            QStringLiteral("-b"), QString::fromStdString(_Settings.backupFolder()),
            QStringLiteral("-v"), QString::fromStdString(_Settings.version),
            QStringLiteral("-p"), QString::number(QCoreApplication::applicationPid())};
}

bool UpdateManager::startUpdater()
{
    if (_Installs.empty())
        return true;
    if (_Settings.appDataFolder.empty())
        fail(QStringLiteral("Cannot aquire Application Data Folder"));

    // The last word before the hand-over: every file is what the list promised.
    const QString updateFolder = QString::fromStdString(_Settings.updateFolder());
    for (const FileToInstall& file : _Installs) {
        const QString path = updateFolder + file.name;
        if (QFileInfo(path).isSymLink() || QString::fromStdString(digestOf(path)) != file.md5)
            fail(QStringLiteral("Update cancelled: ") + file.name + QStringLiteral(" does not match its digest"));
    }

    QSaveFile data(QString::fromStdString(_Settings.updateDataFile()));
    if (!data.open(QIODevice::WriteOnly))
        fail(QStringLiteral("Cannot create updater data file"));
    QStringList lines;
    for (const FileToInstall& file : _Installs)
        lines << file.name << file.path;
    data.write(lines.join(QStringLiteral("\r\n")).toUtf8());
    if (!data.commit())
        fail(QStringLiteral("Cannot create updater data file"));

    const QStringList arguments = updaterArguments();
    const QString program = QString::fromStdString(_Settings.programFolder + "/" + _Settings.updaterName);
    LogManager::instance()->log((program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '))).toStdString());
    if (!_Launcher(program, arguments))
        fail(QStringLiteral("Update cancelled: cannot start ") + program);
    _Quit();
    return true;
}

} // namespace Dazorez
