#include "DownloaderFixture.h"

#include "network/UpdateManager.h"
#include "network/UpdateThread.h"
#include "utilities/Md5.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkRequest>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace Dazorez::Testing {
namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::string md5Of(const QByteArray& bytes)
{
    return Md5().digestBuffer(bytes.toStdString());
}

TEST(UpdateVersion, ComparesPartByPart)
{
    struct Case
    {
        const char* offered;
        bool newer;
    };
    const Case cases[] = {{"0.9.4.343", false}, {"0.9.4.343.1", false}, {"0.9.5.1", true},
                          {"0.9.3.400", false}, {"1.0", true}, {"0.9.4.344", true},
                          {"0.10.0.0", true}, {"0.9.4.b", true}};
    for (const Case& c : cases)
        EXPECT_EQ(c.newer, isNewerVersion(c.offered, "0.9.4.343")) << c.offered;
}

TEST(UpdatePaths, OnlyPlainNamesAndRelativePlacesPass)
{
    EXPECT_TRUE(isPlainFileName("dazorez"));
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "/etc/passwd"})
        EXPECT_FALSE(isPlainFileName(bad)) << bad;
    EXPECT_TRUE(isSafeRelativePath("data/notes.txt"));
    EXPECT_TRUE(isSafeRelativePath("0.9.5.1/file.bin"));
    for (const char* bad : {"", "../x", "data/../../x", "/etc/passwd", "\\x", "C:\\x", "a/./b"})
        EXPECT_FALSE(isSafeRelativePath(bad)) << bad;
}

class UpdateTest : public DownloaderTest
{
protected:
    void SetUp() override
    {
        DownloaderTest::SetUp();
        ASSERT_TRUE(_Folders.isValid());
        _Settings.host = service().host().toStdString();
        _Settings.port = service().port();
        _Settings.caFile = service().caCertificatePath().toStdString();
        _Settings.appDataFolder = _Folders.filePath("appdata").toStdString();
        _Settings.programFolder = _Folders.filePath("program").toStdString();
        _Settings.version = "0.9.4.343";
        QDir().mkpath(_Folders.filePath("program"));
        QDir().mkpath(QString::fromStdString(_Settings.updateFolder()));
    }
    QString updateFile(const QString& name) const { return QString::fromStdString(_Settings.updateFolder()) + name; }
    QString programFile(const QString& path) const { return _Folders.filePath("program/" + path); }

    QTemporaryDir _Folders;
    UpdateSettings _Settings;
};

QByteArray listOf(const QString& files, const QString& version = QStringLiteral("0.9.5.1"))
{
    return ("<?xml version=\"1.0\"?><Update><Other/><App version=\"" + version + "\"><Description>x</Description><Files>"
            + files + "</Files></App></Update>")
        .toUtf8();
}

QString entry(const std::string& md5, const QString& name, const QString& dir, const QString& url)
{
    return QString("<File md5=\"%1\" name=\"%2\" dir=\"%3\" url=\"%4\"/>").arg(QString::fromStdString(md5), name, dir, url);
}

TEST_F(UpdateTest, ListSortsFilesIntoUpToDateReadyAndToDownload)
{
    writeFile(programFile("same.bin"), "same");
    writeFile(programFile("old.bin"), "old");
    writeFile(updateFile("ready.bin"), "ready");
    UpdateManager manager(_Settings, nullptr);
    manager.readUpdateList(listOf(entry(md5Of("same"), "same.bin", "", "v/same.bin")
                                  + entry(md5Of("new"), "old.bin", "", "v/old.bin")
                                  + entry(md5Of("ready"), "ready.bin", "data/", "v/ready.bin")
                                  + entry(md5Of("missing"), "missing.bin", "data/", "v/missing.bin")));
    ASSERT_EQ(2u, manager.downloads().size());
    EXPECT_EQ("old.bin", manager.downloads()[0].path);
    EXPECT_EQ("data/missing.bin", manager.downloads()[1].path);
    ASSERT_EQ(1u, manager.installs().size());
    EXPECT_EQ("data/ready.bin", manager.installs()[0].path);

    // A version that is not newer stops the reading: a later App is not looked at.
    const QByteArray twoApps = "<Update><App version=\"0.9.4.343\"><Files>" + entry(md5Of("x"), "x", "", "v/x").toUtf8()
        + "</Files></App><App version=\"0.9.9\"><Files>" + entry(md5Of("y"), "y", "", "v/y").toUtf8()
        + "</Files></App></Update>";
    manager.readUpdateList(twoApps);
    EXPECT_TRUE(manager.downloads().empty());
}

