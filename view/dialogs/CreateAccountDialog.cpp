#include "view/dialogs/CreateAccountDialog.h"

#include "model/UserAccountsManager.h"
#include "network/AccountExchange.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/Clock.h"
#include "view/dialogs/AccountDialogHooks.h"
#include "view/dialogs/TextFitting.h"

#include <QFontMetrics>
#include <QRegExp>
#include <QRegExpValidator>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <algorithm>
#include <stdexcept>

namespace Dazorez {

namespace {

const char* const ChatNote = "(Opcja dostępna po wybraniu zapamiętywania hasła w programie)";
const char* const NickTakenText = "Wybrany pseudonim jest już zajęty. Prosimy wybrać inny.";
const char* const NickRuleText =
    "Niepoprawny pseudonim, nick musi zawierać od 4 do 16 znaków,\nmoże zawierać wielkie i "
    "małe liter, cyfry oraz znaki: !_[]()-";

bool matches(const char* pattern, const QString& text)
{
    QRegExpValidator validator(QRegExp(QString::fromUtf8(pattern), Qt::CaseSensitive));
    QString copy = text;
    int position = 0;
    return validator.validate(copy, position) == QValidator::Acceptable;
}

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

boost::gregorian::date today()
{
    return Clock::localTime().date();
}

// Throws std::out_of_range for a day, month or year the calendar does not have.
boost::gregorian::date birthDate(const Ui::CreateAccountDialog& form)
{
    return boost::gregorian::date(static_cast<unsigned short>(form.yearComboBox->currentText().toInt()),
                                  static_cast<unsigned short>(form.monthComboBox->currentIndex() + 1),
                                  static_cast<unsigned short>(form.dayComboBox->currentText().toInt()));
}

void showOtherAnswer(QComboBox* question, QLineEdit* other, int index)
{
    if (index == question->count() - 1)
        other->show();
    else if (other->isVisible())
        other->hide();
}

} // namespace

bool execCreateAccountDialog(QWidget* parent)
{
    CreateAccountDialog dialog(parent);
    dialog.setModal(true);
    return dialog.exec() == QDialog::Accepted;
}

void setLabelStyle(const QColor& colour, bool bold, QWidget* widget)
{
    QFont font = widget->font();
    font.setWeight(bold ? 75 : 50);
    widget->setFont(font);
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(colour, Qt::SolidPattern));
    widget->setPalette(palette);
}

CreateAccountDialog::CreateAccountDialog(QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    setupAccountPage();
    setupPersonalDataPage();
    setupSurveyPage();
    backPushButton->hide();
    nextPushButton->setEnabled(false);
    connect(nextPushButton, &QPushButton::clicked, this, &CreateAccountDialog::nextButtonClicked);
    connect(backPushButton, &QPushButton::clicked, this, &CreateAccountDialog::backButtonClicked);
    connect(cancelPushButton, &QPushButton::clicked, this, &CreateAccountDialog::cancelButtonClicked);
    fitTextsToFont();
}

CreateAccountDialog::~CreateAccountDialog() = default;

// The fixed width holds the texts in the small Windows font the form was drawn for. Where the
// system font is wider, long texts wrap within it, the two short bold labels get the width their
// text needs, and the window grows taller if a page then needs more than its height.
void CreateAccountDialog::fitTextsToFont()
{
    ensurePolished();
    for (QLabel* wide : {label, question1Label, question2Label, question3Label, question4Label, question5Label})
        wide->setWordWrap(true);
    for (QLabel* bold : {countryLabel, birthDateLabel})
        bold->setMaximumWidth(std::max(bold->maximumWidth(), bold->sizeHint().width()));
    const int pageWidth = innerWidth(this, width());
    for (QCheckBox* box : {agreementCheckBox, agreement2CheckBox})
        fitTextToWidth(box, pageWidth);
    for (QLabel* required : {requiredAgreementLabel, requiredAgreement2Label})
        fitTextToWidth(required, pageWidth);
    fitSurveyTitle(std::min(groupBox_4->maximumWidth(), pageWidth));
    const int noteRoom = textRoom(chatAutologinCheckBox, innerWidth(groupBox_2, pageWidth));
    chatNote = QLatin1Char('\n') + rewrapText(QString::fromUtf8(ChatNote), QFontMetrics(chatAutologinCheckBox->font()), noteRoom);
    chatAutologinCheckBox->setText(chatAutologinText + chatNote);

    // The personal data page is measured with the agreements' notices shown, as coming back to it
    // without the agreements shows them.
    const std::initializer_list<QWidget*> notices = {requiredAgreementLabel, requiredAgreement2Label};
    for (QWidget* notice : notices)
        notice->show();
    layout()->activate();
    int needed = 0;
    for (int page = 0; page < stackedWidget->count(); ++page)
        needed = std::max(needed, minimumHeightAt(stackedWidget->widget(page)->layout(), pageWidth));
    for (QWidget* notice : notices)
        notice->hide();
    const int missing = needed - stackedWidget->height();
    if (missing > 0) {
        setMaximumHeight(std::max(maximumHeight(), height() + missing));
        resize(width(), height() + missing);
    }
}

