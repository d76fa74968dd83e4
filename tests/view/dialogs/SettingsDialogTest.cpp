// The settings dialog: its form, what loadSettings shows, the order in which the save checks and
// stores, the opening steps, and the password change against our test service.

#include "view/dialogs/SettingsDialog.h"

#include "../AccountDialogFixture.h"
#include "../FormCheck.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/UserAccountsManager.h"
#include "network/AccountExchange.h"
#include "support/AccountService.h"
#include "support/MessageBoxRecorder.h"
#include "support/OptionsFolder.h"
#include "../support/ProgramFontScreenshot.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/ApplicationStatus.h"
#include "view/MainWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const char* const TestLogin = "test@dazorez.test";
const char* const TestDigest = "098f6bcd4621d373cade4e832627b4f6";    // md5("test")
const char* const NewPassword = "nowehaslo1";
const char* const NewDigest = "16cf60a3e884ba83a9662d21a285e493";     // md5("nowehaslo1"), worked outside
const char* const EmptyDigest = "d41d8cd98f00b204e9800998ecf8427e";   // md5("")
const char* const StareDigest = "41636a478788548d8e6789da6a3f9fef";   // md5("stare123")
const char* const Saved = "Zmiany zostały zapisane. Niektóre ustawienia zostaną wprowadzone przy następnym "
                          "uruchomieniu programu.";
const char* const Unset = "<unset>";
// A new password that breaks the rules, told from a wrong old one.
const char* const NewPasswordRefused = "Niepoprawne nowe hasło. Hasło musi mieć od 8 do 16 znaków.\nHasło może "
                                       "zawierać wielkie i małe litery,\ncyfry oraz znaki: !@#$%^&*-+?";

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

std::string option(const char* key)
{
    const auto options = ApplicationOptions::instance();
    return options->contains(key) ? options->get<std::string>(key) : std::string("<absent>");
}

void setOption(const char* key, const std::string& value)
{
    ApplicationOptions::instance()->set(key, value);
}

class SettingsDialogTest : public AccountDialogFixture
{
protected:
    void SetUp() override
    {
        AccountDialogFixture::SetUp();
        _Locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        for (const auto& number : std::map<std::string, std::string>{{"commission", "0.39"},
                                                                      {"min_commission", "5"},
                                                                      {"daytrading_commission", "0.2"},
                                                                      {"min_daytrading_commission", "5"},
                                                                      {"futures_commission", "9.90"},
                                                                      {"futures_daytrading_commission", "7"},
                                                                      {"tax", "19"},
                                                                      {"enable_antialiasing", "1"},
                                                                      {"ta_hide_cursor_while_editing", "1"},
                                                                      {"font_size", "11"},
                                                                      // No automatic backup, whose
                                                                      // folder a save would check.
                                                                      {"save_autobackup", "0"}})
            setOption(number.first.c_str(), number.second);
    }

    void TearDown() override
    {
        QLocale::setDefault(_Locale);
        for (const std::string& line : _Log->lines())
            EXPECT_EQ(std::string::npos, line.find("tajne-proxy")) << "proxy password in the log: " << line;
        AccountDialogFixture::TearDown();
    }

    static std::shared_ptr<UserAccountsManager> accounts() { return UserAccountsManager::instance(); }

    // The test account logged in: stored as the default account, with or without its digest.
    static UserAccountPtr logIn(bool remembered, bool autologin = false)
    {
        UserAccountPtr account = accounts()->saveAccount(TestLogin, remembered ? TestDigest : "", autologin, "Tester", true);
        account->setPassword(TestDigest);
        accounts()->setCurrentAccount(account);
        return account;
    }

    // Valid values in every checked field, in the user's number format.
    static void fillValid(SettingsDialog& dialog)
    {
        const std::pair<QLineEdit*, const char*> fields[] = {
            {dialog.commissionLineEdit, "0,39"},       {dialog.minCommissionLineEdit, "5"},
            {dialog.commissionDaytradingLineEdit, "0,2"}, {dialog.minCommissionDaytradingLineEdit, "5"},
            {dialog.futuresCommissionLineEdit, "9,90"}, {dialog.futuresCommissionDaytradingLineEdit, "7"},
            {dialog.taxLineEdit, "19"}};
        for (const auto& field : fields)
            field.first->setText(u(field.second));
    }

    QLocale _Locale;
};

} // namespace

// ----- The form -----

