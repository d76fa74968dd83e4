#include "DownloaderFixture.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "network/XmlContentHandler.h"
#include "support/LogFileCapture.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/DzException.h"
#include "vuz/Engine.h"
#include "vuz/events/ServiceEvents.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTextCodec>

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

std::string shareItems(int from, int to)
{
    std::string items;
    for (int i = from; i <= to; ++i)
        items += "<DzItem name=\"SPOLKA" + std::to_string(i) + "\" ticker=\"S" + std::to_string(i) + "\"/>";
    return items;
}

std::string sharesBlock(int itemNumber, int from, int to, bool closed = true)
{
    return "<DzData function_name=\"get_shares_list\" item_number=\"" + std::to_string(itemNumber) + "\">"
           + shareItems(from, to) + (closed ? "</DzData>" : "");
}

std::string eodItem(const std::string& ticker, const std::string& date, const std::string& close)
{
    const std::string name = ticker == "ZLW" ? "&#379;&#211;&#321;W &amp; S-KA" : "A&quot;B";
    return "<DzItem name=\"" + name + "\" ticker=\"" + ticker + "\" date=\"" + date
           + "\" open=\"1\" high=\"2\" low=\"0.5\" close=\"" + close + "\" volume=\"100\"/>";
}

std::string eodBlock(int itemNumber, const std::string& items, bool closed = true)
{
    return "<DzData function_name=\"get_selected_share_eod_since\" item_number=\"" + std::to_string(itemNumber)
           + "\">" + items + (closed ? "</DzData>" : "");
}

std::string eodDays(int from, int to)
{
    std::string items;
    for (int day = from; day <= to; ++day)
        items += eodItem("ZLW", "2013-05-" + std::string(day < 10 ? "0" : "") + std::to_string(day),
                         std::to_string(day) + ".5");
    return items;
}

class XmlContentHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_Dir.isValid());
        Vuz::Engine::instance()->processMessages();
        _Database = std::make_unique<QuotationDataServer>(_Dir.filePath("database.dat").toStdString(),
                                                          QuotationDataServer::Lifetime::Scoped);
        _Database->setPragmas();
        _Database->createSchema();
    }

    void TearDown() override
    {
        _Database.reset();
        Vuz::Engine::instance()->processMessages();
    }

    bool read(const std::string& document, XmlContentHandler::StopCheck stop = {})
    {
        _Handler = std::make_unique<XmlContentHandler>("7", *_Database, std::move(stop));
        _Handler->setProgressObserver([this](const EvtProgressChanged& event) {
            _Progress.push_back(event.getStepName() + " " + std::to_string(event.getCurrent()) + "/"
                                + std::to_string(event.getTotal()));
        });
        return _Handler->parse(QByteArray::fromStdString(document));
    }

    int count(const std::string& table) { return rowCount(*_Database, table); }

    QTemporaryDir _Dir;
    std::unique_ptr<QuotationDataServer> _Database;
    std::unique_ptr<XmlContentHandler> _Handler;
    std::vector<std::string> _Progress;
};

TEST_F(XmlContentHandlerTest, PlainReplyCommitsAndReportsAtItsProgressPoints)
{
    ASSERT_TRUE(read(sharesBlock(100, 1, 100)));

    std::vector<std::string> expected{"ParseXmlData 0/100"};
    for (int n = 9; n <= 99; n += 10)
        expected.push_back("ParseXmlData " + std::to_string(n) + "/100");
    expected.push_back("ParseXmlData 100/100");
    EXPECT_EQ(expected, _Progress);
    EXPECT_EQ(100, count("shares"));
    EXPECT_FALSE(_Database->isTransactionOpen());
}

TEST_F(XmlContentHandlerTest, GroupedReplyReportsBlocksAndRows)
{
    const std::string document = "<DzGroupedData item_number=\"3\" entries_number=\"6\">" + sharesBlock(2, 1, 2)
                                 + sharesBlock(2, 3, 4) + sharesBlock(2, 5, 6) + "</DzGroupedData>";
    ASSERT_TRUE(read(document));

    // Six entries: the step is 0 (counted as 1), so every row commits and reports.
    const std::vector<std::string> expected{
        "GroupedParseXmlData 0/6", "GroupedParseXmlData 1/6", "GroupedParseXmlData 2/6", "GroupedParseXmlData 6/6",
        "ParseXmlGroupedData 1/3", "GroupedParseXmlData 2/6", "GroupedParseXmlData 3/6", "GroupedParseXmlData 4/6",
        "GroupedParseXmlData 6/6", "ParseXmlGroupedData 2/3", "GroupedParseXmlData 4/6", "GroupedParseXmlData 5/6",
        "GroupedParseXmlData 6/6", "GroupedParseXmlData 6/6", "ParseXmlGroupedData 3/3"};
    EXPECT_EQ(expected, _Progress);
    EXPECT_EQ(6, count("shares"));
}

TEST_F(XmlContentHandlerTest, UnclosedBlockRollsBackItsOpenChunk)
{
    // Rows 1 to 9 are committed at the first progress point; 10 to 15 are in the open chunk.
    EXPECT_FALSE(read(sharesBlock(100, 1, 15, false)));
    EXPECT_EQ(9, count("shares"));
    EXPECT_FALSE(_Database->isTransactionOpen());
    EXPECT_NE("Przetwarzanie przerwane", _Handler->errorString().toStdString());
}

TEST_F(XmlContentHandlerTest, CancelKeepsTheRowsStoredSoFar)
{
    bool cancelled = false;
    _Database->setPostedEventObserver([](const Vuz::Message&) {});
    auto stop = [&cancelled] { return cancelled; };
    _Handler.reset();
    std::vector<std::string> seen;
    _Handler = std::make_unique<XmlContentHandler>("7", *_Database, stop);
    _Handler->setProgressObserver([&](const EvtProgressChanged& event) {
        seen.push_back(std::to_string(event.getCurrent()));
        if (event.getCurrent() == 19)
            cancelled = true;
    });
    EXPECT_FALSE(_Handler->parse(QByteArray::fromStdString(sharesBlock(100, 1, 100))));

    EXPECT_EQ((std::vector<std::string>{"0", "9", "19"}), seen); // nothing reported after the cancel
    EXPECT_EQ(19, count("shares"));
    EXPECT_FALSE(_Database->isTransactionOpen());
    EXPECT_EQ("Przetwarzanie przerwane", _Handler->errorString().toStdString());
}