TEST_F(UpdateTest, ListNamingAPlaceOutsideTheFoldersIsRefusedWhole)
{
    const std::string md5 = md5Of("x");
    const QString good = entry(md5, "good.bin", "", "v/good.bin");
    const QString bad[] = {entry(md5, "../x", "", "v/x"), entry(md5, "x", "../", "v/x"),
                           entry(md5, "/etc/passwd", "", "v/x"), entry(md5, "x", "/tmp/", "v/x"),
                           entry(md5, "x", "", "../../x"), entry(md5, "x", "", "/x"),
                           entry("nothex", "x", "", "v/x")};
    for (const QString& b : bad) {
        UpdateManager manager(_Settings, nullptr);
        EXPECT_THROW(manager.readUpdateList(listOf(good + b)), std::runtime_error) << b.toStdString();
        EXPECT_TRUE(manager.downloads().empty());
    }
    UpdateManager manager(_Settings, nullptr);
    EXPECT_THROW(manager.readUpdateList("<NotAnUpdate/>"), std::runtime_error);
    EXPECT_THROW(manager.readUpdateList(""), std::runtime_error);
}

TEST_F(UpdateTest, DownloadsVerifiesAndHandsOverToTheUpdater)
{
    UpdateManager manager(_Settings, nullptr);
    QString launched;
    QStringList arguments;
    int quits = 0;
    manager.setLauncher([&](const QString& program, const QStringList& args) {
        launched = program;
        arguments = args;
        return true;
    });
    manager.setQuitRequest([&] { ++quits; });

    ASSERT_TRUE(manager.requestUpdateList());
    EXPECT_EQ("0.9.5.1", manager.offeredVersion());
    ASSERT_EQ(2u, manager.downloads().size());
    manager.downloadAll();
    ASSERT_EQ(2u, manager.installs().size());
    // The list asked again now finds everything downloaded and ready.
    EXPECT_FALSE(manager.requestUpdateList());
    ASSERT_EQ(2u, manager.installs().size());

    ASSERT_TRUE(manager.startUpdater());
    EXPECT_EQ(1, quits);
    EXPECT_EQ(programFile("dazorez-updater"), launched);
    const QStringList expected = {"-n", "dazorez", "-t", updateFile(""), "-f", updateFile("update.dat"),
                                  "-b", _Folders.filePath("appdata/Velmora Development/Dazorez Varezavu Edition/backup/"),
                                  "-v", "0.9.4.343"};
    EXPECT_EQ(expected, arguments.mid(0, 10));
    const QByteArray data = readFile(updateFile("update.dat"));
    const QByteArray want = manager.installs()[0].name.toUtf8() + "\r\n" + manager.installs()[0].path.toUtf8() + "\r\n"
        + manager.installs()[1].name.toUtf8() + "\r\n" + manager.installs()[1].path.toUtf8();
    EXPECT_EQ(want, data);
    EXPECT_EQ(4, data.split('\n').size());
}

TEST_F(UpdateTest, DownloadsIntoAFreshHomeWhoseDataFolderDoesNotExistYet)
{
    // An empty home: no ~/.local/share, no update folder below it.
    ASSERT_TRUE(QDir().mkpath(_Folders.filePath("home")));
    _Settings.appDataFolder = _Folders.filePath("home/.local/share").toStdString();
    UpdateManager manager(_Settings, nullptr);
    ASSERT_TRUE(manager.requestUpdateList());
    ASSERT_EQ(2u, manager.downloads().size());
    manager.downloadAll();
    ASSERT_EQ(2u, manager.installs().size());
    const QString folder = _Folders.filePath("home/.local/share/Velmora Development/Dazorez Varezavu Edition/update/");
    EXPECT_EQ(QString::fromStdString(_Settings.updateFolder()), folder);
    for (const auto& file : manager.installs())
        EXPECT_TRUE(QFileInfo(folder + file.name).isFile()) << file.name.toStdString();
}

TEST_F(UpdateTest, FileNotMatchingItsDigestCancelsTheUpdate)
{
    UpdateManager manager(_Settings, nullptr);
    ASSERT_TRUE(manager.requestUpdateList());
    manager.downloadAll();
    ASSERT_FALSE(manager.installs().empty());
    // Changed after download: the hand-over refuses it.
    writeFile(updateFile(manager.installs()[0].name), "tampered");
    bool launched = false;
    manager.setLauncher([&](const QString&, const QStringList&) { return launched = true; });
    manager.setQuitRequest([] {});
    EXPECT_THROW(manager.startUpdater(), std::runtime_error);
    EXPECT_FALSE(launched);

    // Served bytes that differ from the listed digest are refused and not kept.
    UpdateManager other(_Settings, nullptr);
    other.readUpdateList(listOf(entry(md5Of("something else"), "fake.bin", "", "0.9.5.1/dazorez_update_test.bin")));
    EXPECT_THROW(other.downloadAll(), std::runtime_error);
    EXPECT_FALSE(QFileInfo::exists(updateFile("fake.bin")));
    EXPECT_TRUE(other.installs().empty());
}

