#include "view/dialogs/NameListEditorDialog.h"

#include "model/DataRow.h"
#include "view/dialogs/DialogBoxes.h"

namespace Dazorez {

namespace {

bool isProgramEntry(const std::string& name)
{
    return name.rfind("#", 0) == 0;
}

} // namespace

NameListEditorDialog::NameListEditorDialog(QWidget* parent, const std::string& receiverName) : QDialog(parent)
{
    setupUi(this);
    setName(receiverName);
    Vuz::Engine::instance()->registerReceiver(this);
    connect(addPushButton, &QPushButton::clicked, this, &NameListEditorDialog::addEntry);
    connect(renamePushButton, &QPushButton::clicked, this, &NameListEditorDialog::renameEntry);
    connect(removePushButton, &QPushButton::clicked, this, &NameListEditorDialog::removeEntry);
    connect(closePushButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(namesListWidget, &QListWidget::currentTextChanged, nameLineEdit, &QLineEdit::setText);
}

std::string NameListEditorDialog::currentName() const
{
    const QListWidgetItem* item = namesListWidget->currentItem();
    return item ? item->data(Qt::UserRole).toString().toStdString() : std::string();
}

void NameListEditorDialog::onListChanged(Vuz::MessagePtr)
{
    reload();
}

void NameListEditorDialog::reload()
{
    const std::string current = currentName();
    const QSignalBlocker blocker(namesListWidget);
    namesListWidget->clear();
    const DataTablePtr rows = entries();
    QListWidgetItem* chosen = nullptr;
    QListWidgetItem* edited = nullptr;
    for (int i = 0; i < rows->size(); ++i) {
        const DataRow& row = *rows->row(i);
        auto* item = new QListWidgetItem(QString::fromStdString(row["display_name"]), namesListWidget);
        item->setData(Qt::UserRole, QString::fromStdString(row["name"]));
        if (row["name"] == current)
            chosen = item;
        if (!_Edited.empty() && row["display_name"] == _Edited)
            edited = item;
    }
    if (edited) {
        chosen = edited;
        _Edited.clear();
    }
    if (chosen)
        namesListWidget->setCurrentItem(chosen);
}

std::string NameListEditorDialog::newDisplayName()
{
    const QString typed = nameLineEdit->text().trimmed();
    const std::string name = typed.toStdString();
    if (name.empty()) {
        showDialogInformation("Podaj nazwę.");
        return std::string();
    }
    // The names' columns hold 16 characters (VARCHAR(16)).
    if (typed.size() > 16) {
        showDialogInformation("Nazwa może mieć najwyżej 16 znaków.");
        return std::string();
    }
    const DataTablePtr rows = entries();
    for (int i = 0; i < rows->size(); ++i) {
        if ((*rows->row(i))["display_name"] == name) {
            showDialogInformation("Nazwa \"" + name + "\" jest już używana.");
            return std::string();
        }
    }
    return name;
}

void NameListEditorDialog::addEntry()
{
    const std::string name = newDisplayName();
    if (name.empty())
        return;
    _Edited = name;
    add(name);
}

void NameListEditorDialog::renameEntry()
{
    const QListWidgetItem* item = namesListWidget->currentItem();
    if (!item) {
        showDialogInformation("Wybierz pozycję z listy.");
        return;
    }
    if (isProgramEntry(currentName())) {
        showDialogInformation("Tej pozycji nie można zmienić ani usunąć.");
        return;
    }
    const std::string name = newDisplayName();
    if (name.empty())
        return;
    _Edited = name;
    rename(item->text().toStdString(), name);
}

void NameListEditorDialog::removeEntry()
{
    const QListWidgetItem* item = namesListWidget->currentItem();
    if (!item) {
        showDialogInformation("Wybierz pozycję z listy.");
        return;
    }
    const std::string name = currentName();
    if (isProgramEntry(name)) {
        showDialogInformation("Tej pozycji nie można zmienić ani usunąć.");
        return;
    }
    if (askDialogQuestion(removeQuestion(item->text().toStdString())))
        remove(name);
}

} // namespace Dazorez
