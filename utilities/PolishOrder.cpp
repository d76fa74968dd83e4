#include "utilities/PolishOrder.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <numeric>
#include <unordered_map>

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

namespace {

// The positions in the order of the keys; equal keys by `before`, equal names in their places.
template <class Before>
std::vector<int> orderByKeys(const std::vector<const QCollatorSortKey*>& keys, const Before& before)
{
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int byKey = keys[static_cast<size_t>(a)]->compare(*keys[static_cast<size_t>(b)]);
        return byKey != 0 ? byKey < 0 : before(a, b);
    });
    return order;
}

} // namespace

std::vector<int> polishOrder(const std::vector<QString>& names)
{
    const QCollator& collator = polishCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(names.size());
    for (const QString& name : names)
        keys.push_back(collator.sortKey(name));
    std::vector<const QCollatorSortKey*> pointers;
    pointers.reserve(keys.size());
    for (const QCollatorSortKey& key : keys)
        pointers.push_back(&key);
    return orderByKeys(pointers, [&names](int a, int b) {
        return names[static_cast<size_t>(a)].compare(names[static_cast<size_t>(b)]) < 0;
    });
}

std::vector<int> polishOrder(const std::vector<std::string>& utf8Names)
{
    // The same names are ordered again at every refresh of a list: each name's key is made once
    // and kept for the thread. There are a few thousand instruments; should the names ever run
    // far past them, the kept keys start afresh.
    thread_local std::unordered_map<std::string, QCollatorSortKey> known;
    if (known.size() > 20000)
        known.clear();
    const QCollator& collator = polishCollator();
    std::vector<const QCollatorSortKey*> keys;
    keys.reserve(utf8Names.size());
    for (const std::string& name : utf8Names) {
        auto found = known.find(name);
        if (found == known.end())
            found = known.emplace(name, collator.sortKey(fromUtf8(name))).first;
        keys.push_back(&found->second);
    }
    // Byte order of UTF-8 is the order of the code points.
    return orderByKeys(keys, [&utf8Names](int a, int b) {
        return utf8Names[static_cast<size_t>(a)] < utf8Names[static_cast<size_t>(b)];
    });
}

} // namespace Dazorez
