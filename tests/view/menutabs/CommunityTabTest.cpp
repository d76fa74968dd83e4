// The community page's chat against our test service: registering a nick, entering the chat,
// showing messages and users, sending, copying, and the chat timer of the main window. The clock
// stands at 13:45:10 of 12 May 2014 in Warsaw, the service's chat day.

#include "../MainWindowTestSupport.h"
#include "../charts/ChartDatabase.h"
#include "../support/Screenshot.h"
#include "support/TestService.h"

#include "network/ServerManager.h"
#include "utilities/Clock.h"
#include "view/menutabs/CommunityTab.h"
#include "view/widgets/AutoresizeTextEdit.h"
#include "vuz/Engine.h"
#include "vuz/events/Messages.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <optional>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const QString NickRefused = QString::fromUtf8("Nick może zawierać tylko litery (bez polskich znaków) oraz cyfry jego "
                                              "długoś musi wynosić między 3, a 16 znaków.");
const QString NickTaken = QString::fromUtf8("Podany nick jest już używany. Proszę wybrać inny.");
const QByteArray Chat = "/dazorez/service/chat/";

class CommunityTabTest : public MainWindowFixture
{
protected:
    static void SetUpTestSuite()
    {
        TestService::Options options;
        options.endDate = QStringLiteral("2014-05-12");
        _Service = std::make_unique<TestService>(options);
        ASSERT_TRUE(_Service->start()) << _Service->errorString().toStdString();
    }
    static void TearDownTestSuite() { _Service.reset(); }

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(_Service->resetChat());
        ASSERT_TRUE(_Service->clearFailures());
        ASSERT_TRUE(_Service->clearRequests());
        _Images.emplace();
        _Options->set("is_initialized", "true");
        _Window = initializedWindow();
        tab()->setServers(servers(true));
        // The engine's passes run as in the program, between the window's events.
        _Window->scheduleIdleFunction();
    }

    void TearDown() override
    {
        _Window.reset();
        MainWindowFixture::TearDown();
    }

    static std::shared_ptr<ServerManager> servers(bool trusted)
    {
        ServiceSettings settings;
        settings.hosts = {"127.0.0.1"};
        settings.port = _Service->port();
        settings.caFile = trusted ? _Service->caCertificatePath().toStdString() : std::string();
        return std::make_shared<ServerManager>(settings);
    }

    CommunityTab* tab() const { return _Window->optionsCommunityTab; }
    QTableWidget* messages() const { return _Window->chatMessageTableWidget; }

    std::vector<QByteArray> targets(const QByteArray& file) const
    {
        std::vector<QByteArray> found;
        for (const RecordedRequest& request : _Service->requests()) {
            if (request.path == Chat + file)
                found.push_back(request.target);
        }
        return found;
    }

    void enter(const char* nick = "Tester")
    {
        _Window->chatNickLineEdit->setText(QString::fromUtf8(nick));
        _Window->connectChatPushButton->click();
        ASSERT_TRUE(tab()->isConnected());
    }

    QString labelOf(int row) const
    {
        auto* label = qobject_cast<QLabel*>(messages()->cellWidget(row, 0));
        return label ? QTextDocumentFragment::fromHtml(label->text()).toPlainText() : QString();
    }
    AutoresizeTextEdit* textOf(int row) const { return qobject_cast<AutoresizeTextEdit*>(messages()->cellWidget(row, 1)); }
    // How many rows of the chat show the text.
    int timesShown(const QString& text) const
    {
        int found = 0;
        for (int row = 0; row < messages()->rowCount(); ++row)
            found += textOf(row) && textOf(row)->toPlainText() == text;
        return found;
    }
    // Polls on until a row shows the text, or the hang guard runs out.
    void waitUntilShown(const QString& text) const
    {
        QElapsedTimer waited;
        waited.start();
        while (timesShown(text) == 0 && waited.elapsed() < 30000)
            QTest::qWait(50);
    }

    // 13:45:10 in Warsaw (summer time, UTC+2).
    FixedClockScope _Clock{boost::posix_time::ptime(boost::gregorian::date(2014, 5, 12),
                                                    boost::posix_time::time_duration(11, 45, 10))};
    std::optional<test::InImagesFolder> _Images;
    std::unique_ptr<RecordingWindow> _Window;
    static std::unique_ptr<TestService> _Service;
};

std::unique_ptr<TestService> CommunityTabTest::_Service;

} // namespace

