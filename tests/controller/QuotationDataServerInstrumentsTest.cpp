#include "QuotationDataServerFixture.h"

#include "support/InstrumentItems.h"
#include "utilities/DzException.h"

#include <gmock/gmock.h>

#include <functional>

using namespace Dazorez;
using namespace Dazorez::Testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A name that would break or change a statement written with either quote character, with
// Polish letters in UTF-8.
const std::string Awkward = "Zakłady \"Śnieżka\" l'Oréal; DROP TABLE shares; --";

class InstrumentsTest : public QuotationDataServerTest
{
protected:
    void share(const std::string& name, const std::string& ticker, bool archived = false)
    {
        const DataRow item = listItem({{"name", name}, {"ticker", ticker}});
        archived ? _Server->storeArchivedShareListEntry(item) : _Server->storeShareListEntry(item);
    }
    void ncShare(const std::string& name, const std::string& ticker, bool archived = false)
    {
        const DataRow item = listItem({{"name", name}, {"ticker", ticker}});
        archived ? _Server->storeArchivedNcShareListEntry(item) : _Server->storeNcShareListEntry(item);
    }
    void future(const std::string& name, const std::string& type, bool archived = false)
    {
        const DataRow item = listItem({{"name", name}, {"type", type}});
        archived ? _Server->storeArchivedFuturesListEntry(item) : _Server->storeFuturesListEntry(item);
    }
    void rename(const std::string& values)
    {
        RawDatabase(databasePath())
            .exec("INSERT INTO rename_list( name, ticker, source, dest_name, dest_ticker, dest_source ) VALUES( "
                  + values + " );");
    }
    std::vector<std::string> rows(const std::string& statement) { return RawDatabase(databasePath()).rows(statement); }
};

// ---- Lists and counts ----

struct ArchivableKind {
    const char* table;
    std::function<void(QuotationDataServer&, const DataRow&)> storeActive;
    std::function<void(QuotationDataServer&, const DataRow&)> storeArchived;
    std::function<DataTablePtr(QuotationDataServer&, bool)> list;
    std::function<DataTablePtr(QuotationDataServer&)> archivedList; // may be empty (ETFs)
};

TEST_F(InstrumentsTest, ListsGiveActiveOrAllRowsSortedByNameAndArchivedListsTheRest)
{
    using S = QuotationDataServer;
    const std::vector<ArchivableKind> kinds = {
        {"shares", &S::storeShareListEntry, &S::storeArchivedShareListEntry, &S::getShareList, &S::getArchivedShareList},
        {"newconnect_shares", &S::storeNcShareListEntry, &S::storeArchivedNcShareListEntry, &S::getNcShareList,
         &S::getArchivedNcShareList},
        {"futures", &S::storeFuturesListEntry, &S::storeArchivedFuturesListEntry, &S::getFuturesList,
         &S::getArchivedFuturesList},
        {"etf", &S::storeEtfListEntry, &S::storeArchivedEtfListEntry, &S::getEtfList, nullptr},
    };
    for (const ArchivableKind& kind : kinds) {
        SCOPED_TRACE(kind.table);
        kind.storeActive(*_Server, listItem({{"name", "C"}, {"ticker", "CCC"}, {"type", "FW20"}}));
        kind.storeArchived(*_Server, listItem({{"name", "A"}, {"ticker", "AAA"}, {"type", "FW20"}}));
        kind.storeActive(*_Server, listItem({{"name", "B"}, {"ticker", "BBB"}, {"type", "FW20"}}));

        EXPECT_THAT(column(kind.list(*_Server, false), "name"), ElementsAre("B", "C"));
        EXPECT_THAT(column(kind.list(*_Server, true), "name"), ElementsAre("A", "B", "C"));
        EXPECT_THAT(column(kind.list(*_Server, true), "is_archived"), ElementsAre("TRUE", "FALSE", "FALSE"));
        if (kind.archivedList) {
            EXPECT_THAT(column(kind.archivedList(*_Server), "name"), ElementsAre("A"));
        }
    }
    // Every column of the table comes back.
    EXPECT_EQ(_Server->getShareList(true)->row(0)->columnCount(), 4);
    EXPECT_EQ((*_Server->getShareList(true)->row(0))["ticker"], "AAA");
}

