#include "MainWindowTestSupport.h"

#include "model/Workspace.h"

namespace Dazorez::Testing {

void MainWindowFixture::SetUp()
{
    ASSERT_TRUE(_Dir.isValid());
    createSettingsFile(_Dir.path());
    _Options = std::make_shared<ApplicationOptions>(_Dir.path() + "/data/settings.dat");
    _Database = std::make_shared<QuotationDataServer>(_Dir.file("database.dat"), QuotationDataServer::Lifetime::Scoped);
    _Database->createSchema();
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
