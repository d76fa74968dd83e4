#pragma once

#include "ui_LogDialog.h"
#include "utilities/LogManager.h"

#include <QDialog>

#include <string>

namespace Dazorez {

// Shows the log's entries for the user on two tabs: general entries and data updates.
// "Zamknij" only hides it, so the entries stay until it is shown again.
class LogDialog : public QDialog, public Ui::LogDialog, public LogEntriesView
{
    Q_OBJECT
public:
    explicit LogDialog(QWidget* parent);
    ~LogDialog() override;

    // Makes this the dialog that LogManager::createLogDialog creates.
    static void installInLog();

    void addGeneralEntry(const std::string& text) override;
    void addUpdateEntry(const std::string& text) override;
    void showEntries() override;
    QObject* viewObject() override;
};

} // namespace Dazorez