// The listed shares are read once for every list that shows them, and read again after any
// write: from this connection, from another one, or one rolled back after the list was read.
TEST_F(InstrumentsTest, SharedShareListIsOneReadUntilTheDatabaseChanges)
{
    share("B", "BBB");
    share("A", "AAA", true);
    share("C", "CCC");
    const std::shared_ptr<const DataTable> first = _Server->getSharedShareList();
    EXPECT_THAT(column(first, "name"), ElementsAre("B", "C"));
    EXPECT_EQ(first.get(), _Server->getSharedShareList().get()) << "nothing written: the same read";

    share("D", "DDD");
    EXPECT_THAT(column(_Server->getSharedShareList(), "name"), ElementsAre("B", "C", "D"));
    EXPECT_THAT(column(first, "name"), ElementsAre("B", "C")) << "a caller's rows stay as they were read";

    RawDatabase(databasePath()).exec("UPDATE shares SET is_archived = 'TRUE' WHERE name = 'B';");
    EXPECT_THAT(column(_Server->getSharedShareList(), "name"), ElementsAre("C", "D"));

    _Server->query(__LINE__, "BEGIN; INSERT INTO shares( name, ticker, is_archived ) VALUES( 'E', 'EEE', 'FALSE' );");
    EXPECT_THAT(column(_Server->getSharedShareList(), "name"), ElementsAre("C", "D", "E"))
        << "inside the transaction, as getShareList gives it";
    _Server->query(__LINE__, "ROLLBACK;");
    EXPECT_THAT(column(_Server->getSharedShareList(), "name"), ElementsAre("C", "D"));
}

TEST_F(InstrumentsTest, CountsFollowTheArchiveFlag)
{
    EXPECT_EQ(_Server->getShareCount(true), 0);
    share("A", "AAA", true);
    share("B", "BBB", true);
    EXPECT_EQ(_Server->getShareCount(true), 2);
    EXPECT_EQ(_Server->getShareCount(false), 0);
    share("C", "CCC");
    EXPECT_EQ(_Server->getShareCount(false), 1);

    ncShare("N", "NNN");
    ncShare("M", "MMM", true);
    EXPECT_EQ(_Server->getNcShareCount(true), 2);
    EXPECT_EQ(_Server->getNcShareCount(false), 1);

    _Server->storeIndexListEntry(listItem({{"name", "WIG20"}}));
    _Server->storeIndexListEntry(listItem({{"name", "MWIG40"}}));
    EXPECT_EQ(_Server->getIndexCount(), 2);
    EXPECT_EQ(_Server->getIndicesList()->size(), 2);
}

TEST_F(InstrumentsTest, FuturesByTypeGivesActiveContractsOfThatTypeOnly)
{
    future("FW20M13", "FW20");
    future("FW20H13", "FW20", true);
    future("FKGHM13", "FKGH");
    EXPECT_THAT(column(_Server->getFuturesListByType("FW20"), "name"), ElementsAre("FW20M13"));
    EXPECT_EQ(_Server->getFuturesListByType("FPKO")->size(), 0);
    EXPECT_EQ(_Server->getFuturesListByType("' OR '1'='1")->size(), 0);
}

// ---- Look-ups ----

TEST_F(InstrumentsTest, ShareIdByNameAndTickerIgnoresTheArchiveFlag)
{
    share("KGHM", "KGH", true);
    const std::string archivedId = _Server->getShareId("KGHM", "KGH");
    ASSERT_FALSE(archivedId.empty());
    EXPECT_EQ(_Server->getShareId("KGHM", ""), archivedId);
    EXPECT_EQ(_Server->getShareId("KGHM", "KGX"), "");
    EXPECT_EQ(_Server->getShareId("KGH", ""), "");

    // The active row of the name is found by name when archived rows are left out.
    share("KGHM", "KGM");
    const std::string activeId = _Server->getShareId("KGHM", "KGM");
    EXPECT_EQ(_Server->getShareIdByName("KGHM", false), activeId);
    EXPECT_EQ(_Server->getShareTicker("KGHM", false), "KGM");
    EXPECT_THAT(_Server->getShareIdByName("KGHM", true), ::testing::AnyOf(archivedId, activeId));
    EXPECT_EQ(_Server->getShareName(activeId), "KGHM");
    EXPECT_EQ(_Server->getShareName("999"), "");

    ncShare("ATOM", "ATO", true);
    EXPECT_EQ(_Server->getNcShareIdByName("ATOM", false), "");
    EXPECT_FALSE(_Server->getNcShareIdByName("ATOM", true).empty());
    EXPECT_EQ(_Server->getNcShareTicker("ATOM", true), "ATO");
}

