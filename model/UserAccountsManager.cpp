#include "model/UserAccountsManager.h"

#include <utility>

#include "controller/QuotationDataServer.h"

namespace Dazorez {

namespace {

// The built-in row that user notes hang on before anyone has an account; never an account itself.
const char* const reservedLogin = "#default";

} // namespace

UserAccountsManager::UserAccountsManager() = default;

UserAccountsManager::~UserAccountsManager() = default;

void UserAccountsManager::loadAccounts()
{
    loadAccounts(*QuotationDataServer::instance());
}

void UserAccountsManager::loadAccounts(QuotationDataServer& server)
{
    // The default row comes first, then the others by login: the first account read is the default.
    const DataTablePtr rows = server.getUsers();
    std::map<std::string, UserAccountPtr> accounts;
    UserAccountPtr defaultAccount;
    for (int i = 0; i < rows->size(); ++i) {
        const DataRow& row = *rows->row(i);
        const std::string login = row["login"];
        if (login == reservedLogin)
            continue;
        auto account = std::make_shared<UserAccount>(login, row["password"], row["autologin"] == "TRUE",
                                                     row["nick"]);
        if (!defaultAccount)
            defaultAccount = account;
        accounts[login] = account;
    }
    std::lock_guard<std::mutex> lock(_Mutex);
    _Accounts.swap(accounts);
    _DefaultAccount = defaultAccount;
}

UserAccountPtr UserAccountsManager::getDefaultAccount() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _DefaultAccount;
}

UserAccountPtr UserAccountsManager::getCurrentAccount() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _CurrentAccount;
}

void UserAccountsManager::setCurrentAccount(UserAccountPtr account)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _CurrentAccount = std::move(account);
}

std::map<std::string, UserAccountPtr> UserAccountsManager::accounts() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Accounts;
}

} // namespace Dazorez
