#pragma once

#include "ui_AutoBackupDialog.h"

#include <QDialog>

namespace Dazorez {

// The question about the automatic backup of the user's data, asked when the main window closes.
// yesClicked writes the backup; the closing calls it directly, without showing the dialog, when
// the user chose to back up without being asked. The answer may be remembered in the options
// show_autobackup_dlg and save_autobackup; the folder is kept in autobackup_dir.
class AutoBackupDialog : public QDialog, public Ui_AutoBackupDialog
{
    Q_OBJECT
public:
    explicit AutoBackupDialog(QWidget* parent = nullptr);

public slots:
    virtual void yesClicked();
    void noClicked();
    void browseClicked();
};

} // namespace Dazorez
