#include "InstrumentRows.h"
#include "QuotationDataServerFixture.h"

#include "utilities/DzException.h"

#include <gmock/gmock.h>

#include <functional>

using namespace Dazorez;
using namespace Dazorez::Testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class QuotationDataServerSetsTest : public QuotationDataServerDbTest
{
protected:
    std::vector<std::string> members(const std::string& setName)
    {
        return _Db->rows("SELECT sis.idShare, sis.source FROM shares_in_set AS sis JOIN shares_set AS s "
                         "ON sis.idSharesSet = s.id WHERE s.name = "
                         + SQLiteDbController::quote(setName) + " ORDER BY sis.id;");
    }
};

TEST_F(QuotationDataServerSetsTest, CreateSetNamesItAfterTheHighestIdAndAnnouncesTheList)
{
    _Db->exec("INSERT INTO shares_set( id, name, display_name, owner ) VALUES( 7, 'user7', 'Siódmy', -1 );");
    recordEvents();

    EXPECT_EQ("user8", _Server->createSet("Mój koszyk"));
    EXPECT_THAT(_Db->rows("SELECT display_name, owner FROM shares_set WHERE name = 'user8';"),
                ElementsAre("Mój koszyk|-1"));
    EXPECT_THAT(_Posted, ElementsAre("EvtSetsListChanged"));

    // The new row took id 8; once it is gone the highest remaining id is 7 again.
    _Server->deleteSet("user8");
    EXPECT_EQ("user8", _Server->createSet("Drugi"));
    EXPECT_EQ("Drugi", _Server->setDisplayNameByName("user8"));
}

TEST_F(QuotationDataServerSetsTest, CreateSetOnATableWithoutSetsCreatesNothing)
{
    _Db->exec("DELETE FROM shares_set;");
    recordEvents();
    EXPECT_EQ("", _Server->createSet("Nowy"));
    EXPECT_THAT(_Db->rows("SELECT * FROM shares_set;"), IsEmpty());
    EXPECT_THAT(_Posted, IsEmpty());
}

TEST_F(QuotationDataServerSetsTest, NamesWithQuotesAndPolishLettersRoundTrip)
{
    const std::string name = _Server->createSet(awkwardText());
    ASSERT_FALSE(name.empty());
    EXPECT_TRUE(_Server->setDisplayNameExists(awkwardText()));
    EXPECT_EQ(name, _Server->setNameByDisplayName(awkwardText()));
    EXPECT_EQ(awkwardText(), _Server->setDisplayNameByName(name));

    _Server->renameSet(awkwardText(), "Inny \"koszyk\"");
    EXPECT_FALSE(_Server->setDisplayNameExists(awkwardText()));
    EXPECT_EQ(name, _Server->setNameByDisplayName("Inny \"koszyk\""));
    EXPECT_EQ("3", _Db->scalar("SELECT COUNT(*) FROM shares_set;"));
}

// In Polish order, as the user reads them: letter case second to the letters, Ć right after C.
TEST_F(QuotationDataServerSetsTest, SetsAreListedByDisplayNameInPolishOrder)
{
    for (const char* displayName : {"alfa", "Ćma", "Zeta", "Alfa", "Cyna"})
        _Server->createSet(displayName);
    EXPECT_THAT(column(_Server->getSets(), "display_name"),
                ElementsAre("alfa", "Alfa", "Cyna", "Ćma", "Obserwowane", "Szybkie zlecenia", "Zeta"));
}

TEST_F(QuotationDataServerSetsTest, RenameAnnouncesTheListEvenWhenNoSetMatches)
{
    recordEvents();
    _Server->renameSet("Nie ma takiego", "Coś");
    EXPECT_THAT(_Posted, ElementsAre("EvtSetsListChanged"));
    EXPECT_FALSE(_Server->setDisplayNameExists("Coś"));
}