TEST_F(SettingsDialogTest, FormObjectsTextsAndStartingState)
{
    SettingsDialog dialog(nullptr);
    EXPECT_EQ(u("Ustawienia programu Dazorez"), dialog.windowTitle());
    EXPECT_EQ("SettingsDialog", dialog.objectName().toStdString());
    expectFormItems(dialog, {
        {"advertisementsWebView", "Dazorez::AdvertismentWebWidget", nullptr},
        {"settingsTabWidget", "QTabWidget", nullptr},
        {"saveSettingsPushButton", "QPushButton", "Zapisz ustawienia"},
        {"cancelPushButton", "QPushButton", "Anuluj"},
        {"generalTab", "QWidget", "Ogólne"},
        {"technicalAnalisisTab", "QWidget", "Analiza Techniczna"},
        {"portfolioTab", "QWidget", "Portfel"},
        {"dataDownloadingTab", "QWidget", "Pobieranie danych"},
        {"accountTab", "QWidget", "Konto Dazorez"},
        {"proxyTab", "QWidget", "Proxy"},
        {"savePasswordCheckBox", "QCheckBox", "Zapamiętaj hasło w programie"},
        {"autoLoginCheckBox", "QCheckBox", "Automatycznie loguj przy starcie"},
        {"autoBackupCheckBox", "QCheckBox", "Automatycznie twórz kopię bezpieczeństwa"},
        {"label_19", "QLabel", "Ścieżka:"},
        {"autoBackupSelectPathPushButton", "QPushButton", "Wybierz"},
        {"label_20", "QLabel", "Rozmiar czcionki"},
        {"fontSizeSpinBox", "QSpinBox", nullptr},
        {"sampleTextLabel", "QLabel", "  Przykładowy tekst  "},
        {"sampleTextBoldLabel", "QLabel", "  Przykładowy tekst  "},
        {"groupBox", "QGroupBox", "Ogólne"},
        {"enableAntialiasingCheckBox", "QCheckBox", "Włącz wygładzanie krawędzi"},
        {"hideCoursorWhileEditingCheckBox", "QCheckBox", "Ukryj kursor podczas edycji obiektu"},
        {"sharesCommisionsGroupBox", "QGroupBox", "Prowizje akcje"},
        {"label", "QLabel", "Kupno/Sprzedaż"},
        {"label_2", "QLabel", "%   min."},
        {"label_4", "QLabel", "Kupno/Sprzedaż (daytrading)"},
        {"futuresCommisionsGroupBox", "QGroupBox", "Prowizje kontrakty"},
        {"taxGroupBox", "QGroupBox", "Podatek"},
        {"label_5", "QLabel", "Wysokość podatku"},
        {"label_6", "QLabel", "%"},
        {"groupBox_2", "QGroupBox", "Notowania"},
        {"refreshQuotationManualyRadioButton", "QRadioButton", "Odświeżaj notowania ręcznie"},
        {"refreshQuotationAutomaticallyRadioButton", "QRadioButton", "Odświeżaj notowania automatycznie"},
        {"groupBox_3", "QGroupBox", "Dane do analizy technicznej"},
        {"downloadSelectedEodRadioButton", "QRadioButton", "Pobieraj dane tylko dla aktualnie wybranego waloru"},
        {"downloadAllEodRadioButton", "QRadioButton", "Pobieraj dane dla wszystkich walorów w tle"},
        {"tab", "QWidget", "Informacje o koncie"},
        {"tab_2", "QWidget", "Informacje o użytkowniku"},
        {"label_8", "QLabel", "Podaj adres e-mail:"},
        {"label_10", "QLabel", "Stare hasło:"},
        {"label_11", "QLabel", "Nowe hasło:"},
        {"label_12", "QLabel", "Powtórz nowe hasło:"},
        {"changePasswordPushButton", "QPushButton", "Zmień hasło"},
        {"label_13", "QLabel", "OPCJA DOSTĘPNA JUŻ WKRÓTCE"},
        {"genderLabel", "QLabel", "Płeć*"},
        {"femaleRadioButton", "QRadioButton", "kobieta"},
        {"maleRadioButton", "QRadioButton", "mężczyzna"},
        {"saveUserDataPushButton", "QPushButton", "Zapisz nowe dane"},
        {"label_14", "QLabel", "Jeśli nie znasz ustawień, zostaw poniższe pola puste."},
        {"useProxyCheckBox", "QCheckBox", "Używaj proxy"},
        {"label_17", "QLabel", "Serwer:"},
        {"label_18", "QLabel", "Port:"},
        {"userProxyAuthorizationCheckBox", "QCheckBox", "Autoryzuj mnie"},
        {"label_15", "QLabel", "Użytkownik:"},
        {"label_16", "QLabel", "Hasło:"},
    });
    // The tab order as the opener's indices count it.
    const char* const pages[] = {"generalTab", "technicalAnalisisTab", "portfolioTab", "dataDownloadingTab",
                                 "accountTab", "proxyTab"};
    ASSERT_EQ(6, dialog.settingsTabWidget->count());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(pages[i], dialog.settingsTabWidget->widget(i)->objectName().toStdString()) << i;
    EXPECT_EQ(0, dialog.settingsTabWidget->currentIndex());
    EXPECT_EQ(0, dialog.accountInformationTabWidget->currentIndex());

    // The user-data page is shown but takes no input.
    EXPECT_FALSE(dialog.tab_2->isEnabled());
    EXPECT_FALSE(dialog.saveUserDataPushButton->isEnabled());
    EXPECT_EQ(193, dialog.countryComboBox->count());
    EXPECT_EQ(134, dialog.countryComboBox->currentIndex());
    EXPECT_EQ(u("Polska"), dialog.countryComboBox->currentText());
    EXPECT_EQ(u("Afganistan"), dialog.countryComboBox->itemText(0));
    EXPECT_EQ(u("Zjednoczone Emiraty Arabskie"), dialog.countryComboBox->itemText(192));
    EXPECT_EQ(31, dialog.dayComboBox->count());
    EXPECT_EQ(12, dialog.monthComboBox->count());
    EXPECT_EQ(u("Grudzień"), dialog.monthComboBox->itemText(11));

    // The advert strip is hidden and the height fixed without it (430 less the strip's 60).
    EXPECT_TRUE(dialog.advertWidget->isHidden());
    EXPECT_EQ(370, dialog.minimumHeight());
    EXPECT_EQ(370, dialog.maximumHeight());
    EXPECT_EQ(QSize(468, 60), dialog.advertisementsWebView->minimumSize());
    EXPECT_TRUE(dialog.errorPasswordLabel->isHidden());
    EXPECT_TRUE(dialog.errorRepeatPasswordLabel->isHidden());

    EXPECT_EQ(8, dialog.fontSizeSpinBox->minimum());
    EXPECT_EQ(36, dialog.fontSizeSpinBox->maximum());
    EXPECT_EQ(11, dialog.fontSizeSpinBox->value());
    EXPECT_TRUE(dialog.enableAntialiasingCheckBox->isChecked());
    EXPECT_TRUE(dialog.refreshQuotationManualyRadioButton->isChecked());
    EXPECT_TRUE(dialog.downloadSelectedEodRadioButton->isChecked());
    EXPECT_TRUE(dialog.emailLineEdit->isReadOnly());
    for (QLineEdit* secret : {dialog.oldPasswordLineEdit, dialog.newPasswordLineEdit, dialog.repeatNewPasswordLineEdit,
                              dialog.proxyUserPasswordLineEdit})
        EXPECT_EQ(QLineEdit::Password, secret->echoMode()) << secret->objectName().toStdString();
    EXPECT_EQ(Qt::AlignRight | Qt::AlignVCenter, dialog.commissionLineEdit->alignment());
    EXPECT_TRUE(dialog.label_5->font().bold());
    EXPECT_EQ(8, dialog.refreshQuotationManualyRadioButton->font().pointSize());
}

TEST_F(SettingsDialogTest, EnablingLinks)
{
    SettingsDialog dialog(nullptr);
    QWidget* const proxyInputs[] = {dialog.proxyServerLineEdit, dialog.proxyPortLineEdit,
                                    dialog.userProxyAuthorizationCheckBox};
    EXPECT_FALSE(dialog.autoLoginCheckBox->isEnabled());
    for (QWidget* input : proxyInputs)
        EXPECT_FALSE(input->isEnabled());

    dialog.autoLoginCheckBox->setChecked(true);
    dialog.savePasswordCheckBox->setChecked(true);
    EXPECT_TRUE(dialog.autoLoginCheckBox->isEnabled());
    dialog.savePasswordCheckBox->setChecked(false);
    EXPECT_FALSE(dialog.autoLoginCheckBox->isEnabled());
    EXPECT_TRUE(dialog.autoLoginCheckBox->isChecked()) << "the check state stays as it was";

    dialog.useProxyCheckBox->setChecked(true);
    for (QWidget* input : proxyInputs)
        EXPECT_TRUE(input->isEnabled()) << input->objectName().toStdString();
    EXPECT_FALSE(dialog.proxyUserNameLineEdit->isEnabled());
    dialog.userProxyAuthorizationCheckBox->setChecked(true);
    EXPECT_TRUE(dialog.proxyUserNameLineEdit->isEnabled());
    EXPECT_TRUE(dialog.proxyUserPasswordLineEdit->isEnabled());
    // Switching the proxy off also unchecks the authorization, which disables its fields.
    dialog.useProxyCheckBox->setChecked(false);
    for (QWidget* input : proxyInputs)
        EXPECT_FALSE(input->isEnabled()) << input->objectName().toStdString();
    EXPECT_FALSE(dialog.userProxyAuthorizationCheckBox->isChecked());
    EXPECT_FALSE(dialog.proxyUserNameLineEdit->isEnabled());
    EXPECT_FALSE(dialog.proxyUserPasswordLineEdit->isEnabled());
    dialog.useProxyCheckBox->setChecked(true);
    EXPECT_FALSE(dialog.userProxyAuthorizationCheckBox->isChecked());

    // "Anuluj" closes without storing anything.
    setOption("tax", Unset);
    dialog.show();
    dialog.cancelPushButton->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(QDialog::Rejected, dialog.result());
    EXPECT_EQ(Unset, option("tax"));
    EXPECT_TRUE(_Boxes->boxes().empty());
}

