#pragma once

#include <QTemporaryDir>

#include <string>

namespace Dazorez::Testing {

// A temporary folder removed with the object; paths come back as narrow UTF-8 text.
class TempDir
{
public:
    TempDir();
    bool isValid() const { return _Dir.isValid(); }
    std::string path() const;
    // The path of a name inside the folder.
    std::string file(const std::string& name) const;

private:
    QTemporaryDir _Dir;
};

// Makes a folder the working directory for the object's lifetime.
class ScopedCurrentDir
{
public:
    explicit ScopedCurrentDir(const std::string& path);
    ~ScopedCurrentDir();
    ScopedCurrentDir(const ScopedCurrentDir&) = delete;
    ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;

private:
    std::string _Previous;
};

// The whole content of a file, or an empty text when it cannot be read.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);

// Copies every file under one folder to the same place under another; false at the first failure.
bool copyTree(const std::string& from, const std::string& to);

// Makes folder/data with a settings file holding the empty options table the program's options
// read and write.
void createSettingsFile(const std::string& folder);

} // namespace Dazorez::Testing
