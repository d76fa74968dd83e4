#include "controller/dataserver/QuotationDataServer.h"

#include "controller/SQLiteDbController.h"
#include "utilities/Assertion.h"

namespace Dazorez {

namespace {

const char* flagText(bool value)
{
    return value ? "TRUE" : "FALSE";
}

// The notes hang on a stored user; the built-in "#default" row is always there in a sound
// database, so a missing one is a caller's or a database's fault, not a user's.
std::string requireUserId(SQLiteDbController& connection, const std::string& login)
{
    const DataTablePtr result = connection.query(__LINE__, "SELECT id FROM users WHERE login = ?", {login});
    if (result->size() == 0)
        failedAssertion("Nie znaleziono użytkownika.", "controller/QuotationDataServerUsers");
    return (*result->row(0))["id"];
}

} // namespace

DataTablePtr QuotationDataServer::getUsers()
{
    return _Connection->query(__LINE__, "SELECT * FROM users ORDER BY is_default DESC, login ASC;");
}

void QuotationDataServer::saveUser(const std::string& login, const std::string& password, bool autologin,
                                   const std::string& nick, bool isDefault)
{
    // The password is a digest: it reaches SQL only as a bound value, so neither the statement
    // text nor a failure's log line ever holds it.
    runAsOneWrite([&] {
        const DataTablePtr existing = _Connection->query(__LINE__, "SELECT id FROM users WHERE login = ?;", {login});
        if (isDefault)
            _Connection->query(__LINE__, "UPDATE users SET is_default = 'FALSE';");
        if (existing->size() > 0) {
            _Connection->query(__LINE__,
                               "UPDATE users SET password = ?, nick = ?, is_default = ?, autologin = ? WHERE id = ?;",
                               {password, nick, flagText(isDefault), flagText(autologin), (*existing->row(0))["id"]});
        } else {
            _Connection->execute(__LINE__,
                                 "INSERT INTO users( login, password, autologin, nick, is_default ) "
                                 "VALUES( ?, ?, ?, ?, ? );",
                                 {login, password, flagText(autologin), nick, flagText(isDefault)});
        }
    });
}

void QuotationDataServer::saveUserNote(const std::string& login, const std::string& name, const std::string& tag,
                                       const std::string& note)
{
    const std::string userId = requireUserId(*_Connection, login);
    runAsOneWrite([&] {
        const DataTablePtr existing = _Connection->query(
            __LINE__, "SELECT id FROM users_notes WHERE idUser = ? AND name = ? AND tag = ?;", {userId, name, tag});
        if (existing->size() > 0) {
            _Connection->query(__LINE__, "UPDATE users_notes SET note = ? WHERE id = ?;",
                               {note, (*existing->row(0))["id"]});
        } else {
            _Connection->query(__LINE__, "INSERT INTO users_notes( idUser, name, tag, note ) VALUES( ?, ?, ?, ? )",
                               {userId, name, tag, note});
        }
    });
}

std::string QuotationDataServer::getUserNote(const std::string& login, const std::string& name,
                                             const std::string& tag)
{
    const std::string userId = requireUserId(*_Connection, login);
    const DataTablePtr result = _Connection->query(
        __LINE__, "SELECT note FROM users_notes WHERE idUser = ? AND name = ? AND tag = ?;", {userId, name, tag});
    return result->size() > 0 ? (*result->row(0))["note"] : std::string();
}

DataTablePtr QuotationDataServer::getUserNotes(const std::string& login)
{
    const std::string userId = requireUserId(*_Connection, login);
    return _Connection->query(__LINE__, "SELECT * FROM users_notes WHERE idUser = ?;", {userId});
}

} // namespace Dazorez
