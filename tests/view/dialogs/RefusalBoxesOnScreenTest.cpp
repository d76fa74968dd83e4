// Refusals as the user sees them, through the program's Qt boxes: the box is in front of the
// dialog that refused, fits the screen and says what is wrong.

#include "controller/dataserver/QuotationDataServer.h"
#include "platform/gui/QtMessageBoxPresenter.h"
#include "utilities/ApplicationOptions.h"
#include "view/dialogs/EditSetsListDialog.h"
#include "view/dialogs/FirstStartDialog.h"
#include "vuz/Engine.h"

#include "../charts/ChartDatabase.h"
#include "../support/Screenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <functional>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

struct BoxSeen
{
    bool shown = false;
    QString text;
    QWidget* owner = nullptr;
    bool modal = false;
    QRect frame;
};

// Runs the action with the Qt boxes in force; the first box it shows is noted, saved to the
// screenshot folder when one is asked for, and closed with its OK.
BoxSeen firstBoxOf(const std::function<void()>& action, const QString& screenshot)
{
    const auto previous = SystemMessageBox::setPresenter(std::make_shared<QtMessageBoxPresenter>());
    BoxSeen seen;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible())
                continue;
            watcher.stop();
            seen.shown = true;
            seen.text = box->text().remove(QChar(0x200B));
            seen.owner = box->parentWidget();
            seen.modal = box->isModal();
            seen.frame = box->frameGeometry();
            saveScreenIfAsked(screenshot);
            box->button(QMessageBox::Ok)->click();
            return;
        }
    });
    // Only a hang guard: a box left open fails the test below.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                box->done(0);
    });
    watcher.start(20);
    guard.start(10000);
    action();
    SystemMessageBox::setPresenter(previous);
    return seen;
}

void deliver()
{
    for (int pass = 0; pass < 5; ++pass)
        Vuz::Engine::instance()->processMessages();
}

} // namespace

TEST(RefusalBoxesOnScreen, ALongSetNameIsRefusedInABoxThatFitsTheScreen)
{
    QuotationDataServer& server = test::chartDatabase();
    EditSetsListDialog editor;
    editor.setModal(true);
    editor.show();
    const int before = server.getSets()->size();
    editor.nameLineEdit->setText(QString(10000, 'x'));
    const BoxSeen seen = firstBoxOf([&] { editor.addPushButton->click(); }, QStringLiteral("long-set-name-refused"));
    deliver();
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(QString::fromUtf8("Nazwa może mieć najwyżej 16 znaków."), seen.text);
    EXPECT_EQ(&editor, seen.owner);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(seen.frame)) << seen.frame.width();
    EXPECT_EQ(before, server.getSets()->size());
}

TEST(RefusalBoxesOnScreen, TheWizardNamesTheRefusedCommissionOverItsPortfolioPage)
{
    const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
    for (const char* key : {"commission", "min_commission", "daytrading_commission", "min_daytrading_commission",
                            "futures_commission", "futures_daytrading_commission", "tax"})
        if (!options->contains(key))
            options->set(key, "5");
    options->set("commission", "0.39");
    FirstStartDialog wizard;
    wizard.setModal(true);
    wizard.show();
    wizard.startNextPushButton->click();
    wizard.step1NextPushButton->click();
    wizard.commissionLineEdit->setText(QStringLiteral("abc"));
    const BoxSeen seen =
        firstBoxOf([&] { wizard.step2NextPushButton->click(); }, QStringLiteral("wizard-commission-refused"));
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(QString::fromUtf8("Niepoprawna wartość prowizji.\nPole: Prowizje akcje, Kupno/Sprzedaż (%)."), seen.text);
    EXPECT_EQ(2, wizard.tabWidget->currentIndex());
}
