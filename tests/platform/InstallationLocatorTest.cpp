// The stand-in for the registry keys of the other editions: the rows of the option
// "other_installations", in their order.

#include "platform/InstallationLocator.h"
#include "utilities/ApplicationOptions.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Dazorez;

namespace {

std::vector<std::string> found(const char* option)
{
    QTemporaryDir dir;
    ApplicationOptions options(dir.filePath("settings.dat").toStdString());
    if (option)
        options.set(InstallationLocator::OptionKey, option);
    std::vector<std::string> rows;
    for (const DetectedInstallation& installation : InstallationLocator(options).installations())
        rows.push_back(installation.name + "|" + installation.folder);
    return rows;
}

TEST(InstallationLocatorTest, RowsOfNameAndFolderInTheirOrder)
{
    struct Case {
        const char* option;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {nullptr, {}},
        {"", {}},
        {"Dazorez Vizerize Edition\t/opt/vizerize", {"Dazorez Vizerize Edition|/opt/vizerize"}},
        // Both editions, the second with blanks and Polish letters; Windows line ends too.
        {"B\t/b\r\nA\t/home/ewa/Dazorez Żółw\n", {"B|/b", "A|/home/ewa/Dazorez Żółw"}},
        // A line without its name, its folder or its tab names nothing.
        {"\t/bez/nazwy\nbez folderu\t\nbez tabulatora /x\nC\t/c", {"C|/c"}},
        // A tab inside the folder stays part of it.
        {"D\t/d\tx", {"D|/d\tx"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option ? c.option : "<none>");
        EXPECT_EQ(found(c.option), c.rows);
    }
}

} // namespace