void CreateAccountDialog::setupAccountPage()
{
    errorEmailLabel->hide();
    errorRepeatEmailLabel->hide();
    errorPasswordLabel->hide();
    errorRepeatPasswordLabel->hide();
    errorNickLabel->hide();
    chatAutologinCheckBox->setEnabled(false);
    chatAutologinText = chatAutologinCheckBox->text();
    chatNote = QLatin1Char('\n') + QString::fromUtf8(ChatNote);
    chatAutologinCheckBox->setText(chatAutologinText + chatNote);
    connect(emailLineEdit, &QLineEdit::textChanged, this, &CreateAccountDialog::emailTextChanged);
    connect(repeatEmailLineEdit, &QLineEdit::textChanged, this, &CreateAccountDialog::repeatEmailTextChanged);
    connect(passwordLineEdit, &QLineEdit::textChanged, this, &CreateAccountDialog::passwordTextChanged);
    connect(repeatPasswordLineEdit, &QLineEdit::textChanged, this, &CreateAccountDialog::repeatPasswordTextChanged);
    connect(nickLineEdit, &QLineEdit::textChanged, this, &CreateAccountDialog::nickTextChanged);
    connect(savePasswordCheckBox, &QCheckBox::clicked, this, &CreateAccountDialog::savePasswordClicked);
    connect(checkNickAvailabilityPushButton, &QPushButton::clicked, this, &CreateAccountDialog::isNickAvaliableClicked);
}

void CreateAccountDialog::setupPersonalDataPage()
{
    errorBirthDateLabel->hide();
    requiredAgreementLabel->hide();
    requiredAgreement2Label->hide();
    yearComboBox->clear();
    const int year = today().year();
    for (int i = 0; i < 100; ++i)
        yearComboBox->addItem(QString::number(year - i));
    connect(femaleRadioButton, &QRadioButton::clicked, this, &CreateAccountDialog::genderSelected);
    connect(maleRadioButton, &QRadioButton::clicked, this, &CreateAccountDialog::genderSelected);
    for (QComboBox* box : {dayComboBox, monthComboBox, yearComboBox})
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CreateAccountDialog::birthDateSelected);
    connect(agreementCheckBox, &QCheckBox::clicked, this, &CreateAccountDialog::agreementSelected);
    connect(agreement2CheckBox, &QCheckBox::clicked, this, &CreateAccountDialog::agreementSelected);
}

void CreateAccountDialog::setupSurveyPage()
{
    question2OthersLineEdit->hide();
    question3OthersLineEdit->hide();
    question4OthersLineEdit->hide();
    connect(question2ComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CreateAccountDialog::question2SelectionChanged);
    connect(question3ComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CreateAccountDialog::question3SelectionChanged);
    connect(question4ComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CreateAccountDialog::question4SelectionChanged);
}

bool CreateAccountDialog::isEmailValid(const QString& email)
{
    return matches("^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,4}$", email);
}

const char* const CreateAccountDialog::PasswordRuleText =
    "Niepoprawne hasło. Hasło musi mieć od 8 do 16 znaków.\nHasło może zawierać wielkie i małe litery,\n"
    "cyfry oraz znaki: !@#$%^&*-+?";

