#include "QuotationDataServerFixture.h"

#include "controller/UpdateListeners.h"
#include "utilities/DzException.h"
#include "utilities/LogManager.h"

#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>

using namespace Dazorez;
using namespace Dazorez::Testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Listens to every set that can be joined and remembers what it was handed.
class RecordingListener : public EodQuotationUpdateListener,
                          public DividendInformationUpdateListener,
                          public SplitInformationUpdateListener,
                          public IssuanceInformationUpdateListener,
                          public CallInformationUpdateListener
{
public:
    std::vector<std::string> names;
    std::vector<DataTablePtr> tables;
    bool fail = false;

    void eodQuotationUpdated(const std::string& name) override { record(name, nullptr); }
    void onDividendInformationUpdate(DataTablePtr t) override { record("", t); }
    void onSplitInformationUpdate(DataTablePtr t) override { record("", t); }
    void onIssuanceInformationUpdate(DataTablePtr t) override { record("", t); }
    void onCallInformationUpdate(DataTablePtr t) override { record("", t); }

private:
    void record(const std::string& name, DataTablePtr table)
    {
        names.push_back(name);
        tables.push_back(table);
        if (fail)
            throw std::runtime_error("listener failed");
    }
};

// One information set: how to join, leave and notify it, and the rows its table must hold,
// each row's values joined by "|".
struct InformationSet
{
    const char* name;
    std::function<void(QuotationDataServer&, RecordingListener*)> add;
    std::function<void(QuotationDataServer&, RecordingListener*)> remove;
    std::function<void(QuotationDataServer&)> notify;
    std::vector<std::string> expectedRows;
};

std::vector<InformationSet> informationSets()
{
    using S = QuotationDataServer;
    return {
        {"dividend",
         [](S& s, RecordingListener* l) { s.addDividendInformationUpdateListener(l); },
         [](S& s, RecordingListener* l) { s.removeDividendInformationUpdateListener(l); },
         [](S& s) { s.notifyDividendInformationUpdate(); },
         {"ALIOR|1.5|2024-06-01|2024-06-20|2024-05-10", "BUDIMEX|2.25|NULL|NULL|2024-04-01"}},
        {"split",
         [](S& s, RecordingListener* l) { s.addSplitInformationUpdateListener(l); },
         [](S& s, RecordingListener* l) { s.removeSplitInformationUpdateListener(l); },
         [](S& s) { s.notifySplitInformationUpdate(); },
         {"BUDIMEX|2024-07-01|1:2", "ALIOR|2024-03-01|1:10"}},
        {"issuance",
         [](S& s, RecordingListener* l) { s.addIssuanceInformationUpdateListener(l); },
         [](S& s, RecordingListener* l) { s.removeIssuanceInformationUpdateListener(l); },
         [](S& s) { s.notifyIssuanceInformationUpdate(); },
         {"ALIOR|2024-05-01|1:1|10|2024-05-10|2024-05-20", "BUDIMEX|2024-06-01|2:1|12|2024-06-10|2024-06-20"}},
        {"call",
         [](S& s, RecordingListener* l) { s.addCallInformationUpdateListener(l); },
         [](S& s, RecordingListener* l) { s.removeCallInformationUpdateListener(l); },
         [](S& s) { s.notifyCallInformationUpdate(); },
         {"ALIOR|10|1000|2024-05-01|2024-04-01|a", "BUDIMEX|12|500|2024-06-01|2024-05-01|b"}},
    };
}

std::vector<std::string> joinedRows(const DataTablePtr& table)
{
    std::vector<std::string> rows;
    for (int i = 0; i < table->size(); ++i) {
        DataRow row = *static_cast<const DataTable&>(*table).row(i);
        std::string text;
        for (int c = 0; c < row.columnCount(); ++c)
            text += (c ? "|" : "") + row[c];
        rows.push_back(text);
    }
    return rows;
}

