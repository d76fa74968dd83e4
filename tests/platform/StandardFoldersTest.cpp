#include "platform/StandardFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>

using namespace Dazorez;

TEST(StandardFolders, DesktopFoldersWithSlashesAndNoTrailingSeparator)
{
    QStandardPaths::setTestModeEnabled(false);
    const std::string documents = documentsFolder();
    const std::string data = applicationDataFolder();
    for (const std::string& folder : {documents, data}) {
        ASSERT_FALSE(folder.empty());
        EXPECT_EQ(std::string::npos, folder.find('\\')) << folder;
        EXPECT_NE('/', folder.back()) << folder;
    }
    const QString expectedDocuments = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(QDir::cleanPath(expectedDocuments.isEmpty() ? QDir::homePath() : expectedDocuments).toStdString(),
              documents);
}
