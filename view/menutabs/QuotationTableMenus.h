#pragma once

#include <functional>
#include <string>

class DataRow;
class QAction;
class QMenu;
class QSignalMapper;

namespace Dazorez {

// How the quotation tables run their context menus: modally at the cursor. Tests put a runner of
// their own that looks at the built menu (and may trigger an entry) instead; an empty runner puts
// the program's back.
using QuotationMenuRunner = std::function<void(QMenu& menu)>;
void setQuotationMenuRunner(QuotationMenuRunner runner);
// Runs the menu through the runner in force.
void runQuotationMenu(QMenu& menu);

// The instrument a context menu was opened on.
struct MenuInstrument {
    std::string name;
    std::string ticker;
    std::string source;
};

// The kept entries and submenus of a table's watch-list and set part of the menu.
struct WatchAndSetMenus {
    QAction* addToWatch;
    QAction* removeFromWatch;
    QMenu* addToSet;
    QSignalMapper* addToSetMapper;
    QMenu* removeFromSet;
    QSignalMapper* removeFromSetMapper;
};

// One entry per group of a submenu, the group's internal name mapped to it; the submenu owns the
// entries, so emptying it deletes the previous ones.
void addGroupEntry(QMenu& submenu, QSignalMapper& mapper, const DataRow& group, const char* icon);
// The watch-list entry and the two set submenus; true when the instrument is on the watch list
// or in any set.
bool addWatchAndSetItems(QMenu& menu, const WatchAndSetMenus& parts, const MenuInstrument& i, bool separatorBeforeSets);

} // namespace Dazorez
