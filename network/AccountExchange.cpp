#include "network/AccountExchange.h"

#include "network/ServerManager.h"
#include "network/ServiceConnection.h"
#include "network/ServiceRequest.h"
#include "platform/SystemMessageBox.h"
#include "utilities/Md5.h"
#include "utilities/Windows1250.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QXmlStreamReader>

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace Dazorez {

namespace {

const char* const NoHostText = "Nie skonfigurowano serwera usług Dazorez (opcja service_hosts).";
const char* const IncompleteReplyText = "Odpowiedź serwera jest niepełna.";
const char* const AccountPath = "/dazorez/service/user_account/";

std::mutex openerMutex;

NetworkSettingsOpener& installedOpener()
{
    static NetworkSettingsOpener opener;
    return opener;
}

std::string firstLine(const std::string& body)
{
    return body.substr(0, body.find('\n'));
}

} // namespace

const char* const LoginField = "Adres e-mail";
const char* const PasswordField = "Hasło";
const char* const NewPasswordField = "Nowe hasło";
const char* const NickField = "Pseudonim";

bool accountTextFits(const std::string& text, const char* field)
{
    try {
        toWindows1250(text);
        return true;
    } catch (const Windows1250Error&) {
        AccountBoxes::warning(std::string("Pole \"") + field
                              + "\" zawiera znaki, których serwer kont Dazorez nie obsługuje. Popraw je i spróbuj "
                                "ponownie.");
        return false;
    }
}

std::string accountPasswordDigest(const std::string& password)
{
    // The service digests the password's Windows-1250 bytes. A password that code page cannot hold
    // is digested over its UTF-8 bytes, the same way every time and without a log line: it is
    // a secret, so it is never named in a refusal.
    try {
        return md5String(toWindows1250(password));
    } catch (const Windows1250Error&) {
        return md5String(password);
    }
}

std::string encodeAccountLogin(const std::string& login)
{
    return encodeQueryValue(login);
}

std::string createAccountPathAndQuery(const NewAccount& account)
{
    const auto utf8 = [](const std::string& text) { return encodeQueryValue(text, ServiceCharset::Utf8); };
    std::string path = std::string(AccountPath) + "create_account.php?user_login=" + encodeAccountLogin(account.login);
    path += "&password=" + account.passwordDigest;
    path += "&nick=" + encodeAccountLogin(account.nick);
    path += "&firstname=" + utf8(account.firstName);
    path += "&lastname=" + utf8(account.lastName);
    path += std::string("&gender=") + (account.female ? "F" : "M");
    path += "&city=" + utf8(account.city);
    path += "&postalcode=" + utf8(account.postalCode);
    path += "&country=" + utf8(account.country);
    path += "&birthdate=" + std::to_string(account.birthYear) + "-" + std::to_string(account.birthMonth) + "-" +
            std::to_string(account.birthDay);
    for (int i = 0; i < 5; ++i)
        path += "&q" + std::to_string(i + 1) + "=" + std::to_string(account.answers[i]);
    for (int i = 0; i < 3; ++i)
        path += "&q" + std::to_string(i + 2) + "other=" + utf8(account.otherAnswers[i]);
    return path;
}

std::vector<std::string> replyLines(const std::string& body)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < body.size()) {
        const std::size_t end = body.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(body.substr(start));
            break;
        }
        lines.push_back(body.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<ServiceNotice> parseServiceNotices(const std::string& xml)
{
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    std::vector<ServiceNotice> notices;
    if (!reader.readNextStartElement()) {
        if (reader.hasError())
            throw std::runtime_error(reader.errorString().toUtf8().toStdString());
        return notices;
    }
    if (reader.name() != QLatin1String("Messages"))
        return notices;
    while (reader.readNextStartElement()) {
        const bool survey = reader.name() == QLatin1String("Survey");
        if (!survey && reader.name() != QLatin1String("Message")) {
            reader.skipCurrentElement();
            continue;
        }
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("Url")) {
                ServiceNotice notice;
                notice.kind = survey ? ServiceNotice::Kind::Survey : ServiceNotice::Kind::Message;
                notice.url = reader.readElementText(QXmlStreamReader::IncludeChildElements).toUtf8().toStdString();
                notices.push_back(notice);
            } else {
                reader.skipCurrentElement();
            }
        }
    }
    if (reader.hasError())
        throw std::runtime_error(reader.errorString().toUtf8().toStdString());
    return notices;
}

AccountExchange::AccountExchange(std::shared_ptr<ServerManager> servers, int waitMs)
    : _Servers(std::move(servers))
    , _WaitMs(waitMs)
{
}

std::string AccountExchange::get(const std::string& pathAndQuery, bool serveEvents) const
{
    const std::string host = _Servers->getHost();
    if (host.empty())
        throw std::runtime_error(NoHostText);
    ServiceConnection connection(_Servers->getPort(), _Servers->getCaFile());
    connection.open(host, _WaitMs, {});
    connection.send(buildHttpRequest(pathAndQuery, hostHeader(host, _Servers->getPort()), std::string(), std::string()),
                    _WaitMs);
    QByteArray reply;
    const std::function<void()> processEvents = [] { QCoreApplication::processEvents(); };
    connection.receive(reply, _WaitMs, {}, serveEvents ? processEvents : std::function<void()>());
    connection.close();
    if (reply.indexOf("\r\n\r\n") < 0)
        throw IncompleteReplyError(IncompleteReplyText);
    return replyBody(reply).toStdString();
}

