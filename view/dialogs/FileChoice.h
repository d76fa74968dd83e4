#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace Dazorez {

// One question for a file name, as the import and export dialogs ask it: always the detail view;
// save questions confirm before an existing file is replaced.
struct FileRequest
{
    bool save = false;
    QStringList nameFilters; // the first one is selected
    QString defaultSuffix;   // added by the file dialog to a name without a suffix
    QString fileName;        // proposed in the name field
};

// The file chosen and the name filter it was chosen under; an empty path when cancelled.
struct FileChoice
{
    QString path;
    QString nameFilter;
};

FileChoice chooseFile(QWidget* parent, const FileRequest& request);

// The chosen file's text, read as UTF-8; a file that cannot be opened is told in the read-failure
// box and gives nothing.
std::optional<QString> readChosenText(const QString& path);

// The title of the program's file dialogs: a question to save or to open a file.
QString fileDialogCaption(bool save);

// Test seam: from now on chooseFile asks this instead of showing a file dialog; an empty function
// restores the file dialog.
void setFileChooser(std::function<FileChoice(QWidget*, const FileRequest&)> chooser);

} // namespace Dazorez
