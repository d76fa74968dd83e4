#include "MainWindowTestSupport.h"

#include "model/DataTable.h"
#include "model/Workspace.h"
#include "vuz/Engine.h"

#include "charts/ChartDatabase.h"

namespace Dazorez::Testing {

namespace {

// The window restores its page, its instrument list and its charts' interval from the process's
// workspace, where every window of an earlier test stored what it showed (a weekly interval left
// there turns a later test's three months into 13 bars); each test's window starts as on a first run.
void forgetShownPageAndList()
{
    std::shared_ptr<Workspace> workspace = Workspace::instance();
    workspace->setParam("current_tab", "");
    for (const char* name : {"ta_selected_filter", "ta_selected_subfilter", "ta_selected_stock", "ta_interval"})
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

std::unique_ptr<PageWindow> MainWindowFixture::chartPageWindow(
    const QSize& size, const std::vector<std::pair<std::string, std::string>>& shares)
{
    auto window = std::make_unique<PageWindow>();
    window->initialize(_Database, _Options);
    _Options->set("offline_mode", "1");
    window->resize(size);
    window->shareListFilterComboBox->setCurrentText("Akcje");
    auto rows = std::make_shared<DataTable>();
    for (const auto& share : shares) {
        DataRow* row = rows->addRow();
        (*row)["name"] = share.first;
        (*row)["ticker"] = share.second;
    }
    window->updateShareListWidget(rows);
    window->optionsTabWidget->setCurrentWidget(window->optionsTaTab);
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
