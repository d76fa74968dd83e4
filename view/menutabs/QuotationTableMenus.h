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

} // namespace Dazorez
