#include "MainWindowTestSupport.h"

#include "broker/simulator/NolSimulatorControl.h"
#include "view/CannotConnectToBossaNolOverlay.h"
#include "view/menutabs/BossaQuotationsTab.h"
#include "view/menutabs/BossaTab.h"
#include "vuz/Engine.h"

#include "charts/ChartDatabase.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QTabWidget>
#include <QTableWidget>

#include <cmath>
#include <cstdio>
#include <functional>

#include <dlfcn.h>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

void pump()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        Vuz::Engine::instance()->processMessages();
    }
}

// The broker page as the program's window holds it: a tab of its own with an icon and no text,
// covered until the user connects to our simulated broker library.
class BrokerPageWindow : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        void* library = dlopen(DZ_NOL_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(nullptr, library);
        reinterpret_cast<NolSimReset>(dlsym(library, "nolsim_reset"))();
        _Step = reinterpret_cast<NolSimStep>(dlsym(library, "nolsim_step"));
        _WaitIdle = reinterpret_cast<NolSimWaitIdle>(dlsym(library, "nolsim_wait_idle"));
        _SetDatabase = reinterpret_cast<NolSimSetDatabase>(dlsym(library, "nolsim_set_database"));
        _Options->set("broker_library", DZ_NOL_LIBRARY_PATH);
        _Options->set("is_bossa_upd_list_init", "1");
    }

    // The broker stand-in quotes from the program's database as it stands: the update list the
    // test stored is announced, the window connects to the broker and shows the quotations page.
    void openQuotationsOverTheDatabase(std::unique_ptr<RecordingWindow>& window, QTableWidget*& table)
    {
        _Database->publishBossaUpdateStocksListChanged();
        const DataTablePtr files = _Database->query(__LINE__, "PRAGMA database_list;");
        ASSERT_GT(files->size(), 0);
        _SetDatabase((*files->row(0))["file"].c_str());

        window = initializedWindow();
        window->resize(1280, 800);
        window->show();
        window->optionsTabWidget->setCurrentWidget(window->optionsBossaTab);
        pump();
        window->optionsBossaTab->cannotConnectOverlay()->connectPushButton->click();
        pump();
        _Step(1);
        _WaitIdle();
        pump();
        auto* quotations = window->optionsBossaTab->findChild<BossaQuotationsTab*>();
        ASSERT_NE(nullptr, quotations);
        window->bossaTabWidget->setCurrentWidget(quotations);
        quotations->displayNolSecurityInfo();
        pump();
        table = quotations->stocksListTableWidget;
    }

    test::InImagesFolder _Images;
    NolSimStep _Step = nullptr;
    NolSimWaitIdle _WaitIdle = nullptr;
    NolSimSetDatabase _SetDatabase = nullptr;
};

TEST_F(BrokerPageWindow, BrokerPageConnectsFromTheWindow)
{
    std::unique_ptr<RecordingWindow> window = initializedWindow();
    window->resize(1280, 800);
    window->show();
    QTabWidget* tabs = window->optionsTabWidget;
    tabs->setCurrentWidget(window->optionsBossaTab);
    pump();
    const int index = tabs->indexOf(window->optionsBossaTab);
    ASSERT_GE(index, 0);
    EXPECT_EQ("", tabs->tabText(index).toStdString());
    EXPECT_FALSE(tabs->tabIcon(index).isNull());
    EXPECT_EQ(2, window->bossaTabWidget->count());
    CannotConnectToBossaNolOverlay* overlay = window->optionsBossaTab->cannotConnectOverlay();
    ASSERT_NE(nullptr, overlay);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(window->optionsBossaTab->rect(), overlay->geometry());
    saveScreenshot(*window, "BrokerPageWindow-beforeConnecting");

    overlay->connectPushButton->click();
    pump();
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ("Dazorez nawiązał poprawnie połączenie z NOL3.", window->nol3MessagesListWidget->item(0)->text().toStdString());
    // The session's first step brings its status texts and the two accounts; the shares one is chosen.
    _Step(1);
    _WaitIdle();
    pump();
    EXPECT_EQ("Akcje - 00-55-0001234567", window->accountComboBox->currentText().toStdString());
    // A new session holds nothing: the value of the holdings is nil, the whole worth is the cash.
    EXPECT_EQ("25000.00", window->bossaAccountCashLabel->text().toStdString());
    EXPECT_EQ("0.00", window->bossaAccountValueWorthLabel->text().toStdString());
    EXPECT_EQ("25000.00", window->bossaAccountPortfolioWorthLabel->text().toStdString());
    saveScreenshot(*window, "BrokerPageWindow-afterConnecting");
}

