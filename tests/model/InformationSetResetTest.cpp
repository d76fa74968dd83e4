#include "controller/dataserver/QuotationDataServer.h"
#include "model/Information.h"
#include "model/InformationSet.h"
#include "model/Stock.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <string>

using namespace Dazorez;

namespace {

class InformationSetResetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_Dir.isValid());
        _Database = std::make_unique<QuotationDataServer>(_Dir.filePath("database.dat").toStdString(),
                                                          QuotationDataServer::Lifetime::Scoped);
        _Database->setPragmas();
        _Database->createSchema();
    }

    std::shared_ptr<Stock> stock(const char* id, const char* name, const char* source)
    {
        auto made = std::make_shared<Stock>(id, name, name, source);
        made->setData();
        made->getInformationSet()->setDatabase(_Database.get());
        return made;
    }

    void add(const std::shared_ptr<Stock>& owner, int id, const char* date)
    {
        owner->getInformationSet()->addInformation(std::make_shared<Information>(owner, id, "ESPI", "", "Komunikat", date), true);
    }

    int stored(const std::shared_ptr<Stock>& owner)
    {
        return _Database
            ->query(__LINE__, "SELECT id FROM informations WHERE idShare = ? AND source = ?",
                    {owner->getId(), owner->getSource()})
            ->size();
    }

    QTemporaryDir _Dir;
    std::unique_ptr<QuotationDataServer> _Database;
};

// Emptied, a set asks for every item again; with its stored items cleared, only its own security
// loses them: another share, and a NewConnect share with the same id, keep theirs.
TEST_F(InformationSetResetTest, ResetEmptiesTheSetAndClearsOnlyItsOwnStoredItems)
{
    const auto kghm = stock("1", "KGHM", "shrs");
    const auto pko = stock("2", "PKO", "shrs");
    const auto newConnect = stock("1", "NCAB", "ncon");
    add(kghm, 101, "2014-05-12 09:15:00");
    add(kghm, 102, "2014-05-13 10:00:00");
    add(pko, 201, "2014-05-12 11:00:00");
    add(newConnect, 301, "2014-05-14 12:00:00");
    ASSERT_EQ(2, stored(kghm));

    kghm->getInformationSet()->reset(false);
    EXPECT_EQ(0, kghm->getInformationSet()->getCount());
    EXPECT_EQ("1989-01-01 00:00:00", kghm->getInformationSet()->getLastDate());
    EXPECT_FALSE(kghm->getInformationSet()->getInformation("2014-05-12"));
    EXPECT_EQ(2, stored(kghm)) << "without clearStored the database keeps them";

    kghm->getInformationSet()->loadFromDatabase();
    ASSERT_EQ(2, kghm->getInformationSet()->getCount());
    kghm->getInformationSet()->reset(true);
    EXPECT_EQ(0, kghm->getInformationSet()->getCount());
    EXPECT_EQ("1989-01-01 00:00:00", kghm->getInformationSet()->getLastDate());
    EXPECT_EQ(0, stored(kghm));
    EXPECT_EQ(1, stored(pko));
    EXPECT_EQ(1, stored(newConnect));
    EXPECT_EQ(1, pko->getInformationSet()->getCount());
    EXPECT_EQ("2014-05-12 11:00:00", pko->getInformationSet()->getLastDate());
}

} // namespace
