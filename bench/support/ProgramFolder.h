#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace DzBench {

// A throw-away program folder, made the working folder for the run: the windows and pages read
// the program's options and database from "data" below it. The settings file holds its table
// "options" before anything reads it, as the build lays it out for the program.
class ProgramFolder
{
public:
    ProgramFolder() : _Previous(QDir::currentPath())
    {
        QDir(_Folder.path()).mkpath("data");
        settingsFile("settings.dat");
        QDir::setCurrent(_Folder.path());
    }
    ~ProgramFolder() { leave(); }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    QString path() const { return _Folder.path(); }
    // A settings file in "data" holding its table "options", as the program's build lays one out;
    // its path.
    QString settingsFile(const QString& name) const
    {
        const QString file = _Folder.path() + "/data/" + name;
        sqlite3* settings = nullptr;
        if (sqlite3_open(file.toUtf8().constData(), &settings) == SQLITE_OK)
            sqlite3_exec(settings, "CREATE TABLE IF NOT EXISTS options (name TEXT NOT NULL UNIQUE, value TEXT);",
                         nullptr, nullptr, nullptr);
        sqlite3_close(settings);
        return file;
    }
    // Back to the folder the run started in; the folder itself goes with this object.
    void leave() { QDir::setCurrent(_Previous); }

private:
    QTemporaryDir _Folder;
    QString _Previous;
};

} // namespace DzBench
