#include "support/ProgramDatabase.h"

#include "support/OptionsFolder.h"
#include "support/TempDir.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataTable.h"
#include "network/DataDownloader.h"
#include "network/ServerManager.h"
#include "network/ServiceSettings.h"
#include "vuz/Engine.h"
#include "vuz/ReceiverBase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Dazorez {
namespace Testing {

namespace {

class ProgramReceiverNames : public ::testing::EmptyTestEventListener
{
public:
    static ProgramReceiverNames& instance()
    {
        // gtest owns and deletes the listener at exit.
        static ProgramReceiverNames* names = [] {
            auto* made = new ProgramReceiverNames;
            ::testing::UnitTest::GetInstance()->listeners().Append(made);
            return made;
        }();
        return *names;
    }

    void take(Vuz::ReceiverBase& receiver)
    {
        Vuz::Engine* engine = Vuz::Engine::instance();
        const std::string& name = receiver.getName();
        // What the service subscribed to when it was made is what it listens to in every test.
        auto known = _Subscriptions.find(&receiver);
        if (known == _Subscriptions.end())
            known = _Subscriptions.emplace(&receiver, engine->subscriptionsOf(name)).first;
        if (engine->isRegistered(name))
            return;
        engine->registerReceiver(&receiver);
        for (const std::string& typeId : known->second)
            engine->registerEventListener(typeId, &receiver);
    }

    // The portfolios and sets of the program's database when the running test first asked for
    // it: those the test adds are removed when it ends, so that the next test finds the lists
    // as the database had them.
    void noteGroups(QuotationDataServer& database)
    {
        if (_GroupsNoted)
            return;
        _Portfolios = names(database, "portfolios");
        _Sets = names(database, "shares_set");
        _GroupsNoted = true;
    }

    void lendDownloader() { _DownloaderLent = true; }

    // Fired after the test's fixture is gone; leaves alone a name another object holds.
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (!Vuz::Engine::isAlive())
            return;
        giveBackDownloader();
        removeAddedGroups();
        for (int pass = 0; pass < 5; ++pass)
            Vuz::Engine::instance()->processMessages();
        Vuz::Engine* engine = Vuz::Engine::instance();
        for (const auto& receiver : _Subscriptions)
            engine->releaseReceiver(receiver.first);
        // The code under test makes the program's downloader on first use (a status bar reading its
        // speed, a dialog starting a download), and it takes its name then. Every downloader a test
        // makes of its own is gone with the test's fixture, so a name still held is the program's.
        if (engine->isRegistered(DataDownloader::ReceiverName))
            engine->unregisterReceiver(DataDownloader::ReceiverName);
    }

private:
    static std::set<std::string> names(QuotationDataServer& database, const char* table)
    {
        std::set<std::string> found;
        const DataTablePtr rows = database.query(__LINE__, std::string("SELECT name FROM ") + table + ";");
        for (int r = 0; rows && r < rows->size(); ++r)
            found.insert((*rows->row(r))[std::string("name")]);
        return found;
    }

    void giveBackDownloader()
    {
        if (!_DownloaderLent)
            return;
        _DownloaderLent = false;
        const std::shared_ptr<DataDownloader> downloader = DataDownloader::instance();
        downloader->setServers(ServerManager::instance());
        downloader->setTiming(DataDownloader::Timing());
        downloader->setIdentityProvider(nullptr);
        downloader->forgetDownloadsOfThisRun();
    }

    void removeAddedGroups()
    {
        if (!_GroupsNoted)
            return;
        _GroupsNoted = false;
        QuotationDataServer& database = *QuotationDataServer::instance();
        for (const std::string& portfolio : names(database, "portfolios"))
            if (!_Portfolios.count(portfolio))
                database.removePortfolio(portfolio);
        for (const std::string& set : names(database, "shares_set"))
            if (!_Sets.count(set))
                database.deleteSet(set);
    }

    std::map<Vuz::ReceiverBase*, std::vector<std::string>> _Subscriptions;
    bool _DownloaderLent = false;
    bool _GroupsNoted = false;
    std::set<std::string> _Portfolios;
    std::set<std::string> _Sets;
};

QuotationDataServer* openProgramDatabase()
{
    openOptionsInTemporaryFolder();
    static TempDir folder;
    QDir(QString::fromStdString(folder.path())).mkpath("data");
    ScopedCurrentDir inFolder(folder.path());
    QuotationDataServer* opened = QuotationDataServer::instance().get();
    opened->createSchema();
    return opened;
}

} // namespace

void releaseProgramReceiversAfterEachTest()
{
    ProgramReceiverNames::instance();
}

void holdProgramReceiverForThisTest(Vuz::ReceiverBase& receiver)
{
    ProgramReceiverNames::instance().take(receiver);
}

std::shared_ptr<QuotationDataServer> programDatabase()
{
    static QuotationDataServer* opened = openProgramDatabase();
    holdProgramReceiverForThisTest(*opened);
    ProgramReceiverNames::instance().noteGroups(*opened);
    return QuotationDataServer::instance();
}

std::shared_ptr<DataDownloader> programDownloader()
{
    programDatabase();
    const std::shared_ptr<DataDownloader> downloader = DataDownloader::instance();
    holdProgramReceiverForThisTest(*downloader);
    return downloader;
}

std::shared_ptr<DataDownloader> programDownloaderOn(const ServiceSettings& settings)
{
    const std::shared_ptr<DataDownloader> downloader = programDownloader();
    ProgramReceiverNames::instance().lendDownloader();
    downloader->setServers(std::make_shared<ServerManager>(settings));
    downloader->forgetDownloadsOfThisRun();
    return downloader;
}

} // namespace Testing
} // namespace Dazorez