// Each tab shows its own page, whole, with the values loaded; the screenshots are kept for a look.
TEST_F(SettingsDialogTest, SixTabsShowTheirPagesWithTheLoadedValues)
{
    ScopedOptionsAbsent restored{"use_proxy", "proxy_server", "proxy_port"};
    logIn(true, true);
    setOption("use_proxy", "1");
    setOption("proxy_server", "proxy.example");
    setOption("proxy_port", "3128");
    SettingsDialog dialog(nullptr);
    dialog.loadSettings();
    dialog.show();
    for (int tab = 0; tab < 6; ++tab) {
        SCOPED_TRACE(tab);
        dialog.setCurrentTab(tab);
        QApplication::processEvents();
        QWidget* page = dialog.settingsTabWidget->widget(tab);
        EXPECT_EQ(page, dialog.settingsTabWidget->currentWidget());
        EXPECT_TRUE(page->isVisible());
        // The page lies inside the dialog: nothing of it is cut at the dialog's edge.
        const QRect shown(page->mapTo(&dialog, QPoint(0, 0)), page->size());
        EXPECT_TRUE(dialog.rect().contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                                                   << shown.height();
        const QImage image = dialog.grab().toImage();
        EXPECT_EQ(dialog.size(), image.size());
        saveScreenshot(dialog, QStringLiteral("SettingsDialog_tab%1").arg(tab));
    }
    dialog.setCurrentTab(ProxySettingsTab);
    EXPECT_TRUE(dialog.useProxyCheckBox->isChecked());
    EXPECT_EQ("proxy.example", dialog.proxyServerLineEdit->text().toStdString());
    EXPECT_EQ("3128", dialog.proxyPortLineEdit->text().toStdString());
    EXPECT_TRUE(dialog.proxyServerLineEdit->isVisible());

    dialog.accountInformationTabWidget->setCurrentIndex(1);
    dialog.setCurrentTab(4);
    QApplication::processEvents();
    EXPECT_TRUE(dialog.accountInformationTabWidget->currentWidget()->isVisible());
    EXPECT_EQ(TestLogin, dialog.emailLineEdit->text().toStdString());
    saveScreenshot(dialog, QStringLiteral("SettingsDialog_tab4_userData"));
    saveScreenshotInProgramFont(dialog, QStringLiteral("SettingsDialog_tab4_userData_programFont"));
}

// No page or sub-page of the dialog shows a label still holding the form's placeholder.
TEST_F(SettingsDialogTest, NoPageShowsAPlaceholder)
{
    logIn(true, true);
    SettingsDialog dialog(nullptr);
    dialog.loadSettings();
    dialog.show();
    for (int tab = 0; tab < dialog.settingsTabWidget->count(); ++tab) {
        dialog.setCurrentTab(tab);
        for (int page = 0; page < dialog.accountInformationTabWidget->count(); ++page) {
            dialog.accountInformationTabWidget->setCurrentIndex(page);
            QApplication::processEvents();
            for (QLabel* label : dialog.findChildren<QLabel*>())
                if (label->isVisible())
                    EXPECT_NE(QStringLiteral("TextLabel"), label->text())
                        << label->objectName().toStdString() << " on tab " << tab << ", page " << page;
        }
    }
}

// ----- Loading -----

TEST_F(SettingsDialogTest, NumbersShownInTheUsersFormat)
{
    const struct
    {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"0.39", "0,39"}, {"5", "5,00"}, {"9.90", "9,90"}, {"0.391", "0,39"}, {"abc", "0,00"}, {"1234.5", "1\u00a0234,50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        setOption("commission", c.stored);
        setOption("tax", c.stored);
        SettingsDialog dialog(nullptr);
        dialog.loadSettings();
        EXPECT_EQ(u(c.shown), dialog.commissionLineEdit->text());
        EXPECT_EQ(u(c.shown), dialog.taxLineEdit->text());
    }
    // The C locale shows a decimal point.
    QLocale::setDefault(QLocale::c());
    setOption("commission", "0.39");
    SettingsDialog dialog(nullptr);
    dialog.loadSettings();
    EXPECT_EQ(u("0.39"), dialog.commissionLineEdit->text());
}

TEST_F(SettingsDialogTest, LoadFillsTheChoicesFlagsAndAccount)
{
    struct Case
    {
        const char* name;
        std::map<std::string, std::string> options;
        std::function<void(SettingsDialog&)> check;
    };
    const Case cases[] = {
        {"automatic refresh, all instruments",
         {{"refresh_quotation", "automatically"}, {"download_eod", "all"}},
         [](SettingsDialog& d) {
             EXPECT_TRUE(d.refreshQuotationAutomaticallyRadioButton->isChecked());
             EXPECT_TRUE(d.downloadAllEodRadioButton->isChecked());
         }},
        {"any other text is the manual, selected choice",
         {{"refresh_quotation", "Automatically"}, {"download_eod", "selected "}},
         [](SettingsDialog& d) {
             EXPECT_TRUE(d.refreshQuotationManualyRadioButton->isChecked());
             EXPECT_TRUE(d.downloadSelectedEodRadioButton->isChecked());
         }},
        {"flags off",
         {{"enable_antialiasing", "0"}, {"ta_hide_cursor_while_editing", "0"}},
         [](SettingsDialog& d) {
             EXPECT_FALSE(d.enableAntialiasingCheckBox->isChecked());
             EXPECT_FALSE(d.hideCoursorWhileEditingCheckBox->isChecked());
         }},
        {"backup on with its folder",
         {{"save_autobackup", "1"}, {"autobackup_dir", "/home/ewa/kopie/"}},
         [](SettingsDialog& d) {
             EXPECT_TRUE(d.autoBackupCheckBox->isChecked());
             EXPECT_EQ(u("/home/ewa/kopie/"), d.autoBackupPathLineEdit->text());
         }},
        {"backup off leaves the folder out",
         {{"save_autobackup", "0"}, {"autobackup_dir", "/home/ewa/kopie/"}},
         [](SettingsDialog& d) {
             EXPECT_FALSE(d.autoBackupCheckBox->isChecked());
             EXPECT_TRUE(d.autoBackupPathLineEdit->text().isEmpty());
         }},
        {"proxy with authorization",
         {{"use_proxy", "1"}, {"proxy_server", "proxy.example"}, {"proxy_port", "3128"}, {"proxy_authorization", "1"},
          {"proxy_user_name", "ewa"}, {"proxy_user_password", "tajne-proxy"}},
         [](SettingsDialog& d) {
             EXPECT_TRUE(d.useProxyCheckBox->isChecked());
             EXPECT_TRUE(d.proxyServerLineEdit->isEnabled());
             EXPECT_EQ(u("proxy.example"), d.proxyServerLineEdit->text());
             EXPECT_EQ(u("3128"), d.proxyPortLineEdit->text());
             EXPECT_TRUE(d.userProxyAuthorizationCheckBox->isChecked());
             EXPECT_EQ(u("ewa"), d.proxyUserNameLineEdit->text());
             EXPECT_EQ(u("tajne-proxy"), d.proxyUserPasswordLineEdit->text());
             EXPECT_TRUE(d.proxyUserPasswordLineEdit->isEnabled());
         }},
        {"proxy off still shows the stored server",
         {{"use_proxy", "0"}, {"proxy_server", "proxy.example"}, {"proxy_authorization", "0"}, {"proxy_user_name", "ewa"}},
         [](SettingsDialog& d) {
             EXPECT_FALSE(d.useProxyCheckBox->isChecked());
             EXPECT_EQ(u("proxy.example"), d.proxyServerLineEdit->text());
             EXPECT_FALSE(d.proxyServerLineEdit->isEnabled());
             EXPECT_EQ(u("ewa"), d.proxyUserNameLineEdit->text());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& o : c.options)
            setOption(o.first.c_str(), o.second);
        SettingsDialog dialog(nullptr);
        dialog.loadSettings();
        c.check(dialog);
    }
}

TEST_F(SettingsDialogTest, AccountFlagsComeFromTheCurrentAccount)
{
    {
        SettingsDialog dialog(nullptr);
        dialog.loadSettings();
        EXPECT_FALSE(dialog.savePasswordCheckBox->isChecked());
        EXPECT_FALSE(dialog.autoLoginCheckBox->isEnabled());
        EXPECT_TRUE(dialog.emailLineEdit->text().isEmpty());
    }
    const struct
    {
        bool remembered;
        bool autologin;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.remembered) + std::to_string(c.autologin));
        logIn(c.remembered, c.autologin);
        SettingsDialog dialog(nullptr);
        dialog.loadSettings();
        EXPECT_EQ(u(TestLogin), dialog.emailLineEdit->text());
        EXPECT_EQ(c.remembered, dialog.savePasswordCheckBox->isChecked());
        EXPECT_EQ(c.autologin, dialog.autoLoginCheckBox->isChecked());
        EXPECT_EQ(c.remembered, dialog.autoLoginCheckBox->isEnabled());
    }
}

