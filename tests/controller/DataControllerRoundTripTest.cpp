#include "UserDataFixture.h"

#include "model/PortfolioOperation.h"
#include "model/StopLoss.h"
#include "model/TakeProfit.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <gmock/gmock.h>

#include <random>

using ::testing::ElementsAre;

namespace Dazorez {
namespace Testing {
namespace {

// Every user table with the ids of its own rows left out; the references to instruments,
// portfolios and sets stay, since both databases give those the same ids.
const std::vector<std::string>& userContent()
{
    static const std::vector<std::string> statements = {
        "SELECT name, display_name, use_cash FROM portfolios ORDER BY name;",
        "SELECT idPortfolio, idShare, price, amount, commission, notes, date, source FROM portfolios_operations "
        "ORDER BY 1, 2, 7, 4, 3;",
        "SELECT idPortfolio, idShare, amount, average_price, commission, first_operation FROM shares_in_portfolios "
        "ORDER BY 1, 2;",
        "SELECT idPortfolio, idShare, source, activation_limit, amount, commission, date, notes FROM stop_loss_list "
        "ORDER BY 1, 2;",
        "SELECT idPortfolio, idShare, source, activation_limit, amount, commission, date, notes FROM take_profit_list "
        "ORDER BY 1, 2;",
        "SELECT idPortfolio, date, type, value, description, tax FROM cash_operations ORDER BY 1, 2, 3;",
        "SELECT idPortfolio, idShare, source, type, date, expression, action, is_activated, notes FROM alerts "
        "ORDER BY 1, 2, 4;",
        "SELECT name, display_name FROM shares_set ORDER BY name;",
        "SELECT idSharesSet, idShare, source FROM shares_in_set ORDER BY 1, 3, 2;",
        "SELECT idUser, name, tag, note FROM users_notes ORDER BY name, tag;",
        "SELECT idShare, source, owner, type, interval FROM user_markers ORDER BY idShare, source, type;",
        "SELECT m.type, p.x, p.y FROM user_marker_ctrl_points p JOIN user_markers m ON m.id = p.idUserMarker "
        "ORDER BY m.type, p.id;",
        "SELECT m.type, p.name, p.value FROM user_marker_parameters p JOIN user_markers m ON m.id = p.idUserMarker "
        "ORDER BY m.type, p.name;",
    };
    return statements;
}

boost::gregorian::date day(const char* text)
{
    return boost::gregorian::from_simple_string(text);
}

class UserDataRoundTripTest : public UserDataTest
{
protected:
    void fill()
    {
        const std::string mine = _Server->addPortfolio("Mój portfel", "");
        _Server->setPortfolioUseCash(mine, true);
        _Server->createSet("Banki");
        auto op = [&](const std::string& portfolio, int type, const char* name, const char* ticker, const char* source,
                      float price, int amount, const char* date) {
            _Server->addPortfolioOperation(std::make_shared<PortfolioOperation>(type, portfolio, name, ticker, price,
                                                                                amount, 2.5f, "uwagi ł", day(date),
                                                                                source),
                                           false);
        };
        op("#default", 0, "KGHM", "KGH", "shrs", 100.5f, 30, "2011-01-03");
        op("#default", 1, "KGHM", "KGH", "shrs", 110.0f, 10, "2011-02-03");
        op(mine, 0, "ATOMAN", "ATO", "ncon", 1.25f, 1000, "2011-03-03");
        op(mine, 0, "ETFW20L", "", "etf", 80.0f, 5, "2011-03-04");
        _Server->addStopLoss(std::make_shared<StopLoss>(mine, "ATOMAN", "ATO", 1.0f, 1000, 1.0f, day("2011-03-05"),
                                                        "ncon", false, false, false, "sl", false),
                             false, false);
        _Server->addTakeProfit(std::make_shared<TakeProfit>("#default", "KGHM", "KGH", 150.0f, 20, 3.0f,
                                                            day("2011-03-06"), "shrs", false, false, false, "tp",
                                                            false),
                               false, false);
        _Server->addCashOperation(mine, 5000.0f, 0.0f, "payment", "2011-01-01", "wpłata", false);
        _Server->addCashOperation(mine, 120.0f, 19.0f, "dividend", "2011-06-01", "dywidenda", false);
        _Server->addAlert("#default", "KGHM", "KGH", "shrs", "user", "2011-01-05", "price >= 120.00", true, true, false,
                          false, "alarm", false);
        _Server->addAlert(mine, "ETFW20L", "", "etf", "sl", "2011-01-06", "price <= 70.00", true, false, true, false,
                          "", true);
        _Server->addAlert(mine, "FW20M24", "", "futr", "tp", "2011-01-07", "price >= 3000.00", false, false, false,
                          true, "", false);
        _Server->addToSet("#watch", "KGHM", "KGH", "shrs", false);
        _Server->addToSet("#watch", "FW20M24", "", "futr", false);
        _Server->addToSet(_Server->setNameByDisplayName("Banki"), "WIG20", "", "inds", false);
        _Server->saveUserNote("#default", "general_notes", "", "Linia 1\nLinia 2 – ąę");
        _Server->saveUserNote("#default", "stock_notes", "KGHM", "");
        _Db->exec("INSERT INTO user_markers( idShare, owner, type, interval, source ) VALUES( 1, -1, 'trend', -1, "
                  "'shrs' ), ( 1, -1, 'hline', -2, 'inds' );"
                  "INSERT INTO user_marker_ctrl_points( idUserMarker, x, y ) VALUES( 1, '2011-01-03', 100.5 ), "
                  "( 1, '2011-02-03', 110.25 ), ( 2, '2011-01-04', 2600 );"
                  "INSERT INTO user_marker_parameters( idUserMarker, name, value ) VALUES( 1, 'color', '#123456' ), "
                  "( 2, 'note_text', 'Zażółć \"x\"' );");
    }

