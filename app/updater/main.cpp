// The updater: started by the program after it has downloaded and verified an update, it waits
// for the program to quit, copies the files named in the instruction file from the update folder
// into the program folder (its own folder) and starts the program again.
//
//   dazorez-updater -n PROGRAM -t UPDATE_FOLDER -f INSTRUCTION_FILE -b BACKUP_FOLDER -v VERSION [-p PID]
//
// The instruction file holds two lines per file: its name in the update folder and its place
// relative to the program folder. Nothing is written outside the program and backup folders: a
// name with a folder part, a place that is absolute or climbs with "..", or a place reached
// through a link refuses the whole update. Replaced files are kept in the backup folder and put
// back if any copy fails.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSaveFile>
#include <QStringList>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <vector>

namespace {

struct Entry
{
    QString name;
    QString path;
};

void say(const QString& text)
{
    std::fprintf(stderr, "dazorez-updater: %s\n", qPrintable(text));
}

// A process that has quit but not yet been reaped by its parent counts as gone.
bool processAlive(qint64 pid)
{
    if (pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM))
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const int end = line.lastIndexOf(')');
    return end < 0 || line.size() < end + 3 || line[end + 2] != 'Z';
}

bool plainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1Char('\0'));
}

bool safeRelative(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\0')))
        return false;
    for (const QString& part : path.split(QLatin1Char('/'))) {
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

// True when no folder between the root and the place is a link, so the copy stays inside.
bool noLinkOnTheWay(const QString& root, const QString& relative)
{
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = root;
    for (const QString& part : parts) {
        current += QLatin1Char('/') + part;
        if (QFileInfo(current).isSymLink())
            return false;
    }
    return true;
}

bool copyInto(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(in.readAll()) != in.size())
        return false;
    if (!out.commit())
        return false;
    QFile::setPermissions(target, in.permissions());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QMap<QString, QString> options;
    const QStringList arguments = application.arguments();
    for (int i = 1; i + 1 < arguments.size(); i += 2)
        options.insert(arguments[i], arguments[i + 1]);
    const QString programName = options.value(QStringLiteral("-n"));
    const QString updateFolder = options.value(QStringLiteral("-t"));
    const QString instructions = options.value(QStringLiteral("-f"));
    const QString backupFolder = options.value(QStringLiteral("-b"));
    if (!plainName(programName) || updateFolder.isEmpty() || instructions.isEmpty() || backupFolder.isEmpty()) {
        say(QStringLiteral("bad command line"));
        return 2;
    }
    const QString programFolder = QDir(QCoreApplication::applicationDirPath()).canonicalPath();

    // The program must be gone before its files are replaced; give it a minute to quit.
    const qint64 pid = options.value(QStringLiteral("-p")).toLongLong();
    for (int waited = 0; processAlive(pid); waited += 100) {
        if (waited > 60000) {
            say(QStringLiteral("the program did not quit; nothing was changed"));
            return 3;
        }
        QThread::msleep(100);
    }

    QFile file(instructions);
    if (!file.open(QIODevice::ReadOnly)) {
        say(QStringLiteral("cannot read ") + instructions);
        return 4;
    }
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    if (lines.size() % 2 != 0) {
        say(QStringLiteral("the instruction file is damaged; nothing was changed"));
        return 4;
    }
    std::vector<Entry> entries;
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        Entry entry{lines[i], lines[i + 1]};
        entry.path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!plainName(entry.name) || !safeRelative(entry.path) || !noLinkOnTheWay(programFolder, entry.path)
            || QFileInfo(updateFolder + QLatin1Char('/') + entry.name).isSymLink()
            || !QFileInfo(updateFolder + QLatin1Char('/') + entry.name).isFile()) {
            say(QStringLiteral("refused entry ") + entry.path + QStringLiteral("; nothing was changed"));
            return 5;
        }
        entries.push_back(entry);
    }

    // Keep what is replaced, then copy; on any failure put the kept files back.
    std::vector<Entry> done;
    bool failed = false;
    for (const Entry& entry : entries) {
        const QString target = programFolder + QLatin1Char('/') + entry.path;
        const QString backup = backupFolder + QLatin1Char('/') + entry.path;
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (QFileInfo::exists(target)) {
            QDir().mkpath(QFileInfo(backup).absolutePath());
            QFile::remove(backup);
            if (!QFile::copy(target, backup)) {
                failed = true;
                break;
            }
        }
        if (!copyInto(updateFolder + QLatin1Char('/') + entry.name, target)) {
            failed = true;
            break;
        }
        done.push_back(entry);
    }
    if (failed) {
        for (const Entry& entry : done) {
            const QString backup = backupFolder + QLatin1Char('/') + entry.path;
            if (QFileInfo::exists(backup))
                copyInto(backup, programFolder + QLatin1Char('/') + entry.path);
        }
        say(QStringLiteral("a file could not be replaced; the previous files were put back"));
    }

    QProcess::startDetached(programFolder + QLatin1Char('/') + programName, {}, programFolder);
    return failed ? 6 : 0;
}
