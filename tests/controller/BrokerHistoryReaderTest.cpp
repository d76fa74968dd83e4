// The broker transaction histories read into a portfolio of a real database, through a host that
// records what the window would show and answers the questions as the test says.

#include "QuotationDataServerFixture.h"

#include "controller/BrokerHistoryReader.h"
#include "model/DataRow.h"
#include "model/DataTable.h"
#include "model/PortfolioOperation.h"
#include "model/StopLoss.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/Windows1250.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QBuffer>
#include <QFile>

#include <boost/date_time/gregorian/gregorian.hpp>

#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace Dazorez {
namespace Testing {
namespace {

using Broker = BrokerHistoryReader::Broker;

const char* const Portfolio = "#default";
const char* const BadLineBox =
    "Błąd odczytu: Wczytany plik jest niepoprawnie sformatowany. Przerwanie importu.\n\nBłąd w linii:\n";
const char* const BadFile = "BŁĄD!!!: Plik jest niepoprawnie sformatowany";

std::string brokerName(Broker broker)
{
    switch (broker) {
    case Broker::Alior: return "alior";
    case Broker::Bossa: return "bossa";
    case Broker::RBroker: return "rbroker";
    case Broker::PkoBp: return "pkobp";
    case Broker::MBank: return "mbank";
    case Broker::Multibank: return "multibank";
    }
    return "?";
}

const Broker AllBrokers[] = {Broker::Alior, Broker::Bossa, Broker::RBroker, Broker::PkoBp, Broker::MBank, Broker::Multibank};

QByteArray fixture(Broker broker)
{
    QFile file(QString(DZ_TEST_SOURCE_DIR) + "/data/broker-histories/" + QString::fromStdString(brokerName(broker)) + ".csv");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return file.readAll();
}

// The fields of one transaction as a test writes them; each broker lays them out its own way.
struct Fields
{
    std::string day;  // YYYY-MM-DD
    std::string time; // HH:MM:SS, for the brokers that write one
    std::string name;
    std::string side;
    std::string amount;
    std::string price;
    std::string commission; // mBank and Multibank: the value the commission is computed from
};

std::string lineOf(Broker broker, const Fields& f)
{
    const std::string stamp = f.day + " " + f.time;
    switch (broker) {
    case Broker::Alior:
        return "\"" + f.day + "\";\"7\";\"GPW\";\"" + f.name + "\";\"" + f.side + "\";\"" + f.amount + "\";\"" + f.price
               + "\";\"0\";\"" + f.commission + "\"";
    case Broker::Bossa:
        return f.day + ";" + f.name + ";" + f.amount + ";" + f.side + ";" + f.price + ";0;" + f.commission;
    case Broker::RBroker:
        return "\"" + stamp + "\";\"" + f.name + "\";\"" + f.side + "\";\"" + f.amount + "\";\"" + f.price
               + " PLN\";\"0 PLN\";\"" + f.commission + " PLN\"";
    case Broker::PkoBp:
        return stamp + ";7;GPW;" + f.name + ";PL0000000000;" + f.side + ";" + f.amount + ";" + f.price + ";0;"
               + f.commission;
    case Broker::MBank:
    case Broker::Multibank:
        return stamp + ";" + f.name + ";" + f.side + ";" + f.amount + ";" + f.price + ";" + f.commission;
    }
    return "";
}

// What stands before the transactions: the line the list readers drop, the column header of the
// mBank and Multibank files, nothing for PKO BP.
std::string headerOf(Broker broker)
{
    switch (broker) {
    case Broker::PkoBp: return "";
    case Broker::MBank:
    case Broker::Multibank: return "Historia;;;;;\n#Data transakcji;Walor;K/S;Liczba;Kurs;Wartość\n";
    default: return "Nagłówek;Walor;Strona\n";
    }
}

std::string buyWord(Broker broker)
{
    switch (broker) {
    case Broker::Alior:
    case Broker::RBroker: return "Kupno";
    case Broker::Bossa:
    case Broker::PkoBp: return "K";
    default: return "KUPNO";
    }
}

class RecordingHost : public BrokerHistoryHost
{
public:
    explicit RecordingHost(QuotationDataServer& server) : _Server(server) {}

    void setProgress(int percent) override { progress.push_back(percent); }
    void clearReport() override { report.clear(); }
    void addReportEntry(const ImportReportEntry& entry) override { report.push_back(entry); }
    const std::pair<std::string, std::string>* rememberedRename(const std::string& name) const override
    {
        const auto found = memory.find(name);
        return found == memory.end() ? nullptr : &found->second;
    }
    void rememberRename(const std::string& name, const std::string& newName, const std::string& source) override
    {
        memory[name] = {newName, source};
    }
    RenameChoice askRename(const std::string& name) override
    {
        asked.push_back(name);
        transactionOpenWhileAsked = transactionOpenWhileAsked && _Server.isTransactionOpen();
        if (renameAnswers.empty())
            return {};
        const RenameChoice choice = renameAnswers.front();
        renameAnswers.pop_front();
        return choice;
    }
    bool askRightsConversion(const std::string& title, const std::string& text) override
    {
        rightsQuestions.push_back(title + ": " + text);
        return convertRights;
    }
    void showError(const std::string& title, const std::string& text) override { boxes.push_back(title + ": " + text); }
    void showFailure(const std::string& text) override
    {
        failures.push_back(text);
        transactionOpenAtFailure = _Server.isTransactionOpen();
    }

    std::vector<std::string> reportTexts() const
    {
        std::vector<std::string> texts;
        for (const ImportReportEntry& entry : report)
            texts.push_back(entry.eventText + " @ " + entry.sourceLine);
        return texts;
    }

    std::vector<int> progress;
    std::vector<ImportReportEntry> report;
    std::map<std::string, std::pair<std::string, std::string>> memory;
    std::deque<RenameChoice> renameAnswers; // once they run out: "Ignoruj"
    std::vector<std::string> asked;
    bool convertRights = true;
    std::vector<std::string> rightsQuestions;
    std::vector<std::string> boxes;
    std::vector<std::string> failures;
    bool transactionOpenWhileAsked = true;
    bool transactionOpenAtFailure = false;

private:
    QuotationDataServer& _Server;
};

BrokerHistoryHost::RenameChoice renameTo(const char* name, const char* source, bool applyToRest)
{
    BrokerHistoryHost::RenameChoice choice;
    choice.accepted = true;
    choice.newName = name;
    choice.source = source;
    choice.applyToRest = applyToRest;
    return choice;
}

class BrokerHistoryTest : public QuotationDataServerTest
{
protected:
    void SetUp() override
    {
        QuotationDataServerTest::SetUp();
        _Options = std::make_unique<ApplicationOptions>(_Dir.filePath("settings.dat").toStdString());
        _Options->set("commission", "0.39");
        _Options->set("min_commission", "5");
        _Server->query(__LINE__, "INSERT INTO shares( name, ticker ) VALUES( 'KGHM', 'KGH' ), ( 'PKNORLEN', 'PKN' ), "
                                 "( 'ŻYWIEC', 'ZWC' ), ( 'ABCD', 'ABD' ), ( 'ABC', 'ABC' ), ( 'ABCD-PDA', 'ABDA' ), "
                                 "( 'ABCD-PP', 'ABDP' ), ( 'A-PP', 'AP' );"
                                 "INSERT INTO newconnect_shares( name, ticker ) VALUES( 'NEWCO', 'NWC' );");
        _Host = std::make_unique<RecordingHost>(*_Server);
    }

