// The first-start wizard: its pages and links, the recommendation from the machine's resources,
// the proxy set on the proxy page, the account page and the order in which the settings are
// checked and stored.

#include "view/dialogs/FirstStartDialog.h"

#include "../AccountDialogFixture.h"

#include "app/StartupRoutine.h"
#include "app/StartupServices.h"
#include "controller/SQLiteDbController.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/UserAccountsManager.h"
#include "network/AccountExchange.h"
#include "network/DataDownloader.h"
#include "network/ServerManager.h"
#include "platform/MachineResources.h"
#include "platform/gui/ProgramFont.h"
#include "support/AccountService.h"
#include "support/LogFileCapture.h"
#include "support/MessageBoxRecorder.h"
#include "support/OptionsFolder.h"
#include "support/TempDir.h"
#include "utilities/ApplicationOptions.h"
#include "view/dialogs/AccountInformationDialog.h"
#include "view/dialogs/CreateAccountDialog.h"
#include "view/dialogs/SettingsDialog.h"
#include "view/dialogs/UserLoginDialog.h"
#include "vuz/Engine.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QNetworkProxy>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <functional>
#include <map>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const char* const Unset = "<unset>";
const char* const UserIdPath = "/dazorez/service/get_uid/";
const char* const WizardKeys[] = {"refresh_quotation", "download_eod", "commission", "min_commission",
                                  "daytrading_commission", "min_daytrading_commission", "futures_commission",
                                  "futures_daytrading_commission", "tax", "first_start_wizzard", "use_proxy",
                                  "proxy_server", "proxy_port", "proxy_authorization", "proxy_user_name",
                                  "proxy_user_password"};
const char* const SkipQuestion =
    "Nie utworzyłeś, ani nie zalogowałeś się na koncie Dazorez. Bez utworzenia konta nie będziesz mógł korzystać z "
    "nowego stabilnego serwera.\n\nCzy jesteś pewien, że nie chcesz tworzyć konta Dazorez i tym samym nie chcesz "
    "korzystać z nowego serwera?";

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

class FirstStartDialogTest : public AccountDialogFixture
{
protected:
    void SetUp() override
    {
        AccountDialogFixture::SetUp();
        // The program's own downloader, made by a main window an earlier test showed, keeps the
        // receiver name; the test's downloader takes it for the test's length and gives it back.
        if (Vuz::Engine::instance()->isRegistered(DataDownloader::ReceiverName)) {
            _Program = DataDownloader::instance();
            Vuz::Engine::instance()->releaseReceiver(_Program.get());
        }
        useUserIdService(true);
        _Proxy = QNetworkProxy::applicationProxy();
        setMachineResources({4, 8ull << 30});
        restoreNumbers();
    }

    // The texts the options bring for the wizard's number fields.
    static void restoreNumbers()
    {
        const auto options = ApplicationOptions::instance();
        for (const auto& field : std::map<std::string, std::string>{{"commission", "0.39"},
                                                                     {"min_commission", "5"},
                                                                     {"daytrading_commission", "0.2"},
                                                                     {"min_daytrading_commission", "5"},
                                                                     {"futures_commission", "9.90"},
                                                                     {"futures_daytrading_commission", "7"},
                                                                     {"tax", "19"}})
            options->set(field.first, field.second);
    }

    void TearDown() override
    {
        QNetworkProxy::setApplicationProxy(_Proxy);
        useSystemMachineResources();
        FirstStartDialog::setUserIdDownloader(nullptr);
        _Downloader.reset();
        if (_Program) {
            Vuz::Engine::instance()->registerReceiver(_Program.get());
            _Program.reset();
        }
        for (const std::string& line : _Log->lines())
            EXPECT_EQ(std::string::npos, line.find("tajne-proxy")) << "proxy password in the log: " << line;
        AccountDialogFixture::TearDown();
    }

    // Marks the keys the wizard may store, so that a key it did not store shows as Unset. The
    // two keys it writes "0" into only when present are marked only when asked.
    static void markKeys(bool markOptionalKeys)
    {
        const auto options = ApplicationOptions::instance();
        for (const char* key : WizardKeys) {
            const std::string name(key);
            if ((name == "use_proxy" || name == "proxy_authorization") && !markOptionalKeys)
                continue;
            options->set(key, Unset);
        }
    }

    static std::string option(const char* key)
    {
        const auto options = ApplicationOptions::instance();
        return options->contains(key) ? options->get<std::string>(key) : std::string("<absent>");
    }

    static void walkToAccountPage(FirstStartDialog& dialog)
    {
        dialog.startNextPushButton->click();
        dialog.step1NextPushButton->click();
        dialog.step2NextPushButton->click();
        dialog.step3NextPushButton->click();
    }

    // The wizard fetches the user id from the test service, trusting its CA or not.
    void useUserIdService(bool trusted)
    {
        FirstStartDialog::setUserIdDownloader(nullptr);
        _Downloader.reset(); // one receiver "DataDownloader" at a time
        _Downloader = std::make_shared<DataDownloader>(DataDownloader::Services{
            _Database, ApplicationOptions::instance(),
            std::make_shared<ServerManager>(accountServiceSettings(*_Service, 1, trusted))});
        DataDownloader::Timing timing;
        timing.getWaitMs = 5000;
        _Downloader->setTiming(timing);
        FirstStartDialog::setUserIdDownloader(_Downloader);
        ApplicationOptions::instance()->set("user_id", Unset);
    }

