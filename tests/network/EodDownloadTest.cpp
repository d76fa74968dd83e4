#include "DownloaderFixture.h"

#include "model/DataRow.h"
#include "model/DataTable.h"
#include "network/EodFreshness.h"
#include "utilities/Clock.h"
#include "vuz/events/Messages.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <gtest/gtest.h>

#include <QThread>
#include <QUrlQuery>

#include <algorithm>

#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Testing;
using boost::gregorian::date;
using boost::posix_time::ptime;
using boost::posix_time::time_from_string;

namespace {

// Warsaw wall-clock time as UTC for the fixed clock (May: summer time, two hours ahead).
ptime warsawSummer(const std::string& text)
{
    return time_from_string(text) - boost::posix_time::hours(2);
}

struct FreshnessCase
{
    const char* newest;
    const char* now;   // Warsaw time
    bool current;
};

// 2013-05-13 is a Monday; 2013-05-01 (Wednesday) and 2013-05-03 (Friday) are exchange holidays.
const FreshnessCase FreshnessCases[] = {
    {"2013-05-14", "2013-05-14 09:00:00", true},   // today's bar
    {"2013-05-13", "2013-05-14 17:49:59", true},   // Monday's bar on Tuesday before 17:50
    {"2013-05-13", "2013-05-14 17:50:00", false},  // ... and from 17:50
    {"2013-05-10", "2013-05-11 23:00:00", true},   // Friday's bar on Saturday
    {"2013-05-10", "2013-05-12 23:00:00", true},   // ... on Sunday
    {"2013-05-10", "2013-05-13 17:49:59", true},   // ... on Monday before 17:50
    {"2013-05-10", "2013-05-13 17:50:00", false},  // ... and from 17:50
    {"2013-05-09", "2013-05-11 12:00:00", false},  // Thursday's bar on Saturday: Friday's is missing
    {"2013-04-30", "2013-05-02 10:00:00", true},   // the day after the 1 May holiday, before 17:50
    {"2013-04-30", "2013-05-02 17:50:00", false},
    {"2013-04-30", "2013-05-01 20:00:00", true},   // on the holiday itself, at any time
    {"2013-05-02", "2013-05-06 17:49:59", true},   // Friday 3 May was a holiday: Thursday's bar is the newest
    {"2013-05-02", "2013-05-06 17:50:00", false},
    {"1989-01-01", "2013-05-14 09:00:00", false},  // never downloaded
};

} // namespace

TEST(EodFreshness, WeekendsHolidaysAndTheHourOfPublication)
{
    for (const FreshnessCase& c : FreshnessCases) {
        EXPECT_EQ(isEodDataCurrent(boost::gregorian::from_simple_string(c.newest), time_from_string(c.now)), c.current)
            << c.newest << " at " << c.now;
    }
}

TEST(EodFreshness, StoredDataNeedBarsAndAReadableNewestDate)
{
    struct Case
    {
        const char* newest;
        int bars;
        bool current;
    };
    // Tuesday 2013-05-14 at noon: Monday's bar is the newest the services can have.
    const Case cases[] = {
        {"2013-05-13", 3, true},   {"2013-05-10", 3, false}, {"2013-05-13", 0, false},
        {"2013-5-13", 3, false},   {"", 3, false},           {"2013-05-13 ", 3, false},
    };
    const boost::posix_time::ptime now = time_from_string("2013-05-14 12:00:00");
    for (const Case& c : cases)
        EXPECT_EQ(isStoredEodDataCurrent(c.newest, c.bars, now), c.current) << "'" << c.newest << "' " << c.bars;
}

