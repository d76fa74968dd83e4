#pragma once

#include <memory>
#include <string>

namespace Dazorez {

// What one system box shows. The presenter decides how (a Qt box, standard error, a test recorder).
struct SystemMessageBoxContent
{
    enum class Icon { Question, Error, Information, Warning };
    enum class Buttons { YesNo, Ok, YesNoCancel };
    enum class DefaultButton { No, Yes, Cancel };

    std::string title;
    std::string text;
    Icon icon = Icon::Question;
    Buttons buttons = Buttons::Ok;
    // A second button beside OK (for example one that opens a settings dialog); when it is
    // pressed, the presenter answers true as for Yes.
    std::string actionButton;
    // A box of a dialog of the program: modal over the program's windows, its question answered
    // by defaultButton when Return is pressed. A system box (false) blocks only its caller and
    // belongs to no window.
    bool ofProgramWindow = false;
    // Most questions of the dialogs default to the cautious No; a few ask for Yes.
    DefaultButton defaultButton = DefaultButton::No;
};

// Shows a box, blocks the calling thread until it is closed and tells whether Yes was pressed.
// A box that cannot be shown counts as closed without Yes.
class SystemMessageBoxPresenter
{
public:
    enum class Answer { No, Yes, Cancel };

    virtual ~SystemMessageBoxPresenter() = default;
    virtual bool present(const SystemMessageBoxContent& box) = 0;
    // A question that may also be cancelled (Buttons::YesNoCancel). Presenters that know only
    // Yes and No answer through present.
    virtual Answer answer(const SystemMessageBoxContent& box) { return present(box) ? Answer::Yes : Answer::No; }
};

// Writes the box to standard error and answers No: the presenter until a GUI one is installed.
class StandardErrorMessageBoxPresenter : public SystemMessageBoxPresenter
{
public:
    bool present(const SystemMessageBoxContent& box) override;
};

// The program's system boxes: four fixed messages chosen by kind and a critical-error box.
// They need no window of the program and may be asked for from any thread.
class SystemMessageBox
{
public:
    enum Kind { UpdateAvailable = 0, UpdateDownloaded = 1, NoInternetConnection = 2, AlreadyRunning = 3 };

    static SystemMessageBox* instance();

    // Kinds 0, 1 and 2: true when the user answers Yes.
    bool question(int kind);
    // Kind 3 only; any other kind shows nothing.
    void information(int kind);
    void critical(std::string text);

    // The content of each box, as it is handed to the presenter.
    static SystemMessageBoxContent questionContent(int kind);
    static SystemMessageBoxContent informationContent();
    static SystemMessageBoxContent criticalContent(std::string text);

    // Any box, through the presenter in force: true for Yes or the action button.
    static bool show(const SystemMessageBoxContent& box);
    // The content of a box of a window of the program (ofProgramWindow): what showInWindow shows,
    // for the boxes that add to it (an action button) or ask with Cancel.
    static SystemMessageBoxContent windowContent(
        const std::string& title, const std::string& text, SystemMessageBoxContent::Icon icon,
        SystemMessageBoxContent::Buttons buttons = SystemMessageBoxContent::Buttons::Ok,
        SystemMessageBoxContent::DefaultButton defaultButton = SystemMessageBoxContent::DefaultButton::No);
    // A box of a window of the program: how its windows, pages and dialogs show one. True for Yes.
    static bool showInWindow(const std::string& title, const std::string& text, SystemMessageBoxContent::Icon icon,
                             SystemMessageBoxContent::Buttons buttons = SystemMessageBoxContent::Buttons::Ok,
                             SystemMessageBoxContent::DefaultButton defaultButton =
                                 SystemMessageBoxContent::DefaultButton::No);
    // A box that belongs to no window and blocks only its caller. True for Yes.
    static bool showAlone(const std::string& title, const std::string& text, SystemMessageBoxContent::Icon icon,
                          SystemMessageBoxContent::Buttons buttons = SystemMessageBoxContent::Buttons::Ok);
    // A question with Yes, No and Cancel; a box that cannot be shown counts as cancelled.
    static SystemMessageBoxPresenter::Answer ask(const SystemMessageBoxContent& box);

    // Replaces the presenter for every later box and returns the previous one.
    static std::shared_ptr<SystemMessageBoxPresenter> setPresenter(std::shared_ptr<SystemMessageBoxPresenter> presenter);
    static std::shared_ptr<SystemMessageBoxPresenter> presenter();

private:
    SystemMessageBox() = default;
};

// The text of a box about a failure the system or a library described (often in English): the
// program's own Polish sentence first, the system's words after it for a bug report.
std::string systemErrorText(const std::string& sentence, const std::string& systemText);

} // namespace Dazorez
