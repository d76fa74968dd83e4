// The create-account dialog: its form, the checks of its three pages and its two requests against
// our test service, with the clock fixed so that the birth-date limits are exact.

#include "view/dialogs/CreateAccountDialog.h"

#include "../AccountDialogFixture.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/UserAccountsManager.h"
#include "network/AccountExchange.h"
#include "network/ServerManager.h"
#include "support/AccountService.h"
#include "support/LogFileCapture.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/Clock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTest>

#include <boost/date_time/posix_time/posix_time.hpp>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const char* const NickTaken = "Wybrany pseudonim jest już zajęty. Prosimy wybrać inny.";
const char* const NickRule = "Niepoprawny pseudonim, nick musi zawierać od 4 do 16 znaków,\nmoże zawierać wielkie i "
                             "małe liter, cyfry oraz znaki: !_[]()-";
const char* const SurveyQuestion =
    "Wypełnienie ankiety nie jest wymagane, aby założyć konto Dazorez.\nJednak będziemy bardzo wdzięczni jeśli "
    "zostanie ona wypełniona. Odpowiedzi w niej zawarte ułatwią nam dopasować program do potrzeb "
    "użytkowników.\n\nCzy wyświetlić ponownie ankietę?";
const char* const TajneDigest = "10d8424425f71b9141bf2680a5fba5a2"; // md5("tajne123"), worked outside

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

class CreateAccountDialogTest : public AccountDialogFixture
{
protected:
    static void fillAccountPage(CreateAccountDialog& dialog, const char* email, const char* password,
                                const char* nick = "")
    {
        dialog.emailLineEdit->setText(u(email));
        dialog.repeatEmailLineEdit->setText(u(email));
        dialog.passwordLineEdit->setText(u(password));
        dialog.repeatPasswordLineEdit->setText(u(password));
        dialog.nickLineEdit->setText(u(nick));
    }

    static void setBirthDate(CreateAccountDialog& dialog, int year, int month, int day)
    {
        dialog.yearComboBox->setCurrentIndex(dialog.yearComboBox->findText(QString::number(year)));
        dialog.monthComboBox->setCurrentIndex(month - 1);
        dialog.dayComboBox->setCurrentIndex(day - 1);
    }

    static void fillPersonalPage(CreateAccountDialog& dialog)
    {
        dialog.femaleRadioButton->click();
        dialog.agreementCheckBox->click();
        dialog.agreement2CheckBox->click();
        setBirthDate(dialog, 1980, 3, 7);
    }

    // Leaves the account page with an empty nick (no request) and fills the personal data.
    static void reachSurvey(CreateAccountDialog& dialog, const char* email = "nowy@x.pl")
    {
        fillAccountPage(dialog, email, "tajne123");
        dialog.nextPushButton->click();
        ASSERT_EQ(1, dialog.stackedWidget->currentIndex());
        fillPersonalPage(dialog);
        ASSERT_TRUE(dialog.nextPushButton->isEnabled());
        dialog.nextPushButton->click();
        ASSERT_EQ(2, dialog.stackedWidget->currentIndex());
    }

    // Noon in Warsaw on 15 June 2026: the same calendar day in every time zone the tests run in.
    FixedClockScope _Clock{boost::posix_time::ptime(boost::gregorian::date(2026, 6, 15), boost::posix_time::hours(10))};
};

} // namespace

TEST_F(CreateAccountDialogTest, FormTextsSizesAndLists)
{
    CreateAccountDialog dialog(nullptr);
    EXPECT_EQ(u("Utwórz konto Dazorez"), dialog.windowTitle());
    // 505 x 500 at most, drawn for a small Windows font; taller where a wider system font wraps
    // the consent texts into more lines than 500 pixels hold.
    EXPECT_EQ(505, dialog.width());
    EXPECT_GE(dialog.height(), 500);
    EXPECT_EQ(QSize(505, 193), dialog.minimumSize());
    EXPECT_EQ(dialog.size(), dialog.maximumSize());
    EXPECT_TRUE(dialog.nextPushButton->isDefault());

    const struct
    {
        QComboBox* box;
        int count;
        int index;
        const char* text;
    } entries[] = {
        {dialog.countryComboBox, 193, 0, "Afganistan"},
        {dialog.countryComboBox, 193, 20, "Białoruś"},
        {dialog.countryComboBox, 193, 87, "Republika Konga"},
        {dialog.countryComboBox, 193, 101, "Łotwa"},
        {dialog.countryComboBox, 193, 134, "Polska"},
        {dialog.countryComboBox, 193, 192, "Zjednoczone Emiraty Arabskie"},
        {dialog.monthComboBox, 12, 4, "Maj"},
        {dialog.monthComboBox, 12, 11, "Grudzień"},
        {dialog.dayComboBox, 31, 30, "31"},
        {dialog.question1ComboBox, 4, 3, "Zaawansowaną"},
        {dialog.question2ComboBox, 6, 5, "Inne"},
        {dialog.question3ComboBox, 6, 5, "Korzystałem z innego programu"},
        {dialog.question4ComboBox, 8, 7, "Inny"},
        {dialog.question5ComboBox, 7, 6, "Więcej niż 5 lat"},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.text);
        EXPECT_EQ(e.count, e.box->count());
        EXPECT_EQ(u(e.text), e.box->itemText(e.index));
    }
    EXPECT_EQ(134, dialog.countryComboBox->currentIndex());
    for (QComboBox* question : {dialog.question1ComboBox, dialog.question2ComboBox, dialog.question3ComboBox,
                                dialog.question4ComboBox, dialog.question5ComboBox})
        EXPECT_EQ(u("(Wybierz odpowiedź)"), question->currentText());
    EXPECT_EQ(QLineEdit::Password, dialog.passwordLineEdit->echoMode());
    EXPECT_EQ(QLineEdit::Password, dialog.repeatPasswordLineEdit->echoMode());
}

