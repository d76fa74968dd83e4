#include "broker/BossaOrder.h"

#include "broker/BossaAccount.h"
#include "utilities/Windows1250.h"
#include "broker/NolRecords.h"
#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataTable.h"
#include "model/PortfolioOperation.h"
#include "utilities/LogManager.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <cctype>

namespace Dazorez {

namespace {

std::string reportText(const Nol::OrderReport& report, std::size_t offset, std::size_t width)
{
    return fromWindows1250(Nol::readText(&report, offset, width));
}

// Exactly eight digits of a real calendar day; anything else is no date.
bool readOrderDate(const std::string& text, boost::gregorian::date& date)
{
    if (text.size() != 8)
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    try {
        date = boost::gregorian::date(std::stoi(text.substr(0, 4)), std::stoi(text.substr(4, 2)),
                                      std::stoi(text.substr(6, 2)));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void log(const std::string& text)
{
    LogManager::instance()->log(text);
}

} // namespace

BossaOrderPtr makeBossaOrder(const Nol::OrderReport& report)
{
    using namespace Nol;
    auto order = std::make_shared<BossaOrder>();
    const auto mask = read<std::uint64_t>(&report, offsetof(OrderReport, mask));
    if (mask & ReportBit::OrderId)
        order->orderId = reportText(report, offsetof(OrderReport, orderId), sizeof(OrderReport::orderId));
    if (mask & ReportBit::Status)
        order->status = read<char>(&report, offsetof(OrderReport, status));
    if (mask & ReportBit::Account)
        order->accountNumber = reportText(report, offsetof(OrderReport, account), sizeof(OrderReport::account));
    if (mask & ReportBit::Name)
        order->securityName = reportText(report, offsetof(OrderReport, name), sizeof(OrderReport::name));
    if (mask & ReportBit::Side)
        order->side = reportText(report, offsetof(OrderReport, side), sizeof(OrderReport::side));
    if (mask & ReportBit::Quantity)
        order->quantity = read<std::int32_t>(&report, offsetof(OrderReport, quantity));
    if (mask & ReportBit::Price)
        order->limitPrice = read<float>(&report, offsetof(OrderReport, price));
    if (mask & ReportBit::ExpiryDate)
        order->expiryDate = reportText(report, offsetof(OrderReport, expiryDate), sizeof(OrderReport::expiryDate));
    if (mask & ReportBit::StartDate)
        order->startDate = reportText(report, offsetof(OrderReport, startDate), sizeof(OrderReport::startDate));
    if (mask & ReportBit::Commission)
        order->commission = read<float>(&report, offsetof(OrderReport, commission));
    return order;
}

std::shared_ptr<BossaOrdersManager> BossaOrdersManager::instance()
{
    static const auto manager = std::make_shared<BossaOrdersManager>();
    return manager;
}

BossaOrdersManager::BossaOrdersManager(std::function<QuotationDataServer*()> dataServer,
                                       std::shared_ptr<BossaAccountManager> accounts)
    : _DataServer(std::move(dataServer)), _Accounts(std::move(accounts))
{
}

QuotationDataServer* BossaOrdersManager::dataServer() const
{
    return _DataServer ? _DataServer() : QuotationDataServer::instance().get();
}

BossaAccountManager& BossaOrdersManager::accounts() const
{
    return _Accounts ? *_Accounts : *BossaAccountManager::instance();
}

void BossaOrdersManager::onOrderReport(const Nol::OrderReport& report)
{
    try {
        const BossaOrderPtr order = makeBossaOrder(report);
        const auto mask = Nol::read<std::uint64_t>(&report, offsetof(Nol::OrderReport, mask));
        if (!(mask & Nol::ReportBit::Kind)) {
            registerOrder(order);
            return;
        }
        const char kind = Nol::read<char>(&report, offsetof(Nol::OrderReport, kind));
        if (kind == '0')
            registerOrder(order);
        else if (kind == 'F')
            bookExecution(order);
    } catch (const std::exception& error) {
        log("ERROR: Bossa order report: " + std::string(error.what()));
    } catch (...) {
        log("ERROR: Bossa order report: unexpected error.");
    }
}

void BossaOrdersManager::registerOrder(const BossaOrderPtr& order)
{
    if (order->orderId.empty())
        return;
    std::lock_guard<std::mutex> lock(_Mutex);
    _Orders.emplace(order->orderId, order);
}

BossaOrderPtr BossaOrdersManager::getOrder(const std::string& orderId) const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    const auto found = _Orders.find(orderId);
    return found == _Orders.end() ? nullptr : found->second;
}

void BossaOrdersManager::addConditionalOrder(const BossaConditionalOrderPtr& order)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _Conditional.push_back(order);
}

std::vector<BossaConditionalOrderPtr> BossaOrdersManager::getConditionalOrders() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Conditional;
}

void BossaOrdersManager::bookExecution(const BossaOrderPtr& order)
{
    std::lock_guard<std::mutex> booking(_Booking);
    QuotationDataServer* server = dataServer();
    if (!server)
        return;
    if (server->getBossaTransactionPortfolio(order->orderId)->size() > 0)
        return;

    int kind;
    if (order->side == "1")
        kind = PortfolioOperation::Buy;
    else if (order->side == "2")
        kind = PortfolioOperation::Sell;
    else {
        log("ERROR: Bossa execution of order \"" + order->orderId + "\" not booked: unknown side \"" + order->side +
            "\".");
        return;
    }

    BossaAccountPtr account = accounts().getAccount(order->accountNumber);
    if (!account) {
        account = std::make_shared<BossaAccount>();
        account->setNumber(order->accountNumber);
        accounts().updateAccount(account);
    }

    boost::gregorian::date date;
    if (!readOrderDate(order->startDate, date)) {
        log("ERROR: Bossa execution of order \"" + order->orderId + "\" not booked: bad date \"" + order->startDate +
            "\".");
        return;
    }

    // The futures portfolio is not among the built-in rows of a new database: the first futures
    // execution puts it in, as the start-up upgrade does for the shares one.
    const bool futures = account->getType() == BossaAccount::Futures;
    const std::string portfolio = futures ? "#bossa_futures" : "#bossa_shares";
    const std::string& name = order->securityName;
    const std::string& source = InstrumentKind::ofBrokerSecurity(*server, name).source();

    auto operation = std::make_shared<PortfolioOperation>(kind, portfolio, name, std::string(), order->limitPrice,
                                                          order->quantity, order->commission, std::string(), date,
                                                          source);
    const std::string id =
        server->addBrokerExecution(order->orderId, operation, futures ? "Bossa - Kontrakty" : std::string());
    // An operation that was not stored is not linked: a later report of that order can book it.
    if (id.empty())
        log("ERROR: Bossa execution of order \"" + order->orderId + "\" of \"" + name + "\" was not stored.");
}

} // namespace Dazorez
