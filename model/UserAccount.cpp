#include "model/UserAccount.h"

#include <utility>

namespace Dazorez {

UserAccount::UserAccount(std::string login, std::string password, bool autologin, std::string nick)
    : _Login(std::move(login)), _Password(std::move(password)), _Autologin(autologin), _Nick(std::move(nick))
{
}

} // namespace Dazorez