TEST_F(CommunityTabTest, NicksOutsideThreeToSixteenPlainLettersOrDigitsAreRefusedWithoutAsking)
{
    for (const char* nick : {"ab", "abcdefghijklmnopq", "Łukasz", "ab_cd", "ab cd", ""}) {
        SCOPED_TRACE(nick);
        _Window->chatNickLineEdit->setText(QString::fromUtf8(nick));
        _Window->connectChatPushButton->click();
        EXPECT_EQ(NickRefused, _Window->chatLoginErrorLabel->text());
        EXPECT_FALSE(_Window->chatLoginErrorLabel->isHidden());
        EXPECT_FALSE(tab()->isConnected());
    }
    EXPECT_TRUE(_Service->requests().isEmpty());
}

TEST_F(CommunityTabTest, ATakenNickOrAnyOtherReplyThanRegistredIsRefused)
{
    struct Case
    {
        const char* nick;
        const char* mode; // null: the service's own answer
    };
    for (const Case c : {Case{"Ania", nullptr}, Case{"Nowy", "registred_space"}}) {
        SCOPED_TRACE(c.nick);
        if (c.mode)
            ASSERT_TRUE(_Service->setChatReply(c.mode, 1));
        _Window->chatNickLineEdit->setText(c.nick);
        _Window->connectChatPushButton->click();
        EXPECT_EQ(NickTaken, _Window->chatLoginErrorLabel->text());
        EXPECT_FALSE(_Window->chatLoginErrorLabel->isHidden());
        EXPECT_FALSE(tab()->isConnected());
        EXPECT_TRUE(_Window->chatWidget->isHidden());
    }
}

TEST_F(CommunityTabTest, EnteringShowsTheChatWithTodaysMessagesByTheirTimeAndStartsTheTimer)
{
    ASSERT_TRUE(_Service->addChatMessage("Kupuję KGHM", "Darek", "2014-05-12 13:45:10"));
    _Window->chatNickLineEdit->setText("  Tester  ");
    _Window->connectChatPushButton->click();
    ASSERT_TRUE(tab()->isConnected());
    EXPECT_EQ(std::vector<QByteArray>({Chat + "register_chat_user.php?username=Tester"}), targets("register_chat_user.php"));
    const std::vector<QByteArray> fetches = targets("get_chat_messages.php");
    ASSERT_FALSE(fetches.empty());
    EXPECT_EQ(Chat + "get_chat_messages.php?date=2014-05-12&username=Tester&limit=200", fetches.front());

    EXPECT_TRUE(_Window->chatLogInWidget->isHidden());
    EXPECT_FALSE(_Window->chatWidget->isHidden());
    EXPECT_TRUE(_Window->chatLoginErrorLabel->isHidden());
    EXPECT_EQ(QString("Tester"), _Window->chatNickLabel->text());
    // Ania, Bartek, Celina and the new nick.
    EXPECT_EQ(QString("4"), _Window->chatUserNumberLabel->text());

    ASSERT_EQ(7, messages()->rowCount());
    const QString rows[][2] = {
        {"Dazorez:", QString::fromUtf8("Zostałeś podłączony do czata jako: Tester")},
        {"Dazorez:", QString::fromUtf8("Ilość uczestników czata: 4")},
        {"Dazorez:", QString::fromUtf8("Pobieranie ostatnich 200 wiadomości.")},
        {"~Ania:\n(09:01:00)", QString::fromUtf8("Dzień dobry wszystkim!")},
        {"~Bartek:\n(09:15:30)", QString::fromUtf8("Czy ktoś gra dziś na WIG20?")},
        {"~Celina:\n(10:02:10)", QString::fromUtf8("Zażółć gęślą jaźń – test polskich liter")},
        {"~Darek:\n(13:45:10)", QString::fromUtf8("Kupuję KGHM")},
    };
    for (int row = 0; row < 7; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(rows[row][0], labelOf(row).trimmed());
        ASSERT_NE(nullptr, textOf(row));
        EXPECT_EQ(rows[row][1], textOf(row)->toPlainText());
        EXPECT_TRUE(textOf(row)->isReadOnly());
    }
    EXPECT_TRUE(_Window->chatTimer().isActive());
    EXPECT_EQ(1000, _Window->chatTimer().interval());
}

