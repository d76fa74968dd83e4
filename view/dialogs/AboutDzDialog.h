#pragma once

#include "ui_AboutDzDialog.h"

#include <QDialog>

namespace Dazorez {

// The program's icon, description and version, and the notices of the libraries it uses.
class AboutDzDialog : public QDialog, public Ui_AboutDzDialog
{
    Q_OBJECT
public:
    explicit AboutDzDialog(QWidget* parent = nullptr);
    ~AboutDzDialog() override;
};

} // namespace Dazorez
