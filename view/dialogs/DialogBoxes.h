#pragma once

#include "platform/SystemMessageBox.h"

#include <string>

class QWidget;

namespace Dazorez {

// The boxes of the program's windows, pages and dialogs, titled "Dazorez" unless they name their
// own title, modal over the window that asks; shown through the program's message-box layer
// (SystemMessageBox::showInWindow), so tests answer them. A box of another form (a notice with
// Yes and No, say) is asked of SystemMessageBox::showInWindow itself.
void showDialogInformation(const std::string& text);
void showDialogInformation(const std::string& title, const std::string& text);
// A warning under the asking dialog's own title, with OK.
void showDialogWarning(const std::string& title, const std::string& text);
// A failure, with OK.
void showDialogError(const std::string& title, const std::string& text);
// A file the user chose could not be opened, or written.
void showFileReadFailure();
void showFileWriteFailure();
// Yes and No, No the default; true for Yes.
bool askDialogQuestion(const std::string& text);
// The same under a title of the asking dialog's own, with the answer Return gives.
bool askDialogQuestion(const std::string& title, const std::string& text,
                       SystemMessageBoxContent::DefaultButton defaultButton = SystemMessageBoxContent::DefaultButton::No);

// Shows a window the program opens for the user above the others and gives it the focus: a window
// shown without it can come up behind the main window (a frameless one especially).
void showInFront(QWidget& window);

} // namespace Dazorez
