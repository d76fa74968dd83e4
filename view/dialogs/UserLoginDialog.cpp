#include "view/dialogs/UserLoginDialog.h"

#include "model/UserAccountsManager.h"
#include "network/AccountExchange.h"
#include "network/ServerManager.h"
#include "network/ServiceRequest.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/LogManager.h"
#include "utilities/ProxySettings.h"
#include "view/dialogs/AccountDialogHooks.h"
#include "vuz/events/NameEvents.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>

#include <cstdlib>

namespace Dazorez {

const char* const UserLoginDialog::RememberedPasswordText = "ZAPAMIETANE HASLO";

namespace {

const char* const MessagesPath = "/dazorez/service/api/get_messages.php";
// The error line adds this much to the compact form, the activation button as much again.
const int ErrorLineHeight = 10;
const int ActivationHeight = 35;

std::string supportSuffix()
{
    return std::string("\n\nW przypadku problemów skontaktuj się z obsługą klienta. (") + SupportEmail + ")";
}

} // namespace

UserLoginDialog::UserLoginDialog(QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    errorLoginLabel->hide();
    resendActivationEmailPushButton->hide();

    _CompactHeight = height() - ActivationHeight;
    placeCentred(_CompactHeight, height());

    logoLabel->setPixmap(QPixmap(QStringLiteral("data/images/dz_standard_logo.png")));
    cancelPushButton->setText(QString::fromUtf8("Zamknij program"));
    _LinkFont = createAccountPushButton->font();
    _LinkFont.setBold(true);

    connect(cancelPushButton, &QPushButton::clicked, this, &UserLoginDialog::cancelLoginClicked);
    connect(loginPushButton, &QPushButton::clicked, this, &UserLoginDialog::loginClicked);
    connect(forgetPasswordPushButton, &QPushButton::clicked, this, &UserLoginDialog::forgetPasswordClicked);
    connect(createAccountPushButton, &QPushButton::clicked, this, &UserLoginDialog::createAccountClicked);
    connect(resendActivationEmailPushButton, &QPushButton::clicked, this,
            &UserLoginDialog::resendActivationEmailClicked);
    connect(useProxyCheckBox, &QCheckBox::stateChanged, this, &UserLoginDialog::useProxyChanged);

    const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
    if (options->contains(Option::UseProxy) && options->get<bool>(Option::UseProxy))
        useProxyCheckBox->setChecked(true);

    const std::shared_ptr<UserAccountsManager> accounts = UserAccountsManager::instance();
    const std::vector<std::string> logins = accounts->getLogins();
    for (const std::string& login : logins)
        emailComboBox->addItem(QString::fromStdString(login));
    if (logins.empty())
        return;

    emailComboBox->setCurrentIndex(0);
    const UserAccountSPtr account = accounts->getAccount(logins.front());
    if (!account)
        return;
    offerAccount(account);
    if (account->isAutologin()) {
        autologinCheckBox->setChecked(true);
        loginClicked();
    }
}

UserLoginDialog::~UserLoginDialog() = default;

void UserLoginDialog::offerAccount(const UserAccountSPtr& account)
{
    passwordLineEdit->setFocus();
    if (account->getPassword().empty())
        return;
    passwordLineEdit->setText(QString::fromLatin1(RememberedPasswordText));
    savePasswordCheckBox->setChecked(true);
    loginPushButton->setFocus();
}

std::string UserLoginDialog::typedLogin() const
{
    return emailComboBox->currentText().toStdString();
}

void UserLoginDialog::placeCentred(int height, int centringHeight)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) {
        resize(width(), height);
        return;
    }
    const QPoint centre = screens.front()->geometry().center();
    setGeometry(centre.x() - width() / 2, centre.y() - centringHeight / 2, width(), height);
}

void UserLoginDialog::loginClicked()
{
    const std::shared_ptr<UserAccountsManager> accounts = UserAccountsManager::instance();
    const std::string login = typedLogin();
    UserAccountSPtr account = accounts->getAccount(login);
    const std::string typed = passwordLineEdit->text().toStdString();
    // The remembered digest is sent only for an account that has one; the placeholder text itself
    // is never a password.
    const bool remembered = account && typed == RememberedPasswordText && !account->getPassword().empty();
    const std::string sid = remembered ? accounts->loginUserAccount(login, account->getPassword(), true)
                                       : accounts->loginUserAccount(login, typed, false);
    if (sid.empty()) {
        showLoginError(accounts->getLastLoginError());
        return;
    }

    errorLoginLabel->hide();
    account = accounts->getAccount(login);
    const std::string digest = remembered ? account->getPassword() : accountPasswordDigest(typed);
    const bool autologin = autologinCheckBox->isEnabled() && autologinCheckBox->isChecked();
    const std::string savedDigest = savePasswordCheckBox->isChecked() ? digest : std::string();
    const std::string nick = account ? account->getNick() : getNick(login, digest);
    account = accounts->saveAccount(login, savedDigest, autologin, nick, true);
    // Requests of this run may need the digest even when it is not to be stored.
    account->setPassword(digest);
    account->setSid(sid);
    accounts->setCurrentAccount(account);
    getMessages(account);
    accept();
}

