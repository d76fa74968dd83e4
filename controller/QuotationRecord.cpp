#include "controller/QuotationRecord.h"

#include "utilities/LogManager.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <QXmlAttributes>
#include <QXmlStreamAttributes>

#include <cctype>
#include <cstring>

namespace Dazorez {

namespace {

// Reply values are short and nearly always ASCII: copied straight, they fit the string's own
// buffer and cost no allocation, where the UTF-8 detour costs two per value.
std::string utf8(const QChar* text, int size)
{
    const auto* chars = reinterpret_cast<const char16_t*>(text);
    char16_t all = 0;
    for (int i = 0; i < size; ++i)
        all |= chars[i];
    if (all >= 0x80)
        return QString(text, size).toUtf8().toStdString();
    std::string out(static_cast<std::size_t>(size), '\0');
    for (int i = 0; i < size; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<char>(chars[i]);
    return out;
}

bool sameName(const QStringRef& name, const char* ascii, int asciiSize)
{
    if (name.size() != asciiSize)
        return false;
    const QChar* chars = name.unicode();
    for (int i = 0; i < asciiSize; ++i) {
        if (chars[i].unicode() != static_cast<unsigned char>(ascii[i]))
            return false;
    }
    return true;
}

} // namespace

std::string QuotationRecord::text(const char* name) const
{
    if (_List)
        return std::string(_List->value(name));
    std::string storage;
    view(name, storage);
    return storage;
}

std::string_view QuotationRecord::copiedView(std::string_view name, std::string& storage) const
{
    if (_StreamAttributes) {
        const int nameSize = static_cast<int>(name.size());
        storage.clear();
        for (const QXmlStreamAttribute& attribute : *_StreamAttributes) {
            if (sameName(attribute.qualifiedName(), name.data(), nameSize)) {
                const QStringRef value = attribute.value();
                storage = utf8(value.unicode(), value.size());
                break;
            }
        }
        return storage;
    }
    const QString value = _Attributes->value(QLatin1String(name.data(), static_cast<int>(name.size())));
    storage = utf8(value.unicode(), value.size());
    return storage;
}

bool isNumberText(std::string_view text)
{
    // Every field of every reply row passes here: the digits are told by their codes rather than
    // through the locale's character table.
    auto digit = [](unsigned char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    const std::size_t n = text.size();
    // The blanks of the "C" locale, whatever the program's locale is.
    auto blank = [&text](std::size_t at) {
        const char c = text[at];
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    while (i < n && blank(i))
        ++i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < n && digit(static_cast<unsigned char>(text[i]))) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && digit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t exponentDigits = 0;
        while (i < n && digit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    while (i < n && blank(i))
        ++i;
    return i == n;
}

SqlValue idParameter(const std::string& id)
{
    if (id.empty() || id.size() > 18)
        return SqlValue(id);
    for (char c : id) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return SqlValue(id);
    }
    return SqlValue(std::stoll(id));
}

bool QuotationRecord::numberOrRefuse(const char* operation, const char* field, std::string_view value,
                                     bool allowEmpty) const
{
    if (allowEmpty && value.empty())
        return true;
    if (isNumberText(value))
        return true;
    // Only a short, printable excerpt: the value came from outside.
    std::string shown;
    for (char c : value.substr(0, 40))
        shown += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
    LogManager::instance()->log(std::string("Record refused (") + operation + "): field '" + field +
                                "' is not a number: '" + shown + "'");
    return false;
}

namespace {

bool readDate(const std::string& text, boost::gregorian::date& out)
{
    if (text.empty())
        return false;
    try {
        out = boost::gregorian::from_simple_string(text);
        return !out.is_special();
    } catch (...) {
        return false;
    }
}

} // namespace

bool readDuration(const std::string& text, boost::posix_time::time_duration& out)
{
    if (text.empty())
        return false;
    try {
        out = boost::posix_time::duration_from_string(text);
        return !out.is_special();
    } catch (...) {
        return false;
    }
}

bool isSameDate(const std::string& first, const std::string& second)
{
    boost::gregorian::date a, b;
    if (!readDate(first, a) || !readDate(second, b))
        return true;
    return a == b;
}

bool isLaterDate(const std::string& first, const std::string& second)
{
    boost::gregorian::date a, b;
    if (!readDate(first, a) || !readDate(second, b))
        return true;
    return a > b;
}

bool isNotEarlierTime(const std::string& first, const std::string& second)
{
    boost::posix_time::time_duration a, b;
    if (!readDuration(first, a) || !readDuration(second, b))
        return true;
    return a >= b;
}

bool recordReplacesRow(const std::string& recordDate, const std::string& recordTime, const std::string& storedDate,
                       const std::string& storedTime, bool withTime)
{
    if (isLaterDate(recordDate, storedDate))
        return true;
    if (isSameDate(storedDate, recordDate))
        return !withTime || isNotEarlierTime(recordTime, storedTime);
    return false;
}

} // namespace Dazorez