TEST_F(SettingsDialogTest, FontSizeMovesOnlyTheSamples)
{
    setOption("font_size", "14");
    SettingsDialog dialog(nullptr);
    const QFont labelFont = dialog.label_20->font();
    dialog.loadSettings();
    EXPECT_EQ(14, dialog.fontSizeSpinBox->value());
    EXPECT_EQ(14, dialog.sampleTextLabel->font().pixelSize());
    EXPECT_EQ(14, dialog.sampleTextBoldLabel->font().pixelSize());
    EXPECT_TRUE(dialog.sampleTextBoldLabel->font().bold());
    EXPECT_EQ(labelFont, dialog.label_20->font());
    dialog.fontSizeSpinBox->setValue(40);
    EXPECT_EQ(36, dialog.sampleTextLabel->font().pixelSize());
    dialog.fontSizeSpinBox->setValue(2);
    EXPECT_EQ(8, dialog.sampleTextBoldLabel->font().pixelSize());
}

TEST_F(SettingsDialogTest, MissingRefreshChoicesLeaveTheFormsButOtherMissingOptionsStopTheLoad)
{
    ScopedOptionsAbsent unset{"refresh_quotation", "download_eod"};
    {
        SettingsDialog dialog(nullptr);
        EXPECT_NO_THROW(dialog.loadSettings());
        EXPECT_TRUE(dialog.refreshQuotationManualyRadioButton->isChecked());
        EXPECT_TRUE(dialog.downloadSelectedEodRadioButton->isChecked());
        EXPECT_FALSE(ApplicationOptions::instance()->contains("refresh_quotation"));
    }
    const struct
    {
        const char* key;
        const char* value;
    } broken[] = {{"enable_antialiasing", ""}, {"enable_antialiasing", "x"}, {"commission", ""}, {"font_size", "duży"}};
    for (const auto& b : broken) {
        SCOPED_TRACE(std::string(b.key) + "=" + b.value);
        const std::string previous = option(b.key);
        setOption(b.key, b.value);
        // The opening steps leave before the dialog is shown.
        bool shown = false;
        QTimer::singleShot(0, [&shown] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown = true;
                modal->close();
            }
        });
        EXPECT_THROW(execSettingsDialog(nullptr, -1), std::runtime_error);
        QApplication::processEvents();
        EXPECT_FALSE(shown);
        setOption(b.key, previous);
    }
}

TEST_F(SettingsDialogTest, ProxyKeysReadOnlyWithUseProxy)
{
    ScopedOptionsAbsent unset{"use_proxy", "proxy_server", "proxy_port", "proxy_authorization", "proxy_user_name"};
    setOption("proxy_server", "proxy.example");
    setOption("proxy_port", "3128");
    setOption("proxy_authorization", "1");
    setOption("proxy_user_name", "ewa");
    SettingsDialog dialog(nullptr);
    dialog.loadSettings();
    EXPECT_FALSE(dialog.useProxyCheckBox->isChecked());
    EXPECT_TRUE(dialog.proxyServerLineEdit->text().isEmpty());
    EXPECT_TRUE(dialog.proxyPortLineEdit->text().isEmpty());
    EXPECT_FALSE(dialog.userProxyAuthorizationCheckBox->isChecked());
    EXPECT_TRUE(dialog.proxyUserNameLineEdit->text().isEmpty());
    // Saved with the proxy off, use_proxy stays absent.
    fillValid(dialog);
    dialog.saveSettingsPushButton->click();
    EXPECT_EQ("<absent>", option("use_proxy"));
    EXPECT_EQ("proxy.example", option("proxy_server"));
}

// ----- Opening -----

