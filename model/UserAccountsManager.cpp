#include "model/UserAccountsManager.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "network/AccountExchange.h"
#include "network/ServerManager.h"
#include "network/ServiceRequest.h"
#include "utilities/LogManager.h"
#include "utilities/ProxySettings.h"

#include <QSslSocket>
#include <QString>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace Dazorez {

namespace {

// The built-in row that user notes hang on before anyone has an account; never an account itself.
const char* const reservedLogin = "#default";

const char* const NoSslText =
    "Połączenie szyfrowane nie jest wspierane. Skontaktuj się z obsługą klienta aby uzyskać dalszą pomoc.";
const char* const LoginPath = "/dazorez/service/user_account/user_login.php";
const char* const Edition = "Dazorez Varezavu Edition";
const char* const CannotConnect = "CANNOT CONNECT TO SERVER";
const char* const CannotAcquireServerList = "CANNOT ACQUIRE SERVER LIST";

void logLine(const std::string& text)
{
    LogManager::instance()->log(text);
}

// A whole decimal integer, nothing before or after it.
bool parseCount(const std::string& text, long& value)
{
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end == text.c_str() + text.size();
}

// A whole decimal number written with a point, whatever the process's locale.
bool parseNumber(const std::string& text, float& value)
{
    if (text.empty())
        return false;
    QByteArray bytes = QByteArray::fromStdString(text);
    bool ok = false;
    value = QString::fromLatin1(bytes).toFloat(&ok);
    return ok && bytes.trimmed().size() == bytes.size();
}

// Later requests carry the login and the sid to these hosts, so only a plain host name is taken:
// no user part, port, path or address syntax that could send them elsewhere.
bool isPlainHostName(const std::string& host)
{
    if (host.empty())
        return false;
    for (const char c : host) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-';
        if (!plain)
            return false;
    }
    return true;
}

bool looksLikeAnAnswer(const std::string& body)
{
    for (const char* word : {"LOGIN", "NOT", "AUTHORIZATION", "NO"}) {
        if (body.find(word) != std::string::npos)
            return true;
    }
    return false;
}

// An error page may echo the request line: no digest reaches the log, keyed or bare.
std::string maskedBody(const std::string& body, const std::string& digest)
{
    std::string text = maskSecrets(body);
    if (!digest.empty()) {
        for (std::size_t at = text.find(digest); at != std::string::npos; at = text.find(digest, at))
            text.replace(at, digest.size(), "***");
    }
    return text;
}

} // namespace

UserAccountsManager::UserAccountsManager()
    : _WaitMs(AccountExchange::DefaultWaitMs)
{
}

UserAccountsManager::~UserAccountsManager() = default;

void UserAccountsManager::attach(std::shared_ptr<QuotationDataServer> database, std::shared_ptr<ServerManager> servers,
                                 int waitMs)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _Database = std::move(database);
    _Servers = std::move(servers);
    _WaitMs = waitMs;
    _Accounts.clear();
    _DefaultAccount.reset();
    _CurrentAccount.reset();
    _LastLoginError.clear();
}

QuotationDataServer& UserAccountsManager::database() const
{
    std::shared_ptr<QuotationDataServer> database;
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        database = _Database;
    }
    // The program's data server lives until exit; an attached one as long as the manager holds it.
    return database ? *database : *QuotationDataServer::instance();
}

std::shared_ptr<ServerManager> UserAccountsManager::servers() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Servers ? _Servers : ServerManager::instance();
}

AccountExchange UserAccountsManager::exchange() const
{
    int waitMs;
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        waitMs = _WaitMs;
    }
    return AccountExchange(servers(), waitMs);
}

void UserAccountsManager::loadAccounts()
{
    loadAccounts(database());
}

void UserAccountsManager::loadAccounts(QuotationDataServer& server)
{
    const DataTablePtr rows = server.getUsers();
    std::lock_guard<std::mutex> lock(_Mutex);
    for (int i = 0; i < rows->size(); ++i) {
        const DataRow& row = *rows->row(i);
        const std::string login = row["login"];
        if (login == reservedLogin)
            continue;
        UserAccountPtr& held = _Accounts[login];
        if (!held)
            held = std::make_shared<UserAccount>(login, row["password"], row["autologin"] == "TRUE", row["nick"]);
        _DefaultAccount = held;
    }
}

UserAccountPtr UserAccountsManager::saveAccount(const std::string& login, const std::string& password, bool autologin,
                                                std::string nick, bool isDefault)
{
    UserAccountPtr account;
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        UserAccountPtr& held = _Accounts[login];
        if (!held) {
            held = std::make_shared<UserAccount>();
            held->setLogin(login);
        }
        account = held;
    }
    account->setPassword(password);
    account->setNick(nick);
    account->setAutologin(autologin);
    account->setHasSavedPassword(!password.empty());
    database().saveUser(login, password, autologin, nick, isDefault);
    std::lock_guard<std::mutex> lock(_Mutex);
    _DefaultAccount = account;
    return account;
}