    std::vector<std::vector<std::string>> content()
    {
        std::vector<std::vector<std::string>> tables;
        for (const std::string& statement : userContent())
            tables.push_back(rows(statement));
        return tables;
    }

    // A fresh database with the same instruments, portfolios and sets, as the import dialog leaves it.
    void replaceWithFreshDatabase(const std::vector<std::string>& portfolios, const std::vector<std::string>& sets)
    {
        _Progress.reset();
        _Controller.reset();
        _Db.reset();
        _Server.reset();
        ASSERT_TRUE(_Fresh.isValid());
        // A file of its own each time: a test may start afresh more than once.
        const std::string path = (_Fresh.path() + "/database" + QString::number(++_FreshCount) + ".dat").toStdString();
        _Path = path;
        _Server = std::make_unique<QuotationDataServer>(path, QuotationDataServer::Lifetime::Scoped);
        _Server->setPragmas();
        _Server->createSchema();
        _Db = std::make_unique<RawDatabase>(path);
        seedInstruments(*_Server);
        for (const std::string& name : portfolios)
            _Server->addPortfolio(name, "");
        for (const std::string& name : sets)
            _Server->createSet(name);
        _Controller = std::make_unique<DataController>(*_Server, _Workspace);
        _Progress = std::make_unique<ProgressRecorder>(*_Controller);
    }

    QTemporaryDir _Fresh;
    int _FreshCount = 0;
    std::string _Path; // of the database replaceWithFreshDatabase made last
};

TEST_F(UserDataRoundTripTest, AnExportOfEverythingImportsIntoAnEqualDatabase)
{
    fill();
    _Workspace.setParam("ta_interval", "week");
    const auto before = content();
    ASSERT_EQ(before[1].size(), 4u); // the fixture really holds content
    const auto exported = _Controller->exportUserData(UserDataSections::all(), 4);

    replaceWithFreshDatabase({"Mój portfel"}, {"Banki"});
    ASSERT_TRUE(_Controller->importXmlData(exported.first, UserDataSections::all()));
    const auto after = content();
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << userContent()[i];
    EXPECT_TRUE(boxTexts().empty());
}

// Importing one's own export again, with nothing cleared first, adds nothing: no operation, cash
// entry, alert, set member or chart object twice.
TEST_F(UserDataRoundTripTest, ImportingTheDatabasesOwnExportAgainAddsNothing)
{
    fill();
    const auto before = content();
    const QString exported = _Controller->exportUserData(UserDataSections::all(), 4).first;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(_Controller->importXmlData(exported, UserDataSections::all()));
        const auto after = content();
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(after[i], before[i]) << userContent()[i];
    }
    EXPECT_TRUE(boxTexts().empty());

