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
// an operator (">", ">=", "<", "<=") and a number (digits, optionally a point and more digits),
// blanks allowed around the operator and at both ends. Anything else is no condition at all.
std::optional<AlertComparison> parseAlertExpression(const std::string& expression);

// A take profit fires when the high reaches its limit, a stop loss when the low falls to it,
// whatever operator the stored expression holds; any other type compares as its expression says.
std::optional<AlertComparison> alertComparisonForType(const std::string& type, const std::string& expression);

} // namespace Dazorez