    // The account information dialog, once open, logs in with the service's first account.
    static void logInWhenAsked()
    {
        whenOpen<AccountInformationDialog>([](AccountInformationDialog& login) {
            login.emailLineEdit->setText("test@dazorez.test");
            login.passwordLineEdit->setText("test");
            login.loginPushButton->click();
        });
    }

    // The logins whose user id the service was asked for, as sent (percent-encoded).
    std::vector<std::string> userIdRequests() const
    {
        std::vector<std::string> logins;
        for (const RecordedRequest& request : _Service->requests()) {
            if (request.path == UserIdPath)
                logins.push_back(request.target.mid(request.target.indexOf('?') + 1).toStdString());
        }
        return logins;
    }

    QNetworkProxy _Proxy;
    std::shared_ptr<DataDownloader> _Downloader;
    std::shared_ptr<DataDownloader> _Program;
};


} // namespace

TEST_F(FirstStartDialogTest, StateAfterConstruction)
{
    FirstStartDialog dialog;
    EXPECT_EQ(u("Witaj w programie Dazorez"), dialog.windowTitle());
    EXPECT_EQ(QSize(480, 450), dialog.minimumSize());
    EXPECT_EQ(QSize(480, 450), dialog.maximumSize());
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(0, dialog.tabWidget->currentIndex());
    ASSERT_EQ(6, dialog.tabWidget->count());
    for (int page = 0; page < 6; ++page)
        EXPECT_EQ(page == 0, dialog.tabWidget->tabBar()->isTabEnabled(page)) << page;
    EXPECT_EQ(u("Przyspiesz zyski z Dazorez"), dialog.sloganLabel->text());
    // The welcome logo the program ships, drawn for the logo's fixed place.
    EXPECT_EQ(QSize(225, 90), dialog.dazorezLogo->pixmap(Qt::ReturnByValue).size());
    EXPECT_EQ(QSize(225, 90), dialog.dazorezLogo->size());
    const std::pair<QLineEdit*, const char*> fields[] = {
        {dialog.commissionLineEdit, "0.39"}, {dialog.minCommissionLineEdit, "5"},
        {dialog.commissionDaytradingLineEdit, "0.2"}, {dialog.minCommissionDaytradingLineEdit, "5"},
        {dialog.futuresCommissionLineEdit, "9.90"}, {dialog.futuresCommissionDaytradingLineEdit, "7"},
        {dialog.taxLineEdit, "19"}};
    for (const auto& field : fields)
        EXPECT_EQ(u(field.second), field.first->text()) << field.first->objectName().toStdString();
    for (QWidget* input : std::initializer_list<QWidget*>{dialog.proxyServerLineEdit, dialog.proxyPortLineEdit,
                                                          dialog.userProxyAuthorizationCheckBox,
                                                          dialog.proxyUserNameLineEdit, dialog.proxyUserPasswordLineEdit})
        EXPECT_FALSE(input->isEnabled()) << input->objectName().toStdString();
    EXPECT_EQ(QLineEdit::Password, dialog.proxyUserPasswordLineEdit->echoMode());
    EXPECT_TRUE(dialog.proxyServerLineEdit->text().isEmpty());

    // The form's links between the proxy inputs.
    dialog.useProxyCheckBox->setChecked(true);
    EXPECT_TRUE(dialog.proxyServerLineEdit->isEnabled());
    EXPECT_TRUE(dialog.proxyPortLineEdit->isEnabled());
    EXPECT_TRUE(dialog.userProxyAuthorizationCheckBox->isEnabled());
    EXPECT_FALSE(dialog.proxyUserNameLineEdit->isEnabled());
    dialog.userProxyAuthorizationCheckBox->setChecked(true);
    EXPECT_TRUE(dialog.proxyUserNameLineEdit->isEnabled());
    EXPECT_TRUE(dialog.proxyUserPasswordLineEdit->isEnabled());
    dialog.useProxyCheckBox->setChecked(false);
    EXPECT_FALSE(dialog.userProxyAuthorizationCheckBox->isChecked());
    EXPECT_FALSE(dialog.proxyUserNameLineEdit->isEnabled());
    EXPECT_FALSE(dialog.proxyServerLineEdit->isEnabled());
}

