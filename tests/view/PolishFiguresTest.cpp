// The figures the program shows read as a Polish investor reads them on a machine set to C.UTF-8,
// as a fresh Debian machine is: a decimal comma and the thousands apart with the Polish group
// separator (a no-break space), never with the comma that is the Polish decimal mark. Each test
// runs in a process of its own in which the program's own application object, as the program's
// main makes it, sets the locale: were the program to stop setting it, these figures would come
// out in the machine's C form ("17745.46", "1.66%"). A few figures have a form of their own that
// does not follow the locale: the broker page's funds (a point, no grouping), and the wizard's
// commissions and the alert's price of the day, which show the stored text as it stands.

#include "MainWindowTestSupport.h"

#include "app/DazorezApplication.h"
#include "broker/simulator/NolSimulatorControl.h"
#include "charts/ChartDatabase.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/PortfolioOperation.h"
#include "model/Workspace.h"
#include "platform/SystemMessageBox.h"
#include "support/FreshProcess.h"
#include "support/MessageBoxRecorder.h"
#include "support/ProgramDatabase.h"
#include "support/TempDir.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/Clock.h"
#include "view/CannotConnectToBossaNolOverlay.h"
#include "view/charts/ChartParts.h"
#include "view/charts/VolumeChart.h"
#include "view/dialogs/AddAlertDialog.h"
#include "view/dialogs/FirstStartDialog.h"
#include "view/menutabs/BossaTab.h"
#include "view/menutabs/WelcomeTab.h"
#include "vuz/Engine.h"

#include "ui_WelcomePage.h"

#include <qwt_plot_marker.h>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <dlfcn.h>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

// A no-break space, as the Polish locale groups the thousands.
const std::string Nb = "\u00a0";

// The locale variables of a fresh machine for the processes started while the object lives:
// LANG=C.UTF-8 and none of the others.
class FreshMachineLocale
{
public:
    FreshMachineLocale()
    {
        for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_MONETARY",
                                 "LC_MESSAGES", "LC_COLLATE"}) {
            if (const char* value = std::getenv(name))
                _Saved[name] = value;
            unsetenv(name);
        }
        setenv("LANG", "C.UTF-8", 1);
    }
    ~FreshMachineLocale()
    {
        unsetenv("LANG");
        for (const auto& entry : _Saved)
            setenv(entry.first.c_str(), entry.second.c_str(), 1);
    }
    FreshMachineLocale(const FreshMachineLocale&) = delete;
    FreshMachineLocale& operator=(const FreshMachineLocale&) = delete;

private:
    std::map<std::string, std::string> _Saved;
};

// The program's application object, made as the program's main makes it.
std::unique_ptr<DazorezApplication> programApplication(int& argc, char** argv)
{
    return std::make_unique<DazorezApplication>(argc, argv);
}

// Body runs as the program starts on a machine set to C.UTF-8.
template <class Body>
void expectOnAFreshMachine(Body body)
{
    FreshMachineLocale machine;
    expectPassesAsTheProgramStarts(programApplication, [&body] {
        // The machine's own locale writes numbers in the C form.
        ASSERT_EQ(QLocale::system().language(), QLocale::C);
        body();
    });
}

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

void deliver()
{
    for (int pass = 0; pass < 5; ++pass) {
        QCoreApplication::processEvents();
        Vuz::Engine::instance()->processMessages();
    }
}

// What one page shows, by the name of the figure.
using Shown = std::map<std::string, std::string>;

