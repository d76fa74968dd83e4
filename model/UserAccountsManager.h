#pragma once

#include "model/UserAccount.h"
#include "utilities/Singleton.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Dazorez {

class AccountExchange;
class QuotationDataServer;
class ServerManager;

// The accounts of the Dazorez services used on this computer (table users), the default account
// (the one saved or loaded last) and the current, logged-in account, with the login call.
// Everything but getCurrentAccount runs on the GUI thread; the download threads take copies of
// the current account while the GUI thread may replace it, so the pointers are kept under a lock.
class UserAccountsManager : public Singleton<UserAccountsManager>
{
public:
    UserAccountsManager();
    ~UserAccountsManager();
    UserAccountsManager(const UserAccountsManager&) = delete;
    UserAccountsManager& operator=(const UserAccountsManager&) = delete;

    // Where the accounts are stored and which servers the login goes to; until set, the program's
    // data server and server list. Forgets every account, both pointers and the last error.
    void attach(std::shared_ptr<QuotationDataServer> database, std::shared_ptr<ServerManager> servers,
                int waitMs);

    // Reads every stored account. The account read last becomes the default one: with several
    // stored, the one with the greatest login among those not flagged default (rows come flagged
    // first, then by login). A failed query throws DzException and leaves the accounts as they
    // were. The current account is left as it is: loading never logs anyone in or out.
    void loadAccounts();
    void loadAccounts(QuotationDataServer& server);

    // Creates or updates the account in memory (holders of the object see the change; its sid
    // stays) and in the table, makes it the default account and returns it.
    UserAccountPtr saveAccount(const std::string& login, const std::string& password, bool autologin,
                               std::string nick, bool isDefault);
    // Exact, case-sensitive; null for a login not known in this run.
    UserAccountPtr getAccount(const std::string& login) const;
    // The stored logins, the flagged default first, then by login; without the built-in row.
    std::vector<std::string> getLogins() const;

    // Null when no account is stored, and when nobody is logged in.
    UserAccountPtr getDefaultAccount() const;
    UserAccountPtr getCurrentAccount() const;
    // A successful login makes its account the current one.
    void setCurrentAccount(UserAccountPtr account);
    std::map<std::string, UserAccountPtr> accounts() const;

    // Logs in on the account service, trying the built-in servers in turn while they cannot be
    // reached. Returns the sid, or an empty text when the login failed; getLastLoginError then
    // tells why: the service's refusal word ("NOT ACTIVATED", "AUTHORIZATION FAILED", ...),
    // "CANNOT CONNECT TO SERVER" or "CANNOT ACQUIRE SERVER LIST". With passwordIsDigest false the
    // password is the typed one and only its digest is sent.
    std::string loginUserAccount(const std::string& login, const std::string& password, bool passwordIsDigest);
    std::string getLastLoginError() const;

    // The exchange the account dialogs make their requests with.
    AccountExchange exchange() const;

private:
    enum class Outcome { Answered, BrokenServer };
    Outcome attemptLogin(const AccountExchange& exchange, const std::string& login, const std::string& digest,
                         std::string& sid);
    QuotationDataServer& database() const;
    std::shared_ptr<ServerManager> servers() const;
    void setLastLoginError(const std::string& error);

    mutable std::mutex _Mutex;
    std::map<std::string, UserAccountPtr> _Accounts;
    UserAccountPtr _DefaultAccount;
    UserAccountPtr _CurrentAccount;
    std::string _LastLoginError;
    std::shared_ptr<QuotationDataServer> _Database;
    std::shared_ptr<ServerManager> _Servers;
    int _WaitMs;
};

} // namespace Dazorez