// The width stays 505 pixels whatever the system font: long texts wrap in it and keep their words.
TEST_F(CreateAccountDialogTest, PagesShowTheirTextsWholeAtTheFixedWidth)
{
    const std::pair<const char*, int> fonts[] = {{"DejaVu Sans", 9}, {"DejaVu Sans", 10}};
    for (const auto& font : fonts) {
    SCOPED_TRACE(std::to_string(font.second) + " pt");
    ScopedApplicationFont systemFont(font.first, font.second);
    CreateAccountDialog dialog(nullptr);
    dialog.show();
    EXPECT_EQ(505, dialog.width());
    for (int page = 0; page < dialog.stackedWidget->count(); ++page) {
        SCOPED_TRACE(page);
        dialog.stackedWidget->setCurrentIndex(page);
        QCoreApplication::processEvents();
        EXPECT_EQ(std::vector<std::string>(), cutTexts(*dialog.stackedWidget->widget(page)));
    }
    const std::pair<QWidget*, const char*> texts[] = {
        {dialog.agreementCheckBox, "*Wyrażam zgodę na przetwarzanie moich danych osobowych w celach statystycznych"},
        {dialog.agreement2CheckBox,
         "*Zgodnie z ustawą z dnia 18.07.2002 r. o świadczeniu usług drogą elektroniczną (Dz. U. z 2002 r.\nNr 144, "
         "poz. 1204 z późn. zm.) wyrażam zgodę na otrzymywanie w ramach Serwisu\nprowadzonego przez Velmora "
         "Development na podany przeze mnie adres e-mail, a także na\nwewnętrzną pocztę w ramach Serwisu, informacji "
         "handlowych (np.: informację o nowościach,\nkonkursach i nagrodach)."},
        {dialog.requiredAgreementLabel, "W celu zadość uczenieniu polskiemu prawu oraz w związku z charakterem "
                                        "usługii\nzaznaczenie tej opcji jest niezbędne w celu korzystania z konta Dazorez."},
        {dialog.requiredAgreement2Label, "W celu zadość uczenieniu polskiemu prawu oraz w związku z charakterem "
                                         "usługii\nzaznaczenie tej opcji jest niezbędne w celu korzystania z konta Dazorez."},
        {dialog.birthDateLabel, "Data urodzenia*"},
    };
    for (const auto& text : texts) {
        const QString shown = text.first->property("text").toString();
        EXPECT_EQ(u(text.second).simplified(), shown.simplified()) << text.first->objectName().toStdString();
    }
    }
}

// Coming back to the personal data page without the agreements shows both of their notices: the
// page keeps every text whole with them.
TEST_F(CreateAccountDialogTest, PersonalDataPageKeepsItsTextsWholeWithBothNoticesShown)
{
    for (const int points : {9, 10}) {
        SCOPED_TRACE(std::to_string(points) + " pt");
        ScopedApplicationFont systemFont("DejaVu Sans", points);
        CreateAccountDialog dialog(nullptr);
        dialog.show();
        dialog.stackedWidget->setCurrentIndex(1);
        dialog.requiredAgreementLabel->show();
        dialog.requiredAgreement2Label->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(std::vector<std::string>(), cutTexts(*dialog.page_2));
        EXPECT_LE(dialog.frameGeometry().height(), 800);
        saveScreenshot(dialog, QStringLiteral("CreateAccountDialog-page1-notices-%1pt").arg(points));
    }
}

