#include "view/dialogs/SaveWorkspaceDialog.h"

#include "model/Workspace.h"

namespace Dazorez {

SaveWorkspaceDialog::SaveWorkspaceDialog(QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    connect(yesPushButton, &QPushButton::clicked, this, &SaveWorkspaceDialog::yesClicked);
    connect(noPushButton, &QPushButton::clicked, this, &SaveWorkspaceDialog::noClicked);
}

void SaveWorkspaceDialog::yesClicked()
{
    std::shared_ptr<Workspace> workspace = Workspace::instance();
    // Set before saving, so that the remembered answer is in the file.
    if (rememberCheckBox->isChecked()) {
        workspace->setParam("show_save_dialog", false);
        workspace->setParam("autosave", true);
    }
    workspace->save();
    accept();
}

// A remembered "no" lives in memory only: nothing is written, so the next run asks again.
void SaveWorkspaceDialog::noClicked()
{
    if (rememberCheckBox->isChecked()) {
        std::shared_ptr<Workspace> workspace = Workspace::instance();
        workspace->setParam("show_save_dialog", false);
        workspace->setParam("autosave", false);
    }
    reject();
}

} // namespace Dazorez
