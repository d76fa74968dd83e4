#pragma once

#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace Dazorez {

// The folder of the automatic backups, as the backup question and the settings dialog share it.

// Lets the user pick the folder; empty when the choice was cancelled.
QString chooseBackupFolder(QWidget* parent);

// Test seam: from now on chooseBackupFolder asks this instead of showing a file dialog; an empty
// function restores the file dialog.
void setBackupFolderChooser(std::function<QString(QWidget*)> chooser);

// The folder text as stored in autobackup_dir: Linux paths keep their "/" separators, and a
// trailing "/" is added so that a file name can be appended to it. Empty text stays empty.
std::string storedBackupFolder(const QString& typed);

} // namespace Dazorez
