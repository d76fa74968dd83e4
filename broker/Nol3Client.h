#pragma once

#include "vuz/Sender.h"

#include <memory>
#include <set>
#include <string>

class DataTable;

namespace Nol {
struct TickerList;
}

namespace Dazorez {

class BossaAccount;
class BossaAccountManager;
class BossaApiEventListener;
class BossaOrdersManager;
class NolSecurityInfo;
struct BossaOrder;
struct NolLibrary;

// The program's binding to the broker's client library, loaded at run time. The library calls
// back on a thread of its own; those calls reach only the binding registered last, never the
// binding object itself, and a binding that goes is unregistered first and stops its listener,
// so nothing reaches it or its listener afterwards. Listener calls are queued to the GUI thread,
// in arrival order. All other operations belong to the GUI thread.
class Nol3Client : public Vuz::Sender
{
public:
    // The option broker_library names the library; without it, libnolclientapi.so beside the program.
    static std::string defaultLibraryPath();

    explicit Nol3Client(std::string libraryPath = defaultLibraryPath());
    ~Nol3Client();
    Nol3Client(const Nol3Client&) = delete;
    Nol3Client& operator=(const Nol3Client&) = delete;

    void setListener(BossaApiEventListener* listener);
    // The managers the callbacks feed; the program's own unless these are given (tests).
    void setManagers(std::shared_ptr<BossaAccountManager> accounts, std::shared_ptr<BossaOrdersManager> orders);
    void registerCallbacks();
    void connect();
    bool isConnected() const { return _Connected; }
    std::string getLastError() const { return _LastError; }
    const std::set<std::string>& tickers() const { return _Tickers; }

    // The table's column "name" becomes the quotation filter, names the library offers only
    // (compared exactly: the name is the broker's code of the security).
    void addToFilter(std::shared_ptr<::DataTable> table, int flag);
    void clearFilter();
    void sendOrder(std::shared_ptr<BossaOrder> order);
    void sendBuyOrder(std::shared_ptr<BossaOrder> order);
    void sendSellOrder(std::shared_ptr<BossaOrder> order);
    void disconnect();

    void notifyStatus(const std::string& text);
    void publishSecurityInfo(std::shared_ptr<NolSecurityInfo> info);
    void publishAccount(std::shared_ptr<BossaAccount> account);

    BossaAccountManager& accountManager() const;
    BossaOrdersManager& ordersManager() const;

    // What the library's callbacks reach of a binding; kept while callbacks may still use it.
    struct Relay;

private:
    void loadTickers(const Nol::TickerList* list);
    void sendSide(const std::shared_ptr<BossaOrder>& order, bool buy);
    std::string desc(int code) const;

    const NolLibrary* _Library;
    std::shared_ptr<Relay> _Relay;
    std::set<std::string> _Tickers;
    std::string _LastError;
    bool _Connected = false;
    // "not connected" is logged once until the next connection.
    bool _NotConnectedLogged = false;
    // The names the filter left out, each logged once a connection: the filter is set again at
    // every change of a portfolio or a set.
    std::set<std::string> _SkippedLogged;
};

} // namespace Dazorez
