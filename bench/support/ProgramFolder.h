#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace DzBench {

// A throw-away program folder, made the working folder for the run: the windows and pages read
// the program's options and database from "data" below it.
class ProgramFolder
{
public:
    ProgramFolder() : _Previous(QDir::currentPath())
    {
        QDir(_Folder.path()).mkpath("data");
        QDir::setCurrent(_Folder.path());
    }
    ~ProgramFolder() { leave(); }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    QString path() const { return _Folder.path(); }
    // Back to the folder the run started in; the folder itself goes with this object.
    void leave() { QDir::setCurrent(_Previous); }

private:
    QTemporaryDir _Folder;
    QString _Previous;
};

} // namespace DzBench
