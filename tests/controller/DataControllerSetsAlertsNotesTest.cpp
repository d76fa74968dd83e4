#include "UserDataFixture.h"

#include "InstrumentRows.h"

#include <gmock/gmock.h>

namespace Dazorez {
namespace Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

QString stock(const char* name, const char* ticker, const char* type)
{
    return QString("<Stock stock_name=\"%1\" stock_ticker=\"%2\" stock_type=\"%3\"/>").arg(name, ticker, type);
}

QString set(const QString& name, const QString& stocks, int number)
{
    return QString("<Set name=\"%1\"><Stocks number=\"%2\">%3</Stocks></Set>").arg(name).arg(number).arg(stocks);
}

QString sets(const QString& content, int number)
{
    return QString("<Dazorez><Sets number=\"%1\">%2</Sets></Dazorez>").arg(number).arg(content);
}

// ----- Sets

TEST_F(UserDataTest, SetsAreWrittenByDisplayNameWithTheirMembers)
{
    _Server->addToSet("#watch", "WIG20", "", "inds", false);
    _Server->addToSet("#watch", "KGHM", "KGH", "shrs", false);
    const auto result = _Controller->exportUserData(only(&UserDataSections::sets), 0);
    EXPECT_EQ(result.second, 2);
    std::vector<std::string> seen;
    const QDomElement section = parse(result.first).documentElement().firstChildElement("Sets");
    EXPECT_EQ(section.attribute("number"), "2");
    for (QDomElement s = section.firstChildElement(); !s.isNull(); s = s.nextSiblingElement()) {
        const QDomElement stocks = s.firstChildElement("Stocks");
        seen.push_back(s.attribute("name").toStdString() + " " + stocks.attribute("number").toStdString());
        for (QDomElement m = stocks.firstChildElement(); !m.isNull(); m = m.nextSiblingElement())
            seen.push_back("  " + m.attribute("stock_name").toStdString() + "|"
                           + m.attribute("stock_ticker").toStdString() + "|" + m.attribute("stock_type").toStdString());
    }
    EXPECT_THAT(seen, ElementsAre("Obserwowane 2", "  KGHM|KGH|shrs", "  WIG20||inds", "Szybkie zlecenia 0"));
}

TEST_F(UserDataTest, ImportingASetTwiceAddsItsMembersOnce)
{
    const QString text = sets(set("Obserwowane",
                                  stock("KGHM", "KGH", "shrs") + stock("ATOMAN", "", "ncon") + stock("WIG20", "", "inds")
                                      + stock("ETFW20L", "", "etf") + stock("FW20M24", "", "futr"),
                                  5),
                              1);
    ASSERT_TRUE(_Controller->importXmlData(text, only(&UserDataSections::sets)));
    ASSERT_TRUE(_Controller->importXmlData(text, only(&UserDataSections::sets)));
    EXPECT_THAT(rows("SELECT idShare, source FROM shares_in_set WHERE idSharesSet = "
                     "(SELECT id FROM shares_set WHERE name = '#watch') ORDER BY source;"),
                ElementsAre("1|etf", "1|futr", "1|inds", "1|ncon", "1|shrs"));
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(UserDataTest, AMissingSetMemberIsReportedAndTheOthersAreStored)
{
    const QString text = sets(set("Szybkie zlecenia",
                                  stock("KGHM", "KGH", "shrs") + stock("BRAK", "BRK", "shrs") + stock("PKNORLEN", "PKN", "shrs")
                                      + stock("WIG20", "", "inds") + stock("ETFW20L", "", "etf"),
                                  5),
                              1);
    ASSERT_TRUE(_Controller->importXmlData(text, only(&UserDataSections::sets)));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM shares_in_set;"), "4");
    EXPECT_THAT(boxTexts(), ElementsAre("Nie odnaleziono spółki: \"BRAK\" w bazie danych. Nie może ona zostać "
                                        "dodana do koszyka."));
    EXPECT_THAT(_Log->lines(), ElementsAre("Skip import: BRAK to set: Szybkie zlecenia"));
    EXPECT_EQ(_Controller->skippedEntries(), 1);
    // Four members found of five announced, in the section's window 0 to 100.
    EXPECT_THAT(_Progress->heard(), ElementsAre(std::make_pair(0, 500), std::make_pair(20, 600),
                                                std::make_pair(40, 600), std::make_pair(60, 600),
                                                std::make_pair(80, 600), std::make_pair(100, 600),
                                                std::make_pair(600, 600)));
}

TEST_F(UserDataTest, AnUnknownSetIsSkippedWithALogLineAndTheLaterOnesAreRead)
{
    const std::string third = _Server->createSet("Trzeci");
    const QString text = sets(set("Obserwowane", stock("KGHM", "KGH", "shrs"), 1)
                                  + set("Nieznany", stock("KGHM", "KGH", "shrs"), 1)
                                  + set("Trzeci", stock("KGHM", "KGH", "shrs"), 1),
                              3);
    ASSERT_TRUE(_Controller->importXmlData(text, only(&UserDataSections::sets)));
    EXPECT_THAT(rows("SELECT s.name FROM shares_in_set m JOIN shares_set s ON s.id = m.idSharesSet ORDER BY s.id;"),
                ElementsAre("#watch", third));
    EXPECT_THAT(_Log->lines(), ElementsAre("Skip import: set \"Nieznany\" does not exist"));
    EXPECT_EQ(_Controller->skippedEntries(), 1);
}

TEST_F(UserDataTest, SetTextsWithQuotesAndSemicolonsStayValues)
{
    const std::string odd = awkwardText();
    _Server->query(__LINE__, "INSERT INTO shares( name, ticker ) VALUES( ?, ? );", {odd, "O'H;"});
    _Server->addToSet("#watch", odd, "O'H;", "shrs", false);
    const QString text = _Controller->exportUserData(only(&UserDataSections::sets), 4).first;
    _Server->clearSet("#watch");
    ASSERT_TRUE(_Controller->importXmlData(text, only(&UserDataSections::sets)));
    EXPECT_THAT(rows("SELECT sh.name, sh.ticker FROM shares_in_set m JOIN shares sh ON sh.id = m.idShare;"),
                ElementsAre(odd + "|O'H;"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM shares_set;"), "2");
}

// ----- Alerts

class AlertSectionTest : public UserDataTest
{
protected:
    void SetUp() override
    {
        UserDataTest::SetUp();
        _Server->addAlert("#default", "KGHM", "KGH", "shrs", "user", "2011-12-01", "price >= 12.50", false, true,
                          false, true, "uwaga ąę", true);
        _Server->addAlert("#default", "ETFW20L", "", "etf", "sl", "2011-12-02", "price <= 8.00", true, false, false,
                          false, "", false);
        _Server->addAlert("#default", "ATOMAN", "ATO", "ncon", "tp", "2011-12-03", "price >= 20.00", true, false,
                          true, false, "", false);
    }
    std::vector<std::string> alertsWritten(const UserDataSections& sections, std::string* number)
    {
        const QDomElement section =
            parse(_Controller->exportUserData(sections, 0).first).documentElement().firstChildElement("Alerts");
        *number = section.attribute("number").toStdString();
        std::vector<std::string> seen;
        for (QDomElement a = section.firstChildElement(); !a.isNull(); a = a.nextSiblingElement())
            seen.push_back(a.attribute("type").toStdString());
        return seen;
    }
};

TEST_F(AlertSectionTest, TheWriterTakesTheChosenTypesOnly)
{
    std::string number;
    UserDataSections all = only(&UserDataSections::userAlerts);
    all.stopLossAlerts = all.takeProfitAlerts = true;
    EXPECT_THAT(alertsWritten(all, &number), ElementsAre("user", "sl", "tp"));
    EXPECT_EQ(number, "3");
    UserDataSections orders = only(&UserDataSections::stopLossAlerts);
    orders.takeProfitAlerts = true;
    EXPECT_THAT(alertsWritten(orders, &number), ElementsAre("sl", "tp"));
    EXPECT_EQ(number, "2");
    EXPECT_THAT(alertsWritten(only(&UserDataSections::takeProfitAlerts), &number), ElementsAre("tp"));
    EXPECT_EQ(number, "1");
}

TEST_F(AlertSectionTest, AnAlertOfARemovedShareIsLeftOutButCounted)
{
    _Server->query(__LINE__, "DELETE FROM shares WHERE name = 'KGHM';");
    std::string number;
    EXPECT_THAT(alertsWritten(only(&UserDataSections::userAlerts), &number), IsEmpty());
    EXPECT_EQ(number, "1");
}

TEST_F(AlertSectionTest, AlertsComeBackWithEveryField)
{
    const QString text = _Controller->exportUserData(UserDataSections::all(), 0).first;
    const std::vector<std::string> before =
        rows("SELECT idPortfolio, idShare, source, type, date, expression, action, notes, is_activated FROM alerts;");
    _Server->removeAllAlerts();
    UserDataSections alerts = only(&UserDataSections::userAlerts);
    alerts.stopLossAlerts = alerts.takeProfitAlerts = true;
    ASSERT_TRUE(_Controller->importXmlData(text, alerts));
    EXPECT_EQ(rows("SELECT idPortfolio, idShare, source, type, date, expression, action, notes, is_activated "
                   "FROM alerts;"),
              before);
    EXPECT_THAT(before, ElementsAre("1|1|shrs|user|2011-12-01|price >= 12.50|sound;buy_dialog|uwaga ąę|TRUE",
                                    "1|1|etf|sl|2011-12-02|price <= 8.00|info_dialog||FALSE",
                                    "1|1|ncon|tp|2011-12-03|price >= 20.00|info_dialog;sell_dialog||FALSE"));
}

TEST_F(AlertSectionTest, ImportStoresTheChosenTypesAndPassesOverWhatThisDatabaseLacks)
{
    _Server->removeAllAlerts();
    const auto alert = [](const char* portfolio, const char* name, const char* type, const char* action,
                          const char* activated) {
        return QString("<Alert portfolio_name=\"%1\" stock_name=\"%2\" stock_ticker=\"\" stock_type=\"shrs\" "
                       "type=\"%3\" date=\"2011-12-01\" expression=\"price >= 1.00\" action=\"%4\" notes=\"\" "
                       "is_activated=\"%5\"/>")
            .arg(portfolio, name, type, action, activated);
    };
    const QString text = "<Dazorez><Alerts number=\"6\">" + alert("Domyślny", "KGHM", "user", "buy_dialog;info_dialog", "1")
                         + alert("Domyślny", "KGHM", "sl", "sound", "true") + alert("Nieznany", "KGHM", "tp", "", "1")
                         + alert("Domyślny", "BRAK", "tp", "", "1") + alert("Domyślny", "PKNORLEN", "tp", "", "")
                         + alert("Domyślny", "KGHM", "other", "", "1") + "</Alerts></Dazorez>";
    UserDataSections chosen = only(&UserDataSections::userAlerts);
    chosen.takeProfitAlerts = true;
    ASSERT_TRUE(_Controller->importXmlData(text, chosen));
    EXPECT_THAT(rows("SELECT idShare, type, action, is_activated FROM alerts ORDER BY id;"),
                ElementsAre("1|user|info_dialog;buy_dialog|TRUE", "2|tp||FALSE"));
    // The unchosen types are passed over without a word; what this database lacks is logged.
    EXPECT_THAT(_Log->lines(), ElementsAre("Skip import alert: portfolio \"Nieznany\" does not exist",
                                           "Skip import alert: BRAK not found"));
    EXPECT_EQ(_Controller->skippedEntries(), 2);
    EXPECT_THAT(_Progress->heard(),
                ElementsAre(std::make_pair(0, 500), std::make_pair(16, 600), std::make_pair(33, 600),
                            std::make_pair(50, 600), std::make_pair(66, 600), std::make_pair(83, 600),
                            std::make_pair(100, 600), std::make_pair(100, 600), std::make_pair(600, 600)));
}

// ----- Notes

TEST_F(UserDataTest, NotesComeBackUnchangedAndReplaceTheirNamesakes)
{
    const std::string multiLine = "Zażółć gęślą jaźń\nDruga linia <b>&amp;</b>\n\tkoniec";
    _Server->saveUserNote("#default", "general_notes", "", multiLine);
    _Server->saveUserNote("#default", "pusta", "t", "");
    _Server->saveUserNote("#default", "stock_notes", "KGHM", "po");
    const auto result = _Controller->exportUserData(only(&UserDataSections::userNotes), 4);
    EXPECT_EQ(result.second, 3);
    _Server->saveUserNote("#default", "stock_notes", "KGHM", "zmieniona");
    _Server->query(__LINE__, "DELETE FROM users_notes WHERE name <> 'stock_notes';");

    ASSERT_TRUE(_Controller->importXmlData(result.first, only(&UserDataSections::userNotes)));
    EXPECT_THAT(rows("SELECT name, tag, note FROM users_notes ORDER BY name;"),
                ElementsAre("general_notes||" + multiLine, "pusta|t|", "stock_notes|KGHM|po"));
}

TEST_F(UserDataTest, ADocumentHoldingWhatNoExportWritesImportsNothing)
{
    const char* const bodies[] = {"a&#xFFFF;b", "a&#xFFFE;b", "a&#x1FFFF;b", "a&#x10FFFF;b", "a\x01" "b"};
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        const QString text = QString::fromUtf8(
            (std::string("<Dazorez><UserNotes number=\"2\"><Note name=\"n\" tag=\"t\">ok</Note>"
                         "<Note name=\"m\" tag=\"t\">") + body + "</Note></UserNotes></Dazorez>").c_str());
        EXPECT_FALSE(_Controller->importXmlData(text, only(&UserDataSections::userNotes)));
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM users_notes;"), "0");
    }
    // The same in an attribute.
    EXPECT_FALSE(_Controller->importXmlData(sets(set("Obserwowane", stock("KGHM&#xFFFF;", "KGH", "shrs"), 1), 1),
                                            only(&UserDataSections::sets)));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM shares_in_set;"), "0");
}

// A note typed with a non-character still gives a document every reader takes; the character is
// the only thing left out.
TEST_F(UserDataTest, ANoteWithANonCharacterExportsAsADocumentThatReadsBack)
{
    _Server->saveUserNote("#default", "general_notes", "", "a\xEF\xBF\xBF" "b\x01" "c");
    const QString text = _Controller->exportUserData(only(&UserDataSections::userNotes), 0).first;
    _Server->query(__LINE__, "DELETE FROM users_notes;");
    ASSERT_TRUE(_Controller->importXmlData(text, only(&UserDataSections::userNotes))) << text.toStdString();
    EXPECT_THAT(rows("SELECT note FROM users_notes;"), ElementsAre("abc"));
}

TEST_F(UserDataTest, WithoutTheDefaultUserNotesAreNeitherWrittenNorRead)
{
    _Server->saveUserNote("#default", "general_notes", "", "tekst");
    const QString text = _Controller->exportUserData(only(&UserDataSections::userNotes), 0).first;
    _Server->query(__LINE__, "DELETE FROM users_notes; DELETE FROM users;");
    const auto empty = _Controller->exportUserData(only(&UserDataSections::userNotes), 0);
    EXPECT_EQ(empty.second, 0);
    EXPECT_TRUE(empty.first.contains("<UserNotes number=\"0\"/>")) << empty.first.toStdString();
    EXPECT_TRUE(_Controller->importXmlData(text, only(&UserDataSections::userNotes)));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM users_notes;"), "0");
    EXPECT_FALSE(_Log->lines().empty());
}

} // namespace
} // namespace Testing
} // namespace Dazorez