TEST_F(QuotationDataServerSetsTest, AnInstrumentIsAddedOnceAndAnnouncedOnce)
{
    const std::string set = _Server->createSet("Banki");
    const std::string id = addInstrument(*_Server, "shrs", "PKOBP", "PKO");
    recordEvents();

    _Server->addToSet(set, "PKOBP", "PKO", "shrs", true);
    _Server->addToSet(set, "PKOBP", "PKO", "shrs", true);
    EXPECT_THAT(members(set), ElementsAre(id + "|shrs"));
    EXPECT_THAT(_Posted, ElementsAre("EvtSetContentChanged(" + set + ")"));
    EXPECT_TRUE(_Server->isInSet(set, "PKOBP", "PKO", "shrs"));
    EXPECT_FALSE(_Server->isInSet(set, "PKOBP", "PKO", "ncon"));

    // A caller adding many asks for no event and posts one itself.
    addInstrument(*_Server, "shrs", "MBANK", "MBK");
    _Posted.clear();
    _Server->addToSet(set, "MBANK", "MBK", "shrs", false);
    EXPECT_THAT(_Posted, IsEmpty());
    EXPECT_EQ(2u, members(set).size());
}

TEST_F(QuotationDataServerSetsTest, RemoveFromSetAnnouncesWheneverTheInstrumentIsKnown)
{
    const std::string set = _Server->createSet("Banki");
    addInstrument(*_Server, "shrs", "PKOBP", "PKO");
    _Server->addToSet(set, "PKOBP", "PKO", "shrs", true);
    recordEvents();

    _Server->removeFromSet(set, "PKOBP", "PKO", "shrs");
    _Server->removeFromSet(set, "PKOBP", "PKO", "shrs");
    _Server->removeFromSet(set, "NIEZNANA", "NZN", "shrs");
    EXPECT_THAT(members(set), IsEmpty());
    EXPECT_THAT(_Posted, ElementsAre("EvtSetContentChanged(" + set + ")", "EvtSetContentChanged(" + set + ")"));
}

TEST_F(QuotationDataServerSetsTest, WatchListPostsItsOwnEventAndTheSetContent)
{
    addInstrument(*_Server, "shrs", "KGHM", "KGH");
    addInstrument(*_Server, "ncon", "ATOMIK", "ATO");
    recordEvents();

    _Server->addToWatchList("KGHM", "KGH", "shrs");
    _Server->addToWatchList("KGHM", "KGH", "shrs");
    EXPECT_THAT(_Posted, ElementsAre("EvtWatchListChanged", "EvtSetContentChanged(#watch)"));
    EXPECT_TRUE(_Server->isInWatchList("KGHM", "KGH", "shrs"));
    EXPECT_FALSE(_Server->isInWatchList("ATOMIK", "ATO", "ncon"));

    // Removing what is not there still tells the views to reload.
    _Posted.clear();
    _Server->removeFromWatchList("ATOMIK", "ATO", "ncon");
    EXPECT_THAT(_Posted, ElementsAre("EvtWatchListChanged", "EvtSetContentChanged(#watch)"));
    EXPECT_EQ(1u, members("#watch").size());
}

TEST_F(QuotationDataServerSetsTest, FastOrdersPostOnlyTheirOwnEvent)
{
    addInstrument(*_Server, "shrs", "KGHM", "KGH");
    recordEvents();

    _Server->addToFastOrders("KGHM", "KGH", "shrs");
    _Server->addToFastOrders("KGHM", "KGH", "shrs");
    _Server->removeFromFastOrders("KGHM", "KGH", "shrs");
    _Server->removeFromFastOrders("KGHM", "KGH", "shrs");
    EXPECT_THAT(_Posted, ElementsAre("EvtFastOrdersSetChanged", "EvtFastOrdersSetChanged", "EvtFastOrdersSetChanged"));
    EXPECT_THAT(members("#fast_orders"), IsEmpty());
}