namespace {

class EodDownloadTest : public DownloaderTest
{
protected:
    std::vector<RecordedRequest> requestsOf(const std::string& file)
    {
        std::vector<RecordedRequest> found;
        for (const RecordedRequest& r : serviceRequests()) {
            if (r.path == QByteArray::fromStdString(apiPath(file)))
                found.push_back(r);
        }
        return found;
    }
    static QString queryValue(const RecordedRequest& request, const char* key)
    {
        const QByteArray target = request.target;
        const QUrlQuery query(QString::fromUtf8(target.mid(target.indexOf('?') + 1)));
        return query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
    }
    std::vector<std::string> indexNames()
    {
        std::vector<std::string> names;
        const DataTablePtr table = _Database->getIndicesList();
        for (int i = 0; i < table->size(); ++i)
            names.push_back((*table->row(i))["name"]);
        return names;
    }
    // Drops an index's bars after the given date, so that it falls behind.
    void cutIndexAfter(const std::string& name, const std::string& day)
    {
        _Database->query(__LINE__, "DELETE FROM indices_eod_quotations WHERE date > '" + day
                                       + "' AND idIndex = (SELECT id FROM indices WHERE name = '" + name + "');");
    }
};

} // namespace

TEST_F(EodDownloadTest, GroupedRequestsAscendByDateNeverDownloadedFirstAndSkipCurrentData)
{
    FixedClockScope clock(warsawSummer("2013-05-20 18:30:00")); // Monday evening: the 17th is not enough
    _Downloader->downloadIndicesList();
    const std::vector<std::string> names = indexNames();
    ASSERT_GE(names.size(), 3u);

    _Service->clearRequests();
    _Downloader->downloadEodOfKind("inds", "");
    std::vector<RecordedRequest> grouped = requestsOf("get_grouped_index_eod_since.php");
    ASSERT_EQ(grouped.size(), 1u);
    EXPECT_EQ(queryValue(grouped[0], "date"), "1989-01-01");
    std::string expectedList;
    DataDownloader::EodUpdateGroups groups;
    for (const std::string& name : names)
        expectedList += name + ";";
    EXPECT_EQ(queryValue(grouped[0], "shares_list").toStdString(), expectedList);
    EXPECT_GT(count("indices_eod_quotations"), 0);

    // Two indices fall behind to different dates; the rest stay at the 17th.
    cutIndexAfter(names[0], "2013-05-10");
    cutIndexAfter(names[1], "2013-05-14");
    cutIndexAfter(names[2], "2013-05-10");
    _Service->clearRequests();
    {
        FixedClockScope friday(warsawSummer("2013-05-18 12:00:00")); // Saturday: the 17th is current
        _Downloader->collectEodUpdateGroups("inds", groups);
        ASSERT_EQ(groups.size(), 2u);
        EXPECT_EQ(groups["2013-05-10"], (std::vector<DataDownloader::Instrument>{{names[0], ""}, {names[2], ""}}));
        EXPECT_EQ(_Downloader->countEodDownloadSteps("inds"), 2);
        _Downloader->downloadEodOfKind("inds", "");
    }
    grouped = requestsOf("get_grouped_index_eod_since.php");
    ASSERT_EQ(grouped.size(), 2u);
    EXPECT_EQ(queryValue(grouped[0], "date"), "2013-05-10");
    EXPECT_EQ(queryValue(grouped[1], "date"), "2013-05-14");
    EXPECT_EQ(_Database->getIndexLastEodDate(names[0]), "2013-05-17");
    // Back on Monday evening, everything is one session behind: one step.
    EXPECT_EQ(_Downloader->countEodDownloadSteps("inds"), 1);
}

TEST_F(EodDownloadTest, StepCountFollowsTheHourOfPublication)
{
    {
        FixedClockScope clock(warsawSummer("2013-05-18 12:00:00"));
        _Downloader->downloadIndicesList();
        _Downloader->downloadEodOfKind("inds", "");
    }
    const std::vector<std::string> names = indexNames();
    cutIndexAfter(names[0], "2013-05-10");
    cutIndexAfter(names[1], "2013-05-14");
    // Newest date the 17th (a Friday): current until Monday 17:50.
    {
        FixedClockScope clock(warsawSummer("2013-05-20 17:49:59"));
        EXPECT_EQ(_Downloader->countEodDownloadSteps("inds"), 2);
        EXPECT_EQ(_Downloader->countEodDownloadSteps(""), 2); // no other kind has bars
    }
    FixedClockScope clock(warsawSummer("2013-05-20 17:50:00"));
    EXPECT_EQ(_Downloader->countEodDownloadSteps("inds"), 3);
}

