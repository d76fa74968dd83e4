#include "view/dialogs/DialogBoxes.h"

#include "platform/SystemMessageBox.h"

#include <QWidget>

namespace Dazorez {

void showDialogInformation(const std::string& text)
{
    showDialogInformation("Dazorez", text);
}

void showDialogInformation(const std::string& title, const std::string& text)
{
    SystemMessageBox::showInWindow(title, text, SystemMessageBoxContent::Icon::Information);
}

void showDialogWarning(const std::string& title, const std::string& text)
{
    SystemMessageBox::showInWindow(title, text, SystemMessageBoxContent::Icon::Warning);
}

void showDialogError(const std::string& title, const std::string& text)
{
    SystemMessageBox::showInWindow(title, text, SystemMessageBoxContent::Icon::Error);
}

void showFileReadFailure()
{
    showDialogError("Błąd odczytu", "Nie można otworzyć pliku.");
}

void showFileWriteFailure()
{
    showDialogError("Błąd zapisy", "Nie można zapisać pliku.");
}

bool askDialogQuestion(const std::string& text)
{
    return askDialogQuestion("Dazorez", text);
}

bool askDialogQuestion(const std::string& title, const std::string& text,
                       SystemMessageBoxContent::DefaultButton defaultButton)
{
    return SystemMessageBox::showInWindow(title, text, SystemMessageBoxContent::Icon::Question,
                                          SystemMessageBoxContent::Buttons::YesNo, defaultButton);
}

void showInFront(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace Dazorez
