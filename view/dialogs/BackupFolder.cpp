#include "view/dialogs/BackupFolder.h"

#include <QFileDialog>
#include <QStringList>

namespace Dazorez {

namespace {

std::function<QString(QWidget*)>& chooserOverride()
{
    static std::function<QString(QWidget*)> chooser;
    return chooser;
}

} // namespace

QString chooseBackupFolder(QWidget* parent)
{
    if (chooserOverride())
        return chooserOverride()(parent);
    QFileDialog dialog(parent, QString::fromUtf8("Wybierz katalog"), QString(), QString());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setLabelText(QFileDialog::LookIn, QString::fromUtf8("Wybierz katalog dla kopii bezbieczeństwa"));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

void setBackupFolderChooser(std::function<QString(QWidget*)> chooser)
{
    chooserOverride() = std::move(chooser);
}

std::string storedBackupFolder(const QString& typed)
{
    std::string folder = typed.toUtf8().toStdString();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace Dazorez