TEST_F(CreateAccountDialogTest, RepeatFieldsRefusePastingButTakeTyping)
{
    CreateAccountDialog dialog(nullptr);
    dialog.show();
    QApplication::clipboard()->setText("wklejony@x.pl");
    // The plain field pastes, so the clipboard works here.
    QTest::keyClick(dialog.emailLineEdit, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(u("wklejony@x.pl"), dialog.emailLineEdit->text());

    for (CustomLineEdit* field : {dialog.repeatEmailLineEdit, dialog.repeatPasswordLineEdit}) {
        SCOPED_TRACE(field->objectName().toStdString());
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(QString(), field->text());
        QTest::keyClicks(field, "ab1");
        EXPECT_EQ(u("ab1"), field->text());
        EXPECT_EQ(Qt::NoContextMenu, field->contextMenuPolicy());
        EXPECT_FALSE(field->acceptDrops());
    }
}

TEST_F(CreateAccountDialogTest, StateAfterConstruction)
{
    CreateAccountDialog dialog(nullptr);
    dialog.show();
    EXPECT_EQ(0, dialog.stackedWidget->currentIndex());
    EXPECT_FALSE(dialog.backPushButton->isVisible());
    EXPECT_FALSE(dialog.nextPushButton->isEnabled());
    EXPECT_EQ(u("Dalej>>"), dialog.nextPushButton->text());
    ASSERT_EQ(100, dialog.yearComboBox->count());
    EXPECT_EQ(u("2026"), dialog.yearComboBox->itemText(0));
    EXPECT_EQ(u("1927"), dialog.yearComboBox->itemText(99));
    EXPECT_EQ(0, dialog.dayComboBox->currentIndex());
    EXPECT_EQ(0, dialog.monthComboBox->currentIndex());
    EXPECT_FALSE(dialog.chatAutologinCheckBox->isEnabled());
    // The note's line is broken again where the system font is too wide for it.
    const QString withNote =
        u("Zaloguj do czata przy starcie programu\n(Opcja dostępna po wybraniu zapamiętywania hasła w programie)");
    EXPECT_TRUE(dialog.chatAutologinCheckBox->text().startsWith(u("Zaloguj do czata przy starcie programu\n(Opcja")));
    EXPECT_EQ(withNote.simplified(), dialog.chatAutologinCheckBox->text().simplified());
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             dialog.errorEmailLabel, dialog.errorRepeatEmailLabel, dialog.errorPasswordLabel,
             dialog.errorRepeatPasswordLabel, dialog.errorNickLabel})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    saveScreenshot(dialog, "CreateAccountDialog-page0");

    // Remembering the password unlocks the chat option; forgetting it locks and clears it again.
    dialog.savePasswordCheckBox->click();
    EXPECT_TRUE(dialog.chatAutologinCheckBox->isEnabled());
    EXPECT_EQ(u("Zaloguj do czata przy starcie programu"), dialog.chatAutologinCheckBox->text());
    dialog.chatAutologinCheckBox->click();
    dialog.savePasswordCheckBox->click();
    EXPECT_FALSE(dialog.chatAutologinCheckBox->isEnabled());
    EXPECT_FALSE(dialog.chatAutologinCheckBox->isChecked());
    EXPECT_EQ(withNote.simplified(), dialog.chatAutologinCheckBox->text().simplified());
}

TEST_F(CreateAccountDialogTest, Validators)
{
    const struct
    {
        const char* text;
        bool password;
        bool nick;
        bool email;
    } cases[] = {
        {"", false, true, false},
        {"abc", false, false, false},
        {"abcd", false, true, false},
        {"abcdefg", false, true, false},          // 7
        {"abcdefgh", true, true, false},          // 8
        {"Ab1!@#$%^&*+?-xy", true, false, false}, // 16, signs a nick may not hold
        {"abcdefghijklmnop", true, true, false},  // 16
        {"abcdefghijklmnopq", false, false, false}, // 17
        {"abcd efgh", false, false, false},
        {"Gracz_[1]", false, true, false},
        {"jan.kowalski@poczta.pl", false, false, true},
        {"a@b.info", false, false, true},
        {"a@b.museum", false, false, false},
        {"a@b", false, false, false},
        {"zażółć@x.pl", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.password, CreateAccountDialog::isPasswordValid(u(c.text)));
        EXPECT_EQ(c.nick, CreateAccountDialog::isNickValid(u(c.text)));
        EXPECT_EQ(c.email, CreateAccountDialog::isEmailValid(u(c.text)));
    }
}

