#include "platform/gui/QtMessageBoxPresenter.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <thread>

using namespace Dazorez;

namespace {

QMessageBox* visibleBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

struct BoxSeen
{
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool topmost = false;
    bool owned = true;
    bool modal = true;
};

// Plays the user: watches for the box on the GUI thread (also inside the box's own event loop),
// notes what it shows and presses a button.
class BoxAnswerer
{
public:
    explicit BoxAnswerer(QMessageBox::StandardButton press) : _Press(press)
    {
        QObject::connect(&_Timer, &QTimer::timeout, [this] { answer(); });
        _Timer.start(10);
    }
    bool answered() const { return _Answered; }
    const BoxSeen& seen() const { return _Seen; }

private:
    void answer()
    {
        QMessageBox* box = visibleBox();
        if (!box || _Answered)
            return;
        _Answered = true;
        _Timer.stop();
        _Seen.title = box->windowTitle();
        _Seen.text = box->text();
        _Seen.icon = box->icon();
        _Seen.buttons = box->standardButtons();
        _Seen.topmost = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        _Seen.owned = box->parentWidget() != nullptr;
        _Seen.modal = box->isModal();
        if (qEnvironmentVariableIsSet("DZ_SCREENSHOT_DIR"))
            box->grab().save(qEnvironmentVariable("DZ_SCREENSHOT_DIR") + "/message_box_" + box->windowTitle().left(10) + ".png");
        box->button(_Press)->click();
    }

    QMessageBox::StandardButton _Press;
    QTimer _Timer;
    bool _Answered = false;
    BoxSeen _Seen;
};

// Runs the GUI thread's events until the worker has its answer.
void waitFor(const std::atomic<bool>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done.load() && timer.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

TEST(QtMessageBoxPresenter, ShowsATopmostOwnerlessBoxOnTheGuiThread)
{
    SystemMessageBoxContent question = SystemMessageBox::questionContent(SystemMessageBox::NoInternetConnection);
    BoxAnswerer yes(QMessageBox::Yes);
    EXPECT_TRUE(QtMessageBoxPresenter().present(question));
    ASSERT_TRUE(yes.answered());
    BoxSeen seen = yes.seen();
    EXPECT_EQ("Dazorez Update", seen.title);
    EXPECT_EQ(QString::fromStdString(question.text), seen.text);
    EXPECT_EQ(QMessageBox::Question, seen.icon);
    EXPECT_EQ(QMessageBox::Yes | QMessageBox::No, seen.buttons);
    EXPECT_TRUE(seen.topmost);
    EXPECT_FALSE(seen.owned);
    EXPECT_FALSE(seen.modal);

    BoxAnswerer ok(QMessageBox::Ok);
    QtMessageBoxPresenter().present(SystemMessageBox::criticalContent("pierwsza\ndruga"));
    ASSERT_TRUE(ok.answered());
    seen = ok.seen();
    EXPECT_EQ(QString::fromUtf8("Dazorez krytyczny błąd programu"), seen.title);
    EXPECT_EQ("pierwsza\ndruga", seen.text);
    EXPECT_EQ(QMessageBox::Critical, seen.icon);
    EXPECT_EQ(QMessageBox::StandardButtons(QMessageBox::Ok), seen.buttons);
}

TEST(QtMessageBoxPresenter, AnotherThreadHandsTheBoxToTheGuiThreadAndWaits)
{
    for (const bool yes : {false, true}) {
        BoxAnswerer answerer(yes ? QMessageBox::Yes : QMessageBox::No);
        std::atomic<bool> done{false};
        std::atomic<int> answer{-1};
        std::thread worker([&] {
            answer = QtMessageBoxPresenter().present(SystemMessageBox::questionContent(0)) ? 1 : 0;
            done = true;
        });
        waitFor(done);
        worker.join();
        ASSERT_TRUE(answerer.answered());
        EXPECT_EQ("Dazorez Update", answerer.seen().title);
        EXPECT_EQ(yes ? 1 : 0, answer.load());
    }
}

// The boxes of the program's dialogs: modal over the dialog that asks, No the default of a
// question unless the caller chooses Yes, and an extra button that answers like Yes.
TEST(QtMessageBoxPresenter, DialogBoxIsModalOverTheDialogWithItsDefaultAndAnActionButton)
{
    QDialog owner;
    owner.setModal(true);
    owner.show();
    QApplication::setActiveWindow(&owner);

    SystemMessageBoxContent question;
    question.title = "Dazorez";
    question.text = "Czy na pewno?";
    question.icon = SystemMessageBoxContent::Icon::Information;
    question.buttons = SystemMessageBoxContent::Buttons::YesNo;
    question.ofProgramWindow = true;
    const struct
    {
        bool chooseYes;
        QMessageBox::StandardButton expected;
    } defaults[] = {{false, QMessageBox::No}, {true, QMessageBox::Yes}};
    for (const auto& d : defaults) {
        SCOPED_TRACE(d.chooseYes ? "Yes chosen" : "left as it is");
        SystemMessageBoxContent asked = question;
        if (d.chooseYes)
            asked.defaultButton = SystemMessageBoxContent::DefaultButton::Yes;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QTimer::singleShot(50, [&defaultButton] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            defaultButton = box->standardButton(box->defaultButton());
            // Return presses the default button.
            QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_EQ(d.chooseYes, QtMessageBoxPresenter().present(asked));
        EXPECT_EQ(d.expected, defaultButton);
    }

    SystemMessageBoxContent critical = question;
    critical.icon = SystemMessageBoxContent::Icon::Error;
    critical.buttons = SystemMessageBoxContent::Buttons::Ok;
    critical.actionButton = "Ustawienia sieciowe...";
    for (const bool pressAction : {true, false}) {
        QString actionText;
        QWidget* parent = nullptr;
        bool modal = false;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QTimer::singleShot(50, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            parent = box->parentWidget();
            modal = box->isModal();
            icon = box->icon();
            for (QAbstractButton* button : box->buttons()) {
                if (box->buttonRole(button) == QMessageBox::ActionRole)
                    actionText = button->text();
            }
            for (QAbstractButton* button : box->buttons()) {
                const bool isAction = box->buttonRole(button) == QMessageBox::ActionRole;
                if (isAction == pressAction) {
                    button->click();
                    break;
                }
            }
        });
        EXPECT_EQ(pressAction, QtMessageBoxPresenter().present(critical));
        EXPECT_EQ(QStringLiteral("Ustawienia sieciowe..."), actionText);
        EXPECT_EQ(&owner, parent);
        EXPECT_TRUE(modal);
        EXPECT_EQ(QMessageBox::Critical, icon);
    }
}

// A text with a word far wider than the screen (a long name typed without a space) wraps inside
// the box instead of running past its edge.
TEST(QtMessageBoxPresenter, AnUnbrokenLongWordWrapsWithinTheBox)
{
    const std::string word(3000, 'x');
    for (const bool ofDialog : {false, true}) {
        SCOPED_TRACE(ofDialog ? "box of a dialog" : "system box");
        SystemMessageBoxContent box;
        box.title = "Dazorez";
        box.text = "Nazwa \"" + word + "\" jest już używana.";
        box.icon = SystemMessageBoxContent::Icon::Information;
        box.ofProgramWindow = ofDialog;
        int boxWidth = 0;
        int lines = 0;
        QString shown;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            QMessageBox* message = visibleBox();
            if (!message)
                return;
            watcher.stop();
            auto* label = message->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            boxWidth = message->width();
            lines = label->height() / label->fontMetrics().lineSpacing();
            shown = label->text();
            message->button(QMessageBox::Ok)->click();
        });
        watcher.start(10);
        QtMessageBoxPresenter().present(box);
        const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
        EXPECT_GT(boxWidth, 0);
        EXPECT_LE(boxWidth, screenWidth);
        // 3000 characters in a box narrower than the screen take many lines.
        EXPECT_GE(lines, 3000 * QFontMetrics(QApplication::font()).averageCharWidth() / screenWidth);
        // Every character is shown, in order; only invisible break opportunities are added.
        EXPECT_EQ(QString::fromStdString(box.text), QString(shown).remove(QChar(0x200B)));
    }
}

