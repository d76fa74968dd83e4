#pragma once

#include <functional>

class QMenu;

namespace Dazorez {

// How the quotation tables run their context menus: modally at the cursor. Tests put a runner of
// their own that looks at the built menu (and may trigger an entry) instead; an empty runner puts
// the program's back.
using QuotationMenuRunner = std::function<void(QMenu& menu)>;
void setQuotationMenuRunner(QuotationMenuRunner runner);

} // namespace Dazorez
