#include "PortfolioFixture.h"

#include "support/MessageBoxRecorder.h"
#include "support/LogFileCapture.h"
#include "model/PortfolioManager.h"
#include "utilities/DzException.h"

#include <gmock/gmock.h>

using namespace Dazorez;
using namespace Dazorez::Testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

std::vector<std::string> boxTexts(const MessageBoxRecorder& recorder)
{
    std::vector<std::string> texts;
    for (const SystemMessageBoxContent& box : recorder.boxes())
        texts.push_back(box.text);
    return texts;
}

} // namespace

// ---- Records, look-ups and the portfolio list ----

TEST_F(PortfolioTest, LooksPortfoliosUpByNameDisplayNameAndId)
{
    EXPECT_THAT(column(_Server->getPortfolios(), "name"), ElementsAre("#bossa_shares", "#default"));
    const std::string id = _Server->getPortfolioId("#default");
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(column(_Server->getPortfolioById(id), "name"), std::vector<std::string>{"#default"});
    EXPECT_EQ(_Server->getPortfolioDisplayName("#default"), "Domyślny");
    EXPECT_EQ(_Server->getPortfolioName("Domyślny"), "#default");
    EXPECT_TRUE(_Server->portfolioDisplayNameExists("Domyślny"));
    EXPECT_FALSE(_Server->portfolioDisplayNameExists("Inny"));
    EXPECT_EQ(_Server->getPortfolioId("none"), "");
    EXPECT_EQ(_Server->getPortfolioDisplayName("none"), "");
    EXPECT_EQ(_Server->getPortfolioName("none"), "");
}

TEST_F(PortfolioTest, UseCashIsTrueOnlyForTheExactStoredText)
{
    struct Case
    {
        const char* stored;
        bool expected;
    };
    for (const Case& c : {Case{"FALSE", false}, Case{"true", false}, Case{"TRUE", true}}) {
        _Server->query(__LINE__, std::string("UPDATE portfolios SET use_cash = '") + c.stored + "' WHERE name = '#default';");
        EXPECT_EQ(_Server->getPortfolioUseCash("#default"), c.expected) << c.stored;
    }
    EXPECT_FALSE(_Server->getPortfolioUseCash("none"));
    _Server->setPortfolioUseCash("#default", false);
    EXPECT_EQ(scalar("SELECT use_cash FROM portfolios WHERE name = '#default';"), "FALSE");
    _Server->setPortfolioUseCash("#default", true);
    EXPECT_TRUE(_Server->getPortfolioUseCash("#default"));
}

TEST_F(PortfolioTest, NewPortfolioIsNamedUserAndTheHighestIdPlusOne)
{
    recordEvents();
    _Server->query(__LINE__, "INSERT INTO portfolios( id, name, display_name, owner ) VALUES( 7, 'x7', 'X7', -1 );");
    EXPECT_EQ(_Server->addPortfolio("Emerytura", ""), "user8");
    EXPECT_EQ(scalar("SELECT owner FROM portfolios WHERE name = 'user8';"), "-1");
    EXPECT_EQ(scalar("SELECT display_name FROM portfolios WHERE name = 'user8';"), "Emerytura");
    EXPECT_THAT(_Posted, ElementsAre("EvtPortfoliosListChanged"));

    // Removing the highest gives its name out again; the id itself is never reused.
    const std::string removedId = _Server->getPortfolioId("user8");
    _Server->removePortfolio("user8");
    EXPECT_EQ(_Server->addPortfolio("Druga", ""), "user8");
    EXPECT_NE(_Server->getPortfolioId("user8"), removedId);

    _Posted.clear();
    EXPECT_EQ(_Server->addPortfolio("Kopia", "#default"), "");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM portfolios WHERE display_name = 'Kopia';"), "0");
    EXPECT_THAT(_Posted, IsEmpty());

    _Server->query(__LINE__, "DELETE FROM portfolios;");
    EXPECT_EQ(_Server->addPortfolio("Pusty", ""), "");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM portfolios;"), "0");
}

TEST_F(PortfolioTest, NamesAreStoredAsEnteredWhateverQuotesTheyHold)
{
    const std::string name = "O'Neil \"x\"; DROP TABLE portfolios; --";
    EXPECT_EQ(_Server->addPortfolio(name, ""), "user3");
    EXPECT_EQ(_Server->getPortfolioName(name), "user3");
    _Server->renamePortfolio(name, name + "'");
    EXPECT_EQ(_Server->getPortfolioDisplayName("user3"), name + "'");

    const std::string notes = "kupione \"na dołku\"; 'tanio'";
    const std::string id = _Server->addPortfolioOperation(
        operation(0, 10, 5.0f, 1.0f, "2024-01-02", "user3", "KGHM", "KGH", "shrs", notes), false);
    EXPECT_EQ((*_Server->getPortfolioOperation(id)->row(0))["notes"], notes);
}

TEST_F(PortfolioTest, RenameChangesEveryRowWithTheOldDisplayNameAndAnnouncesIt)
{
    _Server->query(__LINE__, "INSERT INTO portfolios( name, display_name, owner ) VALUES( 'a', 'Stary', -1 ), "
                             "( 'b', 'Stary', -1 );");
    recordEvents();
    _Server->renamePortfolio("Stary", "Nowy");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM portfolios WHERE display_name = 'Nowy';"), "2");
    _Server->renamePortfolio("Brak", "Cokolwiek");
    EXPECT_THAT(_Posted, ElementsAre("EvtPortfoliosListChanged", "EvtPortfoliosListChanged"));
}

