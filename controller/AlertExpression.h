#pragma once

#include <optional>
#include <string>

namespace Dazorez {

// An alert's price condition as the evaluation compares it with a quotation row: a rise is met by
// the row's high, a fall by its low.
struct AlertComparison
{
    const char* column = "high"; // "high" or "low"
    const char* op = ">=";       // ">", ">=", "<" or "<="
    double threshold = 0.0;
    std::string thresholdText; // the number as it was written
};

// Reads the forms the alert dialogs and the stop-loss and take-profit operations write: "price",
// an operator (">", ">=", "<", "<=") and a number (an optional minus sign, digits, optionally a
// point and more digits; the dialogs take any value the user types, negative ones included),
// blanks allowed around the operator and at both ends. Anything else is no condition at all.
std::optional<AlertComparison> parseAlertExpression(const std::string& expression);

// A take profit fires when the high reaches its limit, a stop loss when the low falls to it,
// whatever operator the stored expression holds; any other type compares as its expression says.
std::optional<AlertComparison> alertComparisonForType(const std::string& type, const std::string& expression);

// The operator of an expression as the index of the dialogs' operator list (0 ">", 1 ">=",
// 2 "<", 3 "<="). The two-character operators are looked for first, so "price >= 1.00" is 1,
// not 0; an expression with none of them gives -1.
int parseAlertOperator(const std::string& expression);

// The first decimal number of an expression (digits, a point, digits) with its minus sign, as
// text; empty when there is none. Without the sign an unchanged edit of "price > -3.00" would
// store "price > 3.00".
std::string extractAlertValue(const std::string& expression);

// The form the dialogs store: the parameter's word, the operator and the value with two
// decimals, "price >= 12.50". The parameter word is empty for a parameter the program does not
// know, as the dialogs always wrote it.
std::string formatAlertExpression(const std::string& parameterWord, const std::string& op, float value);

} // namespace Dazorez
