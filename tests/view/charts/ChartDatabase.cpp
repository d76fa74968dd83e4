#include "ChartDatabase.h"

#include "support/OptionsFolder.h"
#include "support/TempDir.h"

#include "vuz/Engine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>

#include <vector>

namespace Dazorez {
namespace test {

namespace {

// The program's server keeps its receiver name for good, as it does in the program. A test that
// builds a data server of its own needs that name free, so the name is handed back when each
// test ends and taken again by the next test that asks for the program's database.
class ProgramDatabaseName : public ::testing::EmptyTestEventListener
{
public:
    explicit ProgramDatabaseName(QuotationDataServer* server)
        : _Server(server)
        , _Subscriptions(Vuz::Engine::instance()->subscriptionsOf(QuotationDataServer::ReceiverName))
    {
    }

    void take()
    {
        Vuz::Engine* engine = Vuz::Engine::instance();
        if (engine->isRegistered(QuotationDataServer::ReceiverName))
            return;
        engine->registerReceiver(_Server);
        for (const std::string& typeId : _Subscriptions)
            engine->registerEventListener(typeId, _Server);
    }

    // Fired after the test's fixture is gone; leaves alone a name another server holds. What the
    // test left queued for the server reaches it first.
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (!Vuz::Engine::isAlive())
            return;
        for (int pass = 0; pass < 5; ++pass)
            Vuz::Engine::instance()->processMessages();
        Vuz::Engine::instance()->releaseReceiver(_Server);
    }

private:
    QuotationDataServer* _Server;
    std::vector<std::string> _Subscriptions;
};

ProgramDatabaseName* openProgramDatabase()
{
    Testing::openOptionsInTemporaryFolder();
    static Testing::TempDir folder;
    QDir(QString::fromStdString(folder.path())).mkpath("data");
    Testing::ScopedCurrentDir inFolder(folder.path());
    QuotationDataServer* opened = QuotationDataServer::instance().get();
    opened->createSchema();
    // gtest owns and deletes the listener at exit.
    auto* name = new ProgramDatabaseName(opened);
    ::testing::UnitTest::GetInstance()->listeners().Append(name);
    return name;
}

} // namespace

QuotationDataServer& chartDatabase()
{
    static ProgramDatabaseName* name = openProgramDatabase();
    name->take();
    return *QuotationDataServer::instance();
}

Testing::QuotationSeriesTestData& chartQuotations()
{
    static Testing::QuotationSeriesTestData data(chartDatabase());
    chartDatabase();
    return data;
}

} // namespace test
} // namespace Dazorez
