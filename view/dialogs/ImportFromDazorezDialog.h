#pragma once

#include "ui_ImportFromDazorezDialog.h"

#include <QDialog>
#include <QString>

#include <functional>

namespace Dazorez {

// Names the other installation of the program whose drawings and first portfolio the import data
// dialog takes over: one of the installations the system knows of, a folder chosen by browsing or
// a typed path. Its only product is the full name of that installation's database file, checked
// to exist when "Importuj" is clicked.
class ImportFromDazorezDialog : public QDialog, public Ui_ImportFromDazorezDialog
{
    Q_OBJECT
public:
    explicit ImportFromDazorezDialog(QWidget* parent = nullptr);

    // Empty unless the dialog ended through a successful click on "Importuj".
    QString databasePath() const { return _DatabasePath; }
    // The database file that the text names (a folder of an installation or the file itself);
    // empty after telling the user why there is none.
    QString checkDatabasePath(const QString& text);

    // Test seam: from now on browsing asks this instead of showing a folder dialog (empty when
    // cancelled); an empty function restores the dialog.
    static void setFolderChooser(std::function<QString(QWidget*)> chooser);

public slots:
    void importClicked();
    void browseClicked();
    void detectedSelectionChanged();

private:
    QString _DatabasePath;
};

} // namespace Dazorez
