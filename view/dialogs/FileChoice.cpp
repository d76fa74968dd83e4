#include "view/dialogs/FileChoice.h"

#include "view/dialogs/DialogBoxes.h"

#include <QFile>
#include <QFileDialog>
#include <QTextStream>

namespace Dazorez {

namespace {

std::function<FileChoice(QWidget*, const FileRequest&)>& chooserSlot()
{
    static std::function<FileChoice(QWidget*, const FileRequest&)> chooser;
    return chooser;
}

} // namespace

std::optional<QString> readChosenText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        showFileReadFailure();
        return std::nullopt;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    return in.readAll();
}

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