    // An entry that differs in one thing it records is another entry.
    const struct
    {
        const char* from;
        const char* to;
        const char* table;
    } edits[] = {
        {"= 120.00", "= 121.00", "alerts"},
        {"notes=\"alarm\"", "notes=\"alarm 2\"", "alerts"},
        {"description=\"wpłata\"", "description=\"wpłata 2\"", "cash_operations"},
        {"value=\"#123456\"", "value=\"#654321\"", "user_markers"},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.from);
        QString changed = exported;
        ASSERT_TRUE(changed.contains(QString::fromUtf8(edit.from)));
        changed.replace(QString::fromUtf8(edit.from), QString::fromUtf8(edit.to));
        const std::vector<std::string> counted = rows(std::string("SELECT count(*) FROM ") + edit.table + ";");
        ASSERT_TRUE(_Controller->importXmlData(changed, UserDataSections::all()));
        EXPECT_NE(rows(std::string("SELECT count(*) FROM ") + edit.table + ";"), counted);
    }
    EXPECT_EQ(rows("SELECT count(*) FROM alerts;"), std::vector<std::string>{"5"});
    EXPECT_EQ(rows("SELECT count(*) FROM cash_operations;"), std::vector<std::string>{"3"});
    EXPECT_EQ(rows("SELECT count(*) FROM user_markers;"), std::vector<std::string>{"3"});
    EXPECT_EQ(rows("SELECT count(*) FROM portfolios_operations;"), std::vector<std::string>{"4"});
}

// Equal entries within one document (two equal buys of a day) are each stored once: the import
// takes the document's count of them, not one.
TEST_F(UserDataRoundTripTest, EqualEntriesOfOneDocumentAreAllStoredOnce)
{
    fill();
    _Server->addPortfolioOperation(std::make_shared<PortfolioOperation>(0, "#default", "KGHM", "KGH", 100.5f, 30, 2.5f,
                                                                        "uwagi ł", day("2011-01-03"), "shrs"),
                                   false);
    const std::string mine = _Server->getPortfolioName("Mój portfel");
    _Server->addCashOperation(mine, 5000.0f, 0.0f, "payment", "2011-01-01", "wpłata", false);
    _Server->addAlert("#default", "KGHM", "KGH", "shrs", "user", "2011-01-05", "price >= 120.00", true, true, false,
                      false, "alarm", false);
    const auto before = content();
    ASSERT_EQ(before[1].size(), 5u);
    ASSERT_EQ(before[5].size(), 3u);
    ASSERT_EQ(before[6].size(), 4u);
    const QString exported = _Controller->exportUserData(UserDataSections::all(), 4).first;

    replaceWithFreshDatabase({"Mój portfel"}, {"Banki"});
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(_Controller->importXmlData(exported, UserDataSections::all()));
        const auto after = content();
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(after[i], before[i]) << userContent()[i];
    }
}