TEST_F(CommunityTabTest, OlderMessagesShowTheirWholeDate)
{
    struct Case
    {
        const char* date;
        const char* shown;
    };
    for (const Case c : {Case{"2014-05-12 13:45:10", "13:45:10"}, Case{"2014-05-11 13:45:10", "2014-05-11 13:45:10"},
                         Case{"2013-05-12 08:00:00", "2013-05-12 08:00:00"}}) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(QString(c.shown), CommunityTab::formatMessageDate(c.date));
    }
}

TEST_F(CommunityTabTest, MessagesAndNicksHoldingMarkupAreShownAsTyped)
{
    ASSERT_TRUE(_Service->addChatMessage("<b>gruby</b> & <a href='x'>link</a>", "<i>Ewa</i>", "2014-05-12 13:00:00"));
    enter();
    const int last = messages()->rowCount() - 1;
    ASSERT_NE(nullptr, textOf(last));
    EXPECT_EQ(QString("<b>gruby</b> & <a href='x'>link</a>"), textOf(last)->toPlainText());
    EXPECT_EQ(QString("~<i>Ewa</i>:\n(13:00:00)"), labelOf(last).trimmed());
}

TEST_F(CommunityTabTest, UsersListShowsTheCountAndEachNickWithATilde)
{
    Vuz::Engine::instance()->postMessage(
        std::make_shared<MsgChatUsersListChanged>(3, std::vector<std::string>{"Ania", "Bartek", "Żaneta"}),
        "optionsCommunityTab");
    Vuz::Engine::instance()->processMessages();
    EXPECT_EQ(QString("3"), _Window->chatUserNumberLabel->text());
    QStringList items;
    for (int i = 0; i < _Window->chatUsersListWidget->count(); ++i)
        items << _Window->chatUsersListWidget->item(i)->text();
    EXPECT_EQ(QStringList({"~Ania", "~Bartek", QString::fromUtf8("~Żaneta")}), items);
}

TEST_F(CommunityTabTest, ASendGoesAsTypedInUtf8AndABlankOneNotAtAll)
{
    enter();
    ASSERT_TRUE(_Service->clearRequests());
    _Window->chatMessageLineEdit->setText("   ");
    _Window->sendChatMessagePushButton->click();
    EXPECT_TRUE(targets("send_chat_message.php").empty());
    EXPECT_EQ(QString("   "), _Window->chatMessageLineEdit->text());

    _Window->chatMessageLineEdit->setText(QString::fromUtf8("  Cześć & 50% zysku?  "));
    QTest::keyClick(_Window->chatMessageLineEdit, Qt::Key_Return);
    // The UTF-8 bytes of "ś" (C5 9B) and "ć" (C4 87) are escaped like the rest: the request line
    // carries printable ASCII only.
    EXPECT_EQ(std::vector<QByteArray>(
                  {Chat + "send_chat_message.php?username=Tester&message=%20%20Cze%C5%9B%C4%87%20%26%2050%25%20zysku%3F%20%20"}),
              targets("send_chat_message.php"));
    for (const RecordedRequest& request : _Service->requests()) {
        const QByteArray line = request.raw.left(request.raw.indexOf("\r\n"));
        for (const char c : line)
            EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << int(static_cast<unsigned char>(c)) << " in " << line.toStdString();
    }
    EXPECT_TRUE(_Window->chatMessageLineEdit->text().isEmpty());
    EXPECT_TRUE(tab()->isConnected());
    EXPECT_TRUE(_Window->chatTimer().isActive());
}

TEST_F(CommunityTabTest, AnUnconfirmedSendKeepsTheTextWithANoticeAndTheChatGoesOn)
{
    enter();
    const int rows = messages()->rowCount();
    ASSERT_TRUE(_Service->setChatReply("unconfirmed", 1));
    _Window->chatMessageLineEdit->setText("Halo");
    _Window->sendChatMessagePushButton->click();
    EXPECT_EQ(QString("Halo"), _Window->chatMessageLineEdit->text());
    ASSERT_EQ(rows + 1, messages()->rowCount());
    EXPECT_EQ(QString("Dazorez:"), labelOf(rows).trimmed());
    EXPECT_EQ(QString::fromUtf8("Nie udało się wysłać wiadomości — spróbuj ponownie."), textOf(rows)->toPlainText());
    EXPECT_TRUE(tab()->isConnected());
    EXPECT_TRUE(_Window->chatTimer().isActive());
    // Leaving the page and coming back keeps the chat running.
    _Window->optionsTabWidget->setCurrentWidget(_Window->optionsQuotationsTab);
    _Window->optionsTabWidget->setCurrentWidget(tab());
    EXPECT_TRUE(_Window->chatTimer().isActive());
    EXPECT_FALSE(_Window->chatWidget->isHidden());
}

