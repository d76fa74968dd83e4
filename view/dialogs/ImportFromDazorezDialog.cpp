#include "view/dialogs/ImportFromDazorezDialog.h"

#include "platform/InstallationLocator.h"
#include "utilities/ApplicationOptions.h"
#include "view/dialogs/DialogBoxes.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QTableWidgetItem>

namespace Dazorez {

namespace {

std::function<QString(QWidget*)>& folderChooser()
{
    static std::function<QString(QWidget*)> chooser;
    return chooser;
}

QString chooseFolder(QWidget* parent)
{
    if (folderChooser())
        return folderChooser()(parent);
    QFileDialog dialog(parent, QString::fromUtf8("Wybierz katalog instalacyjny programu Dazorez"), QString(),
                       QString());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setViewMode(QFileDialog::Detail);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace

ImportFromDazorezDialog::ImportFromDazorezDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    connect(importPushButton, &QPushButton::clicked, this, &ImportFromDazorezDialog::importClicked);

    const std::vector<DetectedInstallation> found = InstallationLocator(*ApplicationOptions::instance()).installations();
    for (const DetectedInstallation& installation : found) {
        const int row = detectedTableWidget->rowCount();
        detectedTableWidget->insertRow(row);
        detectedTableWidget->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(installation.name)));
        detectedTableWidget->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(installation.folder)));
    }
    detectedTableWidget->resizeColumnsToContents();
    detectedTableWidget->resizeRowsToContents();
    connect(detectedTableWidget, &QTableWidget::itemSelectionChanged, this,
            &ImportFromDazorezDialog::detectedSelectionChanged);
    connect(browsePushButton, &QPushButton::clicked, this, &ImportFromDazorezDialog::browseClicked);
}

void ImportFromDazorezDialog::setFolderChooser(std::function<QString(QWidget*)> chooser)
{
    folderChooser() = std::move(chooser);
}

void ImportFromDazorezDialog::detectedSelectionChanged()
{
    const int row = detectedTableWidget->currentRow();
    if (row < 0 || !detectedTableWidget->item(row, 1))
        return;
    pathLineEdit->setText(detectedTableWidget->item(row, 1)->text());
}

void ImportFromDazorezDialog::browseClicked()
{
    const QString chosen = chooseFolder(this);
    if (!chosen.isEmpty())
        pathLineEdit->setText(chosen);
}

void ImportFromDazorezDialog::importClicked()
{
    _DatabasePath = checkDatabasePath(pathLineEdit->text());
    if (!_DatabasePath.isEmpty())
        accept();
}

QString ImportFromDazorezDialog::checkDatabasePath(const QString& text)
{
    if (text.isEmpty()) {
        showDialogInformation("Import danych", "Niepoprawna ścieżka do programu Dazorez.");
        return QString();
    }
    QString path = text;
    // A text naming the file itself is taken as it stands.
    if (!text.contains(QLatin1String("database.dat"))) {
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        // The folder may be the installation or its data folder; the test looks anywhere in the
        // text, case-sensitively, as the installer spells the folder.
        path += path.contains(QLatin1String("data/")) ? QLatin1String("database.dat")
                                                      : QLatin1String("data/database.dat");
    }
    if (!QFileInfo(path).isFile()) {
        showDialogInformation("Import danych", "Nie można odnaleźć bazy w podanej lokalizacji.");
        return QString();
    }
    return path;
}

} // namespace Dazorez