bool CreateAccountDialog::isPasswordValid(const QString& password)
{
    return matches("^[a-zA-Z0-9!@#$%^&*+?-]{8,16}$", password);
}

bool CreateAccountDialog::isNickValid(const QString& nick)
{
    return nick.isEmpty() || matches("^[a-zA-Z0-9!_\\[\\]\\(\\)-]{4,16}$", nick);
}

void CreateAccountDialog::emailTextChanged(QString email)
{
    if (email.isEmpty() || isEmailValid(email)) {
        errorEmailLabel->hide();
    } else {
        errorEmailLabel->setText(QString::fromUtf8("Niepoprawny adres e-mail np.: jan.kowalski@poczta.pl"));
        errorEmailLabel->show();
    }
    updateNextButtonState();
}

void CreateAccountDialog::repeatEmailTextChanged(QString repeatEmail)
{
    if (!repeatEmail.isEmpty() && emailLineEdit->text() != repeatEmailLineEdit->text()) {
        errorRepeatEmailLabel->setText(QString::fromUtf8("Adresy e-mail nie są identyczne."));
        errorRepeatEmailLabel->show();
    } else {
        errorRepeatEmailLabel->hide();
    }
    updateNextButtonState();
}

void CreateAccountDialog::passwordTextChanged(QString password)
{
    if (!password.isEmpty() && !isPasswordValid(password)) {
        errorPasswordLabel->setText(QString::fromUtf8(PasswordRuleText));
        errorPasswordLabel->show();
    } else {
        errorPasswordLabel->hide();
    }
    updateNextButtonState();
}

void CreateAccountDialog::repeatPasswordTextChanged(QString password)
{
    if (!password.isEmpty() && passwordLineEdit->text() != repeatPasswordLineEdit->text()) {
        errorRepeatPasswordLabel->setText(QString::fromUtf8("Hasła nie są identyczne."));
        errorRepeatPasswordLabel->show();
    } else {
        errorRepeatPasswordLabel->hide();
    }
    updateNextButtonState();
}

void CreateAccountDialog::nickTextChanged(QString nick)
{
    if (!nick.isEmpty() && !isNickValid(nickLineEdit->text())) {
        setLabelStyle(Qt::red, true, errorNickLabel);
        errorNickLabel->setText(QString::fromUtf8(NickRuleText));
        errorNickLabel->show();
    } else {
        errorNickLabel->hide();
    }
    updateNextButtonState();
}

// Logging in to the chat on its own needs the password, so the option follows remembering it.
void CreateAccountDialog::savePasswordClicked(bool checked)
{
    if (checked) {
        chatAutologinCheckBox->setEnabled(true);
        chatAutologinCheckBox->setText(chatAutologinText);
    } else {
        chatAutologinCheckBox->setEnabled(false);
        chatAutologinCheckBox->setChecked(false);
        chatAutologinCheckBox->setText(chatAutologinCheckBox->text() + chatNote);
    }
}

void CreateAccountDialog::genderSelected()
{
    updateNextButtonState();
}

bool CreateAccountDialog::isBirthDateValid() const
{
    try {
        birthDate(*this);
        return true;
    } catch (const std::out_of_range&) {
        return false;
    }
}

void CreateAccountDialog::birthDateSelected()
{
    boost::gregorian::date born;
    try {
        born = birthDate(*this);
    } catch (const std::out_of_range&) {
        setLabelStyle(Qt::red, true, errorBirthDateLabel);
        errorBirthDateLabel->setText(QString::fromUtf8("Niepoprawna data.\nProsimy o podanie poprawnej."));
        errorBirthDateLabel->show();
        nextPushButton->setEnabled(false);
        return;
    }
    if ((today() - born).days() <= 0) {
        errorBirthDateLabel->setText(QString::fromUtf8("Niepoprawna data.\nCzy pochodzisz z przyszłości?"));
        errorBirthDateLabel->show();
        nextPushButton->setEnabled(false);
        return;
    }
    setLabelStyle(Qt::black, false, errorBirthDateLabel);
    errorBirthDateLabel->hide();
    updateNextButtonState();
}