TEST_F(SettingsDialogTest, OpenedOnTheAskedTabOverTheMainWindow)
{
    MainWindow window;
    const struct
    {
        int tabIndex;
        const char* page;
    } cases[] = {{-1, "generalTab"}, {2, "portfolioTab"}, {5, "proxyTab"}, {3, "dataDownloadingTab"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tabIndex);
        std::string page;
        QWidget* parent = nullptr;
        whenOpen<SettingsDialog>([&](SettingsDialog& dialog) {
            page = dialog.settingsTabWidget->currentWidget()->objectName().toStdString();
            parent = dialog.parentWidget();
            dialog.cancelPushButton->click();
        });
        window.showSettingsDialog(c.tabIndex);
        EXPECT_EQ(c.page, page);
        EXPECT_EQ(&window, parent);
    }
    EXPECT_TRUE(ApplicationStatus::instance()->userActivity());
    // The dialog lived for one opening only.
    EXPECT_TRUE(window.findChildren<SettingsDialog*>().isEmpty());
}

// ----- Saving -----

TEST_F(SettingsDialogTest, NumbersCheckedAndStoredWithTwoDecimals)
{
    struct Case
    {
        QLineEdit* SettingsDialog::*field;
        const char* key;
        const char* typed;
        const char* refusal; // null when accepted
        const char* stored;  // when accepted
    };
    const Case cases[] = {
        {&SettingsDialog::commissionLineEdit, "commission", "0",
         "Niepoprawna wartość prowizji.\nPole: Prowizje akcje, Kupno/Sprzedaż (%).", nullptr},
        {&SettingsDialog::commissionLineEdit, "commission", "100",
         "Niepoprawna wartość prowizji.\nPole: Prowizje akcje, Kupno/Sprzedaż (%).", nullptr},
        {&SettingsDialog::commissionLineEdit, "commission", "99,99", nullptr, "99.99"},
        {&SettingsDialog::commissionLineEdit, "commission", "99.99", nullptr, "99.99"},
        {&SettingsDialog::commissionLineEdit, "commission", "0,391", nullptr, "0.39"},
        {&SettingsDialog::commissionLineEdit, "commission", "abc",
         "Niepoprawna wartość prowizji.\nPole: Prowizje akcje, Kupno/Sprzedaż (%).", nullptr},
        {&SettingsDialog::commissionLineEdit, "commission", "",
         "Niepoprawna wartość prowizji.\nPole: Prowizje akcje, Kupno/Sprzedaż (%).", nullptr},
        {&SettingsDialog::minCommissionLineEdit, "min_commission", "0",
         "Niepoprawna wartość minimalnej prowizji.\nPole: Prowizje akcje, Kupno/Sprzedaż (min.).", nullptr},
        {&SettingsDialog::minCommissionLineEdit, "min_commission", "1\u00a0234,50", nullptr, "1234.50"},
        {&SettingsDialog::commissionDaytradingLineEdit, "daytrading_commission", "100",
         "Niepoprawna wartość prowizji (daytrading).\nPole: Prowizje akcje, Kupno/Sprzedaż (daytrading) (%).", nullptr},
        {&SettingsDialog::minCommissionDaytradingLineEdit, "min_daytrading_commission", "-5",
         "Niepoprawna wartość minimalnej prowizji (daytrading).\nPole: Prowizje akcje, Kupno/Sprzedaż (daytrading) "
         "(min.).",
         nullptr},
        {&SettingsDialog::futuresCommissionLineEdit, "futures_commission", "0",
         "Niepoprawna wartość prowizji dla kontraktów.\nPole: Prowizje kontrakty, Kupno/Sprzedaż.", nullptr},
        {&SettingsDialog::futuresCommissionLineEdit, "futures_commission", "150", nullptr, "150.00"},
        {&SettingsDialog::futuresCommissionDaytradingLineEdit, "futures_daytrading_commission", "0",
         "Niepoprawna wartość prowizji dla kontraktów (daytrading).\nPole: Prowizje kontrakty, Kupno/Sprzedaż "
         "(daytrading).",
         nullptr},
        {&SettingsDialog::taxLineEdit, "tax", "0", nullptr, "0.00"},
        {&SettingsDialog::taxLineEdit, "tax", "100", nullptr, "100.00"},
        {&SettingsDialog::taxLineEdit, "tax", "-1", "Niepoprawna wartość podatku.\nPole: Podatek, Wysokość podatku.",
         nullptr},
        {&SettingsDialog::taxLineEdit, "tax", "101", "Niepoprawna wartość podatku.\nPole: Podatek, Wysokość podatku.",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.typed);
        _Boxes->clear();
        setOption(c.key, Unset);
        SettingsDialog dialog(nullptr);
        fillValid(dialog);
        (dialog.*c.field)->setText(u(c.typed));
        dialog.show();
        dialog.saveSettingsPushButton->click();
        const std::vector<std::string> texts = boxTexts();
        ASSERT_EQ(1u, texts.size());
        if (c.refusal) {
            EXPECT_EQ(c.refusal, texts[0]);
            EXPECT_EQ(Unset, option(c.key));
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(dialog.focusWidget(), dialog.*c.field);
        } else {
            EXPECT_EQ(Saved, texts[0]);
            EXPECT_EQ(c.stored, option(c.key));
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(QDialog::Accepted, dialog.result());
        }
        EXPECT_EQ("Dazorez", _Boxes->boxes()[0].title);
        EXPECT_EQ(SystemMessageBoxContent::Icon::Information, _Boxes->boxes()[0].icon);
    }
}

TEST_F(SettingsDialogTest, ARefusalStoresNothingOfTheSave)
{
    logIn(true, true);
    for (const char* key : {"commission", "min_commission", "tax", "refresh_quotation"})
        setOption(key, Unset);
    setOption("enable_antialiasing", "1");
    SettingsDialog dialog(nullptr);
    dialog.loadSettings();
    fillValid(dialog);
    dialog.savePasswordCheckBox->setChecked(false);
    dialog.enableAntialiasingCheckBox->setChecked(false);
    dialog.commissionLineEdit->setText(u("1,5"));
    dialog.minCommissionLineEdit->setText(u("0"));
    dialog.refreshQuotationAutomaticallyRadioButton->setChecked(true);
    dialog.show();
    dialog.saveSettingsPushButton->click();

    EXPECT_EQ(
        std::vector<std::string>{
            "Niepoprawna wartość minimalnej prowizji.\nPole: Prowizje akcje, Kupno/Sprzedaż (min.)."},
        boxTexts());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(u("0"), dialog.minCommissionLineEdit->text());
    // Neither what comes before the refused field in the form nor what comes after it.
    EXPECT_EQ(TestDigest, column(TestLogin, "password"));
    EXPECT_EQ("TRUE", column(TestLogin, "autologin"));
    for (const char* key : {"commission", "min_commission", "tax", "refresh_quotation"})
        EXPECT_EQ(Unset, option(key)) << key;
    EXPECT_EQ("1", option("enable_antialiasing"));

    // Mended, the same dialog stores the whole of it.
    _Boxes->clear();
    dialog.minCommissionLineEdit->setText(u("3"));
    dialog.saveSettingsPushButton->click();
    EXPECT_EQ(std::vector<std::string>{Saved}, boxTexts());
    EXPECT_EQ("", column(TestLogin, "password"));
    EXPECT_EQ("FALSE", column(TestLogin, "autologin"));
    EXPECT_EQ("0", option("enable_antialiasing"));
    EXPECT_EQ("1.50", option("commission"));
    EXPECT_EQ("3.00", option("min_commission"));
    EXPECT_EQ("automatically", option("refresh_quotation"));
    // Written through to the settings file, not only kept in memory.
    ApplicationOptions fromFile(_Folder + "/data/settings.dat");
    fromFile.load();
    EXPECT_EQ("1.50", fromFile.get<std::string>("commission"));
}

