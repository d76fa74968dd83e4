#include "controller/userdata/DataController.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "controller/userdata/UserDataXml.h"
#include "model/DataTable.h"
#include "utilities/LogManager.h"

namespace Dazorez {

using namespace UserDataXml;

namespace {

const char* const NotesLogin = "#default";

// The notes belong to the built-in user; a database without it has none to give or take.
bool hasNotesUser(QuotationDataServer& server)
{
    if (server.query(__LINE__, "SELECT id FROM users WHERE login = ?;", {NotesLogin})->size() > 0)
        return true;
    LogManager::instance()->log("User notes skipped: the database has no user #default.");
    return false;
}

} // namespace

int DataController::writeUserNotes(Writer& out)
{
    const DataTablePtr notes = hasNotesUser(_Server) ? _Server.getUserNotes(NotesLogin) : DataTablePtr();
    const int count = notes ? notes->size() : 0;
    out.start("UserNotes");
    out.attribute("number", count);
    for (int i = 0; i < count; ++i) {
        const DataRow& row = *notes->row(i);
        out.start("Note");
        out.attribute("name", row["name"]);
        out.attribute("tag", row["tag"]);
        out.text(row["note"]);
        out.end();
    }
    out.end();
    return count;
}

void DataController::importUserNotes(const QDomElement& section, int progressStart, int progressEnd,
                                     int progressTotal)
{
    if (section.firstChildElement("Note").isNull() || !hasNotesUser(_Server))
        return;
    const int announced = integerAttribute(section, "number");
    int done = 0;
    for (QDomElement note = section.firstChildElement("Note"); !note.isNull();
         note = note.nextSiblingElement("Note")) {
        const std::string name = attribute(note, "name");
        const std::string tag = attribute(note, "tag");
        const QDomNode content = note.firstChild();
        const std::string noteText = content.isNull() ? std::string() : bytes(content.nodeValue());
        _Server.saveUserNote(NotesLogin, name, tag, noteText);
        ++done;
        postSectionProgress(progressStart, progressEnd, progressTotal,
                            announced > 0 ? static_cast<double>(done) / announced : 1.0);
        _Server.publishUserNoteChanged(name, tag);
    }
}

std::vector<std::pair<std::string, std::string>> DataController::clearUserNotes()
{
    std::vector<std::pair<std::string, std::string>> notes;
    if (!hasNotesUser(_Server))
        return notes;
    const std::string owner = "( SELECT id FROM users WHERE login = ? )";
    const DataTablePtr removed =
        _Server.query(__LINE__, "SELECT name, tag FROM users_notes WHERE idUser = " + owner + ";", {NotesLogin});
    _Server.query(__LINE__, "DELETE FROM users_notes WHERE idUser = " + owner + ";", {NotesLogin});
    // The notes view reloads the note it shows.
    for (int i = 0; i < removed->size(); ++i) {
        notes.emplace_back((*removed->row(i))["name"], (*removed->row(i))["tag"]);
        _Server.publishUserNoteChanged(notes.back().first, notes.back().second);
    }
    return notes;
}

} // namespace Dazorez