// A group box title does not wrap: where the survey's is wider than its box, its type gets smaller,
// while the questions inside keep the size they had.
void CreateAccountDialog::fitSurveyTitle(int boxWidth)
{
    const QString title = groupBox_4->title() + QLatin1Char(' ');
    QFont font = groupBox_4->font();
    const int besideTitle = groupBox_4->minimumSizeHint().width() - QFontMetrics(font).horizontalAdvance(title);
    if (besideTitle + QFontMetrics(font).horizontalAdvance(title) <= boxWidth)
        return;
    for (QWidget* question : groupBox_4->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        QFont own = question->font();
        own.setPointSizeF(own.pointSizeF());
        question->setFont(own);
    }
    while (font.pointSizeF() > 6 && besideTitle + QFontMetrics(font).horizontalAdvance(title) > boxWidth)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    groupBox_4->setFont(font);
}

int CreateAccountDialog::computeAge() const
{
    try {
        return static_cast<int>((today() - birthDate(*this)).days() / 365);
    } catch (const std::out_of_range&) {
        return 0;
    }
}

void CreateAccountDialog::agreementSelected()
{
    updateNextButtonState();
}

void CreateAccountDialog::isNickAvaliableClicked()
{
    // A nick outside the rule is not asked about: it is not taken, it is refused.
    if (!isNickValid(nickLineEdit->text())) {
        setLabelStyle(Qt::red, true, errorNickLabel);
        errorNickLabel->setText(QString::fromUtf8(NickRuleText));
    } else if (isNickAvailable(nickLineEdit->text())) {
        setLabelStyle(Qt::darkGreen, true, errorNickLabel);
        errorNickLabel->setText(QString::fromUtf8("Wybrany pseudonim jest dostępny."));
    } else {
        setLabelStyle(Qt::red, true, errorNickLabel);
        errorNickLabel->setText(QString::fromUtf8(NickTakenText));
    }
    errorNickLabel->show();
}

void CreateAccountDialog::updateNextButtonState()
{
    switch (stackedWidget->currentIndex()) {
    case 0:
        nextPushButton->setEnabled(isEmailValid(emailLineEdit->text()) &&
                                   emailLineEdit->text() == repeatEmailLineEdit->text() &&
                                   isPasswordValid(passwordLineEdit->text()) &&
                                   passwordLineEdit->text() == repeatPasswordLineEdit->text());
        break;
    case 1:
        nextPushButton->setEnabled((femaleRadioButton->isChecked() || maleRadioButton->isChecked()) &&
                                   agreementCheckBox->isChecked() && agreement2CheckBox->isChecked() &&
                                   isBirthDateValid());
        break;
    default:
        break;
    }
}

void CreateAccountDialog::nextButtonClicked()
{
    switch (stackedWidget->currentIndex()) {
    case 0:
        leaveAccountPage();
        break;
    case 1:
        leavePersonalDataPage();
        break;
    case 2:
        finishSurveyPage();
        break;
    default:
        break;
    }
    updateNextButtonState();
}

void CreateAccountDialog::leaveAccountPage()
{
    const char* const refusal = !isNickValid(nickLineEdit->text())       ? NickRuleText
                                : !isNickAvailable(nickLineEdit->text()) ? NickTakenText
                                                                         : nullptr;
    if (refusal) {
        AccountBoxes::information(refusal);
        setLabelStyle(Qt::red, true, errorNickLabel);
        errorNickLabel->setText(QString::fromUtf8(refusal));
        errorNickLabel->show();
        return;
    }
    if (chatAutologinCheckBox->isChecked() && nickLineEdit->text().isEmpty()) {
        AccountBoxes::information(
            "Program nie może się automatycznie logować do czata jeśli nie podacz pseudonimu jaki ma używać.");
        chatAutologinCheckBox->setChecked(false);
        return;
    }
    errorEmailLabel->hide();
    errorNickLabel->hide();
    stackedWidget->setCurrentIndex(1);
    backPushButton->show();
    nextPushButton->setEnabled(false);
}