std::string AccountExchange::getNick(const std::string& login, const std::string& digest) const
{
    if (!accountTextFits(login, LoginField))
        return std::string();
    try {
        const std::vector<std::string> lines = replyLines(
            get(std::string(AccountPath) + "get_nick.php?user_login=" + encodeAccountLogin(login) + "&password=" + digest));
        if (lines.size() >= 2 && lines[0] == "OK")
            return fromWindows1250(lines[1]); // the service answers nicks in Windows-1250
    } catch (const std::exception& e) {
        AccountBoxes::critical(std::string("Błąd podczas pobierania pseudonimu: ") + e.what());
    }
    return std::string();
}

bool AccountExchange::resetPassword(const std::string& login) const
{
    if (!accountTextFits(login, LoginField))
        return false;
    return request(std::string(AccountPath) + "reset_password.php?user_login=" + encodeAccountLogin(login),
                   {"NO USER"}, "Błąd podczas resetowania hasła: ");
}

bool AccountExchange::resendActivationEmail(const std::string& login) const
{
    if (!accountTextFits(login, LoginField))
        return false;
    return request(std::string(AccountPath) + "resend_activation_email.php?user_login=" + encodeAccountLogin(login),
                   {"NO USER", "ALREDY ACTIVATED"}, "Błąd podczas ponownego przesyłania e-maila aktywacyjnego: ");
}

bool AccountExchange::isNickAvailable(const std::string& nick) const
{
    if (!accountTextFits(nick, NickField))
        return false;
    try {
        return firstLine(get(std::string(AccountPath) + "is_nick_avaliable.php?nick=" + encodeAccountLogin(nick))) ==
               "YES";
    } catch (const std::exception& e) {
        AccountBoxes::critical(std::string("Błąd podczas sprawdzania dostępności pseudonimu: ") + e.what());
        return false;
    }
}

CreateAccountAnswer AccountExchange::createAccount(const NewAccount& account) const
{
    const std::string answer = firstLine(get(createAccountPathAndQuery(account)));
    if (answer == "ACCOUNT EXIST")
        return CreateAccountAnswer::AccountExists;
    if (answer == "NICK EXIST")
        return CreateAccountAnswer::NickExists;
    // The service's own failure words: no account was made, whatever older services answer otherwise.
    if (answer == "ERROR" || answer == "NO")
        throw std::runtime_error(answer);
    return CreateAccountAnswer::Created;
}

bool AccountExchange::request(const std::string& pathAndQuery, const std::vector<std::string>& failureWords,
                              const std::string& errorPrefix) const
{
    try {
        const std::string answer = firstLine(get(pathAndQuery));
        return std::find(failureWords.begin(), failureWords.end(), answer) == failureWords.end();
    } catch (const std::exception& e) {
        AccountBoxes::critical(errorPrefix + e.what());
        return false;
    }
}

namespace AccountBoxes {

void information(const std::string& text)
{
    SystemMessageBox::showInWindow("Dazorez", text, SystemMessageBoxContent::Icon::Information);
}

void critical(const std::string& text)
{
    SystemMessageBox::showInWindow("Dazorez", text, SystemMessageBoxContent::Icon::Error);
}

bool question(const std::string& text)
{
    return SystemMessageBox::showInWindow("Dazorez", text, SystemMessageBoxContent::Icon::Question,
                                          SystemMessageBoxContent::Buttons::YesNo);
}

bool informationQuestion(const std::string& text, SystemMessageBoxContent::DefaultButton defaultButton)
{
    return SystemMessageBox::showInWindow("Dazorez", text, SystemMessageBoxContent::Icon::Information,
                                          SystemMessageBoxContent::Buttons::YesNo, defaultButton);
}

void warning(const std::string& text)
{
    SystemMessageBox::showInWindow("Dazorez", text, SystemMessageBoxContent::Icon::Warning);
}

bool warningQuestion(const std::string& text)
{
    return SystemMessageBox::showInWindow("Dazorez", text, SystemMessageBoxContent::Icon::Warning,
                                          SystemMessageBoxContent::Buttons::YesNo);
}

bool criticalWithNetworkSettings(const std::string& text)
{
    SystemMessageBoxContent box =
        SystemMessageBox::windowContent("Dazorez", text, SystemMessageBoxContent::Icon::Error,
                                        SystemMessageBoxContent::Buttons::Ok);
    box.actionButton = "Ustawienia sieciowe...";
    return SystemMessageBox::show(box);
}

} // namespace AccountBoxes

void setNetworkSettingsOpener(NetworkSettingsOpener opener)
{
    std::lock_guard<std::mutex> lock(openerMutex);
    installedOpener() = std::move(opener);
}

void showSettingsDialog(int tabIndex)
{
    NetworkSettingsOpener opener;
    {
        std::lock_guard<std::mutex> lock(openerMutex);
        opener = installedOpener();
    }
    if (opener)
        opener(tabIndex);
}

} // namespace Dazorez