TEST_F(QuotationDataServerSetsTest, MovingIntoASetThatHoldsTheInstrumentLeavesItThereTwice)
{
    const std::string from = _Server->createSet("Stare");
    const std::string to = _Server->createSet("Nowe");
    const std::string id = addInstrument(*_Server, "futr", "FW20M14");
    _Server->addToSet(from, "FW20M14", "", "futr", true);
    _Server->addToSet(to, "FW20M14", "", "futr", true);
    recordEvents();

    _Server->moveToSet(from, to, "FW20M14", "", "futr");
    EXPECT_THAT(members(from), IsEmpty());
    EXPECT_THAT(members(to), ElementsAre(id + "|futr", id + "|futr"));
    EXPECT_THAT(_Posted, ElementsAre("EvtSetContentChanged(" + from + ")", "EvtSetContentChanged(" + to + ")"));
}

TEST_F(QuotationDataServerSetsTest, SetContentMergesEveryKindByNameWithoutLosingEqualNames)
{
    const std::string set = _Server->createSet("Mieszany");
    addInstrument(*_Server, "etf", "BETA");
    addInstrument(*_Server, "ncon", "ALFA", "ALN");
    addInstrument(*_Server, "inds", "WIG20");
    addInstrument(*_Server, "shrs", "ALFA", "ALF");
    _Server->addToSet(set, "BETA", "", "etf", true);
    _Server->addToSet(set, "WIG20", "", "inds", true);
    _Server->addToSet(set, "ALFA", "ALN", "ncon", true);
    _Server->addToSet(set, "ALFA", "ALF", "shrs", true);

    const DataTablePtr content = _Server->getSetContent(set);
    ASSERT_EQ(4, content->size());
    EXPECT_THAT(column(content, "source"), ElementsAre("shrs", "ncon", "etf", "inds"));
    EXPECT_THAT(column(content, "name"), ElementsAre("ALFA", "ALFA", "BETA", "WIG20"));
    EXPECT_EQ("ALF", (*content->row(0))["ticker"]);
    EXPECT_EQ("ALN", (*content->row(1))["ticker"]);
    // Index and ETF rows carry no ticker column at all.
    EXPECT_EQ(3, content->row(2)->columnCount());
    EXPECT_EQ(3, content->row(3)->columnCount());
    EXPECT_EQ("id", content->row(3)->getColumnName(0));
}

TEST_F(QuotationDataServerSetsTest, WatchListContentShowsAFuturesContract)
{
    const std::string id = addInstrument(*_Server, "futr", "FW20U14");
    _Server->addToWatchList("FW20U14", "", "futr");
    const DataTablePtr content = _Server->getWatchListContent();
    ASSERT_EQ(1, content->size());
    EXPECT_EQ(id, (*content->row(0))["id"]);
    EXPECT_EQ("FW20U14", (*content->row(0))["name"]);
    EXPECT_EQ("futr", (*content->row(0))["source"]);
    EXPECT_EQ(0, _Server->getFastOrdersContent()->size());
}

TEST_F(QuotationDataServerSetsTest, DeleteSetRemovesTheSetWithItsMembersAndAnnouncesTheList)
{
    const std::string set = _Server->createSet("Do usunięcia");
    addInstrument(*_Server, "shrs", "KGHM", "KGH");
    addInstrument(*_Server, "inds", "WIG");
    _Server->addToSet(set, "KGHM", "KGH", "shrs", true);
    _Server->addToSet(set, "WIG", "", "inds", true);
    _Server->addToWatchList("KGHM", "KGH", "shrs");
    recordEvents();

    _Server->deleteSet(set);
    EXPECT_EQ("", _Server->findSetId(set));
    EXPECT_EQ("1", _Db->scalar("SELECT COUNT(*) FROM shares_in_set;")); // the watch list's member
    EXPECT_THAT(_Posted, ElementsAre("EvtSetsListChanged"));
}