// Where the system font is wider than the one the form was drawn for, the option texts wrap and
// the window grows in height only, once shown: every text of every page shows whole and keeps
// its words, the recommendation included.
TEST_F(FirstStartDialogTest, EveryPageShowsItsTextsWhole)
{
    const struct
    {
        MachineResources machine;
        const char* manualRefresh;
        const char* automaticRefresh;
        const char* selectedDownload;
        const char* allDownload;
    } cases[] = {
        {{4, 8ull << 30}, "Odświeżaj notowania ręcznie", "Odświeżaj notowania automatycznie (ZALECANE)",
         "Pobieraj dane tylko dla aktualnie wybranego waloru", "Pobieraj dane dla wszystkich walorów w tle (ZALECANE)"},
        {{1, 0}, "Odświeżaj notowania ręcznie (ZALECANE)", "Odświeżaj notowania automatycznie",
         "Pobieraj dane tylko dla aktualnie wybranego waloru (ZALECANE)", "Pobieraj dane dla wszystkich walorów w tle"},
    };
    const std::pair<const char*, int> fonts[] = {{"DejaVu Sans", 9}, {"DejaVu Sans", 10}};
    for (const auto& font : fonts)
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(font.second) + " pt, " + std::to_string(c.machine.logicalProcessors));
        ScopedApplicationFont systemFont(font.first, font.second);
        setMachineResources(c.machine);
        FirstStartDialog dialog;
        dialog.show();
        EXPECT_EQ(480, dialog.width());
        EXPECT_GE(dialog.height(), 450);
        EXPECT_EQ(dialog.size(), dialog.minimumSize());
        EXPECT_EQ(dialog.size(), dialog.maximumSize());
        for (int page = 0; page < dialog.tabWidget->count(); ++page) {
            SCOPED_TRACE(page);
            dialog.tabWidget->tabBar()->setTabEnabled(page, true);
            dialog.tabWidget->setCurrentIndex(page);
            QCoreApplication::processEvents();
            EXPECT_EQ(std::vector<std::string>(), cutTexts(*dialog.tabWidget->widget(page)));
        }
        const std::pair<QRadioButton*, const char*> options[] = {
            {dialog.refreshQuotationManualyRadioButton, c.manualRefresh},
            {dialog.refreshQuotationAutomaticallyRadioButton, c.automaticRefresh},
            {dialog.downloadSelectedEodRadioButton, c.selectedDownload},
            {dialog.downloadAllEodRadioButton, c.allDownload}};
        for (const auto& option : options)
            EXPECT_EQ(u(option.second), option.first->text().simplified());
    }
}

// The wizard's six step titles stand side by side, whole, in its fixed width: no scroll arrows,
// in the program's own style and font as the start-up sets them.
TEST_F(FirstStartDialogTest, EveryStepTitleShowsWholeWithoutScrollArrows)
{
    const QString previousStyle = QApplication::style()->objectName();
    QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(StartupRoutine::preferredStyle)));
    const QString family = installProgramFontFamily();
    ASSERT_FALSE(family.isEmpty()) << "the Tahoma-compatible font of fonts-wine is not installed";
    const QFont previousFont = QApplication::font();
    QFont programFont(family);
    programFont.setPixelSize(11);
    QApplication::setFont(programFont);
    {
        FirstStartDialog dialog;
        dialog.show();
        QCoreApplication::processEvents();
        QTabBar* const bar = dialog.tabWidget->tabBar();
        const QStringList titles = {u("Start"),           u("Krok 1: Pobieranie danych"), u("Krok 2: Portfel"),
                                    u("Krok 3: Proxy"),   u("Krok 4: Konto Dazorez"),     u("Zakończenie konfiguracji")};
        ASSERT_EQ(titles.size(), bar->count());
        EXPECT_LE(bar->mapTo(&dialog, QPoint(bar->width(), 0)).x(), dialog.width());
        for (int tab = 0; tab < bar->count(); ++tab) {
            SCOPED_TRACE(tab);
            EXPECT_EQ(titles[tab], bar->tabText(tab));
            const QRect rect = bar->tabRect(tab);
            EXPECT_GE(rect.left(), 0);
            EXPECT_LE(rect.right(), bar->width() - 1);
            EXPECT_LE(bar->fontMetrics().horizontalAdvance(titles[tab]), rect.width());
        }
        for (QToolButton* arrow : bar->findChildren<QToolButton*>())
            EXPECT_FALSE(arrow->isVisible()) << "scroll arrow shown";
        EXPECT_GE(QFontInfo(bar->font()).pixelSize(), 8);
        // The pages keep the window font.
        EXPECT_EQ(11, QFontInfo(dialog.label_12->font()).pixelSize());
        saveScreenshot(dialog, "FirstStartDialog-tabs");
    }
    QApplication::setFont(previousFont);
    QApplication::setStyle(previousStyle);
}

// The selected step's title is drawn once, as the others are: the same title holds as much ink
// selected as not (drawn twice a pixel aside, it held about a third more and read squeezed).
TEST_F(FirstStartDialogTest, TheSelectedStepTitleIsDrawnAsTheOthers)
{
    const QString previousStyle = QApplication::style()->objectName();
    QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(StartupRoutine::preferredStyle)));
    const QString family = installProgramFontFamily();
    ASSERT_FALSE(family.isEmpty()) << "the Tahoma-compatible font of fonts-wine is not installed";
    const QFont previousFont = QApplication::font();
    QFont programFont(family);
    programFont.setPixelSize(11);
    QApplication::setFont(programFont);
    {
        FirstStartDialog dialog;
        dialog.show();
        QCoreApplication::processEvents();
        QTabBar* const bar = dialog.tabWidget->tabBar();
        const int step = bar->count() - 1; // "Zakończenie konfiguracji"
        bar->setTabEnabled(step, true);
        const auto inkOf = [&](int current) {
            bar->setCurrentIndex(current);
            QCoreApplication::processEvents();
            const QImage picture = bar->grab().toImage();
            const QRect title = bar->tabRect(step);
            int ink = 0;
            for (int y = title.top(); y <= title.bottom(); ++y)
                for (int x = title.left(); x <= title.right(); ++x)
                    ink += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
            return ink;
        };
        const int unselected = inkOf(0);
        const int selected = inkOf(step);
        ASSERT_GT(unselected, 0);
        EXPECT_LE(std::abs(selected - unselected), unselected / 10) << selected << " against " << unselected;
        saveScreenshot(dialog, "FirstStartDialog-selected-last-step");
    }
    QApplication::setFont(previousFont);
    QApplication::setStyle(previousStyle);
}

