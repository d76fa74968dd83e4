#include "view/dialogs/ImportPortfolioRaportDialog.h"

#include "platform/SystemMessageBox.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/dialogs/FileChoice.h"

#include <QFile>
#include <QTextStream>

namespace Dazorez {

ImportPortfolioRaportDialog::ImportPortfolioRaportDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    connect(savePushButton, &QPushButton::clicked, this, &ImportPortfolioRaportDialog::saveRaport);
    connect(closePushButton, &QPushButton::clicked, this, &QDialog::close);
}

void ImportPortfolioRaportDialog::setReport(const std::vector<ImportReportEntry>& report)
{
    _Report = report;
    errorsTableWidget->setRowCount(static_cast<int>(_Report.size()));
    for (int row = 0; row < static_cast<int>(_Report.size()); ++row) {
        const ImportReportEntry& entry = _Report[static_cast<size_t>(row)];
        errorsTableWidget->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(entry.eventText)));
        errorsTableWidget->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(entry.sourceLine)));
    }
    errorsTableWidget->resizeColumnsToContents();
    errorsTableWidget->resizeRowsToContents();
}

void ImportPortfolioRaportDialog::saveRaport()
{
    FileRequest request;
    request.save = true;
    request.nameFilters = QStringList{tr("Dokument tekstowy (*.txt)")};
    request.defaultSuffix = "txt";
    request.fileName = "raport_importu.txt";
    const FileChoice choice = chooseFile(this, request);
    if (choice.path.isEmpty())
        return;
    QFile file(choice.path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) {
        showFileWriteFailure();
        return;
    }
    // UTF-8 with "\n" line ends and no byte-order mark, so the report reads the same everywhere.
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out.setGenerateByteOrderMark(false);
    for (const ImportReportEntry& entry : _Report)
        out << QString::fromStdString(entry.eventText) << " - " << QString::fromStdString(entry.sourceLine) << '\n';
    out.flush();
    file.close();
    showDialogInformation("Raport z importu portfela", "Raport został pomyślnie zapisany.");
}

} // namespace Dazorez