// A share quoted today with the day's turnover and the WIG20 index, on a welcome page that shows
// today's session.
void readWelcomePage(Shown& shown)
{
    QuotationDataServer& database = test::chartDatabase();
    database.execute(__LINE__, "DELETE FROM shares_intraday_quotations;");
    const std::string share = (*database
                                    .execute(__LINE__,
                                             "INSERT INTO shares (name, ticker, is_archived) VALUES "
                                             "('OBROTOWA', 'OBR', 'FALSE');")
                                    ->row(0))["id"];
    database.execute(__LINE__,
                     "INSERT INTO shares_intraday_quotations (idShare, current_price, net_change, "
                     "percentage_change, volume, turnover, open, high, low, date, time) VALUES ("
                         + share + ", 10.5, 0, 1.5, 5, 798004465, 10, 11, 9, '2014-05-07', '17:00:00');");
    database.execute(__LINE__, "DELETE FROM indices_intraday_quotations;");
    database.execute(__LINE__, "DELETE FROM indices WHERE name = 'WIG20';");
    const std::string index = (*database
                                    .execute(__LINE__,
                                             "INSERT INTO indices (name, is_archived) VALUES "
                                             "('WIG20', 'FALSE');")
                                    ->row(0))["id"];
    database.execute(__LINE__,
                     "INSERT INTO indices_intraday_quotations (idIndex, current_price, net_change, "
                     "percentage_change, open, high, low, date, time) VALUES ("
                         + index + ", 17745.46, 289.75, 1.66, 1, 1, 1, '2014-05-07', '16:30:00');");
    // Noon in Warsaw on the session's day.
    Clock::setUniversalTime(boost::posix_time::time_from_string("2014-05-07 10:00:00"));
    Ui::WelcomePage page;
    WelcomeTab tab;
    page.setupUi(&tab);
    tab.setPage(&page, QuotationDataServer::instance());
    tab.fillSessionStatistics(nullptr);
    tab.fillPolishIndices(nullptr);
    Clock::useSystemTime();
    shown["welcome: turnover"] = utf8(page.turnoverLabel->text());
    // The most traded: thousands of złoty, the change, the price.
    QTableWidget& traded = *page.topBestTurnoverTableWidget;
    shown["welcome: most traded, thousands"] = utf8(traded.item(1, 1)->text());
    shown["welcome: most traded, change"] = utf8(traded.item(1, 2)->text());
    shown["welcome: most traded, price"] = utf8(traded.item(1, 3)->text());
    shown["welcome: WIG20"] = utf8(page.wig20ValueLabel->text());
    shown["welcome: WIG20 change"] = utf8(page.wig20ChangeLabel->text());
}

// The chart's read-out over the newest bar of a share, the one with a volume of 685 698.
void readVolumeReadOut(Shown& shown)
{
    test::chartDatabase();
    const std::string id = test::chartQuotations().addInstrument("shrs", "WOLUMENOWA", "WOL");
    test::chartQuotations().addBar("shrs", id, "2014-05-05", 10, 11, 9, 10.5, "1");
    test::chartQuotations().addBar("shrs", id, "2014-05-06", 10, 11, 9, 10.5, "1");
    test::chartQuotations().addBar("shrs", id, "2014-05-07", 10, 11, 9, 10.5, "685698");
    Charts::VolumeChart chart;
    chart.resize(600, 200);
    chart.setShareData("WOLUMENOWA", "WOL");
    // Bars 1 and 2 in the window; bar 0 only feeds the average.
    chart.setXAxisRange(2, 1, 2);
    chart.mouseMoved(2, 0);
    shown["chart: volume read-out"] = utf8(chart.volumeLabel()->label().text());
}