UserAccountPtr UserAccountsManager::getAccount(const std::string& login) const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    const auto found = _Accounts.find(login);
    return found == _Accounts.end() ? UserAccountPtr() : found->second;
}

std::vector<std::string> UserAccountsManager::getLogins() const
{
    const DataTablePtr rows = database().getUsers();
    std::vector<std::string> logins;
    for (int i = 0; i < rows->size(); ++i) {
        const std::string login = (*rows->row(i))["login"];
        if (login != reservedLogin)
            logins.push_back(login);
    }
    return logins;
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
    _CurrentAccount.swap(account);
}

std::map<std::string, UserAccountPtr> UserAccountsManager::accounts() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Accounts;
}

std::string UserAccountsManager::getLastLoginError() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _LastLoginError;
}

void UserAccountsManager::setLastLoginError(const std::string& error)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _LastLoginError = error;
}

std::string UserAccountsManager::loginUserAccount(const std::string& login, const std::string& password,
                                                  bool passwordIsDigest)
{
    // Refused before any request: the service could only answer as for a wrong password, and a
    // conversion failure must not read as an unreachable server.
    if (!accountTextFits(login, LoginField) || (!passwordIsDigest && !accountTextFits(password, PasswordField))) {
        setLastLoginError(std::string());
        return std::string();
    }
    const std::string digest = passwordIsDigest ? password : accountPasswordDigest(password);
    const AccountExchange exchange = this->exchange();
    const int attempts = exchange.servers().getServerCount();
    for (int attempt = 0; attempt < attempts; ++attempt) {
        try {
            if (!QSslSocket::supportsSsl())
                throw std::runtime_error(NoSslText);
            if (attempt > 0)
                exchange.servers().nextServer(true);
            std::string sid;
            if (attemptLogin(exchange, login, digest, sid) == Outcome::Answered)
                return sid;
        } catch (const std::exception& e) {
            const std::string text = "Błąd podczas logowania do konta Dazorez: " + maskSecrets(e.what());
            logLine(text);
            if (AccountBoxes::criticalWithNetworkSettings(text)) {
                showSettingsDialog(ProxySettingsTab);
                try {
                    applyProxySettings();
                } catch (const std::exception& proxyError) {
                    logLine(std::string("!!!ERROR: ") + proxyError.what());
                }
            }
            setLastLoginError(CannotConnect);
        }
    }
    return std::string();
}

UserAccountsManager::Outcome UserAccountsManager::attemptLogin(const AccountExchange& exchange,
                                                               const std::string& login, const std::string& digest,
                                                               std::string& sid)
{
    std::string body;
    try {
        body = exchange.get(std::string(LoginPath) + "?user_login=" + encodeAccountLogin(login) +
                            "&password=" + encodeQueryValue(digest) + "&ver=" + encodeQueryValue(Edition));
    } catch (const IncompleteReplyError& e) {
        // Nothing usable came back: the same as a server that answers with a page of its own.
        setLastLoginError(CannotConnect);
        logLine(e.what());
        return Outcome::BrokenServer;
    }
    if (!looksLikeAnAnswer(body)) {
        setLastLoginError(CannotConnect);
        logLine(maskedBody(body, digest));
        return Outcome::BrokenServer;
    }

    const std::vector<std::string> lines = replyLines(body);
    auto line = [&lines](std::size_t index) { return index < lines.size() ? lines[index] : std::string(); };
    if (line(0) != "LOGIN OK") {
        setLastLoginError(line(0));
        sid.clear();
        return Outcome::Answered;
    }

    sid = line(1);
    const std::string countLine = line(2);
    bool listIsSound = true;
    if (!countLine.empty()) {
        long count = 0;
        listIsSound = parseCount(countLine, count);
        for (long i = 0; listIsSound && i < count; ++i) {
            const std::string name = line(3 + 3 * i);
            const std::string host = line(4 + 3 * i);
            float number = 0.0f;
            listIsSound = parseNumber(line(5 + 3 * i), number);
            if (!listIsSound)
                break;
            if (isPlainHostName(host))
                exchange.servers().addServer(name, host, number);
            else
                logLine("Pominięto serwer \"" + name + "\": nazwa hosta nie jest zwykłą nazwą.");
        }
    }
    if (!listIsSound) {
        if (sid.empty()) {
            setLastLoginError(CannotAcquireServerList);
            return Outcome::Answered;
        }
        const std::string text = "Nie można pobrać listy serwerów.";
        LogManager::instance()->addEntry(text, LogManager::GeneralEntry);
        logLine(text);
    }
    return Outcome::Answered;
}

} // namespace Dazorez
