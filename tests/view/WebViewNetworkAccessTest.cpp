// Every web view of the program loads over its TLS settings: a view or page made by code in view/
// gets the program's network access (SecureWebAccess) in the file that makes it, and a view of a
// form in a file that names it, itself or through a function of view/ that the file hands it to.
// Read from the sources, so that a new view without it is found before it ever loads a page.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>

namespace Dazorez {
namespace Testing {
namespace {

const QString Install = QStringLiteral("SecureWebAccess::install(");

QString sourceRoot()
{
    return QStringLiteral(DZ_TEST_SOURCE_DIR "/..");
}

std::map<QString, QString> readFiles(const QString& folder, const QStringList& patterns)
{
    std::map<QString, QString> files;
    QDirIterator found(QDir(sourceRoot()).filePath(folder), patterns, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const QString path = found.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            files[QDir(sourceRoot()).relativeFilePath(path)] = QString::fromUtf8(file.readAll());
    }
    return files;
}

// QWebView, QWebPage and every class of view/ derived from one of them, however deep.
QSet<QString> webClasses(const std::map<QString, QString>& sources)
{
    QSet<QString> classes = {QStringLiteral("QWebView"), QStringLiteral("QWebPage")};
    const QRegularExpression derived(QStringLiteral("class\\s+(\\w+)\\s*(?:final\\s*)?:\\s*public\\s+(?:\\w+::)?(\\w+)"));
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& source : sources) {
            for (auto match = derived.globalMatch(source.second); match.hasNext();) {
                const QRegularExpressionMatch m = match.next();
                if (classes.contains(m.captured(2)) && !classes.contains(m.captured(1))) {
                    classes.insert(m.captured(1));
                    grew = true;
                }
            }
        }
    }
    return classes;
}

// The names of the functions of view/ whose bodies give a view the program's network access.
QSet<QString> securingFunctions(const std::map<QString, QString>& sources)
{
    QSet<QString> names;
    const QRegularExpression definition(QStringLiteral("^[\\w:<>*&, ]*\\b\\w+::(\\w+)\\([^;{]*\\)[^;{]*\\{"),
                                        QRegularExpression::MultilineOption);
    for (const auto& source : sources) {
        const QString& text = source.second;
        for (auto match = definition.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            int depth = 0;
            int end = m.capturedEnd() - 1;
            for (; end < text.size(); ++end) {
                depth += text[end] == QLatin1Char('{') ? 1 : text[end] == QLatin1Char('}') ? -1 : 0;
                if (depth == 0)
                    break;
            }
            if (text.mid(m.capturedEnd(), end - m.capturedEnd()).contains(Install))
                names.insert(m.captured(1));
        }
    }
    return names;
}

TEST(WebViewNetworkAccessTest, EveryWebViewOfAFormOrOfTheCodeIsGivenTheProgramsNetworkAccess)
{
    const std::map<QString, QString> sources = readFiles(QStringLiteral("view"), {"*.h", "*.cpp"});
    const std::map<QString, QString> forms = readFiles(QStringLiteral("forms"), {"*.ui"});
    ASSERT_FALSE(sources.empty());
    ASSERT_FALSE(forms.empty());
    const QSet<QString> classes = webClasses(sources);
    ASSERT_TRUE(classes.contains("AdvertismentWebWidget")) << "the class scan found no view of ours";
    const QSet<QString> securing = securingFunctions(sources);
    ASSERT_TRUE(securing.contains("attachAdvert")) << "the function scan found no function that secures a view";

    // The web views the forms make, by object name.
    QSet<QString> formViews;
    const QRegularExpression widget(QStringLiteral("<widget class=\"(?:\\w+::)?(\\w+)\" name=\"(\\w+)\""));
    for (const auto& form : forms) {
        for (auto match = widget.globalMatch(form.second); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            if (classes.contains(m.captured(1)))
                formViews.insert(m.captured(2));
        }
    }
    ASSERT_TRUE(formViews.contains("booksWebView"));
    ASSERT_TRUE(formViews.contains("advertisementsWebView"));

    // A file that creates a view or page with new secures it itself.
    QStringList unsecured;
    const QRegularExpression created(QStringLiteral("\\bnew\\s+(?:\\w+::)?(\\w+)\\s*[({]"));
    const QRegularExpression ownPage(QStringLiteral("^\\s*setPage\\(new\\s+\\w+\\(this\\)\\);"));
    for (const auto& source : sources) {
        if (!source.first.endsWith(".cpp") || source.second.contains(Install))
            continue;
        const QStringList lines = source.second.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            // A view's own page, made in its constructor, is secured wherever the view is: the
            // install gives the network access to the page the view holds.
            if (ownPage.match(lines[i]).hasMatch())
                continue;
            for (auto match = created.globalMatch(lines[i]); match.hasNext();) {
                if (classes.contains(match.next().captured(1)))
                    unsecured << source.first + ":" + QString::number(i + 1) + ": " + lines[i].trimmed();
            }
        }
    }
    // A view of a form is secured by a file that names it, either where it calls the install
    // (the view itself or a variable taken from it) or on a line that hands it to a function
    // that secures it.
    for (const QString& name : formViews) {
        const QRegularExpression named("\\b" + name + "\\b");
        bool secured = false;
        for (const auto& source : sources) {
            if (!source.first.endsWith(".cpp") || !source.second.contains(named))
                continue;
            secured = secured || source.second.contains(Install);
            for (const QString& line : source.second.split(QLatin1Char('\n'))) {
                for (const QString& function : securing)
                    secured = secured || (line.contains(named) && line.contains(QRegularExpression("\\b" + function + "\\s*\\(")));
            }
        }
        if (!secured)
            unsecured << "form view " + name;
    }
    EXPECT_TRUE(unsecured.isEmpty()) << unsecured.join('\n').toStdString();
}

} // namespace
} // namespace Testing
} // namespace Dazorez
