#pragma once

#include "view/dialogs/NameListEditorDialog.h"

namespace Dazorez {

// The set-list editor.
class EditSetsListDialog : public NameListEditorDialog
{
    Q_OBJECT
public:
    explicit EditSetsListDialog(QWidget* parent = nullptr);

protected:
    DataTablePtr entries() override;
    void add(const std::string& displayName) override;
    void rename(const std::string& oldDisplayName, const std::string& newDisplayName) override;
    void remove(const std::string& name) override;
    std::string removeQuestion(const std::string& displayName) const override;
};

} // namespace Dazorez
