#include "InstrumentRows.h"
#include "QuotationDataServerFixture.h"
#include "support/LogFileCapture.h"

#include "utilities/DzException.h"

#include <gmock/gmock.h>

#include <stdexcept>

using namespace Dazorez;
using namespace Dazorez::Testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

const char* const Digest = "0cc175b9c0f1b6a831c399e269772661";

class QuotationDataServerUsersTest : public QuotationDataServerDbTest
{
protected:
    std::vector<std::string> users()
    {
        const DataTablePtr table = _Server->getUsers();
        std::vector<std::string> rows;
        for (int i = 0; i < table->size(); ++i) {
            const DataRow& row = *table->row(i);
            rows.push_back(row["login"] + "|" + row["is_default"]);
        }
        return rows;
    }
};

TEST_F(QuotationDataServerUsersTest, ANewDefaultAccountTakesTheMarkFromEveryOtherAndIsListedFirst)
{
    _Server->saveUser("zofia@example.pl", Digest, false, "zosia", true);
    _Server->saveUser("adam@example.pl", "", true, "adam", true);

    EXPECT_THAT(users(), ElementsAre("adam@example.pl|TRUE", "#default|FALSE", "zofia@example.pl|FALSE"));
    EXPECT_THAT(_Db->rows("SELECT password, autologin, nick FROM users WHERE login = 'zofia@example.pl';"),
                ElementsAre(std::string(Digest) + "|FALSE|zosia"));
}

TEST_F(QuotationDataServerUsersTest, SavingAKnownLoginUpdatesItInPlace)
{
    _Server->saveUser("ewa@example.pl", Digest, false, "ewa", true);
    const std::string id = _Db->scalar("SELECT id FROM users WHERE login = 'ewa@example.pl';");

    // Not the default any more, and no other account becomes it.
    _Server->saveUser("ewa@example.pl", "", true, awkwardText(), false);
    EXPECT_THAT(_Db->rows("SELECT id, password, autologin, nick, is_default FROM users WHERE login = "
                          "'ewa@example.pl';"),
                ElementsAre(id + "||TRUE|" + awkwardText() + "|FALSE"));
    EXPECT_EQ("0", _Db->scalar("SELECT COUNT(*) FROM users WHERE is_default = 'TRUE';"));
    EXPECT_THAT(users(), ElementsAre("#default|FALSE", "ewa@example.pl|FALSE"));
}

TEST_F(QuotationDataServerUsersTest, AFailedSaveKeepsTheFormerDefaultAndNeverLogsTheDigest)
{
    _Server->saveUser("stary@example.pl", "", false, "stary", true);
    _Db->exec("CREATE TRIGGER refuse BEFORE INSERT ON users BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    LogFileCapture log;

    EXPECT_THROW(_Server->saveUser("nowy@example.pl", Digest, true, "nowy", true), DzException);
    EXPECT_THAT(users(), ElementsAre("stary@example.pl|TRUE", "#default|FALSE"));
    ASSERT_FALSE(log.lines().empty());
    for (const std::string& line : log.lines())
        EXPECT_THAT(line, Not(HasSubstr(Digest)));
}

TEST_F(QuotationDataServerUsersTest, ANoteIsKeptOncePerNameAndTag)
{
    _Server->saveUserNote("#default", "general_notes", "", "pierwsza");
    _Server->saveUserNote("#default", "general_notes", "", awkwardText());
    _Server->saveUserNote("#default", "general_notes", "KGHM", "inna");

    EXPECT_EQ(awkwardText(), _Server->getUserNote("#default", "general_notes", ""));
    EXPECT_EQ("inna", _Server->getUserNote("#default", "general_notes", "KGHM"));
    EXPECT_EQ("", _Server->getUserNote("#default", "general_notes", "PKN"));
    EXPECT_EQ("", _Server->getUserNote("#default", "nigdy", ""));
    EXPECT_EQ(2, _Server->getUserNotes("#default")->size());
}

TEST_F(QuotationDataServerUsersTest, NotesBelongToTheirUser)
{
    _Server->saveUser("ola@example.pl", "", false, "ola", false);
    _Server->saveUserNote("ola@example.pl", "general_notes", "", "moja");
    _Server->saveUserNote("#default", "general_notes", "", "wspólna");

    EXPECT_EQ("moja", _Server->getUserNote("ola@example.pl", "general_notes", ""));
    const DataTablePtr notes = _Server->getUserNotes("ola@example.pl");
    ASSERT_EQ(1, notes->size());
    EXPECT_EQ("moja", (*notes->row(0))["note"]);
}

TEST_F(QuotationDataServerUsersTest, NotesOfAnUnknownLoginAreRefused)
{
    EXPECT_THROW(_Server->saveUserNote("nikt@example.pl", "general_notes", "", "x"), std::logic_error);
    EXPECT_THROW(_Server->getUserNote("nikt@example.pl", "general_notes", ""), std::logic_error);
    EXPECT_THROW(_Server->getUserNotes("nikt@example.pl"), std::logic_error);
    EXPECT_EQ("0", _Db->scalar("SELECT COUNT(*) FROM users_notes;"));
}

} // namespace