class QuotationDataServerListenersTest : public QuotationDataServerTest
{
protected:
    void SetUp() override
    {
        QuotationDataServerTest::SetUp();
        // Stored out of order, so that the notifications' own ordering shows.
        _Server->query(__LINE__,
            "INSERT INTO dividend_information( name, amount, in_dividend_date, dividend_pay_out_date, agm_date ) "
            "VALUES( 'BUDIMEX', 2.25, NULL, NULL, '2024-04-01' ), "
            "( 'ALIOR', 1.5, '2024-06-01', '2024-06-20', '2024-05-10' );"
            "INSERT INTO split_information( name, date, ratio ) VALUES( 'ALIOR', '2024-03-01', '1:10' ), "
            "( 'BUDIMEX', '2024-07-01', '1:2' );"
            "INSERT INTO issuance_information( name, right_issue_date, ratio, price, quotation_date, "
            "subscription_date, allotment_date, notes ) VALUES "
            "( 'BUDIMEX', '2024-06-01', '2:1', '12', '2024-06-10', '2024-06-20', '', '' ), "
            "( 'ALIOR', '2024-05-01', '1:1', '10', '2024-05-10', '2024-05-20', '', '' );"
            "INSERT INTO call_information( name, price, share_amount, payment_date, subscription_date, notes ) "
            "VALUES( 'BUDIMEX', '12', '500', '2024-06-01', '2024-05-01', 'b' ), "
            "( 'ALIOR', '10', '1000', '2024-05-01', '2024-04-01', 'a' );");
    }
};

} // namespace

TEST_F(QuotationDataServerListenersTest, InformationSetsHandEveryListenerTheSameOrderedTable)
{
    for (const InformationSet& set : informationSets()) {
        SCOPED_TRACE(set.name);
        RecordingListener first, second;
        set.add(*_Server, &first);
        set.add(*_Server, &first); // once in the set
        set.add(*_Server, &second);
        set.notify(*_Server);
        ASSERT_EQ(first.tables.size(), 1u);
        ASSERT_EQ(second.tables.size(), 1u);
        EXPECT_EQ(first.tables[0], second.tables[0]);
        EXPECT_THAT(joinedRows(first.tables[0]), ElementsAreArray(set.expectedRows));

        set.remove(*_Server, &first);
        set.notify(*_Server);
        EXPECT_EQ(first.tables.size(), 1u);
        EXPECT_EQ(second.tables.size(), 2u);
        set.remove(*_Server, &first); // not in the set any more: nothing happens
        set.remove(*_Server, &second);
        set.notify(*_Server);
        EXPECT_EQ(second.tables.size(), 2u);
    }
}

TEST_F(QuotationDataServerListenersTest, NotificationReadsItsTableEvenWithNobodyListening)
{
    // The query runs, so its failure reaches the caller although nobody would hear the result.
    _Server->query(__LINE__, "DROP TABLE split_information;");
    EXPECT_THROW(_Server->notifySplitInformationUpdate(), DzException);

    _Server->query(__LINE__, "DROP TABLE world_indices_intraday_quotations;");
    EXPECT_THROW(_Server->notifyWorldIndicesListUpdate(), DzException);
    EXPECT_NO_THROW(_Server->notifyIndicesListUpdate());
    EXPECT_NO_THROW(_Server->notifyPensionFundsListUpdate());
    EXPECT_NO_THROW(_Server->notifyEodIndexQuotationUpdate("WIG20"));
}

TEST_F(QuotationDataServerListenersTest, FailingListenerIsLoggedAndTheOthersStillHear)
{
    RecordingListener first, second;
    first.fail = second.fail = true;
    _Server->addEodQuotationUpdateListener(&first);
    _Server->addEodQuotationUpdateListener(&second);
    _Server->addCallInformationUpdateListener(&first);
    _Server->addCallInformationUpdateListener(&second);
    LogManager::instance()->takeGeneralEntries();

    EXPECT_NO_THROW(_Server->publishEodShareChanged("KGHM", "KGH"));
    EXPECT_NO_THROW(_Server->notifyCallInformationUpdate());
    EXPECT_THAT(first.names, ElementsAre("KGHM", ""));
    EXPECT_THAT(second.names, ElementsAre("KGHM", ""));
    const std::vector<std::string> entries = LogManager::instance()->takeGeneralEntries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_THAT(entries[0], ::testing::HasSubstr("eodQuotationUpdated): listener failed"));
    EXPECT_THAT(entries[3], ::testing::HasSubstr("onCallInformationUpdate): listener failed"));

    // The set is unchanged: the next notification calls both again.
    first.fail = second.fail = false;
    _Server->notifyCallInformationUpdate();
    EXPECT_EQ(first.names.size(), 3u);
    EXPECT_EQ(second.names.size(), 3u);

    _Server->removeEodQuotationUpdateListener(&first);
    _Server->removeEodQuotationUpdateListener(&second);
    _Server->removeCallInformationUpdateListener(&first);
    _Server->removeCallInformationUpdateListener(&second);
}
