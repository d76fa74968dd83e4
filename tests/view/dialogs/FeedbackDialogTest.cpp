// The feedback dialog: its form, the checks in their order and the request with its three
// attempts, against our test service.

#include "view/dialogs/FeedbackDialog.h"

#include "../AccountDialogFixture.h"
#include "../FormCheck.h"

#include "model/UserAccountsManager.h"
#include "support/AccountService.h"
#include "support/MessageBoxRecorder.h"
#include "utilities/ApplicationStatus.h"

#include <gtest/gtest.h>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const char* const Sent = "Wiadomość została wysłana poprawnie. Niedługo zostanie wysłany do ciebie e-mail "
                         "potwierdzający otrzymanie przez nas wiadomości.";
const char* const NoEmailQuestion = "Jeśli nie podasz adresu e-mail nie będziemy mogli odpowiedzieć na twoją "
                                    "wiadomość.\n\nCzy mimo to chcesz wysłać wiadomość bez adresu e-mail?";
const char* const BadEmailQuestion =
    "Podany przez ciebie adres e-mail jest niepoprawny.\n\nCzy mimo to chcesz wysłać wiadomość?";
const char* const FinalFailure =
    "Nie udało się wysłać informacji do autorów programu. Sprawdź czy twoje połączenie internetowe działa poprawnie "
    "jeśli tak oznacza to, że problem jest po stronie programu. Dlatego wyślij wiadomość o zgłaszanym "
    "błędzię/sugestii na adres pomoc@dazorez.pl. Przepraszamy za utrudnienie.";
const char* const AttemptFailurePrefix = "Nastąpił błąd podczas wysyłania wiadomości do autorów programu. BŁĄD: ";

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

QString repeated(const char* letter, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += u(letter);
    return text;
}

// The request line's path and query, as the service received it.
std::string requestTarget(const QByteArray& request)
{
    const int start = request.indexOf(' ') + 1;
    return request.mid(start, request.indexOf(" HTTP/1.0\r\n") - start).toStdString();
}

class FeedbackDialogTest : public AccountDialogFixture
{
protected:
    std::vector<QByteArray> sent() const { return accountRequests(*_Service, AccountPaths::Feedback); }
};

} // namespace

TEST_F(FeedbackDialogTest, FormAndAddressOfTheAccount)
{
    FeedbackDialog dialog;
    EXPECT_EQ(u("Dazorez - Kontakt"), dialog.windowTitle());
    EXPECT_EQ(QSize(399, 456), dialog.size());
    expectFormItems(dialog, {
        {"label", "QLabel", "Temat:"},
        {"subjectComboBox", "QComboBox", nullptr},
        {"label_2", "QLabel", "Treść wiadomości:"},
        {"messageTextEdit", "QTextEdit", nullptr},
        {"groupBox", "QGroupBox", "Dane kontaktowe:"},
        {"label_3", "QLabel", "Adres e-mail:"},
        {"emailLineEdit", "QLineEdit", ""},
        {"sendPushButton", "QPushButton", "Wyślij"},
        {"cancelPushButton", "QPushButton", "Anuluj"},
    });
    EXPECT_TRUE(dialog.label_4->text().contains(u("Wybierz temat który najbardziej odpowiada twojej wiadomości")));
    const char* const subjects[] = {"Błąd", "Sugestia", "Pytanie", "Inne"};
    ASSERT_EQ(4, dialog.subjectComboBox->count());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(u(subjects[i]), dialog.subjectComboBox->itemText(i));
    EXPECT_TRUE(dialog.cancelPushButton->isDefault());
    EXPECT_EQ(32767, dialog.emailLineEdit->maxLength()); // no limit of its own
    dialog.setSubject(2);
    dialog.setMessageText("Zażółć gęślą jaźń");
    dialog.show();
    saveScreenshot(dialog, "FeedbackDialog");
    EXPECT_EQ(u("Pytanie"), dialog.subjectComboBox->currentText());
    EXPECT_EQ(u("Zażółć gęślą jaźń"), dialog.messageTextEdit->toPlainText());

    // The current account's address, else the default one's.
    const std::shared_ptr<UserAccountsManager> accounts = UserAccountsManager::instance();
    UserAccountPtr first = accounts->saveAccount("pierwszy@x.pl", "", false, "", true);
    EXPECT_EQ(u("pierwszy@x.pl"), FeedbackDialog().emailLineEdit->text());
    accounts->setCurrentAccount(first);
    accounts->saveAccount("drugi@x.pl", "", false, "", true);
    EXPECT_EQ(u("pierwszy@x.pl"), FeedbackDialog().emailLineEdit->text());
}

