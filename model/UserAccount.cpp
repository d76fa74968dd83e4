#include "model/UserAccount.h"

#include <utility>

namespace Dazorez {

UserAccount::UserAccount(std::string login, std::string password, bool autologin, std::string nick)
    : _Login(std::move(login)), _Password(std::move(password)), _Autologin(autologin), _Nick(std::move(nick))
{
}

std::string UserAccount::getSid() const
{
    std::lock_guard<std::mutex> lock(_SidMutex);
    return _Sid;
}

void UserAccount::setSid(const std::string& sid)
{
    std::lock_guard<std::mutex> lock(_SidMutex);
    _Sid = sid;
}

} // namespace Dazorez
