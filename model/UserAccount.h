#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace Dazorez {

// One account on the Dazorez services. The password is the MD5 digest the service logs in with
// (empty when it is not remembered), never the typed password; it is neither logged nor shown.
// The GUI thread fills the account in at a login while download threads read the current
// account's login and sid for every request, so every value is read and written as a copy
// under the account's lock.
class UserAccount
{
public:
    UserAccount() = default;
    UserAccount(std::string login, std::string password, bool autologin, std::string nick);
    UserAccount(const UserAccount&) = delete;
    UserAccount& operator=(const UserAccount&) = delete;

    std::string getLogin() const;
    std::string getPassword() const;
    bool isAutologin() const;
    std::string getNick() const;
    // True when the last save of this account stored a digest; false for a loaded account.
    bool hasSavedPassword() const;
    // The session id the service returned at the last login; kept in memory only.
    std::string getSid() const;

    void setLogin(const std::string& login);
    void setPassword(const std::string& password);
    void setAutologin(bool autologin);
    void setNick(const std::string& nick);
    void setHasSavedPassword(bool saved);
    void setSid(const std::string& sid);

private:
    mutable std::mutex _Mutex;
    std::string _Login;
    std::string _Password;
    bool _Autologin = false;
    bool _HasSavedPassword = false;
    std::string _Nick;
    std::string _Sid;
};

typedef std::shared_ptr<UserAccount> UserAccountPtr;
typedef UserAccountPtr UserAccountSPtr;

} // namespace Dazorez