// Every kind's name travels to its id and back unchanged, whatever quotes and letters it holds.
TEST_F(InstrumentsTest, EveryKindFindsAnAwkwardNameAndItsIdGivesItBack)
{
    using S = QuotationDataServer;
    struct Kind {
        const char* source;
        std::function<void(S&, const DataRow&)> store;
        std::function<std::string(S&, const std::string&)> id;
        std::function<std::string(S&, const std::string&)> name; // may be empty
    };
    const std::vector<Kind> kinds = {
        {"shrs", &S::storeShareListEntry, [](S& s, const std::string& n) { return s.getShareId(n, "T'1"); },
         &S::getShareName},
        {"ncon", &S::storeNcShareListEntry, [](S& s, const std::string& n) { return s.getNcShareIdByName(n, false); },
         &S::getNcShareName},
        {"inds", &S::storeIndexListEntry, &S::getIndexId, &S::getIndexName},
        {"etf", &S::storeEtfListEntry, &S::getEtfId, &S::getEtfName},
        {"etf", &S::storeEtfListEntry, &S::findEtfId, &S::getEtfName},
        {"futr", &S::storeFuturesListEntry, &S::findFutureId, &S::getFutureName},
        {"curr", &S::storeCurrencyListEntry, &S::getCurrencyId, nullptr},
        {"anbp", &S::storeAvgNbpListEntry, &S::getAvgNbpId, nullptr},
        {"ifun", &S::storeInvestmentFundListEntry, &S::getInvestmentFundId, nullptr},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.source);
        kind.store(*_Server, listItem({{"name", "plain"}, {"ticker", "P"}, {"type", "t"}, {"db_id", "1"}}));
        kind.store(*_Server, listItem({{"name", Awkward}, {"ticker", "T'1"}, {"type", "t"}, {"db_id", "2"}}));
        const std::string id = kind.id(*_Server, Awkward);
        ASSERT_FALSE(id.empty());
        EXPECT_NE(id, kind.id(*_Server, "plain"));
        if (kind.name) {
            EXPECT_EQ(kind.name(*_Server, id), Awkward);
            EXPECT_EQ(_Server->getInstrumentName(id, kind.source), Awkward);
        }
        EXPECT_EQ(kind.id(*_Server, "Zakłady \"Śnieżka\""), "");
    }
    EXPECT_EQ(_Server->getShareCount(true), 2); // the DROP TABLE in the name stayed a name
}

// A value written between double quotes is read by SQLite as a column when a column has that
// name; bound values cannot be.
TEST_F(InstrumentsTest, NameThatSpellsAColumnMatchesOnlyItself)
{
    _Server->storeIndexListEntry(listItem({{"name", "WIG20"}}));
    EXPECT_EQ(_Server->getIndexId("name"), "");
    EXPECT_FALSE(_Server->shareNameExists("name"));
    share("KGHM", "KGH", true);
    EXPECT_FALSE(_Server->isArchivedShare("name", "ticker"));
}