// The service stored the message its error page refused (as a failing server may): when it comes
// back under the user's nick, the text kept for another try and the notice go, so that nothing is
// posted twice.
TEST_F(CommunityTabTest, AfterTheServiceFailedASendAndThePollingTheChatComesBackWithEveryMessageOnce)
{
    enter();
    _Window->optionsTabWidget->setCurrentWidget(tab());
    _Window->resize(1280, 800);
    _Window->show();
    const QString typed = QString::fromUtf8("Zażółć gęślą jaźń");
    const QString notice = QString::fromUtf8("Nie udało się wysłać wiadomości — spróbuj ponownie.");
    ASSERT_TRUE(_Service->setFailure(QString::fromLatin1(Chat + "send_chat_message.php"), TestService::ErrorPage, 1));
    ASSERT_TRUE(_Service->setFailure(QString::fromLatin1(Chat + "get_chat_messages.php"), TestService::ErrorPage, 3));
    const int rowsBefore = messages()->rowCount();
    _Window->chatMessageLineEdit->setText(typed);
    _Window->sendChatMessagePushButton->click();
    EXPECT_EQ(typed, _Window->chatMessageLineEdit->text());
    EXPECT_EQ(notice, textOf(messages()->rowCount() - 1)->toPlainText());
    QApplication::processEvents();
    saveScreenshot(*_Window, "CommunityTab-sendFailed");

    // Another user writes while the polling still fails; the messages come once the service
    // answers again, every one once, in the order of their dates.
    ASSERT_TRUE(_Service->addChatMessage(QString::fromUtf8("Już działa?"), "Ewa", "2014-05-12 13:50:00"));
    waitUntilShown(QString::fromUtf8("Już działa?"));
    ASSERT_EQ(1, timesShown(QString::fromUtf8("Już działa?")));
    // A few more polling cycles bring nothing twice.
    QTest::qWait(2500);
    QStringList texts;
    for (int row = rowsBefore; row < messages()->rowCount(); ++row)
        texts << textOf(row)->toPlainText();
    EXPECT_EQ(QStringList({typed, QString::fromUtf8("Już działa?")}), texts);
    EXPECT_EQ(QString("~Tester:"), labelOf(rowsBefore).section(QLatin1Char('\n'), 0, 0).trimmed());
    EXPECT_EQ(0, timesShown(notice));
    EXPECT_TRUE(_Window->chatMessageLineEdit->text().isEmpty());
    // Nothing is left to send again.
    _Window->sendChatMessagePushButton->click();
    EXPECT_EQ(1u, targets("send_chat_message.php").size());
    saveScreenshot(*_Window, "CommunityTab-recovered");
}

// A service that refused the message before storing it: the text stays with the notice, and
// "Wyślij" pressed again posts it, once.
TEST_F(CommunityTabTest, AMessageTheServiceRefusedIsSentAgainAndShownOnce)
{
    enter();
    const QString typed = QString::fromUtf8("Drugie podejście");
    const QString notice = QString::fromUtf8("Nie udało się wysłać wiadomości — spróbuj ponownie.");
    ASSERT_TRUE(_Service->setFailure(QString::fromLatin1(Chat + "send_chat_message.php"), TestService::Refuse, 1));
    _Window->chatMessageLineEdit->setText(typed);
    _Window->sendChatMessagePushButton->click();
    EXPECT_EQ(typed, _Window->chatMessageLineEdit->text());
    ASSERT_EQ(notice, textOf(messages()->rowCount() - 1)->toPlainText());

    _Window->sendChatMessagePushButton->click();
    EXPECT_TRUE(_Window->chatMessageLineEdit->text().isEmpty());
    EXPECT_EQ(2u, targets("send_chat_message.php").size());
    waitUntilShown(typed);
    EXPECT_EQ(1, timesShown(typed));
    // Polled on until a later message of another user comes: that brings it no second time; the
    // notice of the refusal stays.
    ASSERT_TRUE(_Service->addChatMessage(QString::fromUtf8("Widzę"), "Ewa", "2014-05-12 13:59:00"));
    waitUntilShown(QString::fromUtf8("Widzę"));
    ASSERT_EQ(1, timesShown(QString::fromUtf8("Widzę")));
    EXPECT_EQ(1, timesShown(typed));
    EXPECT_EQ(1, timesShown(notice));
}

