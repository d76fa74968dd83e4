#pragma once

#include "model/DataTable.h"
#include "vuz/Message.h"
#include "vuz/Receiver.h"

#include "ui_NameListEditorForm.h"

#include <QDialog>

#include <string>

namespace Dazorez {

// An editor of one of the user's named lists (portfolios, sets): add, rename and remove by display
// name. The program's own entries (names beginning with "#") cannot be renamed or removed. The
// store announces each change; the editor reloads itself when the list-changed event arrives.
class NameListEditorDialog : public QDialog, public Vuz::Receiver, public Ui::NameListEditorForm
{
    Q_OBJECT
public:
    // The internal name of the list's current entry; empty for none.
    std::string currentName() const;

public slots:
    void reload();
    void addEntry();
    void renameEntry();
    void removeEntry();

protected:
    NameListEditorDialog(QWidget* parent, const std::string& receiverName);
    template <class Event>
    void reloadOn();

    // The entries (name, display_name).
    virtual DataTablePtr entries() = 0;
    virtual void add(const std::string& displayName) = 0;
    virtual void rename(const std::string& oldDisplayName, const std::string& newDisplayName) = 0;
    virtual void remove(const std::string& name) = 0;
    virtual std::string removeQuestion(const std::string& displayName) const = 0;

private:
    void onListChanged(Vuz::MessagePtr message);
    // The typed display name, or empty after telling the user why it cannot be used.
    std::string newDisplayName();

    // The display name of the entry just added or renamed: the reload that shows it makes it the
    // current entry, so that the next rename or removal acts on the entry the name box names.
    std::string _Edited;
};

} // namespace Dazorez

#include "vuz/Engine.h"

namespace Dazorez {

template <class Event>
void NameListEditorDialog::reloadOn()
{
    subscribe<Event>(&NameListEditorDialog::onListChanged);
}

} // namespace Dazorez
