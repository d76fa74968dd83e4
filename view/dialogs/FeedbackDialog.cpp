#include "view/dialogs/FeedbackDialog.h"

#include "model/UserAccountsManager.h"
#include "network/AccountExchange.h"
#include "network/ServiceRequest.h"
#include "utilities/ApplicationStatus.h"
#include "view/dialogs/AccountDialogHooks.h"
#include "view/dialogs/CreateAccountDialog.h"

namespace Dazorez {

namespace {

constexpr std::size_t TitleLimit = 255;
constexpr std::size_t MessageLimit = 4096;
constexpr std::size_t EmailLimit = 255;
constexpr int Attempts = 3;

// The feedback texts are among those the services keep in UTF-8; they travel percent-encoded
// byte by byte like every other query value.
std::string queryValue(const std::string& value)
{
    return encodeQueryValue(value, ServiceCharset::Utf8);
}

} // namespace

FeedbackDialog::FeedbackDialog(QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    connect(sendPushButton, &QPushButton::clicked, this, &FeedbackDialog::sendButtonClicked);
    const std::shared_ptr<UserAccountsManager> accounts = UserAccountsManager::instance();
    UserAccountPtr account = accounts->getCurrentAccount();
    if (!account)
        account = accounts->getDefaultAccount();
    if (account)
        emailLineEdit->setText(QString::fromStdString(account->getLogin()));
}

FeedbackDialog::~FeedbackDialog() = default;

void FeedbackDialog::setSubject(int index)
{
    subjectComboBox->setCurrentIndex(index);
}

void FeedbackDialog::setMessageText(const std::string& text)
{
    // Texts inside the program are UTF-8.
    messageTextEdit->setPlainText(QString::fromStdString(text));
}

std::string FeedbackDialog::requestPath(const std::string& title, const std::string& message, const std::string& email)
{
    return "/dazorez/service/feedback/send_feedback_message.php?title=" + queryValue(title + " Varezavu ") +
           "&message=" + queryValue(message) + "&email=" + queryValue(email);
}

void FeedbackDialog::sendButtonClicked()
{
    ApplicationStatus::instance()->setUserActivity();
    // Title, message and address are the user's own: none of them is ever logged.
    const std::string title = subjectComboBox->currentText().toUtf8().toStdString();
    if (title.size() > TitleLimit) {
        AccountBoxes::warning("Tytuł wiadomości jest za długi. Maksymalna długość to 255 znaków.");
        return;
    }
    const std::string message = messageTextEdit->toPlainText().toUtf8().toStdString();
    if (message.empty()) {
        AccountBoxes::warning("Nie wpisano żadnej wiadomości.");
        return;
    }
    if (message.size() > MessageLimit) {
        AccountBoxes::warning("Wiadomości jest za długa. Maksymalna długość to 4096 znaków.");
        return;
    }
    if (emailLineEdit->text().isEmpty()) {
        if (!AccountBoxes::warningQuestion("Jeśli nie podasz adresu e-mail nie będziemy mogli odpowiedzieć na twoją "
                                           "wiadomość.\n\nCzy mimo to chcesz wysłać wiadomość bez adresu e-mail?"))
            return;
    } else if (!CreateAccountDialog::isEmailValid(emailLineEdit->text())) {
        if (!AccountBoxes::warningQuestion(
                "Podany przez ciebie adres e-mail jest niepoprawny.\n\nCzy mimo to chcesz wysłać wiadomość?"))
            return;
    }
    const std::string email = emailLineEdit->text().toUtf8().toStdString();
    if (email.size() > EmailLimit) {
        AccountBoxes::warning("Adres e-mail jest za długi. Maksymalna długość to 255 znaków.");
        return;
    }
    if (!sendFeedback(title, message, email))
        return;
    AccountBoxes::information("Wiadomość została wysłana poprawnie. Niedługo zostanie wysłany do ciebie e-mail "
                              "potwierdzający otrzymanie przez nas wiadomości.");
    accept();
}

bool FeedbackDialog::sendFeedback(const std::string& title, const std::string& message, const std::string& email)
{
    const std::string path = requestPath(title, message, email);
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        try {
            const std::string body = UserAccountsManager::instance()->exchange().get(path);
            if (body.substr(0, body.find('\n')) == "SEND")
                return true;
        } catch (const std::exception& e) {
            AccountBoxes::critical(
                std::string("Nastąpił błąd podczas wysyłania wiadomości do autorów programu. BŁĄD: ") + e.what());
        }
    }
    AccountBoxes::critical(
        std::string("Nie udało się wysłać informacji do autorów programu. Sprawdź czy twoje połączenie internetowe "
                    "działa poprawnie jeśli tak oznacza to, że problem jest po stronie programu. Dlatego wyślij "
                    "wiadomość o zgłaszanym błędzię/sugestii na adres ") +
        SupportEmail + ". Przepraszamy za utrudnienie.");
    return false;
}

} // namespace Dazorez
