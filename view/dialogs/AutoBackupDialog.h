#pragma once

#include <QDialog>

namespace Dazorez {

// The question about the automatic backup of the user's data, asked when the main window closes.
// yesClicked writes the backup; the closing calls it directly when the user chose to back up
// without being asked.
class AutoBackupDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AutoBackupDialog(QWidget* parent = nullptr);

public slots:
    virtual void yesClicked();
};

} // namespace Dazorez
