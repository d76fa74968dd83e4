#pragma once

#include "ui_LogDialog.h"

#include <QDialog>

#include <string>

namespace Dazorez {

// Shows the log's entries for the user on two tabs: general entries and data updates.
// "Zamknij" only hides it, so the entries stay until it is shown again.
class LogDialog : public QDialog, public Ui::LogDialog
{
    Q_OBJECT
public:
    explicit LogDialog(QWidget* parent);
    ~LogDialog() override;

    void addGeneralEntry(const std::string& text);
    void addUpdateEntry(const std::string& text);
};

} // namespace Dazorez
