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

void LogDialog::showEntries()
{
    show();
    raise();
    activateWindow();
}

QObject* LogDialog::viewObject()
{
    return this;
}

void LogDialog::installInLog()
{
    LogManager::setDialogMaker([](QWidget* parent) -> LogEntriesView* { return new LogDialog(parent); });
}

} // namespace Dazorez
