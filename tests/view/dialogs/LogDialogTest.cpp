#include "utilities/Clock.h"
#include "utilities/LogManager.h"
#include "view/dialogs/LogDialog.h"

#include "support/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <memory>

using namespace Dazorez;

namespace {

QStringList items(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

TEST(LogDialog, FormHasTheNamesTextsAndLayout)
{
    QWidget parent;
    LogDialog dialog(&parent);
    EXPECT_EQ("LogDialog", dialog.objectName());
    EXPECT_EQ(QSize(454, 331), dialog.size());
    EXPECT_EQ(QString::fromUtf8("Dazorez - Logi"), dialog.windowTitle());

    auto* tabs = dialog.findChild<QTabWidget*>("tabWidget");
    ASSERT_TRUE(tabs);
    ASSERT_EQ(2, tabs->count());
    EXPECT_EQ("tab", tabs->widget(0)->objectName());
    EXPECT_EQ("tab_2", tabs->widget(1)->objectName());
    EXPECT_EQ(QString::fromUtf8("Ogólne"), tabs->tabText(0));
    EXPECT_EQ(QString::fromUtf8("Aktualizacja danych"), tabs->tabText(1));
    EXPECT_EQ(0, tabs->currentIndex());

    auto* general = tabs->widget(0)->findChild<QListWidget*>("logsListWidget");
    auto* updates = tabs->widget(1)->findChild<QListWidget*>("updateDataListWidget");
    ASSERT_TRUE(general && updates);
    EXPECT_TRUE(general->alternatingRowColors());
    EXPECT_FALSE(updates->alternatingRowColors());

    auto* close = dialog.findChild<QPushButton*>("closePushButton");
    ASSERT_TRUE(close);
    EXPECT_EQ(QString::fromUtf8("Zamknij"), close->text());
    EXPECT_TRUE(close->isDefault());
    EXPECT_EQ("widget", close->parentWidget()->objectName());

    auto* outer = dialog.findChild<QGridLayout*>("gridLayout_2");
    ASSERT_TRUE(outer);
    EXPECT_EQ(0, outer->spacing());
    EXPECT_EQ(QMargins(5, 5, 5, 0), outer->contentsMargins());
    EXPECT_EQ(QMargins(0, 9, 0, 9), dialog.findChild<QGridLayout*>("gridLayout_3")->contentsMargins());
    EXPECT_EQ(QMargins(0, 0, 0, 0), dialog.findChild<QGridLayout*>("gridLayout")->contentsMargins());
    EXPECT_EQ(QMargins(0, 0, 0, 0), dialog.findChild<QGridLayout*>("gridLayout_4")->contentsMargins());

    // Tab order: the button, then the general list.
    EXPECT_EQ(general, close->nextInFocusChain());
}

TEST(LogDialog, ShowsBothEntryListsAndKeepsThemAcrossClosing)
{
    Testing::ScopedTimeZone zone("UTC");
    FixedClockScope clock(boost::posix_time::time_from_string("2014-03-02 09:05:03"));
    QWidget window;
    auto log = std::make_unique<LogManager>();

    // Entries gathered before the dialog exists wait in the lists.
    log->addEntry("Podłączono do: serwer A", LogManager::GeneralEntry);
    log->updateLogDialog();
    log->createLogDialog(&window);
    auto* dialog = dynamic_cast<LogDialog*>(log->logDialog());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(&window, dialog->parentWidget());
    log->createLogDialog(&window);
    EXPECT_EQ(dialog, log->logDialog());

    log->addEntry("LISTA AKCJI", LogManager::UpdateEntry);
    log->updateLogDialog();
    log->showLogDialog();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));

    auto* general = dialog->findChild<QListWidget*>("logsListWidget");
    auto* updates = dialog->findChild<QListWidget*>("updateDataListWidget");
    EXPECT_EQ(QStringList{QString::fromUtf8("09:05:03 02.03.2014      Podłączono do: serwer A")}, items(general));
    EXPECT_EQ(QStringList{"09:05:03 02.03.2014      LISTA AKCJI"}, items(updates));

    // An update with nothing new changes nothing.
    log->updateLogDialog();
    EXPECT_EQ(1, general->count());

    QTest::mouseClick(dialog->findChild<QPushButton*>("closePushButton"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    log->addEntry("drugi wpis", LogManager::GeneralEntry);
    log->updateLogDialog();
    log->showLogDialog();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(2, general->count());
    EXPECT_EQ(QString::fromUtf8("09:05:03 02.03.2014      drugi wpis"), general->item(1)->text());

    if (qEnvironmentVariableIsSet("DZ_SCREENSHOT_DIR"))
        dialog->grab().save(qEnvironmentVariable("DZ_SCREENSHOT_DIR") + "/log_dialog.png");

    // The log destroys a dialog that still exists, once.
    log.reset();
    EXPECT_TRUE(window.findChildren<LogDialog*>().isEmpty());
}

TEST(LogDialog, ParentWindowDestroyingTheDialogFirstIsHandled)
{
    LogManager log;
    {
        QWidget window;
        log.createLogDialog(&window);
        ASSERT_TRUE(log.logDialog());
    }
    EXPECT_EQ(nullptr, log.logDialog());
    log.addEntry("after", LogManager::GeneralEntry);
    EXPECT_NO_FATAL_FAILURE(log.updateLogDialog());
}