TEST_F(CreateAccountDialogTest, AccountPageFeedbackAndNext)
{
    const struct
    {
        const char* email;
        const char* repeatEmail;
        const char* password;
        const char* repeatPassword;
        bool emailError;
        bool passwordError;
        bool next;
    } cases[] = {
        {"a@x.pl", "a@x.pl", "tajne123", "tajne123", false, false, true},
        {"a@x.pl", "A@x.pl", "tajne123", "tajne123", false, false, false}, // case counts
        {"a@x.pl", "a@x.pl", "tajne12", "tajne12", false, true, false},
        {"a@x.pl", "a@x.pl", "tajne1234567890ab", "tajne1234567890ab", false, true, false},
        {"a@x.pl", "a@x.pl", "tajne 123", "tajne 123", false, true, false},
        {"a@x.pl", "a@x.pl", "tajne123", "tajne124", false, false, false},
        {"a@x", "a@x", "tajne123", "tajne123", true, false, false},
        {"", "", "tajne123", "tajne123", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.email) + " " + c.repeatEmail + " " + c.password + " " + c.repeatPassword);
        CreateAccountDialog dialog(nullptr);
        dialog.show();
        dialog.emailLineEdit->setText(u(c.email));
        dialog.repeatEmailLineEdit->setText(u(c.repeatEmail));
        dialog.passwordLineEdit->setText(u(c.password));
        dialog.repeatPasswordLineEdit->setText(u(c.repeatPassword));
        EXPECT_EQ(c.emailError, dialog.errorEmailLabel->isVisible());
        EXPECT_EQ(c.passwordError, dialog.errorPasswordLabel->isVisible());
        EXPECT_EQ(std::string(c.email) != c.repeatEmail, dialog.errorRepeatEmailLabel->isVisible());
        EXPECT_EQ(std::string(c.password) != c.repeatPassword, dialog.errorRepeatPasswordLabel->isVisible());
        EXPECT_EQ(c.next, dialog.nextPushButton->isEnabled());
    }
}

TEST_F(CreateAccountDialogTest, NickFieldAndItsCheck)
{
    CreateAccountDialog dialog(nullptr);
    dialog.show();
    dialog.nickLineEdit->setText("abc");
    EXPECT_TRUE(dialog.errorNickLabel->isVisible());
    EXPECT_EQ(QColor(Qt::red), dialog.errorNickLabel->palette().color(QPalette::WindowText));
    dialog.nickLineEdit->setText("");
    EXPECT_FALSE(dialog.errorNickLabel->isVisible());

    const struct
    {
        const char* nick;
        const char* message;
        QColor colour;
        int requests;
    } cases[] = {
        {"", "Wybrany pseudonim jest dostępny.", Qt::darkGreen, 0},
        // Outside the rule: refused by it, not reported taken, and the service is not asked.
        {"abc", NickRule, Qt::red, 0},
        {"Żółw", NickRule, Qt::red, 0},
        {"Tester", NickTaken, Qt::red, 1}, // the service's own account
        {"Wolny_1", "Wybrany pseudonim jest dostępny.", Qt::darkGreen, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nick);
        ASSERT_TRUE(_Service->clearRequests());
        dialog.nickLineEdit->setText(u(c.nick));
        dialog.checkNickAvailabilityPushButton->click();
        EXPECT_EQ(u(c.message), dialog.errorNickLabel->text());
        EXPECT_TRUE(dialog.errorNickLabel->isVisible());
        EXPECT_EQ(c.colour, dialog.errorNickLabel->palette().color(QPalette::WindowText));
        EXPECT_EQ(c.requests, requestsOf(AccountPaths::NickAvailable));
    }
    EXPECT_TRUE(_Boxes->boxes().empty());
}

TEST_F(CreateAccountDialogTest, LeavingTheAccountPage)
{
    {
        CreateAccountDialog dialog(nullptr);
        fillAccountPage(dialog, "nowy@x.pl", "tajne123", "Tester");
        dialog.nextPushButton->click();
        EXPECT_EQ(0, dialog.stackedWidget->currentIndex());
        EXPECT_EQ(std::vector<std::string>{NickTaken}, boxTexts());
        EXPECT_EQ(u(NickTaken), dialog.errorNickLabel->text());
    }
    _Boxes->clear();
    {
        CreateAccountDialog dialog(nullptr);
        fillAccountPage(dialog, "nowy@x.pl", "tajne123", "Żółw");
        ASSERT_TRUE(_Service->clearRequests());
        dialog.nextPushButton->click();
        EXPECT_EQ(0, dialog.stackedWidget->currentIndex());
        EXPECT_EQ(std::vector<std::string>{NickRule}, boxTexts());
        EXPECT_EQ(u(NickRule), dialog.errorNickLabel->text());
        EXPECT_EQ(0, requestsOf(AccountPaths::NickAvailable));
    }
    _Boxes->clear();
    {
        // Chat autologin needs a nick.
        CreateAccountDialog dialog(nullptr);
        fillAccountPage(dialog, "nowy@x.pl", "tajne123");
        dialog.savePasswordCheckBox->click();
        dialog.chatAutologinCheckBox->click();
        dialog.nextPushButton->click();
        EXPECT_EQ(0, dialog.stackedWidget->currentIndex());
        EXPECT_EQ(std::vector<std::string>{"Program nie może się automatycznie logować do czata jeśli nie podacz "
                                           "pseudonimu jaki ma używać."},
                  boxTexts());
        EXPECT_FALSE(dialog.chatAutologinCheckBox->isChecked());
        dialog.nextPushButton->click();
        EXPECT_EQ(1, dialog.stackedWidget->currentIndex());
    }
}

