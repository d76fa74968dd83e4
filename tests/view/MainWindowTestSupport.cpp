#include "MainWindowTestSupport.h"

#include "model/Workspace.h"

#include "charts/ChartDatabase.h"

namespace Dazorez::Testing {

void MainWindowFixture::SetUp()
{
    ASSERT_TRUE(_Dir.isValid());
    createSettingsFile(_Dir.path());
    _Options = std::make_shared<ApplicationOptions>(_Dir.path() + "/data/settings.dat");
    // The pages read the program's database, as the window does.
    test::chartDatabase();
    _Database = QuotationDataServer::instance();
    Workspace::instance()->setParam("current_tab", "");
}

void MainWindowFixture::TearDown()
{
    Workspace::instance()->setParam("current_tab", "");
}

std::unique_ptr<RecordingWindow> MainWindowFixture::initializedWindow()
{
    auto window = std::make_unique<RecordingWindow>();
    window->initialize(_Database, _Options);
    return window;
}

} // namespace Dazorez::Testing