TEST_F(UpdateTest, FailedListRequestRaises)
{
    ASSERT_TRUE(service().setFailure("/service/auto-update/standard/update.php", TestService::ErrorPage));
    UpdateManager manager(_Settings, nullptr);
    EXPECT_THROW(manager.requestUpdateList(), std::runtime_error);
}

// The update's requests name their server as every service request does: the port only when it is
// not 443. Qt would name any port the address gives, 443 included.
TEST_F(UpdateTest, TheUpdateRequestNamesItsHostWithThePortOnlyWhenItIsNot443)
{
    EXPECT_EQ(QByteArray("update.example"), updateRequest(QUrl("https://update.example:443/a"), "").rawHeader("Host"));
    EXPECT_EQ(QByteArray("update.example"), updateRequest(QUrl("https://update.example/a"), "").rawHeader("Host"));
    EXPECT_EQ(QByteArray("update.example:8443"),
              updateRequest(QUrl("https://update.example:8443/a"), "").rawHeader("Host"));
    EXPECT_EQ(QByteArray("[::1]:8443"), updateRequest(QUrl("https://[::1]:8443/a"), "").rawHeader("Host"));

    // As sent: that header alone, in place of the one Qt writes.
    ASSERT_TRUE(service().clearRequests());
    UpdateManager manager(_Settings, nullptr);
    EXPECT_TRUE(manager.requestUpdateList());
    const QList<RecordedRequest> requests = service().requests();
    ASSERT_EQ(1, requests.size());
    const QByteArray head = requests[0].raw.left(requests[0].raw.indexOf("\r\n\r\n") + 2);
    const QByteArray host =
        "\r\nHost: " + service().host().toUtf8() + ":" + QByteArray::number(service().port()) + "\r\n";
    EXPECT_TRUE(head.contains(host)) << head.toStdString();
    EXPECT_EQ(1, head.count("\r\nHost:")) << head.toStdString();
}

TEST_F(UpdateTest, ThreadWithoutHostDoesNothingAndStopWakesEveryWait)
{
    UpdateSettings off = _Settings;
    off.host.clear();
    {
        UpdateThread thread(off, [] { return true; });
        thread.start();
        thread.terminate();
    }
    bool loggedOff = false;
    for (const std::string& line : _Log->lines())
        loggedOff = loggedOff || line.find("update_host") != std::string::npos;
    EXPECT_TRUE(loggedOff);

    // A failed list request ends the pass; the day's pause then ends at once on terminate.
    ASSERT_TRUE(service().setFailure("/service/auto-update/standard/update.php", TestService::ErrorPage));
    const size_t linesBefore = _Log->lines().size();
    UpdateThread thread(_Settings, [] { return true; });
    thread.start();
    // Wait for the failed pass to be logged, so that the thread is in its pause, not in the
    // request, however slowly a loaded machine runs it.
    QElapsedTimer passClock;
    passClock.start();
    while (_Log->lines().size() == linesBefore && passClock.elapsed() < 60000)
        QThread::msleep(20);
    ASSERT_GT(_Log->lines().size(), linesBefore);
    thread.terminate();
    EXPECT_FALSE(thread.isRunning());
    // At once: the thread ended within the stop's wait, where a pause the stop did not wake would
    // have run for the rest of the day.
    const std::vector<std::string> lines = _Log->lines();
    EXPECT_EQ(0, std::count(lines.begin(), lines.end(), "Terminating updateThread error"));
}