// The window's broker page after connecting to our simulated broker library, whose first step
// brings a shares account holding 25 000 zł in cash, and the window's portfolio page over a
// portfolio that bought 1 500 shares at 1 234,50.
void readWindowPages(Shown& shown)
{
    const std::shared_ptr<QuotationDataServer> database = programDatabase();
    TempDir folder;
    createSettingsFile(folder.path());
    const auto options = std::make_shared<ApplicationOptions>(folder.path() + "/data/settings.dat");
    void* library = dlopen(DZ_NOL_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, library);
    reinterpret_cast<NolSimReset>(dlsym(library, "nolsim_reset"))();
    const auto step = reinterpret_cast<NolSimStep>(dlsym(library, "nolsim_step"));
    const auto waitIdle = reinterpret_cast<NolSimWaitIdle>(dlsym(library, "nolsim_wait_idle"));
    options->set("broker_library", DZ_NOL_LIBRARY_PATH);
    options->set("is_bossa_upd_list_init", "1");

    database->query(__LINE__,
                    "INSERT INTO shares( name, ticker ) SELECT 'FIGURY', 'FIG' "
                    "WHERE NOT EXISTS( SELECT 1 FROM shares WHERE name = 'FIGURY' );");
    const std::string portfolio = database->addPortfolio("Figury", "");
    ASSERT_FALSE(portfolio.empty());
    ASSERT_FALSE(database
                     ->addPortfolioOperation(std::make_shared<PortfolioOperation>(
                                                 PortfolioOperation::Buy, portfolio, "FIGURY", "FIG", 1234.5f, 1500,
                                                 0.0f, "", boost::gregorian::from_simple_string("2024-03-01"), "shrs"),
                                             true)
                     .empty());

    RecordingWindow window;
    window.initialize(database, options);
    window.resize(1280, 800);
    window.show();
    window.optionsTabWidget->setCurrentWidget(window.optionsBossaTab);
    deliver();
    window.optionsBossaTab->cannotConnectOverlay()->connectPushButton->click();
    deliver();
    step(1);
    waitIdle();
    deliver();
    shown["broker: cash for buying"] = utf8(window.bossaAccountCashLabel->text());
    shown["broker: securities"] = utf8(window.bossaAccountValueWorthLabel->text());
    shown["broker: whole account"] = utf8(window.bossaAccountPortfolioWorthLabel->text());

    window.optionsTabWidget->setCurrentWidget(window.optionsPortfolioTab);
    deliver();
    QComboBox& portfolios = *window.portfolioListComboBox;
    portfolios.setCurrentIndex(portfolios.findData(QString::fromStdString(portfolio)));
    deliver();
    shown["portfolio: worth by purchase"] = utf8(window.portfolioWorthLabel->text());
    shown["portfolio: profit before and after tax"] = utf8(window.portfolioProfitLabel->text());
    QTableWidget& positions = *window.sharesInPortfolioTableWidget;
    ASSERT_EQ(1, positions.rowCount());
    // Columns: 5 purchase worth, 6 units, 7 average price.
    shown["portfolio: position's purchase worth"] = utf8(positions.item(0, 5)->text());
    shown["portfolio: position's units"] = utf8(positions.item(0, 6)->text());
    shown["portfolio: position's average price"] = utf8(positions.item(0, 7)->text());
    window.hide();
    Workspace::instance()->removeParam("portfolio_selected_portfolio");
}

// The program's options with the defaults of the commissions and the tax, as a first start
// stores them.
void storeCostDefaults()
{
    test::chartDatabase();
    const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
    const std::pair<const char*, const char*> defaults[] = {{"commission", "0.39"},
                                                            {"min_commission", "5"},
                                                            {"daytrading_commission", "0.2"},
                                                            {"min_daytrading_commission", "5"},
                                                            {"futures_commission", "9.90"},
                                                            {"futures_daytrading_commission", "7"},
                                                            {"tax", "19"}};
    for (const auto& option : defaults)
        options->set(option.first, option.second);
}

// The first-start wizard's commissions page, filled from the options' defaults.
void readWizard(Shown& shown)
{
    FirstStartDialog wizard(nullptr);
    shown["wizard: commission"] = utf8(wizard.commissionLineEdit->text());
    shown["wizard: minimum commission"] = utf8(wizard.minCommissionLineEdit->text());
    shown["wizard: daytrading commission"] = utf8(wizard.commissionDaytradingLineEdit->text());
    shown["wizard: futures commission"] = utf8(wizard.futuresCommissionLineEdit->text());
    shown["wizard: tax"] = utf8(wizard.taxLineEdit->text());
}

