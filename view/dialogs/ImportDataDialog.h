#pragma once

#include <QDialog>

namespace Dazorez {

// Brings saved user data back: from the services, a user-data file or another installation's
// database. The main window runs one per menu call.
class ImportDataDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ImportDataDialog(QWidget* parent = nullptr);
};

} // namespace Dazorez
