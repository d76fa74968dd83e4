#pragma once

#include "ui_SaveWorkspaceDialog.h"

#include <QDialog>

namespace Dazorez {

// Asked when the main window closes with a changed workspace: save it or not, and optionally
// remember the answer in the workspace parameters show_save_dialog and autosave.
class SaveWorkspaceDialog : public QDialog, public Ui_SaveWorkspaceDialog
{
    Q_OBJECT
public:
    explicit SaveWorkspaceDialog(QWidget* parent = nullptr);

public slots:
    void yesClicked();
    void noClicked();
};

} // namespace Dazorez
