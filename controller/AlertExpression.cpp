#include "controller/AlertExpression.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <regex>

namespace Dazorez {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

void skipBlanks(const std::string& text, size_t* at)
{
    while (*at < text.size() && isBlank(text[*at]))
        ++*at;
}

size_t digitsFrom(const std::string& text, size_t at)
{
    size_t end = at;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
        ++end;
    return end - at;
}

} // namespace

std::optional<AlertComparison> parseAlertExpression(const std::string& expression)
{
    static const std::string Price = "price";
    size_t at = 0;
    skipBlanks(expression, &at);
    if (expression.compare(at, Price.size(), Price) != 0)
        return std::nullopt;
    at += Price.size();
    skipBlanks(expression, &at);

    AlertComparison result;
    if (at >= expression.size() || (expression[at] != '>' && expression[at] != '<'))
        return std::nullopt;
    const bool rise = expression[at] == '>';
    const bool orEqual = at + 1 < expression.size() && expression[at + 1] == '=';
    result.column = rise ? "high" : "low";
    result.op = rise ? (orEqual ? ">=" : ">") : (orEqual ? "<=" : "<");
    at += orEqual ? 2 : 1;
    skipBlanks(expression, &at);

    const size_t numberStart = at;
    if (at < expression.size() && expression[at] == '-')
        ++at;
    const size_t whole = digitsFrom(expression, at);
    if (whole == 0)
        return std::nullopt;
    at += whole;
    if (at < expression.size() && expression[at] == '.') {
        const size_t fraction = digitsFrom(expression, at + 1);
        if (fraction == 0)
            return std::nullopt;
        at += 1 + fraction;
    }
    result.thresholdText = expression.substr(numberStart, at - numberStart);
    skipBlanks(expression, &at);
    if (at != expression.size())
        return std::nullopt;

    // from_chars reads the C form whatever the locale.
    const char* first = result.thresholdText.data();
    const char* last = first + result.thresholdText.size();
    const auto read = std::from_chars(first, last, result.threshold);
    if (read.ec != std::errc() || read.ptr != last || !std::isfinite(result.threshold))
        return std::nullopt;
    return result;
}

std::optional<AlertComparison> alertComparisonForType(const std::string& type, const std::string& expression)
{
    std::optional<AlertComparison> comparison = parseAlertExpression(expression);
    if (!comparison)
        return comparison;
    if (type == "tp") {
        comparison->column = "high";
        comparison->op = ">=";
    } else if (type == "sl") {
        comparison->column = "low";
        comparison->op = "<=";
    }
    return comparison;
}

int parseAlertOperator(const std::string& expression)
{
    static const std::pair<const char*, int> Operators[] = {{">=", 1}, {">", 0}, {"<=", 3}, {"<", 2}};
    for (const auto& op : Operators) {
        if (expression.find(op.first) != std::string::npos)
            return op.second;
    }
    return -1;
}

std::string extractAlertValue(const std::string& expression)
{
    static const std::regex Value("-?\\d+\\.\\d+");
    std::smatch match;
    return std::regex_search(expression, match, Value) ? match.str() : std::string();
}

std::string formatAlertExpression(const std::string& parameterWord, const std::string& op, float value)
{
    char number[64];
    std::snprintf(number, sizeof number, "%.2f", static_cast<double>(value));
    return parameterWord + " " + op + " " + number;
}

} // namespace Dazorez
