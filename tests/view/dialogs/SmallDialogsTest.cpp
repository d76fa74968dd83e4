// The busy dialog of the search and the about dialog.

#include "view/dialogs/AboutDzDialog.h"
#include "view/dialogs/ThrobberDialog.h"

#include "../AccountDialogFixture.h"
#include "../FormCheck.h"

#include "support/ContractViolation.h"
#include "support/TempDir.h"
#include "vuz/Engine.h"
#include "vuz/Sender.h"
#include "vuz/events/Messages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMovie>
#include <QSignalSpy>
#include <QTest>

#include <thread>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// The dialogs read their images from ./data/images of the working folder, as the program does.
class SmallDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override { QDir().mkpath(QString::fromStdString(_Dir.file("data/images"))); }

    void provideImage(const char* name)
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(DZ_TEST_SOURCE_DIR "/../resources/data/images/") + name,
                                QString::fromStdString(_Dir.file(std::string("data/images/") + name))));
    }

    TempDir _Dir;
    ScopedCurrentDir _Current{_Dir.path()};
};

class ProgressPoster : public Vuz::Sender
{
};

} // namespace

// ----- The busy dialog -----

TEST_F(SmallDialogsTest, BusyDialogForm)
{
    provideImage("red_big_throbber.gif");
    ThrobberDialog dialog(nullptr, Qt::FramelessWindowHint);
    EXPECT_EQ(u("Dazorez - Pobieranie"), dialog.windowTitle());
    EXPECT_EQ(QSize(137, 139), dialog.size());
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    expectFormItems(dialog, {
        {"frame", "QFrame", nullptr},
        {"titleLabel", "QLabel", "Proszę czekać..."},
        {"loadingAnimationLabel", "QLabel", ""},
        {"progressBar", "QProgressBar", nullptr},
        {"cancelPushButton", "QPushButton", "Przerwij"},
    });
    // Designed at 24, emptied at once.
    EXPECT_EQ(0, dialog.progressBar->value());
    EXPECT_FALSE(dialog.progressBar->isTextVisible());
    EXPECT_EQ(10, dialog.progressBar->maximumHeight());
    EXPECT_TRUE(dialog.cancelPushButton->isFlat());
    EXPECT_EQ(46, dialog.cancelPushButton->maximumWidth());
    EXPECT_EQ(QSize(60, 60), dialog.loadingAnimationLabel->minimumSize());
    EXPECT_EQ(11, dialog.titleLabel->font().pointSize());
    EXPECT_TRUE(dialog.titleLabel->font().bold());
    // The animation runs only while the dialog is shown.
    ASSERT_NE(nullptr, dialog.loadingAnimationLabel->movie());
    EXPECT_EQ(QMovie::NotRunning, dialog.loadingAnimationLabel->movie()->state());
    dialog.setText(u("Wyszukiwanie..."));
    EXPECT_EQ(u("Wyszukiwanie..."), dialog.titleLabel->text());
    dialog.show();
    EXPECT_EQ(QMovie::Running, dialog.loadingAnimationLabel->movie()->state());
    saveScreenshot(dialog, "ThrobberDialog");
    dialog.hide();
    EXPECT_EQ(QMovie::NotRunning, dialog.loadingAnimationLabel->movie()->state());
}

