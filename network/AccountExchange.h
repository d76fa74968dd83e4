#pragma once

#include "platform/SystemMessageBox.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Dazorez {

class ServerManager;

// The account service reads logins, nicks and the bytes a password digest is taken over in
// Windows-1250; inside the program they are UTF-8. The conversion is this file's own, in one place.
// The digest the account service logs in with: MD5 of the password's Windows-1250 bytes, as 32
// lower-case hexadecimal characters. Unsalted because the service checks exactly this value.
std::string accountPasswordDigest(const std::string& password);
// A login as a query value: its Windows-1250 bytes, percent-encoded.
std::string encodeAccountLogin(const std::string& login);

// The names the account boxes give the fields whose texts the service takes in Windows-1250.
extern const char* const LoginField;
extern const char* const PasswordField;
extern const char* const NewPasswordField;
extern const char* const NickField;
// Whether the account service can take the field's text (Windows-1250 holds it). When it cannot,
// a warning names the field and nothing may be sent: such a login would arrive garbled or not at
// all, and such a password's digest would never match. The text itself is never shown or logged,
// as it may be a password.
bool accountTextFits(const std::string& text, const char* field);

// The lines of a reply body, split at line feeds only: a carriage return stays in its line.
std::vector<std::string> replyLines(const std::string& body);

// One address the service wants shown after a login.
struct ServiceNotice
{
    enum class Kind { Message, Survey };
    Kind kind = Kind::Message;
    std::string url;
};
// The Message and Survey addresses of a get_messages reply, in document order; nothing when the
// root element is not "Messages". Throws std::runtime_error for a document that is not XML.
std::vector<ServiceNotice> parseServiceNotices(const std::string& xml);

// What a new user entered on the create-account pages; texts in UTF-8, the password only as its
// digest (accountPasswordDigest). Answers are the indices of the survey's choices, 0 for none.
struct NewAccount
{
    std::string login;
    std::string passwordDigest;
    std::string nick;
    std::string firstName;
    std::string lastName;
    bool female = false;
    std::string city;
    std::string postalCode;
    std::string country;
    int birthYear = 0;
    int birthMonth = 0;
    int birthDay = 0;
    int answers[5] = {0, 0, 0, 0, 0};
    std::string otherAnswers[3];
};

// The create_account request for it: login, nick and the digest's source in Windows-1250, the
// personal data and the other-answers in UTF-8, every parameter sent even when empty.
std::string createAccountPathAndQuery(const NewAccount& account);

enum class CreateAccountAnswer { Created, AccountExists, NickExists };

// A reply that ended before its head did: the connection was made, but nothing usable came back.
class IncompleteReplyError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The exchange every account request makes: one HTTP/1.0 GET over a verified TLS connection to the
// current server (host, port and CA from the service settings), the reply read until the server
// closes or stays silent for the wait, the head and a trailing "<script" block cut off.
class AccountExchange
{
public:
    static constexpr int DefaultWaitMs = 30000;

    explicit AccountExchange(std::shared_ptr<ServerManager> servers, int waitMs = DefaultWaitMs);

    // The reply body. Throws std::runtime_error when no service host is configured, when the
    // connection or the handshake fails; IncompleteReplyError when the reply holds no complete
    // head (nothing received, or no blank line ending the head): a cut reply is never an answer.
    // With serveEvents the GUI thread's pending events are processed after each piece of the reply.
    std::string get(const std::string& pathAndQuery, bool serveEvents = false) const;

    // The account's nick: the second line after "OK"; empty for any other answer. A failed
    // exchange is shown in a box ("Błąd podczas pobierania pseudonimu: ...") and gives empty.
    std::string getNick(const std::string& login, const std::string& digest) const;
    // The service took the request unless the reply's first line is exactly one of the request's
    // failure words; a failed exchange is shown in a box with the request's prefix and gives false,
    // and so does a login the service cannot take (accountTextFits), before anything is sent.
    bool resetPassword(const std::string& login) const;
    bool resendActivationEmail(const std::string& login) const;
    // True only when the service answers exactly "YES"; a failed exchange is shown in a box
    // ("Błąd podczas sprawdzania dostępności pseudonimu: ...") and gives false.
    bool isNickAvailable(const std::string& nick) const;
    // The service's verdict on a new account: anything but its two refusal words and its failure
    // words counts as created ("OK", an empty reply, or any other word of an older service).
    // Throws std::runtime_error holding the word when the service answers "ERROR" or "NO", and
    // as get() does, so a cut or missing reply never reads as created.
    CreateAccountAnswer createAccount(const NewAccount& account) const;

    ServerManager& servers() const { return *_Servers; }
    int waitMs() const { return _WaitMs; }

private:
    bool request(const std::string& pathAndQuery, const std::vector<std::string>& failureWords,
                 const std::string& errorPrefix) const;

    std::shared_ptr<ServerManager> _Servers;
    int _WaitMs;
};

// The boxes of the account dialogs, all titled "Dazorez", modal over the program's windows. They
// go through the program's message-box presenter, so tests answer them with their recorder.
namespace AccountBoxes {
void information(const std::string& text);
void critical(const std::string& text);
// Yes and No, No the default unless the caller chooses Yes; true for Yes. The second form shows
// the information icon.
bool question(const std::string& text);
bool informationQuestion(const std::string& text,
                         SystemMessageBoxContent::DefaultButton defaultButton = SystemMessageBoxContent::DefaultButton::No);
// A warning with OK; a warning with Yes and No (No the default), true for Yes.
void warning(const std::string& text);
bool warningQuestion(const std::string& text);
// OK and "Ustawienia sieciowe..."; true when the settings button was pressed.
bool criticalWithNetworkSettings(const std::string& text);
} // namespace AccountBoxes

// The network settings (the settings dialog on its proxy tab) are the main window's; until it
// installs its opener, asking for them only re-applies the proxy options.
using NetworkSettingsOpener = std::function<void(int tabIndex)>;
void setNetworkSettingsOpener(NetworkSettingsOpener opener);
constexpr int ProxySettingsTab = 5;
// Opens the settings dialog on that tab through the installed opener (nothing without one).
void showSettingsDialog(int tabIndex);

} // namespace Dazorez
