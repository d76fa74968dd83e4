#include "utilities/PolishOrder.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <numeric>

namespace Dazorez {

namespace {

// One collator per thread: a collator prepares itself on its first comparison, which is not safe
// to share, and the lists are also ordered on the data threads.
const QCollator& polishCollator()
{
    thread_local const QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
    return collator;
}

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

} // namespace

int comparePolish(const QString& a, const QString& b)
{
    const int order = polishCollator().compare(a, b);
    return order != 0 ? order : a.compare(b);
}

bool polishBefore(const QString& a, const QString& b)
{
    return comparePolish(a, b) < 0;
}

bool polishBefore(const std::string& a, const std::string& b)
{
    return comparePolish(fromUtf8(a), fromUtf8(b)) < 0;
}

std::vector<int> polishOrder(const std::vector<QString>& names)
{
    const QCollator& collator = polishCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(names.size());
    for (const QString& name : names)
        keys.push_back(collator.sortKey(name));
    std::vector<int> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int byKey = keys[static_cast<size_t>(a)].compare(keys[static_cast<size_t>(b)]);
        return byKey != 0 ? byKey < 0 : names[static_cast<size_t>(a)].compare(names[static_cast<size_t>(b)]) < 0;
    });
    return order;
}

std::vector<int> polishOrder(const std::vector<std::string>& utf8Names)
{
    std::vector<QString> names;
    names.reserve(utf8Names.size());
    for (const std::string& name : utf8Names)
        names.push_back(fromUtf8(name));
    return polishOrder(names);
}

} // namespace Dazorez
