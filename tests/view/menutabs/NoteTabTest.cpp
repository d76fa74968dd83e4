// The notes page: stored by itself after the last change, reloaded on a note event for its
// name, and stored at once when the main window closes.

#include "view/menutabs/NoteTab.h"

#include "../AccountDialogFixture.h"
#include "model/Workspace.h"
#include "utilities/ApplicationOptions.h"
#include "support/OptionsFolder.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "support/TempDir.h"
#include "view/MainWindow.h"
#include "vuz/Engine.h"
#include "vuz/events/NameEvents.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const char* const Absent = "<no note>";

// A workspace entry of the process set for one test and put back as it was when the test ends, so
// that a remembered answer does not reach the windows of later tests.
class ScopedWorkspaceParam
{
public:
    ScopedWorkspaceParam(const char* name, const std::string& value)
        : _Name(name)
        , _Had(Workspace::instance()->hasParam(name))
        , _Previous(_Had ? Workspace::instance()->getParam<std::string>(name) : std::string())
    {
        Workspace::instance()->setParam(_Name, value);
    }
    ~ScopedWorkspaceParam()
    {
        if (_Had)
            Workspace::instance()->setParam(_Name, _Previous);
        else
            Workspace::instance()->removeParam(_Name);
    }
    ScopedWorkspaceParam(const ScopedWorkspaceParam&) = delete;
    ScopedWorkspaceParam& operator=(const ScopedWorkspaceParam&) = delete;

private:
    const std::string _Name;
    const bool _Had;
    const std::string _Previous;
};

class NoteTabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _Database = std::make_shared<QuotationDataServer>(_Dir.file("database.dat"), QuotationDataServer::Lifetime::Scoped);
        _Database->createSchema();
    }

    // The stored text, or Absent when there is no row: an empty note must still have its row.
    std::string stored() const
    {
        const DataTablePtr rows = _Database->query(
            __LINE__, "SELECT note FROM users_notes n JOIN users u ON u.id = n.idUser WHERE u.login = '#default' "
                      "AND n.name = 'general_notes' AND n.tag = '';");
        return rows->size() == 1 ? (*rows->row(0))["note"] : std::string(Absent);
    }

    static void postNoteChanged(const std::string& name, const std::string& tag)
    {
        Vuz::Engine::instance()->postEvent(std::make_shared<EvtUserNoteChanged>(name, tag));
        Vuz::Engine::instance()->processMessages();
    }

    TempDir _Dir;
    std::shared_ptr<QuotationDataServer> _Database;
};

} // namespace

TEST_F(NoteTabTest, StoredOnceThreeSecondsAfterTheLastKey)
{
    QTextEdit editor;
    NoteTab tab;
    tab.initialize(&editor, _Database);
    editor.show();
    const QTimer* pause = tab.findChild<QTimer*>("noteSaveTimer");
    ASSERT_NE(nullptr, pause);
    QSignalSpy stores(pause, &QTimer::timeout);
    QTest::keyClicks(&editor, "ab");
    EXPECT_EQ(Absent, stored()) << "stored at once";
    EXPECT_TRUE(pause->isActive());
    EXPECT_TRUE(pause->isSingleShot());
    EXPECT_EQ(3000, pause->interval()) << "stored three seconds after the last key";
    QTest::keyClicks(&editor, "c");
    EXPECT_EQ(Absent, stored()) << "stored while typing";
    // Then stored, once its time is up; the bound only ends a wait for a store that never comes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored() != Absent; }, 20000));
    EXPECT_EQ("abc", stored());
    EXPECT_FALSE(pause->isActive());
    EXPECT_EQ(1, stores.count()) << "stored once for the keys typed together";
}

TEST_F(NoteTabTest, ReloadedOnlyForItsOwnNoteName)
{
    QTextEdit editor;
    NoteTab tab;
    tab.initialize(&editor, _Database);
    _Database->saveUserNote("#default", "general_notes", "", "Kupić KGHM poniżej 100 zł");
    _Database->saveUserNote("#default", "other_notes", "", "inna");

    const struct
    {
        const char* name;
        const char* tag;
        const char* shown;
    } events[] = {
        {"other_notes", "", ""},
        {"general_notes ", "", ""},
        {"general_notes", "", "Kupić KGHM poniżej 100 zł"},
        {"general_notes", "import", "Kupić KGHM poniżej 100 zł"},
    };
    for (const auto& e : events) {
        SCOPED_TRACE(std::string(e.name) + "/" + e.tag);
        editor.clear();
        postNoteChanged(e.name, e.tag);
        EXPECT_EQ(QString::fromUtf8(e.shown), editor.toPlainText());
    }
    EXPECT_TRUE(Vuz::Engine::instance()->isRegistered("NoteTab"));
}

TEST_F(NoteTabTest, EmptyPageStoresAnEmptyNote)
{
    QTextEdit editor;
    NoteTab tab;
    tab.initialize(&editor, _Database);
    _Database->saveUserNote("#default", "general_notes", "", "stara notatka");
    editor.setPlainText("x");
    editor.clear();
    tab.saveNote();
    EXPECT_EQ("", stored());
}

TEST_F(NoteTabTest, TextTypedJustBeforeTheWindowClosesIsStored)
{
    // The charts of the window's other pages read the program's options as they are built.
    openOptionsInTemporaryFolder();
    MainWindow window;
    window.optionsNoteTab->initialize(window.noteTextEdit, _Database);
    EXPECT_EQ(10, window.optionsTabWidget->indexOf(window.optionsNoteTab));
    EXPECT_STREQ("Dazorez::NoteTab", window.optionsNoteTab->metaObject()->className());
    window.show();
    window.noteTextEdit->setPlainText(QString::fromUtf8("Sprzedać PKO przy 60 zł"));
    window.noteTextEdit->moveCursor(QTextCursor::End);
    QTest::keyClicks(window.noteTextEdit, " - pilne");
    saveScreenshot(window, "MainWindowNotes");
    // Closing asks nothing: no workspace question, no backup; both answers are this test's only.
    const ScopedWorkspaceParam noSaveQuestion("show_save_dialog", "0");
    const ScopedOptionsAbsent noBackupAnswer{"show_autobackup_dlg"};
    ApplicationOptions::instance()->set("show_autobackup_dlg", "0");
    window.close();
    EXPECT_EQ("Sprzedać PKO przy 60 zł - pilne", stored());
}