// Every cut and every altered byte of a full document either imports nothing or a part of it.
TEST_F(UserDataRoundTripTest, DamagedDocumentsEndAsNothingOrAPartialImport)
{
    fill();
    const QString full = _Controller->exportUserData(UserDataSections::all(), 1).first;
    replaceWithFreshDatabase({"Mój portfel"}, {"Banki"});
    (*_Boxes)->setDefaultAnswer(false);
    const auto total = [&] {
        int rowsNow = 0;
        for (const std::string& statement : userContent())
            rowsNow += static_cast<int>(rows(statement).size());
        return rowsNow;
    };
    std::vector<QString> variants;
    for (int cut = 0; cut < full.size(); cut += 23)
        variants.push_back(full.left(cut));
    const QChar replacements[] = {'<', '"', '>', 'x', '-', QChar(0x0105), '&', '0'};
    for (int at = 40, i = 0; at < full.size(); at += 29, ++i) {
        QString altered = full;
        altered[at] = replacements[i % 8];
        variants.push_back(altered);
    }
    for (const QString& text : variants) {
        const int rowsBefore = total();
        QDomDocument document;
        const bool wellFormed = document.setContent(text, false);
        bool result = false;
        EXPECT_NO_THROW(result = _Controller->importXmlData(text, UserDataSections::all()));
        if (!wellFormed) {
            EXPECT_FALSE(result);
            EXPECT_EQ(total(), rowsBefore);
        }
    }
}

// Whatever the reader takes from a document, the program's own export of it included, it writes
// back into a document that reads into the same content: the documents are the program's exports,
// cut, doubled and sprinkled with what a hand-edited or damaged file may hold.
TEST_F(UserDataRoundTripTest, WhateverAnImportTakesIsExportedAndImportedBackTheSame)
{
    fill();
    _Server->saveUserNote("#default", "odd", "t", "a <b> & \"c\" ]]> \r\n\tkoniec");
    const std::string seed = _Controller->exportUserData(UserDataSections::all(), 1).first.toStdString();
    const std::string pieces[] = {"&#xFFFF;", "&#x1FFFF;", "&#xd;", "&#x9;", "&amp;", "&lt;", "\x01", "\x1f",
                                  "\xEF\xBF\xBF", "\xB3", "ł", "\"", "<", ">", "]]>", " ", "=\"", "/>", "-", "0",
                                  "9", "Nieznany", "Domyślny", "KGHM", "BRAK"};
    std::mt19937 random(51);
    (*_Boxes)->setDefaultAnswer(false);
    int accepted = 0;
    for (int round = 0; round < 160; ++round) {
        std::string text = seed;
        const int edits = 1 + static_cast<int>(random() % 2);
        for (int edit = 0; edit < edits; ++edit) {
            const std::size_t at = random() % (text.size() + 1);
            switch (random() % 4) {
            case 0: text.insert(at, pieces[random() % (sizeof pieces / sizeof pieces[0])]); break;
            case 1: text.insert(at, 1, static_cast<char>(random() % 256)); break;
            case 2: text.erase(at, random() % 8); break;
            default: text.insert(at, text.substr(at, random() % 60)); break;
            }
        }
        replaceWithFreshDatabase({"Mój portfel"}, {"Banki"});
        if (!_Controller->importXmlData(QString::fromUtf8(text.data(), static_cast<int>(text.size())),
                                        UserDataSections::all()))
            continue;
        ++accepted;
        const auto first = content();
        const QString written = _Controller->exportUserData(UserDataSections::all(), 1).first;
        replaceWithFreshDatabase({"Mój portfel"}, {"Banki"});
        ASSERT_TRUE(_Controller->importXmlData(written, UserDataSections::all())) << text;
        const auto second = content();
        for (std::size_t i = 0; i < first.size(); ++i)
            ASSERT_EQ(second[i], first[i]) << userContent()[i] << "\n" << text;
    }
    EXPECT_GT(accepted, 20);
}

// ---- Each export format back into an empty store ----

// One way the program's own data travels: written out of the filled database and read into a fresh
// one; compared are the statements of the lists the format carries.
struct RoundTrip
{
    const char* format;
    std::vector<std::string> compared;
    bool carriesCash;
};