TEST_F(SettingsDialogTest, ChoicesFlagsAndFontSizeStored)
{
    SettingsDialog dialog(nullptr);
    dialog.loadSettings();
    fillValid(dialog);
    dialog.refreshQuotationAutomaticallyRadioButton->setChecked(true);
    dialog.downloadAllEodRadioButton->setChecked(true);
    dialog.hideCoursorWhileEditingCheckBox->setChecked(false);
    dialog.fontSizeSpinBox->setValue(14);
    dialog.saveSettingsPushButton->click();
    EXPECT_EQ(std::vector<std::string>{Saved}, boxTexts());
    EXPECT_EQ("automatically", option("refresh_quotation"));
    EXPECT_EQ("all", option("download_eod"));
    EXPECT_EQ("1", option("enable_antialiasing"));
    EXPECT_EQ("0", option("ta_hide_cursor_while_editing"));
    EXPECT_EQ("14", option("font_size"));

    SettingsDialog again(nullptr);
    again.loadSettings();
    EXPECT_TRUE(again.refreshQuotationAutomaticallyRadioButton->isChecked());
    fillValid(again);
    again.refreshQuotationManualyRadioButton->setChecked(true);
    again.downloadSelectedEodRadioButton->setChecked(true);
    again.saveSettingsPushButton->click();
    EXPECT_EQ("manually", option("refresh_quotation"));
    EXPECT_EQ("selected", option("download_eod"));
}

