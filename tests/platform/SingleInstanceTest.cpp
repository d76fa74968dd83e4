#include "platform/SingleInstance.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>

using namespace Dazorez;
using namespace Dazorez::Testing;

TEST(SingleInstance, LaterCopyIsRefusedAndReachesTheRunningOneUntilItEnds)
{
    TempDir dir;
    const QString folder = QString::fromStdString(dir.path());
    auto first = std::make_unique<SingleInstance>(folder);
    ASSERT_TRUE(first->claim());
    QSignalSpy requests(first.get(), &SingleInstance::showWindowsRequested);

    SingleInstance second(folder);
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(second.askRunningCopyToShowWindows());
    EXPECT_TRUE(requests.wait(30000));
    EXPECT_EQ(1, requests.count());

    first.reset();
    SingleInstance third(folder);
    EXPECT_TRUE(third.claim());
}

TEST(SingleInstance, LockAndSocketLeftByADeadCopyAreTakenOver)
{
    TempDir dir;
    const QString folder = QString::fromStdString(dir.path());
    SingleInstance instance(folder);
    // A process id that runs nothing, and a socket file that nobody listens on.
    writeFile(instance.lockFilePath().toStdString(), "2147483646\ndazorez\n\n");
    writeFile(instance.serverPath().toStdString(), "");

    ASSERT_TRUE(instance.claim());
    QSignalSpy requests(&instance, &SingleInstance::showWindowsRequested);
    SingleInstance later(folder);
    EXPECT_FALSE(later.claim());
    EXPECT_TRUE(later.askRunningCopyToShowWindows());
    EXPECT_TRUE(requests.wait(30000));
}

TEST(SingleInstance, AskingWhenNoCopyListensFailsAtOnce)
{
    TempDir dir;
    SingleInstance lonely(QString::fromStdString(dir.path()));
    // Given an hour to connect, it must not wait it out: with no server there is nothing to wait for.
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(lonely.askRunningCopyToShowWindows(3600 * 1000));
    EXPECT_LT(elapsed.elapsed(), 30000);
}
