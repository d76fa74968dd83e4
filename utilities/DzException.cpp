#include "utilities/DzException.h"

#include <utility>

namespace Dazorez {

DzException::DzException(std::string sourceFile, int line, int code, const std::string& message)
    : _SourceFile(std::move(sourceFile)), _Line(line), _Code(code), _Message(message)
{
}

DzException::~DzException() = default;

const char* DzException::what() const noexcept
{
    return _Message.c_str();
}

} // namespace Dazorez