TEST_F(InstrumentsTest, RowsByIdAndExistenceTests)
{
    share("KGHM", "KGH");
    ncShare("ATOM", "ATO", true);
    future("FW20H13", "FW20", true);
    const DataTablePtr row = _Server->getShareById(_Server->getShareId("KGHM", "KGH"));
    ASSERT_EQ(row->size(), 1);
    EXPECT_EQ(row->row(0)->columnCount(), 3);
    EXPECT_EQ((*row->row(0))["ticker"], "KGH");
    const DataTablePtr none = _Server->getFutureById("77");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->size(), 0);

    EXPECT_TRUE(_Server->shareNameExists("KGHM"));
    EXPECT_FALSE(_Server->ncShareNameExists("KGHM"));
    EXPECT_FALSE(_Server->isArchivedShare("KGHM", "KGH"));
    EXPECT_TRUE(_Server->isArchivedNcShare("ATOM", "ATO"));
    EXPECT_FALSE(_Server->isArchivedNcShare("ATOM", "ATX"));
    EXPECT_TRUE(_Server->isArchivedFuture("FW20H13"));
    EXPECT_EQ(_Server->getFutureId("FW20H13", false), "");
}

TEST_F(InstrumentsTest, InstrumentIdDispatchesBySourceAndFallsBackOnTheRenameListForOtherCodes)
{
    share("KGHM", "KGH");
    future("FW20H13", "FW20", true);
    _Server->storeWorldIndexListEntry(listItem({{"name", "DAX"}, {"type", "EU"}}));
    const std::string kghm = _Server->getShareId("KGHM", "KGH");

    EXPECT_EQ(_Server->getInstrumentId("KGHM", "KGH", "shrs", false), kghm);
    EXPECT_EQ(_Server->getInstrumentId("KGHM", "", "shrs", false), kghm);
    EXPECT_EQ(_Server->getInstrumentId("KGHM", "", "ncon", true), "");
    EXPECT_EQ(_Server->getInstrumentId("FW20H13", "", "futr", false), _Server->getFutureId("FW20H13", true));
    // World indices have no look-up of their own: only the rename list can name them.
    EXPECT_EQ(_Server->getInstrumentId("DAX", "", "widx", false), "");

    rename("'DAX', '', 'widx', 'KGHM', 'KGH', 'shrs'");
    rename("'OLDNAME', 'OLD', 'shrs', 'KGHM', 'KGH', 'shrs'");
    EXPECT_EQ(_Server->getInstrumentId("DAX", "", "widx", false), kghm);
    EXPECT_EQ(_Server->getInstrumentId("DAX", "X", "widx", false), "");
    EXPECT_EQ(_Server->getInstrumentId("DAX", "", "curr", false), "");
    // The five own codes never consult the rename list.
    EXPECT_EQ(_Server->getInstrumentId("OLDNAME", "OLD", "shrs", false), "");

    EXPECT_EQ(_Server->getInstrumentName(kghm, "shrs"), "KGHM");
    EXPECT_EQ(_Server->getInstrumentName(kghm, "widx"), "");
    EXPECT_EQ(_Server->getInstrumentName(kghm, "inds"), "");
}

// ---- Rename list ----

TEST_F(InstrumentsTest, RenameListTakesOneStepToASharesDestination)
{
    share("NEWCO", "NEW");
    ncShare("MOVED", "MOV");
    rename("'OLDCO', 'OLD', 'shrs', 'MOVED', 'MOV', 'ncon'");      // main market to NewConnect
    rename("'IDX', 'OLD', 'shrs', 'WIG20', '', 'inds'");           // destination of another kind
    rename("'GONE', 'GON', 'shrs', 'MIDDLE', 'MID', 'shrs'");      // destination moved again
    rename("'MIDDLE', 'MID', 'shrs', 'NEWCO', 'NEW', 'shrs'");
    rename("'OLDCO', 'OLD', 'ncon', 'NEWCO', 'NEW', 'shrs'");
    _Server->storeIndexListEntry(listItem({{"name", "WIG20"}}));

    EXPECT_EQ(_Server->getRenamedInstrumentId("OLDCO", "OLD", "shrs"), _Server->getNcShareId("MOVED", "MOV"));
    EXPECT_EQ(_Server->getRenamedInstrumentId("OLDCO", "OLD", "ncon"), _Server->getShareId("NEWCO", "NEW"));
    EXPECT_EQ(_Server->getRenamedInstrumentId("IDX", "OLD", "shrs"), "");
    EXPECT_EQ(_Server->getRenamedInstrumentId("GONE", "GON", "shrs"), "");
    EXPECT_EQ(_Server->getRenamedInstrumentId("OLDCO", "", "shrs"), "");

    // The destination's archive flag is not consulted.
    share("MIDDLE", "MID", true);
    EXPECT_EQ(_Server->getRenamedInstrumentId("GONE", "GON", "shrs"), _Server->getShareId("MIDDLE", "MID"));

    EXPECT_THAT(column(_Server->getRenameListEntries("OLDCO"), "source"), ElementsAre("shrs", "ncon"));
    EXPECT_EQ(_Server->getRenameListEntries("OLDCO")->row(0)->columnCount(), 7);
    EXPECT_EQ(_Server->getRenameListEntries("oldco")->size(), 0);
}

