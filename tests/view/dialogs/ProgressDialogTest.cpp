#include "network/DownloadThreads.h"
#include "view/dialogs/ProgressDialog.h"
#include "vuz/Engine.h"
#include "vuz/events/ServiceEvents.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <thread>

using namespace Dazorez;

namespace {

void postProgress(int current, int total, const char* step)
{
    Vuz::Engine::instance()->postEvent(makeEvtProgressChanged(new EvtProgressChanged(current, total, step)));
}

} // namespace

TEST(ProgressDialogTest, FirstPassReplacesTheFormsValuesWithEmptyBarsAndLabel)
{
    {
        ProgressDialog dialog;
        EXPECT_EQ(QStringLiteral("Dazorez - Pobieranie danych"), dialog.windowTitle());
        EXPECT_EQ(24, dialog.mainProgressBar->value());
        EXPECT_EQ(24, dialog.subProgressBar->value());
        EXPECT_TRUE(Vuz::Engine::instance()->isRegistered(ProgressDialog::ReceiverName));
        dialog.show();

        dialog.idleFunction();

        EXPECT_EQ(0, dialog.mainProgressBar->value());
        EXPECT_EQ(0, dialog.subProgressBar->value());
        EXPECT_TRUE(dialog.label->text().isEmpty());
        EXPECT_TRUE(dialog.isVisible());
    }
    // Gone from the engine with the dialog: no later pass delivers to it.
    EXPECT_FALSE(Vuz::Engine::instance()->isRegistered(ProgressDialog::ReceiverName));
    postProgress(1, 2, "ParseXmlData");
    Vuz::Engine::instance()->processMessages();
}

TEST(ProgressDialogTest, ClosesAtOneHundredEvenWithoutDoneAndWhenDoneAtAnyValue)
{
    struct Case
    {
        int mainProgress;
        bool done;
        bool closes;
    };
    const Case cases[] = {{100, false, true}, {130, false, true}, {99, false, false}, {0, true, true}, {42, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mainProgress) + (c.done ? " done" : ""));
        ProgressDialog dialog;
        dialog.show();
        dialog.progress()->setMainProgress(c.mainProgress);
        dialog.progress()->setCaption("Pobieranie notowań...");
        if (c.done)
            dialog.progress()->setDone();

        dialog.idleFunction();

        EXPECT_EQ(!c.closes, dialog.isVisible());
        EXPECT_EQ(QStringLiteral("Pobieranie notowań..."), dialog.label->text());
        if (c.mainProgress <= 100) {
            EXPECT_EQ(c.mainProgress, dialog.mainProgressBar->value());
        }
    }
}

TEST(ProgressDialogTest, ModalRunEndsWhenAnotherThreadReportsDone)
{
    ProgressDialog dialog;
    std::thread driver([progress = dialog.progress()] {
        for (int value : {4, 9, 61, 95}) {
            progress->setMainProgress(value);
            progress->setCaption("Pobieranie listy walorów...");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        progress->setDone();
    });
    // A dialog that never closes would hold the test until this ends it, too late.
    QTimer::singleShot(20000, &dialog, &QDialog::reject);
    QElapsedTimer clock;
    clock.start();

    dialog.exec();

    driver.join();
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(95, dialog.mainProgressBar->value());
    EXPECT_EQ(QStringLiteral("Pobieranie listy walorów..."), dialog.label->text());
}

TEST(ProgressDialogTest, LowerBarFollowsOnlyTheReplyReadersParseXmlDataSteps)
{
    struct Case
    {
        const char* step;
        int current;
        int total;
        int lowerBar;
    };
    const Case cases[] = {
        {"ParseXmlData", 3, 8, 37},         {"ParseXmlData", 8, 8, 100},
        {"GroupedParseXmlData", 3, 8, 50},  {"InformationSet", 3, 8, 50},
        {"ParseXmlData", 5, 0, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.step) + " " + std::to_string(c.current) + "/" + std::to_string(c.total));
        ProgressDialog dialog;
        postProgress(1, 2, "ParseXmlData");
        dialog.idleFunction();
        ASSERT_EQ(50, dialog.subProgressBar->value());

        postProgress(c.current, c.total, c.step);
        dialog.idleFunction();

        EXPECT_EQ(c.lowerBar, dialog.subProgressBar->value());
        EXPECT_EQ(0, dialog.mainProgressBar->value());
    }
}