    bool read(Broker broker, const QByteArray& bytes)
    {
        QBuffer buffer;
        buffer.setData(bytes);
        EXPECT_TRUE(buffer.open(QIODevice::ReadOnly | QIODevice::Text));
        BrokerHistoryReader reader(*_Server, *_Options, *_Host);
        const bool result = reader.read(broker, buffer, Portfolio, _EmptyFirst);
        EXPECT_FALSE(_Server->isTransactionOpen());
        return result;
    }
    // The text as a broker writes it, in Windows-1250.
    bool readText(Broker broker, const std::string& utf8)
    {
        const std::string bytes = toWindows1250(utf8);
        return read(broker, QByteArray(bytes.data(), static_cast<int>(bytes.size())));
    }
    bool readLines(Broker broker, const std::vector<Fields>& lines)
    {
        std::string text = headerOf(broker);
        for (const Fields& line : lines)
            text += lineOf(broker, line) + "\n";
        return readText(broker, text);
    }

    // "NAME|source|amount|price|commission|date" of every stored operation, in storing order;
    // a sale's amount is stored negative.
    std::vector<std::string> operations()
    {
        const DataTablePtr rows = _Server->query(
            __LINE__, "SELECT CASE o.source WHEN 'ncon' THEN ( SELECT name FROM newconnect_shares WHERE id = o.idShare ) "
                      "ELSE ( SELECT name FROM shares WHERE id = o.idShare ) END AS name, o.source AS source, "
                      "o.amount AS amount, o.price AS price, o.commission AS commission, o.date AS date "
                      "FROM portfolios_operations AS o ORDER BY o.id;");
        std::vector<std::string> result;
        for (int i = 0; i < rows->size(); ++i) {
            const DataRow& row = *rows->row(i);
            char numbers[64];
            std::snprintf(numbers, sizeof numbers, "%.2f|%.2f", std::stod(row["price"]), std::stod(row["commission"]));
            result.push_back(row["name"] + "|" + row["source"] + "|" + row["amount"] + "|" + numbers + "|"
                             + row["date"].substr(0, 10));
        }
        return result;
    }
    void clearOperations()
    {
        _Server->removePortfolioOperations(Portfolio);
        _Host = std::make_unique<RecordingHost>(*_Server);
    }

