// Closing the main window: the workspace question, autosave and the backup step; the window's
// geometry and page in the workspace; the save-workspace dialog.

#include "MainWindowTestSupport.h"

#include "FormCheck.h"
#include "support/Screenshot.h"

#include "model/UserAccountsManager.h"
#include "model/Workspace.h"
#include "support/OptionsFolder.h"
#include "support/TempDir.h"
#include "view/WindowClosing.h"
#include "view/dialogs/SaveWorkspaceDialog.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QTest>

#include <gtest/gtest.h>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

TEST(WindowClosingTest, StepsFromTheFlagsAndRememberedAnswers)
{
    // "-" leaves the entry absent.
    struct Case {
        bool modified;
        const char* showSaveDialog;
        const char* autosave;
        const char* showBackupDialog;
        const char* saveBackup;
        bool askSave, save, askBackup, writeBackup;
    };
    const Case cases[] = {
        {false, "-", "-", "-", "-", false, false, true, false},
        {false, "1", "1", "0", "-", false, false, false, false},
        {true, "-", "-", "-", "-", true, false, true, false},
        {true, "1", "1", "1", "1", true, false, true, false},
        {true, "0", "-", "0", "0", false, false, false, false},
        {true, "0", "0", "0", "1", false, false, false, true},
        {true, "0", "1", "-", "1", false, true, true, false},
        {false, "0", "1", "0", "1", false, false, false, true},
    };
    TempDir dir;
    createSettingsFile(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.modified << c.showSaveDialog << c.autosave << c.showBackupDialog
                                        << c.saveBackup);
        Workspace workspace;
        ApplicationOptions options(dir.path() + "/data/settings.dat");
        if (c.modified)
            workspace.setParam("x", "1");
        else
            workspace.setMainWindowGeometry(0, 0, 1, 1, "normal");
        // A read through the getters stores the entry without marking a change.
        for (const auto& entry : {std::make_pair("show_save_dialog", c.showSaveDialog),
                                  std::make_pair("autosave", c.autosave)}) {
            if (std::string(entry.second) == "-")
                continue;
            if (c.modified)
                workspace.setParam(entry.first, entry.second);
        }
        if (!c.modified && std::string(c.showSaveDialog) != "-")
            EXPECT_EQ(workspace.getParam<std::string>("show_save_dialog"), ""); // absent: no change made
        for (const auto& entry : {std::make_pair("show_autobackup_dlg", c.showBackupDialog),
                                  std::make_pair("save_autobackup", c.saveBackup)})
            if (std::string(entry.second) != "-")
                options.set(entry.first, entry.second);
        ASSERT_EQ(workspace.isModified(), c.modified);
        const ClosingSteps steps = closingSteps(workspace, options);
        EXPECT_EQ(steps.askSaveWorkspace, c.askSave);
        EXPECT_EQ(steps.saveWorkspace, c.save);
        EXPECT_EQ(steps.askBackup, c.askBackup);
        EXPECT_EQ(steps.writeBackup, c.writeBackup);
    }
}

class WindowClosingFixture : public MainWindowFixture
{
protected:
    // Closing reads the process's workspace: no answer of an earlier window is remembered there.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        for (const char* name : {"show_save_dialog", "autosave"})
            Workspace::instance()->removeParam(name);
    }

    std::unique_ptr<RecordingWindow> window() { return initializedWindow(); }
};

TEST_F(WindowClosingFixture, TheWindowAlwaysClosesAfterItsSteps)
{
    // The fixture has changed the workspace; nothing is remembered.
    _Options->set("show_autobackup_dlg", "0");
    _Options->set("save_autobackup", "1");
    std::unique_ptr<RecordingWindow> w = window();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->closing, (std::vector<std::string>{"save dialog", "backup"}));
}

TEST_F(WindowClosingFixture, GeometryStateAndPageInTheWorkspace)
{
    std::unique_ptr<RecordingWindow> w = window();
    std::shared_ptr<Workspace> workspace = Workspace::instance();
    w->setGeometry(40, 50, 700, 500);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_EQ(workspace->getMainWindowStatus(), "normal");
    EXPECT_EQ(workspace->getWidth(), w->geometry().width());
    EXPECT_EQ(workspace->getX(), w->geometry().x());

    w->showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(w->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(workspace->getMainWindowStatus(), "maximized");

    // Full screen stores nothing, and leaving it returns to the maximised window.
    w->MainWindow::toggleFullscreenMode();
    QApplication::processEvents();
    EXPECT_TRUE(w->windowState() & Qt::WindowFullScreen);
    EXPECT_EQ(workspace->getMainWindowStatus(), "maximized");
    w->MainWindow::toggleFullscreenMode();
    QApplication::processEvents();
    EXPECT_EQ(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen), Qt::WindowMaximized);

    // Every page change is stored.
    QTabWidget* tabs = w->optionsTabWidget;
    for (int index : {1, 0, 2}) {
        tabs->setCurrentIndex(index);
        EXPECT_EQ(workspace->getParam<std::string>("current_tab"), tabs->widget(index)->objectName().toStdString());
    }
    w->closing.clear();
}

