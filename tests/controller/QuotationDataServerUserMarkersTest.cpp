#include "InstrumentRows.h"
#include "QuotationDataServerFixture.h"

#include "model/UserMarkerRecord.h"
#include "utilities/DzException.h"

#include <gmock/gmock.h>

#include <stdexcept>

using namespace Dazorez;
using namespace Dazorez::Testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class QuotationDataServerUserMarkersTest : public QuotationDataServerDbTest
{
protected:
    void SetUp() override
    {
        QuotationDataServerDbTest::SetUp();
        _ShareId = addInstrument(*_Server, "shrs", "KGHM", "KGH");
        addInstrument(*_Server, "inds", "WIG20");
    }
    // A trend line on KGHM from 4.5 on 2014-03-03 to 4.567 on 2014-03-07.
    static UserMarkerRecord trendLine(int interval = -1)
    {
        UserMarkerRecord marker(UserMarkerRecord::TrendLine, "KGHM", "KGH", "shrs");
        marker.interval = interval;
        marker.setCtrlPoint(0, QPointF(10, 4.5), "2014-03-03");
        marker.setCtrlPoint(1, QPointF(12, 4.53), "2014-03-05");
        marker.setCtrlPoint(2, QPointF(14, 4.567), "2014-03-07");
        marker.setParam("color", "#ff0000");
        marker.setParam("line_width", "2");
        return marker;
    }

    std::vector<std::string> points(const std::string& markerId)
    {
        return _Db->rows("SELECT x, printf('%.2f', y) FROM user_marker_ctrl_points WHERE idUserMarker = " + markerId
                         + " ORDER BY id;");
    }
    std::vector<std::string> params(const std::string& markerId)
    {
        return _Db->rows("SELECT name, value FROM user_marker_parameters WHERE idUserMarker = " + markerId
                         + " ORDER BY id;");
    }
    std::string count(const std::string& table) { return _Db->scalar("SELECT COUNT(*) FROM " + table + ";"); }

    std::string _ShareId;
};

TEST_F(QuotationDataServerUserMarkersTest, ANewTrendLineStoresItsEndsAndParametersAndTakesItsId)
{
    UserMarkerRecord marker = trendLine(-2);
    _Server->saveUserMarker(marker);

    ASSERT_FALSE(marker.getDataBaseId().empty());
    EXPECT_THAT(_Db->rows("SELECT id, idShare, owner, type, interval, source FROM user_markers;"),
                ElementsAre(marker.getDataBaseId() + "|" + _ShareId + "|-1|trend|-2|shrs"));
    EXPECT_THAT(points(marker.getDataBaseId()), ElementsAre("2014-03-03|4.50", "2014-03-07|4.57"));
    EXPECT_THAT(params(marker.getDataBaseId()), ElementsAre("color|#ff0000", "line_width|2"));
}

TEST_F(QuotationDataServerUserMarkersTest, SavingAStoredMarkerAgainUpdatesItInPlace)
{
    UserMarkerRecord marker = trendLine();
    _Server->saveUserMarker(marker);
    const std::vector<std::string> pointIds =
        _Db->rows("SELECT id FROM user_marker_ctrl_points ORDER BY id;");

    marker.setCtrlPoint(0, QPointF(11, 5.0), "2014-03-04");
    marker.setCtrlPoint(2, QPointF(15, 6.25), "2014-03-10");
    marker.setParam("color", "#00ff00");
    marker.setParam("style", awkwardText());
    _Server->saveUserMarker(marker);

    EXPECT_EQ("1", count("user_markers"));
    EXPECT_EQ(pointIds, _Db->rows("SELECT id FROM user_marker_ctrl_points ORDER BY id;"));
    EXPECT_THAT(points(marker.getDataBaseId()), ElementsAre("2014-03-04|5.00", "2014-03-10|6.25"));
    EXPECT_THAT(params(marker.getDataBaseId()),
                ElementsAre("color|#00ff00", "line_width|2", "style|" + awkwardText()));
    EXPECT_EQ(awkwardText(), _Server->getUserMarkerParameter(marker.getDataBaseId(), "style"));
}

TEST_F(QuotationDataServerUserMarkersTest, AMarkerOfAnUnknownInstrumentIsNotStored)
{
    UserMarkerRecord marker(UserMarkerRecord::Note, "NIEZNANA", "NZN", "shrs");
    marker.setCtrlPoint(0, QPointF(1, 2), "2014-03-03");
    marker.setParam("note_text", "tekst");
    _Server->saveUserMarker(marker);
    EXPECT_EQ("", marker.getDataBaseId());
    EXPECT_EQ("0", count("user_markers"));
    EXPECT_EQ("0", count("user_marker_parameters"));
}

TEST_F(QuotationDataServerUserMarkersTest, AFailedSaveLeavesNoHalfStoredMarker)
{
    _Db->exec("CREATE TRIGGER refuse BEFORE INSERT ON user_marker_parameters BEGIN SELECT RAISE(ABORT, 'refused'); "
              "END;");
    UserMarkerRecord marker = trendLine();
    EXPECT_THROW(_Server->saveUserMarker(marker), DzException);
    EXPECT_EQ("", marker.getDataBaseId());
    EXPECT_EQ("0", count("user_markers"));
    EXPECT_EQ("0", count("user_marker_ctrl_points"));
}