TEST_F(CreateAccountDialogTest, PageFlowBothWays)
{
    CreateAccountDialog dialog(nullptr);
    dialog.show();
    fillAccountPage(dialog, "nowy@x.pl", "tajne123", "Wolny_1");
    dialog.nextPushButton->click();
    ASSERT_EQ(1, dialog.stackedWidget->currentIndex());
    EXPECT_TRUE(dialog.backPushButton->isVisible());
    EXPECT_FALSE(dialog.nextPushButton->isEnabled());
    saveScreenshot(dialog, "CreateAccountDialog-page1");
    fillPersonalPage(dialog);
    dialog.firstNameLineEdit->setText(u("Łucja"));
    EXPECT_TRUE(dialog.nextPushButton->isEnabled());
    dialog.nextPushButton->click();
    ASSERT_EQ(2, dialog.stackedWidget->currentIndex());
    EXPECT_EQ(u("Utwórz konto!!!"), dialog.nextPushButton->text());
    EXPECT_TRUE(dialog.nextPushButton->font().bold());
    EXPECT_TRUE(dialog.nextPushButton->isEnabled());
    EXPECT_FALSE(dialog.question2OthersLineEdit->isVisible());
    dialog.question2ComboBox->setCurrentIndex(5);
    EXPECT_TRUE(dialog.question2OthersLineEdit->isVisible());
    saveScreenshot(dialog, "CreateAccountDialog-page2");
    dialog.question2ComboBox->setCurrentIndex(1);
    EXPECT_FALSE(dialog.question2OthersLineEdit->isVisible());

    dialog.backPushButton->click();
    EXPECT_EQ(1, dialog.stackedWidget->currentIndex());
    EXPECT_EQ(u("Dalej>>"), dialog.nextPushButton->text());
    EXPECT_FALSE(dialog.nextPushButton->font().bold());
    EXPECT_TRUE(dialog.nextPushButton->isEnabled());
    EXPECT_EQ(u("Łucja"), dialog.firstNameLineEdit->text());
    dialog.backPushButton->click();
    EXPECT_EQ(0, dialog.stackedWidget->currentIndex());
    EXPECT_FALSE(dialog.backPushButton->isVisible());
    EXPECT_TRUE(dialog.nextPushButton->isEnabled());
    EXPECT_EQ(u("Wolny_1"), dialog.nickLineEdit->text());
    EXPECT_TRUE(_Boxes->boxes().empty());
}

