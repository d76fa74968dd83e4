#include "model/UserAccount.h"

#include <utility>

namespace Dazorez {

UserAccount::UserAccount(std::string login, std::string password, bool autologin, std::string nick)
    : _Login(std::move(login)), _Password(std::move(password)), _Autologin(autologin), _Nick(std::move(nick))
{
}

std::string UserAccount::getLogin() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Login;
}

std::string UserAccount::getPassword() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Password;
}

bool UserAccount::isAutologin() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Autologin;
}

std::string UserAccount::getNick() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Nick;
}

bool UserAccount::hasSavedPassword() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _HasSavedPassword;
}

std::string UserAccount::getSid() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Sid;
}

void UserAccount::setLogin(const std::string& login)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _Login = login;
}

void UserAccount::setPassword(const std::string& password)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _Password = password;
}

void UserAccount::setAutologin(bool autologin)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _Autologin = autologin;
}

void UserAccount::setNick(const std::string& nick)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _Nick = nick;
}

void UserAccount::setHasSavedPassword(bool saved)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _HasSavedPassword = saved;
}

void UserAccount::setSid(const std::string& sid)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _Sid = sid;
}

} // namespace Dazorez