    std::unique_ptr<ApplicationOptions> _Options;
    std::unique_ptr<RecordingHost> _Host;
    std::function<void()> _EmptyFirst; // what the next read empties before it stores
    // Refusals of the data server itself (an amount of 0) go to its own boxes.
    ScopedMessageBoxRecorder _ServerBoxes;
};

TEST_F(BrokerHistoryTest, EveryBrokersFileStoresItsTransactionsOldestFirst)
{
    // Worked from the fixture files by hand. mBank and Multibank carry no commission: 0.39 % of
    // the value, at least 5 (1205.00 -> 4.70 -> 5; 1680.00 -> 6.55; 520.00 -> 2.03 -> 5).
    const std::vector<std::string> withCommission = {
        "KGHM|shrs|10|120.50|4.82|2024-01-10", "ŻYWIEC|shrs|3|560.00|6.55|2024-01-11",
        "KGHM|shrs|-4|130.00|5.00|2024-01-15", "PKNORLEN|shrs|1000|62.50|243.75|2024-01-16"};
    const std::vector<std::string> computed = {
        "KGHM|shrs|10|120.50|5.00|2024-01-10", "ŻYWIEC|shrs|3|560.00|6.55|2024-01-11",
        "KGHM|shrs|-4|130.00|5.00|2024-01-15", "PKNORLEN|shrs|1000|62.50|243.75|2024-01-16"};
    for (Broker broker : AllBrokers) {
        SCOPED_TRACE(brokerName(broker));
        clearOperations();
        EXPECT_TRUE(read(broker, fixture(broker)));
        const bool mBankLike = broker == Broker::MBank || broker == Broker::Multibank;
        EXPECT_EQ(mBankLike ? computed : withCommission, operations());
        EXPECT_TRUE(_Host->report.empty());
        EXPECT_TRUE(_Host->boxes.empty());
        EXPECT_TRUE(_Host->asked.empty());
        EXPECT_EQ(std::vector<std::string>({std::string(BrokerHistoryReader::RightsQuestionTitle) + ": "
                                            + BrokerHistoryReader::RightsQuestionText}),
                  _Host->rightsQuestions);
        EXPECT_EQ(0, _Host->progress.front());
        EXPECT_EQ(100, _Host->progress.back());
    }
}

TEST_F(BrokerHistoryTest, RightsQuestionIsTheProgramsText)
{
    EXPECT_STREQ("Import portfela", BrokerHistoryReader::RightsQuestionTitle);
    EXPECT_STREQ("W plikach generowanych przez domy maklerskie, nie ma informacji o konwersji Praw Do Akcji, Praw "
                 "Poboru (PDA, PP) na akcje.\n\nCzy chcesz, aby program automatycznie zmienił wszystkie operacje "
                 "przeprowadzone na PDA, PP tak jaky były one przeprowadzane na akcjach?\n(Tak - Zalecane)",
                 BrokerHistoryReader::RightsQuestionText);
}

TEST_F(BrokerHistoryTest, EmptyFiles)
{
    struct Case
    {
        Broker broker;
        const char* text;
        std::vector<std::string> boxes;
    };
    const std::vector<std::string> none;
    const std::vector<std::string> empty{"Błąd odczytu: Wczytany plik jest pusty."};
    const Case cases[] = {
        {Broker::Alior, "", none},
        {Broker::Alior, "\"Data\";\"Numer\"\r\n", none},
        {Broker::Bossa, "2024-01-09;KGHM;99;K;100,00;9900,00;38,61\n", none},
        {Broker::RBroker, "", none},
        {Broker::PkoBp, "", empty},
        {Broker::MBank, "Historia;;\n#Data transakcji;Walor;K/S;Liczba;Kurs;Wartość\n", empty},
        {Broker::MBank, "Historia;;\n2024-01-10 09:00:00;KGHM;KUPNO;1;1;1\n", empty},
        {Broker::Multibank, "", empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(brokerName(c.broker) + ": " + c.text);
        clearOperations();
        _Host->report.push_back({"UWAGA: z poprzedniego importu", ""});
        EXPECT_TRUE(readText(c.broker, c.text));
        EXPECT_TRUE(operations().empty());
        EXPECT_EQ(c.boxes, _Host->boxes);
        EXPECT_TRUE(_Host->report.empty()) << "a run starts with an empty report";
    }
}

TEST_F(BrokerHistoryTest, CommaPriceReadsAndAFractionalAmountStopsTheImportKeepingNothing)
{
    // The cleaned line as each reader holds it: commas to dots, and the blanks, quotes and "PLN"
    // that reader removes.
    struct Case
    {
        Broker broker;
        const char* amount;
        const char* cleaned;
    };
    const Case cases[] = {
        {Broker::Alior, "10,5", "2024-01-12;7;GPW;KGHM;Kupno;10.5;12.50;0;1"},
        {Broker::Alior, "10.5", "2024-01-12;7;GPW;KGHM;Kupno;10.5;12.50;0;1"},
        {Broker::Bossa, "10,5", "2024-01-12;KGHM;10.5;K;12.50;0;1"},
        {Broker::RBroker, "10.5", "2024-01-1210:00:00;KGHM;Kupno;10.5;12.50;0;1"},
        {Broker::PkoBp, "10,5", "2024-01-12 10:00:00;7;GPW;KGHM;PL0000000000;K;10.5;12.50;0;1"},
        {Broker::MBank, "10,5", "2024-01-1210:00:00;KGHM;KUPNO;10.5;12.50;1"},
        {Broker::Multibank, "10.5", "2024-01-1210:00:00;KGHM;KUPNO;10.5;12.50;1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(brokerName(c.broker) + " " + c.amount);
        clearOperations();
        EXPECT_FALSE(readLines(c.broker, {{"2024-01-10", "09:00:00", "KGHM", buyWord(c.broker), "2", "12,50", "1"},
                                          {"2024-01-12", "10:00:00", "KGHM", buyWord(c.broker), c.amount, "12,50", "1"},
                                          {"2024-01-13", "10:00:00", "KGHM", buyWord(c.broker), "3", "12,50", "1"}}));
        // The line before the bad one was stored and is rolled back with the rest.
        EXPECT_TRUE(operations().empty());
        EXPECT_EQ(std::vector<std::string>({BadLineBox + std::string(c.cleaned)}), _Host->boxes);
        EXPECT_EQ(std::vector<std::string>({BadFile + std::string(" @ ") + c.cleaned}), _Host->reportTexts());
    }
}

TEST_F(BrokerHistoryTest, SideWordsOfEveryBroker)
{
    enum Outcome { Buy, Sell, Error };
    struct Case
    {
        Broker broker;
        const char* side;
        Outcome outcome;
    };
    const Case cases[] = {
        {Broker::Alior, "Kupno", Buy},       {Broker::Alior, "Sprzedaż", Sell},  {Broker::Alior, "Sprzedano", Sell},
        {Broker::Alior, "kupno", Error},     {Broker::Alior, "K", Error},        {Broker::Bossa, "K", Buy},
        {Broker::Bossa, " K", Buy},          {Broker::Bossa, "S", Sell},         {Broker::Bossa, "Kupno", Error},
        {Broker::RBroker, "Kupno", Buy},     {Broker::RBroker, "Sprzedaż", Sell}, {Broker::RBroker, "Sprzedaz", Sell},
        {Broker::RBroker, "Kup", Error},     {Broker::PkoBp, "K", Buy},          {Broker::PkoBp, "S", Sell},
        {Broker::PkoBp, "K ", Error},        {Broker::PkoBp, "k", Error},        {Broker::MBank, "KUPNO", Buy},
        {Broker::MBank, "SPRZEDAŻ", Sell},   {Broker::MBank, "Kupno", Error},    {Broker::Multibank, "KUPNO", Buy},
        {Broker::Multibank, "SPRZEDAŻ", Sell}, {Broker::Multibank, "S", Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(brokerName(c.broker) + " \"" + c.side + "\"");
        clearOperations();
        const bool result = readLines(c.broker, {{"2024-01-10", "09:00:00", "KGHM", buyWord(c.broker), "5", "10", "1"},
                                                 {"2024-01-11", "09:00:00", "KGHM", c.side, "2", "11", "1"}});
        EXPECT_EQ(c.outcome != Error, result);
        const std::vector<std::string> stored = operations();
        ASSERT_EQ(c.outcome == Error ? 0u : 2u, stored.size());
        if (c.outcome != Error) {
            const std::string stored2 = std::string("KGHM|shrs|") + (c.outcome == Buy ? "2" : "-2") + "|11.00|";
            EXPECT_EQ(stored2, stored[1].substr(0, stored2.size()));
        }
        EXPECT_EQ(c.outcome == Error ? 1u : 0u, _Host->boxes.size());
    }
}

TEST_F(BrokerHistoryTest, FieldsAreTakenFromTheirColumns)
{
    // Prices, commissions and dates that differ from column to column, so a reader taking the
    // wrong column stores a wrong value. Alior and Bossa read the whole date column.
    for (Broker broker : AllBrokers) {
        SCOPED_TRACE(brokerName(broker));
        clearOperations();
        const bool read = readLines(broker, {{"2023-12-29", "15:59:59", "pknorlen", buyWord(broker), "1 250", "3,75", "4000,00"}});
        const bool computed = broker == Broker::MBank || broker == Broker::Multibank;
        // PKO BP keeps blanks: "1 250" is the Polish form of 1250 there, as it is where they go.
        EXPECT_TRUE(read);
        EXPECT_EQ(std::vector<std::string>(
                      {std::string("PKNORLEN|shrs|1250|3.75|") + (computed ? "15.60" : "4000.00") + "|2023-12-29"}),
                  operations());
    }
}

// A spreadsheet writes the figures in the Polish form with the thousands apart by a no-break space,
// which no reader's clean-up removes: every reader takes them as the numbers they are.
TEST_F(BrokerHistoryTest, FiguresWithTheThousandsApartByANoBreakSpaceRead)
{
    const std::string nb = "\u00a0";
    for (Broker broker : AllBrokers) {
        SCOPED_TRACE(brokerName(broker));
        clearOperations();
        EXPECT_TRUE(readLines(broker, {{"2023-12-29", "15:59:59", "pknorlen", buyWord(broker), "1" + nb + "250",
                                        "1" + nb + "234,50", "4" + nb + "000,00"}}));
        const bool computed = broker == Broker::MBank || broker == Broker::Multibank;
        EXPECT_EQ(std::vector<std::string>(
                      {std::string("PKNORLEN|shrs|1250|1234.50|") + (computed ? "15.60" : "4000.00") + "|2023-12-29"}),
                  operations());
    }
}

TEST_F(BrokerHistoryTest, CommissionFromTheOptionsHasItsMinimum)
{
    for (Broker broker : {Broker::MBank, Broker::Multibank}) {
        SCOPED_TRACE(brokerName(broker));
        clearOperations();
        EXPECT_TRUE(readLines(broker, {{"2024-01-10", "09:00:00", "KGHM", "KUPNO", "10", "200", "2000.00"},
                                       {"2024-01-11", "09:00:00", "KGHM", "KUPNO", "5", "200", "1000,00"}}));
        EXPECT_EQ(std::vector<std::string>({"KGHM|shrs|10|200.00|7.80|2024-01-10", "KGHM|shrs|5|200.00|5.00|2024-01-11"}),
                  operations());
    }
}

TEST_F(BrokerHistoryTest, NewestFirstHistoryIsStoredOldestFirstAndTheSameSecondKeepsFileOrder)
{
    const std::string text = headerOf(Broker::MBank)
                             + "2024-01-11 09:00:00;KGHM;SPRZEDAŻ;10;12;1000\n"
                               "2024-01-10 15:30:00;KGHM;KUPNO;7;11;1000\n"
                               "2024-01-10 15:30:00;KGHM;KUPNO;3;13;1000\n"
                               "2024-01-10 09.15.00;KGHM;KUPNO;1;10;1000\n"
                               "2024-01-10 09:14:59;ABC;KUPNO;1;10;1000\n";
    EXPECT_TRUE(readText(Broker::MBank, text));
    EXPECT_EQ(std::vector<std::string>({"ABC|shrs|1|10.00|5.00|2024-01-10", "KGHM|shrs|1|10.00|5.00|2024-01-10",
                                        "KGHM|shrs|7|11.00|5.00|2024-01-10", "KGHM|shrs|3|13.00|5.00|2024-01-10",
                                        "KGHM|shrs|-10|12.00|5.00|2024-01-11"}),
              operations());
    EXPECT_TRUE(_Host->report.empty());
}

TEST_F(BrokerHistoryTest, PkoBpOrdersByTheWholeTimeOfItsKey)
{
    const std::string text = "2024-01-10 9:05:00;1;GPW;KGHM;X;S;2;10;0;1\n"
                             "2024-01-10 10:00:00;1;GPW;KGHM;X;S;1;10;0;1\n"
                             "2024-01-10 08:59:59.5;1;GPW;KGHM;X;K;3;10;0;1\n";
    // As text "10:00:00" comes before "9:05:00"; as times it comes after, so both sales pass.
    EXPECT_TRUE(readText(Broker::PkoBp, text));
    EXPECT_EQ(std::vector<std::string>({"KGHM|shrs|3|10.00|1.00|2024-01-10", "KGHM|shrs|-2|10.00|1.00|2024-01-10",
                                        "KGHM|shrs|-1|10.00|1.00|2024-01-10"}),
              operations());
    EXPECT_TRUE(_Host->report.empty());
}

TEST_F(BrokerHistoryTest, LineKeyOrders)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool pko;
        bool less;
    };
    const Case cases[] = {
        {"2024-01-10 09:00:00", "2024-01-11 08:00:00", false, true},
        {"2024-01-11 08:00:00", "2024-01-10 09:00:00", false, false},
        {"2024-01-10 09:00:00", "2024-01-10 09:00:00", false, false},
        {"2024-01-10 09.00.00", "2024-01-10 09:00:01", false, true},
        {"2024-01-10 10:00:00", "2024-01-10 9:00:00", true, false},
        {"2024-01-10 9:00:00", "2024-01-10 10:00:00", true, true},
        {"2024-01-10 09:00:00.25", "2024-01-10 09:00:00.5", true, true},
    };
    for (const Case& c : cases) {
        const auto compare = c.pko ? &BrokerHistoryReader::comparePkoLineKeys : &BrokerHistoryReader::compareLineKeys;
        EXPECT_EQ(c.less, compare(c.a, c.b)) << c.a << " < " << c.b;
    }
    for (const char* bad : {"2024-01-10", "2024-01-10 ab:cd:ef", ""}) {
        EXPECT_ANY_THROW(BrokerHistoryReader::compareLineKeys(bad, "2024-01-10 09:00:00")) << bad;
        EXPECT_ANY_THROW(BrokerHistoryReader::comparePkoLineKeys("2024-01-10 09:00:00", bad)) << bad;
    }
}

// A time is read only once it is digits of the lengths a time of day has, each in its range: a
// field of many digits, a hidden byte, a sign or a second fraction where none belongs is no time.
TEST_F(BrokerHistoryTest, KeyTimesThatAreNoTimeOfDay)
{
    const QString nul(QChar(0));
    const QString pkoTimes[] = {
        "2024-01-10 12:" + nul + "99999:00",
        "2024-01-10 12:" + nul + "30:00",
        "2024-01-10 12:99999:00",
        "2024-01-10 99999:00:00",
        "2024-01-10 -1:00:00",
        "2024-01-10 24:00:00",
        "2024-01-10 12:60:00",
        "2024-01-10 12:00:61",
        "2024-01-10 12:0:00",
        "2024-01-10 12:00",
        "2024-01-10 12:00:00:00",
        "2024-01-10 12:00:00.",
        "2024-01-10 12:00:00.1234567890",
        "2024-01-10 12:00:00 ",
        "2024-01-10 \u0661\u0662:00:00",
    };
    for (const QString& bad : pkoTimes) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_ANY_THROW(BrokerHistoryReader::comparePkoLineKeys(bad, "2024-01-10 09:00:00"));
        EXPECT_ANY_THROW(BrokerHistoryReader::comparePkoLineKeys("2024-01-10 09:00:00", bad));
    }
    // The 8 characters of an mBank key: no fraction, no field of other length.
    for (const char* bad : {"2024-01-10 09.00.0,", "2024-01-10 9:00:001", "2024-01-10 09:00:0x", "2024-01-10 +9:00:00"}) {
        SCOPED_TRACE(bad);
        EXPECT_ANY_THROW(BrokerHistoryReader::compareLineKeys(bad, "2024-01-10 09:00:00"));
    }
    // Read through a file, such a key stops the import before anything is stored.
    QByteArray text = "2024-01-10 09:00:00;7;GPW;KGHM;X;K;1;10;0;1\n2024-01-10 12:";
    text += '\0';
    text += "99999:00;7;GPW;KGHM;X;K;2;10;0;1\n";
    EXPECT_FALSE(read(Broker::PkoBp, text));
    EXPECT_TRUE(operations().empty());
    EXPECT_EQ(1u, _Host->boxes.size());
}

TEST_F(BrokerHistoryTest, UnreadableKeyStopsAMapReaderBeforeAnythingIsStored)
{
    EXPECT_FALSE(readText(Broker::MBank, headerOf(Broker::MBank) + "2024-01-10 09:00:00;KGHM;KUPNO;1;10;100\n"
                                                                  "2024-01-11;KGHM;KUPNO;1;10;100\n"));
    EXPECT_TRUE(operations().empty());
    EXPECT_EQ(std::vector<std::string>({BadLineBox + std::string("2024-01-11;KGHM;KUPNO;1;10;100")}), _Host->boxes);
    EXPECT_EQ(std::vector<std::string>({BadFile + std::string(" @ 2024-01-11;KGHM;KUPNO;1;10;100")}),
              _Host->reportTexts());
}

// The line shown is the one whose key has no time, wherever it stands in the file.
TEST_F(BrokerHistoryTest, UnreadableKeyNamesItsOwnLine)
{
    const std::string good1 = "2024-01-10 09:00:00;KGHM;KUPNO;1;10;100";
    const std::string good2 = "2024-01-12 09:00:00;KGHM;KUPNO;2;10;100";
    const std::string bad = "2024-01-11;KGHM;KUPNO;3;10;100";
    const struct {
        Broker broker;
        std::string text;
    } cases[] = {
        {Broker::MBank, bad + "\n" + good1 + "\n" + good2 + "\n"},
        {Broker::MBank, good1 + "\n" + bad + "\n" + good2 + "\n"},
        {Broker::Multibank, good2 + "\n" + good1 + "\n" + bad + "\n"},
        {Broker::PkoBp, "2024-01-11;7;GPW;KGHM;X;K;3;10;0;1\n2024-01-10 09:00:00;7;GPW;KGHM;X;K;1;10;0;1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        _Host->boxes.clear();
        _Host->report.clear();
        EXPECT_FALSE(readText(c.broker, headerOf(c.broker) + c.text));
        EXPECT_TRUE(operations().empty());
        const std::string shown = c.broker == Broker::PkoBp ? "2024-01-11;7;GPW;KGHM;X;K;3;10;0;1" : bad;
        EXPECT_EQ(std::vector<std::string>({BadLineBox + shown}), _Host->boxes);
        EXPECT_EQ(std::vector<std::string>({BadFile + std::string(" @ ") + shown}), _Host->reportTexts());
    }
}

TEST_F(BrokerHistoryTest, ShortLineAndUnreadableFieldsAreFormatErrors)
{
    struct Case
    {
        Broker broker;
        const char* line;
    };
    const Case cases[] = {
        {Broker::Alior, "\"2024-01-12\";\"7\";\"GPW\";\"KGHM\";\"Kupno\";\"1\";\"10\";\"0\""},
        {Broker::Bossa, "2024-01-12;KGHM;1;K;10;0"},
        {Broker::RBroker, "2024-01-12;KGHM;Kupno;1;10"},
        {Broker::PkoBp, "2024-01-12 10:00:00;7;GPW;KGHM;PL0000000000;K;1;10;0"},
        {Broker::MBank, "2024-01-12 10:00:00;KGHM;KUPNO;1;10"},
        {Broker::Multibank, "2024-01-12 10:00:00"},
        {Broker::Bossa, "2024-02-30;KGHM;1;K;10;0;1"},
        {Broker::Bossa, "02024-01-12;KGHM;1;K;10;0;1"},
        {Broker::Bossa, "2024-01-12-7;KGHM;1;K;10;0;1"},
        {Broker::Bossa, "2024-001-12;KGHM;1;K;10;0;1"},
        {Broker::Bossa, "2024-01-99999;KGHM;1;K;10;0;1"},
        {Broker::Bossa, "-2024-01-12;KGHM;1;K;10;0;1"},
        {Broker::Alior, "\"2024-01-1\x01\";\"7\";\"GPW\";\"KGHM\";\"Kupno\";\"1\";\"10\";\"0\";\"1\""},
        {Broker::Bossa, "2024-01-12;KGHM;1;K;dziesięć;0;1"},
        {Broker::Bossa, "2024-01-12;KGHM;1;K;10;0;"},
        {Broker::Bossa, "2024-01-12;KGHM;-2147483648;K;10;0;1"},
        {Broker::Bossa, "2024-01-12;KGHM;99999999999;K;10;0;1"},
        {Broker::PkoBp, "2024-01-12 10:00:00;7;GPW;KGHM;PL0000000000;K;1;10 00;0;1"},
        {Broker::PkoBp, "2024-01-12 10:00:00;7;GPW;KGHM;PL0000000000;K;1 0;10;0;1"},
        {Broker::MBank, "2024-01-12 10:00:00;KGHM;KUPNO;1;10;brak"},
        {Broker::Alior, "\"nie data\";\"7\";\"GPW\";\"KGHM\";\"Kupno\";\"1\";\"10\";\"0\";\"1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(brokerName(c.broker) + ": " + c.line);
        clearOperations();
        EXPECT_FALSE(readText(c.broker, headerOf(c.broker) + c.line + "\n"));
        EXPECT_TRUE(operations().empty());
        ASSERT_EQ(1u, _Host->boxes.size());
        EXPECT_EQ(0u, _Host->boxes[0].rfind(BadLineBox, 0));
        ASSERT_EQ(1u, _Host->report.size());
        EXPECT_EQ(BadFile, _Host->report[0].eventText);
    }
}

TEST_F(BrokerHistoryTest, RightsAreBookedOnTheShareWhenAsked)
{
    EXPECT_TRUE(readLines(Broker::Alior, {{"2024-01-10", "", "ABCD-PDA", "Kupno", "4", "10", "1"},
                                          {"2024-01-11", "", "abc-pp", "Kupno", "5", "2", "1"},
                                          {"2024-01-12", "", "A-PP", "Kupno", "6", "3", "1"}}));
    EXPECT_EQ(std::vector<std::string>({"ABCD|shrs|4|10.00|1.00|2024-01-10", "ABC|shrs|5|2.00|1.00|2024-01-11",
                                        "A-PP|shrs|6|3.00|1.00|2024-01-12"}),
              operations());
    EXPECT_EQ(std::vector<std::string>(
                  {"UWAGA: Konwersja PDA na Akcje @ 2024-01-10;7;GPW;ABCD-PDA;Kupno;4;10;0;1",
                   "UWAGA: Konwersja PP na Akcje @ 2024-01-11;7;GPW;abc-pp;Kupno;5;2;0;1"}),
              _Host->reportTexts());
}

TEST_F(BrokerHistoryTest, RightsStayApartWhenDeclined)
{
    _Host->convertRights = false;
    EXPECT_TRUE(readLines(Broker::Alior, {{"2024-01-10", "", "ABCD-PDA", "Kupno", "4", "10", "1"}}));
    EXPECT_EQ(std::vector<std::string>({"ABCD-PDA|shrs|4|10.00|1.00|2024-01-10"}), operations());
    EXPECT_TRUE(_Host->report.empty());
}

TEST_F(BrokerHistoryTest, PkoBpNameColumnSecondWordMarksRights)
{
    struct Case
    {
        bool convert;
        const char* column;
        const char* stored;
    };
    const Case cases[] = {
        {false, "ABCD WXYA", "ABCD-PDA"}, {false, "abcd wxyp", "ABCD-PP"}, {false, "ABCD WXYZ", "ABCD"},
        {false, "ABCD WXA", "ABCD"},      {false, "ABCD", "ABCD"},         {true, "ABCD WXYA", "ABCD"},
        {true, "ABCD-PDA SA", "ABCD"},    {false, "ABCD-PDA SA", "ABCD-PDA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        clearOperations();
        _Host->convertRights = c.convert;
        EXPECT_TRUE(readLines(Broker::PkoBp, {{"2024-01-10", "09:00:00", c.column, "K", "4", "10", "1"}}));
        EXPECT_EQ(std::vector<std::string>({std::string(c.stored) + "|shrs|4|10.00|1.00|2024-01-10"}), operations());
        EXPECT_TRUE(_Host->asked.empty());
    }
}

TEST_F(BrokerHistoryTest, NewConnectSuffixFindsTheNewConnectShareWithoutNotice)
{
    EXPECT_TRUE(readLines(Broker::Bossa, {{"2024-01-10", "", "NEWCO-NC", "K", "4", "10", "1"},
                                          {"2024-01-11", "", "newco", "K", "1", "10", "1"}}));
    EXPECT_EQ(std::vector<std::string>({"NEWCO|ncon|4|10.00|1.00|2024-01-10", "NEWCO|ncon|1|10.00|1.00|2024-01-11"}),
              operations());
    EXPECT_TRUE(_Host->report.empty());
    EXPECT_TRUE(_Host->asked.empty());
}

TEST_F(BrokerHistoryTest, PolishNamesMatchInEveryEncodingAndLineEnd)
{
    const std::string line = "2024-01-10;Żywiec;4;K;10;0;1";
    struct Case
    {
        const char* label;
        QByteArray bytes;
    };
    const std::string cp1250 = toWindows1250("x\r\n" + line + "\r\n");
    const Case cases[] = {
        {"Windows-1250, CR LF", QByteArray(cp1250.data(), static_cast<int>(cp1250.size()))},
        {"UTF-8 with its mark, LF", QByteArray("\xEF\xBB\xBFx\n") + QByteArray::fromStdString(line)},
        {"UTF-16 with its mark", QByteArray::fromRawData("\xFF\xFE", 2)
                                     + QByteArray(reinterpret_cast<const char*>(QString::fromStdString("x\n" + line).utf16()),
                                                  2 * QString::fromStdString("x\n" + line).size())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        clearOperations();
        EXPECT_TRUE(read(Broker::Bossa, c.bytes));
        EXPECT_EQ(std::vector<std::string>({"ŻYWIEC|shrs|4|10.00|1.00|2024-01-10"}), operations());
    }
    // Without a mark the bytes of UTF-8 are Windows-1250 letters: no such share.
    clearOperations();
    EXPECT_TRUE(read(Broker::Bossa, QByteArray("x\n") + QByteArray::fromStdString(line)));
    EXPECT_TRUE(operations().empty());
    EXPECT_EQ(std::vector<std::string>({"Ĺ»YWIEC"}), _Host->asked);
}

TEST_F(BrokerHistoryTest, RenameForTheRestAsksOnceAndNotesEveryLine)
{
    _Host->renameAnswers.push_back(renameTo("KGHM", "shrs", true));
    EXPECT_TRUE(readLines(Broker::Bossa, {{"2024-01-10", "", "KGHMSA", "K", "4", "10", "1"},
                                          {"2024-01-11", "", "kghmsa", "K", "1", "10", "1"},
                                          {"2024-01-12", "", "KGHMSA", "S", "5", "10", "1"}}));
    EXPECT_EQ(std::vector<std::string>({"KGHMSA"}), _Host->asked);
    EXPECT_TRUE(_Host->transactionOpenWhileAsked);
    EXPECT_EQ(std::vector<std::string>({"KGHM|shrs|4|10.00|1.00|2024-01-10", "KGHM|shrs|1|10.00|1.00|2024-01-11",
                                        "KGHM|shrs|-5|10.00|1.00|2024-01-12"}),
              operations());
    EXPECT_EQ(std::vector<std::string>({"UWAGA: Zmiana nazwy z KGHMSA na KGHM @ 2024-01-10;KGHMSA;4;K;10;0;1",
                                        "UWAGA: Zmiana nazwy z KGHMSA na KGHM @ 2024-01-11;kghmsa;1;K;10;0;1",
                                        "UWAGA: Zmiana nazwy z KGHMSA na KGHM @ 2024-01-12;KGHMSA;5;S;10;0;1"}),
              _Host->reportTexts());
    EXPECT_EQ(1u, _Host->memory.size());
}

TEST_F(BrokerHistoryTest, RenameOnceOrIgnoredAsksAgainOnTheNextLine)
{
    _Host->renameAnswers.push_back({}); // "Ignoruj"
    _Host->renameAnswers.push_back(renameTo("NEWCO", "ncon", false));
    EXPECT_TRUE(readLines(Broker::Bossa, {{"2024-01-10", "", "NOWAFIRMA", "K", "4", "10", "1"},
                                          {"2024-01-11", "", "NOWAFIRMA", "K", "1", "10", "1"},
                                          {"2024-01-12", "", "NOWAFIRMA", "K", "2", "10", "1"}}));
    EXPECT_EQ(std::vector<std::string>({"NOWAFIRMA", "NOWAFIRMA", "NOWAFIRMA"}), _Host->asked);
    EXPECT_EQ(std::vector<std::string>({"NEWCO|ncon|1|10.00|1.00|2024-01-11"}), operations());
    EXPECT_EQ(std::vector<std::string>({"BŁĄD!!!: Brak waloru w bazie danych @ 2024-01-10;NOWAFIRMA;4;K;10;0;1",
                                        "UWAGA: Zmiana nazwy z NOWAFIRMA na NEWCO @ 2024-01-11;NOWAFIRMA;1;K;10;0;1",
                                        "BŁĄD!!!: Brak waloru w bazie danych @ 2024-01-12;NOWAFIRMA;2;K;10;0;1"}),
              _Host->reportTexts());
    EXPECT_TRUE(_Host->memory.empty());
}

TEST_F(BrokerHistoryTest, SaleOfTheWholeHoldingRemovesTheStopLossButKeepsItsAlert)
{
    _Server->addStopLoss(std::make_shared<StopLoss>(Portfolio, "KGHM", "KGH", 90.0f, 10, 1.0f,
                                                    boost::gregorian::from_simple_string("2024-01-05"), "shrs", true,
                                                    false, false, "", false),
                         true, false);
    ASSERT_EQ("1", std::string(_Server->query(__LINE__, "SELECT COUNT(*) AS n FROM stop_loss_list;")->row(0)->get("n")));
    const std::string alerts = _Server->query(__LINE__, "SELECT COUNT(*) AS n FROM alerts;")->row(0)->get("n");
    ASSERT_NE("0", alerts);

    EXPECT_TRUE(readLines(Broker::Bossa, {{"2024-01-10", "", "KGHM", "K", "10", "10", "1"},
                                          {"2024-01-11", "", "KGHM", "S", "4", "10", "1"}}));
    EXPECT_EQ("1", std::string(_Server->query(__LINE__, "SELECT COUNT(*) AS n FROM stop_loss_list;")->row(0)->get("n")))
        << "a partial sale keeps the stop loss";
    EXPECT_TRUE(readLines(Broker::Bossa, {{"2024-01-12", "", "KGHM", "S", "6", "10", "1"}}));
    EXPECT_EQ("0", std::string(_Server->query(__LINE__, "SELECT COUNT(*) AS n FROM stop_loss_list;")->row(0)->get("n")));
    EXPECT_EQ(alerts, std::string(_Server->query(__LINE__, "SELECT COUNT(*) AS n FROM alerts;")->row(0)->get("n")));
    EXPECT_EQ(std::vector<std::string>({"KGHM|shrs|10|10.00|1.00|2024-01-10", "KGHM|shrs|-4|10.00|1.00|2024-01-11",
                                        "KGHM|shrs|-6|10.00|1.00|2024-01-12"}),
              operations());
}

TEST_F(BrokerHistoryTest, SaleBeyondTheHoldingIsReportedAndSkipped)
{
    struct Case
    {
        const char* sold;
        bool stored;
    };
    // A negative amount counts as many shares as the positive one.
    const Case cases[] = {{"11", false}, {"-11", false}, {"-10", true}, {"10", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sold);
        clearOperations();
        EXPECT_TRUE(readLines(Broker::Bossa, {{"2024-01-10", "", "KGHM", "K", "10", "10", "1"},
                                              {"2024-01-11", "", "KGHM", "S", c.sold, "10", "1"},
                                              {"2024-01-12", "", "KGHM", "K", "1", "10", "1"}}));
        std::vector<std::string> expected{"KGHM|shrs|10|10.00|1.00|2024-01-10"};
        if (c.stored)
            expected.push_back("KGHM|shrs|-10|10.00|1.00|2024-01-11");
        expected.push_back("KGHM|shrs|1|10.00|1.00|2024-01-12");
        EXPECT_EQ(expected, operations());
        if (c.stored) {
            EXPECT_TRUE(_Host->report.empty());
        } else {
            EXPECT_EQ(std::vector<std::string>({std::string("BŁĄD!!!: Brak odpowiedniej ilości akcji @ 2024-01-11;KGHM;")
                                                + c.sold + ";S;10;0;1"}),
                      _Host->reportTexts());
        }
    }
}

TEST_F(BrokerHistoryTest, SaleBeforeTheBuyOfTheSameDayFailsInFileOrder)
{
    EXPECT_TRUE(readLines(Broker::Bossa, {{"2024-01-10", "", "KGHM", "S", "3", "10", "1"},
                                          {"2024-01-10", "", "KGHM", "K", "3", "10", "1"}}));
    EXPECT_EQ(std::vector<std::string>({"KGHM|shrs|3|10.00|1.00|2024-01-10"}), operations());
    EXPECT_EQ(1u, _Host->report.size());
}

// Each sale is checked against the holding on its own date as the lines before it in the file
// left it: the portfolio's earlier operations (also one dated after the file's lines), the
// file's stored buys and sales of any date, and not its skipped lines.
TEST_F(BrokerHistoryTest, EachSaleIsCheckedAgainstTheHoldingThatTheLinesBeforeItLeftOnItsDate)
{
    ASSERT_TRUE(readLines(Broker::Bossa, {{"2024-01-20", "", "KGHM", "K", "5", "10", "1"}}));
    EXPECT_TRUE(readLines(Broker::Bossa, {{"2024-01-10", "", "KGHM", "K", "10", "10", "1"},
                                          {"2024-01-11", "", "KGHM", "S", "4", "10", "1"},   // 10 held
                                          {"2024-01-12", "", "KGHM", "S", "7", "10", "1"},   // 6 held: skipped
                                          {"2024-01-09", "", "KGHM", "K", "2", "10", "1"},
                                          {"2024-01-12", "", "KGHM", "S", "8", "10", "1"},   // 8 held
                                          {"2024-01-21", "", "KGHM", "S", "6", "10", "1"},   // 5 held: skipped
                                          {"2024-01-21", "", "KGHM", "S", "5", "10", "1"}})); // 5 held
    EXPECT_EQ(std::vector<std::string>({"KGHM|shrs|5|10.00|1.00|2024-01-20", "KGHM|shrs|10|10.00|1.00|2024-01-10",
                                        "KGHM|shrs|-4|10.00|1.00|2024-01-11", "KGHM|shrs|2|10.00|1.00|2024-01-09",
                                        "KGHM|shrs|-8|10.00|1.00|2024-01-12", "KGHM|shrs|-5|10.00|1.00|2024-01-21"}),
              operations());
    const std::vector<std::string> reports = _Host->reportTexts();
    ASSERT_EQ(2u, reports.size());
    EXPECT_EQ(0u, reports[0].find("BŁĄD!!!: Brak odpowiedniej ilości akcji @ 2024-01-12;KGHM;7;")) << reports[0];
    EXPECT_EQ(0u, reports[1].find("BŁĄD!!!: Brak odpowiedniej ilości akcji @ 2024-01-21;KGHM;6;")) << reports[1];
}

TEST_F(BrokerHistoryTest, FailedStatementRollsBackTheWholeFile)
{
    _Server->query(__LINE__, "CREATE TRIGGER refuse_dear BEFORE INSERT ON portfolios_operations WHEN NEW.price > 999 "
                             "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;");
    EXPECT_FALSE(readLines(Broker::Bossa, {{"2024-01-10", "", "KGHM", "K", "10", "10", "1"},
                                           {"2024-01-11", "", "KGHM", "K", "1", "1000", "1"},
                                           {"2024-01-12", "", "KGHM", "K", "2", "10", "1"}}));
    EXPECT_TRUE(operations().empty());
    ASSERT_EQ(1u, _Host->failures.size());
    EXPECT_NE(std::string::npos, _Host->failures[0].find("refused by the test"));
    EXPECT_NE(std::string::npos, _Host->failures[0].find(" Type: "));
    EXPECT_FALSE(_Host->transactionOpenAtFailure);
}

// A refused file keeps nothing, also what the lines before the bad one stored (a sale that emptied
// a holding and took its stop loss along included), so that the corrected file, imported again,
// books every line once.
TEST_F(BrokerHistoryTest, TheCorrectedFileOfARefusedOneBooksEachLineOnce)
{
    const std::vector<Fields> held = {{"2024-01-05", "", "KGHM", "K", "4", "9", "1"}};
    ASSERT_TRUE(readLines(Broker::Bossa, held));
    _Server->addStopLoss(std::make_shared<StopLoss>(Portfolio, "KGHM", "", 8.0f, 4, 1.0f,
                                                    boost::gregorian::date(2024, 1, 6), "shrs", false, false, false,
                                                    "", false),
                         false, false);
    ASSERT_EQ(1, _Server->getStopLossTable(Portfolio)->size());
    const std::vector<std::string> before = operations();

    std::vector<Fields> lines = {{"2024-01-10", "", "KGHM", "S", "4", "10", "1"},
                                 {"2024-01-11", "", "KGHM", "K", "10", "11", "1"},
                                 {"2024-01-12", "", "KGHM", "K", "2,5", "12", "1"},
                                 {"2024-01-13", "", "KGHM", "K", "3", "13", "1"}};
    EXPECT_FALSE(readLines(Broker::Bossa, lines));
    EXPECT_EQ(before, operations());
    EXPECT_EQ(1, _Server->getStopLossTable(Portfolio)->size());
    EXPECT_EQ(1u, _Host->boxes.size());

    lines[2].amount = "2";
    _Host->boxes.clear();
    EXPECT_TRUE(readLines(Broker::Bossa, lines));
    EXPECT_EQ(std::vector<std::string>({"KGHM|shrs|4|9.00|1.00|2024-01-05", "KGHM|shrs|-4|10.00|1.00|2024-01-10",
                                        "KGHM|shrs|10|11.00|1.00|2024-01-11", "KGHM|shrs|2|12.00|1.00|2024-01-12",
                                        "KGHM|shrs|3|13.00|1.00|2024-01-13"}),
              operations());
    EXPECT_TRUE(_Host->boxes.empty());
}

// The user's reset of the portfolio goes with the file: a file refused on its third line leaves
// the operations, the stop loss and the cash as they were; the corrected file replaces them.
TEST_F(BrokerHistoryTest, AResetBeforeARefusedFileTakesNothingAway)
{
    ASSERT_TRUE(readLines(Broker::Bossa, {{"2024-01-05", "", "KGHM", "K", "4", "9", "1"}}));
    _Server->addStopLoss(std::make_shared<StopLoss>(Portfolio, "KGHM", "", 8.0f, 4, 1.0f,
                                                    boost::gregorian::date(2024, 1, 6), "shrs", false, false, false, "",
                                                    false),
                         false, false);
    ASSERT_TRUE(_Server->addCashOperation(Portfolio, 500.0, 0.0, "payment", "2024-01-02", "", false));
    const std::vector<std::string> before = operations();
    int emptied = 0;
    _EmptyFirst = [this, &emptied] {
        ++emptied;
        _Server->removePortfolioOperations(Portfolio);
        _Server->removePortfolioStopLosses(Portfolio, true);
        _Server->removePortfolioCashOperations(Portfolio);
    };

    std::vector<Fields> lines = {{"2024-01-10", "", "KGHM", "K", "10", "11", "1"},
                                 {"2024-01-11", "", "KGHM", "S", "4", "12", "1"},
                                 {"2024-01-12", "", "KGHM", "K", "2,5", "12", "1"}};
    EXPECT_FALSE(readLines(Broker::Bossa, lines));
    EXPECT_EQ(emptied, 1);
    EXPECT_EQ(before, operations());
    EXPECT_EQ(1, _Server->getStopLossTable(Portfolio)->size());
    EXPECT_EQ(1, _Server->getCashOperations(Portfolio)->size());

    lines[2].amount = "2";
    EXPECT_TRUE(readLines(Broker::Bossa, lines));
    EXPECT_EQ(std::vector<std::string>({"KGHM|shrs|10|11.00|1.00|2024-01-10", "KGHM|shrs|-4|12.00|1.00|2024-01-11",
                                        "KGHM|shrs|2|12.00|1.00|2024-01-12"}),
              operations());
    EXPECT_EQ(0, _Server->getStopLossTable(Portfolio)->size());
    EXPECT_EQ(0, _Server->getCashOperations(Portfolio)->size());
}

TEST_F(BrokerHistoryTest, ProgressRisesToAHundredInStepsOfTheShownPercentage)
{
    std::vector<Fields> lines;
    for (int i = 0; i < 250; ++i)
        lines.push_back({"2024-01-10", "", "KGHM", "K", "1", "10", "1"});
    EXPECT_TRUE(readLines(Broker::Bossa, lines));
    // 250 lines of 0.4 % each: the shown value changes at most once per line and reaches 100.
    ASSERT_GE(_Host->progress.size(), 90u);
    EXPECT_LE(_Host->progress.size(), 102u);
    EXPECT_EQ(0, _Host->progress.front());
    for (size_t i = 1; i < _Host->progress.size(); ++i)
        EXPECT_LT(_Host->progress[i - 1], _Host->progress[i]);
    EXPECT_GE(_Host->progress.back(), 99);
    EXPECT_EQ(250u, operations().size());
}

// Every fixture cut short at many points and with bytes changed: whatever the reader makes of
// it, it returns and leaves no transaction open.
TEST_F(BrokerHistoryTest, DamagedFilesNeverLeaveATransactionOpen)
{
    std::mt19937 random(20240110);
    for (Broker broker : AllBrokers) {
        SCOPED_TRACE(brokerName(broker));
        const QByteArray whole = fixture(broker);
        for (int cut = 0; cut < whole.size(); cut += 5) {
            clearOperations();
            read(broker, whole.left(cut));
        }
        for (int round = 0; round < 60; ++round) {
            clearOperations();
            QByteArray damaged = whole;
            const int changes = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < changes; ++i)
                damaged[static_cast<int>(random() % damaged.size())] = static_cast<char>(random() % 256);
            read(broker, damaged);
        }
    }
}

} // namespace
} // namespace Testing
} // namespace Dazorez