void CreateAccountDialog::leavePersonalDataPage()
{
    for (QWidget* widget : std::initializer_list<QWidget*>{firstNameLabel, lastNameLabel, cityLabel, postalCodeLabel,
                                                           agreementCheckBox, agreement2CheckBox})
        setLabelStyle(Qt::black, false, widget);
    setLabelStyle(Qt::black, true, genderLabel);
    setLabelStyle(Qt::black, true, birthDateLabel);

    struct Limit
    {
        QLineEdit* field;
        int most;
        QLabel* label;
        const char* message;
    };
    const Limit limits[] = {
        {firstNameLineEdit, 32, firstNameLabel, "Imię może mieć maksymalnie 32 znaki."},
        {lastNameLineEdit, 64, lastNameLabel, "Nazwisko może mieć maksymalnie 64 znaki."},
        {cityLineEdit, 32, cityLabel, "Miasto może mieć maksymalnie 32 znaki."},
        {postalCodeLineEdit, 16, postalCodeLabel, "Kod pocztowy może mieć maksymalnie 16 znaki."},
    };
    for (const Limit& limit : limits) {
        if (limit.field->text().size() > limit.most) {
            setLabelStyle(Qt::red, true, limit.label);
            AccountBoxes::information(limit.message);
            return;
        }
    }
    if (computeAge() < 13) {
        AccountBoxes::information("Masz mniej niż 13 lat nie możesz założyć konta.");
        return;
    }
    requiredAgreementLabel->setVisible(!agreementCheckBox->isChecked());
    requiredAgreement2Label->setVisible(!agreement2CheckBox->isChecked());
    nextPushButton->setText(QString::fromUtf8("Utwórz konto!!!"));
    QFont font = nextPushButton->font();
    font.setWeight(75);
    nextPushButton->setFont(font);
    stackedWidget->setCurrentIndex(2);
}

void CreateAccountDialog::finishSurveyPage()
{
    setLabelStyle(Qt::black, true, question2Label);
    setLabelStyle(Qt::black, true, question3Label);
    setLabelStyle(Qt::black, true, question4Label);
    const std::pair<QLineEdit*, QLabel*> others[] = {{question2OthersLineEdit, question2Label},
                                                     {question3OthersLineEdit, question3Label},
                                                     {question4OthersLineEdit, question4Label}};
    for (const auto& other : others) {
        if (other.first->text().size() > 128) {
            setLabelStyle(Qt::red, true, other.second);
            AccountBoxes::information("Odpowiedź na pytanie może mieć maksymalnie 128 znaków.");
            return;
        }
    }
    const int answered = question1ComboBox->currentIndex() + question2ComboBox->currentIndex() +
                         question3ComboBox->currentIndex() + question4ComboBox->currentIndex() +
                         question5ComboBox->currentIndex();
    // Return answers Yes: the survey is shown again, which is the answer we hope for.
    if (answered < 5 &&
        AccountBoxes::informationQuestion(
            "Wypełnienie ankiety nie jest wymagane, aby założyć konto Dazorez.\nJednak będziemy bardzo wdzięczni jeśli "
            "zostanie ona wypełniona. Odpowiedzi w niej zawarte ułatwią nam dopasować program do potrzeb "
            "użytkowników.\n\nCzy wyświetlić ponownie ankietę?",
            SystemMessageBoxContent::DefaultButton::Yes))
        return;
    if (createAccount())
        accept();
}

void CreateAccountDialog::backButtonClicked()
{
    switch (stackedWidget->currentIndex()) {
    case 1:
        stackedWidget->setCurrentIndex(0);
        backPushButton->hide();
        nextPushButton->setEnabled(true);
        break;
    case 2: {
        QFont font = nextPushButton->font();
        font.setWeight(50);
        nextPushButton->setFont(font);
        nextPushButton->setText(QString::fromUtf8("Dalej>>"));
        stackedWidget->setCurrentIndex(1);
        break;
    }
    default:
        break;
    }
}

void CreateAccountDialog::cancelButtonClicked()
{
    reject();
}

void CreateAccountDialog::question2SelectionChanged(int index)
{
    showOtherAnswer(question2ComboBox, question2OthersLineEdit, index);
}

void CreateAccountDialog::question3SelectionChanged(int index)
{
    showOtherAnswer(question3ComboBox, question3OthersLineEdit, index);
}

void CreateAccountDialog::question4SelectionChanged(int index)
{
    showOtherAnswer(question4ComboBox, question4OthersLineEdit, index);
}