TEST_F(EodDownloadTest, SingleInstrumentDownloadsOfEveryKindBuildTheirPathsAndCaptions)
{
    FixedClockScope clock(warsawSummer("2013-05-20 19:00:00"));
    _Downloader->downloadSharesList();
    _Downloader->downloadIndicesList();
    const DataTablePtr shares = _Database->getShareList(false);
    const std::string share = (*shares->row(0))["name"];
    const std::string ticker = (*shares->row(0))["ticker"];
    const std::string index = indexNames()[0];

    _Posted.clear();
    _Downloader->downloadSelectedEodSince(share, ticker, "shrs", true, false);
    EXPECT_EQ(_Downloader->lastCaption(), "AKTUALIZACJA WYBRANEGO WYKRESU: " + share + " (Akcje)");
    std::vector<RecordedRequest> since = requestsOf("get_selected_share_eod_since.php");
    ASSERT_EQ(since.size(), 1u);
    EXPECT_EQ(queryValue(since[0], "date"), "1989-01-01");
    EXPECT_EQ(queryValue(since[0], "name").toStdString(), share);
    EXPECT_EQ(queryValue(since[0], "ticker").toStdString(), ticker);
    EXPECT_GT(_Database->getEodShareQuotationCount(share, ticker, false), 0);
    EXPECT_EQ(std::count(_Posted.begin(), _Posted.end(), "EvtEodShareChanged"), 1);
    const size_t postedAfterFirst = _Posted.size();
    EXPECT_GE(postedAfterFirst, 1u);

    // Nothing new: no change notice.
    _Downloader->downloadSelectedEodSince(share, ticker, "shrs", true, true);
    EXPECT_EQ(_Downloader->lastCaption(), share + " (Akcje)");
    EXPECT_EQ(_Posted.size(), postedAfterFirst);

    _Downloader->downloadSelectedEodRange(index, "", "inds", true, true);
    EXPECT_EQ(_Downloader->lastCaption(), "UZUPEŁNIJ: " + index + " (Indeksy)");
    std::vector<RecordedRequest> range = requestsOf("get_selected_index_eod_range.php");
    ASSERT_EQ(range.size(), 1u);
    EXPECT_EQ(queryValue(range[0], "start_date"), "1989-01-01");
    EXPECT_EQ(queryValue(range[0], "ticker").toStdString(), index);
    _Downloader->downloadSelectedEodRange(share, ticker, "shrs", true, false);
    EXPECT_EQ(_Posted.size(), postedAfterFirst + 1); // a range download with the flag always notifies

    _Downloader->downloadGroupedEodSince("2013-05-01", "A&B C_X;", "ncon", "");
    const std::vector<RecordedRequest> grouped = requestsOf("get_grouped_nc_share_eod_since.php");
    ASSERT_EQ(grouped.size(), 1u);
    EXPECT_EQ(queryValue(grouped[0], "shares_list"), "A&B C_X;"); // encoded, so it arrives whole
    _Downloader->downloadFuturesList();
    _Downloader->downloadEtfList();
    const std::string future = (*_Database->getFutureLastEodDates(false)->row(0))["name"];
    const std::string etf = (*_Database->getEtfLastEodDates()->row(0))["name"];
    _Downloader->downloadSelectedEodRange(future, "", "futr", false, false);
    EXPECT_EQ(_Downloader->lastCaption(),
              "AKTUALIZACJA BRAKUJĄCYCH DANYCH DLA WYBRANEGO WYKRESU: " + future + " (Kontrakty)");
    EXPECT_EQ(requestsOf("get_selected_futures_eod_range.php").size(), 1u);
    _Downloader->downloadSelectedEodSince(etf, "", "etf", false, false);
    EXPECT_EQ(_Downloader->lastCaption(), "AKTUALIZACJA WYBRANEGO WYKRESU: " + etf + " (Etf)");
    EXPECT_EQ(requestsOf("get_selected_etf_eod_since.php").size(), 1u);

    // Nobody logged in: no request and the caption stays.
    _Identity = ServiceIdentity{};
    _Service->clearRequests();
    _Downloader->downloadSelectedEodSince(share, ticker, "shrs", false, false);
    EXPECT_TRUE(serviceRequests().empty());
    EXPECT_EQ(_Downloader->lastCaption(), "AKTUALIZACJA WYBRANEGO WYKRESU: " + etf + " (Etf)");
}

