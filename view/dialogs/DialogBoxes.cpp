#include "view/dialogs/DialogBoxes.h"

#include "platform/SystemMessageBox.h"

#include <QWidget>

namespace Dazorez {

namespace {

bool showDialogBox(const std::string& title, const std::string& text, bool question,
                   SystemMessageBoxContent::Icon notice = SystemMessageBoxContent::Icon::Information)
{
    SystemMessageBoxContent box;
    box.title = title;
    box.text = text;
    box.icon = question ? SystemMessageBoxContent::Icon::Question : notice;
    box.buttons = question ? SystemMessageBoxContent::Buttons::YesNo : SystemMessageBoxContent::Buttons::Ok;
    box.ofProgramWindow = true;
    return SystemMessageBox::show(box);
}

} // namespace

void showDialogInformation(const std::string& text)
{
    showDialogBox("Dazorez", text, false);
}

void showDialogInformation(const std::string& title, const std::string& text)
{
    showDialogBox(title, text, false);
}

void showDialogWarning(const std::string& title, const std::string& text)
{
    showDialogBox(title, text, false, SystemMessageBoxContent::Icon::Warning);
}

bool askDialogQuestion(const std::string& text)
{
    return showDialogBox("Dazorez", text, true);
}

bool askDialogQuestion(const std::string& title, const std::string& text)
{
    return showDialogBox(title, text, true);
}

void showInFront(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace Dazorez