TEST_F(PortfolioTest, RemovingAPortfolioLeavesNoInstructionAlertOrCashOperationBehind)
{
    const std::string user = _Server->addPortfolio("Konto", "");
    const std::string pid = _Server->getPortfolioId(user);
    const std::string other = _Server->getPortfolioId("#default");
    buy(10, 5.0f, 1.0f, "2024-01-02", user);
    _Server->query(__LINE__, "INSERT INTO cash_operations( idPortfolio, date, type, value, description ) VALUES( " + pid
                                 + ", '2024-01-01', 'payment', 100, '' );"
                                   "INSERT INTO alerts( idPortfolio, idShare, source, type, date, expression, action, "
                                   "notes ) VALUES( " + pid + ", 1, 'shrs', 'sl', '2024-01-03', 'price <= 4.00', '', '' ), "
                                   "( " + pid + ", 2, 'shrs', 'user', '2024-01-03', 'price >= 9.00', '', '' ), "
                                   "( " + other + ", 2, 'shrs', 'user', '2024-01-03', 'price >= 9.00', '', '' );"
                                   "INSERT INTO stop_loss_list( idPortfolio, idShare, source, activation_limit, amount, "
                                   "commission, date, idAlert ) VALUES( " + pid + ", 1, 'shrs', 4, 10, 1, '2024-01-03', 1 );"
                                   "INSERT INTO take_profit_list( idPortfolio, idShare, source, activation_limit, amount, "
                                   "commission, date ) VALUES( " + pid + ", 1, 'shrs', 9, 10, 1, '2024-01-03' );");
    recordEvents();
    _Server->removePortfolio(user);

    EXPECT_EQ(_Server->getPortfolioId(user), "");
    for (const char* table : {"shares_in_portfolios", "stop_loss_list", "take_profit_list", "cash_operations", "alerts"}) {
        EXPECT_EQ(scalar(std::string("SELECT COUNT(*) FROM ") + table + " WHERE idPortfolio = " + pid + ";"), "0")
            << table;
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM alerts;"), "1");
    // The operations stay, out of reach: the id is never given to another portfolio.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM portfolios_operations WHERE idPortfolio = " + pid + ";"), "1");
    EXPECT_THAT(_Posted, ElementsAre("EvtAlertsListChanged(" + user + ")", "EvtPortfoliosListChanged"));
}

TEST_F(PortfolioTest, ManagerKeepsEveryPortfolioByNameAndDisplayName)
{
    _Server->addPortfolio("Emerytura", "");
    PortfolioManager manager;
    manager.loadPortfolios(*_Server);
    EXPECT_EQ(manager.portfolios().size(), 3u);
    ASSERT_TRUE(manager.getPortfolio("user3"));
    EXPECT_EQ(manager.getPortfolio("user3")->getDisplayName(), "Emerytura");
    EXPECT_EQ(manager.getPortfolio("user3")->getOwner(), -1);
    EXPECT_EQ(manager.getPortfolioByDisplayName("Domyślny")->getName(), "#default");
    EXPECT_FALSE(manager.getPortfolio("none"));
}

// ---- Storing operations and the holding ----

TEST_F(PortfolioTest, HoldingFollowsBuysAndSells)
{
    struct Step
    {
        int type;
        int amount;
        float price;
        const char* date;
        bool holdingExists;
        int amountHeld;
        double average;
        double commission;
        const char* firstOperation;
    };
    const Step steps[] = {
        {0, 10, 5.0f, "2024-01-02", true, 10, 5.0, 1.0, "2024-01-02"},
        {0, 10, 7.0f, "2024-01-03", true, 20, 6.0, 2.0, "2024-01-02"},
        {1, 5, 8.0f, "2024-01-04", true, 15, 6.0, 1.5, "2024-01-02"},
        {1, 15, 8.0f, "2024-01-05", false, 0, 0, 0, ""},
        {0, 4, 9.0f, "2024-01-06", true, 4, 9.0, 1.0, "2024-01-06"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.date);
        const std::string id = _Server->addPortfolioOperation(operation(step.type, step.amount, step.price, 1.0f, step.date), true);
        ASSERT_FALSE(id.empty());
        EXPECT_EQ((*_Server->getPortfolioOperation(id)->row(0))["amount"],
                  std::to_string(step.type == 0 ? step.amount : -step.amount));
        const StoredHolding held = holding();
        ASSERT_EQ(held.exists, step.holdingExists);
        if (!held.exists)
            continue;
        EXPECT_EQ(held.amount, step.amountHeld);
        EXPECT_DOUBLE_EQ(held.averagePrice, step.average);
        EXPECT_DOUBLE_EQ(held.commission, step.commission);
        EXPECT_EQ(held.firstOperation, step.firstOperation);
    }
}

// Operations added before the last one of the history (as a second import of the same file adds
// them) are checked and make the holding as the whole history read in date order does, worked
// by hand below.
TEST_F(PortfolioTest, OperationsAddedBeforeTheLastOneMakeTheHoldingOfTheDateOrder)
{
    struct Step
    {
        int type;
        int amount;
        float price;
        const char* date;
        bool stored;
        int amountHeld;
        double average;
        double commission;
        const char* firstOperation;
    };
    const Step steps[] = {
        {0, 10, 5.0f, "2024-01-10", true, 10, 5.0, 1.0, "2024-01-10"},
        // Before it: (10 x 7 + 10 x 5) / 20.
        {0, 10, 7.0f, "2024-01-05", true, 20, 6.0, 2.0, "2024-01-05"},
        // Between them: the sale takes half the commission of the 10 held then; then (10 x 5 + 5 x 7) / 15.
        {1, 5, 8.0f, "2024-01-07", true, 15, 85.0 / 15.0, 1.5, "2024-01-05"},
        // Before that sale: the two sales empty the holding, and the last buy begins it anew.
        {1, 5, 8.0f, "2024-01-06", true, 10, 5.0, 1.0, "2024-01-10"},
        // After the sale of that day: 10, 5, -1 before the buy of the 10th, so refused.
        {1, 6, 8.0f, "2024-01-06", false, 10, 5.0, 1.0, "2024-01-10"},
        // The same on the 10th, after its buy: 10 held.
        {1, 6, 8.0f, "2024-01-10", true, 4, 5.0, 0.4, "2024-01-10"},
        // Between the sale of the 7th, which emptied the holding, and the buy of the 10th: it begins
        // the holding, (2 x 6 + 10 x 5) / 12, and the sale of 6 takes half of the commission of 2.
        {0, 2, 6.0f, "2024-01-08", true, 6, 62.0 / 12.0, 1.0, "2024-01-08"},
    };
    ScopedMessageBoxRecorder boxes;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.date);
        const std::string id = _Server->addPortfolioOperation(operation(step.type, step.amount, step.price, 1.0f, step.date), true);
        EXPECT_EQ(step.stored, !id.empty());
        const StoredHolding held = holding();
        ASSERT_TRUE(held.exists);
        EXPECT_EQ(held.amount, step.amountHeld);
        EXPECT_NEAR(held.averagePrice, step.average, 1e-5);
        EXPECT_NEAR(held.commission, step.commission, 1e-5);
        EXPECT_EQ(held.firstOperation, step.firstOperation);
    }
    EXPECT_EQ(1u, boxes->boxes().size());
}