// Under a short text a box is as narrow as its text and button, and the window manager cut its
// title to "D… ez": every kind of box leaves room for its title in bold beside the frame's icon and
// three buttons of a usual title bar (some 28 pixels each, 8 apart).
TEST(QtMessageBoxPresenter, EveryBoxIsWideEnoughForItsTitle)
{
    QDialog owner;
    owner.setModal(true);
    owner.show();
    QApplication::setActiveWindow(&owner);

    SystemMessageBoxContent box;
    box.title = "Dazorez";
    box.text = "Hasła są różne.";
    box.icon = SystemMessageBoxContent::Icon::Information;
    box.buttons = SystemMessageBoxContent::Buttons::Ok;
    struct Kind
    {
        const char* name;
        bool ofProgramWindow;
        SystemMessageBoxContent::Buttons buttons;
    };
    for (const Kind& kind : {Kind{"ownerless", false, SystemMessageBoxContent::Buttons::Ok},
                             Kind{"over a dialog", true, SystemMessageBoxContent::Buttons::Ok},
                             Kind{"three answers", true, SystemMessageBoxContent::Buttons::YesNoCancel}}) {
        SCOPED_TRACE(kind.name);
        SystemMessageBoxContent asked = box;
        asked.ofProgramWindow = kind.ofProgramWindow;
        asked.buttons = kind.buttons;
        int width = 0;
        int needed = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QMessageBox* shown = visibleBox();
            if (!shown || width)
                return;
            width = shown->width();
            QFont bold = shown->font();
            bold.setBold(true);
            needed = QFontMetrics(bold).horizontalAdvance(shown->windowTitle()) + 4 * (28 + 8);
            shown->reject();
        });
        timer.start(10);
        QtMessageBoxPresenter().answer(asked);
        ASSERT_GT(width, 0);
        EXPECT_GE(width, needed);
    }
}
