#pragma once

#include "model/InformationSet.h"
#include "ui_InformationListDialog.h"

#include <QDialog>

#include <map>
#include <memory>
#include <vector>

class QVBoxLayout;

namespace Dazorez {

class Information;
class InformationListItem;

// The news items of the days clicked on a price chart, one row each; a single item opens at once.
class InformationListDialog : public QDialog, public Ui_InformationListDialog
{
    Q_OBJECT
public:
    // The items of one day, the greatest news agency id first.
    typedef InformationSet::DayItems DayItems;

    explicit InformationListDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~InformationListDialog() override;

    // Replaces the rows: the days in the given order, within a day the greatest id first.
    void addInformation(const std::vector<std::shared_ptr<DayItems>>& days);
    // Shows the dialog; with exactly one row, its item's page opens at once.
    void showList();
    void clearItems();
    const std::vector<InformationListItem*>& items() const { return _Items; }

public slots:
    void showBiznesPap();
    // With a single row the list only carried the page, so it closes with it.
    void dialogClosed();

protected:
    // The dialog is placed by its owner, not centred over its parent.
    void showEvent(QShowEvent*) override {}
    void hideEvent(QHideEvent*) override {}

private:
    QVBoxLayout* _ItemsLayout = nullptr;
    std::vector<InformationListItem*> _Items;
};

} // namespace Dazorez
