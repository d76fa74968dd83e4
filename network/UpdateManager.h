#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QUrl;

namespace Dazorez {

class ApplicationOptions;

// Where updates come from and where they go. With no host the update thread does nothing.
struct UpdateSettings
{
    static const char* const HostKey; // "update_host": the update host; empty or absent: no updates
    static const char* const PortKey; // "update_port": 443 when absent or not a port number
    // Certificates trusted besides the system's come from the services' "service_ca_file".

    std::string host;
    std::uint16_t port = 443;
    std::string caFile;
    std::string appDataFolder; // the shared application-data folder, no trailing separator
    std::string programFolder; // where the installed program lies
    std::string version;       // the running build
    std::string programName = "dazorez";
    std::string updaterName = "dazorez-updater";
    int listTimeoutMs = 60000;
    int fileTimeoutMs = 300000;

    static UpdateSettings fromOptions(const ApplicationOptions& options);
    std::string updateFolder() const; // ends with "/"
    std::string updateDataFile() const;
    std::string backupFolder() const; // ends with "/"
};

// True when the offered dotted version is newer than the current one.
bool isNewerVersion(const std::string& offered, const std::string& current);
// Creates the base when missing and the folders of a relative path below it; false when one
// cannot be made.
bool createDirectories(const std::string& base, const std::string& relative);
// The request of an update list or file at the address: TLS with the certificate checked against
// the system's CAs and the CA file, no redirect followed, and the Host header of every service request.
QNetworkRequest updateRequest(const QUrl& url, const std::string& caFile);
// A file name from the update list: one plain name, no folder part, not "." or "..".
bool isPlainFileName(const std::string& name);
// A place relative to the program folder: not absolute, no "." or ".." part, "/" or "\" as separators.
bool isSafeRelativePath(const std::string& path);

// One pass of the automatic update on the update thread: reads the update list, finds the files
// that differ from the installed ones, downloads them into the update folder, checks every
// digest and hands the verified files to the updater.
//
// Nothing from the list is trusted blindly: a file whose name or folder could leave the update
// or program folder makes the whole list refused, and every file is checked against its digest
// after download and again before the hand-over. Every failure raises std::runtime_error and
// leaves the installed program as it was.
class UpdateManager : public QObject
{
    Q_OBJECT

public:
    struct FileToDownload
    {
        QString name, path, url, md5;
    };
    struct FileToInstall
    {
        QString name, path, md5;
    };
    // Starts the updater with its arguments; true when it started.
    using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;

    // stopFlag (may be null) ends every wait at once when it is set.
    UpdateManager(UpdateSettings settings, const std::atomic<bool>* stopFlag);
    ~UpdateManager() override;

    bool requestUpdateList();
    void downloadAll();
    bool hasFilesToInstall() const { return !_Installs.empty(); }
    bool startUpdater();

    // Test seams: how the updater is started and how the program is asked to quit.
    void setLauncher(Launcher launcher);
    void setQuitRequest(std::function<void()> quit);

    const std::vector<FileToDownload>& downloads() const { return _Downloads; }
    const std::vector<FileToInstall>& installs() const { return _Installs; }
    QString offeredVersion() const { return _OfferedVersion; }
    // The arguments handed to the updater (without the program).
    QStringList updaterArguments() const;
    // Reads a list document into the two lists; raises when it is not a sound update list.
    void readUpdateList(const QByteArray& document);

private:
    QByteArray fetch(const QUrl& url, int timeoutMs, const QString& target);
    QUrl addressOf(const QString& path) const;
    void downloadFile(const FileToDownload& file);
    void checkStopped() const;

    UpdateSettings _Settings;
    const std::atomic<bool>* _StopFlag;
    std::unique_ptr<QNetworkAccessManager> _Network;
    QString _OfferedVersion;
    std::vector<FileToDownload> _Downloads;
    std::vector<FileToInstall> _Installs;
    Launcher _Launcher;
    std::function<void()> _Quit;
};

} // namespace Dazorez
