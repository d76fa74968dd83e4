#include "UserDataFixture.h"

#include "controller/SQLiteDbController.h"
#include "controller/userdata/UserDataXml.h"

#include <gmock/gmock.h>

#include <QDomDocument>

#include <algorithm>

namespace Dazorez {
namespace Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Progress = std::vector<std::pair<int, int>>;

std::vector<std::string> sectionNames(const QDomDocument& document)
{
    std::vector<std::string> names;
    for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names.push_back(e.tagName().toStdString());
    return names;
}

TEST_F(UserDataTest, NoSectionChosenGivesTheDeclarationAndTheEmptyRoot)
{
    const auto result = _Controller->exportUserData(UserDataSections(), 4);
    EXPECT_EQ(result.first.toStdString(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                          "<Dazorez version=\"Dazorez Varezavu Edition 0.9.4.343\"/>\n");
    EXPECT_EQ(result.second, 0);
}

TEST_F(UserDataTest, ChosenFlagsDecideWhichSectionsAreWrittenInTheirFixedOrder)
{
    struct Case {
        UserDataSections sections;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {UserDataSections::all(), {"Workspace", "TechnicalAnalisis", "Sets", "Portfolios", "Alerts", "UserNotes"}},
        {only(&UserDataSections::takeProfitAlerts), {"Alerts"}},
        {only(&UserDataSections::takeProfits), {"Portfolios"}},
        {only(&UserDataSections::cashOperations), {"Portfolios"}},
        {only(&UserDataSections::userNotes), {"UserNotes"}},
        {only(&UserDataSections::chartObjects), {"TechnicalAnalisis"}},
    };
    for (const Case& c : cases) {
        const QDomDocument document = parse(_Controller->exportUserData(c.sections, 0).first);
        EXPECT_THAT(sectionNames(document), ElementsAreArray(c.expected));
        const QDomElement root = document.documentElement();
        EXPECT_EQ(root.attributes().count(), 1);
        EXPECT_EQ(root.attribute("version").toStdString(), "Dazorez Varezavu Edition 0.9.4.343");
    }
}

TEST_F(UserDataTest, IndentationIsTheCallersBlanksPerLevel)
{
    const QString four = _Controller->exportUserData(only(&UserDataSections::sets), 4).first;
    const QString none = _Controller->exportUserData(only(&UserDataSections::sets), 0).first;
    EXPECT_TRUE(four.contains("\n    <Sets number=\"2\">\n        <Set ")) << four.toStdString();
    EXPECT_TRUE(none.contains("\n<Sets number=\"2\">\n<Set ")) << none.toStdString();
}

// The document is written as it goes; its text must stay that of the XML library's document
// writer, which the library itself gives for the same tree.
TEST(UserDataWriterTest, TextEqualsTheXmlLibrarysForTheSameTree)
{
    const QString tricky = QString::fromUtf8("a \"q\" <b> & c ]]> d\ne\r\tf ąćęłńóśźż");
    for (int indent : {0, 1, 4}) {
        QDomDocument document;
        document.appendChild(document.createProcessingInstruction("xml", "version=\"1.0\" encoding=\"utf-8\""));
        QDomElement root = document.createElement("Dazorez");
        root.setAttribute("version", DataController::ProgramVersion);
        document.appendChild(root);
        QDomElement section = document.createElement("UserNotes");
        section.setAttribute("number", 3);
        root.appendChild(section);
        const QString notes[] = {tricky, QString(), QString::fromUtf8("wiersz 1\nwiersz 2")};
        for (const QString& note : notes) {
            QDomElement element = document.createElement("Note");
            element.setAttribute("name", tricky);
            section.appendChild(element);
            element.appendChild(document.createTextNode(note));
        }
        QDomElement list = document.createElement("Transactions");
        list.setAttribute("number", 0);
        QDomElement portfolio = document.createElement("Portfolio");
        portfolio.appendChild(list);
        root.appendChild(portfolio);
        root.appendChild(document.createElement("Alerts"));

        UserDataXml::Writer copied(indent);
        for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            copied.copy(child);
        EXPECT_EQ(copied.finish().toStdString(), document.toString(indent).toStdString()) << indent;

        // The same elements written one by one; one attribute each, so no order to differ in.
        UserDataXml::Writer streamed(indent);
        streamed.start("UserNotes");
        streamed.attribute("number", 3);
        for (const QString& note : notes) {
            streamed.start("Note");
            streamed.attribute("name", tricky.toStdString());
            streamed.text(note.toStdString());
            streamed.end();
        }
        streamed.end();
        streamed.start("Portfolio");
        streamed.start("Transactions");
        streamed.attribute("number", "0");
        streamed.end();
        streamed.end();
        streamed.start("Alerts");
        EXPECT_EQ(streamed.finish().toStdString(), document.toString(indent).toStdString()) << indent;
    }
}

const char* const EmptySections = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                  "<Dazorez version=\"x\">\n"
                                  "  <!-- a comment is no section -->\n"
                                  "  <Sets number=\"0\"/>\n"
                                  "  <Unknown/>\n"
                                  "  <Alerts number=\"0\"/>\n"
                                  "  <UserNotes number=\"0\"/>\n"
                                  "</Dazorez>\n";

TEST_F(UserDataTest, ImportPostsOneEventPerChosenSectionBetweenTheFirstAndTheLast)
{
    EXPECT_TRUE(_Controller->importXmlData(EmptySections, UserDataSections::all()));
    EXPECT_THAT(_Progress->heard(), ElementsAre(std::make_pair(0, 500), std::make_pair(100, 600),
                                                std::make_pair(200, 600), std::make_pair(300, 600),
                                                std::make_pair(600, 600)));
}

TEST_F(UserDataTest, ProgressReachesTheEngineListeners)
{
    ProgressListener listener;
    EXPECT_TRUE(_Controller->importXmlData(EmptySections, UserDataSections::all()));
    EXPECT_THAT(listener.heard(), ElementsAre(std::make_pair(0, 500), std::make_pair(100, 600), std::make_pair(200, 600),
                                   std::make_pair(300, 600), std::make_pair(600, 600)));
}

TEST_F(UserDataTest, ImportWithNoSectionChosenPostsOnlyTheFirstAndTheLastEvent)
{
    EXPECT_TRUE(_Controller->importXmlData(EmptySections, UserDataSections()));
    EXPECT_THAT(_Progress->heard(), ElementsAre(std::make_pair(0, 500), std::make_pair(600, 600)));
}

TEST_F(UserDataTest, TextWithoutTheRootChangesNothingAndPostsNothing)
{
    const QString valid = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Dazorez version=\"x\">"
                          "<UserNotes number=\"1\"><Note name=\"n\" tag=\"t\">abc</Note></UserNotes></Dazorez>";
    const std::vector<QString> texts = {
        QString(valid).replace("Dazorez", "dazorez"),
        valid.left(valid.indexOf("</UserNotes>")),
        QString(),
        "not xml at all",
    };
    for (const QString& text : texts) {
        EXPECT_FALSE(_Controller->importXmlData(text, UserDataSections::all())) << text.toStdString();
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM users_notes;"), "0");
    EXPECT_TRUE(_Progress->heard().empty());
}

TEST_F(UserDataTest, SectionsAreImportedInDocumentOrder)
{
    const QString text = "<Dazorez>"
                         "<UserNotes number=\"1\"><Note name=\"n\" tag=\"t\">abc</Note></UserNotes>"
                         "<Workspace><Param name=\"ta_interval\" value=\"week\"/></Workspace>"
                         "</Dazorez>";
    EXPECT_TRUE(_Controller->importXmlData(text, UserDataSections::all()));
    // The note's own event and the section's end both fall at 100: the notes ran in 0 to 100.
    EXPECT_THAT(_Progress->heard(), ElementsAre(std::make_pair(0, 500), std::make_pair(100, 600),
                                                std::make_pair(100, 600), std::make_pair(200, 600),
                                                std::make_pair(600, 600)));
    EXPECT_EQ(scalar("SELECT note FROM users_notes WHERE name = 'n';"), "abc");
    EXPECT_EQ(_Workspace.getParam<std::string>("ta_interval"), "week");
}

TEST_F(UserDataTest, AnUnreadableDateEndsTheImportKeepingNothingOfItAndReportsFailure)
{
    const QString text = "<Dazorez><Portfolios number=\"1\"><Portfolio name=\"Domyślny\" use_cash=\"1\">"
                         "<Transactions number=\"3\">"
                         "<Transaction stock_name=\"KGHM\" stock_ticker=\"KGH\" stock_type=\"shrs\" price=\"10\" "
                         "amount=\"5\" commission=\"1\" notes=\"\" date=\"2011-12-30\"/>"
                         "<Transaction stock_name=\"KGHM\" stock_ticker=\"KGH\" stock_type=\"shrs\" price=\"11\" "
                         "amount=\"5\" commission=\"1\" notes=\"\" date=\"31-12-2011\"/>"
                         "<Transaction stock_name=\"KGHM\" stock_ticker=\"KGH\" stock_type=\"shrs\" price=\"12\" "
                         "amount=\"5\" commission=\"1\" notes=\"\" date=\"2012-01-02\"/>"
                         "</Transactions></Portfolio></Portfolios>"
                         "<UserNotes number=\"1\"><Note name=\"n\" tag=\"t\">abc</Note></UserNotes></Dazorez>";
    EXPECT_FALSE(_Controller->importXmlData(text, UserDataSections::all()));
    // The good operation before the bad one goes with the rest of the document.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM portfolios_operations;"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM users_notes;"), "0");
    const Progress heard = _Progress->heard();
    ASSERT_FALSE(heard.empty());
    EXPECT_NE(heard.back(), std::make_pair(600, 600));
}

TEST_F(UserDataTest, ClearingAPortfolioEmptiesItsListsAndKeepsItsCashSetting)
{
    const std::string portfolio = _Server->addPortfolio("Emerytura", "");
    _Server->setPortfolioUseCash(portfolio, true);
    const QString text = "<Dazorez><Portfolios number=\"1\"><Portfolio name=\"Emerytura\" use_cash=\"1\">"
                         "<Transactions number=\"1\"><Transaction stock_name=\"KGHM\" stock_ticker=\"KGH\" "
                         "stock_type=\"shrs\" price=\"10\" amount=\"5\" commission=\"1\" date=\"2011-12-30\"/>"
                         "</Transactions><StopLosses number=\"1\"><StopLoss stock_name=\"KGHM\" stock_ticker=\"KGH\" "
                         "stock_type=\"shrs\" activation_limit=\"9\" amount=\"5\" date=\"2011-12-30\"/></StopLosses>"
                         "<TakeProfits number=\"1\"><TakeProfit stock_name=\"KGHM\" stock_ticker=\"KGH\" "
                         "stock_type=\"shrs\" activation_limit=\"19\" amount=\"5\" date=\"2011-12-30\"/></TakeProfits>"
                         "<CashOperations number=\"1\"><CashOperation date=\"2011-12-01\" type=\"payment\" "
                         "value=\"100\"/></CashOperations></Portfolio></Portfolios></Dazorez>";
    ASSERT_TRUE(_Controller->importXmlData(text, UserDataSections::all()));
    const std::string pid = scalar("SELECT id FROM portfolios WHERE name = '" + portfolio + "';");
    for (const char* table : {"portfolios_operations", "stop_loss_list", "take_profit_list", "cash_operations"})
        ASSERT_EQ(scalar(std::string("SELECT COUNT(*) FROM ") + table + " WHERE idPortfolio = " + pid), "1") << table;

    recordEvents();
    _Controller->clearPortfolio(portfolio, true, true, true);

    for (const char* table :
         {"portfolios_operations", "shares_in_portfolios", "stop_loss_list", "take_profit_list", "cash_operations"})
        EXPECT_EQ(scalar(std::string("SELECT COUNT(*) FROM ") + table + " WHERE idPortfolio = " + pid), "0") << table;
    EXPECT_THAT(_Posted, ElementsAre("EvtPortfolioContentChanged(" + portfolio + ")",
                                     "EvtTakeProfitListChanged(" + portfolio + ")",
                                     "EvtStopLossListChanged(" + portfolio + ")",
                                     "EvtCashOperationListChanged(" + portfolio + ")"));
    EXPECT_TRUE(_Server->getPortfolioUseCash(portfolio));
    EXPECT_EQ(_Server->getPortfolioDisplayName(portfolio), "Emerytura");
}

TEST_F(UserDataTest, AnotherDatabasesInstrumentIdIsMappedByNameAndTicker)
{
    SQLiteDbController other((_Dir.path() + "/other.dat").toStdString());
    other.query(__LINE__, "CREATE TABLE shares( id INTEGER PRIMARY KEY, name TEXT, ticker TEXT );"
                          "CREATE TABLE newconnect_shares( id INTEGER PRIMARY KEY, name TEXT, ticker TEXT );"
                          "CREATE TABLE indices( id INTEGER PRIMARY KEY, name TEXT );"
                          "CREATE TABLE etf( id INTEGER PRIMARY KEY, name TEXT );"
                          "CREATE TABLE futures( id INTEGER PRIMARY KEY, name TEXT );"
                          "INSERT INTO shares VALUES( 5, 'PKNORLEN', 'PKN' ), ( 6, 'NOTHERE', 'NTH' ),"
                          " ( 7, 'KGHM', 'XXX' );"
                          "INSERT INTO newconnect_shares VALUES( 3, 'ATOMAN', 'ATO' );"
                          "INSERT INTO indices VALUES( 4, 'WIG20' );"
                          "INSERT INTO etf VALUES( 9, 'ETFW20L' );"
                          "INSERT INTO futures VALUES( 2, 'FW20M24' );");
    struct Case {
        const char* source;
        const char* otherId;
        const char* expected;
    };
    // Here: KGHM 1, PKNORLEN 2; ATOMAN, WIG20, ETFW20L and the archived FW20M24 are 1.
    const Case cases[] = {
        {"shrs", "5", "2"},  {"shrs", "6", ""},  {"shrs", "7", ""},  {"shrs", "99", ""}, {"ncon", "3", "1"},
        {"inds", "4", "1"},  {"etf", "9", "1"},  {"futr", "2", "1"}, {"widx", "4", ""},  {"inds", "4 OR 1=1", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(_Controller->mapInstrumentId(other, c.otherId, c.source), c.expected)
            << c.source << " " << c.otherId;
}

} // namespace
} // namespace Testing
} // namespace Dazorez