TEST_F(SettingsDialogTest, AccountFlagsStoredForTheCurrentAccountOnly)
{
    const struct
    {
        bool loggedIn;
        bool remember;
        bool autologin;
        const char* password;
        const char* storedAutologin;
    } cases[] = {
        {true, true, true, TestDigest, "TRUE"},
        {true, true, false, TestDigest, "FALSE"},
        // Not remembered: no digest, and no automatic login whatever the disabled box shows.
        {true, false, true, "", "FALSE"},
        {false, true, true, "<no row>", "<no row>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.loggedIn) + std::to_string(c.remember) + std::to_string(c.autologin));
        _Database->execute(__LINE__, "DELETE FROM users WHERE login <> '#default';");
        useServers(true);
        if (c.loggedIn)
            logIn(false, false);
        SettingsDialog dialog(nullptr);
        dialog.loadSettings();
        fillValid(dialog);
        dialog.savePasswordCheckBox->setChecked(true);
        dialog.autoLoginCheckBox->setChecked(c.autologin);
        dialog.savePasswordCheckBox->setChecked(c.remember);
        _Boxes->clear();
        dialog.saveSettingsPushButton->click();
        EXPECT_EQ(std::vector<std::string>{Saved}, boxTexts());
        EXPECT_EQ(c.password, column(TestLogin, "password"));
        EXPECT_EQ(c.storedAutologin, column(TestLogin, "autologin"));
        if (c.loggedIn) {
            EXPECT_EQ("TRUE", column(TestLogin, "is_default"));
            EXPECT_EQ("Tester", column(TestLogin, "nick"));
            EXPECT_EQ(c.remember, accounts()->getCurrentAccount()->hasSavedPassword());
        }
    }
}

TEST_F(SettingsDialogTest, BackupFolderKeepsSlashesAndEndsInOne)
{
    QTemporaryDir folders;
    ASSERT_TRUE(folders.isValid());
    const std::string base = folders.path().toStdString();
    ASSERT_TRUE(QDir(folders.path()).mkpath("kopie"));
    ASSERT_TRUE(QDir(folders.path()).mkpath("moje kopie/dazorez"));
    const char* const Refused =
        "Wybrany katalog nie istnieje.\nPole: Automatycznie twórz kopię bezpieczeństwa, Ścieżka.";
    const struct
    {
        bool on;
        std::string typed;
        const char* saveAutobackup;
        std::string folder;
        const char* box;
    } cases[] = {
        {true, base + "/kopie", "1", base + "/kopie/", Saved},
        {true, base + "/kopie/", "1", base + "/kopie/", Saved},
        {true, base + "/moje kopie/dazorez", "1", base + "/moje kopie/dazorez/", Saved},
        // Switched on without a folder that exists: refused, nothing stored, as the program would
        // otherwise only find out at exit.
        {true, "", Unset, "/stare/", Refused},
        {true, "   ", Unset, "/stare/", Refused},
        {true, base + "/nie ma", Unset, "/stare/", Refused},
        // Off, the folder is not looked at.
        {false, base + "/nie ma", "0", "/stare/", Saved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        _Boxes->clear();
        setOption("save_autobackup", Unset);
        setOption("autobackup_dir", "/stare/");
        SettingsDialog dialog(nullptr);
        fillValid(dialog);
        dialog.autoBackupCheckBox->setChecked(c.on);
        dialog.autoBackupPathLineEdit->setText(QString::fromStdString(c.typed));
        dialog.show();
        dialog.saveSettingsPushButton->click();
        EXPECT_EQ(std::vector<std::string>{c.box}, boxTexts());
        EXPECT_EQ(c.saveAutobackup, option("save_autobackup"));
        EXPECT_EQ(c.folder, option("autobackup_dir"));
        if (c.box == Refused) {
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(dialog.focusWidget(), dialog.autoBackupPathLineEdit);
        }
    }
}

// A refused field is shown: the dialog turns to the page that holds it, whichever page was open,
// and puts the focus in it.
TEST_F(SettingsDialogTest, ARefusalTurnsToThePageOfTheRefusedField)
{
    struct Case
    {
        const char* what;
        std::function<void(SettingsDialog&)> type;
        QWidget* SettingsDialog::*page;
        QLineEdit* SettingsDialog::*field;
        const char* refusal;
    };
    const Case cases[] = {
        {"tax of 150", [](SettingsDialog& d) { d.taxLineEdit->setText(u("150")); }, &SettingsDialog::portfolioTab,
         &SettingsDialog::taxLineEdit, "Niepoprawna wartość podatku.\nPole: Podatek, Wysokość podatku."},
        {"backup without a folder",
         [](SettingsDialog& d) {
             d.autoBackupCheckBox->setChecked(true);
             d.autoBackupPathLineEdit->clear();
         },
         &SettingsDialog::generalTab, &SettingsDialog::autoBackupPathLineEdit,
         "Wybrany katalog nie istnieje.\nPole: Automatycznie twórz kopię bezpieczeństwa, Ścieżka."},
        {"proxy without a server",
         [](SettingsDialog& d) {
             d.useProxyCheckBox->setChecked(true);
             d.proxyServerLineEdit->clear();
             d.proxyPortLineEdit->setText(u("8080"));
         },
         &SettingsDialog::proxyTab, &SettingsDialog::proxyServerLineEdit, "Niepoprawna nazwa serwera proxy."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsDialog dialog(nullptr);
        fillValid(dialog);
        c.type(dialog);
        dialog.show();
        // Open on any page but the field's own: the first, and one further on.
        for (int open : {0, dialog.settingsTabWidget->count() - 1}) {
            if (dialog.settingsTabWidget->widget(open) == dialog.*c.page)
                open = 1;
            _Boxes->clear();
            dialog.settingsTabWidget->setCurrentIndex(open);
            dialog.saveSettingsPushButton->click();
            EXPECT_EQ(std::vector<std::string>{c.refusal}, boxTexts());
            EXPECT_EQ(dialog.settingsTabWidget->currentWidget(), dialog.*c.page);
            EXPECT_EQ(dialog.focusWidget(), dialog.*c.field);
            EXPECT_TRUE((dialog.*c.field)->isVisible());
            EXPECT_TRUE(dialog.isVisible());
        }
    }
}

TEST_F(SettingsDialogTest, ProxyCheckedAfterItIsSwitchedOn)
{
    struct Case
    {
        const char* server;
        const char* port;
        bool authorization;
        const char* user;
        const char* password;
        const char* refusal;
    };
    const Case cases[] = {
        {"", "8080", false, "", "", "Niepoprawna nazwa serwera proxy."},
        {"proxy.example", "80a", false, "", "", "Niepoprawny numer portu serwera proxy."},
        {"proxy.example", "0", false, "", "", "Niepoprawny numer portu serwera proxy."},
        {"proxy.example", "65536", false, "", "", "Niepoprawny numer portu serwera proxy."},
        {"proxy.example", "", false, "", "", "Niepoprawny numer portu serwera proxy."},
        {"proxy.example", "8080", true, "", "tajne-proxy", "Niepoprawna nazwa użytkownika dla serwera proxy."},
        {"proxy.example", "8080", true, "ewa", "", "Niepoprawne hasło użytkownika dla serwera proxy."},
        {"proxy.example", "65535", true, "ewa", "tajne-proxy", nullptr},
        {"proxy2.example", "1", false, "", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.server) + ":" + c.port);
        _Boxes->clear();
        for (const char* key : {"use_proxy", "proxy_server", "proxy_port", "proxy_user_name", "proxy_user_password",
                                "font_size", "enable_antialiasing"})
            setOption(key, Unset);
        setOption("proxy_authorization", "1");
        SettingsDialog dialog(nullptr);
        fillValid(dialog);
        dialog.useProxyCheckBox->setChecked(true);
        dialog.proxyServerLineEdit->setText(u(c.server));
        dialog.proxyPortLineEdit->setText(u(c.port));
        dialog.userProxyAuthorizationCheckBox->setChecked(c.authorization);
        dialog.proxyUserNameLineEdit->setText(u(c.user));
        dialog.proxyUserPasswordLineEdit->setText(u(c.password));
        dialog.saveSettingsPushButton->click();
        if (c.refusal) {
            EXPECT_EQ(std::vector<std::string>{c.refusal}, boxTexts());
            // A refused proxy is not switched on: a later save would meet the same refusal.
            EXPECT_EQ(Unset, option("use_proxy"));
            EXPECT_EQ(Unset, option("proxy_server"));
            EXPECT_EQ(Unset, option("enable_antialiasing"));
            EXPECT_EQ(Unset, option("font_size"));
        } else {
            EXPECT_EQ(std::vector<std::string>{Saved}, boxTexts());
            EXPECT_EQ("1", option("use_proxy"));
            EXPECT_EQ(c.server, option("proxy_server"));
            EXPECT_EQ(c.port, option("proxy_port"));
            EXPECT_EQ(c.authorization ? "1" : "0", option("proxy_authorization"));
            EXPECT_EQ(c.authorization ? c.user : Unset, option("proxy_user_name"));
            EXPECT_EQ(c.authorization ? c.password : Unset, option("proxy_user_password"));
            EXPECT_EQ("11", option("font_size"));
        }
    }

    // Switched off: only use_proxy changes; the rest comes back at the next opening.
    SettingsDialog off(nullptr);
    off.loadSettings();
    EXPECT_TRUE(off.useProxyCheckBox->isChecked());
    off.useProxyCheckBox->setChecked(false);
    off.saveSettingsPushButton->click();
    EXPECT_EQ("0", option("use_proxy"));
    EXPECT_EQ("proxy2.example", option("proxy_server"));
    SettingsDialog reopened(nullptr);
    reopened.loadSettings();
    EXPECT_EQ(u("proxy2.example"), reopened.proxyServerLineEdit->text());
    EXPECT_FALSE(reopened.proxyServerLineEdit->isEnabled());
}

// ----- The password change -----

TEST_F(SettingsDialogTest, PasswordFieldsShowTheirRulesWhileTyping)
{
    SettingsDialog dialog(nullptr);
    const QString rule = u("Niepoprawne hasło. Hasło musi mieć od 8 do 16 znaków.\nHasło może zawierać wielkie i małe "
                           "litery,\ncyfry oraz znaki: !@#$%^&*-+?");
    const struct
    {
        const char* typed;
        bool ruleShown;
    } steps[] = {{"abcdefg", true},          {"abcdefgh", false}, {"", false},
                 {"zażółćgę", true},         {"ABCDEFGH", false}, {"ab cd ef gh", true},
                 {"a1-b2-c3-d4-e5-f6", true}, {"a1-b2-c3-d4-e5-f", false}, {"Haslo!@#$%^&*+?-", false}, {"Haslo!@#$%^&*+?-1", true}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.typed);
        dialog.newPasswordLineEdit->setText(u(s.typed));
        EXPECT_EQ(s.ruleShown, !dialog.errorPasswordLabel->isHidden());
        if (s.ruleShown)
            EXPECT_EQ(rule, dialog.errorPasswordLabel->text());
    }
    // Typed key by key: the eighth valid character hides the rule.
    dialog.newPasswordLineEdit->clear();
    QTest::keyClicks(dialog.newPasswordLineEdit, "haslo12");
    EXPECT_FALSE(dialog.errorPasswordLabel->isHidden());
    QTest::keyClicks(dialog.newPasswordLineEdit, "3");
    EXPECT_TRUE(dialog.errorPasswordLabel->isHidden());

    // The repetition reacts to its own field only.
    dialog.repeatNewPasswordLineEdit->setText(u("haslo"));
    EXPECT_FALSE(dialog.errorRepeatPasswordLabel->isHidden());
    EXPECT_EQ(u("Hasła nie pasują do siebie."), dialog.errorRepeatPasswordLabel->text());
    dialog.newPasswordLineEdit->setText(u("haslo"));
    EXPECT_FALSE(dialog.errorRepeatPasswordLabel->isHidden());
    dialog.repeatNewPasswordLineEdit->setText(u("hasl"));
    EXPECT_FALSE(dialog.errorRepeatPasswordLabel->isHidden());
    dialog.repeatNewPasswordLineEdit->setText(u("haslo"));
    EXPECT_TRUE(dialog.errorRepeatPasswordLabel->isHidden());
    dialog.repeatNewPasswordLineEdit->setText(u("Haslo"));
    EXPECT_FALSE(dialog.errorRepeatPasswordLabel->isHidden());
    dialog.repeatNewPasswordLineEdit->clear();
    EXPECT_TRUE(dialog.errorRepeatPasswordLabel->isHidden());
}

TEST_F(SettingsDialogTest, PasswordChecksSendNothing)
{
    logIn(true);
    const struct
    {
        const char* newPassword;
        const char* repeat;
        const char* message;
    } cases[] = {
        {"abc", "abc", NewPasswordRefused},
        {"", "", NewPasswordRefused},
        {"nowehaslo1", "nowehaslo2", "Hasła są różne."},
        {"nowehaslo1", "", "Hasła są różne."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.newPassword) + "/" + c.repeat);
        _Boxes->clear();
        SettingsDialog dialog(nullptr);
        dialog.newPasswordLineEdit->setText(u(c.newPassword));
        dialog.repeatNewPasswordLineEdit->setText(u(c.repeat));
        dialog.changePasswordPushButton->click();
        EXPECT_EQ(std::vector<std::string>{c.message}, boxTexts());
    }
    EXPECT_EQ(0, requestsOf(AccountPaths::ChangePassword));
}