TEST_F(CreateAccountDialogTest, BirthDateChecks)
{
    const char* const Invalid = "Niepoprawna data.\nProsimy o podanie poprawnej.";
    const char* const Future = "Niepoprawna data.\nCzy pochodzisz z przyszłości?";
    const struct
    {
        int year, month, day;
        const char* message; // null: no message
    } cases[] = {
        {2000, 2, 31, Invalid}, {2025, 2, 29, Invalid}, {2024, 2, 29, nullptr}, {2026, 6, 15, Future},
        {2026, 12, 31, Future}, {2026, 6, 14, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        CreateAccountDialog dialog(nullptr);
        dialog.show();
        fillAccountPage(dialog, "nowy@x.pl", "tajne123");
        dialog.nextPushButton->click();
        dialog.femaleRadioButton->click();
        dialog.agreementCheckBox->click();
        dialog.agreement2CheckBox->click();
        setBirthDate(dialog, c.year, c.month, c.day);
        EXPECT_EQ(c.message != nullptr, dialog.errorBirthDateLabel->isVisible());
        if (c.message)
            EXPECT_EQ(u(c.message), dialog.errorBirthDateLabel->text());
        EXPECT_EQ(c.message == nullptr, dialog.nextPushButton->isEnabled());
    }
}

TEST_F(CreateAccountDialogTest, PersonalDataLimitsAndAge)
{
    const std::string s33(33, 'a');
    const struct
    {
        std::string first, last, city, postal;
        int year, month, day;
        const char* message; // null: the survey is reached
    } cases[] = {
        {s33, std::string(65, 'b'), "", "", 1980, 3, 7, "Imię może mieć maksymalnie 32 znaki."},
        {std::string(32, 'a'), std::string(65, 'b'), "", "", 1980, 3, 7, "Nazwisko może mieć maksymalnie 64 znaki."},
        {"", "", s33, "", 1980, 3, 7, "Miasto może mieć maksymalnie 32 znaki."},
        {"", "", "", std::string(17, '1'), 1980, 3, 7, "Kod pocztowy może mieć maksymalnie 16 znaki."},
        {"", "", "", std::string(16, '1'), 1980, 3, 7, nullptr},
        {"", "", "", "", 2013, 6, 18, nullptr},     // 4745 days before today: 13 by the count of 365-day years
        {"", "", "", "", 2013, 6, 19, "Masz mniej niż 13 lat nie możesz założyć konta."}, // 4744 days
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "passes");
        _Boxes->clear();
        CreateAccountDialog dialog(nullptr);
        fillAccountPage(dialog, "nowy@x.pl", "tajne123");
        dialog.nextPushButton->click();
        fillPersonalPage(dialog);
        setBirthDate(dialog, c.year, c.month, c.day);
        dialog.firstNameLineEdit->setText(QString::fromStdString(c.first));
        dialog.lastNameLineEdit->setText(QString::fromStdString(c.last));
        dialog.cityLineEdit->setText(QString::fromStdString(c.city));
        dialog.postalCodeLineEdit->setText(QString::fromStdString(c.postal));
        dialog.nextPushButton->click();
        if (c.message) {
            EXPECT_EQ(1, dialog.stackedWidget->currentIndex());
            EXPECT_EQ(std::vector<std::string>{c.message}, boxTexts());
        } else {
            EXPECT_EQ(2, dialog.stackedWidget->currentIndex());
            EXPECT_TRUE(_Boxes->boxes().empty());
        }
    }
    CreateAccountDialog dialog(nullptr);
    fillAccountPage(dialog, "nowy@x.pl", "tajne123");
    dialog.nextPushButton->click();
    fillPersonalPage(dialog);
    dialog.firstNameLineEdit->setText(QString::fromStdString(s33));
    dialog.nextPushButton->click();
    EXPECT_EQ(QColor(Qt::red), dialog.firstNameLabel->palette().color(QPalette::WindowText));
    EXPECT_TRUE(dialog.firstNameLabel->font().bold());
}

TEST_F(CreateAccountDialogTest, SurveyOtherAnswersAndReminder)
{
    const struct
    {
        int q2;
        int length;
        bool tooLong;
    } others[] = {{5, 129, true}, {1, 129, true}, {5, 128, false}, {1, 128, false}};
    for (const auto& c : others) {
        SCOPED_TRACE(std::to_string(c.q2) + " " + std::to_string(c.length));
        _Boxes->clear();
        CreateAccountDialog dialog(nullptr);
        reachSurvey(dialog, "test@dazorez.test"); // an existing account: a request sends the dialog back
        dialog.question2ComboBox->setCurrentIndex(5);
        dialog.question2OthersLineEdit->setText(QString(c.length, QChar(0x017C))); // ż
        dialog.question2ComboBox->setCurrentIndex(c.q2); // index 1 hides the field, keeping its text
        _Boxes->answerNext(true); // the reminder, if asked: show the survey again
        dialog.nextPushButton->click();
        // Past the limit, the answers' index sum decides: 5 ("Inne") goes to the service, 1 asks.
        const std::string first = c.tooLong ? "Odpowiedź na pytanie może mieć maksymalnie 128 znaków."
                                  : c.q2 == 5 ? "Konto dla wybranego adresu e-mail już istnieje. Prosimy wybrać inny "
                                                "adres. Jeśli nie pamietasz hasła skorzystaj z opcji \"Przypomnij hasło\"."
                                              : SurveyQuestion;
        ASSERT_FALSE(boxTexts().empty());
        EXPECT_EQ(first, boxTexts()[0]);
        EXPECT_EQ(c.tooLong || c.q2 == 1 ? 2 : 0, dialog.stackedWidget->currentIndex());
        EXPECT_EQ(c.tooLong ? QColor(Qt::red) : QColor(Qt::black),
                  dialog.question2Label->palette().color(QPalette::WindowText));
    }

    // The reminder comes below an index sum of 5.
    const struct
    {
        int answers[5];
        bool asked;
    } sums[] = {{{0, 0, 0, 0, 6}, false}, {{1, 1, 0, 0, 0}, true}, {{1, 1, 1, 1, 0}, true}, {{1, 1, 1, 1, 1}, false}};
    for (const auto& c : sums) {
        _Boxes->clear();
        CreateAccountDialog dialog(nullptr);
        reachSurvey(dialog, "test@dazorez.test"); // an existing account: the request sends the dialog back
        QComboBox* const questions[] = {dialog.question1ComboBox, dialog.question2ComboBox, dialog.question3ComboBox,
                                        dialog.question4ComboBox, dialog.question5ComboBox};
        for (int i = 0; i < 5; ++i)
            questions[i]->setCurrentIndex(c.answers[i]);
        _Boxes->answerNext(true);
        dialog.nextPushButton->click();
        const std::vector<std::string> texts = boxTexts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(c.asked, texts[0] == SurveyQuestion);
        EXPECT_EQ(c.asked ? 2 : 0, dialog.stackedWidget->currentIndex());
        if (c.asked) {
            // Return shows the survey again.
            const SystemMessageBoxContent reminder = _Boxes->boxes()[0];
            EXPECT_EQ(SystemMessageBoxContent::Buttons::YesNo, reminder.buttons);
            EXPECT_EQ(SystemMessageBoxContent::DefaultButton::Yes, reminder.defaultButton);
        }
    }
}

