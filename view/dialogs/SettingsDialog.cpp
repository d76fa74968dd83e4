#include "view/dialogs/SettingsDialog.h"

#include "model/UserAccountsManager.h"
#include "network/AccountExchange.h"
#include "network/ServiceSettings.h"
#include "platform/SystemMessageBox.h"
#include "platform/gui/ProgramStyle.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/ApplicationStatus.h"
#include "utilities/NumberText.h"
#include "view/SecureWebAccess.h"
#include "view/dialogs/BackupFolder.h"
#include "view/dialogs/CreateAccountDialog.h"
#include "view/dialogs/OptionFields.h"

#include <QDir>
#include <QLocale>

#include <array>
#include <cstdio>

namespace Dazorez {

namespace {

// A wrong old password and a new one that breaks the rules are told apart.
const char* const OldPasswordRefused = "Niepoprawne stare hasło.";
const char* const NewPasswordRefused =
    "Niepoprawne nowe hasło. Hasło musi mieć od 8 do 16 znaków.\nHasło może zawierać "
    "wielkie i małe litery,\ncyfry oraz znaki: !@#$%^&*-+?";
// Automatic backups need a folder that exists: without one the program would only find out at
// exit, when it asks for a folder after all. Named as the cost fields are named.
const char* const BackupFolderRefused =
    "Wybrany katalog nie istnieje.\nPole: Automatycznie twórz kopię bezpieczeństwa, Ścieżka.";

QString text(const std::string& utf8)
{
    return QString::fromUtf8(utf8.c_str(), static_cast<int>(utf8.size()));
}

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

} // namespace

SettingsDialog::SettingsDialog(QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    // The advert comes from the maker's site: over the program's TLS settings like every other page.
    SecureWebAccess::install(advertisementsWebView,
                             ApplicationOptions::instance()->textOrEmpty(ServiceSettings::CaFileKey));
    if (const UserAccountPtr account = UserAccountsManager::instance()->getDefaultAccount())
        emailLineEdit->setText(text(account->getLogin()));

    connect(saveSettingsPushButton, &QPushButton::clicked, this, &SettingsDialog::saveSettingsButtonClicked);
    connect(changePasswordPushButton, &QPushButton::clicked, this, &SettingsDialog::changePasswordClicked);
    connect(saveUserDataPushButton, &QPushButton::clicked, this, &SettingsDialog::saveUserDataClicked);

    // The advert strip stays hidden: the dialog is as tall as the form without it.
    advertWidget->hide();
    setFixedHeight(height() - advertWidget->sizeHint().height());

    errorPasswordLabel->hide();
    errorRepeatPasswordLabel->hide();
    // The personal data page is not offered yet, so no date is ever checked there and the
    // label would show the form's placeholder.
    errorBirthDateLabel->hide();
    // Its row is as high as the bold font: the accents of "JUŻ WKRÓTCE" need more.
    label_13->setMinimumHeight(textLineHeight(label_13->font()));

    connect(newPasswordLineEdit, &QLineEdit::textChanged, this, &SettingsDialog::passwordTextChanged);
    connect(repeatNewPasswordLineEdit, &QLineEdit::textChanged, this, &SettingsDialog::repeatPasswordTextChanged);
    connect(useProxyCheckBox, &QCheckBox::toggled, this, &SettingsDialog::useProxyToggled);
    connect(autoBackupSelectPathPushButton, &QPushButton::clicked, this, &SettingsDialog::browseClicked);
    connect(fontSizeSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &SettingsDialog::fontSizeChange);
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::setCurrentTab(int tabIndex)
{
    settingsTabWidget->setCurrentIndex(tabIndex);
}

void SettingsDialog::loadSettings()
{
    const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
    if (const UserAccountPtr account = UserAccountsManager::instance()->getCurrentAccount()) {
        savePasswordCheckBox->setChecked(account->hasSavedPassword());
        autoLoginCheckBox->setChecked(account->isAutologin());
    }

    if (options->contains(Option::SaveAutobackup)) {
        if (options->get<int>(Option::SaveAutobackup) != 0) {
            autoBackupCheckBox->setChecked(true);
            if (options->contains(Option::AutobackupDir))
                autoBackupPathLineEdit->setText(text(options->get<std::string>(Option::AutobackupDir)));
        } else {
            autoBackupCheckBox->setChecked(false);
        }
    }

    enableAntialiasingCheckBox->setChecked(options->get<int>(Option::EnableAntialiasing) != 0);
    hideCoursorWhileEditingCheckBox->setChecked(options->get<int>(Option::TaHideCursorWhileEditing) != 0);

    const auto numbers = costFields(*this);
    for (int i = 0; i < CostOptionCount; ++i) {
        const float value = text(options->get<std::string>(CostOptions[i].key)).toFloat();
        numbers[i]->setText(QStringLiteral("%L1").arg(static_cast<double>(value), 0, 'f', 2, QLatin1Char(' ')));
    }

    // Without these two (a first start left early), the form's choices stay: the proxy route of
    // the login dialog must still be able to open the dialog.
    if (options->contains(Option::RefreshQuotation)) {
        if (options->get<std::string>(Option::RefreshQuotation) == "automatically")
            refreshQuotationAutomaticallyRadioButton->setChecked(true);
        else
            refreshQuotationManualyRadioButton->setChecked(true);
    }
    if (options->contains(Option::DownloadEod)) {
        if (options->get<std::string>(Option::DownloadEod) == "all")
            downloadAllEodRadioButton->setChecked(true);
        else
            downloadSelectedEodRadioButton->setChecked(true);
    }

    if (options->contains(Option::UseProxy)) {
        useProxyCheckBox->setChecked(options->get<bool>(Option::UseProxy));
        if (options->contains(Option::ProxyServer))
            proxyServerLineEdit->setText(text(options->get<std::string>(Option::ProxyServer)));
        if (options->contains(Option::ProxyPort))
            proxyPortLineEdit->setText(text(options->get<std::string>(Option::ProxyPort)));
        if (options->contains(Option::ProxyAuthorization)) {
            userProxyAuthorizationCheckBox->setChecked(options->get<bool>(Option::ProxyAuthorization));
            if (options->contains(Option::ProxyUserName))
                proxyUserNameLineEdit->setText(text(options->get<std::string>(Option::ProxyUserName)));
            if (options->contains(Option::ProxyUserPassword))
                proxyUserPasswordLineEdit->setText(text(options->get<std::string>(Option::ProxyUserPassword)));
        }
    }

    if (options->contains(Option::FontSize))
        fontSizeSpinBox->setValue(options->get<int>(Option::FontSize));
}

void SettingsDialog::useProxyToggled(bool isChecked)
{
    if (!isChecked)
        userProxyAuthorizationCheckBox->setChecked(false);
}

void SettingsDialog::fontSizeChange(int fontSize)
{
    for (QLabel* sample : {sampleTextLabel, sampleTextBoldLabel}) {
        QFont font = sample->font();
        font.setPixelSize(fontSize);
        sample->setFont(font);
    }
}

void SettingsDialog::browseClicked()
{
    const QString chosen = chooseBackupFolder(this);
    if (!chosen.isEmpty())
        autoBackupPathLineEdit->setText(chosen);
}

void SettingsDialog::saveUserDataClicked()
{
    // Its page is disabled: the user data cannot be changed here yet.
}

void SettingsDialog::showEvent(QShowEvent* event)
{
    const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
    if (advertUrl.isEmpty() && options->contains(Option::DialogAdUrl))
        advertUrl = QUrl(text(options->get<std::string>(Option::DialogAdUrl)));
    advertisementsWebView->setUrl(advertUrl);
    QDialog::showEvent(event);
}

void SettingsDialog::hideEvent(QHideEvent* event)
{
    advertisementsWebView->setUrl(QUrl());
    QDialog::hideEvent(event);
}

void SettingsDialog::showPageOf(QWidget* field)
{
    for (int page = 0; page < settingsTabWidget->count(); ++page) {
        if (settingsTabWidget->widget(page)->isAncestorOf(field)) {
            settingsTabWidget->setCurrentIndex(page);
            return;
        }
    }
}

void SettingsDialog::refuse(QWidget* field, const std::string& text)
{
    showPageOf(field);
    AccountBoxes::information(text);
    field->setFocus(Qt::OtherFocusReason);
}

void SettingsDialog::saveSettingsButtonClicked()
{
    // Every field is checked before any is stored: a refused save changes nothing, so no half of
    // it (a proxy switched on without its server, say) is left to refuse every later save.
    if (autoBackupCheckBox->isChecked()) {
        const QString folder = autoBackupPathLineEdit->text();
        if (folder.isEmpty() || !QDir(folder).exists()) {
            refuse(autoBackupPathLineEdit, BackupFolderRefused);
            return;
        }
    }
    const auto numbers = costFields(*this);
    std::array<float, CostOptionCount> costs{};
    for (int i = 0; i < CostOptionCount; ++i) {
        // Here a tax of 0 is valid; every other number must be above it.
        if (!readTypedNumber(numbers[i]->text(), costs[i]) || !withinLimits(CostOptions[i], costs[i], true)) {
            refuse(numbers[i], costRefusal(i));
            return;
        }
    }
    const ProxyFields proxy{useProxyCheckBox,      proxyServerLineEdit,
                            proxyPortLineEdit,     userProxyAuthorizationCheckBox,
                            proxyUserNameLineEdit, proxyUserPasswordLineEdit};
    if (!checkProxyFields(proxy, [this](QWidget* field) { showPageOf(field); }))
        return;

    const std::shared_ptr<UserAccountsManager> accounts = UserAccountsManager::instance();
    if (const UserAccountPtr account = accounts->getCurrentAccount()) {
        const bool remember = savePasswordCheckBox->isChecked();
        accounts->saveAccount(account->getLogin(), remember ? account->getPassword() : std::string(),
                              autoLoginCheckBox->isEnabled() && autoLoginCheckBox->isChecked(), account->getNick(),
                              true);
    }

    if (autoBackupCheckBox->isChecked()) {
        storeOption(Option::SaveAutobackup, "1");
        if (!autoBackupPathLineEdit->text().isEmpty())
            storeOption(Option::AutobackupDir, storedBackupFolder(autoBackupPathLineEdit->text()));
    } else {
        storeOption(Option::SaveAutobackup, "0");
    }
    storeOption(Option::EnableAntialiasing, enableAntialiasingCheckBox->isChecked() ? "1" : "0");
    storeOption(Option::TaHideCursorWhileEditing, hideCoursorWhileEditingCheckBox->isChecked() ? "1" : "0");

    for (int i = 0; i < CostOptionCount; ++i) {
        char stored[64];
        std::snprintf(stored, sizeof stored, "%.2f", static_cast<double>(costs[i]));
        storeOption(CostOptions[i].key, stored);
    }

    storeOption(Option::RefreshQuotation,
                refreshQuotationAutomaticallyRadioButton->isChecked() ? "automatically" : "manually");
    storeOption(Option::DownloadEod, downloadAllEodRadioButton->isChecked() ? "all" : "selected");

    storeProxyFields(proxy);

    if (ApplicationOptions::instance()->contains(Option::FontSize))
        storeOption(Option::FontSize, std::to_string(fontSizeSpinBox->value()));

    AccountBoxes::information("Zmiany zostały zapisane. Niektóre ustawienia zostaną wprowadzone przy następnym "
                              "uruchomieniu programu.");
    accept();
}

void SettingsDialog::passwordTextChanged(const QString& password)
{
    if (!password.isEmpty() && !CreateAccountDialog::isPasswordValid(password)) {
        errorPasswordLabel->setText(QString::fromUtf8(CreateAccountDialog::PasswordRuleText));
        errorPasswordLabel->show();
    } else {
        errorPasswordLabel->hide();
    }
}

void SettingsDialog::repeatPasswordTextChanged(const QString& password)
{
    if (!password.isEmpty() && repeatNewPasswordLineEdit->text() != newPasswordLineEdit->text()) {
        errorRepeatPasswordLabel->setText(QString::fromUtf8("Hasła nie pasują do siebie."));
        errorRepeatPasswordLabel->show();
    } else {
        errorRepeatPasswordLabel->hide();
    }
}

void SettingsDialog::changePasswordClicked()
{
    if (!CreateAccountDialog::isPasswordValid(newPasswordLineEdit->text())) {
        AccountBoxes::information(NewPasswordRefused);
        return;
    }
    if (repeatNewPasswordLineEdit->text() != newPasswordLineEdit->text()) {
        AccountBoxes::information("Hasła są różne.");
        return;
    }
    changePassword();
}

void SettingsDialog::changePassword()
{
    const std::string login = utf8(emailLineEdit->text());
    if (!accountTextFits(login, LoginField) || !accountTextFits(utf8(oldPasswordLineEdit->text()), PasswordField)
        || !accountTextFits(utf8(newPasswordLineEdit->text()), NewPasswordField))
        return;
    const std::string newDigest = accountPasswordDigest(utf8(newPasswordLineEdit->text()));
    std::string answer;
    try {
        const std::string body = UserAccountsManager::instance()->exchange().get(
            "/dazorez/service/user_account/change_password.php?user_login=" + encodeAccountLogin(login) +
            "&old_password=" + accountPasswordDigest(utf8(oldPasswordLineEdit->text())) +
            "&new_password=" + newDigest);
        answer = body.substr(0, body.find('\n'));
    } catch (const std::exception& e) {
        AccountBoxes::critical(systemErrorText("Nie udało się zmienić hasła.", e.what()));
    }

    if (answer == "NO USER") {
        AccountBoxes::information("Nie można zmienić hasła dla wybranego konta.");
    } else if (answer == "AUTHORIZATION FAILED") {
        AccountBoxes::information(OldPasswordRefused);
    } else if (answer == "OK") {
        AccountBoxes::information("Hasło zostało zmienione poprawnie.");
        const std::shared_ptr<UserAccountsManager> accounts = UserAccountsManager::instance();
        if (const UserAccountPtr account = accounts->getAccount(login)) {
            // A remembered password is replaced in the table at once: leaving the dialog without
            // saving must not leave a digest the service no longer takes for the next automatic login.
            if (account->hasSavedPassword()) {
                accounts->saveAccount(login, newDigest, account->isAutologin(), account->getNick(),
                                      accounts->getDefaultAccount() == account);
            } else {
                account->setPassword(newDigest);
            }
        }
    } else {
        AccountBoxes::information("Nieznany błąd podczas zmiany hasła.");
    }
}

void execSettingsDialog(QWidget* parent, int tabIndex)
{
    SettingsDialog dialog(parent);
    dialog.loadSettings();
    if (tabIndex != -1)
        dialog.setCurrentTab(tabIndex);
    dialog.exec();
    ApplicationStatus::instance()->setUserActivity();
}

} // namespace Dazorez
