#include "view/dialogs/FileChoice.h"

#include <QFileDialog>

namespace Dazorez {

namespace {

std::function<FileChoice(QWidget*, const FileRequest&)>& chooserSlot()
{
    static std::function<FileChoice(QWidget*, const FileRequest&)> chooser;
    return chooser;
}

} // namespace

QString fileDialogCaption(bool save)
{
    return QString::fromUtf8(save ? "Zapisz plik" : "Otwórz plik");
}

FileChoice chooseFile(QWidget* parent, const FileRequest& request)
{
    if (chooserSlot())
        return chooserSlot()(parent, request);
    QFileDialog dialog(parent, fileDialogCaption(request.save), QString(), QString());
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setNameFilters(request.nameFilters);
    if (!request.nameFilters.isEmpty())
        dialog.selectNameFilter(request.nameFilters.first());
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return FileChoice();
    return FileChoice{dialog.selectedFiles().first(), dialog.selectedNameFilter()};
}

void setFileChooser(std::function<FileChoice(QWidget*, const FileRequest&)> chooser)
{
    chooserSlot() = std::move(chooser);
}

} // namespace Dazorez
