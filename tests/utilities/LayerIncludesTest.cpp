#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace Dazorez {
namespace Testing {
namespace {

// The lowest layers must build without anything above them: a header of theirs that reached up
// would drag the data layer, the network or the widgets into every file that only wants a clock
// or an event.
const std::map<QString, int> LayerRank = {
    {"utilities", 0}, {"platform", 0}, {"broker", 0}, {"vuz", 1},  {"model", 2},
    {"controller", 3}, {"network", 4}, {"view", 5},  {"forms", 5}, {"app", 5},
};

// Every quoted include of a project folder ranked above the file's own folder, as
// "file:line -> included". Widget halves (gui/ subfolders) belong to the GUI and are left out.
QStringList upwardIncludes(const QString& layer)
{
    const QDir root(QStringLiteral(DZ_TEST_SOURCE_DIR "/.."));
    const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([a-z_]+)/[^\"]+\""));
    QStringList found;
    QDirIterator files(root.filePath(layer), {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.contains(QLatin1String("/gui/")))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            found << path + ": unreadable";
            continue;
        }
        QTextStream in(&file);
        for (int line = 1; !in.atEnd(); ++line) {
            const QString text = in.readLine();
            const QRegularExpressionMatch match = include.match(text);
            if (!match.hasMatch())
                continue;
            const auto target = LayerRank.find(match.captured(1));
            if (target != LayerRank.end() && target->second > LayerRank.at(layer))
                found << root.relativeFilePath(path) + ":" + QString::number(line) + " -> " + text.trimmed();
        }
    }
    return found;
}

TEST(LayerIncludesTest, UtilitiesAndVuzIncludeNothingAboveThem)
{
    for (const QString layer : {"utilities", "vuz"}) {
        ASSERT_TRUE(QDir(QStringLiteral(DZ_TEST_SOURCE_DIR "/../") + layer).exists()) << layer.toStdString();
        const QStringList found = upwardIncludes(layer);
        EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
    }
}

} // namespace
} // namespace Testing
} // namespace Dazorez
