#pragma once

#include "network/ServiceSettings.h"
#include "support/TestService.h"

#include <QByteArray>

#include <string>
#include <vector>

namespace Dazorez::Testing {

// The account paths of our test service and its switches for them.
namespace AccountPaths {
constexpr const char* Login = "/dazorez/service/user_account/user_login.php";
constexpr const char* Nick = "/dazorez/service/user_account/get_nick.php";
constexpr const char* Reset = "/dazorez/service/user_account/reset_password.php";
constexpr const char* Resend = "/dazorez/service/user_account/resend_activation_email.php";
constexpr const char* NickAvailable = "/dazorez/service/user_account/is_nick_avaliable.php";
constexpr const char* CreateAccount = "/dazorez/service/user_account/create_account.php";
constexpr const char* Messages = "/dazorez/service/api/get_messages.php";
constexpr const char* ChangePassword = "/dazorez/service/user_account/change_password.php";
constexpr const char* Feedback = "/dazorez/service/feedback/send_feedback_message.php";
} // namespace AccountPaths

// Replies of the presets: the normal reply with CR LF line ends ("crlf"), with a script block
// appended ("script"), an error page echoing the request line ("html"), the normal reply
// without its blank line ending the head ("no_head"), and nothing at all ("nothing").
bool setAccountPreset(const TestService& service, const char* path, const char* preset, int count = -1);
// The path answers with exactly this body (under a normal head) for the next count requests.
bool setAccountReply(const TestService& service, const char* path, const QByteArray& body, int count = -1);
// create_account.php answers "ERROR" for this login and makes no account, until the switches are cleared.
bool refuseAccountLogin(const TestService& service, const char* login);
bool clearAccountSwitches(const TestService& service);

// The settings of a program that reaches the service under hostCount built-in servers (all of
// them the service itself), trusting its CA unless told not to.
ServiceSettings accountServiceSettings(const TestService& service, int hostCount = 1, bool trustServiceCa = true);

// Every password digest and sid the service saw or issued so far: the values of the password
// keys of the recorded requests and the sids its logins returned.
std::vector<std::string> accountSecretsSeen(const TestService& service);

// The requests the service received for one path, raw.
std::vector<QByteArray> accountRequests(const TestService& service, const char* path);

} // namespace Dazorez::Testing
