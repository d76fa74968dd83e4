#pragma once

#include "model/UserAccount.h"
#include "utilities/Singleton.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Dazorez {

class QuotationDataServer;

// The accounts stored in the users table, by login, with the default account (the one the
// login dialog offers first) and the current, logged-in account. The download threads read the
// current account while the GUI thread may change it, so the pointers are kept under a lock.
class UserAccountsManager : public Singleton<UserAccountsManager>
{
public:
    UserAccountsManager();
    ~UserAccountsManager();
    UserAccountsManager(const UserAccountsManager&) = delete;
    UserAccountsManager& operator=(const UserAccountsManager&) = delete;

    // Replaces the held accounts with the stored ones (the program's data server unless another
    // is given). The first stored account becomes the default one. A failed
    // query throws DzException and leaves the accounts as they were. The current account is
    // left as it is: loading never logs anyone in or out.
    void loadAccounts();
    void loadAccounts(QuotationDataServer& server);

    // Null when no account is stored, and when nobody is logged in.
    UserAccountPtr getDefaultAccount() const;
    UserAccountPtr getCurrentAccount() const;
    // A successful login makes its account the current one; null logs out.
    void setCurrentAccount(UserAccountPtr account);
    std::map<std::string, UserAccountPtr> accounts() const;

private:
    mutable std::mutex _Mutex;
    std::map<std::string, UserAccountPtr> _Accounts;
    UserAccountPtr _DefaultAccount;
    UserAccountPtr _CurrentAccount;
};

} // namespace Dazorez