TEST_F(XmlContentHandlerTest, FailedStoreIsRaisedAfterTheReaderAndRolledBack)
{
    _Database->query(__LINE__, "DROP TABLE shares;");
    EXPECT_THROW(read(sharesBlock(100, 1, 5)), DzException);
    EXPECT_FALSE(_Database->isTransactionOpen());
}

TEST_F(XmlContentHandlerTest, PreparationEmptiesTheTableEvenWithoutRows)
{
    ASSERT_TRUE(read("<DzData function_name=\"get_dividend_information_since\" item_number=\"1\">"
                     "<DzItem name=\"A\" amount=\"1.5\" in_dividend_date=\"2013-05-01\" "
                     "dividend_pay_out_date=\"2013-06-01\" agm_date=\"2013-04-01\"/></DzData>"));
    EXPECT_EQ(1, count("dividend_information"));
    ASSERT_TRUE(read("<DzData function_name=\"get_dividend_information_since\" item_number=\"0\"></DzData>"));
    EXPECT_EQ(0, count("dividend_information"));
}

TEST_F(XmlContentHandlerTest, UnknownFunctionsAndStrayItemsStoreNothing)
{
    ASSERT_TRUE(read("<r><DzItem name=\"X\" ticker=\"X\"/>"
                     "<DzData function_name=\"get_everything\" item_number=\"1\"><DzItem name=\"Y\"/></DzData>"
                     "<DzData function_name=\"GET_SHARES_LIST\" item_number=\"1\"><DzItem name=\"Z\"/></DzData></r>"));
    EXPECT_EQ(0, count("shares"));
    EXPECT_FALSE(_Database->isTransactionOpen());
    // The stray row is counted against a total of 0: one commit and one report.
    EXPECT_EQ("ParseXmlData 1/0", _Progress.at(0));
}

TEST_F(XmlContentHandlerTest, DecodesTheDocumentAsItsDeclarationSays)
{
    const QByteArray document =
        QTextCodec::codecForName("Windows-1250")
            ->fromUnicode(QString::fromUtf8("<?xml version=\"1.0\" encoding=\"windows-1250\"?>"
                                            "<DzData function_name=\"get_shares_list\" item_number=\"1\">"
                                            "<DzItem name=\"ŻÓŁW\" ticker=\"ZLW\"/></DzData>"));
    _Handler = std::make_unique<XmlContentHandler>("7", *_Database, XmlContentHandler::StopCheck());
    ASSERT_TRUE(_Handler->parse(document));
    EXPECT_EQ("ŻÓŁW", (*_Database->query(__LINE__, "SELECT name FROM shares;")->row(0))["name"]);
}

// End-of-day rows are read from the stream as they stand: entities decoded, UTF-8 names, a
// non-numeric field refused with a log line, and an earlier date of the same reply overwritten.
TEST_F(XmlContentHandlerTest, EodRowsAreStoredStraightFromTheReply)
{
    ASSERT_TRUE(read("<DzData function_name=\"get_shares_list\" item_number=\"2\">"
                     "<DzItem name=\"&#379;&#211;&#321;W &amp; S-KA\" ticker=\"ZLW\"/>"
                     "<DzItem name=\"A&quot;B\" ticker=\"AB\"/></DzData>"));
    LogFileCapture log;
    // One chunk: the overwrite finds the row of an earlier date within the same transaction.
    ASSERT_TRUE(read(eodBlock(100, eodItem("ZLW", "2013-05-16", "10.5") + eodItem("ZLW", "2013-05-17", "11.5")
                                     + eodItem("AB", "2013-05-17", "1,5") + eodItem("ZLW", "2013-05-16", "12.5"))));

    const DataTablePtr rows = _Database->query(
        __LINE__, "SELECT s.name AS name, q.date AS date, q.close AS close FROM shares_eod_quotations AS q "
                  "JOIN shares AS s ON s.id = q.idShare ORDER BY q.date;");
    ASSERT_EQ(2, rows->size());
    EXPECT_EQ("ŻÓŁW & S-KA", (*rows->row(0))["name"]);
    EXPECT_EQ("2013-05-16", (*rows->row(0))["date"]);
    EXPECT_EQ("12.5", (*rows->row(0))["close"]);
    EXPECT_EQ("11.5", (*rows->row(1))["close"]);
    std::vector<std::string> refused;
    for (const std::string& line : log.lines())
        if (line.find("Record refused") != std::string::npos)
            refused.push_back(line);
    ASSERT_EQ(1u, refused.size());
    EXPECT_NE(std::string::npos, refused[0].find("(storeShareEodQuotation): field 'close' is not a number: '1,5'"));
}