TEST_F(UpdateTest, AThreadHeldOutsideItsLoopHoldsTheStopNoLongerThanItsBoundAndEndsSafelyLater)
{
    // Stands in for a wait the stop cannot wake, such as a question box waiting for the user.
    struct Hold
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool entered = false;
        bool released = false;
    };
    const auto stopsGivenUp = [this] {
        const std::vector<std::string> lines = _Log->lines();
        return std::count(lines.begin(), lines.end(), "Terminating updateThread error");
    };
    auto hold = std::make_shared<Hold>();
    std::weak_ptr<Hold> heldByTheThread = hold;
    QElapsedTimer clock;
    {
        UpdateThread thread(_Settings, [] { return true; });
        thread.setManagerSetup([hold](UpdateManager&) {
            std::unique_lock<std::mutex> lock(hold->mutex);
            hold->entered = true;
            hold->changed.notify_all();
            hold->changed.wait(lock, [&hold] { return hold->released; });
        });
        thread.start();
        {
            std::unique_lock<std::mutex> lock(hold->mutex);
            ASSERT_TRUE(hold->changed.wait_for(lock, std::chrono::seconds(30), [&hold] { return hold->entered; }));
        }

        clock.start();
        thread.terminate();
        const qint64 stopping = clock.elapsed();
        EXPECT_GE(stopping, 4400);
        // No longer than its bound: the stop gave up while the thread was still held (the hold
        // is let go only below), and a stop that waited for the thread would hang here.
        EXPECT_LT(stopping, 60000);
        EXPECT_FALSE(thread.isRunning());
        EXPECT_EQ(1, stopsGivenUp()) << "the stop gave up on the held thread";

        // A wait for the still held thread would give up again, and say so.
        thread.terminate();
        EXPECT_EQ(1, stopsGivenUp()) << "a second stop waits for nothing";
    } // the object goes while its thread is still held
    EXPECT_EQ(1, stopsGivenUp()) << "nor does the destructor";

    // Let go, the thread finds its stop flag, ends and frees what it worked with.
    hold.reset();
    {
        std::shared_ptr<Hold> stillHeld = heldByTheThread.lock();
        ASSERT_TRUE(stillHeld);
        std::lock_guard<std::mutex> lock(stillHeld->mutex);
        stillHeld->released = true;
        stillHeld->changed.notify_all();
    }
    clock.restart();
    while (!heldByTheThread.expired() && clock.elapsed() < 60000)
        QThread::msleep(10);
    EXPECT_TRUE(heldByTheThread.expired());
    // It ended at its stop flag: no update pass followed.
    const std::vector<RecordedRequest> requests = serviceRequests();
    EXPECT_EQ(0, std::count_if(requests.begin(), requests.end(),
                               [](const RecordedRequest& r) { return r.path.contains("update"); }));
}

#ifdef DZ_UPDATER_PATH
// The updater in a temporary program folder: waits for the program, replaces the listed files,
// keeps the old ones and starts the program again.
TEST_F(UpdateTest, UpdaterReplacesFilesInTheProgramFolderAndRestartsIt)
{
    const QString program = _Folders.filePath("program");
    ASSERT_TRUE(QFile::copy(DZ_UPDATER_PATH, program + "/dazorez-updater"));
    QFile::setPermissions(program + "/dazorez-updater", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeFile(program + "/dazorez", "#!/bin/sh\necho restarted > \"$(dirname \"$0\")/restarted.txt\"\n");
    QFile::setPermissions(program + "/dazorez", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeFile(program + "/data/notes.txt", "old notes");
    writeFile(updateFile("notes.txt"), "new notes");
    writeFile(updateFile("lib.bin"), "new lib");
    writeFile(updateFile("update.dat"), "notes.txt\r\ndata/notes.txt\r\nlib.bin\r\nlib.bin");

    QProcess running; // stands in for the program that must quit first
    running.start("sleep", {"1"});
    ASSERT_TRUE(running.waitForStarted());
    const QString backup = QString::fromStdString(_Settings.backupFolder());
    QProcess updater;
    updater.start(program + "/dazorez-updater",
                  {"-n", "dazorez", "-t", updateFile(""), "-f", updateFile("update.dat"), "-b", backup, "-v",
                   "0.9.4.343", "-p", QString::number(running.processId())});
    ASSERT_TRUE(updater.waitForFinished(20000));
    EXPECT_EQ(0, updater.exitCode()) << updater.readAllStandardError().toStdString();
    EXPECT_TRUE(running.waitForFinished(0) || running.state() == QProcess::NotRunning);
    EXPECT_EQ("new notes", readFile(program + "/data/notes.txt"));
    EXPECT_EQ("new lib", readFile(program + "/lib.bin"));
    EXPECT_EQ("old notes", readFile(backup + "data/notes.txt"));
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(program + "/restarted.txt") && clock.elapsed() < 30000)
        QThread::msleep(20);
    EXPECT_TRUE(QFileInfo::exists(program + "/restarted.txt"));

    // An instruction naming a place outside the program folder changes nothing.
    writeFile(updateFile("update.dat"), "notes.txt\r\ndata/notes.txt\r\nlib.bin\r\n../outside.bin");
    writeFile(updateFile("notes.txt"), "newer notes");
    QProcess refused;
    refused.start(program + "/dazorez-updater",
                  {"-n", "dazorez", "-t", updateFile(""), "-f", updateFile("update.dat"), "-b", backup, "-v", "0.9.4.343"});
    ASSERT_TRUE(refused.waitForFinished(20000));
    EXPECT_NE(0, refused.exitCode());
    EXPECT_EQ("new notes", readFile(program + "/data/notes.txt"));
    EXPECT_FALSE(QFileInfo::exists(_Folders.filePath("outside.bin")));
}
#endif

} // namespace
} // namespace Dazorez::Testing