class ExportFormatRoundTripTest : public UserDataRoundTripTest
{
protected:
    // Two holdings that a split and a reverse split by 3 converted, a sale after the split, a stop
    // loss, a take profit and cash beyond what single precision holds to the grosz:
    //   KGHM: buy 100 at 10.00 (commission 5.00), split 1:3 -> 300 at 3.333...; 30 sold at 4.00.
    //   PKNORLEN: buy 100 at 10.00 (commission 4.00), merged 3:1 -> 33 (33.33 rounded) at 30.3030...
    // Each converted buy cost 1,000.00 before its split and does after it.
    void fillWithSplits()
    {
        const auto trade = [&](int type, const char* name, const char* ticker, float price, int amount,
                               float commission, const char* date, const char* notes) {
            ASSERT_FALSE(_Server
                             ->addPortfolioOperation(
                                 std::make_shared<PortfolioOperation>(type, "#default", name, ticker, price, amount,
                                                                      commission, notes, day(date), "shrs"),
                                 false)
                             .empty());
        };
        const auto split = [&](int type, const char* name, const char* ticker, const char* date) {
            _Server->addPortfolioOperation(
                std::make_shared<PortfolioOperation>(type, "#default", name, ticker, 3, day(date), "shrs"), false);
        };
        _Server->setPortfolioUseCash("#default", true);
        trade(PortfolioOperation::Buy, "KGHM", "KGH", 10.0f, 100, 5.0f, "2011-01-03", "pierwszy zakup");
        trade(PortfolioOperation::Buy, "PKNORLEN", "PKN", 10.0f, 100, 4.0f, "2011-01-04", "");
        split(PortfolioOperation::Split, "KGHM", "KGH", "2011-02-01");
        split(PortfolioOperation::Resplit, "PKNORLEN", "PKN", "2011-02-02");
        trade(PortfolioOperation::Sell, "KGHM", "KGH", 4.0f, 30, 2.0f, "2011-03-01", "po podziale");
        _Server->addStopLoss(std::make_shared<StopLoss>("#default", "KGHM", "KGH", 3.1, 270, 1.5, day("2011-03-05"),
                                                        "shrs", false, false, false, "sl", false),
                             false, false);
        _Server->addTakeProfit(std::make_shared<TakeProfit>("#default", "PKNORLEN", "PKN", 35.55, 33, 2.25,
                                                            day("2011-03-06"), "shrs", false, false, false, "tp",
                                                            false),
                               false, false);
        _Server->addCashOperation("#default", 1234567.89, 0.0, "payment", "2011-01-01", "wpłata", false);
        _Server->addCashOperation("#default", 123.45, 19.0, "dividend", "2011-06-01", "dywidenda", false);
    }

    // The hand figures: the converted rows at their full price, which at the stored precision
    // still make 1,000.00 (300 x 3.33333333333333 and 33 x 30.3030303030303 are 999.999999999999).
    void expectHandFigures(bool withCash)
    {
        const std::string kghm = "SELECT amount, price, commission, notes, date FROM portfolios_operations "
                                 "WHERE idShare = ( SELECT id FROM shares WHERE name = ";
        EXPECT_THAT(rows(kghm + "'KGHM' ) ORDER BY date;"),
                    ElementsAre("300|3.33333333333333|5.0|Akcje zakupione w tej transakcji zostały podzielone/scalone|"
                                "2011-01-03",
                                "-30|4.0|2.0|po podziale|2011-03-01"));
        EXPECT_THAT(rows(kghm + "'PKNORLEN' ) ORDER BY date;"),
                    ElementsAre("33|30.3030303030303|4.0|Akcje zakupione w tej transakcji zostały podzielone/scalone|"
                                "2011-01-04"));
        EXPECT_THAT(rows("SELECT printf( '%.2f', amount * price ) FROM portfolios_operations WHERE amount > 0;"),
                    ElementsAre("1000.00", "1000.00"));
        EXPECT_THAT(rows("SELECT amount FROM shares_in_portfolios ORDER BY idShare;"), ElementsAre("270", "33"));
        EXPECT_THAT(rows("SELECT activation_limit, amount, commission FROM stop_loss_list;"),
                    ElementsAre("3.1|270|1.5"));
        EXPECT_THAT(rows("SELECT activation_limit, amount, commission FROM take_profit_list;"),
                    ElementsAre("35.55|33|2.25"));
        if (withCash)
            EXPECT_THAT(rows("SELECT type, printf( '%.2f', value ), tax FROM cash_operations ORDER BY date;"),
                        ElementsAre("payment|1234567.89|0.0", "dividend|123.45|19.0"));
    }
};

