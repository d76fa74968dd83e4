#include "ChartDatabase.h"

#include "support/OptionsFolder.h"
#include "support/TempDir.h"

#include <QDir>
#include <QString>

namespace Dazorez {
namespace test {

QuotationDataServer& chartDatabase()
{
    static QuotationDataServer* server = [] {
        Testing::openOptionsInTemporaryFolder();
        static Testing::TempDir folder;
        QDir(QString::fromStdString(folder.path())).mkpath("data");
        Testing::ScopedCurrentDir inFolder(folder.path());
        QuotationDataServer* opened = QuotationDataServer::instance().get();
        opened->createSchema();
        return opened;
    }();
    return *server;
}

Testing::QuotationSeriesTestData& chartQuotations()
{
    static Testing::QuotationSeriesTestData data(chartDatabase());
    return data;
}

} // namespace test
} // namespace Dazorez
