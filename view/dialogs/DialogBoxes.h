#pragma once

#include <string>

class QWidget;

namespace Dazorez {

// The boxes of the program's dialogs, titled "Dazorez", modal over the dialog that asks; shown
// through the program's message-box layer, so tests answer them.
void showDialogInformation(const std::string& text);
void showDialogInformation(const std::string& title, const std::string& text);
// A warning under the asking dialog's own title, with OK.
void showDialogWarning(const std::string& title, const std::string& text);
// Yes and No, No the default; true for Yes.
bool askDialogQuestion(const std::string& text);
// The same under a title of the asking dialog's own.
bool askDialogQuestion(const std::string& title, const std::string& text);

// Shows a window the program opens for the user above the others and gives it the focus: a window
// shown without it can come up behind the main window (a frameless one especially).
void showInFront(QWidget& window);

} // namespace Dazorez