TEST_F(QuotationDataServerSetsTest, DeleteSetThatFailsHalfwayKeepsTheSetAndItsMembers)
{
    const std::string set = _Server->createSet("Zostaje");
    addInstrument(*_Server, "shrs", "KGHM", "KGH");
    _Server->addToSet(set, "KGHM", "KGH", "shrs", true);
    _Db->exec("CREATE TRIGGER refuse BEFORE DELETE ON shares_in_set BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    recordEvents();

    EXPECT_THROW(_Server->deleteSet(set), DzException);
    EXPECT_NE("", _Server->findSetId(set));
    EXPECT_EQ(1u, members(set).size());
    EXPECT_THAT(_Posted, IsEmpty());
    EXPECT_FALSE(_Server->isTransactionOpen());
}

TEST_F(QuotationDataServerSetsTest, AWriteInsideTheCallersTransactionLeavesThatTransactionToTheCaller)
{
    const std::string set = _Server->createSet("Zostaje");
    addInstrument(*_Server, "shrs", "KGHM", "KGH");

    _Server->beginTransaction();
    _Server->addToSet(set, "KGHM", "KGH", "shrs", true);
    _Server->deleteSet(set);
    EXPECT_TRUE(_Server->isTransactionOpen());
    _Server->rollbackTransaction();

    EXPECT_NE("", _Server->findSetId(set));
    EXPECT_THAT(members(set), IsEmpty());
}

TEST_F(QuotationDataServerSetsTest, AnUnknownSetNameChangesNothingAndPostsNothing)
{
    const std::string set = _Server->createSet("Prawdziwy");
    addInstrument(*_Server, "shrs", "KGHM", "KGH");
    _Server->addToSet(set, "KGHM", "KGH", "shrs", true);
    const std::vector<std::string> before = _Db->rows("SELECT * FROM shares_in_set UNION ALL SELECT id, name, "
                                                      "display_name, owner FROM shares_set;");
    recordEvents();

    const std::vector<std::function<void(QuotationDataServer&)>> operations = {
        [](QuotationDataServer& s) { s.addToSet("brak", "KGHM", "KGH", "shrs", true); },
        [](QuotationDataServer& s) { s.removeFromSet("brak", "KGHM", "KGH", "shrs"); },
        [&](QuotationDataServer& s) { s.moveToSet(set, "brak", "KGHM", "KGH", "shrs"); },
        [&](QuotationDataServer& s) { s.moveToSet("brak", set, "KGHM", "KGH", "shrs"); },
        [](QuotationDataServer& s) { s.clearSet("brak"); },
        [](QuotationDataServer& s) { s.deleteSet("brak"); },
        [](QuotationDataServer& s) { s.clearSet(""); },
    };
    for (const auto& operation : operations)
        EXPECT_NO_THROW(operation(*_Server));
    EXPECT_FALSE(_Server->isInSet("brak", "KGHM", "KGH", "shrs"));
    EXPECT_EQ(0, _Server->getSetContent("brak")->size());
    EXPECT_EQ("", _Server->setIdByName("brak"));
    EXPECT_EQ("", _Server->setDisplayNameByName("brak"));

    EXPECT_THAT(_Posted, IsEmpty());
    EXPECT_EQ(before, _Db->rows("SELECT * FROM shares_in_set UNION ALL SELECT id, name, display_name, owner FROM "
                                "shares_set;"));
}

TEST_F(QuotationDataServerSetsTest, ClearSetEmptiesItAndAnnouncesItsContent)
{
    const std::string set = _Server->createSet("Pełny");
    addInstrument(*_Server, "etf", "ETFW20L");
    _Server->addToSet(set, "ETFW20L", "", "etf", true);
    recordEvents();
    _Server->clearSet(set);
    EXPECT_THAT(members(set), IsEmpty());
    EXPECT_THAT(_Posted, ElementsAre("EvtSetContentChanged(" + set + ")"));
}

TEST_F(QuotationDataServerSetsTest, InstrumentNamesWithQuotesAreFoundAndStored)
{
    const std::string set = _Server->createSet("Cudzysłowy");
    const std::string id = addInstrument(*_Server, "shrs", awkwardText(), "A'B");
    _Server->addToSet(set, awkwardText(), "A'B", "shrs", true);
    EXPECT_TRUE(_Server->isInSet(set, awkwardText(), "A'B", "shrs"));
    const DataTablePtr content = _Server->getSetContent(set);
    ASSERT_EQ(1, content->size());
    EXPECT_EQ(awkwardText(), (*content->row(0))["name"]);
    EXPECT_EQ("A'B", (*content->row(0))["ticker"]);
}

} // namespace
