#pragma once

#include <exception>
#include <string>

namespace Dazorez {

// The program's own exception: the database layer raises it when a file cannot be opened
// (code 1) or a statement fails (code 2). Handlers read only what().
class DzException : public std::exception
{
public:
    enum Code { CannotOpenDatabase = 1, StatementFailed = 2 };

    DzException(std::string sourceFile, int line, int code, const std::string& message);
    DzException(const DzException& other) = default;
    ~DzException() override;

    const char* what() const noexcept override;

    const std::string& sourceFile() const { return _SourceFile; }
    int line() const { return _Line; }
    int code() const { return _Code; }
    const std::string& message() const { return _Message; }

private:
    std::string _SourceFile;
    int _Line;
    int _Code;
    std::string _Message;
};

} // namespace Dazorez
