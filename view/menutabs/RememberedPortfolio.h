#pragma once

#include <string>

class QComboBox;

namespace Dazorez {

// The portfolio the user last chose on the portfolio page, kept in the workspace so that the
// page, the alerts page and the portfolio file dialogs open on it in the next run.

// Its internal name; empty when none was chosen.
std::string rememberedPortfolio();
// Keeps the choice; the workspace counts as changed only when the choice differs.
void rememberPortfolio(const std::string& portfolio);
// Makes the remembered portfolio current in a chooser whose entries carry internal names as their
// data; false when there is none or the chooser lacks it.
bool selectRememberedPortfolio(QComboBox& combo);

} // namespace Dazorez