TEST_F(CreateAccountDialogTest, RefusalsSendTheDialogBackToTheAccountPage)
{
    const struct
    {
        const char* email;
        QByteArray reply; // empty: the service decides
        QLabel* CreateAccountDialog::*label;
        const char* labelText;
        const char* box;
    } cases[] = {
        {"test@dazorez.test", "", &CreateAccountDialog::errorEmailLabel, "Konto o podanym adresie e-mail juz istnieje",
         "Konto dla wybranego adresu e-mail już istnieje. Prosimy wybrać inny adres. Jeśli nie pamietasz hasła "
         "skorzystaj z opcji \"Przypomnij hasło\"."},
        {"nowy@x.pl", "NICK EXIST\n", &CreateAccountDialog::errorNickLabel, NickTaken, NickTaken},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.email);
        _Boxes->clear();
        if (!c.reply.isEmpty())
            ASSERT_TRUE(setAccountReply(*_Service, AccountPaths::CreateAccount, c.reply, 1));
        CreateAccountDialog dialog(nullptr);
        dialog.show();
        reachSurvey(dialog, c.email);
        dialog.question5ComboBox->setCurrentIndex(6);
        dialog.nextPushButton->click();
        EXPECT_EQ(0, dialog.stackedWidget->currentIndex());
        EXPECT_FALSE(dialog.backPushButton->isVisible());
        EXPECT_TRUE(dialog.nextPushButton->isEnabled());
        EXPECT_EQ(u("Dalej>>"), dialog.nextPushButton->text());
        EXPECT_FALSE(dialog.nextPushButton->font().bold());
        EXPECT_TRUE((dialog.*c.label)->isVisible());
        EXPECT_EQ(u(c.labelText), (dialog.*c.label)->text());
        EXPECT_EQ(std::vector<std::string>{c.box}, boxTexts());
        EXPECT_EQ(QDialog::Rejected, dialog.result());
        EXPECT_EQ("<no row>", column(c.email, "login"));
    }
}

TEST_F(CreateAccountDialogTest, CreatedAccountIsStoredAsTheDefault)
{
    const struct
    {
        const char* email;
        bool remember;
        bool chat;
    } cases[] = {{"bez.hasla@x.pl", false, false}, {"z.haslem@x.pl", true, false}, {"czat@x.pl", true, true}};
    int nick = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.email);
        _Boxes->clear();
        ASSERT_TRUE(_Service->clearRequests());
        ApplicationOptions::instance()->set("chat_autologin", "0");
        CreateAccountDialog dialog(nullptr);
        const std::string nickText = "Nowy_" + std::to_string(++nick);
        fillAccountPage(dialog, c.email, "tajne123", nickText.c_str());
        if (c.remember)
            dialog.savePasswordCheckBox->click();
        if (c.chat)
            dialog.chatAutologinCheckBox->click();
        dialog.nextPushButton->click();
        fillPersonalPage(dialog);
        dialog.countryComboBox->setCurrentIndex(20);
        dialog.nextPushButton->click();
        _Boxes->answerNext(false); // no second look at the survey
        dialog.nextPushButton->click();

        EXPECT_EQ(QDialog::Accepted, dialog.result());
        EXPECT_EQ(std::string("Konto zostało utworzone pomyślnie. Niedługo na podany adres e-mail (") + c.email +
                      ") otrzymasz wiadomość z linkiem aktywacyjnym. Sprawdź czy wysłana przez nas wiadomość nie "
                      "trafiła do SPAMU. Jeśli nie otrzymasz maila skontaktuj się z nami pod adresem: pomoc@dazorez.pl.",
                  boxTexts().back());
        EXPECT_EQ(c.remember ? TajneDigest : "", column(c.email, "password"));
        EXPECT_EQ(nickText, column(c.email, "nick"));
        EXPECT_EQ("FALSE", column(c.email, "autologin"));
        const UserAccountPtr account = UserAccountsManager::instance()->getDefaultAccount();
        ASSERT_TRUE(account);
        EXPECT_EQ(c.email, account->getLogin());
        EXPECT_EQ(TajneDigest, account->getPassword());
        EXPECT_EQ(c.chat ? "1" : "0", ApplicationOptions::instance()->get<std::string>("chat_autologin"));

        const std::vector<QByteArray> sent = accountRequests(*_Service, AccountPaths::CreateAccount);
        ASSERT_EQ(1u, sent.size());
        EXPECT_NE(-1, sent[0].indexOf(QByteArray("&password=") + TajneDigest + "&nick=" + nickText.c_str() +
                                      "&firstname=&lastname=&gender=F&city=&postalcode=&country=Bia%C5%82oru%C5%9B"
                                      "&birthdate=1980-3-7&q1=0&q2=0&q3=0&q4=0&q5=0&q2other=&q3other=&q4other= "));
        EXPECT_EQ(-1, sent[0].indexOf("tajne123"));
    }
}