// ---- Lists from downloads ----

TEST_F(InstrumentsTest, ShareListUnarchivesInPlaceAddsANewTickerAndStoresATwiceListedNameOnce)
{
    share("KGHM", "KGH", true);
    const std::string id = _Server->getShareId("KGHM", "KGH");

    _Server->beginTransaction();
    share("KGHM", "KGH");
    share("KGHM", "KGM");
    share("PKOBP", "PKO");
    share("PKOBP", "PKO");
    _Server->endTransaction();

    EXPECT_THAT(rows("SELECT id, name, ticker, is_archived FROM shares ORDER BY id;"),
                ElementsAre(id + "|KGHM|KGH|FALSE", ::testing::EndsWith("|KGHM|KGM|FALSE"),
                            ::testing::EndsWith("|PKOBP|PKO|FALSE")));

    // The archived list archives in place; a row already archived stays as it is.
    share("KGHM", "KGH", true);
    share("KGHM", "KGH", true);
    EXPECT_EQ(_Server->getShareId("KGHM", "KGH"), id);
    EXPECT_TRUE(_Server->isArchivedShare("KGHM", "KGH"));
    EXPECT_EQ(_Server->getShareCount(true), 3);

    // Any flag other than exactly TRUE is left alone by the active list.
    RawDatabase(databasePath()).exec("UPDATE shares SET is_archived = 'true' WHERE name = 'PKOBP';");
    share("PKOBP", "PKO");
    EXPECT_EQ(RawDatabase(databasePath()).scalar("SELECT is_archived FROM shares WHERE name = 'PKOBP';"), "true");
}

TEST_F(InstrumentsTest, FuturesKeepTheirArchivedRowAndTheirStoredType)
{
    future("FW20H13", "FW20", true);
    future("FW20H13", "FW20"); // listed active: a second, active row
    EXPECT_THAT(rows("SELECT name, type, is_archived FROM futures ORDER BY id;"),
                ElementsAre("FW20H13|FW20|TRUE", "FW20H13|FW20|FALSE"));

    future("FW20H13", "FXXX"); // active with a stored type keeps it
    RawDatabase(databasePath()).exec("INSERT INTO futures( name, type ) VALUES( 'FKGHM13', '' );");
    future("FKGHM13", "FKGH"); // an empty stored type is filled in
    // The archived list archives the first row of the name, whatever its flag, and sets its type.
    future("FW20H13", "FW2X", true);
    EXPECT_THAT(rows("SELECT name, type, is_archived FROM futures ORDER BY id;"),
                ElementsAre("FW20H13|FW2X|TRUE", "FW20H13|FW20|FALSE", "FKGHM13|FKGH|FALSE"));

    _Server->storeWorldIndexListEntry(listItem({{"name", "DAX"}, {"type", ""}}));
    _Server->storeWorldIndexListEntry(listItem({{"name", "DAX"}, {"type", "EU"}}));
    _Server->storeWorldIndexListEntry(listItem({{"name", "DAX"}, {"type", "US"}}));
    EXPECT_THAT(rows("SELECT name, type FROM world_indices;"), ElementsAre("DAX|EU"));
}

