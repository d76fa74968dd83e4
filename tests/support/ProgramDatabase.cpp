#include "support/ProgramDatabase.h"

#include "support/OptionsFolder.h"
#include "support/TempDir.h"

#include "controller/QuotationDataServer.h"
#include "network/DataDownloader.h"
#include "vuz/Engine.h"
#include "vuz/ReceiverBase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>

#include <map>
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

    // Fired after the test's fixture is gone; leaves alone a name another object holds.
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (!Vuz::Engine::isAlive())
            return;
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
    std::map<Vuz::ReceiverBase*, std::vector<std::string>> _Subscriptions;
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
    return QuotationDataServer::instance();
}

std::shared_ptr<DataDownloader> programDownloader()
{
    programDatabase();
    const std::shared_ptr<DataDownloader> downloader = DataDownloader::instance();
    holdProgramReceiverForThisTest(*downloader);
    return downloader;
}

} // namespace Testing
} // namespace Dazorez
