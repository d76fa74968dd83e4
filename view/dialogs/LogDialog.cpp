#include "view/dialogs/LogDialog.h"

#include "utilities/LogManager.h"

#include <QListWidget>

namespace Dazorez {

LogDialog::LogDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
}

LogDialog::~LogDialog() = default;

void LogDialog::addGeneralEntry(const std::string& text)
{
    logsListWidget->addItem(QString::fromStdString(text));
}

void LogDialog::addUpdateEntry(const std::string& text)
{
    updateDataListWidget->addItem(QString::fromStdString(text));
}

// The widget half of the log manager: it lives here so that the core library needs no widgets.

void LogManager::createLogDialog(QWidget* parent)
{
    if (_LogDialogObject)
        return;
    _LogDialog = new LogDialog(parent);
    _LogDialogObject = _LogDialog;
}

void LogManager::updateLogDialog()
{
    LogDialog* dialog = logDialog();
    if (!dialog)
        return;
    // The lists are taken under their locks; the widgets are filled outside them.
    for (const std::string& entry : takeGeneralEntries())
        dialog->addGeneralEntry(entry);
    for (const std::string& entry : takeUpdateEntries())
        dialog->addUpdateEntry(entry);
}

void LogManager::showLogDialog()
{
    LogDialog* dialog = logDialog();
    Q_ASSERT_X(dialog, "utilities/LogManager", "_LogDialog");
    if (!dialog)
        return;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace Dazorez
