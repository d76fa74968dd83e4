#include "UserDataFixture.h"

#include <gmock/gmock.h>

namespace Dazorez {
namespace Testing {
namespace {

using ::testing::ElementsAre;

const char* const Kghm = "stock_name=\"KGHM\" stock_ticker=\"KGH\" stock_type=\"shrs\" ";

QString transaction(const char* amount, const char* price, const char* date, const char* instrument = Kghm)
{
    return QString("<Transaction %1price=\"%2\" amount=\"%3\" commission=\"1.5\" notes=\"n\" date=\"%4\"/>")
        .arg(instrument, price, amount, date);
}

QString portfolio(const char* name, const char* useCash, const QString& lists)
{
    return QString("<Portfolio name=\"%1\"%2>%3</Portfolio>")
        .arg(name, useCash ? QString(" use_cash=\"%1\"").arg(useCash) : QString(), lists);
}

QString document(const QString& portfolios, int number = 1)
{
    return QString("<Dazorez><Portfolios number=\"%1\">%2</Portfolios></Dazorez>").arg(number).arg(portfolios);
}

// "name=value ..." of every attribute of an element, in name order.
std::string attributes(const QDomElement& element)
{
    std::map<std::string, std::string> sorted;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i)
        sorted[map.item(i).nodeName().toStdString()] = map.item(i).nodeValue().toStdString();
    std::string text;
    for (const auto& entry : sorted)
        text += (text.empty() ? "" : " ") + entry.first + "=" + entry.second;
    return text;
}

class PortfolioSectionTest : public UserDataTest
{
protected:
    std::string pid(const std::string& portfolio = "#default")
    {
        return scalar("SELECT id FROM portfolios WHERE name = '" + portfolio + "';");
    }
    int count(const char* table, const std::string& portfolio = "#default")
    {
        return std::stoi(scalar(std::string("SELECT COUNT(*) FROM ") + table + " WHERE idPortfolio = " + pid(portfolio)));
    }
    bool import(const QString& text) { return _Controller->importXmlData(text, UserDataSections::all()); }
};

TEST_F(PortfolioSectionTest, OnePortfolioIsWrittenWithEveryListAndAttribute)
{
    ASSERT_TRUE(import(document(portfolio(
        "Domyślny", "1",
        "<Transactions number=\"2\">" + transaction("100", "10.5", "2011-12-01") + transaction("-40", "12.25", "2011-12-20")
            + "</Transactions>"
              "<StopLosses number=\"1\"><StopLoss stock_name=\"ETFW20L\" stock_type=\"etf\" activation_limit=\"8.5\" "
              "amount=\"3\" commission=\"2\" notes=\"sl\" date=\"2011-12-02\"/></StopLosses>"
              "<TakeProfits number=\"1\"><TakeProfit stock_name=\"ATOMAN\" stock_ticker=\"ATO\" stock_type=\"ncon\" "
              "activation_limit=\"20\" amount=\"7\" commission=\"0\" notes=\"tp\" date=\"2011-12-03\"/></TakeProfits>"
              "<CashOperations number=\"1\"><CashOperation date=\"2011-12-04\" type=\"dividend\" value=\"55.5\" "
              "tax=\"19\" description=\"Dywidenda ąę\"/></CashOperations>"))));

    const auto result = _Controller->exportPortfolios(true, true, true, true, 4, "#default");
    EXPECT_EQ(result.second, 5);
    const QDomElement section = parse(result.first).documentElement().firstChildElement("Portfolios");
    EXPECT_EQ(attributes(section), "number=1");
    const QDomElement p = section.firstChildElement("Portfolio");
    EXPECT_EQ(attributes(p), "name=Domyślny use_cash=1");
    std::vector<std::string> lists;
    for (QDomElement list = p.firstChildElement(); !list.isNull(); list = list.nextSiblingElement()) {
        lists.push_back(list.tagName().toStdString() + " " + attributes(list));
        for (QDomElement e = list.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            lists.push_back("  " + e.tagName().toStdString() + " " + attributes(e));
    }
    EXPECT_THAT(lists,
                ElementsAre("Transactions number=2",
                            "  Transaction amount=100 commission=1.5 date=2011-12-01 notes=n price=10.5 "
                            "stock_name=KGHM stock_ticker=KGH stock_type=shrs",
                            "  Transaction amount=-40 commission=1.5 date=2011-12-20 notes=n price=12.25 "
                            "stock_name=KGHM stock_ticker=KGH stock_type=shrs",
                            "StopLosses number=1",
                            "  StopLoss activation_limit=8.5 amount=3 commission=2.0 date=2011-12-02 notes=sl "
                            "stock_name=ETFW20L stock_ticker= stock_type=etf",
                            "TakeProfits number=1",
                            "  TakeProfit activation_limit=20.0 amount=7 commission=0.0 date=2011-12-03 notes=tp "
                            "stock_name=ATOMAN stock_ticker=ATO stock_type=ncon",
                            "CashOperations number=1",
                            "  CashOperation date=2011-12-04 description=Dywidenda ąę tax=19.0 type=dividend value=55.5"));
}

TEST_F(PortfolioSectionTest, AllPortfoliosComeInDisplayNameOrderAndChosenEmptyListsAreWritten)
{
    _Server->addPortfolio("Akcje", "");
    const auto result = _Controller->exportPortfolios(true, false, false, true, 0, "");
    EXPECT_EQ(result.second, 0);
    const QDomElement section = parse(result.first).documentElement().firstChildElement("Portfolios");
    EXPECT_EQ(section.attribute("number"), "3");
    std::vector<std::string> seen;
    for (QDomElement p = section.firstChildElement(); !p.isNull(); p = p.nextSiblingElement()) {
        std::string entry = p.attribute("name").toStdString() + ":";
        for (QDomElement list = p.firstChildElement(); !list.isNull(); list = list.nextSiblingElement())
            entry += " " + list.tagName().toStdString() + "=" + list.attribute("number").toStdString()
                     + (list.hasChildNodes() ? "+" : "");
        seen.push_back(entry);
    }
    EXPECT_THAT(seen, ElementsAre("Akcje: Transactions=0 CashOperations=0",
                                  "Bossa - Akcje: Transactions=0 CashOperations=0",
                                  "Domyślny: Transactions=0 CashOperations=0"));
}

TEST_F(PortfolioSectionTest, ASellIsReadFromItsNegativeAmount)
{
    ASSERT_TRUE(import(document(portfolio(
        "Domyślny", "1",
        "<Transactions number=\"2\">" + transaction("300", "10", "2011-12-01") + transaction("-100", "12", "2011-12-20")
            + "</Transactions>"))));
    EXPECT_THAT(rows("SELECT amount, price FROM portfolios_operations ORDER BY id;"), ElementsAre("300|10.0", "-100|12.0"));
    EXPECT_EQ(scalar("SELECT amount FROM shares_in_portfolios;"), "200");
}

TEST_F(PortfolioSectionTest, CashOperationTaxDefaultsByType)
{
    ASSERT_TRUE(import(document(portfolio(
        "Domyślny", "1",
        "<CashOperations number=\"4\">"
        "<CashOperation date=\"2011-01-01\" type=\"dividend\" value=\"10\" description=\"a\"/>"
        "<CashOperation date=\"2011-01-02\" type=\"payment\" value=\"20\" description=\"b\"/>"
        "<CashOperation date=\"2011-01-03\" type=\"dividend\" value=\"30\" tax=\"\" description=\"c\"/>"
        "<CashOperation date=\"2011-01-04\" type=\"dividend\" value=\"40\" tax=\"5\" description=\"d\"/>"
        "</CashOperations>"))));
    EXPECT_THAT(rows("SELECT description, value, tax, date, type FROM cash_operations ORDER BY id;"),
                ElementsAre("a|10.0|19.0|2011-01-01|dividend", "b|20.0|0.0|2011-01-02|payment",
                            "c|30.0|0.0|2011-01-03|dividend", "d|40.0|5.0|2011-01-04|dividend"));
}

TEST_F(PortfolioSectionTest, APortfolioWithoutCashLosesItsCashOperationsWhateverTheFlags)
{
    for (const char* useCash : {"0", static_cast<const char*>(nullptr), "x"}) {
        _Server->setPortfolioUseCash("#default", true);
        _Server->addCashOperation("#default", 100.0f, 0.0f, "payment", "2011-01-01", "", false);
        ASSERT_EQ(count("cash_operations"), 1);
        UserDataSections transactionsOnly = only(&UserDataSections::transactions);
        ASSERT_TRUE(_Controller->importXmlData(document(portfolio("Domyślny", useCash, "")), transactionsOnly));
        EXPECT_EQ(count("cash_operations"), 0) << (useCash ? useCash : "missing");
        EXPECT_FALSE(_Server->getPortfolioUseCash("#default"));
    }
}

// The same document imported twice: what the first import stored is not stored again.
TEST_F(PortfolioSectionTest, ASecondImportOfTheSameDocumentAddsNothingTwice)
{
    const QString text = document(portfolio(
        "Domyślny", "1",
        "<Transactions number=\"1\">" + transaction("10", "10", "2011-12-01")
            + "</Transactions><StopLosses><StopLoss " + Kghm
            + "activation_limit=\"9\" amount=\"10\" date=\"2011-12-01\"/></StopLosses>"
              "<TakeProfits><TakeProfit "
            + Kghm
            + "activation_limit=\"19\" amount=\"10\" date=\"2011-12-01\"/></TakeProfits>"
              "<CashOperations><CashOperation date=\"2011-01-01\" type=\"payment\" value=\"1000\"/></CashOperations>"));
    ASSERT_TRUE(import(text));
    ASSERT_TRUE(import(text));
    EXPECT_EQ(count("portfolios_operations"), 1);
    EXPECT_EQ(count("cash_operations"), 1);
    EXPECT_EQ(count("stop_loss_list"), 1);
    EXPECT_EQ(count("take_profit_list"), 1);
    EXPECT_EQ(scalar("SELECT idAlert FROM stop_loss_list;"), "-1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM alerts;"), "0");
}

TEST_F(PortfolioSectionTest, AnUnknownInstrumentIsReportedAndTheNextEntryIsStored)
{
    ASSERT_TRUE(import(document(portfolio(
        "Domyślny", "1",
        "<Transactions number=\"2\">"
            + transaction("10", "10", "2011-12-01", "stock_name=\"BRAK\" stock_ticker=\"BRK\" stock_type=\"shrs\" ")
            + transaction("20", "11", "2011-12-02") + "</Transactions>"))));
    EXPECT_THAT(boxTexts(), ElementsAre("Nie odnaleziono spółki: \"BRAK\" w bazie danych. Nie może ona zostać "
                                        "dodana do portfela."));
    EXPECT_THAT(rows("SELECT amount FROM portfolios_operations;"), ElementsAre("20"));
    EXPECT_THAT(_Log->lines(), ElementsAre("Skip import: BRAK to portfolio: Domyślny"));
    EXPECT_EQ(_Controller->skippedEntries(), 1);
}

TEST_F(PortfolioSectionTest, AnUnknownPortfolioIsSkippedWithALogLineAndTheLaterOnesAreRead)
{
    _Server->addPortfolio("Trzeci", "");
    const QString lists = "<Transactions number=\"1\">" + transaction("10", "10", "2011-12-01") + "</Transactions>";
    ASSERT_TRUE(import(document(portfolio("Nieznany", "1", lists) + portfolio("Domyślny", "1", lists)
                                    + portfolio("Inny", "1", lists) + portfolio("Trzeci", "1", lists),
                                4)));
    EXPECT_EQ(count("portfolios_operations"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM portfolios_operations;"), "2");
    EXPECT_THAT(_Log->lines(), ElementsAre("Skip import: portfolio \"Nieznany\" does not exist",
                                           "Skip import: portfolio \"Inny\" does not exist"));
    EXPECT_EQ(_Controller->skippedEntries(), 2);
    EXPECT_TRUE(boxTexts().empty());

    // The count is that of the last import alone.
    ASSERT_TRUE(import(document(portfolio("Domyślny", "1", lists))));
    EXPECT_EQ(_Controller->skippedEntries(), 0);
}

TEST_F(PortfolioSectionTest, TheFilterImportsOnlyThePortfolioOfThatName)
{
    const std::string other = _Server->addPortfolio("Drugi", "");
    const QString lists = "<Transactions number=\"1\">" + transaction("10", "10", "2011-12-01") + "</Transactions>";
    const QDomDocument doc = parse(document(portfolio("Domyślny", "1", lists) + portfolio("Drugi", "1", lists), 2));
    _Controller->importPortfolios(doc.documentElement().firstChildElement("Portfolios"), true, true, true, true, 0,
                                  100, 100, "Drugi");
    EXPECT_EQ(count("portfolios_operations"), 0);
    EXPECT_EQ(count("portfolios_operations", other), 1);
    // The second of two portfolios runs in 50 to 100, and its one transaction ends it.
    EXPECT_THAT(_Progress->heard(), ElementsAre(std::make_pair(100, 100)));
}

TEST_F(PortfolioSectionTest, ProgressStaysInsideTheWindowWhateverTheAnnouncedCounts)
{
    struct Case {
        int portfolios;
        int transactions;
        std::vector<std::pair<int, int>> expected;
    };
    const Case cases[] = {
        {1, 4, {{125, 600}, {150, 600}, {175, 600}, {200, 600}}},
        {1, 0, {{200, 600}, {200, 600}, {200, 600}, {200, 600}}},
        {0, 2, {{150, 600}, {200, 600}, {200, 600}, {200, 600}}},
    };
    const QString lists = "<Transactions number=\"%1\">" + transaction("1", "10", "2011-12-01")
                          + transaction("1", "10", "2011-12-02") + transaction("1", "10", "2011-12-03")
                          + transaction("1", "10", "2011-12-04") + "</Transactions>";
    for (const Case& c : cases) {
        const QDomDocument doc = parse(document(portfolio("Domyślny", "1", lists.arg(c.transactions)), c.portfolios));
        ProgressRecorder listener(*_Controller);
        _Controller->importPortfolios(doc.documentElement().firstChildElement("Portfolios"), true, true, true, true,
                                      100, 200, 600, "");
        EXPECT_EQ(listener.heard(), c.expected) << c.portfolios << "/" << c.transactions;
    }
}

// The import dialog's bar follows the events as the engine delivers them: they must come in the
// order posted, or the percentage steps back.
TEST_F(PortfolioSectionTest, ProgressOfALongImportReachesEngineListenersInPostingOrder)
{
    const int transactions = 256; // 100 * k / 256 is exact, so k posts 100 * k / 256 truncated
    QString lists = QString("<Transactions number=\"%1\">").arg(transactions);
    for (int k = 0; k < transactions; ++k)
        lists += transaction("1", "10", "2011-12-01");
    lists += "</Transactions>";
    std::vector<std::pair<int, int>> expected = {{0, 500}};
    for (int k = 1; k <= transactions; ++k)
        expected.emplace_back(100 * k / 256, 600);
    expected.emplace_back(100, 600);
    expected.emplace_back(600, 600);

    ProgressListener listener;
    ASSERT_TRUE(import(document(portfolio("Domyślny", "1", lists))));
    EXPECT_EQ(listener.heard(), expected);
}

} // namespace
} // namespace Testing
} // namespace Dazorez
