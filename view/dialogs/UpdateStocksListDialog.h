#pragma once

#include "model/Stock.h"
#include "vuz/Message.h"
#include "vuz/Receiver.h"

#include "ui_UpdateStocksListDialog.h"

#include <QDialog>

#include <set>
#include <string>
#include <vector>

class QKeyEvent;
class QShowEvent;
class QListWidgetItem;

namespace Dazorez {

// The list of securities whose quotations the broker's NOL3 program streams without delay: on the
// left the securities of a group (shares, NewConnect, ETF, a portfolio, a set) with a quick search,
// on the right the working list, which "Zapisz" stores. The stored list is read back whenever it
// changes, whoever changed it, so unsaved changes give way to it.
class UpdateStocksListDialog : public QDialog, public Ui_UpdateStocksListDialog, public Vuz::Receiver
{
    Q_OBJECT
public:
    // What NOL3 streams at most; the dialog holds its own additions to it. A stored list that is
    // already longer (the broker page adds portfolio and set members on its own) is shown whole.
    static constexpr int Limit = 100;

    // When the group's list is first filled: at once, or when the dialog is first shown (the
    // broker page makes the dialog while the program starts, and most runs never open it).
    enum class FirstFill { AtOnce, WhenShown };

    explicit UpdateStocksListDialog(QWidget* parent = nullptr, FirstFill firstFill = FirstFill::AtOnce);
    ~UpdateStocksListDialog() override;

    const std::set<Stock>& workingList() const { return _WorkingList; }
    const std::vector<QListWidgetItem*>& hiddenItems() const { return _HiddenItems; }

public slots:
    void updateShareList();
    void moveRightSelected();
    void moveRightAll();
    void moveLeftSelected();
    void moveLeftAll();
    void saveClicked();
    void filterShareList(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The dialog is made once, possibly before the first download stored anything: a group shown
    // empty (or not filled yet) is read again each time the dialog is shown.
    void showEvent(QShowEvent* event) override;

private:
    void onBossaUpdateStocksListChanged(Vuz::MessagePtr message);
    void loadStoredList();
    void rebuildSubfilter(const QString& group);
    void fillShareList(const QString& group);
    void highlightShareList();
    void refreshUpdateStocksList();
    void showLimitCount();

    std::vector<QListWidgetItem*> _HiddenItems;
    std::set<Stock> _WorkingList;
    // The group the subfilter was last built for; a change of the subfilter alone keeps it.
    QString _LastGroup;
    // The stored list changed while the dialog was hidden: it is read when the dialog is shown
    // (the dialog lives for the whole run, and the start-up publishes the list).
    bool _StoredListChanged = false;
};

} // namespace Dazorez
