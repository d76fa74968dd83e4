#include "InstrumentRows.h"
#include "QuotationDataServerFixture.h"

#include "model/Information.h"
#include "model/Stock.h"

#include <gmock/gmock.h>

using namespace Dazorez;
using namespace Dazorez::Testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class QuotationDataServerNewsTest : public QuotationDataServerDbTest
{
protected:
    void SetUp() override
    {
        QuotationDataServerDbTest::SetUp();
        _Kghm = std::make_shared<Stock>(addInstrument(*_Server, "shrs", "KGHM", "KGH"), "KGHM", "KGH", "shrs");
        _Atomik = std::make_shared<Stock>(addInstrument(*_Server, "ncon", "ATOMIK", "ATO"), "ATOMIK", "ATO", "ncon");
    }
    static InformationPtr item(const StockPtr& stock, int id, const std::string& type,
                               const std::string& title = "Raport bieżący")
    {
        return std::make_shared<Information>(stock, id, type, "RB", title, "2014-03-07 17:45:00");
    }

    std::vector<std::string> stored(const StockPtr& stock)
    {
        const DataTablePtr table = _Server->getInformations(stock);
        std::vector<std::string> rows;
        for (int i = 0; i < table->size(); ++i) {
            const DataRow& row = *table->row(i);
            rows.push_back(row["idPap"] + "|" + row["type"] + "|" + row["subtype"] + "|" + row["title"] + "|"
                           + row["date"]);
        }
        return rows;
    }

    StockPtr _Kghm;
    StockPtr _Atomik;
};

TEST_F(QuotationDataServerNewsTest, AnItemIsStoredOnceWhicheverInstrumentBringsItAgain)
{
    _Server->storeInformation(item(_Kghm, 1234, "espi", awkwardText()));
    _Server->storeInformation(item(_Kghm, 1234, "espi", "inny tytuł"));
    _Server->storeInformation(item(_Atomik, 1234, "espi"));
    _Server->storeInformation(item(_Kghm, 1234, "ebi"));

    EXPECT_THAT(stored(_Kghm), ElementsAre("1234|espi|RB|" + awkwardText() + "|2014-03-07 17:45:00",
                                           "1234|ebi|RB|Raport bieżący|2014-03-07 17:45:00"));
    EXPECT_THAT(stored(_Atomik), IsEmpty());
    EXPECT_THAT(_Db->rows("SELECT DISTINCT idShare, source FROM informations;"),
                ElementsAre(_Kghm->getId() + "|shrs"));
}

TEST_F(QuotationDataServerNewsTest, ItemsAreReadPerInstrumentAndClearedForAll)
{
    _Server->storeInformation(item(_Kghm, 1, "espi"));
    _Server->storeInformation(item(_Atomik, 2, "ebi"));
    EXPECT_EQ(1u, stored(_Atomik).size());

    // A stock without an id or a source has nothing stored: no statement is needed to say so.
    EXPECT_THAT(stored(std::make_shared<Stock>("", "X", "X", "shrs")), IsEmpty());
    EXPECT_THAT(stored(std::make_shared<Stock>(_Kghm->getId(), "KGHM", "KGH", "")), IsEmpty());

    _Server->clearInformations();
    EXPECT_THAT(stored(_Kghm), IsEmpty());
    EXPECT_THAT(stored(_Atomik), IsEmpty());
}

} // namespace
