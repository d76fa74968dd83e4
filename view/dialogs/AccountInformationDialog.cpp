#include "view/dialogs/AccountInformationDialog.h"

#include "model/UserAccountsManager.h"
#include "network/AccountExchange.h"
#include "view/dialogs/AccountDialogHooks.h"

namespace Dazorez {

AccountInformationDialog::AccountInformationDialog(QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    errorLoginLabel->hide();
    connect(cancelPushButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(loginPushButton, &QPushButton::clicked, this, &AccountInformationDialog::loginClicked);
    connect(forgetPasswordPushButton, &QPushButton::clicked, this, &AccountInformationDialog::forgetPasswordClicked);
}

AccountInformationDialog::~AccountInformationDialog() = default;

void AccountInformationDialog::loginClicked()
{
    const std::shared_ptr<UserAccountsManager> accounts = UserAccountsManager::instance();
    const std::string password = passwordLineEdit->text().toStdString();
    const std::string login = emailLineEdit->text().toStdString();
    const std::string sid = accounts->loginUserAccount(login, password, false);
    if (sid.empty()) {
        const std::string error = accounts->getLastLoginError();
        if (error == "NOT ACTIVATED")
            errorLoginLabel->setText(QString::fromUtf8("Konto nie zostało aktywowane."));
        else if (error == "CANNOT CONNECT TO SERVER")
            errorLoginLabel->setText(QString::fromUtf8("Nie można połączyć się z serwerem."));
        else
            errorLoginLabel->setText(QString::fromUtf8("Niepoprawny login lub hasło."));
        errorLoginLabel->show();
        // The size is fixed for a small Windows font; a wider system font needs a taller form for
        // the error line, or the fields would be squeezed.
        const int needed = sizeHint().height();
        if (needed > height())
            setFixedHeight(needed);
        return;
    }

    errorLoginLabel->hide();
    const std::string digest = accountPasswordDigest(password);
    const std::string nick = getNick(login, digest);
    const UserAccountSPtr account = accounts->saveAccount(
        login, savePasswordCheckBox->isChecked() ? digest : std::string(), false, nick, true);
    // Requests of this run need the digest even when it is not to be stored.
    account->setPassword(digest);
    account->setSid(sid);
    accounts->setCurrentAccount(account);
    accept();
}

void AccountInformationDialog::forgetPasswordClicked()
{
    if (!askAndResetPassword(emailLineEdit->text().toStdString(),
                             "Hasło zostało zresetowane. Nowe haslo zostało przesłane na wybrany adres e-mail."))
        return;
    passwordLineEdit->clear();
    savePasswordCheckBox->setChecked(false);
}

std::string AccountInformationDialog::getNick(const std::string& login, const std::string& passwordDigest)
{
    return UserAccountsManager::instance()->exchange().getNick(login, passwordDigest);
}

bool AccountInformationDialog::resetPassword(const std::string& login)
{
    return UserAccountsManager::instance()->exchange().resetPassword(login);
}

} // namespace Dazorez