// Against the program's database the broker stand-in quotes every share of the list, each near
// its last stored close.
TEST_F(BrokerPageWindow, EveryShareOfTheListGetsQuotationsNearItsStoredClose)
{
    // Thirty shares of the test's own, each with a close of its own, all on the broker's list;
    // gone again from the shared database at the end.
    struct Cleanup
    {
        std::function<void()> run;
        ~Cleanup() { run(); }
    } cleanup{[this] {
        _SetDatabase("");
        _Database->query(__LINE__, "DELETE FROM bossa_update_stocks_list;");
        _Database->query(__LINE__, "DELETE FROM shares_eod_quotations WHERE idShare IN ( SELECT id FROM shares WHERE "
                                   "name LIKE 'OKNO %' );");
        _Database->query(__LINE__, "DELETE FROM shares WHERE name LIKE 'OKNO %';");
    }};
    std::vector<std::string> names;
    for (int i = 1; i <= 30; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "OKNO %02d", i);
        names.push_back(name);
        _Database->query(__LINE__, "INSERT INTO shares( name, ticker ) VALUES( '" + names.back() + "', 'OK" +
                                       std::to_string(i) + "' );");
        _Database->query(__LINE__, "INSERT INTO shares_eod_quotations( idShare, date, close ) SELECT id, '2013-05-17', " +
                                       std::to_string(10 + i) + ".5 FROM shares WHERE name = '" + names.back() + "';");
    }
    _Database->query(__LINE__, "DELETE FROM bossa_update_stocks_list;");
    for (const std::string& name : names)
        _Database->query(__LINE__, "INSERT INTO bossa_update_stocks_list( name, source ) VALUES( '" + name + "', 'shrs' );");
    std::unique_ptr<RecordingWindow> window;
    QTableWidget* table = nullptr;
    ASSERT_NO_FATAL_FAILURE(openQuotationsOverTheDatabase(window, table));
    ASSERT_EQ(30, table->rowCount());
    for (int row = 0; row < table->rowCount(); ++row) {
        const std::string name = table->item(row, 0)->text().toStdString();
        SCOPED_TRACE(name);
        const QTableWidgetItem* last = table->item(row, 3);
        ASSERT_NE(nullptr, last);
        const double close = 10 + std::stoi(name.substr(5)) + 0.5;
        const double price = last->text().replace(',', '.').toDouble();
        EXPECT_LE(std::fabs(price - close), 0.01 + std::round(close * 0.3) / 100.0 + 0.005) << last->text().toStdString();
    }
    saveScreenshot(*window, "BrokerPageWindow-quotations");
}

