#pragma once

#include <memory>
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

private:
    std::string _Login;
    std::string _Password;
    bool _Autologin;
    std::string _Nick;
};

typedef std::shared_ptr<UserAccount> UserAccountPtr;

} // namespace Dazorez
