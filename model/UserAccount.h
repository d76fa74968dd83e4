#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace Dazorez {

// One stored account on the Dazorez services. The password is the stored digest, never the
// typed password; it is neither logged nor shown.
class UserAccount
{
public:
    UserAccount(std::string login, std::string password, bool autologin, std::string nick);

    const std::string& getLogin() const { return _Login; }
    const std::string& getPassword() const { return _Password; }
    bool isAutologin() const { return _Autologin; }
    const std::string& getNick() const { return _Nick; }

    // The session id the service returned at the last login. The login sets it on the GUI thread
    // while download threads read it for every request, hence the copy under a lock.
    std::string getSid() const;
    void setSid(const std::string& sid);

private:
    std::string _Login;
    std::string _Password;
    bool _Autologin;
    std::string _Nick;
    mutable std::mutex _SidMutex;
    std::string _Sid;
};

typedef std::shared_ptr<UserAccount> UserAccountPtr;

} // namespace Dazorez
