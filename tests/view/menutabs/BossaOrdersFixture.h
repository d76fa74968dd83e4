#pragma once

// A broker page built as the main window builds it, over the test program's database and options,
// with its binding on our simulated broker library, for driving the order and fast-order pages.

#include "view/menutabs/BossaTab.h"

#include "ui_BossaPage.h"

#include "broker/BossaAccount.h"
#include "broker/Nol3Client.h"
#include "broker/NolRecords.h"
#include "broker/simulator/NolSimulatorControl.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/PortfolioOperation.h"
#include "utilities/ApplicationOptions.h"
#include "vuz/Engine.h"

#include "support/MessageBoxRecorder.h"
#include "support/ProgramDatabase.h"

#include <QLocale>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Dazorez::Testing {

// What the tests ask of the simulated library: what it was sent.
struct BrokerRequests
{
    BrokerRequests()
    {
        void* handle = dlopen(DZ_VIEW_NOL_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            throw std::runtime_error(std::string("cannot load the simulated broker library: ") + dlerror());
        reset = reinterpret_cast<NolSimReset>(dlsym(handle, "nolsim_reset"));
        count = reinterpret_cast<NolSimRequestCount>(dlsym(handle, "nolsim_request_count"));
        request = reinterpret_cast<NolSimRequest>(dlsym(handle, "nolsim_request"));
        pushReply = reinterpret_cast<NolSimPushOrderReply>(dlsym(handle, "nolsim_push_order_reply"));
        waitIdle = reinterpret_cast<NolSimWaitIdle>(dlsym(handle, "nolsim_wait_idle"));
        if (!reset || !count || !request || !pushReply || !waitIdle)
            throw std::runtime_error("the simulated broker library lacks its control functions");
        reset();
    }

    // The next order is accepted; its reply carries nothing to book.
    void acceptNextOrder() const
    {
        Nol::OrderReport nothing{};
        pushReply(Nol::Code::OrderAccepted, &nothing);
    }

    Nol::OrderRequest captured(int index) const
    {
        Nol::OrderRequest out{};
        if (!request(index, &out))
            throw std::runtime_error("no captured order request " + std::to_string(index));
        return out;
    }

    NolSimReset reset = nullptr;
    NolSimRequestCount count = nullptr;
    NolSimRequest request = nullptr;
    NolSimPushOrderReply pushReply = nullptr;
    NolSimWaitIdle waitIdle = nullptr;
};

inline std::string requestText(const char* field, std::size_t size)
{
    return std::string(field, strnlen(field, size));
}

// The account the tests trade on unless they say otherwise.
constexpr const char* SharesAccountNumber = "00-55-0001234567";
constexpr const char* FuturesAccountNumber = "00-22-0007654321";

class BossaOrdersFixture : public ::testing::Test
{
public:
    void SetUp() override
    {
        _Database = programDatabase();
        _Options = ApplicationOptions::instance();
        keepOption("commission", "0.39");
        keepOption("min_commission", "5");
        keepOption("tax", "19");
        keepOption("broker_library", DZ_VIEW_NOL_LIBRARY_PATH);
        // The update list is seeded already: the page leaves it alone.
        keepOption("is_bossa_upd_list_init", "1");
        _Tab = std::make_unique<BossaTab>();
        _Page = std::make_unique<Ui::BossaPage>();
        _Page->setupUi(_Tab.get());
        _Tab->setPage(_Page.get());
        _Tab->initialize(_Database, _Options);
        deliver();
    }

    void TearDown() override
    {
        _Tab.reset();
        _Page.reset();
        if (_Broker)
            _Broker->waitIdle();
        for (const std::string& statement : _Cleanup)
            _Database->execute(__LINE__, statement);
        for (const std::string& portfolio : _Portfolios)
            _Database->removePortfolioOperations(portfolio);
        for (const auto& [key, value] : _PreviousOptions) {
            if (value.first)
                _Options->set(key, value.second);
            else
                _Options->remove(key);
        }
        deliver();
    }

    static void deliver()
    {
        for (int pass = 0; pass < 5; ++pass)
            Vuz::Engine::instance()->processMessages();
    }

    void keepOption(const std::string& key, const std::string& value)
    {
        if (!_PreviousOptions.count(key))
            _PreviousOptions[key] = {_Options->contains(key), _Options->textOrEmpty(key)};
        _Options->set(key, value);
    }

    const BrokerRequests& broker()
    {
        if (!_Broker)
            _Broker = std::make_unique<BrokerRequests>();
        return *_Broker;
    }

    // The account is known to the broker model and chosen in the page's top bar.
    void chooseAccount(const std::string& number)
    {
        auto account = std::make_shared<BossaAccount>();
        account->setNumber(number);
        BossaAccountManager::instance()->updateAccount(account);
        _Page->accountComboBox->insertItem(0, QString::fromStdString(account->getDisplayName()), QString::fromStdString(number));
        _Page->accountComboBox->setCurrentIndex(0);
        deliver();
    }

    void share(const std::string& name, const std::string& ticker, const std::string& table = "shares")
    {
        _Database->execute(__LINE__, "INSERT INTO " + table + "( name, ticker, is_archived ) VALUES( ?, ?, 'FALSE' );",
                           {name, ticker});
        _Cleanup.push_back("DELETE FROM " + table + " WHERE name = '" + name + "';");
    }

    void cleanUpAfter(const std::string& statement) { _Cleanup.push_back(statement); }

    void fastOrdersMember(const std::string& name, const std::string& ticker, const std::string& source = "shrs")
    {
        _Database->addToFastOrders(name, ticker, source);
        _Cleanup.insert(_Cleanup.begin(), "DELETE FROM shares_in_set WHERE idSharesSet IN ( SELECT id FROM shares_set WHERE "
                                          "name = '#fast_orders' );");
        deliver();
    }

    // Units of the share held in the broker's shares portfolio, bought at the price.
    void held(const std::string& name, const std::string& ticker, int amount, float price)
    {
        auto op = std::make_shared<PortfolioOperation>(PortfolioOperation::Buy, "#bossa_shares", name, ticker, price, amount,
                                                       0.0f, "", boost::gregorian::date(2024, 3, 1), "shrs");
        _Database->addPortfolioOperation(op, false);
        _Portfolios.push_back("#bossa_shares");
    }

    int rowOf(const QString& name) const
    {
        QTableWidget* table = _Page->fastOrdersTableWidget;
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 0) && table->item(row, 0)->text() == name)
                return row;
        return -1;
    }

    QString cellText(int row, int column) const
    {
        const QTableWidgetItem* cell = _Page->fastOrdersTableWidget->item(row, column);
        return cell ? cell->text() : QStringLiteral("<none>");
    }

    std::shared_ptr<QuotationDataServer> _Database;
    std::shared_ptr<ApplicationOptions> _Options;
    std::unique_ptr<BossaTab> _Tab;
    std::unique_ptr<Ui::BossaPage> _Page;
    ScopedMessageBoxRecorder _Boxes;

private:
    std::unique_ptr<BrokerRequests> _Broker;
    std::vector<std::string> _Cleanup;
    std::vector<std::string> _Portfolios;
    std::map<std::string, std::pair<bool, std::string>> _PreviousOptions;
};

} // namespace Dazorez::Testing
