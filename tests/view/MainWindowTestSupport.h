#pragma once

#include "view/MainWindow.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "utilities/ApplicationOptions.h"

#include "support/TempDir.h"

#include <QSize>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Dazorez::Testing {

// A main window that records what its idle pass and its slots hand on, where the real work
// comes with pages that have no widgets yet.
class RecordingWindow : public MainWindow
{
public:
    using MainWindow::idleFunction;
    using MainWindow::showHelp;
    using MainWindow::showSettingsDialog;

    std::vector<std::string> calls;
    std::vector<int> statuses;
    std::vector<DataTablePtr> indices;
    std::vector<std::string> eods;
    std::vector<std::string> selections;
    int shareLists = 0;
    int newConnectLists = 0;
    int etfLists = 0;
    int futuresLists = 0;

    bool hasHandler(const std::string& typeId) const { return m_handlers.count(typeId) == 1; }
    std::vector<std::string> handlerTypes() const
    {
        std::vector<std::string> types;
        for (const auto& handler : m_handlers)
            types.push_back(handler.first);
        return types;
    }

    void switchOfflineMode() override { calls.push_back("switchOfflineMode"); }
    void showAboutDialog() override { calls.push_back("showAboutDialog"); }
    void showLogDialog() override
    {
        calls.push_back("showLogDialog");
        MainWindow::showLogDialog();
    }
    void showCleanUpDatabaseDialog() override { calls.push_back("showCleanUpDatabaseDialog"); }
    void toggleFullscreenMode() override { calls.push_back("toggleFullscreenMode"); }
    void toggleDazorezBar() override { calls.push_back("toggleDazorezBar"); }
    void showDazorezBarOptions() override { calls.push_back("showDazorezBarOptions"); }
    void showSettingsDialog(int tabIndex) override { calls.push_back("showSettingsDialog " + std::to_string(tabIndex)); }
    void showCreateAccountDialog() override { calls.push_back("showCreateAccountDialog"); }
    void downloadAllTaData() override { calls.push_back("downloadAllTaData"); }
    void showExportDataDialog() override { calls.push_back("showExportDataDialog"); }
    void showImportDataDialog() override { calls.push_back("showImportDataDialog"); }
    void openManual() override { calls.push_back("openManual"); }
    void openTutorial() override { calls.push_back("openTutorial"); }
    void editSetsListDialog() override { calls.push_back("editSetsListDialog"); }
    void focusQuickSearch() override { calls.push_back("focusQuickSearch"); }
    void undoTaOperation() override { calls.push_back("undoTaOperation"); }
    void showHelp(QString topic, QString section) override
    {
        calls.push_back("showHelp " + topic.toStdString() + "|" + section.toStdString());
    }
    void selectShareListItem(const std::string& name, const std::string& ticker, const std::string& source) override
    {
        calls.push_back("selectShareListItem " + name + "|" + ticker + "|" + source);
    }

    void updateShareListWidget(DataTablePtr data, bool updateOtherList) override { ++shareLists; }
    void updateIndicesListWidget(DataTablePtr data) override { indices.push_back(data); }
    void updateNewConnectShareListWidget(DataTablePtr) override { ++newConnectLists; }
    void updateEtfListWidget(DataTablePtr) override { ++etfLists; }
    void updateFuturesListWidget(DataTablePtr) override { ++futuresLists; }

    // What closing ran, in place of the modal dialogs.
    std::vector<std::string> closing;

protected:
    void execSaveWorkspaceDialog() override { closing.push_back("save dialog"); }
    void runAutoBackup(bool ask) override { closing.push_back(ask ? "backup dialog" : "backup"); }
    void execLoginDialog() override { calls.push_back("login dialog"); }
    void setConnectionStatus(int status) override { statuses.push_back(status); }
    void reloadIfSelected(const std::string& name) override { eods.push_back(name); }
    void selectOnIdle(const std::string& name) override { selections.push_back(name); }
};

// A main window whose pages work as in the program. It records the selections of the instrument
// list (passing them on unless told not to) and the help topics asked for, and runs no dialog of
// closing.
class PageWindow : public MainWindow
{
public:
    void shareListSelectionChanged(bool downloadData) override
    {
        selections.push_back(downloadData);
        if (passSelections)
            MainWindow::shareListSelectionChanged(downloadData);
    }
    void showHelp(QString topic, QString section) override
    {
        helpTopics.push_back(topic.toStdString() + "|" + section.toStdString());
    }

    std::vector<bool> selections;
    std::vector<std::string> helpTopics;
    bool passSelections = true;

protected:
    void execSaveWorkspaceDialog() override {}
    void runAutoBackup(bool) override {}
    void setConnectionStatus(int) override {}
};

// A database and a settings file of the test's own, for windows that are initialised.
class MainWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A recording window, initialised over the test's database and options.
    std::unique_ptr<RecordingWindow> initializedWindow();
    // A page window over the test's database and options, offline, of the given size, whose share
    // list holds the given names and tickers, with the chart page in front; not shown yet.
    std::unique_ptr<PageWindow> chartPageWindow(const QSize& size,
                                                const std::vector<std::pair<std::string, std::string>>& shares);

    TempDir _Dir;
    std::shared_ptr<QuotationDataServer> _Database;
    std::shared_ptr<ApplicationOptions> _Options;
};

// Delivers what is queued for the receivers now, and what they post while they handle it, in
// passes without the time budget a main window sets: with it a pass that runs long (a busy
// machine, a sanitizer build) leaves the rest of an event for a later pass, after the test looked.
void deliverQueuedInWhole();

} // namespace Dazorez::Testing
