#include "view/dialogs/NameListEditorDialog.h"

#include "model/DataRow.h"
#include "platform/SystemMessageBox.h"

namespace Dazorez {

namespace {

bool isProgramEntry(const std::string& name)
{
    return name.rfind("#", 0) == 0;
}

SystemMessageBoxContent box(const std::string& text, bool question)
{
    SystemMessageBoxContent content;
    content.title = "Dazorez";
    content.text = text;
    content.icon = question ? SystemMessageBoxContent::Icon::Question : SystemMessageBoxContent::Icon::Information;
    content.buttons = question ? SystemMessageBoxContent::Buttons::YesNo : SystemMessageBoxContent::Buttons::Ok;
    content.ofProgramWindow = true;
    return content;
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
    for (int i = 0; i < rows->size(); ++i) {
        const DataRow& row = *rows->row(i);
        auto* item = new QListWidgetItem(QString::fromStdString(row["display_name"]), namesListWidget);
        item->setData(Qt::UserRole, QString::fromStdString(row["name"]));
        if (row["name"] == current)
            namesListWidget->setCurrentItem(item);
    }
}

bool NameListEditorDialog::refuse(const std::string& text)
{
    SystemMessageBox::show(box(text, false));
    return false;
}

std::string NameListEditorDialog::newDisplayName()
{
    const std::string name = nameLineEdit->text().trimmed().toStdString();
    if (name.empty()) {
        refuse("Podaj nazwę.");
        return std::string();
    }
    const DataTablePtr rows = entries();
    for (int i = 0; i < rows->size(); ++i) {
        if ((*rows->row(i))["display_name"] == name) {
            refuse("Nazwa \"" + name + "\" jest już używana.");
            return std::string();
        }
    }
    return name;
}

void NameListEditorDialog::addEntry()
{
    const std::string name = newDisplayName();
    if (!name.empty())
        add(name);
}

void NameListEditorDialog::renameEntry()
{
    const QListWidgetItem* item = namesListWidget->currentItem();
    if (!item) {
        refuse("Wybierz pozycję z listy.");
        return;
    }
    if (isProgramEntry(currentName())) {
        refuse("Tej pozycji nie można zmienić ani usunąć.");
        return;
    }
    const std::string name = newDisplayName();
    if (!name.empty())
        rename(item->text().toStdString(), name);
}

void NameListEditorDialog::removeEntry()
{
    const QListWidgetItem* item = namesListWidget->currentItem();
    if (!item) {
        refuse("Wybierz pozycję z listy.");
        return;
    }
    const std::string name = currentName();
    if (isProgramEntry(name)) {
        refuse("Tej pozycji nie można zmienić ani usunąć.");
        return;
    }
    if (SystemMessageBox::show(box(removeQuestion(item->text().toStdString()), true)))
        remove(name);
}

} // namespace Dazorez