TEST_F(SmallDialogsTest, BusyDialogCancelsOncePerClickAndStaysOpen)
{
    ThrobberDialog dialog;
    QSignalSpy cancels(&dialog, &ThrobberDialog::cancel);
    dialog.show();
    QTest::mouseClick(dialog.cancelPushButton, Qt::LeftButton);
    EXPECT_EQ(1, cancels.count());
    QTest::mouseClick(dialog.cancelPushButton, Qt::LeftButton);
    EXPECT_EQ(2, cancels.count());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(SmallDialogsTest, BusyDialogFollowsProgressPostedFromAWorker)
{
    ThrobberDialog dialog;
    dialog.initialize("SearchThrobber");
    dialog.show();
    const auto post = [](int current, int total) {
        std::thread worker([current, total] {
            ProgressPoster().postMessage(std::make_shared<MsgProgressChanged>(current, total), "SearchThrobber");
        });
        worker.join();
        Vuz::Engine::instance()->processMessages();
    };
    post(1, 40);
    EXPECT_EQ(1, dialog.progressBar->value());
    EXPECT_EQ(40, dialog.progressBar->maximum());
    post(40, 40);
    EXPECT_EQ(40, dialog.progressBar->value());
    // A next search with more instruments than the bar's old maximum: the bar shows it at once.
    dialog.hide();
    dialog.show();
    EXPECT_EQ(0, dialog.progressBar->value());
    EXPECT_EQ(40, dialog.progressBar->maximum());
    post(55, 120);
    EXPECT_EQ(55, dialog.progressBar->value());
    EXPECT_EQ(120, dialog.progressBar->maximum());
    // A hidden dialog's bar moves too: it stays registered.
    dialog.hide();
    post(60, 120);
    EXPECT_EQ(60, dialog.progressBar->value());
}

TEST_F(SmallDialogsTest, BusyDialogIsNamedOnceWithAName)
{
    ThrobberDialog unnamed;
    expectContractViolation([&] { unnamed.initialize(""); }, "Name cannot be empty string.", "vuz/ReceiverBase");
    ThrobberDialog dialog;
    dialog.initialize("SearchThrobber");
    expectContractViolation([&] { dialog.initialize("SearchThrobber2"); }, "Receiver name is already set.",
                            "vuz/ReceiverBase");
}

// ----- The about dialog -----

TEST_F(SmallDialogsTest, AboutDialogFormAndIcon)
{
    provideImage("dz_icon.png");
    AboutDzDialog dialog;
    EXPECT_EQ(u("O Dazorez"), dialog.windowTitle());
    EXPECT_EQ(QSize(516, 471), dialog.size());
    expectFormItems(dialog, {
        {"iconLabel", "QLabel", nullptr},
        {"label", "QLabel", nullptr},
        {"plainTextEdit", "QPlainTextEdit", nullptr},
        {"exitPushButton", "QPushButton", "&Zamknij"},
    });
    EXPECT_EQ(u("Zamknij okno \"O Dazorez\""), dialog.exitPushButton->toolTip());
    EXPECT_TRUE(dialog.label->openExternalLinks());
    EXPECT_TRUE(dialog.label->wordWrap());
    EXPECT_EQ(185, dialog.label->maximumHeight());
    const QString about = dialog.label->text();
    EXPECT_TRUE(about.contains(u("Wersja 0.9.4.343"))) << about.toStdString();
    EXPECT_TRUE(about.contains(u("Dazorez jest programem wspomagającym przeprowadzanie analizy technicznej spółek")));
    EXPECT_TRUE(dialog.plainTextEdit->isReadOnly());
    EXPECT_EQ(150, dialog.plainTextEdit->maximumHeight());
    const QString notices = dialog.plainTextEdit->toPlainText();
    for (const char* part : {"Wykorzystano bibliotekę Qt:", "Wykorzystano bibliotekę Qwt:", "Qwt License",
                             "Wykorzystano blibilotkę SQLite:", "May you do good and not evil."})
        EXPECT_TRUE(notices.contains(u(part))) << part;
    EXPECT_TRUE(notices.startsWith(u("Wykorzystano bibliotekę Qt:\n\nQt library available under Lesser General Public "
                                     "License (LGPL) version 2.1 (")));
    ASSERT_NE(nullptr, dialog.iconLabel->pixmap());
    EXPECT_EQ(QSize(128, 128), dialog.iconLabel->pixmap()->size());

    dialog.show();
    saveScreenshot(dialog, "AboutDzDialog");
    // "&Zamknij" only hides it; showing it again brings back the same dialog.
    dialog.exitPushButton->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    dialog.show();
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(SmallDialogsTest, AboutDialogOpensWithoutItsIcon)
{
    AboutDzDialog dialog;
    EXPECT_TRUE(dialog.iconLabel->pixmap() == nullptr || dialog.iconLabel->pixmap()->isNull());
    dialog.show();
    EXPECT_TRUE(dialog.isVisible());
}