// Rows of instruments in turn, their names written with references or raw letters, sometimes in
// another form of the same text: each row goes to the instrument its own name and ticker name,
// and a name that differs from the previous row's only in its last letter finds no instrument.
TEST_F(XmlContentHandlerTest, EachRowIsStoredUnderTheNameItWrites)
{
    ASSERT_TRUE(read("<DzData function_name=\"get_shares_list\" item_number=\"2\">"
                     "<DzItem name=\"&#379;&#211;&#321;W &amp; S-KA\" ticker=\"ZLW\"/>"
                     "<DzItem name=\"A&quot;B\" ticker=\"AB\"/></DzData>"));
    auto row = [](const std::string& name, const std::string& ticker, const std::string& date) {
        return "<DzItem name=\"" + name + "\" ticker=\"" + ticker + "\" date=\"" + date
               + "\" open=\"1\" high=\"2\" low=\"0.5\" close=\"1.5\" volume=\"100\"/>\n";
    };
    const std::string zlw = "&#379;&#211;&#321;W &amp; S-KA";
    const std::string rows = row(zlw, "ZLW", "2013-05-16") + row(zlw, "ZLW", "2013-05-17")
                             + row("A&quot;B", "AB", "2013-05-16")
                             + row("&#x17B;&#xd3;&#x141;W &#38; S-KA", "ZLW", "2013-05-20")
                             + row("A&quot;B", "AB", "2013-05-17") + row("ŻÓŁW &amp; S-KA", "ZLW", "2013-05-21")
                             + row("A&quot;C", "AB", "2013-05-22") + row("A&quot;B", "AB", "2013-05-23");
    ASSERT_TRUE(read("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + eodBlock(8, rows)))
        << _Handler->errorString().toStdString();
    const DataTablePtr stored = _Database->query(
        __LINE__, "SELECT s.ticker || '|' || q.date AS bar FROM shares_eod_quotations AS q JOIN shares AS s "
                  "ON s.id = q.idShare ORDER BY s.ticker, q.date;");
    std::vector<std::string> bars;
    for (int i = 0; i < stored->size(); ++i)
        bars.push_back((*stored->row(i))["bar"]);
    const std::vector<std::string> expected = {"AB|2013-05-16",  "AB|2013-05-17",  "AB|2013-05-23", "ZLW|2013-05-16",
                                               "ZLW|2013-05-17", "ZLW|2013-05-20", "ZLW|2013-05-21"};
    EXPECT_EQ(expected, bars);
}

struct WrittenRowCase {
    const char* name;
    const char* codec; // the document's bytes; null: UTF-8 as written
    std::string document;
    std::string stored; // name|date|open|high|low|close|volume of the row of that date
};

// The rows of a reply come the way XML lets them be written: quoted either way, blanks around the
// "=", references by name, decimal or hexadecimal number, raw letters in either encoding, fields
// left out or empty, an element with content among comments. Each is stored as written.
TEST_F(XmlContentHandlerTest, RowsAreStoredAsWrittenWhateverTheirXmlForm)
{
    ASSERT_TRUE(read("<DzData function_name=\"get_shares_list\" item_number=\"2\">"
                     "<DzItem name=\"&#379;&#211;&#321;W &amp; S-KA\" ticker=\"ZLW\"/>"
                     "<DzItem name=\"A&quot;B\" ticker=\"AB\"/></DzData>"));
    const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const std::string w1250 = "<?xml version='1.0' encoding='windows-1250'?>\n";
    const std::string zlwBar = "\" open=\"1\" high=\"2\" low=\"0.5\" close=\"3\" volume=\"100\"/>";
    const std::vector<WrittenRowCase> cases = {
        {"single quotes, blanks around =, negative, zero and a volume past 2^32", nullptr,
         eodBlock(1, "<DzItem name = 'A&quot;B' ticker='AB'  date='2013-06-03' open='-1.25' high='0' low='-2' "
                     "close='0.0' volume='12345678901234' />"),
         "A\"B|2013-06-03|-1.25|0.0|-2.0|0.0|12345678901234"},
        {"volume left out, low empty", nullptr,
         eodBlock(1, "<DzItem name=\"A&quot;B\" ticker=\"AB\" date=\"2013-06-04\" open=\"1\" high=\"2\" low=\"\" "
                     "close=\"1.5\"/>"),
         "A\"B|2013-06-04|1.0|2.0||1.5|"},
        {"hexadecimal and decimal references", nullptr,
         eodBlock(1, "<DzItem name=\"&#x17B;&#xd3;&#x141;W &#38; S-KA\" ticker=\"ZLW\" date=\"2013-06-05" + zlwBar),
         "ŻÓŁW & S-KA|2013-06-05|1.0|2.0|0.5|3.0|100"},
        {"raw letters, UTF-8 declared", nullptr,
         utf8 + eodBlock(1, "<DzItem name=\"ŻÓŁW &amp; S-KA\" ticker=\"ZLW\" date=\"2013-06-06" + zlwBar),
         "ŻÓŁW & S-KA|2013-06-06|1.0|2.0|0.5|3.0|100"},
        {"raw letters, Windows-1250 declared", "Windows-1250",
         w1250 + eodBlock(1, "<DzItem name=\"ŻÓŁW &amp; S-KA\" ticker=\"ZLW\" date=\"2013-06-07" + zlwBar),
         "ŻÓŁW & S-KA|2013-06-07|1.0|2.0|0.5|3.0|100"},
        {"raw letters, no declaration", "Windows-1250",
         eodBlock(1, "\n <DzItem name=\"ŻÓŁW &amp; S-KA\" ticker=\"ZLW\" date=\"2013-06-10" + zlwBar + "\n"),
         "ŻÓŁW & S-KA|2013-06-10|1.0|2.0|0.5|3.0|100"},
        {"an element with content between comments", nullptr,
         eodBlock(1, "<!-- a <DzItem/> in a comment --><DzItem name=\"A&quot;B\" ticker=\"AB\" date=\"2013-06-11\" "
                     "open=\"1\" high=\"2\" low=\"0.5\" close=\"4\" volume=\"5\"></DzItem><!-- -->"),
         "A\"B|2013-06-11|1.0|2.0|0.5|4.0|5"},
        {"a \">\" inside a value", nullptr,
         eodBlock(1, "<DzItem ticker=\"AB\" note=\"a > b\" name=\"A&quot;B\" date=\"2013-06-12\" open=\"1\" high=\"2\" "
                     "low=\"0.5\" close=\"6\" volume=\"0\"/>"),
         "A\"B|2013-06-12|1.0|2.0|0.5|6.0|0"},
    };
    for (const WrittenRowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = c.codec ? QTextCodec::codecForName(c.codec)->fromUnicode(QString::fromStdString(c.document))
                                         : QByteArray::fromStdString(c.document);
        _Handler = std::make_unique<XmlContentHandler>("7", *_Database, XmlContentHandler::StopCheck());
        ASSERT_TRUE(_Handler->parse(bytes)) << _Handler->errorString().toStdString();
        const std::string date = c.stored.substr(c.stored.find('|') + 1, 10);
        const DataTablePtr rows = _Database->query(
            __LINE__, "SELECT s.name || '|' || q.date || '|' || q.open || '|' || q.high || '|' || q.low || '|' || "
                      "q.close || '|' || q.volume AS bar FROM shares_eod_quotations AS q JOIN shares AS s "
                      "ON s.id = q.idShare WHERE q.date = ?;", {date});
        ASSERT_EQ(1, rows->size());
        EXPECT_EQ(c.stored, (*rows->row(0))["bar"]);
    }
}

// The stored rows of a fixed reply, compared column by column with their type and exact value as
// the column's affinity makes them of the texts written: the same whether the rows are read straight
// from the bytes (a UTF-8 document), by the XML reader (an encoding the scanner leaves to it), or
// stored outside a transaction (a block that announces no items).
TEST_F(XmlContentHandlerTest, StoredRowsHoldTheTypesAndValuesTheReplyWrites)
{
    const std::string rows =
        "<DzItem name=\"A&quot;B\" ticker=\"AB\" date=\"2013-06-03\" open=\"10.25\" high=\" 11 \" low=\"9.5e0\" "
        "close=\"-0.125\" volume=\"12345678901234\"/>\n"
        "<DzItem name=\"&#379;&#211;&#321;W &amp; S-KA\" ticker=\"ZLW\" date=\"2013-06-04\" open=\"1\" high=\"2\" "
        "low=\"\" close=\"1.5\"/>\n"
        "<DzItem name='A&quot;B' ticker='AB' date='20130605' open='3' high='4' low='2' close='3.5' volume='100.0'/>\n";
    // Worked out by hand: FLOAT columns take reals (blanks around a number allowed), INTEGER takes
    // an integer, also of "100.0"; a date that reads as a number is one; the empty text and a
    // missing field stay the empty text.
    const std::vector<std::string> expected = {
        "integer:2|text:'2013-06-03'|real:10.25|real:11.0|real:9.5|real:-0.125|integer:12345678901234",
        "integer:1|text:'2013-06-04'|real:1.0|real:2.0|text:''|real:1.5|text:''",
        "integer:2|integer:20130605|real:3.0|real:4.0|real:2.0|real:3.5|integer:100",
    };
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"read from the bytes", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + eodBlock(3, rows)},
        {"read by the XML reader", "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\n" + eodBlock(3, rows)},
        {"stored outside a transaction", eodBlock(0, rows)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // A database of its own for each case.
        QTemporaryDir dir;
        _Handler.reset();
        _Database.reset();
        _Database = std::make_unique<QuotationDataServer>(dir.filePath("database.dat").toStdString(),
                                                          QuotationDataServer::Lifetime::Scoped);
        _Database->setPragmas();
        _Database->createSchema();
        ASSERT_TRUE(read("<DzData function_name=\"get_shares_list\" item_number=\"2\">"
                         "<DzItem name=\"&#379;&#211;&#321;W &amp; S-KA\" ticker=\"ZLW\"/>"
                         "<DzItem name=\"A&quot;B\" ticker=\"AB\"/></DzData>"));
        ASSERT_TRUE(read(c.second)) << _Handler->errorString().toStdString();
        const DataTablePtr stored = _Database->query(
            __LINE__, "SELECT typeof(idShare) || ':' || quote(idShare) || '|' || typeof(date) || ':' || quote(date) "
                      "|| '|' || typeof(open) || ':' || quote(open) || '|' || typeof(high) || ':' || quote(high) "
                      "|| '|' || typeof(low) || ':' || quote(low) || '|' || typeof(close) || ':' || quote(close) "
                      "|| '|' || typeof(volume) || ':' || quote(volume) AS bar FROM shares_eod_quotations ORDER BY id;");
        std::vector<std::string> bars;
        for (int i = 0; i < stored->size(); ++i)
            bars.push_back((*stored->row(i))["bar"]);
        EXPECT_EQ(expected, bars);
        _Handler.reset();
        _Database.reset();
    }
}

// A broken row is refused by the reader, which names its line, counting the rows before it: the
// line breaks between rows and those between the attributes of a row read straight from the bytes.
// A row that is not in the encoding the document declares is refused for that.
TEST_F(XmlContentHandlerTest, BrokenRowIsRefusedWithItsLine)
{
    struct Case {
        const char* name;
        std::string document;
        const char* line;
    };
    // The declaration that the reader is given in front of an undeclared document is line 1.
    const std::vector<Case> cases = {
        {"a row to a line: the broken row on line 4 of the document",
         "<DzData function_name=\"get_shares_list\" item_number=\"3\">\n<DzItem name=\"P\" ticker=\"P\"/>\n"
         "<DzItem name=\"Q\" ticker=\"Q\"/>\n<DzItem name=\"broken\" <<< />\n</DzData>",
         "(line 5, column"},
        {"the block 1, P 2-3, an empty line 4, Q 5-9, the broken row 10",
         "<DzData function_name=\"get_shares_list\" item_number=\"3\">\n<DzItem name=\"P\"\n ticker=\"P\"/>"
         "\n\n <DzItem\r\n name =\n\"Q\" ticker\n= 'Q'\n/>\n<DzItem name=\"broken\" <<< />\n</DzData>",
         "(line 11, column"},
        {"a row in Windows-1250 on line 5 of a document that declares UTF-8",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DzData function_name=\"get_shares_list\" item_number=\"3\">\n"
         "<DzItem name=\"P\" ticker=\"P\"/>\n<DzItem name=\"Q\" ticker=\"Q\"/>\n<DzItem name=\"ZAK\243ADY\" "
         "ticker=\"Z\"/>\n"
         "</DzData>",
         "Encountered incorrectly encoded content. (line 5, column"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _Database->query(__LINE__, "DELETE FROM shares;");
        EXPECT_FALSE(read(c.document));
        EXPECT_NE(std::string::npos, _Handler->errorString().toStdString().find(c.line))
            << _Handler->errorString().toStdString();
        // A block of three rows commits after each row: the two before the broken one stay.
        EXPECT_EQ(2, count("shares"));
    }
}

// A long run of rows followed by a fault or ended by a cancel: every row before it was stored when
// the reader met the fault or the cancel came, so what stays is what the commits and the cancel
// say, wherever in the run it happens and however the reply arrives. A block of 100 rows commits
// after rows 9, 19, ... 99; one of 600 after rows 60, 117, 170, 269, 311, 356, 399, 431, 469, 505,
// 539 and 571 (worked out from the progress rule by hand). A broken reply rolls back the rows after
// the last commit, a cancel commits them. Bytes that are no UTF-8 in a document that declares
// UTF-8 (a row or text written in Windows-1250) break it like any other fault, whether the rows
// are read straight from the bytes or by the XML reader: no row after them is stored.
TEST_F(XmlContentHandlerTest, RowsBeforeAFaultOrACancelAreStoredWhereverTheyStand)
{
    // A document type declaration leaves the whole document to the XML reader: no row is read
    // straight from the bytes.
    enum class Fault { None, BrokenRow, NotXmlText, NotUtf8Row, NotUtf8RowForTheReader, NotUtf8Text };
    struct Case {
        const char* name;
        int rows;
        Fault fault;
        int rowsBeforeFault;
        int cancelAtProgress; // 0: no cancel
        int stored;
    };
    const std::vector<Case> cases = {
        {"a broken row after 70 rows", 100, Fault::BrokenRow, 70, 0, 69},
        {"a broken row after 64 rows", 100, Fault::BrokenRow, 64, 0, 59},
        {"a broken row after 99 rows", 100, Fault::BrokenRow, 99, 0, 99},
        {"text that is not XML after 85 rows", 100, Fault::NotXmlText, 85, 0, 79},
        {"a row that is no UTF-8 after 70 rows", 100, Fault::NotUtf8Row, 70, 0, 69},
        {"a row that is no UTF-8 after 99 rows", 100, Fault::NotUtf8Row, 99, 0, 99},
        {"a row that is no UTF-8 after 70 rows, for the XML reader", 100, Fault::NotUtf8RowForTheReader, 70, 0, 69},
        {"text that is no UTF-8 after 85 rows", 100, Fault::NotUtf8Text, 85, 0, 79},
        {"a cancel at row 69", 100, Fault::None, 0, 69, 69},
        {"a cancel at row 89", 100, Fault::None, 0, 89, 89},
        {"a broken row after 256 rows", 600, Fault::BrokenRow, 256, 0, 170},
        {"a broken row after 300 rows", 600, Fault::BrokenRow, 300, 0, 269},
        {"a broken row after 512 rows", 600, Fault::BrokenRow, 512, 0, 505},
        {"text that is not XML after 520 rows", 600, Fault::NotXmlText, 520, 0, 505},
        {"a row that is no UTF-8 after 300 rows", 600, Fault::NotUtf8Row, 300, 0, 269},
        {"a cancel at row 311", 600, Fault::None, 0, 311, 311},
        {"a cancel at row 539", 600, Fault::None, 0, 539, 539},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool forTheReader = c.fault == Fault::NotUtf8RowForTheReader;
        const bool utf8 = c.fault == Fault::NotUtf8Row || c.fault == Fault::NotUtf8Text || forTheReader;
        std::string document = utf8 ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" : "";
        if (forTheReader)
            document += "<!DOCTYPE DzData>\n";
        document += "<DzData function_name=\"get_shares_list\" item_number=\"" + std::to_string(c.rows) + "\">\n";
        for (int i = 1; i <= c.rows; ++i) {
            if (i == c.rowsBeforeFault + 1) {
                if (c.fault == Fault::BrokenRow)
                    document += "<DzItem name=\"broken\" <<< />\n";
                else if (c.fault == Fault::NotXmlText)
                    document += "Q&A\n";
                else if (c.fault == Fault::NotUtf8Row || forTheReader) // "ZAKŁADY" in Windows-1250
                    document += "<DzItem name=\"ZAK\243ADY\" ticker=\"ZAK\"/>\n";
                else if (c.fault == Fault::NotUtf8Text)
                    document += "\243\323D\257\n"; // "ŁÓDŻ" in Windows-1250
            }
            document += "<DzItem name=\"SPOLKA" + std::to_string(i) + "\" ticker=\"S" + std::to_string(i) + "\"/>\n";
        }
        document += "</DzData>";
        std::vector<std::string> expected;
        for (int i = 1; i <= c.stored; ++i)
            expected.push_back("SPOLKA" + std::to_string(i));

        // Whole, byte by byte, and in pieces of the size a transfer hands over.
        for (int pieceSize : {0, 1, 512}) {
            SCOPED_TRACE("pieces of " + std::to_string(pieceSize));
            _Database->query(__LINE__, "DELETE FROM shares;");
            bool cancelled = false;
            _Handler = std::make_unique<XmlContentHandler>("7", *_Database, [&cancelled] { return cancelled; });
            _Handler->setProgressObserver([&](const EvtProgressChanged& event) {
                if (c.cancelAtProgress != 0 && event.getCurrent() == c.cancelAtProgress)
                    cancelled = true;
            });
            const QByteArray bytes = QByteArray::fromStdString(document);
            const int step = pieceSize > 0 ? pieceSize : bytes.size();
            for (int at = 0; at < bytes.size(); at += step)
                _Handler->feed(bytes.mid(at, step));
            EXPECT_FALSE(_Handler->end());
            std::vector<std::string> stored;
            const DataTablePtr names = _Database->query(__LINE__, "SELECT name FROM shares ORDER BY id;");
            for (int i = 0; i < names->size(); ++i)
                stored.push_back((*names->row(i))["name"]);
            EXPECT_EQ(expected, stored);
            EXPECT_FALSE(_Database->isTransactionOpen());
            if (utf8)
                EXPECT_NE(std::string::npos, _Handler->errorString().toStdString().find("incorrectly encoded"))
                    << _Handler->errorString().toStdString();
        }
    }
}

// A row that is not well-formed XML is refused as the whole reply is, whatever the form of the fault,
// the encoding the document declares (UTF-8 and Windows-1250, whose rows are read straight from the
// bytes, and another) and the pieces it comes in.
TEST_F(XmlContentHandlerTest, RowsThatAreNotXmlAreRefused)
{
    const char* const utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const char* const windows1250 = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>";
    const char* const latin2 = "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>";
    struct Case
    {
        const char* name;
        std::string row;
        std::vector<const char*> declarations; // "": none
    };
    const std::vector<const char*> any = {"", utf8, windows1250, latin2};
    const std::vector<Case> cases = {
        {"a byte that is no UTF-8", "<DzItem name=\"A\xFF\" ticker=\"A\"/>", {utf8}},
        {"a surrogate written in UTF-8", "<DzItem name=\"A\xED\xA0\x80\" ticker=\"A\"/>", {utf8}},
        {"a reference to no character", "<DzItem name=\"A&#0;\" ticker=\"A\"/>", any},
        {"an undeclared entity", "<DzItem name=\"A&nbsp;\" ticker=\"A\"/>", any},
        {"a name given twice", "<DzItem name=\"A\" ticker=\"A\" name=\"B\"/>", any},
        {"a < inside a value", "<DzItem name=\"A<B\" ticker=\"A\"/>", any},
        {"a name ending in a colon", "<DzItem name=\"A\" ticker=\"A\" x:=\"1\"/>", any},
        {"a name starting with a colon", "<DzItem name=\"A\" ticker=\"A\" :x=\"1\"/>", any},
        {"a name with two colons", "<DzItem name=\"A\" ticker=\"A\" a:b:c=\"1\"/>", any},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* declaration : c.declarations) {
            SCOPED_TRACE(declaration);
            const QByteArray document = QByteArray(declaration)
                + "<DzData function_name=\"get_shares_list\" item_number=\"1\">" + QByteArray::fromStdString(c.row)
                + "</DzData>";
            for (int pieceSize : {0, 1, 7}) {
                SCOPED_TRACE("pieces of " + std::to_string(pieceSize));
                _Database->query(__LINE__, "DELETE FROM shares;");
                _Handler = std::make_unique<XmlContentHandler>("7", *_Database, XmlContentHandler::StopCheck());
                const int step = pieceSize > 0 ? pieceSize : document.size();
                for (int at = 0; at < document.size(); at += step)
                    _Handler->feed(document.mid(at, step));
                EXPECT_FALSE(_Handler->end());
                EXPECT_EQ(0, count("shares"));
                EXPECT_FALSE(_Database->isTransactionOpen());
            }
        }
    }
}

// What a broken reply rolled back is not remembered: the same rows read again go in once each.
TEST_F(XmlContentHandlerTest, EodRowsOfARolledBackChunkAreStoredOnceWhenReadAgain)
{
    ASSERT_TRUE(read("<DzData function_name=\"get_shares_list\" item_number=\"1\">"
                     "<DzItem name=\"&#379;&#211;&#321;W &amp; S-KA\" ticker=\"ZLW\"/></DzData>"));
    // Days 1 to 9 are committed at the first progress point; 10 to 15 are rolled back.
    EXPECT_FALSE(read(eodBlock(100, eodDays(1, 15), false)));
    EXPECT_EQ(9, count("shares_eod_quotations"));

    ASSERT_TRUE(read(eodBlock(100, eodDays(1, 15))));
    EXPECT_EQ(15, count("shares_eod_quotations"));
    EXPECT_EQ("15.5", (*_Database->query(__LINE__, "SELECT close FROM shares_eod_quotations WHERE date = '2013-05-15';")
                          ->row(0))["close"]);
}

// ----- A reply read as it arrives -----

std::string dividendItem(const std::string& name, const std::string& amount)
{
    return "<DzItem name=\"" + name + "\" amount=\"" + amount + "\" in_dividend_date=\"2013-05-01\" "
           "dividend_pay_out_date=\"2013-06-01\" agm_date=\"2013-04-01\"/>";
}

std::string dividendBlock(const std::string& items)
{
    return "<DzData function_name=\"get_dividend_information_since\" item_number=\"3\">" + items + "</DzData>";
}

std::string rangeBlock(int itemNumber, const std::string& items)
{
    return "<DzData function_name=\"get_selected_share_eod_range\" item_number=\"" + std::to_string(itemNumber)
           + "\">" + items + "</DzData>";
}

// A database of its own, holding two shares, ten bars of one and two dividends.
class ReplyDatabase
{
public:
    ReplyDatabase(const QTemporaryDir& dir, const std::string& file)
        : _Server(dir.filePath(QString::fromStdString(file)).toStdString(), QuotationDataServer::Lifetime::Scoped)
    {
        _Server.setPragmas();
        _Server.createSchema();
        read("<DzData function_name=\"get_shares_list\" item_number=\"2\">"
             "<DzItem name=\"&#379;&#211;&#321;W &amp; S-KA\" ticker=\"ZLW\"/><DzItem name=\"A&quot;B\" ticker=\"AB\"/>"
             "</DzData>");
        read(eodBlock(10, eodDays(20, 29)));
        read(dividendBlock(dividendItem("STARA", "1.5") + dividendItem("DAWNA", "2")));
    }

    bool read(const std::string& document) { return readInPieces(QByteArray::fromStdString(document), 0, -1); }

    // The document fed in pieces of the size (0: whole) up to its first cut bytes (-1: all).
    bool readInPieces(const QByteArray& document, int pieceSize, int cut,
                      XmlContentHandler::Replacement replacement = {}, XmlContentHandler::StopCheck stop = {})
    {
        const QByteArray sent = cut < 0 ? document : document.left(cut);
        XmlContentHandler handler("7", _Server, std::move(stop));
        handler.setReplacement(std::move(replacement));
        if (pieceSize <= 0)
            handler.feed(sent);
        for (int at = 0; pieceSize > 0 && at < sent.size(); at += pieceSize)
            handler.feed(sent.mid(at, pieceSize));
        return handler.end();
    }

    // Every row the replies of these tests reach, one text per row.
    std::vector<std::string> contents()
    {
        std::vector<std::string> rows;
        for (const char* table : {"shares", "shares_eod_quotations", "dividend_information"}) {
            const DataTablePtr result = _Server.query(__LINE__, std::string("SELECT * FROM ") + table + " ORDER BY 1;");
            for (int i = 0; i < result->size(); ++i) {
                std::string text = table;
                for (int c = 0; c < result->columnCount(); ++c)
                    text += "|" + (*result->row(i))[c];
                rows.push_back(text);
            }
        }
        return rows;
    }

    int count(const std::string& table) { return rowCount(_Server, table); }
    QuotationDataServer& server() { return _Server; }

private:
    QuotationDataServer _Server;
};

struct PieceCase {
    const char* name;
    QByteArray document;
    const char* table;
    int rowsAfter; // rows of the table once the document is read
};

// Fed in pieces of any size, down to single bytes that split a character of the declared
// encoding, a reply stores exactly what it stores read at once.
TEST_F(XmlContentHandlerTest, ReplyFedInPiecesStoresWhatTheWholeReplyStores)
{
    const std::vector<PieceCase> cases = {
        {"list committed at its progress points", QByteArray::fromStdString(sharesBlock(100, 1, 100)), "shares", 102},
        {"grouped end-of-day", QByteArray::fromStdString(
             "<DzGroupedData item_number=\"2\" entries_number=\"15\">" + eodBlock(10, eodDays(1, 10))
             + eodBlock(5, eodItem("AB", "2013-05-02", "7.5") + eodItem("AB", "2013-05-03", "8.5")
                           + eodItem("AB", "2013-05-06", "9.5") + eodItem("AB", "2013-05-07", "1.5")
                           + eodItem("AB", "2013-05-08", "2.5"))
             + "</DzGroupedData>"), "shares_eod_quotations", 25},
        {"Windows-1250 declared", QTextCodec::codecForName("Windows-1250")->fromUnicode(QString::fromUtf8(
             "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"
             "<DzData function_name=\"get_shares_list\" item_number=\"2\">"
             "<DzItem name=\"ŻÓŁW ŚLĄSKI\" ticker=\"ZSL\"/><DzItem name=\"GĘŚ\" ticker=\"GES\"/></DzData>")),
         "shares", 4},
        {"UTF-8 declared, rows on lines of their own", QByteArray::fromStdString(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DzData function_name=\"get_shares_list\" item_number=\"2\">\n"
             "<DzItem name=\"ŻÓŁW ŚLĄSKI\" ticker=\"ZSL\"/>\n<DzItem name=\"GĘŚ &amp; KACZKA\" ticker=\"GES\"/>\n</DzData>\n"),
         "shares", 4},
        {"replacing block", QByteArray::fromStdString(dividendBlock(dividendItem("NOWA", "0.5") + dividendItem("ŁAD", "3")
                                                                    + dividendItem("INNA", "4"))),
         "dividend_information", 3},
        {"history before the oldest bar", QByteArray::fromStdString(rangeBlock(5, eodDays(13, 17))),
         "shares_eod_quotations", 15},
        {"script appended after the document",
         QByteArray::fromStdString(sharesBlock(3, 1, 3) + "<script type=\"text/javascript\">var a = 1 < 2;</script>\n"),
         "shares", 5},
    };
    _Database.reset(); // one data server at a time
    int file = 0;
    for (const PieceCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> wholeContents;
        {
            ReplyDatabase whole(_Dir, "whole" + std::to_string(++file) + ".dat");
            ASSERT_TRUE(whole.readInPieces(c.document, 0, -1));
            EXPECT_EQ(c.rowsAfter, whole.count(c.table));
            wholeContents = whole.contents();
        }
        for (int pieceSize : {1, 2, 7, 64, 1000}) {
            SCOPED_TRACE(pieceSize);
            ReplyDatabase pieces(_Dir, "pieces" + std::to_string(file) + "_" + std::to_string(pieceSize) + ".dat");
            ASSERT_TRUE(pieces.readInPieces(c.document, pieceSize, -1));
            EXPECT_EQ(wholeContents, pieces.contents());
            EXPECT_FALSE(pieces.server().isTransactionOpen());
        }
    }
}

// Names of every length around sixteen bytes, with a byte that matters just before, at or after a
// sixteenth byte: read whole and in pieces, each is stored as the XML reader reads it (a reference
// resolved, a tab made a blank, the other quote kept), and a byte the reader refuses refuses the
// reply wherever it stands.
TEST_F(XmlContentHandlerTest, ValuesOfAnyLengthAreReadWhateverBytesTheyHoldWhereverThoseStand)
{
    struct Inside {
        const char* name;
        std::string written;
        std::string read;
        bool refused;
    };
    const std::vector<Inside> insides = {
        {"plain letters", "", "", false},
        {"a reference", "&amp;", "&", false},
        {"a letter beyond ASCII", "\xC5\xBB", "\xC5\xBB", false},
        {"a tab", "\t", " ", false},
        {"the other quote", "'", "'", false},
        {"a less-than sign", "<", "", true},
        {"a control byte", "\x01", "", true},
    };
    _Database.reset(); // one data server at a time
    for (int pieceSize : {0, 1, 7}) {
        SCOPED_TRACE(pieceSize);
        ReplyDatabase database(_Dir, "values" + std::to_string(pieceSize) + ".dat");
        int row = 0;
        for (const Inside& inside : insides) {
            for (int before : {0, 14, 15, 16, 17, 31, 32}) {
                for (int after : {0, 1, 16}) {
                    SCOPED_TRACE(std::string(inside.name) + " after " + std::to_string(before) + " bytes, "
                                 + std::to_string(after) + " after it");
                    const std::string ticker = "T" + std::to_string(++row);
                    const std::string document =
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DzData function_name=\"get_shares_list\" "
                        "item_number=\"1\"><DzItem name=\"" + std::string(before, 'A') + inside.written
                        + std::string(after, 'B') + "\" ticker=\"" + ticker + "\"/></DzData>";
                    EXPECT_EQ(!inside.refused,
                              database.readInPieces(QByteArray::fromStdString(document), pieceSize, -1));
                    const DataTablePtr stored =
                        database.server().query(__LINE__, "SELECT name FROM shares WHERE ticker = ?;", {ticker});
                    if (inside.refused) {
                        EXPECT_EQ(0, stored->size());
                        continue;
                    }
                    ASSERT_EQ(1, stored->size());
                    EXPECT_EQ(std::string(before, 'A') + inside.read + std::string(after, 'B'),
                              (*stored->row(0))["name"]);
                }
            }
        }
    }
}

// A block that replaces a table, or fills the history before the oldest bar, lands whole: a reply
// cut at any point is refused and leaves the database as it was; another block of the same reply
// read before the cut lands with it or not at all.
TEST_F(XmlContentHandlerTest, ReplyCutAtAnyPieceOfABlockThatMustLandWholeChangesNothing)
{
    const std::vector<std::pair<const char*, std::string>> documents = {
        {"dividends", dividendBlock(dividendItem("NOWA", "0.5") + dividendItem("INNA", "4") + dividendItem("TRZECIA", "1"))},
        {"history before the oldest bar", rangeBlock(15, eodDays(5, 19))},
        {"grouped with a list after the replacing block",
         "<DzGroupedData item_number=\"2\" entries_number=\"4\">" + dividendBlock(dividendItem("NOWA", "0.5"))
             + sharesBlock(3, 1, 3) + "</DzGroupedData>"},
    };
    _Database.reset(); // one data server at a time
    ReplyDatabase database(_Dir, "cut.dat");
    const std::vector<std::string> before = database.contents();
    for (const auto& document : documents) {
        SCOPED_TRACE(document.first);
        const QByteArray bytes = QByteArray::fromStdString(document.second);
        for (int cut = 0; cut < bytes.size(); cut += 5) {
            SCOPED_TRACE(cut);
            EXPECT_FALSE(database.readInPieces(bytes, 5, cut));
            ASSERT_EQ(before, database.contents());
            ASSERT_FALSE(database.server().isTransactionOpen());
        }
    }
}

// A cancel in the middle of a replacing block keeps the old rows, where an append-only block keeps
// what it committed (CancelKeepsTheRowsStoredSoFar).
TEST_F(XmlContentHandlerTest, CancelInsideAReplacingBlockKeepsTheOldRows)
{
    _Database.reset(); // one data server at a time
    ReplyDatabase database(_Dir, "cancel.dat");
    const std::vector<std::string> before = database.contents();
    int rows = 0;
    XmlContentHandler handler("7", database.server(), [&rows] { return rows >= 2; });
    handler.setProgressObserver([&rows](const EvtProgressChanged& event) { rows = event.getCurrent(); });
    EXPECT_FALSE(handler.parse(QByteArray::fromStdString(
        dividendBlock(dividendItem("NOWA", "0.5") + dividendItem("INNA", "4") + dividendItem("TRZECIA", "1")))));
    EXPECT_EQ("Przetwarzanie przerwane", handler.errorString().toStdString());
    EXPECT_EQ(before, database.contents());
    EXPECT_FALSE(database.server().isTransactionOpen());
}

// A reply that replaces an instrument's stored history: read to its end, its rows are all the
// instrument keeps; cut anywhere, stopped after its first row, or without a row, it changes nothing.
TEST_F(XmlContentHandlerTest, ReplacingReplyTakesThePlaceOfTheHistoryOnlyWhenReadToItsEnd)
{
    _Database.reset(); // one data server at a time
    ReplyDatabase database(_Dir, "replace.dat");
    QuotationDataServer& server = database.server();
    // The other share's bar must survive every case.
    ASSERT_TRUE(database.read(eodBlock(1, eodItem("AB", "2013-05-20", "7.5"))));
    const std::vector<std::string> before = database.contents();
    const XmlContentHandler::Replacement replaceZlw = [](QuotationDataServer& db) {
        db.deleteEodQuotations("ŻÓŁW & S-KA", "ZLW", "shrs");
    };
    const QByteArray reply = QByteArray::fromStdString(
        eodBlock(2, eodItem("ZLW", "2013-05-28", "8.25") + eodItem("ZLW", "2013-05-31", "9.75")));

    for (int cut = 0; cut < reply.size(); cut += 7) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(database.readInPieces(reply, 7, cut, replaceZlw));
        ASSERT_EQ(before, database.contents());
    }
    // Looked at once the block has begun and after each row: stopped with the first row in.
    int checks = 0;
    EXPECT_FALSE(database.readInPieces(reply, 0, -1, replaceZlw, [&checks] { return ++checks >= 2; }));
    EXPECT_EQ(before, database.contents());
    EXPECT_TRUE(database.readInPieces(QByteArray::fromStdString(eodBlock(0, "")), 0, -1, replaceZlw));
    EXPECT_EQ(before, database.contents());
    EXPECT_FALSE(server.isTransactionOpen());

    ASSERT_TRUE(database.readInPieces(reply, 0, -1, replaceZlw));
    const DataTablePtr rows = server.query(
        __LINE__, "SELECT s.ticker, q.date, q.close FROM shares_eod_quotations q JOIN shares s ON s.id = q.idShare "
                  "ORDER BY s.ticker, q.date;");
    std::vector<std::string> texts;
    for (int i = 0; i < rows->size(); ++i)
        texts.push_back((*rows->row(i))[0] + " " + (*rows->row(i))[1] + " " + (*rows->row(i))[2]);
    EXPECT_EQ((std::vector<std::string>{"AB 2013-05-20 7.5", "ZLW 2013-05-28 8.25", "ZLW 2013-05-31 9.75"}), texts);
    EXPECT_FALSE(server.isTransactionOpen());
}

