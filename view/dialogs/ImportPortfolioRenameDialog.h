#pragma once

#include "ui_ImportPortfolioRenameDialog.h"

#include <QDialog>

#include <string>
#include <vector>

class QListWidgetItem;

namespace Dazorez {

// Asks which share or NewConnect share an imported instrument name stands for, when the database
// does not know the name: proposes the entry with the longest matching beginning (and tells of a
// known change of name), lets the user filter the list and returns the choice.
class ImportPortfolioRenameDialog : public QDialog, public Ui::ImportPortfolioRenameDialog
{
    Q_OBJECT
public:
    explicit ImportPortfolioRenameDialog(QWidget* parent = nullptr);

    void setOldName(const std::string& name);

    // Meaningful after the dialog was accepted ("Zmień nazwę").
    const std::string& newName() const { return chosenName; }
    const std::string& source() const { return chosenSource; }
    bool applyToRest() const { return useForRest; }

public slots:
    void renameClicked();
    void sendErrorClicked();
    void shareListFilterChange(int idx);
    void shareListSelectionChanged();
    void filterShareList(QString text);

private:
    void suggestMatch(const std::string& name);

    std::string oldName;
    std::string chosenName;
    std::string chosenSource;
    bool useForRest = false;
    std::vector<QListWidgetItem*> hiddenItems;
};

} // namespace Dazorez
