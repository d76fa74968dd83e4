#include "InstrumentRows.h"
#include "QuotationDataServerFixture.h"

#include <gmock/gmock.h>

#include <QXmlAttributes>

using namespace Dazorez;
using namespace Dazorez::Testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The reply reader hands the data server SAX attributes, deprecated in Qt 5.15 but still its form.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
QXmlAttributes item(const std::string& subfilter, const std::string& source, const std::string& name)
{
    QXmlAttributes attributes;
    attributes.append("subf_name", QString(), "subf_name", QString::fromStdString(subfilter));
    attributes.append("source", QString(), "source", QString::fromStdString(source));
    attributes.append("name", QString(), "name", QString::fromStdString(name));
    return attributes;
}
QT_WARNING_POP

class QuotationDataServerSubfiltersTest : public QuotationDataServerDbTest
{
protected:
    std::string addSubfilter(const std::string& name, const std::string& source)
    {
        _Db->exec("INSERT INTO subfilters( name, source ) VALUES( " + SQLiteDbController::quote(name) + ", "
                  + SQLiteDbController::quote(source) + " );");
        return _Server->subfilterId(name, source);
    }

    // What the reply reader does with a reply of the subfilter's members.
    void storeReply(const std::string& subfilter, const std::vector<std::string>& names)
    {
        _Server->clearSubfilter(subfilter, "shrs");
        _Server->beginTransaction();
        for (const std::string& name : names)
            _Server->storeSubfilterMember(item(subfilter, "shrs", name));
        _Server->endTransaction();
    }

    std::vector<std::string> content(const std::string& subfilter)
    {
        const DataTablePtr table = _Server->getSubfilterContent(subfilter, "shrs");
        std::vector<std::string> rows;
        for (int i = 0; i < table->size(); ++i) {
            const DataRow& row = *table->row(i);
            rows.push_back(row["name"] + "|" + row["ticker"] + "|" + row["source"]);
        }
        return rows;
    }
};

TEST_F(QuotationDataServerSubfiltersTest, AReplyReplacesTheMembersAndTheyReadBackByName)
{
    addSubfilter("WIG20", "shrs");
    for (const char* name : {"PKOBP", "KGHM", "ORLEN", "ALIOR", "CCC"})
        addInstrument(*_Server, "shrs", name, std::string(name).substr(0, 3));
    storeReply("WIG20", {"PKOBP", "ALIOR"});

    storeReply("WIG20", {"ORLEN", "KGHM", "CCC"});
    EXPECT_THAT(content("WIG20"), ElementsAre("CCC|CCC|shrs", "KGHM|KGH|shrs", "ORLEN|ORL|shrs"));
    EXPECT_EQ("3", _Db->scalar("SELECT COUNT(*) FROM shares_in_subfilter;"));
}

TEST_F(QuotationDataServerSubfiltersTest, PolishAndQuotedNamesMatchTheStoredSubfilterAndShare)
{
    addSubfilter("Spółki \"ż\"", "shrs");
    addInstrument(*_Server, "shrs", "ŻYWIEC", "ZWC");
    addInstrument(*_Server, "shrs", awkwardText(), "AWK");
    storeReply("Spółki \"ż\"", {"ŻYWIEC", awkwardText()});
    EXPECT_THAT(content("Spółki \"ż\""), ElementsAre(awkwardText() + "|AWK|shrs", "ŻYWIEC|ZWC|shrs"));
}

TEST_F(QuotationDataServerSubfiltersTest, ItemsOfUnknownSubfiltersArchivedOrUnknownSharesAreSkipped)
{
    addSubfilter("mWIG40", "shrs");
    addInstrument(*_Server, "shrs", "STARY", "STR", true);
    addInstrument(*_Server, "shrs", "NOWY", "NWY");
    storeReply("mWIG40", {"STARY", "NIEZNANY", "NOWY"});
    _Server->storeSubfilterMember(item("brak", "shrs", "NOWY"));
    EXPECT_THAT(content("mWIG40"), ElementsAre("NOWY|NWY|shrs"));
    EXPECT_EQ("1", _Db->scalar("SELECT COUNT(*) FROM shares_in_subfilter;"));
}

TEST_F(QuotationDataServerSubfiltersTest, AnUnknownOrEmptySubfilterReadsEmptyAndClearsNothing)
{
    addSubfilter("sWIG80", "shrs");
    addInstrument(*_Server, "shrs", "ABC", "ABC");
    storeReply("sWIG80", {"ABC"});

    EXPECT_THAT(content("brak"), IsEmpty());
    EXPECT_EQ(0, _Server->getSubfilterContent("sWIG80", "ncon")->size());
    EXPECT_EQ("", _Server->subfilterId("brak", "shrs"));
    EXPECT_NO_THROW(_Server->clearSubfilter("brak", "shrs"));
    EXPECT_NO_THROW(_Server->deleteSubfilter("brak", "shrs"));
    EXPECT_EQ("1", _Db->scalar("SELECT COUNT(*) FROM shares_in_subfilter;"));

    addSubfilter("Pusty", "shrs");
    EXPECT_THAT(content("Pusty"), IsEmpty());
}

TEST_F(QuotationDataServerSubfiltersTest, DeleteRemovesTheSubfilterWithItsMembersOnce)
{
    addSubfilter("WIG20", "shrs");
    addSubfilter("WIG20", "ncon");
    addInstrument(*_Server, "shrs", "ABC", "ABC");
    storeReply("WIG20", {"ABC"});

    _Server->deleteSubfilter("WIG20", "shrs");
    EXPECT_THAT(_Db->rows("SELECT name, source FROM subfilters;"), ElementsAre("WIG20|ncon"));
    EXPECT_THAT(_Db->rows("SELECT * FROM shares_in_subfilter;"), IsEmpty());
    _Server->deleteSubfilter("WIG20", "shrs");
    EXPECT_EQ(1u, _Db->rows("SELECT * FROM subfilters;").size());
}

TEST_F(QuotationDataServerSubfiltersTest, AMemberWhoseShareIsGoneReadsAsNull)
{
    addSubfilter("WIG20", "shrs");
    const std::string id = addInstrument(*_Server, "shrs", "ZNIKA", "ZNK");
    storeReply("WIG20", {"ZNIKA"});
    _Db->exec("DELETE FROM shares WHERE id = " + id + ";");
    EXPECT_THAT(content("WIG20"), ElementsAre("NULL|NULL|shrs"));
}

} // namespace