TEST_F(PortfolioTest, KeepsTheStoredNumberTexts)
{
    const std::string id = buy(10, 12.345f, 1.0f, "2024-01-02");
    EXPECT_EQ((*_Server->getPortfolioOperation(id)->row(0))["price"], "12.35");
    // The first buy gives the holding its own price; a recomputation starts from the stored 12.35.
    EXPECT_EQ(holding().averageText, "12.34500027");
    _Server->editPortfolioOperation(id, operation(0, 10, 12.35f, 1.0f, "2024-01-02", "#default", "KGHM", "KGH", "shrs",
                                                  "tylko notatka"),
                                    false);
    EXPECT_EQ(holding().averageText, "12.35000038");
}

TEST_F(PortfolioTest, RefusesToSellWhatIsNotHeld)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, const char*>> before; // amount (negative sells), date
        int sold;
        const char* date;
        const char* box;
    };
    const Case cases[] = {
        {"no holding", {}, 5, "2024-01-05",
         "Nie można sprzedać 5 akcji spółki \"KGHM\": w portfelu jest ich 0. Operacja nie została zapisana."},
        {"closed holding", {{10, "2024-01-02"}, {-10, "2024-01-03"}}, 1, "2024-01-05",
         "Nie można sprzedać 1 akcji spółki \"KGHM\": w portfelu jest ich 0. Operacja nie została zapisana."},
        {"more than held", {{10, "2024-01-02"}}, 11, "2024-01-05",
         "Nie można sprzedać 11 akcji spółki \"KGHM\": w portfelu jest ich 10. Operacja nie została zapisana."},
        {"dated before a sale that needs the units", {{10, "2024-01-02"}, {-6, "2024-01-10"}}, 5, "2024-01-05",
         "Nie można sprzedać 5 akcji spółki \"KGHM\": w portfelu jest ich 4. Operacja nie została zapisana."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _Server->removePortfolioOperations("#default");
        for (const auto& [amount, date] : c.before)
            amount > 0 ? buy(amount, 5.0f, 0.0f, date) : sell(-amount, 5.0f, 0.0f, date);
        const std::vector<std::string> before = operations();
        const StoredHolding held = holding();
        ScopedMessageBoxRecorder boxes;
        recordEvents();
        _Posted.clear();
        EXPECT_EQ(_Server->addPortfolioOperation(operation(1, c.sold, 6.0f, 1.0f, c.date), true), "");
        EXPECT_EQ(operations(), before);
        EXPECT_EQ(holding().amount, held.amount);
        EXPECT_EQ(holding().exists, held.exists);
        EXPECT_THAT(boxTexts(*boxes), ElementsAre(c.box));
        EXPECT_THAT(_Posted, IsEmpty());
    }
}