bool CreateAccountDialog::isNickAvailable(const QString& nick)
{
    if (nick.isEmpty())
        return true;
    if (!isNickValid(nick))
        return false;
    return UserAccountsManager::instance()->exchange().isNickAvailable(utf8(nick));
}

void CreateAccountDialog::showAccountPageAgain()
{
    stackedWidget->setCurrentIndex(0);
    backPushButton->hide();
    QFont font = nextPushButton->font();
    font.setWeight(50);
    nextPushButton->setFont(font);
    nextPushButton->setText(QString::fromUtf8("Dalej>>"));
}

bool CreateAccountDialog::createAccount()
{
    if (!accountTextFits(utf8(emailLineEdit->text()), LoginField)
        || !accountTextFits(utf8(passwordLineEdit->text()), PasswordField)
        || !accountTextFits(utf8(nickLineEdit->text()), NickField))
        return false;
    try {
        NewAccount account;
        account.login = utf8(emailLineEdit->text());
        account.passwordDigest = accountPasswordDigest(utf8(passwordLineEdit->text()));
        account.nick = utf8(nickLineEdit->text());
        account.firstName = utf8(firstNameLineEdit->text());
        account.lastName = utf8(lastNameLineEdit->text());
        account.female = femaleRadioButton->isChecked();
        account.city = utf8(cityLineEdit->text());
        account.postalCode = utf8(postalCodeLineEdit->text());
        account.country = utf8(countryComboBox->currentText());
        account.birthYear = yearComboBox->currentText().toInt();
        account.birthMonth = monthComboBox->currentIndex() + 1;
        account.birthDay = dayComboBox->currentText().toInt();
        const QComboBox* const questions[] = {question1ComboBox, question2ComboBox, question3ComboBox,
                                              question4ComboBox, question5ComboBox};
        for (int i = 0; i < 5; ++i)
            account.answers[i] = questions[i]->currentIndex();
        account.otherAnswers[0] = utf8(question2OthersLineEdit->text());
        account.otherAnswers[1] = utf8(question3OthersLineEdit->text());
        account.otherAnswers[2] = utf8(question4OthersLineEdit->text());

        switch (UserAccountsManager::instance()->exchange().createAccount(account)) {
        case CreateAccountAnswer::AccountExists:
            AccountBoxes::information("Konto dla wybranego adresu e-mail już istnieje. Prosimy wybrać inny adres. Jeśli "
                                      "nie pamietasz hasła skorzystaj z opcji \"Przypomnij hasło\".");
            showAccountPageAgain();
            errorEmailLabel->setText(QString::fromUtf8("Konto o podanym adresie e-mail juz istnieje"));
            errorEmailLabel->show();
            return false;
        case CreateAccountAnswer::NickExists:
            AccountBoxes::information(NickTakenText);
            errorNickLabel->setText(QString::fromUtf8(NickTakenText));
            errorNickLabel->show();
            showAccountPageAgain();
            return false;
        case CreateAccountAnswer::Created:
            break;
        }

        const std::shared_ptr<UserAccountsManager> accounts = UserAccountsManager::instance();
        if (savePasswordCheckBox->isChecked()) {
            accounts->saveAccount(account.login, account.passwordDigest, false, account.nick, true);
        } else {
            // Not stored, but the opener logs in with it during this run.
            accounts->saveAccount(account.login, std::string(), false, account.nick, true)
                ->setPassword(account.passwordDigest);
        }
        if (chatAutologinCheckBox->isChecked()) {
            ApplicationOptions::instance()->set(Option::ChatAutologin, true);
            ApplicationOptions::instance()->save(Option::ChatAutologin);
        }
        AccountBoxes::information("Konto zostało utworzone pomyślnie. Niedługo na podany adres e-mail (" + account.login +
                                  ") otrzymasz wiadomość z linkiem aktywacyjnym. Sprawdź czy wysłana przez nas "
                                  "wiadomość nie trafiła do SPAMU. Jeśli nie otrzymasz maila skontaktuj się z nami pod "
                                  "adresem: " +
                                  SupportEmail + ".");
        return true;
    } catch (const std::exception& e) {
        AccountBoxes::critical(std::string("Błąd podczas tworzenia konta Dazorez: ") + e.what());
        return false;
    }
}

} // namespace Dazorez
