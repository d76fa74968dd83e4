#include "MainWindowTestSupport.h"

#include "model/Workspace.h"
#include "vuz/Engine.h"

#include "charts/ChartDatabase.h"

namespace Dazorez::Testing {

namespace {

// The window restores its page and its instrument list from the process's workspace, where every
// window of an earlier test stored what it showed; each test's window starts as on a first run.
void forgetShownPageAndList()
{
    std::shared_ptr<Workspace> workspace = Workspace::instance();
    workspace->setParam("current_tab", "");
    for (const char* name : {"ta_selected_filter", "ta_selected_subfilter", "ta_selected_stock"})
        workspace->removeParam(name);
}

} // namespace

void MainWindowFixture::SetUp()
{
    ASSERT_TRUE(_Dir.isValid());
    createSettingsFile(_Dir.path());
    _Options = std::make_shared<ApplicationOptions>(_Dir.path() + "/data/settings.dat");
    // The pages read the program's database, as the window does.
    test::chartDatabase();
    _Database = QuotationDataServer::instance();
    forgetShownPageAndList();
}

void MainWindowFixture::TearDown()
{
    forgetShownPageAndList();
}

std::unique_ptr<RecordingWindow> MainWindowFixture::initializedWindow()
{
    auto window = std::make_unique<RecordingWindow>();
    window->initialize(_Database, _Options);
    return window;
}

void deliverQueuedInWhole()
{
    Vuz::Engine& engine = *Vuz::Engine::instance();
    const int budget = engine.timeBudget();
    engine.setTimeBudget(-1);
    for (int pass = 0; pass < 3; ++pass)
        engine.processMessages();
    engine.setTimeBudget(budget);
}

} // namespace Dazorez::Testing
