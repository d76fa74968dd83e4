#include "support/TempDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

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

void createSettingsFile(const std::string& folder)
{
    QDir(QString::fromStdString(folder)).mkpath("data");
    sqlite3* db = nullptr;
    sqlite3_open((folder + "/data/settings.dat").c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS options (name TEXT NOT NULL UNIQUE, value TEXT);", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
}

bool copyTree(const std::string& from, const std::string& to)
{
    const QString source = QString::fromStdString(from);
    const QString target = QString::fromStdString(to);
    QDirIterator files(source, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString copy = target + file.mid(source.size());
        if (!QDir().mkpath(QFileInfo(copy).path()) || !QFile::copy(file, copy))
            return false;
    }
    return true;
}

} // namespace Dazorez::Testing