// ----- Database fixes read from a fix list -----

struct FixListCase {
    const char* name;
    std::string items;
    std::string fixNumber; // db_fix_number afterwards; empty when none was recorded
    std::string close;     // of ZLW on 2013-05-20 afterwards
    int subfilters;        // WIG20 kept (1) or removed (0)
};

// The fixes of a list build on one another: after one that fails, the rest wait for the next run,
// which asks again from the failed one on (db_fix_number stays at the last applied fix).
TEST_F(XmlContentHandlerTest, FailedFixHoldsTheLaterFixesOfItsListBack)
{
    _Database.reset(); // one data server at a time
    const std::string settings = _Dir.filePath("settings.dat").toStdString();
    sqlite3* file = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(settings.c_str(), &file));
    sqlite3_exec(file, "CREATE TABLE options ( id INTEGER PRIMARY KEY, name TEXT, value TEXT );", nullptr, nullptr,
                 nullptr);
    sqlite3_close(file);

    const std::string zlw = "name=\"&#379;&#211;&#321;W &amp; S-KA\" source=\"shrs\" date=\"2013-05-20\"";
    const std::string badClose = "<DzItem id=\"1\" fix_type=\"update_eod_entry\" " + zlw + " close=\"n/a\"/>";
    const std::string goodClose = "<DzItem id=\"1\" fix_type=\"update_eod_entry\" " + zlw + " close=\"12.25\"/>";
    const std::string removeSubfilter = "<DzItem id=\"2\" fix_type=\"remove_subfilter\" name=\"WIG20\" source=\"shrs\"/>";
    const std::string badSecond = "<DzItem id=\"2\" fix_type=\"update_eod_entry\" " + zlw + " close=\"1,5\"/>";
    const std::string removeThird = "<DzItem id=\"3\" fix_type=\"remove_subfilter\" name=\"WIG20\" source=\"shrs\"/>";
    const std::vector<FixListCase> cases = {
        {"the first fails", badClose + removeSubfilter, "", "20.5", 1},
        {"the second fails", goodClose + badSecond + removeThird, "1", "12.25", 1},
        {"all apply", goodClose + removeSubfilter, "2", "12.25", 0},
    };
    for (const FixListCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ReplyDatabase database(dir, "fixes.dat");
        auto options = std::make_shared<ApplicationOptions>(settings);
        database.server().setDatabaseFixOptions(options);
        database.server().query(__LINE__, "INSERT INTO subfilters( name, source ) VALUES( 'WIG20', 'shrs' );");

        LogFileCapture log;
        ASSERT_TRUE(database.read("<DzData function_name=\"get_database_fix_list\" item_number=\"3\">" + c.items
                                  + "</DzData>"));
        options->load();
        EXPECT_EQ(c.fixNumber, options->textOrEmpty("db_fix_number"));
        EXPECT_EQ(c.close, (*database.server().query(__LINE__, "SELECT close FROM shares_eod_quotations "
                                                               "WHERE date = '2013-05-20';")->row(0))["close"]);
        EXPECT_EQ(c.subfilters, database.count("subfilters"));
        EXPECT_FALSE(database.server().isTransactionOpen());

        sqlite3_open(settings.c_str(), &file);
        sqlite3_exec(file, "DELETE FROM options;", nullptr, nullptr, nullptr);
        sqlite3_close(file);
    }
}

} // namespace