// The UTF-8 bytes worked out by hand: ż C5 BC, ó C3 B3, ł C5 82, ć C4 87, ę C4 99, ś C5 9B, ą C4 85,
// ź C5 BA, ń C5 84.
TEST_F(FeedbackDialogTest, RequestCarriesTheEditionAndPercentEncodedUtf8Bytes)
{
    const struct
    {
        const char* title;
        const char* message;
        const char* email;
        const char* path;
    } cases[] = {
        {"Sugestia", "Zażółć\r\ngęślą jaźń & 100% + #1", "jan@x.pl",
         "/dazorez/service/feedback/send_feedback_message.php?title=Sugestia%20Varezavu%20"
         "&message=Za%C5%BC%C3%B3%C5%82%C4%87%0D%0Ag%C4%99%C5%9Bl%C4%85%20ja%C5%BA%C5%84%20%26%20100%25%20%2B%20%231"
         "&email=jan%40x.pl"},
        {"Błąd", "a=b?c/d\tx\x7f", "", "/dazorez/service/feedback/send_feedback_message.php?title=B%C5%82%C4%85d%20Varezavu%20"
                                "&message=a%3Db%3Fc%2Fd%09x%7F&email="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string path = FeedbackDialog::requestPath(c.title, c.message, c.email);
        EXPECT_EQ(c.path, path);
        // The request line is printable ASCII whatever the user typed.
        for (const char byte : path)
            EXPECT_TRUE(byte > 0x20 && byte < 0x7F) << int(static_cast<unsigned char>(byte));
    }
}

TEST_F(FeedbackDialogTest, ChecksInOrderAndWhatIsSent)
{
    struct Case
    {
        const char* name;
        QString message;
        QString email;
        std::vector<bool> answers;
        std::vector<std::string> boxes;
        bool sent;
    };
    const QString longEmail = repeated("a", 251) + u("@x.pl"); // 256 bytes
    const Case cases[] = {
        {"empty message", QString(), u("jan@x.pl"), {}, {"Nie wpisano żadnej wiadomości."}, false},
        {"4096 bytes", repeated("a", 4096), u("jan@x.pl"), {}, {Sent}, true},
        {"4097 bytes", repeated("a", 4097), u("jan@x.pl"), {},
         {"Wiadomości jest za długa. Maksymalna długość to 4096 znaków."}, false},
        {"2049 two-byte letters", repeated("ą", 2049), u("jan@x.pl"), {},
         {"Wiadomości jest za długa. Maksymalna długość to 4096 znaków."}, false},
        {"2048 two-byte letters", repeated("ą", 2048), u("jan@x.pl"), {}, {Sent}, true},
        {"no address, No", u("Treść"), QString(), {false}, {NoEmailQuestion}, false},
        {"no address, Yes", u("Treść"), QString(), {true}, {NoEmailQuestion, Sent}, true},
        {"five-letter domain, No", u("Treść"), u("jan@x.abcde"), {false}, {BadEmailQuestion}, false},
        {"five-letter domain, Yes", u("Treść"), u("jan@x.abcde"), {true}, {BadEmailQuestion, Sent}, true},
        {"address of 256 bytes", u("Treść"), longEmail, {}, {"Adres e-mail jest za długi. Maksymalna długość to 255 znaków."},
         false},
        {"address of 255 bytes", u("Treść"), repeated("a", 250) + u("@x.pl"), {}, {Sent}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _Boxes->clear();
        ASSERT_TRUE(_Service->clearRequests());
        for (const bool answer : c.answers)
            _Boxes->answerNext(answer);
        FeedbackDialog dialog;
        dialog.setSubject(1);
        dialog.messageTextEdit->setPlainText(c.message);
        dialog.emailLineEdit->setText(c.email);
        dialog.show();
        dialog.sendPushButton->click();
        EXPECT_EQ(c.boxes, boxTexts());
        const std::vector<QByteArray> requests = sent();
        ASSERT_EQ(c.sent ? 1u : 0u, requests.size());
        EXPECT_EQ(!c.sent, dialog.isVisible());
        if (c.sent) {
            EXPECT_EQ(QDialog::Accepted, dialog.result());
            EXPECT_EQ(FeedbackDialog::requestPath("Sugestia", c.message.toUtf8().toStdString(), c.email.toUtf8().toStdString()),
                      requestTarget(requests[0]));
        }
        // Every box is the dialog's, titled "Dazorez"; the checks warn.
        for (const SystemMessageBoxContent& box : _Boxes->boxes()) {
            EXPECT_EQ("Dazorez", box.title);
            EXPECT_EQ(box.text == Sent ? SystemMessageBoxContent::Icon::Information : SystemMessageBoxContent::Icon::Warning,
                      box.icon);
        }
    }
    EXPECT_TRUE(ApplicationStatus::instance()->userActivity());
}

TEST_F(FeedbackDialogTest, OnlyAFirstLineOfExactlySendCounts)
{
    const struct
    {
        const char* reply;
        bool sent;
    } cases[] = {{"SEND\n", true}, {"SEND\nDziękujemy\n", true}, {"SEND", true}, {"SEND\r\n", false},
                 {"SEND \n", false}, {"\nSEND\n", false}, {"", false}, {"send\n", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        _Boxes->clear();
        ASSERT_TRUE(_Service->clearRequests());
        ASSERT_TRUE(setAccountReply(*_Service, AccountPaths::Feedback, c.reply));
        FeedbackDialog dialog;
        dialog.messageTextEdit->setPlainText(u("Prywatna treść zgłoszenia"));
        dialog.emailLineEdit->setText(u("jan@x.pl"));
        dialog.show();
        dialog.sendPushButton->click();
        if (c.sent) {
            EXPECT_EQ(std::vector<std::string>{Sent}, boxTexts());
            EXPECT_EQ(1u, sent().size());
        } else {
            // Three silent attempts, then the final box; the dialog stays open with the input.
            EXPECT_EQ(std::vector<std::string>{FinalFailure}, boxTexts());
            EXPECT_EQ(SystemMessageBoxContent::Icon::Error, _Boxes->boxes()[0].icon);
            EXPECT_EQ(3u, sent().size());
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(u("Prywatna treść zgłoszenia"), dialog.messageTextEdit->toPlainText());
        }
        ASSERT_TRUE(clearAccountSwitches(*_Service));
    }
    for (const std::string& line : _Log->lines())
        EXPECT_EQ(std::string::npos, line.find("Prywatna")) << "the message in the log: " << line;
}

TEST_F(FeedbackDialogTest, UntrustedServiceReportsEachAttemptThenGivesUp)
{
    useServers(false);
    FeedbackDialog dialog;
    dialog.setSubject(0);
    dialog.messageTextEdit->setPlainText(u("Błąd w wykresie"));
    dialog.emailLineEdit->setText(u("jan@x.pl"));
    dialog.show();
    dialog.sendPushButton->click();
    const std::vector<std::string> texts = boxTexts();
    ASSERT_EQ(4u, texts.size());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(0u, texts[i].find(AttemptFailurePrefix)) << texts[i];
        EXPECT_GT(texts[i].size(), std::string(AttemptFailurePrefix).size());
    }
    EXPECT_EQ(FinalFailure, texts[3]);
    EXPECT_EQ(0u, sent().size());

    // The texts survive hiding and showing again, as the main window reuses the dialog.
    dialog.hide();
    dialog.setSubject(1);
    dialog.show();
    EXPECT_EQ(u("Błąd w wykresie"), dialog.messageTextEdit->toPlainText());
    EXPECT_EQ(u("jan@x.pl"), dialog.emailLineEdit->text());
    EXPECT_EQ(u("Sugestia"), dialog.subjectComboBox->currentText());
}
