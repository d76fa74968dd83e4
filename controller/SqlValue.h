#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Dazorez {

// One value bound to a "?" of a statement: the way outside values reach SQL without ever
// becoming part of the statement text. Texts are bound as they are (any byte, quotes, ";",
// NUL included) and come back unchanged; numbers are bound as numbers.
class SqlValue
{
public:
    enum Kind { Null, Integer, Real, Text };

    SqlValue() = default;
    SqlValue(std::nullptr_t) {}
    SqlValue(int value) : _Kind(Integer), _Integer(value) {}
    SqlValue(long value) : _Kind(Integer), _Integer(value) {}
    SqlValue(long long value) : _Kind(Integer), _Integer(value) {}
    SqlValue(unsigned value) : _Kind(Integer), _Integer(value) {}
    SqlValue(unsigned long value) : _Kind(Integer), _Integer(static_cast<long long>(value)) {}
    SqlValue(unsigned long long value) : _Kind(Integer), _Integer(static_cast<long long>(value)) {}
    SqlValue(double value) : _Kind(Real), _Real(value) {}
    SqlValue(const char* value) : _Kind(value ? Text : Null), _Text(value ? value : "") {}
    SqlValue(std::string value) : _Kind(Text), _Text(std::move(value)) {}

    Kind kind() const { return _Kind; }
    long long integer() const { return _Integer; }
    double real() const { return _Real; }
    const std::string& text() const { return _Text; }

private:
    Kind _Kind = Null;
    long long _Integer = 0;
    double _Real = 0.0;
    std::string _Text;
};

typedef std::vector<SqlValue> SqlParams;

} // namespace Dazorez