TEST_F(FirstStartDialogTest, RecommendationFollowsProcessorsAndMemory)
{
    const struct
    {
        int processors;
        std::uint64_t bytes;
        bool automatic;
    } cases[] = {
        {1, 8ull << 30, false}, {2, 1073741823ull, false}, {2, 1073741824ull, true},
        {1, 0, false}, // what an unreadable machine reports
        {8, 1073741824ull, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.processors) + " " + std::to_string(c.bytes));
        setMachineResources({c.processors, c.bytes});
        FirstStartDialog dialog;
        QRadioButton* const recommended[] = {
            c.automatic ? dialog.refreshQuotationAutomaticallyRadioButton : dialog.refreshQuotationManualyRadioButton,
            c.automatic ? dialog.downloadAllEodRadioButton : dialog.downloadSelectedEodRadioButton};
        QRadioButton* const other[] = {
            c.automatic ? dialog.refreshQuotationManualyRadioButton : dialog.refreshQuotationAutomaticallyRadioButton,
            c.automatic ? dialog.downloadSelectedEodRadioButton : dialog.downloadAllEodRadioButton};
        for (QRadioButton* button : recommended) {
            EXPECT_TRUE(button->isChecked());
            EXPECT_TRUE(button->text().endsWith(u(" (ZALECANE)"))) << button->text().toStdString();
        }
        for (QRadioButton* button : other) {
            EXPECT_FALSE(button->isChecked());
            EXPECT_FALSE(button->text().contains(u("ZALECANE")));
        }
    }
    setMachineResources({1, 0});
    FirstStartDialog dialog;
    EXPECT_EQ(u("Odświeżaj notowania ręcznie (ZALECANE)"), dialog.refreshQuotationManualyRadioButton->text());
}

TEST_F(FirstStartDialogTest, PagesOpenOneByOneAndTheProxyPageSetsTheProxy)
{
    FirstStartDialog dialog;
    dialog.show();
    QPushButton* const nexts[] = {dialog.startNextPushButton, dialog.step1NextPushButton, dialog.step2NextPushButton};
    saveScreenshot(dialog, "FirstStartDialog-0");
    for (int page = 0; page < 3; ++page) {
        nexts[page]->click();
        EXPECT_EQ(page + 1, dialog.tabWidget->currentIndex());
        EXPECT_TRUE(dialog.tabWidget->tabBar()->isTabEnabled(page + 1));
        EXPECT_FALSE(dialog.tabWidget->tabBar()->isTabEnabled(page + 2));
        saveScreenshot(dialog, QString("FirstStartDialog-%1").arg(page + 1));
    }
    dialog.useProxyCheckBox->setChecked(true);
    dialog.proxyServerLineEdit->setText("proxy.lan");
    dialog.proxyPortLineEdit->setText("3128");
    dialog.userProxyAuthorizationCheckBox->setChecked(true);
    dialog.proxyUserNameLineEdit->setText("jan");
    dialog.proxyUserPasswordLineEdit->setText("tajne-proxy");
    dialog.step3NextPushButton->click();
    EXPECT_EQ(4, dialog.tabWidget->currentIndex());
    saveScreenshot(dialog, "FirstStartDialog-4");
    QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    EXPECT_EQ(QNetworkProxy::HttpProxy, proxy.type());
    EXPECT_EQ(u("proxy.lan"), proxy.hostName());
    EXPECT_EQ(3128, proxy.port());
    EXPECT_EQ(u("jan"), proxy.user());
    EXPECT_EQ(u("tajne-proxy"), proxy.password());

    // An empty server still moves on; the check waits for the end.
    dialog.tabWidget->setCurrentIndex(3);
    dialog.userProxyAuthorizationCheckBox->setChecked(false);
    dialog.proxyServerLineEdit->clear();
    dialog.step3NextPushButton->click();
    EXPECT_EQ(4, dialog.tabWidget->currentIndex());
    proxy = QNetworkProxy::applicationProxy();
    EXPECT_EQ(QNetworkProxy::HttpProxy, proxy.type());
    EXPECT_TRUE(proxy.hostName().isEmpty());
    EXPECT_TRUE(proxy.user().isEmpty());

    dialog.tabWidget->setCurrentIndex(3);
    dialog.useProxyCheckBox->setChecked(false);
    dialog.step3NextPushButton->click();
    EXPECT_EQ(QNetworkProxy::NoProxy, QNetworkProxy::applicationProxy().type());
    EXPECT_TRUE(_Boxes->boxes().empty());
}

