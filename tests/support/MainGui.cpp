#include "platform/ProcessMemory.h"
#include "platform/ProgramLocale.h"
#include "support/FreshProcess.h"
#include "support/ProgramDatabase.h"
#include "view/dialogs/LogDialog.h"
#include "vuz/Engine.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <optional>

namespace {

// Messages and events a test posted and left queued go out when it ends, as the program's next
// idle pass would send them, so that the next test does not receive them as its own.
class DeliverLeftOverMessages : public ::testing::EmptyTestEventListener
{
public:
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (!Vuz::Engine::isAlive())
            return;
        for (int pass = 0; pass < 5; ++pass)
            Vuz::Engine::instance()->processMessages();
    }
};

} // namespace

int main(int argc, char** argv)
{
    // As in the program: the code under test allocates as it does there.
    Dazorez::keepFreedMemory();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A test of what the program's own start-up sets up runs in a process of its own that makes
    // the program's application object itself (expectPassesAsTheProgramStarts); every other test
    // runs inside this application, set up as the program's.
    std::optional<QApplication> app;
    if (qEnvironmentVariableIsEmpty(Dazorez::Testing::OwnApplicationVariable)) {
        app.emplace(argc, argv);
        // As in the program: the user interface in Polish, the C library in the C locale.
        Dazorez::setProgramLocale();
    }
    // As the program's window does before it asks for its log dialog.
    Dazorez::LogDialog::installInLog();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DeliverLeftOverMessages);
    Dazorez::Testing::releaseProgramReceiversAfterEachTest();
    return RUN_ALL_TESTS();
}