// "Pobierz cenę" of "Utwórz alert" over a share whose stored close of the day is 10.61.
void readAlertPrice(Shown& shown)
{
    QuotationDataServer& database = test::chartDatabase();
    database.query(__LINE__,
                   "INSERT INTO shares( name, ticker, is_archived ) SELECT 'ALERTOWA', 'ALE', 'FALSE' "
                   "WHERE NOT EXISTS( SELECT 1 FROM shares WHERE name = 'ALERTOWA' );");
    database.query(__LINE__,
                   "INSERT INTO shares_eod_quotations( idShare, date, open, high, low, close, volume ) "
                   "SELECT id, '2014-05-06', 10.5, 10.7, 10.4, 10.61, 100 FROM shares "
                   "WHERE name = 'ALERTOWA';");
    const std::string portfolio = database.addPortfolio("Alerty figur", "");
    ASSERT_FALSE(portfolio.empty());
    Clock::setUniversalTime(boost::posix_time::time_from_string("2014-05-07 10:00:00"));
    AddAlertDialog dialog(nullptr);
    database.publishPortfoliosListChanged();
    deliver();
    dialog.selectPortfolio(portfolio);
    dialog.shareListFilterComboBox->setCurrentText(QStringLiteral("Akcje"));
    const QList<QListWidgetItem*> found =
        dialog.sharesListWidget->findItems(QStringLiteral("ALERTOWA"), Qt::MatchExactly);
    ASSERT_EQ(1, found.size());
    dialog.sharesListWidget->setCurrentItem(found.first());
    dialog.dateEdit->setDate(QDate(2014, 5, 6));
    dialog.getPriceButtonClicked();
    Clock::useSystemTime();
    shown["alert: price of the day"] = utf8(dialog.alertParam1ValueLineEdit->text());
}

} // namespace

TEST(PolishFiguresTest, EachPageShowsItsFiguresInTheirFormOnAMachineSetToCUtf8)
{
    expectOnAFreshMachine([] {
        ScopedMessageBoxRecorder boxes;
        storeCostDefaults();
        Shown shown;
        readWelcomePage(shown);
        readVolumeReadOut(shown);
        {
            // The window's pictures and the broker's library are read beside the program's data.
            test::InImagesFolder images;
            readWindowPages(shown);
            readAlertPrice(shown);
        }
        readWizard(shown);

        const std::pair<const char*, std::string> expected[] = {
            {"welcome: turnover", "798" + Nb + "004" + Nb + "465 zł"},
            {"welcome: most traded, thousands", "798" + Nb + "004"},
            {"welcome: most traded, change", "1,5%"},
            {"welcome: most traded, price", "10,5"},
            {"welcome: WIG20", "17" + Nb + "745,46"},
            {"welcome: WIG20 change", "1,66%"},
            {"chart: volume read-out", "Wolumen: 685" + Nb + "698"},
            // A point and no grouping, whatever the program's locale.
            {"broker: cash for buying", "25000.00"},
            {"broker: securities", "0.00"},
            {"broker: whole account", "25000.00"},
            {"portfolio: worth by purchase", "1" + Nb + "851" + Nb + "750,00 zł"},
            {"portfolio: profit before and after tax", "0,00 zł / 0,00 zł"},
            {"portfolio: position's purchase worth", "1" + Nb + "851" + Nb + "750,00"},
            {"portfolio: position's units", "1" + Nb + "500"},
            {"portfolio: position's average price", "1" + Nb + "234,50"},
            // The options' and the database's texts as they stand.
            {"wizard: commission", "0.39"},
            {"wizard: minimum commission", "5"},
            {"wizard: daytrading commission", "0.2"},
            {"wizard: futures commission", "9.90"},
            {"wizard: tax", "19"},
            {"alert: price of the day", "10.61"},
        };
        for (const auto& figure : expected) {
            const auto found = shown.find(figure.first);
            ASSERT_NE(found, shown.end()) << figure.first;
            EXPECT_EQ(found->second, figure.second) << figure.first;
        }
        EXPECT_EQ(shown.size(), sizeof expected / sizeof expected[0]);
    });
}