// Every kind the update list offers, against the program's database: a share and a NewConnect
// share whose names differ only in case are each quoted near their own close, an active ETF near
// its close, and the rows of an archived ETF and of one without any stored price say that they
// have no quotations.
TEST_F(BrokerPageWindow, EveryKindOfTheListIsQuotedFromItsOwnPriceOrSaysItHasNone)
{
    struct Instrument
    {
        const char* table;
        const char* quotations;
        const char* idColumn;
        const char* name;
        const char* ticker;
        const char* source;
        bool archived;
        double close; // 0: none stored
    };
    const Instrument instruments[] = {
        {"shares", "shares_eod_quotations", "idShare", "OKNO ŻÓŁW", "OKZ", "shrs", false, 234.47},
        {"newconnect_shares", "newconnect_eod_quotations", "idNCShare", "okno żółw", "okz", "ncon", false, 32.48},
        {"etf", "etf_eod_quotations", "idEtf", "OKNOETF", "", "etf", false, 95.40},
        {"etf", "etf_eod_quotations", "idEtf", "OKNOETFW", "", "etf", true, 12.30},
        {"etf", "etf_eod_quotations", "idEtf", "OKNOETFN", "", "etf", false, 0},
    };
    struct Cleanup
    {
        std::function<void()> run;
        ~Cleanup() { run(); }
    } cleanup{[&] {
        _SetDatabase("");
        _Database->query(__LINE__, "DELETE FROM bossa_update_stocks_list;");
        for (const Instrument& i : instruments) {
            const std::string ids = std::string(" WHERE ") + i.idColumn + " IN ( SELECT id FROM " + i.table
                                    + " WHERE name = ? );";
            _Database->execute(__LINE__, std::string("DELETE FROM ") + i.quotations + ids, {i.name});
            if (std::string(i.source) != "etf")
                _Database->execute(__LINE__,
                                   std::string("DELETE FROM ")
                                       + (std::string(i.source) == "shrs" ? "shares_intraday_quotations"
                                                                          : "newconnect_intraday_quotations")
                                       + ids,
                                   {i.name});
            _Database->execute(__LINE__, std::string("DELETE FROM ") + i.table + " WHERE name = ?;", {i.name});
        }
    }};
    _Database->query(__LINE__, "DELETE FROM bossa_update_stocks_list;");
    for (const Instrument& i : instruments) {
        const std::string archived = i.archived ? "TRUE" : "FALSE";
        if (std::string(i.source) == "etf")
            _Database->execute(__LINE__, "INSERT INTO etf( name, is_archived ) VALUES( ?, ? );", {i.name, archived});
        else
            _Database->execute(__LINE__,
                               std::string("INSERT INTO ") + i.table + "( name, ticker, is_archived ) VALUES( ?, ?, ? );",
                               {i.name, i.ticker, archived});
        if (i.close > 0)
            _Database->execute(__LINE__,
                               std::string("INSERT INTO ") + i.quotations + "( " + i.idColumn
                                   + ", date, close ) SELECT id, '2013-05-17', ? FROM " + i.table + " WHERE name = ?;",
                               {i.close, i.name});
        _Database->execute(__LINE__, "INSERT INTO bossa_update_stocks_list( name, source ) VALUES( ?, ? );",
                           {i.name, i.source});
    }
    std::unique_ptr<RecordingWindow> window;
    QTableWidget* table = nullptr;
    ASSERT_NO_FATAL_FAILURE(openQuotationsOverTheDatabase(window, table));
    ASSERT_EQ(5, table->rowCount());
    for (const Instrument& i : instruments) {
        SCOPED_TRACE(i.name);
        int row = 0;
        while (row < table->rowCount() && table->item(row, 0)->text() != QString::fromUtf8(i.name))
            ++row;
        ASSERT_LT(row, table->rowCount());
        EXPECT_EQ(i.ticker, table->item(row, 1)->text().toStdString());
        const QString last = table->item(row, 3)->text();
        if (i.archived || i.close <= 0) {
            EXPECT_EQ("brak notowań", table->item(row, 2)->text().toStdString());
            EXPECT_EQ("", last.toStdString());
            continue;
        }
        // One step of at most 0.3% of the close (a grosz at least), rounded to the grosz.
        const double price = QString(last).remove(QChar(0xA0)).remove(' ').replace(',', '.').toDouble();
        EXPECT_LE(std::fabs(price - i.close), 0.01 + std::round(i.close * 0.3) / 100.0 + 0.005) << last.toStdString();
    }
    saveScreenshot(*window, "BrokerPageWindow-everyKind");
}

} // namespace
