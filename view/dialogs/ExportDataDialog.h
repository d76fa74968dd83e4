#pragma once

#include <QDialog>

namespace Dazorez {

// Exports the chosen part of the user's own data into a file or to the services. The main window
// runs one per menu call.
class ExportDataDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ExportDataDialog(QWidget* parent = nullptr);
};

} // namespace Dazorez
