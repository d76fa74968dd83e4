#pragma once

#include "view/menutabs/BossaTab.h"

#include "model/Stock.h"
#include "view/CannotConnectToBossaNolOverlay.h"

#include "broker/NolRecords.h"
#include "broker/simulator/NolSimulatorControl.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "utilities/ApplicationOptions.h"
#include "vuz/Engine.h"
#include "vuz/Sender.h"

#include "../charts/ChartDatabase.h"
#include "support/OptionsFolder.h"
#include "support/TempDir.h"

#include "ui_BossaPage.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTabWidget>

#include <dlfcn.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Dazorez::Testing {

// The control side of our simulated broker library, from the file the page's binding loads.
struct BrokerSimulator
{
    BrokerSimulator()
    {
        void* handle = dlopen(DZ_NOL_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            throw std::runtime_error(std::string("cannot load the simulated broker library: ") + dlerror());
        const auto resolve = [handle](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
            if (!function)
                throw std::runtime_error(std::string("simulated broker library lacks ") + name);
        };
        resolve(reset, "nolsim_reset");
        resolve(setResult, "nolsim_set_result");
        resolve(setDesc, "nolsim_set_desc");
        resolve(setTickers, "nolsim_set_tickers");
        resolve(filter, "nolsim_filter");
        resolve(injectStatus, "nolsim_inject_status");
        resolve(injectAccounts, "nolsim_inject_accounts");
        resolve(waitIdle, "nolsim_wait_idle");
        reset();
    }

    // The securities the library offers, by name, on the main market.
    void offer(const std::vector<std::string>& names)
    {
        std::vector<Nol::TickerRecord> records;
        for (const std::string& name : names) {
            Nol::TickerRecord record{};
            Nol::writeText(&record, offsetof(Nol::TickerRecord, name), sizeof record.name, name);
            std::memcpy(record.market, "NM", 2);
            std::memcpy(record.group, "01", 2);
            records.push_back(record);
        }
        setTickers(records.data(), int(records.size()));
    }

    std::string filterText() const
    {
        char buffer[4096] = {};
        filter(buffer, sizeof buffer);
        return buffer;
    }

    NolSimReset reset = nullptr;
    NolSimSetResult setResult = nullptr;
    NolSimSetDesc setDesc = nullptr;
    NolSimSetTickers setTickers = nullptr;
    NolSimFilter filter = nullptr;
    NolSimInjectStatus injectStatus = nullptr;
    NolSimInjectAccounts injectAccounts = nullptr;
    NolSimWaitIdle waitIdle = nullptr;
};

// Posts events as the data server and the binding do.
struct EventPoster : Vuz::Sender
{
};

// Hands over what waits for the GUI thread: queued calls and the engine's messages and events.
inline void pumpGuiThread()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        Vuz::Engine::instance()->processMessages();
    }
}

