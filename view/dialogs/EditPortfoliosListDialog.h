#pragma once

#include "view/dialogs/NameListEditorDialog.h"

namespace Dazorez {

// The portfolio-list editor of the portfolio page.
class EditPortfoliosListDialog : public NameListEditorDialog
{
    Q_OBJECT
public:
    explicit EditPortfoliosListDialog(QWidget* parent = nullptr);

protected:
    DataTablePtr entries() override;
    void add(const std::string& displayName) override;
    void rename(const std::string& oldDisplayName, const std::string& newDisplayName) override;
    void remove(const std::string& name) override;
    std::string removeQuestion(const std::string& displayName) const override;
};

} // namespace Dazorez
