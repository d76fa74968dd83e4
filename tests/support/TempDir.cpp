#include "support/TempDir.h"

#include <QDir>

#include <fstream>
#include <iterator>

namespace Dazorez::Testing {

TempDir::TempDir() : _Dir(QDir::tempPath() + "/dazorez-test-XXXXXX") {}

std::string TempDir::path() const
{
    return _Dir.path().toStdString();
}

std::string TempDir::file(const std::string& name) const
{
    return path() + "/" + name;
}

ScopedCurrentDir::ScopedCurrentDir(const std::string& path) : _Previous(QDir::currentPath().toStdString())
{
    QDir::setCurrent(QString::fromStdString(path));
}

ScopedCurrentDir::~ScopedCurrentDir()
{
    QDir::setCurrent(QString::fromStdString(_Previous));
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

} // namespace Dazorez::Testing