// The dialog writes the workspace of the logged-in account into the folder of the program's options.
class SaveWorkspaceDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        openOptionsInTemporaryFolder();
        ApplicationOptions::instance()->set("workspace_dir", _Dir.path() + "/");
        _Previous = UserAccountsManager::instance()->getCurrentAccount();
        UserAccountsManager::instance()->setCurrentAccount(std::make_shared<UserAccount>("jan", "", false, "jan"));
        _Workspace->setParam("show_save_dialog", "1");
        _Workspace->setParam("autosave", "0");
    }
    void TearDown() override
    {
        UserAccountsManager::instance()->setCurrentAccount(_Previous);
        _Workspace->setParam("show_save_dialog", "1");
        _Workspace->setParam("autosave", "0");
    }
    std::string file() const { return _Dir.file("jan.dzworkspace"); }

    TempDir _Dir;
    UserAccountPtr _Previous;
    std::shared_ptr<Workspace> _Workspace = Workspace::instance();
};

TEST_F(SaveWorkspaceDialogTest, Form)
{
    SaveWorkspaceDialog dialog;
    EXPECT_EQ(dialog.objectName(), "SaveWorkspaceDialog");
    EXPECT_EQ(dialog.size(), QSize(313, 101));
    EXPECT_EQ(dialog.windowTitle(), "Dazorez");
    expectFormItems(dialog, {
                                {"gridLayout", "QGridLayout", nullptr},
                                {"label", "QLabel", "Przestrzeń robocza została zmieniona. Czy chcesz ją zapisac?"},
                                {"rememberCheckBox", "QCheckBox", "Zapamietaj wybór i nie pytaj ponownie."},
                                {"yesPushButton", "QPushButton", "Tak"},
                                {"noPushButton", "QPushButton", "Nie"},
                            });
    EXPECT_TRUE(dialog.yesPushButton->isDefault());
    EXPECT_FALSE(dialog.rememberCheckBox->isChecked());
    dialog.show();
    saveScreenshot(dialog, "SaveWorkspaceDialog");
    int row, column, rowSpan, columnSpan;
    dialog.gridLayout->getItemPosition(dialog.gridLayout->indexOf(dialog.noPushButton), &row, &column, &rowSpan,
                                       &columnSpan);
    EXPECT_EQ((std::vector<int>{row, column, rowSpan, columnSpan}), (std::vector<int>{2, 2, 1, 1}));
    dialog.gridLayout->getItemPosition(dialog.gridLayout->indexOf(dialog.label), &row, &column, &rowSpan,
                                       &columnSpan);
    EXPECT_EQ((std::vector<int>{row, column, rowSpan, columnSpan}), (std::vector<int>{0, 0, 1, 3}));
}

TEST_F(SaveWorkspaceDialogTest, Answers)
{
    struct Case {
        bool yes;
        bool remember;
        bool written;
        const char* showSaveDialog;
        const char* autosave;
        int result;
    };
    const Case cases[] = {
        {true, true, true, "0", "1", QDialog::Accepted},
        {true, false, true, "1", "0", QDialog::Accepted},
        {false, false, false, "1", "0", QDialog::Rejected},
        {false, true, false, "0", "0", QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.yes << c.remember);
        QFile::remove(QString::fromStdString(file()));
        _Workspace->setParam("show_save_dialog", "1");
        _Workspace->setParam("autosave", "0");
        SaveWorkspaceDialog dialog;
        dialog.rememberCheckBox->setChecked(c.remember);
        QTest::mouseClick(c.yes ? dialog.yesPushButton : dialog.noPushButton, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), c.result);
        EXPECT_EQ(_Workspace->getParam<std::string>("show_save_dialog"), c.showSaveDialog);
        EXPECT_EQ(_Workspace->getParam<std::string>("autosave"), c.autosave);
        const std::string text = readFile(file());
        EXPECT_EQ(!text.empty(), c.written);
        if (c.written) {
            EXPECT_NE(text.find(std::string("<DzParam name=\"autosave\" value=\"") + c.autosave + "\"/>"),
                      std::string::npos);
            EXPECT_NE(text.find(std::string("<DzParam name=\"show_save_dialog\" value=\"") + c.showSaveDialog
                                + "\"/>"),
                      std::string::npos);
        }
    }
}

} // namespace