TEST_F(PortfolioTest, UnknownInstrumentOrPortfolioStoresNothingAndPostsNothing)
{
    ScopedMessageBoxRecorder boxes;
    recordEvents();
    EXPECT_EQ(_Server->addPortfolioOperation(operation(0, 1, 1.0f, 0.0f, "2024-01-02", "#default", "BRAK", "BRK"), true), "");
    EXPECT_EQ(_Server->addPortfolioOperation(operation(0, 1, 1.0f, 0.0f, "2024-01-02", "nieznany"), true), "");
    EXPECT_THAT(boxTexts(*boxes),
                ElementsAre("Nie odnaleziono spółki: \"BRAK\" w bazie danych. Nie może ona zostać dodana do portfela.",
                            "Nie odnaleziono portfela \"nieznany\" w bazie danych. Spółka nie może zostać do niego "
                            "dodana."));
    EXPECT_THAT(_Posted, IsEmpty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM portfolios_operations;"), "0");

    // A type that is no operation stores nothing, but the event still goes out.
    EXPECT_EQ(_Server->addPortfolioOperation(operation(7, 1, 1.0f, 0.0f, "2024-01-02"), true), "");
    EXPECT_THAT(_Posted, ElementsAre("EvtPortfolioContentChanged(#default)"));
}

TEST_F(PortfolioTest, HoldsEveryKindOfInstrument)
{
    struct Case
    {
        const char* name;
        const char* ticker;
        const char* source;
    };
    for (const Case& c : {Case{"ATOMAN", "ATO", "ncon"}, Case{"ETFW20L", "", "etf"}, Case{"FW20M24", "", "futr"}}) {
        ASSERT_FALSE(_Server->addPortfolioOperation(operation(0, 3, 2.0f, 0.0f, "2024-01-02", "#default", c.name,
                                                              c.ticker, c.source), false).empty()) << c.source;
        EXPECT_EQ(holding("#default", "1", c.source).amount, 3) << c.source;
        EXPECT_TRUE(_Server->isInPortfolio("#default", c.name, c.ticker, c.source));
    }
    EXPECT_FALSE(_Server->isInPortfolio("#default", "KGHM", "KGH", "shrs"));
    EXPECT_FALSE(_Server->isInPortfolio("#default", "KGHM", "KGH", "inds"));
}

// ---- Transactions and events ----

TEST_F(PortfolioTest, AFailedHoldingUpdateLeavesNoOperationBehind)
{
    buy(10, 5.0f, 1.0f, "2024-01-02");
    _Server->query(__LINE__, "CREATE TRIGGER refuse BEFORE UPDATE ON shares_in_portfolios "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    recordEvents();
    EXPECT_THROW(_Server->addPortfolioOperation(operation(0, 10, 7.0f, 1.0f, "2024-01-03"), true), DzException);
    EXPECT_EQ(operations().size(), 1u);
    EXPECT_EQ(holding().amount, 10);
    EXPECT_THAT(_Posted, IsEmpty());
    EXPECT_FALSE(_Server->isTransactionOpen());
}

TEST_F(PortfolioTest, EventsArePostedOnlyAfterTheCommit)
{
    buy(10, 5.0f, 1.0f, "2024-01-02");
    RawDatabase other(databasePath());
    std::vector<std::string> seen;
    _Server->setPostedEventObserver([&](const Vuz::Message& event) {
        seen.push_back(describeEvent(event) + " open=" + (_Server->isTransactionOpen() ? "1" : "0") + " amount="
                       + other.scalar("SELECT amount FROM shares_in_portfolios;"));
    });
    _Server->addPortfolioOperation(operation(1, 4, 6.0f, 1.0f, "2024-01-03"), true);
    EXPECT_THAT(seen, ElementsAre("EvtPortfolioContentChanged(#default) open=0 amount=6"));
}

TEST_F(PortfolioTest, WritesInsideTheCallersTransactionGoWithIt)
{
    _Server->beginTransaction();
    buy(10, 5.0f, 1.0f, "2024-01-02");
    sell(3, 5.0f, 1.0f, "2024-01-03");
    EXPECT_TRUE(_Server->isTransactionOpen());
    _Server->rollbackTransaction();
    EXPECT_TRUE(operations().empty());
    EXPECT_FALSE(holding().exists);

    // A failing write inside it undoes only itself.
    _Server->beginTransaction();
    buy(10, 5.0f, 1.0f, "2024-01-02");
    _Server->query(__LINE__, "CREATE TRIGGER refuse BEFORE UPDATE ON shares_in_portfolios "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    EXPECT_THROW(sell(3, 5.0f, 1.0f, "2024-01-03"), DzException);
    _Server->endTransaction();
    EXPECT_EQ(operations().size(), 1u);
    EXPECT_EQ(holding().amount, 10);
}

// ---- Operation queries ----

TEST_F(PortfolioTest, OperationQueriesKeepDateThenStorageOrder)
{
    const std::string a = buy(10, 5.0f, 0.0f, "2024-01-05");
    const std::string b = buy(10, 5.0f, 0.0f, "2024-01-02");
    const std::string c = sell(5, 5.0f, 0.0f, "2024-01-05");
    const std::string d = buy(1, 5.0f, 0.0f, "2024-02-01");
    EXPECT_THAT(column(_Server->getShareOperations("KGHM", "KGH", "#default", "shrs"), "id"), ElementsAre(b, a, c, d));
    EXPECT_THAT(column(_Server->getShareOperationsSince("KGHM", "KGH", "#default", "2024-01-05", "shrs"), "id"),
                ElementsAre(a, c, d));
    EXPECT_THAT(column(_Server->getShareOperationsBetween("#default", "KGHM", "KGH", "shrs", "2024-01-03", "2024-01-31"),
                       "id"),
                ElementsAre(a, c));
    EXPECT_THAT(column(_Server->getShareOperationsBetween("#default", "KGHM", "KGH", "shrs", "", ""), "id"),
                ElementsAre(b, a, c, d));
    EXPECT_THAT(column(_Server->getPortfolioOperationsBetween("#default", "2024-01-01", "2024-01-05"), "id"),
                ElementsAre(b, a, c));
    EXPECT_THAT(column(_Server->getPortfolioOperationsSince("#default", "2024-01-06"), "id"), ElementsAre(d));
    EXPECT_EQ(_Server->getFirstPortfolioOperationDate("#default"), "2024-01-02");
    EXPECT_EQ(_Server->getFirstPortfolioOperationDate("#bossa_shares"), "");
    EXPECT_EQ(_Server->getPortfolioOperationCount("#default"), 4);
    EXPECT_EQ(_Server->getShareOperations("BRAK", "", "#default", "shrs")->size(), 0);
    EXPECT_EQ(_Server->getShareOperations("KGHM", "KGH", "nieznany", "shrs")->size(), 0);
}

TEST_F(PortfolioTest, UnitsHeldOnADateCountThatDay)
{
    buy(10, 5.0f, 0.0f, "2024-01-02");
    sell(4, 5.0f, 0.0f, "2024-01-05");
    _Server->query(__LINE__, "INSERT INTO portfolios_operations( idPortfolio, idShare, price, amount, commission, date, "
                             "source ) SELECT id, 1, 1, 100, 0, '1988-12-31', 'shrs' FROM portfolios WHERE name = '#default';");
    struct Case
    {
        const char* date;
        const char* units;
    };
    for (const Case& c : {Case{"2024-01-01", "0"}, Case{"2024-01-04", "10"}, Case{"2024-01-05", "6"}})
        EXPECT_EQ(_Server->getAmountAtDate("KGHM", "KGH", "#default", "shrs", c.date), c.units) << c.date;
    EXPECT_EQ(_Server->getAmountAtDate("BRAK", "", "#default", "shrs", "2024-01-05"), "0");
}

TEST_F(PortfolioTest, InstrumentListsAreOrderedByNameAcrossKinds)
{
    _Server->query(__LINE__, "INSERT INTO shares( name, ticker ) VALUES( 'ABC', 'ABC' );"
                             "INSERT INTO etf( name ) VALUES( 'ABD' );"
                             "INSERT INTO futures( name, type ) VALUES( 'AAA', 'F' );"
                             "INSERT INTO newconnect_shares( name, ticker ) VALUES( 'ABC', 'ABN' );");
    auto add = [this](const char* name, const char* ticker, const char* source) {
        _Server->addPortfolioOperation(operation(0, 1, 1.0f, 0.0f, "2024-01-02", "#default", name, ticker, source), false);
    };
    add("ABD", "", "etf");
    add("AAA", "", "futr");
    add("ABC", "ABN", "ncon");
    add("ABC", "ABC", "shrs");
    const DataTablePtr held = _Server->getPortfolioInstruments("#default");
    EXPECT_THAT(column(held, "name"), ElementsAre("AAA", "ABC", "ABC", "ABD"));
    EXPECT_THAT(column(held, "ticker"), ElementsAre("", "ABC", "ABN", ""));
    EXPECT_THAT(column(held, "source"), ElementsAre("futr", "shrs", "ncon", "etf"));
    add("ABC", "ABC", "shrs");
    EXPECT_THAT(column(_Server->getTradedInstruments("#default"), "name"), ElementsAre("ABC", "ABC", "ABC", "ABD"));
}

TEST_F(PortfolioTest, SellResultIsMatchedAgainstTheBuysSinceThePositionWasLastEmpty)
{
    const std::string firstBuy = buy(100, 10.0f, 5.0f, "2024-01-02");
    buy(100, 12.0f, 6.0f, "2024-01-03");
    const std::string sale = sell(150, 15.0f, 9.0f, "2024-01-04");
    EXPECT_FLOAT_EQ(_Server->getSellOperationResult(sale), 633.0f);
    EXPECT_FLOAT_EQ(_Server->getSellOperationResult(firstBuy), 0.0f);

    sell(50, 15.0f, 0.0f, "2024-01-05");
    buy(10, 20.0f, 1.0f, "2024-01-06");
    const std::string later = sell(10, 25.0f, 2.0f, "2024-01-07");
    EXPECT_FLOAT_EQ(_Server->getSellOperationResult(later), 10 * 25.0f - (10 * 20.0f + 1.0f + 2.0f));
}

TEST_F(PortfolioTest, BrokerOrdersAreLinkedToTheirOperations)
{
    const std::string id = buy(1, 1.0f, 0.0f, "2024-01-02", "#bossa_shares");
    EXPECT_EQ(_Server->getBossaTransactionPortfolio("ord'1")->size(), 0);
    _Server->addBossaTransactionPortfolio("ord'1", id);
    const DataTablePtr link = _Server->getBossaTransactionPortfolio("ord'1");
    ASSERT_EQ(link->size(), 1);
    EXPECT_EQ((*link->row(0))["idPortfolioOp"], id);
}

// ---- Splits ----

TEST_F(PortfolioTest, SplitConvertsHoldingAndTheBuysStillHeld)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, float>> history; // amounts (negative sells) with prices, on consecutive days
        int type;
        int ratio;
        std::vector<std::string> operationsAfter; // amount|price|commission|date
        std::vector<std::string> records;         // before|after
        int held;
    };
    const Case cases[] = {
        {"never sold", {{100, 10.0f}}, 2, 2, {"200|5.0|5.0|2024-01-01"}, {"100|200"}, 200},
        {"30 sold before",
         {{100, 10.0f}, {-30, 11.0f}},
         2,
         2,
         {"30|10.0|1.5|2024-01-01", "140|5.0|3.5|2024-01-01", "-30|11.0|5.0|2024-01-02"},
         {"70|140"},
         140},
        // The converted price is kept whole (900.00 / 33), as SQLite prints a real.
        {"reverse of 100 at 9", {{100, 9.0f}}, 3, 3, {"33|27.2727272727273|5.0|2024-01-01"}, {"100|33"}, 33},
        {"two open buys, the earlier first",
         {{10, 4.0f}, {20, 6.0f}},
         2,
         3,
         {"30|1.33333333333333|5.0|2024-01-01", "60|2.0|5.0|2024-01-02"},
         {"10|30", "20|60"},
         90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _Server->removePortfolioOperations("#default");
        _Server->query(__LINE__, "DELETE FROM portfolios_split_operations;");
        int day = 1;
        for (const auto& [amount, price] : c.history) {
            const std::string date = "2024-01-0" + std::to_string(day++);
            amount > 0 ? buy(amount, price, 5.0f, date) : sell(-amount, price, 5.0f, date);
        }
        EXPECT_EQ(_Server->addPortfolioOperation(split(c.type, c.ratio, "2024-01-09"), true), "");
        EXPECT_EQ(operations(), c.operationsAfter);
        std::vector<std::string> records;
        for (const std::string& r : RawDatabase(databasePath()).rows(
                 "SELECT before, after FROM portfolios_split_operations ORDER BY id;"))
            records.push_back(r);
        EXPECT_EQ(records, c.records);
        EXPECT_EQ(holding().amount, c.held);
        EXPECT_EQ(std::to_string(c.held), _Server->getAmountAtDate("KGHM", "KGH", "#default", "shrs", "2024-01-09"));
    }
}

TEST_F(PortfolioTest, SplitNotesAndRecordsAreListedAndRemovable)
{
    buy(100, 10.0f, 5.0f, "2024-01-02");
    sell(30, 11.0f, 1.0f, "2024-01-03");
    _Server->addPortfolioOperation(split(2, 2, "2024-01-04"), false);
    const DataTablePtr rows = _Server->getShareOperations("KGHM", "KGH", "#default", "shrs");
    EXPECT_EQ((*rows->row(0))["notes"],
              "Ta transakcja została podzielona na dwie części na potrzeby podziału/scalenia. Poprzednia ilość to: 100");
    EXPECT_EQ((*rows->row(1))["notes"], "Ta transakcja została wydzielona na potrzeby podziału/scalenia.");

    const DataTablePtr records = _Server->getSplitOperations("#default");
    ASSERT_EQ(records->size(), 1);
    EXPECT_EQ((*records->row(0))["name"], "KGHM");
    EXPECT_EQ((*records->row(0))["before"], "70");
    EXPECT_EQ((*records->row(0))["after"], "140");
    EXPECT_EQ((*records->row(0))["date"], "2024-01-04");

    recordEvents();
    _Server->removeSplitOperation("#default", (*records->row(0))["id"]);
    EXPECT_EQ(_Server->getSplitOperations("#default")->size(), 0);
    EXPECT_EQ(operations().size(), 3u);
    EXPECT_THAT(_Posted, ElementsAre("EvtPortfolioOperationListChanged(#default)"));
}

TEST_F(PortfolioTest, SplitAfterAPartialSaleLetsTheRestBeSoldInNewUnits)
{
    buy(100, 10.0f, 5.0f, "2024-01-02");
    sell(40, 12.0f, 2.0f, "2024-01-03");
    _Server->addPortfolioOperation(split(2, 5, "2024-01-04"), false);
    EXPECT_EQ(holding().amount, 300);
    EXPECT_DOUBLE_EQ(holding().averagePrice, 2.0);
    ASSERT_FALSE(sell(300, 3.0f, 1.0f, "2024-01-05").empty());
    EXPECT_FALSE(holding().exists);
    EXPECT_EQ(_Server->getOpenOperations("KGHM", "KGH", "#default", "shrs", "2024-12-31", true, true)->size(), 0);
}

TEST_F(PortfolioTest, ParcelRoundedAwayByAReverseSplitIsClosedAndBlocksNothing)
{
    ScopedMessageBoxRecorder boxes;
    LogFileCapture log;
    buy(1, 10.0f, 1.0f, "2024-01-02");
    buy(100, 10.0f, 1.0f, "2024-01-03");
    _Server->addPortfolioOperation(split(3, 4, "2024-01-04"), false);
    EXPECT_EQ(operations(), (std::vector<std::string>{"0|0.0|1.0|2024-01-02", "25|40.0|1.0|2024-01-03"}));
    EXPECT_THAT(log.lines(), ::testing::Contains(::testing::HasSubstr("division by zero")));
    EXPECT_EQ(holding().amount, 25);

    EXPECT_EQ(_Server->getOpenBuyOperations("KGHM", "KGH", "#default", "shrs", "2024-12-31")->size(), 1);
    ASSERT_FALSE(sell(10, 50.0f, 1.0f, "2024-01-05").empty());
    EXPECT_EQ(holding().amount, 15);
    const DataTablePtr open = _Server->getOpenOperations("KGHM", "KGH", "#default", "shrs", "2024-12-31", true, true);
    EXPECT_THAT(column(open, "amount"), ElementsAre("25", "-10"));
    EXPECT_THAT(boxTexts(*boxes), IsEmpty());
}

TEST_F(PortfolioTest, ReverseSplitRoundsEachParcelOnItsOwn)
{
    buy(3, 1.0f, 0.0f, "2024-01-02");
    buy(5, 1.0f, 0.0f, "2024-01-03");
    EXPECT_EQ(_Server->getAmountAfterOperation(split(2, 2, "2024-01-04")), 16);
    EXPECT_EQ(_Server->getAmountAfterOperation(split(3, 2, "2024-01-04")), 5);
    EXPECT_EQ(_Server->getAmountAfterOperation(split(2, 2, "2024-01-01")), 0);
    EXPECT_EQ(_Server->getAmountAfterOperation(operation(0, 4, 1.0f, 0.0f, "2024-01-02")), 7);
    EXPECT_EQ(_Server->getAmountAfterOperation(operation(1, 4, 1.0f, 0.0f, "2024-01-03")), 4);
    EXPECT_EQ(_Server->getAmountAfterOperation(operation(9, 4, 1.0f, 0.0f, "2024-01-03")), -1);
}

TEST_F(PortfolioTest, SplitWithoutAFactorStoresNothing)
{
    buy(10, 5.0f, 0.0f, "2024-01-02");
    ScopedMessageBoxRecorder boxes; // the refusal's text is checked with the other refused input
    _Server->addPortfolioOperation(split(3, 0, "2024-01-04"), false);
    EXPECT_EQ(holding().amount, 10);
    EXPECT_EQ(operations(), std::vector<std::string>{"10|5.0|0.0|2024-01-02"});
}

// ---- Editing, cancelling, moving, clearing ----

TEST_F(PortfolioTest, CancellingAMiddleBuyRecomputesWithTwoDecimals)
{
    buy(10, 5.0f, 1.0f, "2024-01-02");
    const std::string middle = buy(10, 7.0f, 1.0f, "2024-01-03");
    buy(10, 6.01f, 1.0f, "2024-01-04");
    recordEvents();
    _Server->cancelPortfolioOperation("#default", middle, true);
    EXPECT_EQ(holding().amount, 20);
    EXPECT_EQ(holding().averageText, "5.51");
    EXPECT_DOUBLE_EQ(holding().commission, 2.0);
    EXPECT_THAT(_Posted, ElementsAre("EvtPortfolioContentChanged(#default)"));

    _Posted.clear();
    _Server->cancelPortfolioOperation("#default", "9999", true);
    _Server->cancelPortfolioOperation("#bossa_shares", middle, true);
    EXPECT_THAT(_Posted, IsEmpty());
}

TEST_F(PortfolioTest, EditingAMiddleOperationRecomputesTheHolding)
{
    buy(10, 5.0f, 1.0f, "2024-01-02");
    const std::string middle = buy(10, 7.0f, 1.0f, "2024-01-03");
    sell(5, 8.0f, 1.0f, "2024-01-04");
    recordEvents();
    _Server->editPortfolioOperation(middle, operation(0, 30, 9.0f, 2.0f, "2024-01-03"), true);
    EXPECT_EQ(operations()[1], "30|9.0|2.0|2024-01-03");
    EXPECT_EQ(holding().amount, 35);
    EXPECT_DOUBLE_EQ(holding().averagePrice, 8.0);
    EXPECT_THAT(_Posted, ElementsAre("EvtPortfolioContentChanged(#default)"));
}

TEST_F(PortfolioTest, RefusesEditsAndCancellationsThatWouldSellUnitsNotHeld)
{
    const std::string first = buy(10, 5.0f, 1.0f, "2024-01-02");
    const std::string sale = sell(8, 8.0f, 1.0f, "2024-01-04");
    const std::vector<std::string> before = operations();
    ScopedMessageBoxRecorder boxes;
    recordEvents();
    _Server->editPortfolioOperation(sale, operation(1, 12, 8.0f, 1.0f, "2024-01-04"), true);
    _Server->editPortfolioOperation(first, operation(0, 10, 5.0f, 1.0f, "2024-01-05"), true); // after the sale
    _Server->cancelPortfolioOperation("#default", first, true);
    EXPECT_EQ(operations(), before);
    EXPECT_EQ(holding().amount, 2);
    EXPECT_EQ(boxes->boxes().size(), 3u);
    EXPECT_THAT(_Posted, IsEmpty());

    // An id that is not this instrument's is left alone.
    const std::string other = buy(5, 1.0f, 0.0f, "2024-01-02", "#default", "PKNORLEN", "PKN");
    _Server->editPortfolioOperation(other, operation(0, 50, 5.0f, 1.0f, "2024-01-02"), true);
    EXPECT_EQ((*_Server->getPortfolioOperation(other)->row(0))["amount"], "5");
}

TEST_F(PortfolioTest, CancellingTheSellThatClosedAHoldingBringsItBack)
{
    buy(10, 5.0f, 1.0f, "2024-01-02");
    buy(10, 7.0f, 1.0f, "2024-01-03");
    const std::string sale = sell(20, 8.0f, 1.0f, "2024-01-04");
    ASSERT_FALSE(holding().exists);
    _Server->cancelPortfolioOperation("#default", sale, false);
    EXPECT_EQ(holding().amount, 20);
    EXPECT_EQ(holding().averageText, "6.0");
    EXPECT_EQ(holding().firstOperation, "2024-01-02");
}

TEST_F(PortfolioTest, CancellingTheLastBuyRemovesStopLossAndTakeProfitWithTheirAlerts)
{
    const std::string only = buy(10, 5.0f, 1.0f, "2024-01-02");
    const std::string pid = _Server->getPortfolioId("#default");
    _Server->query(__LINE__,
                   "INSERT INTO alerts( id, idPortfolio, idShare, source, type, date, expression, action, notes ) VALUES "
                   "( 11, " + pid + ", 1, 'shrs', 'sl', '2024-01-02', 'price <= 4.00', 'sound', '' ), "
                   "( 12, " + pid + ", 1, 'shrs', 'tp', '2024-01-02', 'price >= 9.00', 'sound', '' ), "
                   "( 13, " + pid + ", 2, 'shrs', 'user', '2024-01-02', 'price >= 9.00', 'sound', '' );"
                   "INSERT INTO stop_loss_list( idPortfolio, idShare, source, activation_limit, amount, commission, "
                   "date, idAlert ) VALUES( " + pid + ", 1, 'shrs', 4, 10, 1, '2024-01-02', 11 );"
                   "INSERT INTO take_profit_list( idPortfolio, idShare, source, activation_limit, amount, commission, "
                   "date, idAlert ) VALUES( " + pid + ", 1, 'shrs', 9, 10, 1, '2024-01-02', 12 );");
    recordEvents();
    _Server->cancelPortfolioOperation("#default", only, true);
    EXPECT_FALSE(holding().exists);
    EXPECT_TRUE(operations().empty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stop_loss_list;"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM take_profit_list;"), "0");
    EXPECT_EQ(scalar("SELECT group_concat(id) FROM alerts;"), "13");
    EXPECT_THAT(_Posted, ElementsAre("EvtAlertsListChanged(#default)", "EvtStopLossListChanged(#default)",
                                     "EvtAlertsListChanged(#default)", "EvtTakeProfitListChanged(#default)",
                                     "EvtPortfolioContentChanged(#default)"));
}

TEST_F(PortfolioTest, ClearingRemovesOperationsAndHoldingsOnly)
{
    buy(10, 5.0f, 1.0f, "2024-01-02");
    buy(10, 5.0f, 1.0f, "2024-01-02", "#bossa_shares");
    const std::string pid = _Server->getPortfolioId("#default");
    _Server->query(__LINE__, "INSERT INTO stop_loss_list( idPortfolio, idShare, source, activation_limit, amount, "
                             "commission, date ) VALUES( " + pid + ", 1, 'shrs', 4, 10, 1, '2024-01-03' );");
    recordEvents();
    _Server->removePortfolioOperations("#default");
    _Server->removePortfolioOperations("#default");
    EXPECT_TRUE(operations().empty());
    EXPECT_FALSE(holding().exists);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stop_loss_list;"), "1");
    EXPECT_EQ(holding("#bossa_shares").amount, 10);
    EXPECT_THAT(_Posted, ElementsAre("EvtPortfolioContentChanged(#default)", "EvtPortfolioContentChanged(#default)"));
}

TEST_F(PortfolioTest, MovingTakesOperationsSplitRecordsOrdersAndAlertsAlong)
{
    const std::string to = _Server->addPortfolio("Cel", "");
    buy(100, 10.0f, 5.0f, "2024-01-02");
    _Server->addPortfolioOperation(split(2, 2, "2024-01-03"), false);
    // A second split of the same buy: its second record must not be lost on the way.
    _Server->addPortfolioOperation(split(2, 2, "2024-01-04"), false);
    sell(50, 6.0f, 1.0f, "2024-01-05");
    const std::string from = _Server->getPortfolioId("#default");
    _Server->query(__LINE__,
                   "INSERT INTO alerts( idPortfolio, idShare, source, type, date, expression, action, notes ) VALUES "
                   "( " + from + ", 1, 'shrs', 'user', '2024-01-02', 'price >= 9.00', 'sound', '' );"
                   "INSERT INTO stop_loss_list( idPortfolio, idShare, source, activation_limit, amount, commission, "
                   "date ) VALUES( " + from + ", 1, 'shrs', 4, 10, 1, '2024-01-02' );"
                   "INSERT INTO take_profit_list( idPortfolio, idShare, source, activation_limit, amount, commission, "
                   "date ) VALUES( " + from + ", 1, 'shrs', 9, 10, 1, '2024-01-02' );");
    const std::vector<std::string> moved = operations();
    const StoredHolding before = holding();
    recordEvents();
    _Server->moveShareToPortfolio("#default", to, "KGHM", "KGH", "shrs");

    EXPECT_TRUE(operations().empty());
    EXPECT_FALSE(holding().exists);
    EXPECT_EQ(operations(to), moved);
    EXPECT_EQ(holding(to).amount, before.amount);
    EXPECT_DOUBLE_EQ(holding(to).averagePrice, before.averagePrice);
    const std::string toId = _Server->getPortfolioId(to);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stop_loss_list WHERE idPortfolio = " + toId + ";"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM take_profit_list WHERE idPortfolio = " + toId + ";"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM alerts WHERE idPortfolio = " + toId + ";"), "1");
    const DataTablePtr records = _Server->getSplitOperations(to);
    EXPECT_THAT(column(records, "after"), ElementsAre("200", "400"));
    EXPECT_EQ(_Server->getSplitOperations("#default")->size(), 0);
    EXPECT_THAT(_Posted, ElementsAre("EvtStopLossListChanged(#default)", "EvtTakeProfitListChanged(#default)",
                                     "EvtPortfolioContentChanged(#default)", "EvtPortfolioContentChanged(" + to + ")",
                                     "EvtTakeProfitListChanged(#default)", "EvtTakeProfitListChanged(" + to + ")",
                                     "EvtStopLossListChanged(" + to + ")", "EvtAlertsListChanged(#default)",
                                     "EvtAlertsListChanged(" + to + ")"));
}

// On the split's day a sale entered before the split sold units of before it, one entered after
// it split units; the copies keep that. 50 + 50 bought, 50 sold, split 2:1, 20 sold: 80 held.
// Cancelling the first sale in the new portfolio gives what the split would have made of all 100,
// less the 20 sold after it: 180.
TEST_F(PortfolioTest, MovingKeepsTheSplitsPlaceAmongTheOperationsOfItsDay)
{
    const std::string to = _Server->addPortfolio("Cel", "");
    buy(50, 10.0f, 2.0f, "2026-12-01");
    buy(50, 10.0f, 2.0f, "2026-12-02");
    sell(50, 12.0f, 2.0f, "2026-12-03");
    _Server->addPortfolioOperation(split(2, 2, "2026-12-03"), false);
    sell(20, 6.0f, 1.0f, "2026-12-03");
    ASSERT_EQ(holding().amount, 80);

    _Server->moveShareToPortfolio("#default", to, "KGHM", "KGH", "shrs");
    EXPECT_EQ(holding(to).amount, 80);
    const std::string earlierSale = scalar("SELECT po.id FROM portfolios_operations AS po JOIN portfolios AS p "
                                           "ON p.id = po.idPortfolio WHERE p.name = '" + to + "' AND amount = -50;");
    ASSERT_FALSE(earlierSale.empty());
    _Server->cancelPortfolioOperation(to, earlierSale, false);
    EXPECT_EQ(holding(to).amount, 180);
    EXPECT_DOUBLE_EQ(holding(to).averagePrice, 5.0);
}

// A split stored before splits kept their place among the operations of their day has no
// last operation: the rows it converted place it. A sale that cut the buy (30 of 100 sold, 70
// split into 140 at 5.00) is before it, and cancelling the sale gives all 100 split: 200.
TEST_F(PortfolioTest, ASplitStoredWithoutItsPlaceIsPlacedByTheRowsItConverted)
{
    buy(100, 10.0f, 2.0f, "2026-12-01");
    const std::string sale = sell(30, 11.0f, 1.0f, "2026-12-03");
    _Server->addPortfolioOperation(split(2, 2, "2026-12-03"), false);
    _Server->query(__LINE__, "UPDATE portfolios_split_operations SET last_operation = NULL;");
    ASSERT_EQ(holding().amount, 140);

    _Server->cancelPortfolioOperation("#default", sale, false);
    EXPECT_EQ(holding().amount, 200);
    EXPECT_DOUBLE_EQ(holding().averagePrice, 5.0);
    EXPECT_THAT(operations(), ElementsAre("200|5.0|2.0|2026-12-01"));
}

// The same without a cut: 50 + 50 bought, 50 sold (using up the first buy whole) and split 2:1,
// all on one day with the sale entered before the split. The split converted only the second buy
// (50 -> 100 at 5.00), so replaying the day puts the sale before it. Cancelling the sale gives
// what the split would have made of all 100: 200 at 5.00, not the first buy's 50 left unsplit
// beside the 100 (150).
TEST_F(PortfolioTest, ASplitStoredWithoutItsPlaceIsPlacedByReplayingItsDay)
{
    buy(50, 10.0f, 1.0f, "2026-12-03");
    buy(50, 10.0f, 1.0f, "2026-12-03");
    const std::string sale = sell(50, 11.0f, 1.0f, "2026-12-03");
    _Server->addPortfolioOperation(split(2, 2, "2026-12-03"), false);
    _Server->query(__LINE__, "UPDATE portfolios_split_operations SET last_operation = NULL;");
    ASSERT_EQ(holding().amount, 100);

    ScopedMessageBoxRecorder boxes;
    _Server->cancelPortfolioOperation("#default", sale, false);
    EXPECT_THAT(boxTexts(*boxes), IsEmpty());
    EXPECT_EQ(holding().amount, 200);
    EXPECT_DOUBLE_EQ(holding().averagePrice, 5.0);
    EXPECT_THAT(operations(), ElementsAre("100|5.0|1.0|2026-12-03", "100|5.0|1.0|2026-12-03"));
    // The place found is kept with the split made again.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM portfolios_split_operations WHERE last_operation = " + sale + ";"), "2");
}

// A split without its place whose day no replay gives (a buy dated before it was added after it,
// so the sale would have used that buy first): an operation of that day is not cancelled or edited,
// the box names the split, and nothing changes.
TEST_F(PortfolioTest, ASplitWhosePlaceCannotBeFoundRefusesChangesOfItsDay)
{
    buy(50, 10.0f, 1.0f, "2026-12-03");
    buy(50, 10.0f, 1.0f, "2026-12-03");
    const std::string sale = sell(50, 11.0f, 1.0f, "2026-12-03");
    _Server->addPortfolioOperation(split(2, 2, "2026-12-03"), false);
    _Server->query(__LINE__, "UPDATE portfolios_split_operations SET last_operation = NULL;");
    ASSERT_FALSE(buy(10, 9.0f, 1.0f, "2026-12-02").empty());
    const std::vector<std::string> before = operations();
    const StoredHolding held = holding();
    const std::string refusal =
        "nie da się ustalić miejsca podziału akcji z dnia 2026-12-03 wśród operacji z tego dnia";

    ScopedMessageBoxRecorder boxes;
    _Server->cancelPortfolioOperation("#default", sale, false);
    _Server->editPortfolioOperation(sale, operation(1, 40, 11.0f, 1.0f, "2026-12-03"), false);
    EXPECT_THAT(boxTexts(*boxes),
                ElementsAre("Nie można anulować tej operacji: " + refusal + ". Operacja nie może zostać anulowana.",
                            "Nie można zmienić operacji na akcjach spółki \"KGHM\": " + refusal
                                + ". Operacja nie może być edytowana."));
    EXPECT_EQ(operations(), before);
    EXPECT_EQ(holding().amount, held.amount);
    EXPECT_EQ(holding().averageText, held.averageText);
}

TEST_F(PortfolioTest, MovingIntoAPortfolioThatHoldsTheInstrumentAddsUp)
{
    const std::string to = _Server->addPortfolio("Cel", "");
    buy(10, 4.0f, 1.0f, "2024-01-02", to);
    buy(10, 6.0f, 1.0f, "2024-01-03");
    sell(4, 7.0f, 1.0f, "2024-01-04");
    _Server->moveShareToPortfolio("#default", to, "KGHM", "KGH", "shrs");
    EXPECT_EQ(holding(to).amount, 16);
    EXPECT_EQ(operations(to).size(), 3u);
}