TEST_F(EodDownloadTest, UpdateQueuesHoldWhatIsBehindOnceAndAreWorkedOffInSteps)
{
    {
        FixedClockScope clock(warsawSummer("2013-05-18 12:00:00"));
        _Downloader->downloadSharesList();
        _Downloader->downloadIndicesList();
        _Downloader->getSharesToUpdate();
        const size_t shares = _Downloader->sharesToUpdate().size();
        ASSERT_GE(shares, 7u); // none has bars yet
        _Downloader->getSharesToUpdate();
        EXPECT_EQ(_Downloader->sharesToUpdate().size(), shares); // no duplicates on refill

        EXPECT_FALSE(_Downloader->downloadSharesEodSince(5));
        EXPECT_EQ(_Downloader->sharesToUpdate().size(), shares - 5);
        EXPECT_EQ(requestsOf("get_selected_share_eod_since.php").size(), 5u);
        EXPECT_TRUE(_Downloader->downloadSharesEodSince(-1));
        // Everything has Friday's bar now: a refill on Saturday queues nothing.
        _Downloader->getSharesToUpdate();
        EXPECT_TRUE(_Downloader->sharesToUpdate().empty());

        _Downloader->getIndicesToUpdate();
        const size_t indices = _Downloader->indicesToUpdate().size();
        ASSERT_GE(indices, 1u);
        EXPECT_TRUE(_Downloader->downloadIndicesEodRange(static_cast<int>(indices) + 5));
    }
    {
        FixedClockScope clock(warsawSummer("2013-05-20 17:49:59"));
        _Downloader->getSharesToUpdate();
        EXPECT_TRUE(_Downloader->sharesToUpdate().empty());
    }
    FixedClockScope clock(warsawSummer("2013-05-20 17:50:00"));
    _Downloader->getSharesToUpdate();
    EXPECT_FALSE(_Downloader->sharesToUpdate().empty());
    _Identity = ServiceIdentity{};
    const size_t queued = _Downloader->sharesToUpdate().size();
    EXPECT_FALSE(_Downloader->downloadSharesEodSince(-1));
    EXPECT_EQ(_Downloader->sharesToUpdate().size(), queued);
}

TEST_F(EodDownloadTest, CancelledKindDownloadSendsNoLaterGroup)
{
    FixedClockScope clock(warsawSummer("2013-05-20 19:00:00"));
    _Downloader->downloadIndicesList();
    _Downloader->downloadSharesList();
    _Service->clearRequests();
    _Service->setFailure(QStringLiteral("/dazorez/service/api/get_grouped_share_eod_since.php"), TestService::Stall, -1,
                         20000);
    const std::string task = _Downloader->startEodDownload(std::string());
    QThread::msleep(300);
    _Downloader->onCancelDownload(Vuz::MessagePtr(new MsgCancelDownload(task)));
    for (int i = 0; i < 100 && !_Downloader->isBackgroundTaskFinished(task); ++i)
        QThread::msleep(50);
    EXPECT_TRUE(_Downloader->isBackgroundTaskFinished(task));
    EXPECT_EQ(requestsOf("get_grouped_index_eod_since.php").size(), 0u);
}
