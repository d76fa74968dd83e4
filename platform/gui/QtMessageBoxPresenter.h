#pragma once

#include "platform/SystemMessageBox.h"

namespace Dazorez {

// Shows system boxes as Qt message boxes: topmost, without an owner window, so no window of the
// program is blocked. A box asked for on another thread is handed to the GUI thread and the
// caller waits for the answer; without a QApplication the box goes to standard error.
class QtMessageBoxPresenter : public SystemMessageBoxPresenter
{
public:
    bool present(const SystemMessageBoxContent& box) override;
    Answer answer(const SystemMessageBoxContent& box) override;

    // Makes this presenter the one every system box goes through.
    static void install();

private:
    static bool showOnGuiThread(const SystemMessageBoxContent& box);
};

} // namespace Dazorez
