#pragma once

#include <QString>

namespace Dazorez {

// A name or a user's text made fit for a tab title, menu entry, button or group title, where Qt
// reads "&" as the mark of the next letter's shortcut: every "&" is doubled, so the text shows as
// written ("DOM & \"OGRÓD\"" instead of "DOM _\"OGRÓD\"") and never makes a shortcut of its own.
QString mnemonicSafe(const QString& text);

} // namespace Dazorez
