#pragma once

#include "ui_CleanUpDatabaseDialog.h"

#include <QDialog>
#include <QUrl>

namespace Dazorez {

// The database clean-up dialog: an instrument kind, a limit in days and the table of instruments
// to archive. For now it checks the day limit only; it reads and stores nothing. The main window
// keeps one and shows it again and again, so the entered values stay.
class CleanUpDatabaseDialog : public QDialog, public Ui_CleanUpDatabaseDialog
{
    Q_OBJECT
public:
    explicit CleanUpDatabaseDialog(QWidget* parent);
    ~CleanUpDatabaseDialog() override;

public slots:
    // A day limit that is not a number above 0 is reported in a box; the text stays in the field.
    void loadValuesToArchive();
    void saveButtonClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Read from the option dialog_ad_url on the first show that finds it, then kept.
    QUrl _AdvertUrl;
};

} // namespace Dazorez