// "Dalej>>" of the portfolio page checks its numbers as the end page will store them, and names
// the field it refuses after the settings' own refusal.
TEST_F(FirstStartDialogTest, PortfolioPageChecksItsNumbersOnNext)
{
    struct Case
    {
        QLineEdit* Ui::FirstStartDialog::*field;
        const char* typed;
        const char* message; // null: accepted
    };
    const Case cases[] = {
        {&FirstStartDialog::commissionLineEdit, "abc",
         "Niepoprawna wartość prowizji.\nPole: Prowizje akcje, Kupno/Sprzedaż (%)."},
        {&FirstStartDialog::minCommissionLineEdit, "-5",
         "Niepoprawna wartość minimalnej prowizji.\nPole: Prowizje akcje, Kupno/Sprzedaż (min.)."},
        {&FirstStartDialog::commissionDaytradingLineEdit, "100",
         "Niepoprawna wartość prowizji (daytrading).\nPole: Prowizje akcje, Kupno/Sprzedaż (daytrading) (%)."},
        {&FirstStartDialog::futuresCommissionDaytradingLineEdit, "",
         "Niepoprawna wartość prowizji dla kontraktów (daytrading).\nPole: Prowizje kontrakty, Kupno/Sprzedaż "
         "(daytrading)."},
        {&FirstStartDialog::taxLineEdit, "0", "Niepoprawna wartość podatku.\nPole: Podatek, Wysokość podatku."},
        {&FirstStartDialog::taxLineEdit, "100", nullptr},
        {&FirstStartDialog::commissionLineEdit, "0.5", nullptr},
        // The Polish form as the field shows it, and with the thousands apart.
        {&FirstStartDialog::commissionLineEdit, "0,5", nullptr},
        {&FirstStartDialog::minCommissionLineEdit, "1 234,50", nullptr},
        {&FirstStartDialog::minCommissionLineEdit, "1\u00a0234,50", nullptr},
        {&FirstStartDialog::commissionLineEdit, "0,5 %",
         "Niepoprawna wartość prowizji.\nPole: Prowizje akcje, Kupno/Sprzedaż (%)."},
        {&FirstStartDialog::minCommissionLineEdit, "1.234,50",
         "Niepoprawna wartość minimalnej prowizji.\nPole: Prowizje akcje, Kupno/Sprzedaż (min.)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        _Boxes->clear();
        restoreNumbers();
        FirstStartDialog dialog;
        dialog.show();
        dialog.startNextPushButton->click();
        dialog.step1NextPushButton->click();
        ASSERT_EQ(2, dialog.tabWidget->currentIndex());
        (dialog.*c.field)->setText(u(c.typed));
        dialog.step2NextPushButton->click();
        if (c.message) {
            EXPECT_EQ(std::vector<std::string>{c.message}, boxTexts());
            EXPECT_EQ(2, dialog.tabWidget->currentIndex());
            EXPECT_FALSE(dialog.tabWidget->tabBar()->isTabEnabled(3));
        } else {
            EXPECT_TRUE(boxTexts().empty());
            EXPECT_EQ(3, dialog.tabWidget->currentIndex());
        }
        if (qEnvironmentVariableIsSet("DZ_SCREENSHOT_DIR") && c.field == &FirstStartDialog::commissionLineEdit
            && c.message)
            saveScreenshot(dialog, "FirstStartDialog-commission-refused");
    }
}

TEST_F(FirstStartDialogTest, ApplySettingsChecksAndStoresInOrder)
{
    struct Case
    {
        const char* name;
        std::function<void(FirstStartDialog&)> fill;
        bool result;
        const char* message; // null: no box
        std::map<std::string, std::string> stored; // keys not listed stay unset
    };
    const std::map<std::string, std::string> numbers = {
        {"refresh_quotation", "automatically"}, {"download_eod", "all"},
        {"commission", "0.389999986"},          {"min_commission", "5"},
        {"daytrading_commission", "0.200000003"}, {"min_daytrading_commission", "5"},
        {"futures_commission", "9.89999962"},   {"futures_daytrading_commission", "7"},
        {"tax", "19"},
    };
    auto with = [](std::map<std::string, std::string> base, std::map<std::string, std::string> more) {
        for (const auto& entry : more)
            base[entry.first] = entry.second;
        return base;
    };
    auto without = [](std::map<std::string, std::string> base, std::vector<std::string> keys) {
        for (const auto& key : keys)
            base.erase(key);
        return base;
    };
    auto proxy = [](const char* server, const char* port, bool authorize, const char* user, const char* password) {
        return [=](FirstStartDialog& dialog) {
            dialog.useProxyCheckBox->setChecked(true);
            dialog.proxyServerLineEdit->setText(u(server));
            dialog.proxyPortLineEdit->setText(u(port));
            dialog.userProxyAuthorizationCheckBox->setChecked(authorize);
            dialog.proxyUserNameLineEdit->setText(u(user));
            dialog.proxyUserPasswordLineEdit->setText(u(password));
        };
    };
    const std::map<std::string, std::string> done = with(numbers, {{"first_start_wizzard", "done"}});
    const std::map<std::string, std::string> proxyOn = with(done, {{"use_proxy", "1"}});
    // A refused proxy is not switched on; the box stays as it was.
    const std::map<std::string, std::string> refusedProxy = done;
    const Case cases[] = {
        {"defaults", [](FirstStartDialog&) {}, true, nullptr, done},
        {"5.00", [](FirstStartDialog& d) { d.minCommissionLineEdit->setText("5.00"); }, true, nullptr, done},
        {"commission 100",
         [](FirstStartDialog& d) { d.commissionLineEdit->setText("100"); },
         false,
         "Niepoprawna wartość prowizji.",
         {{"refresh_quotation", "automatically"}, {"download_eod", "all"}}},
        {"commission text",
         [](FirstStartDialog& d) { d.commissionLineEdit->setText("abc"); },
         false,
         "Niepoprawna wartość prowizji.",
         {{"refresh_quotation", "automatically"}, {"download_eod", "all"}}},
        {"min commission 0",
         [](FirstStartDialog& d) { d.minCommissionLineEdit->setText("0"); },
         false,
         "Niepoprawna wartość minimalnej prowizji.",
         {{"refresh_quotation", "automatically"}, {"download_eod", "all"}, {"commission", "0.389999986"}}},
        {"daytrading 100", [](FirstStartDialog& d) { d.commissionDaytradingLineEdit->setText("100"); }, false,
         "Niepoprawna wartość prowizji (daytrading).",
         without(numbers,
                 {"daytrading_commission", "min_daytrading_commission", "futures_commission",
                  "futures_daytrading_commission", "tax"})},
        {"futures daytrading -1", [](FirstStartDialog& d) { d.futuresCommissionDaytradingLineEdit->setText("-1"); },
         false, "Niepoprawna wartość prowizji dla kontraktów (daytrading).",
         without(numbers, {"futures_daytrading_commission", "tax"})},
        {"tax 100", [](FirstStartDialog& d) { d.taxLineEdit->setText("100"); }, true, nullptr,
         with(done, {{"tax", "100"}})},
        {"tax 0", [](FirstStartDialog& d) { d.taxLineEdit->setText("0"); }, false, "Niepoprawna wartość podatku.",
         without(numbers, {"tax"})},
        {"tax 100.5", [](FirstStartDialog& d) { d.taxLineEdit->setText("100.5"); }, false,
         "Niepoprawna wartość podatku.", without(numbers, {"tax"})},
        {"no server", proxy("", "8080", false, "", ""), false, "Niepoprawna nazwa serwera proxy.", refusedProxy},
        {"port 80a", proxy("proxy.lan", "80a", false, "", ""), false, "Niepoprawny numer portu serwera proxy.",
         refusedProxy},
        {"port 0", proxy("proxy.lan", "0", false, "", ""), false, "Niepoprawny numer portu serwera proxy.",
         refusedProxy},
        {"port 65536", proxy("proxy.lan", "65536", false, "", ""), false, "Niepoprawny numer portu serwera proxy.",
         refusedProxy},
        {"no user", proxy("proxy.lan", "8080", true, "", "tajne-proxy"), false,
         "Niepoprawna nazwa użytkownika dla serwera proxy.", refusedProxy},
        {"no password", proxy("proxy.lan", "8080", true, "jan", ""), false,
         "Niepoprawne hasło użytkownika dla serwera proxy.", refusedProxy},
        {"proxy without authorization", proxy("proxy.lan", "65535", false, "jan", "tajne-proxy"), true, nullptr,
         with(proxyOn, {{"proxy_server", "proxy.lan"}, {"proxy_port", "65535"}, {"proxy_authorization", "0"}})},
        {"proxy with authorization", proxy("proxy.lan", "8080", true, "jan", "tajne-proxy"), true, nullptr,
         with(proxyOn,
              {{"proxy_server", "proxy.lan"},
               {"proxy_port", "8080"},
               {"proxy_authorization", "1"},
               {"proxy_user_name", "jan"},
               {"proxy_user_password", "tajne-proxy"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _Boxes->clear();
        restoreNumbers();
        FirstStartDialog dialog;
        markKeys(true);
        c.fill(dialog);
        EXPECT_EQ(c.result, dialog.applySettings());
        EXPECT_EQ(c.message ? std::vector<std::string>{c.message} : std::vector<std::string>(), boxTexts());
        for (const char* key : WizardKeys) {
            const auto expected = c.stored.find(key);
            // With the proxy off, use_proxy (present here) becomes "0"; the other proxy keys stay.
            std::string value = expected == c.stored.end() ? Unset : expected->second;
            if (c.result && !c.stored.count("use_proxy") && std::string(key) == "use_proxy")
                value = "0";
            EXPECT_EQ(value, option(key)) << key;
        }
    }
}

TEST_F(FirstStartDialogTest, ProxyOffWritesUseProxyOnlyWhenTheKeyExists)
{
    ScopedOptionsAbsent unset{"use_proxy", "proxy_authorization"};
    FirstStartDialog dialog;
    ASSERT_TRUE(dialog.applySettings());
    EXPECT_FALSE(ApplicationOptions::instance()->contains("use_proxy"));
    EXPECT_FALSE(ApplicationOptions::instance()->contains("proxy_authorization"));
    ApplicationOptions::instance()->set("use_proxy", "1");
    ASSERT_TRUE(dialog.applySettings());
    EXPECT_EQ("0", option("use_proxy"));
    EXPECT_FALSE(ApplicationOptions::instance()->contains("proxy_authorization"));
}

TEST_F(FirstStartDialogTest, SkippingTheAccountAsksFirst)
{
    FirstStartDialog dialog;
    dialog.show();
    walkToAccountPage(dialog);
    _Boxes->answerNext(false);
    dialog.step4NextPushButton->click();
    EXPECT_EQ(std::vector<std::string>{SkipQuestion}, boxTexts());
    // Return keeps the user on the account page.
    EXPECT_EQ(SystemMessageBoxContent::DefaultButton::No, _Boxes->boxes()[0].defaultButton);
    EXPECT_EQ(4, dialog.tabWidget->currentIndex());
    EXPECT_FALSE(dialog.tabWidget->tabBar()->isTabEnabled(5));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));

    _Boxes->answerNext(true);
    dialog.step4NextPushButton->click();
    EXPECT_EQ(5, dialog.tabWidget->currentIndex());
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(dialog.isVisible());
    saveScreenshot(dialog, "FirstStartDialog-5");
    for (QPushButton* button : {dialog.iHaveAccountPushButton, dialog.createAccountPushButton, dialog.step4NextPushButton})
        EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(userIdRequests().empty());
    EXPECT_EQ(Unset, option("user_id"));

    // Closing on the end page stores the settings as "Zakończ" does.
    markKeys(false);
    dialog.close();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ("done", option("first_start_wizzard"));
    EXPECT_EQ("0.389999986", option("commission"));
}

TEST_F(FirstStartDialogTest, EscapeStoresNothing)
{
    markKeys(false);
    FirstStartDialog dialog;
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(QDialog::Rejected, dialog.result());
    for (const char* key : {"refresh_quotation", "commission", "tax", "first_start_wizzard"})
        EXPECT_EQ(Unset, option(key)) << key;
}

TEST_F(FirstStartDialogTest, LoggingInOnTheAccountPageLeadsToTheEnd)
{
    FirstStartDialog dialog;
    dialog.show();
    walkToAccountPage(dialog);
    logInWhenAsked();
    dialog.iHaveAccountPushButton->click();
    // The service's first account has the user id 1001.
    EXPECT_EQ(std::vector<std::string>{"user_login=test%40dazorez.test"}, userIdRequests());
    EXPECT_EQ("1001", option("user_id"));
    EXPECT_EQ(5, dialog.tabWidget->currentIndex());
    for (QPushButton* button : {dialog.iHaveAccountPushButton, dialog.createAccountPushButton, dialog.step4NextPushButton})
        EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

// A user id that cannot be fetched (the service's certificate is not trusted) raises out of the
// slot: the login stays made, the page and its buttons stay as they were, nothing is stored.
TEST_F(FirstStartDialogTest, AFailedUserIdFetchLeavesTheAccountPage)
{
    useUserIdService(false);
    FirstStartDialog dialog;
    dialog.show();
    walkToAccountPage(dialog);
    logInWhenAsked();
    EXPECT_THROW(dialog.iHaveAccountPushed(), std::runtime_error);
    const UserAccountPtr current = UserAccountsManager::instance()->getCurrentAccount();
    ASSERT_TRUE(current);
    EXPECT_EQ("test@dazorez.test", current->getLogin());
    EXPECT_EQ(Unset, option("user_id"));
    EXPECT_EQ(4, dialog.tabWidget->currentIndex());
    EXPECT_FALSE(dialog.tabWidget->tabBar()->isTabEnabled(5));
    for (QPushButton* button : {dialog.iHaveAccountPushButton, dialog.createAccountPushButton, dialog.step4NextPushButton})
        EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

TEST_F(FirstStartDialogTest, AFirstStartCreatesTheAccountThatTheLoginDialogThenLogsIn)
{
    FirstStartDialog dialog;
    dialog.show();
    walkToAccountPage(dialog);
    // A cancelled dialog changes nothing.
    whenOpen<CreateAccountDialog>([](CreateAccountDialog& create) { create.cancelPushButton->click(); });
    dialog.createAccountPushButton->click();
    EXPECT_EQ(4, dialog.tabWidget->currentIndex());
    EXPECT_TRUE(dialog.createAccountPushButton->isEnabled());

    whenOpen<CreateAccountDialog>([this](CreateAccountDialog& create) {
        create.emailLineEdit->setText("kreator@x.pl");
        create.repeatEmailLineEdit->setText("kreator@x.pl");
        create.passwordLineEdit->setText("tajne123");
        create.repeatPasswordLineEdit->setText("tajne123");
        create.savePasswordCheckBox->click();
        create.nextPushButton->click();
        create.maleRadioButton->click();
        create.agreementCheckBox->click();
        create.agreement2CheckBox->click();
        create.yearComboBox->setCurrentIndex(40);
        create.nextPushButton->click();
        _Boxes->answerNext(false);
        create.nextPushButton->click();
    });
    dialog.createAccountPushButton->click();
    EXPECT_EQ(std::vector<std::string>{"user_login=kreator%40x.pl"}, userIdRequests());
    // The id the service gave the new account: a known login has one other than 0.
    const QByteArray uid =
        TestService::bodyOf(_Service->get("/dazorez/service/get_uid/?user_login=kreator%40x.pl")).trimmed();
    EXPECT_NE("0", uid.toStdString());
    EXPECT_EQ(uid.toStdString(), option("user_id"));
    EXPECT_EQ(5, dialog.tabWidget->currentIndex());
    EXPECT_FALSE(dialog.createAccountPushButton->isEnabled());
    const UserAccountPtr account = UserAccountsManager::instance()->getDefaultAccount();
    ASSERT_TRUE(account);
    EXPECT_EQ("kreator@x.pl", account->getLogin());

    dialog.endNextPushButton->click();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ("done", option("first_start_wizzard"));

    // The start-up's login dialog then offers the new account first and logs it in.
    UserLoginDialog login(nullptr);
    ASSERT_GE(login.emailComboBox->count(), 1);
    EXPECT_EQ(u("kreator@x.pl"), login.emailComboBox->itemText(0));
    login.loginPushButton->click();
    EXPECT_EQ(QDialog::Accepted, login.result());
    const UserAccountPtr current = UserAccountsManager::instance()->getCurrentAccount();
    ASSERT_TRUE(current);
    EXPECT_EQ("kreator@x.pl", current->getLogin());
    EXPECT_FALSE(current->getSid().empty());
}

// Each way through the wizard that reaches the end, as the start-up runs it: the user's last
// click comes as its own event inside the wizard's modal loop, the choices land in the settings
// file, and the next start, reading that file, finds the wizard done and the choices kept.
TEST_F(FirstStartDialogTest, EveryWayThroughIsStoredAndTheNextStartSkipsTheWizard)
{
    using Walk = std::function<void(FirstStartDialog&)>;
    const Walk skip = [this](FirstStartDialog& wizard) {
        _Boxes->answerNext(true);
        wizard.step4NextPushButton->click();
    };
    const auto createAccount = [this](const char* login) {
        return [this, login](FirstStartDialog& wizard) {
            whenOpen<CreateAccountDialog>([this, login](CreateAccountDialog& create) {
                create.emailLineEdit->setText(login);
                create.repeatEmailLineEdit->setText(login);
                create.passwordLineEdit->setText("tajne123");
                create.repeatPasswordLineEdit->setText("tajne123");
                create.nextPushButton->click();
                create.maleRadioButton->click();
                create.agreementCheckBox->click();
                create.agreement2CheckBox->click();
                create.yearComboBox->setCurrentIndex(40);
                create.nextPushButton->click();
                _Boxes->answerNext(false);
                create.nextPushButton->click();
            });
            wizard.createAccountPushButton->click();
        };
    };
    const struct
    {
        const char* name;
        Walk toEndPage;
        bool closeWindow; // instead of "Zakończ"
    } ways[] = {
        {"skip the account", skip, false},
        {"skip, then close the window", skip, true},
        {"log in", [](FirstStartDialog& wizard) { logInWhenAsked(); wizard.iHaveAccountPushButton->click(); }, false},
        {"create an account", createAccount("kreator-startu@x.pl"), false},
        {"create an account, then close the window", createAccount("kreator-zamyka@x.pl"), true},
    };
    const std::string settingsFile = _Folder + "/data/settings.dat";
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        {
            SQLiteDbController settings(settingsFile);
            settings.query(__LINE__, "DELETE FROM options WHERE name IN ('first_start_wizzard', "
                                     "'refresh_quotation', 'download_eod');");
        }
        ApplicationOptions firstStart(settingsFile);
        firstStart.load();
        ASSERT_FALSE(firstStart.contains("first_start_wizzard"));

        setMachineResources({4, 8ull << 30});
        bool reachedEnd = false;
        whenOpen<FirstStartDialog>([&](FirstStartDialog& wizard) {
            walkToAccountPage(wizard);
            way.toEndPage(wizard);
            reachedEnd = wizard.tabWidget->currentIndex() == 5 && wizard.isVisible();
            // The user's click on the end page is an event of its own; it never comes when the
            // wizard's loop has already ended.
            QTimer::singleShot(0, &wizard, [&wizard, &way] {
                if (way.closeWindow)
                    wizard.close();
                else
                    wizard.endNextPushButton->click();
            });
        });
        // A wizard left open must not hold the test forever.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (QWidget* open = QApplication::activeModalWidget())
                open->close();
        });
        guard.start(30000);
        ProgramStartupServices().runFirstStartWizard();
        EXPECT_TRUE(reachedEnd);

        ApplicationOptions nextStart(settingsFile);
        nextStart.load();
        EXPECT_TRUE(nextStart.contains("first_start_wizzard"));
        EXPECT_EQ("automatically", nextStart.textOrEmpty("refresh_quotation"));
        EXPECT_EQ("all", nextStart.textOrEmpty("download_eod"));
        EXPECT_TRUE(ProgramStartupServices().hasFirstStartOption());

        SettingsDialog settings(nullptr);
        settings.loadSettings();
        EXPECT_TRUE(settings.refreshQuotationAutomaticallyRadioButton->isChecked());
        EXPECT_TRUE(settings.downloadAllEodRadioButton->isChecked());
    }
}
