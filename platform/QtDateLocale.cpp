#include "platform/QtDateLocale.h"

#include <QByteArray>
#include <QtGlobal>

#include <clocale>
#include <optional>
#include <utility>
#include <vector>

namespace Dazorez {

namespace {

// Every category LC_ALL stands for besides time, which it overrides.
const char* const OtherCategories[] = {"LC_CTYPE", "LC_NUMERIC", "LC_COLLATE", "LC_MONETARY", "LC_MESSAGES",
                                       "LC_PAPER", "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT",
                                       "LC_IDENTIFICATION"};

// The variables changed, with the values they had (none: unset).
std::vector<std::pair<const char*, std::optional<QByteArray>>>& saved()
{
    static std::vector<std::pair<const char*, std::optional<QByteArray>>> variables;
    return variables;
}

void change(const char* name, const std::optional<QByteArray>& value)
{
    std::optional<QByteArray> before;
    if (qEnvironmentVariableIsSet(name))
        before = qgetenv(name);
    saved().emplace_back(name, before);
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

} // namespace

void showQtDatesInPolish()
{
    // LC_ALL would override the time category: its value goes to each of the others instead.
    const QByteArray all = qgetenv("LC_ALL");
    if (!all.isEmpty()) {
        for (const char* category : OtherCategories)
            change(category, all);
        change("LC_ALL", std::nullopt);
    }
    change("LC_TIME", QByteArray("pl_PL.UTF-8"));
}

void restoreLocaleEnvironment()
{
    std::vector<std::pair<const char*, std::optional<QByteArray>>>& variables = saved();
    if (variables.empty())
        return;
    for (auto it = variables.rbegin(); it != variables.rend(); ++it) {
        if (it->second)
            qputenv(it->first, *it->second);
        else
            qunsetenv(it->first);
    }
    variables.clear();
    // The C library failed the whole locale when the Polish one is not installed on the system.
    std::setlocale(LC_ALL, "");
}

} // namespace Dazorez