TEST_F(CommunityTabTest, ASendWithoutConnectionRaisesTheSendError)
{
    enter();
    tab()->setServers(servers(false));
    _Window->chatMessageLineEdit->setText("Halo");
    try {
        tab()->sendChatMessage();
        FAIL() << "no error raised";
    } catch (const std::runtime_error& e) {
        const std::string prefix = "Nie udało się wysłać wiadomości. Spróbuj ponownie. Błąd: ";
        EXPECT_EQ(prefix, std::string(e.what()).substr(0, prefix.size()));
        EXPECT_GT(std::string(e.what()).size(), prefix.size());
    }
    EXPECT_EQ(QString("Halo"), _Window->chatMessageLineEdit->text());
}

TEST_F(CommunityTabTest, NewMessagesMarkThePageTabUntilItIsShownAndTheTimerFollowsThePage)
{
    const QTabWidget* pages = _Window->optionsTabWidget;
    const int community = pages->indexOf(tab());
    ASSERT_NE(community, pages->currentIndex());
    enter();
    // The entry's messages arrived while another page was shown.
    EXPECT_FALSE(pages->tabIcon(community).isNull());
    _Window->optionsTabWidget->setCurrentWidget(tab());
    EXPECT_TRUE(pages->tabIcon(community).isNull());
    EXPECT_EQ(1000, _Window->chatTimer().interval());
    _Window->optionsTabWidget->setCurrentWidget(_Window->optionsQuotationsTab);
    EXPECT_TRUE(_Window->chatTimer().isActive());
    EXPECT_EQ(15000, _Window->chatTimer().interval());

    // A message polled meanwhile is shown by the next tick, with the mark.
    ASSERT_TRUE(_Service->addChatMessage("Nowa", "Ewa", "2014-05-12 13:50:00"));
    const int rows = messages()->rowCount();
    QElapsedTimer waited;
    waited.start();
    while (messages()->rowCount() == rows && waited.elapsed() < 20000) {
        QTest::qWait(50);
        tab()->updateChat();
    }
    ASSERT_EQ(rows + 1, messages()->rowCount());
    EXPECT_EQ(QString("Nowa"), textOf(rows)->toPlainText());
    EXPECT_FALSE(pages->tabIcon(community).isNull());
}

TEST_F(CommunityTabTest, CopyTakesExactlyTheSelectionOfAMessage)
{
    enter();
    _Window->optionsTabWidget->setCurrentWidget(tab());
    _Window->resize(1280, 800);
    _Window->show();
    QApplication::processEvents();
    const int row = 3; // "Dzień dobry wszystkim!"
    AutoresizeTextEdit* text = textOf(row);
    ASSERT_NE(nullptr, text);
    QTextCursor cursor = text->textCursor();
    cursor.setPosition(6);
    cursor.setPosition(11, QTextCursor::KeepAnchor);
    text->setTextCursor(cursor);
    QApplication::clipboard()->setText("przedtem");

    struct Shown
    {
        bool menu = false;
        QStringList actions;
    };
    const auto rightClick = [this](int column, int atRow) {
        auto shown = std::make_shared<Shown>();
        QTimer::singleShot(100, [shown] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                shown->menu = true;
                for (QAction* action : menu->actions())
                    shown->actions << action->text();
                if (!menu->actions().isEmpty())
                    menu->actions().first()->trigger();
                menu->close();
            }
        });
        const QRect cell = messages()->visualRect(messages()->model()->index(atRow, column));
        tab()->messagesContextMenu(cell.center());
        QTest::qWait(200);
        return *shown;
    };

    const Shown onNick = rightClick(0, row);
    EXPECT_FALSE(onNick.menu);
    const Shown onSelection = rightClick(1, row);
    EXPECT_TRUE(onSelection.menu);
    EXPECT_EQ(QStringList({"Kopiuj"}), onSelection.actions);
    EXPECT_EQ(QString("dobry"), QApplication::clipboard()->text());

    cursor.clearSelection();
    text->setTextCursor(cursor);
    EXPECT_FALSE(rightClick(1, row).menu);
    saveScreenshot(*_Window, "CommunityChat");
}