void UserLoginDialog::showLoginError(const std::string& error)
{
    int extra = ErrorLineHeight;
    if (error == "NOT ACTIVATED") {
        errorLoginLabel->setText(QString::fromUtf8("Konto nie zostało aktywowane."));
        AccountBoxes::information("Twoje konto nie zostało jeszcze aktywowane. Na Twój adres e-mail powinien zostać "
                                  "dostarczony e-mail aktywacyjny. Sprawdź również folder SPAM." +
                                  supportSuffix());
        resendActivationEmailPushButton->show();
        extra = ActivationHeight;
    } else {
        if (error == "CANNOT CONNECT TO SERVER") {
            errorLoginLabel->setText(QString::fromUtf8("Nie można połączyć się z serwerem."));
            UserAccountsManager::instance()->exchange().servers().nextServer(true);
        } else if (error == "CANNOT ACQUIRE SERVER LIST") {
            errorLoginLabel->setText(QString::fromUtf8("Nie można pobrać listy serwerów."));
            UserAccountsManager::instance()->exchange().servers().nextServer(true);
        } else {
            errorLoginLabel->setText(QString::fromUtf8("Niepoprawny login lub hasło."));
        }
        resendActivationEmailPushButton->hide();
    }
    errorLoginLabel->show();
    placeCentred(_CompactHeight + extra, height());
    fitLinkTexts();
}

void UserLoginDialog::cancelLoginClicked()
{
    std::exit(0);
}

void UserLoginDialog::closeEvent(QCloseEvent* event)
{
    event->ignore();
    std::exit(0);
}

void UserLoginDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape must not close the gate: the dialog ends with a login or with the program.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void UserLoginDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    fitLinkTexts();
}

void UserLoginDialog::fitLinkTexts()
{
    // The form is as narrow as it was designed for a small Windows font; where the system font is
    // wider, the link buttons' texts are made smaller until they fit instead of being cut.
    if (!isVisible())
        return;
    widget_3->layout()->activate();
    for (QPushButton* button : {createAccountPushButton, forgetPasswordPushButton, resendActivationEmailPushButton}) {
        if (button->isHidden())
            continue;
        QFont font = _LinkFont;
        const int room = button->width() - 8;
        while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(button->text()) > room)
            font.setPointSizeF(font.pointSizeF() - 0.5);
        button->setFont(font);
    }
}

void UserLoginDialog::createAccountClicked()
{
    if (!runCreateAccountDialog(this))
        return;
    const UserAccountSPtr account = UserAccountsManager::instance()->getDefaultAccount();
    if (!account)
        return;
    emailComboBox->insertItem(0, QString::fromStdString(account->getLogin()));
    emailComboBox->setCurrentIndex(0);
    offerAccount(account);
}

void UserLoginDialog::useProxyChanged()
{
    const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
    if (useProxyCheckBox->isChecked()) {
        if (!options->contains(Option::UseProxy)) {
            showSettingsDialog(ProxySettingsTab);
        } else {
            options->set(Option::UseProxy, true);
            options->save(Option::UseProxy);
        }
    } else {
        options->set(Option::UseProxy, false);
        options->save(Option::UseProxy);
    }
    applyProxySettings();
}

void UserLoginDialog::getMessages(UserAccountSPtr)
{
    try {
        // The request names the current account, which the login has just set.
        ServiceIdentity identity;
        if (const UserAccountSPtr current = UserAccountsManager::instance()->getCurrentAccount()) {
            identity.login = current->getLogin();
            identity.sid = current->getSid();
        }
        const std::string reply =
            UserAccountsManager::instance()->exchange().get(appendQuery(MessagesPath, identificationQuery(identity)), true);
        for (const ServiceNotice& notice : parseServiceNotices(reply)) {
            if (notice.kind == ServiceNotice::Kind::Survey)
                postEvent(std::make_shared<EvtShowSurvey>(notice.url));
            else
                postEvent(std::make_shared<EvtShowMessage>(notice.url));
        }
    } catch (const std::exception& e) {
        LogManager::instance()->log(std::string("!!!ERROR: ") + maskSecrets(e.what()));
    }
}

std::string UserLoginDialog::getNick(const std::string& login, const std::string& passwordDigest)
{
    return UserAccountsManager::instance()->exchange().getNick(login, passwordDigest);
}

bool UserLoginDialog::resetPassword(const std::string& login)
{
    return UserAccountsManager::instance()->exchange().resetPassword(login);
}

bool UserLoginDialog::resendActivationEmail(const std::string& login)
{
    return UserAccountsManager::instance()->exchange().resendActivationEmail(login);
}

void UserLoginDialog::forgetPasswordClicked()
{
    if (!askAndResetPassword(typedLogin(), "Hasło zostało zresetowane. Nowe haslo zostało przesłane na wybrany adres "
                                           "e-mail. Sprawdź również folder SPAM." +
                                               supportSuffix()))
        return;
    passwordLineEdit->clear();
    savePasswordCheckBox->setChecked(false);
}

void UserLoginDialog::resendActivationEmailClicked()
{
    const std::string address = typedLogin();
    if (address.empty()) {
        AccountBoxes::information("Nie został podany adres e-mail.");
        return;
    }
    if (!accountTextFits(address, LoginField))
        return;
    if (resendActivationEmail(address)) {
        AccountBoxes::information("Email aktywacyjny został wysłany poprawnie. Sprawdź swoją skrzynkę pocztową w tym "
                                  "folder SPAM." +
                                  supportSuffix());
    } else {
        AccountBoxes::information("Nie udało się wysłać ponownie e-maila aktywacyjnego. Spróbuj ponownie później lub "
                                  "skontaktuj się z obsługą klienta. (" +
                                  std::string(SupportEmail) + ")");
    }
}

} // namespace Dazorez