TEST_F(ExportFormatRoundTripTest, EachFormatImportsIntoAnEmptyStoreAsItWasStored)
{
    const std::vector<std::string> everyList = {
        "SELECT idPortfolio, idShare, price, amount, commission, notes, date, source FROM portfolios_operations "
        "ORDER BY 1, 2, 7, 4, 3;",
        "SELECT idPortfolio, idShare, amount, average_price, commission, first_operation FROM shares_in_portfolios "
        "ORDER BY 1, 2;",
        "SELECT idPortfolio, idShare, source, activation_limit, amount, commission, date, notes FROM stop_loss_list "
        "ORDER BY 1, 2;",
        "SELECT idPortfolio, idShare, source, activation_limit, amount, commission, date, notes FROM take_profit_list "
        "ORDER BY 1, 2;",
        "SELECT idPortfolio, date, type, value, description, tax FROM cash_operations ORDER BY 1, 2, 3;",
        "SELECT name, display_name, use_cash FROM portfolios ORDER BY name;",
    };
    // Another installation's database gives its first portfolio's operations and orders, the
    // orders without notes (what it copies is in its own Part of the program).
    const std::vector<std::string> otherDatabaseLists = {
        everyList[0],
        everyList[1],
        "SELECT idPortfolio, idShare, source, activation_limit, amount, commission, date FROM stop_loss_list "
        "ORDER BY 1, 2;",
        "SELECT idPortfolio, idShare, source, activation_limit, amount, commission, date FROM take_profit_list "
        "ORDER BY 1, 2;",
    };
    const RoundTrip trips[] = {
        {"portfolio file", everyList, true},
        {"user data", everyList, true},
        {"another installation's database", otherDatabaseLists, false},
    };
    for (const RoundTrip& trip : trips) {
        SCOPED_TRACE(trip.format);
        replaceWithFreshDatabase({}, {});
        fillWithSplits();
        expectHandFigures(true);
        std::vector<std::vector<std::string>> before;
        for (const std::string& statement : trip.compared)
            before.push_back(rows(statement));
        const std::string stored = _Path;
        const std::string format = trip.format;
        QString text;
        if (format == "portfolio file")
            text = _Controller->exportPortfolios(true, true, true, true, 4, "#default").first;
        else if (format == "user data")
            text = _Controller->exportUserData(UserDataSections::all(), 4).first;

        replaceWithFreshDatabase({}, {});
        ASSERT_NE(_Path, stored);
        if (format == "portfolio file") {
            const QDomDocument document = parse(text);
            _Controller->importPortfolios(document.documentElement().firstChildElement("Portfolios"), true, true, true,
                                          true, 0, 100, 100, "Domyślny");
        } else if (format == "user data") {
            ASSERT_TRUE(_Controller->importXmlData(text, UserDataSections::all()));
        } else {
            ASSERT_TRUE(_Controller->importFromDatabase(stored, false, true, true, true));
        }
        for (std::size_t i = 0; i < trip.compared.size(); ++i)
            EXPECT_EQ(rows(trip.compared[i]), before[i]) << trip.compared[i];
        expectHandFigures(trip.carriesCash);
        EXPECT_TRUE(boxTexts().empty());
    }
}

// Moving a holding to another portfolio keeps a split's price whole too.
TEST_F(ExportFormatRoundTripTest, MovingAConvertedHoldingKeepsItsPriceWhole)
{
    fillWithSplits();
    const std::string to = _Server->addPortfolio("Cel", "");
    _Server->moveShareToPortfolio("#default", to, "PKNORLEN", "PKN", "shrs");
    EXPECT_THAT(rows("SELECT o.amount, o.price, printf( '%.2f', o.amount * o.price ) FROM portfolios_operations o "
                     "JOIN portfolios p ON p.id = o.idPortfolio WHERE p.name = '"
                     + to + "';"),
                ElementsAre("33|30.3030303030303|1000.00"));
}

} // namespace
} // namespace Testing
} // namespace Dazorez