// The broker page as the main window's form builds it: the page in the window's tab widget, over
// a database and a settings file of the test's own, bound to our simulated broker library.
class BossaPageFixture : public ::testing::Test, private test::DatabaseFirst
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_Dir.isValid());
        pumpGuiThread();
        createSettingsFile(_Dir.path());
        _Options = std::make_shared<ApplicationOptions>(_Dir.path() + "/data/settings.dat");
        _Options->set("broker_library", DZ_NOL_LIBRARY_PATH);
        // The positions are valued with the program's commission settings.
        ApplicationOptions::instance()->set("commission", "0.39");
        ApplicationOptions::instance()->set("min_commission", "5");
        ApplicationOptions::instance()->set("tax", "19");
        _Simulator.offer({"MAKLER ALFA", "MAKLER BETA", "MAKLER GAMMA", "FMAKLER"});
        // The list is seeded by the tests that look at the seeding.
        _Options->set("is_bossa_upd_list_init", "1");
        // The test program's database is shared by its tests: what these tests write goes at both ends.
        _Database = QuotationDataServer::instance();
        forgetBrokerData();
        _Database->query(__LINE__, "INSERT INTO shares( name, ticker ) SELECT 'MAKLER ALFA', 'MKA' WHERE NOT EXISTS "
                                   "( SELECT 1 FROM shares WHERE name = 'MAKLER ALFA' );");
        _Database->query(__LINE__, "INSERT INTO shares( name, ticker ) SELECT 'MAKLER BETA', 'MKB' WHERE NOT EXISTS "
                                   "( SELECT 1 FROM shares WHERE name = 'MAKLER BETA' );");
        _Database->query(__LINE__, "INSERT INTO shares( name, ticker ) SELECT 'MAKLER GAMMA', 'MKG' WHERE NOT EXISTS "
                                   "( SELECT 1 FROM shares WHERE name = 'MAKLER GAMMA' );");
        _Database->query(__LINE__, "INSERT INTO futures( name, type ) SELECT 'FMAKLER', 'FW20' WHERE NOT EXISTS "
                                   "( SELECT 1 FROM futures WHERE name = 'FMAKLER' );");
        _Database->query(__LINE__, "INSERT INTO portfolios( name, display_name, owner ) SELECT '#bossa_futures', 'Bossa - Kontrakty', -1 "
                                   "WHERE NOT EXISTS ( SELECT 1 FROM portfolios WHERE name = '#bossa_futures' );");
        pumpGuiThread();
    }

    void TearDown() override
    {
        delete _Window;
        _Window = nullptr;
        _Simulator.reset();
        pumpGuiThread();
        forgetBrokerData();
        pumpGuiThread();
    }

    // The update list, the broker portfolios' holdings and the portfolios and sets of these tests.
    void forgetBrokerData()
    {
        const char* const portfolios =
            "( SELECT id FROM portfolios WHERE name IN ( '#bossa_shares', '#bossa_futures' ) OR display_name LIKE 'Makler%' )";
        _Database->query(__LINE__, "DELETE FROM bossa_update_stocks_list;");
        _Database->query(__LINE__, std::string("DELETE FROM shares_in_portfolios WHERE idPortfolio IN ") + portfolios + ";");
        _Database->query(__LINE__, std::string("DELETE FROM portfolios_operations WHERE idPortfolio IN ") + portfolios + ";");
        _Database->query(__LINE__, "DELETE FROM portfolios WHERE display_name LIKE 'Makler%';");
        _Database->query(__LINE__, "DELETE FROM shares_in_set WHERE idSharesSet IN ( SELECT id FROM shares_set WHERE display_name LIKE 'Makler%' );");
        _Database->query(__LINE__, "DELETE FROM shares_set WHERE display_name LIKE 'Makler%';");
    }

    // Builds and initialises the page; shown at 1280 x 800.
    void build(bool show = true)
    {
        _Window = new QTabWidget();
        _Window->resize(1280, 800);
        _Tab = new BossaTab();
        _Page.setupUi(_Tab);
        _Tab->setPage(&_Page);
        _Window->addTab(new QWidget(), "Dazorez");
        _Window->addTab(_Tab, "BOSSA");
        _Window->setCurrentWidget(_Tab);
        _Tab->initialize(_Database, _Options);
        if (show)
            _Window->show();
        pumpGuiThread();
    }

    void connectToBroker()
    {
        _Page.bossaTabWidget->currentWidget();
        _Tab->cannotConnectOverlay()->connectPushButton->click();
        pumpGuiThread();
    }

    // The page reads its pictures from data/images, as the program does beside its data folder.
    test::InImagesFolder _Images;
    ScopedOptionsAbsent _ProgramOptions{"commission", "min_commission", "tax"};
    TempDir _Dir;
    std::shared_ptr<ApplicationOptions> _Options;
    std::shared_ptr<QuotationDataServer> _Database;
    BrokerSimulator _Simulator;
    QTabWidget* _Window = nullptr;
    BossaTab* _Tab = nullptr;
    Ui::BossaPage _Page;
    EventPoster _Poster;
};

} // namespace Dazorez::Testing