TEST_F(QuotationDataServerUserMarkersTest, MarkersAreReadAndCountedPerInterval)
{
    for (int interval : {-1, -1, -2, -3}) {
        UserMarkerRecord marker = trendLine(interval);
        _Server->saveUserMarker(marker);
    }
    UserMarkerRecord onIndex(UserMarkerRecord::HorizontalLine, "WIG20", "", "inds");
    onIndex.setCtrlPoint(0, QPointF(3, 2400), "2014-03-03");
    _Server->saveUserMarker(onIndex);

    const DataTablePtr weekly = _Server->getUserMarkers("KGHM", "KGH", "shrs", -2);
    ASSERT_EQ(1, weekly->size());
    EXPECT_EQ("-2", (*weekly->row(0))["interval"]);
    EXPECT_EQ(4, _Server->getAllUserMarkers("KGHM", "KGH", "shrs")->size());
    EXPECT_EQ(2, _Server->countUserMarkers("KGHM", "KGH", "shrs", -1));
    EXPECT_EQ(1, _Server->countUserMarkers("WIG20", "", "inds", -1));

    EXPECT_EQ(0, _Server->getUserMarkers("NIEZNANA", "", "shrs", -1)->size());
    EXPECT_EQ(0, _Server->getAllUserMarkers("NIEZNANA", "", "shrs")->size());
    EXPECT_EQ(0, _Server->countUserMarkers("NIEZNANA", "", "shrs", -1));
    EXPECT_EQ(0, _Server->getUserMarkerControlPoints("")->size());
    EXPECT_EQ(0, _Server->getUserMarkerParameters("")->size());
    EXPECT_EQ("", _Server->getUserMarkerParameter("", "color"));
    EXPECT_EQ("", _Server->getUserMarkerParameter(onIndex.getDataBaseId(), "color"));
}

TEST_F(QuotationDataServerUserMarkersTest, CopyingToAnotherIntervalCopiesEveryMarkerEachTime)
{
    UserMarkerRecord first = trendLine();
    _Server->saveUserMarker(first);
    UserMarkerRecord second(UserMarkerRecord::VerticalLine, "KGHM", "KGH", "shrs");
    second.setCtrlPoint(0, QPointF(7, 3.25), "2014-02-28");
    second.setParam("note_text", awkwardText());
    _Server->saveUserMarker(second);

    _Server->copyUserMarkers("KGHM", "KGH", "shrs", -1, -3);
    const DataTablePtr monthly = _Server->getUserMarkers("KGHM", "KGH", "shrs", -3);
    ASSERT_EQ(2, monthly->size());
    const std::string copyOfFirst = (*monthly->row(0))["id"];
    const std::string copyOfSecond = (*monthly->row(1))["id"];
    EXPECT_EQ("trend", (*monthly->row(0))["type"]);
    EXPECT_EQ("-1", (*monthly->row(0))["owner"]);
    EXPECT_EQ("shrs", (*monthly->row(0))["source"]);
    EXPECT_EQ("vline", (*monthly->row(1))["type"]);
    EXPECT_EQ(points(first.getDataBaseId()), points(copyOfFirst));
    EXPECT_EQ(params(first.getDataBaseId()), params(copyOfFirst));
    EXPECT_THAT(params(copyOfSecond), ElementsAre("note_text|" + awkwardText()));
    EXPECT_EQ(2, _Server->countUserMarkers("KGHM", "KGH", "shrs", -1));

    _Server->copyUserMarkers("KGHM", "KGH", "shrs", -1, -3);
    EXPECT_EQ(4, _Server->countUserMarkers("KGHM", "KGH", "shrs", -3));
}

TEST_F(QuotationDataServerUserMarkersTest, DeletingRemovesMarkersWithTheirPointsAndParameters)
{
    for (int interval : {-1, -2, -3}) {
        UserMarkerRecord marker = trendLine(interval);
        _Server->saveUserMarker(marker);
    }
    UserMarkerRecord onIndex(UserMarkerRecord::Arrow, "WIG20", "", "inds");
    onIndex.setParam("color", "red");
    _Server->saveUserMarker(onIndex);
    UserMarkerRecord single = trendLine();
    _Server->saveUserMarker(single);

    _Server->deleteUserMarker(single);
    EXPECT_THAT(points(single.getDataBaseId()), IsEmpty());
    EXPECT_THAT(params(single.getDataBaseId()), IsEmpty());
    EXPECT_EQ(3, _Server->getAllUserMarkers("KGHM", "KGH", "shrs")->size());

    _Server->deleteAllUserMarkers("KGHM", "KGH", "shrs");
    EXPECT_EQ(0, _Server->getAllUserMarkers("KGHM", "KGH", "shrs")->size());
    EXPECT_EQ("1", count("user_markers"));
    EXPECT_EQ("1", count("user_marker_ctrl_points"));
    EXPECT_EQ("1", count("user_marker_parameters"));

    _Server->clearUserMarkers();
    EXPECT_EQ("0", count("user_markers"));
    EXPECT_EQ("0", count("user_marker_ctrl_points"));
    EXPECT_EQ("0", count("user_marker_parameters"));
}

TEST_F(QuotationDataServerUserMarkersTest, DeletingAnUnstoredMarkerIsRefusedAndChangesNothing)
{
    UserMarkerRecord stored = trendLine();
    _Server->saveUserMarker(stored);
    const UserMarkerRecord unstored = trendLine();
    EXPECT_THROW(_Server->deleteUserMarker(unstored), std::logic_error);
    EXPECT_EQ("1", count("user_markers"));
}

} // namespace