TEST_F(SettingsDialogTest, PasswordChangeRequestAndReplies)
{
    logIn(false);
    // The switched replies go with an old password the service refuses, so that it changes nothing.
    struct Case
    {
        const char* reply; // null: the service's own answer
        const char* oldPassword;
        const char* message;
    };
    const Case cases[] = {
        {nullptr, "", "Niepoprawne stare hasło."}, // the service refuses the digest of the empty text
        {"NO USER\n", "stare123", "Nie można zmienić hasła dla wybranego konta."},
        {"AUTHORIZATION FAILED\n", "stare123", "Niepoprawne stare hasło."},
        {"OK\r\n", "stare123", "Nieznany błąd podczas zmiany hasła."},
        {"", "stare123", "Nieznany błąd podczas zmiany hasła."},
        {"ok\n", "stare123", "Nieznany błąd podczas zmiany hasła."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply ? c.reply : "service");
        _Boxes->clear();
        ASSERT_TRUE(_Service->clearRequests());
        if (c.reply)
            ASSERT_TRUE(setAccountReply(*_Service, AccountPaths::ChangePassword, c.reply, 1));
        SettingsDialog dialog(nullptr);
        dialog.oldPasswordLineEdit->setText(u(c.oldPassword));
        dialog.newPasswordLineEdit->setText(u(NewPassword));
        dialog.repeatNewPasswordLineEdit->setText(u(NewPassword));
        dialog.changePasswordPushButton->click();
        EXPECT_EQ(std::vector<std::string>{c.message}, boxTexts());
        // Nothing changes locally, and the fields keep their texts.
        EXPECT_EQ(TestDigest, accounts()->getAccount(TestLogin)->getPassword());
        EXPECT_EQ(u(NewPassword), dialog.newPasswordLineEdit->text());
        const std::vector<QByteArray> requests = accountRequests(*_Service, AccountPaths::ChangePassword);
        ASSERT_EQ(1u, requests.size());
        const std::string oldDigest = *c.oldPassword ? StareDigest : EmptyDigest;
        EXPECT_TRUE(requests[0].startsWith(QByteArray::fromStdString(
            std::string("GET ") + AccountPaths::ChangePassword + "?user_login=test%40dazorez.test&old_password=" +
            oldDigest + "&new_password=" + NewDigest + " HTTP/1.0\r\n")))
            << requests[0].toStdString();
    }
}

TEST_F(SettingsDialogTest, UntrustedServiceGivesTheErrorThenTheUnknownError)
{
    logIn(true);
    useServers(false);
    SettingsDialog dialog(nullptr);
    dialog.oldPasswordLineEdit->setText(u("test"));
    dialog.newPasswordLineEdit->setText(u(NewPassword));
    dialog.repeatNewPasswordLineEdit->setText(u(NewPassword));
    dialog.changePasswordPushButton->click();
    const std::vector<SystemMessageBoxContent> boxes = _Boxes->boxes();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(SystemMessageBoxContent::Icon::Error, boxes[0].icon);
    EXPECT_FALSE(boxes[0].text.empty());
    EXPECT_EQ("Nieznany błąd podczas zmiany hasła.", boxes[1].text);
    EXPECT_EQ(0, requestsOf(AccountPaths::ChangePassword));
    EXPECT_EQ(TestDigest, column(TestLogin, "password"));
}

TEST_F(SettingsDialogTest, AcceptedChangeStoresTheNewDigestOnlyForARememberedPassword)
{
    for (const bool remembered : {true, false}) {
        SCOPED_TRACE(remembered ? "remembered" : "not remembered");
        _Boxes->clear();
        logIn(remembered);
        SettingsDialog dialog(nullptr);
        dialog.oldPasswordLineEdit->setText(u("test"));
        dialog.newPasswordLineEdit->setText(u(NewPassword));
        dialog.repeatNewPasswordLineEdit->setText(u(NewPassword));
        dialog.changePasswordPushButton->click();
        EXPECT_EQ(std::vector<std::string>{"Hasło zostało zmienione poprawnie."}, boxTexts());
        EXPECT_EQ(NewDigest, accounts()->getAccount(TestLogin)->getPassword());
        EXPECT_EQ(remembered ? NewDigest : "", column(TestLogin, "password"));
        // "Anuluj" afterwards keeps the stored digest as it is now.
        dialog.cancelPushButton->click();
        EXPECT_EQ(remembered ? NewDigest : "", column(TestLogin, "password"));
        EXPECT_EQ(remembered, accounts()->getAccount(TestLogin)->hasSavedPassword());

        // The service has the new password now: the next login takes it; then it is put back.
        EXPECT_EQ(std::string("OK"), accounts()->exchange()
                                         .get(std::string(AccountPaths::ChangePassword) +
                                              "?user_login=test%40dazorez.test&old_password=" + NewDigest +
                                              "&new_password=" + TestDigest)
                                         .substr(0, 2));
    }
}