TEST_F(InstrumentsTest, InsertOnlyKindsKeepWhatTheyStoredAndFundsTakeTheirDbId)
{
    _Server->storeAvgNbpListEntry(listItem({{"name", "EUR"}, {"country", "UE"}}));
    _Server->storeAvgNbpListEntry(listItem({{"name", "EUR"}, {"country", "Niemcy"}}));
    _Server->storeCurrencyListEntry(listItem({{"name", "EURPLN"}}));
    _Server->storeCurrencyListEntry(listItem({{"name", "EURPLN"}}));
    _Server->storeSubfilterListEntry(listItem({{"name", "WIG20"}, {"source", "shrs"}}));
    _Server->storeSubfilterListEntry(listItem({{"name", "WIG20"}, {"source", "ncon"}}));
    _Server->storeSubfilterListEntry(listItem({{"name", "WIG20"}, {"source", "shrs"}}));
    _Server->storeIndexListEntry(listItem({})); // a missing attribute is the empty text
    EXPECT_THAT(rows("SELECT country, name FROM avg_nbp;"), ElementsAre("UE|EUR"));
    EXPECT_THAT(rows("SELECT name FROM currency;"), ElementsAre("EURPLN"));
    EXPECT_THAT(rows("SELECT name, source FROM subfilters ORDER BY id;"), ElementsAre("WIG20|shrs", "WIG20|ncon"));
    EXPECT_THAT(rows("SELECT name, is_archived FROM indices;"), ElementsAre("|FALSE"));

    const std::string fund = "Arka BZ WBK Akcji Środkowej i Wschodniej Europy";
    _Server->storeInvestmentFundListEntry(listItem({{"name", fund}, {"type", "akcji"}, {"db_id", "ARK01"}}));
    _Server->storeInvestmentFundListEntry(listItem({{"name", fund}, {"type", "akcji"}, {"db_id", "ARK02"}}));
    _Server->storeInvestmentFundListEntry(listItem({{"name", fund}, {"type", "mieszany"}, {"db_id", "ARK03"}}));
    EXPECT_THAT(rows("SELECT name, type, db_id FROM investment_funds ORDER BY id;"),
                ElementsAre(fund + "|akcji|ARK02", fund + "|mieszany|ARK03"));
    // Another fund's db_id is refused by the unique index, and the error reaches the reader.
    EXPECT_THROW(_Server->storeInvestmentFundListEntry(listItem({{"name", "Inny"}, {"type", "akcji"}, {"db_id", "ARK02"}})),
                 DzException);
}

TEST_F(InstrumentsTest, PensionFundsAreReplacedOnlyWhenTheReplyCommits)
{
    _Server->storePensionFundListEntry(listItem({{"name", "OFE PZU „Złota Jesień”"}}));
    RawDatabase(databasePath()).exec("INSERT INTO pension_funds_intraday_quotations( idFund, current_price ) VALUES( 1, 30.5 );");
    const std::vector<std::string> before = rows("SELECT id, name FROM pension_funds;");

    // A reply that fails half-way is rolled back: the old list stays.
    _Server->beginTransaction();
    _Server->clearPensionFunds();
    _Server->storePensionFundListEntry(listItem({{"name", "Aviva OFE"}}));
    _Server->rollbackTransaction();
    EXPECT_EQ(rows("SELECT id, name FROM pension_funds;"), before);
    EXPECT_EQ(rows("SELECT idFund FROM pension_funds_intraday_quotations;").size(), 1u);

    _Server->beginTransaction();
    _Server->clearPensionFunds();
    _Server->storePensionFundListEntry(listItem({{"name", "OFE PZU „Złota Jesień”"}}));
    _Server->storePensionFundListEntry(listItem({{"name", "Aviva OFE"}}));
    _Server->storePensionFundListEntry(listItem({{"name", "Aviva OFE"}}));
    _Server->endTransaction();
    EXPECT_THAT(rows("SELECT name FROM pension_funds ORDER BY id;"), ElementsAre("OFE PZU „Złota Jesień”", "Aviva OFE"));
    EXPECT_THAT(rows("SELECT id FROM pension_funds ORDER BY id;"), ElementsAre("2", "3")); // new ids
    EXPECT_THAT(rows("SELECT idFund FROM pension_funds_intraday_quotations;"), IsEmpty());
}

} // namespace