TEST_F(CreateAccountDialogTest, ServiceFailureWordsKeepTheSurveyOpenAndStoreNothing)
{
    const struct
    {
        const char* email;
        bool refusedByService; // else the reply is set word for word
        QByteArray reply;
        const char* box;
    } cases[] = {
        {"odrzucony@x.pl", true, "", "Błąd podczas tworzenia konta Dazorez: ERROR"},
        {"nowy@x.pl", false, "NO\n", "Błąd podczas tworzenia konta Dazorez: NO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.email);
        _Boxes->clear();
        ApplicationOptions::instance()->set("chat_autologin", "0");
        ApplicationOptions::instance()->save("chat_autologin");
        if (c.refusedByService) {
            ASSERT_TRUE(refuseAccountLogin(*_Service, c.email));
        } else {
            ASSERT_TRUE(setAccountReply(*_Service, AccountPaths::CreateAccount, c.reply, 1));
        }
        // Everything that a created account would store asked for: the password and the chat's
        // automatic login, which needs a nick.
        CreateAccountDialog dialog(nullptr);
        fillAccountPage(dialog, c.email, "tajne123", "Odrzucony");
        dialog.savePasswordCheckBox->click();
        dialog.chatAutologinCheckBox->click();
        dialog.nextPushButton->click();
        ASSERT_EQ(1, dialog.stackedWidget->currentIndex());
        fillPersonalPage(dialog);
        dialog.nextPushButton->click();
        ASSERT_EQ(2, dialog.stackedWidget->currentIndex());
        dialog.question5ComboBox->setCurrentIndex(6);
        dialog.nextPushButton->click();

        EXPECT_EQ(2, dialog.stackedWidget->currentIndex());
        EXPECT_NE(QDialog::Accepted, dialog.result());
        ASSERT_EQ(std::vector<std::string>{c.box}, boxTexts());
        EXPECT_EQ(SystemMessageBoxContent::Icon::Error, _Boxes->boxes()[0].icon);
        EXPECT_EQ("<no row>", column(c.email, "login"));
        EXPECT_FALSE(UserAccountsManager::instance()->getDefaultAccount());
        EXPECT_EQ("0", ApplicationOptions::instance()->get<std::string>("chat_autologin"));
        ApplicationOptions stored(_Folder + "/data/settings.dat");
        stored.load();
        EXPECT_EQ("0", stored.get<std::string>("chat_autologin"));
    }
}

TEST_F(CreateAccountDialogTest, FailedExchangeKeepsTheSurveyOpenAndStoresNothing)
{
    for (const char* preset : {"no_head", "nothing"}) {
        SCOPED_TRACE(preset);
        _Boxes->clear();
        ASSERT_TRUE(setAccountPreset(*_Service, AccountPaths::CreateAccount, preset, 1));
        CreateAccountDialog dialog(nullptr);
        reachSurvey(dialog);
        dialog.question5ComboBox->setCurrentIndex(6);
        dialog.nextPushButton->click();
        EXPECT_EQ(2, dialog.stackedWidget->currentIndex());
        EXPECT_EQ(std::vector<std::string>{"Błąd podczas tworzenia konta Dazorez: Odpowiedź serwera jest niepełna."},
                  boxTexts());
        EXPECT_EQ(SystemMessageBoxContent::Icon::Error, _Boxes->boxes()[0].icon);
        EXPECT_EQ("<no row>", column("nowy@x.pl", "login"));
    }
    _Boxes->clear();
    useServers(false);
    CreateAccountDialog dialog(nullptr);
    reachSurvey(dialog);
    dialog.question5ComboBox->setCurrentIndex(6);
    dialog.nextPushButton->click();
    EXPECT_EQ(2, dialog.stackedWidget->currentIndex());
    ASSERT_EQ(1u, _Boxes->boxes().size());
    EXPECT_EQ(0u, _Boxes->boxes()[0].text.find("Błąd podczas tworzenia konta Dazorez: "));
    EXPECT_FALSE(UserAccountsManager::instance()->getDefaultAccount());
}
