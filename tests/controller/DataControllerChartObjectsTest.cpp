#include "UserDataFixture.h"

#include "InstrumentRows.h"

#include "controller/userdata/UserDataXml.h"

#include <gmock/gmock.h>

namespace Dazorez {
namespace Testing {
namespace {

using ::testing::ElementsAre;

class ChartObjectsTest : public UserDataTest
{
protected:
    // A stored object with its points (inserted in the given id order) and parameters.
    void addMarker(int id, const std::string& idShare, const std::string& source, const std::string& type,
                   const std::string& interval, const std::vector<std::pair<int, std::string>>& points,
                   const std::vector<std::string>& params = {})
    {
        _Db->exec("INSERT INTO user_markers( id, idShare, owner, type, interval, source ) VALUES( "
                  + std::to_string(id) + ", " + idShare + ", -1, '" + type + "', " + interval + ", '" + source
                  + "' );");
        for (const auto& point : points)
            _Db->exec("INSERT INTO user_marker_ctrl_points( id, idUserMarker, x, y ) VALUES( "
                      + std::to_string(point.first) + ", " + std::to_string(id) + ", " + point.second + " );");
        for (const std::string& param : params)
            _Db->exec("INSERT INTO user_marker_parameters( idUserMarker, name, value ) VALUES( "
                      + std::to_string(id) + ", " + param + " );");
    }

    // One line per "UserMarker", its points and parameters, of the document's section.
    static std::vector<std::string> markerLines(const QString& text, std::string* number)
    {
        const QDomElement markers = parse(text).documentElement().firstChildElement("TechnicalAnalisis")
                                        .firstChildElement("UserMarkers");
        *number = markers.attribute("number").toStdString();
        std::vector<std::string> lines;
        for (QDomElement m = markers.firstChildElement(); !m.isNull(); m = m.nextSiblingElement()) {
            std::string line = m.attribute("stock_name").toStdString() + "|" + m.attribute("stock_ticker").toStdString()
                               + "|" + m.attribute("stock_type").toStdString() + "|" + m.attribute("type").toStdString()
                               + "|" + m.attribute("interval").toStdString();
            for (QDomElement c = m.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
                if (c.tagName() == "CtrlPoint")
                    line += " P" + c.attribute("idx").toStdString() + "=" + c.attribute("x").toStdString() + "@"
                            + c.attribute("y").toStdString();
                else
                    line += " " + c.attribute("name").toStdString() + "=" + c.attribute("value").toStdString();
            }
            lines.push_back(line);
        }
        return lines;
    }

    QString markerDocument(const QString& markers, int number)
    {
        return QString("<Dazorez><TechnicalAnalisis><UserMarkers number=\"%1\">%2</UserMarkers></TechnicalAnalisis>"
                       "</Dazorez>")
            .arg(number)
            .arg(markers);
    }
};

TEST_F(ChartObjectsTest, EveryObjectOfAKnownInstrumentIsWrittenWithPointsInRowOrder)
{
    addMarker(1, "1", "shrs", "trend", "-1", {{30, "'2011-01-03', 10.5"}, {12, "'2011-02-01', 12.25"}},
              {"'color', '#ff0000'", "'line_width', '2'"});
    addMarker(2, "1", "inds", "hline", "-2", {{5, "'2011-03-01', 2500"}});
    addMarker(3, "1", "widx", "vline", "-1", {{6, "'2011-03-01', 1"}});
    addMarker(4, "99", "shrs", "vline", "-1", {});
    addMarker(5, "99", "inds", "note", "-3", {}, {"'note_text', 'Zażółć'"});
    addMarker(6, "1", "futr", "ruler", "-1", {{40, "'2011-01-01', 1"}, {41, "'2011-01-02', 2"}, {42, "'2011-01-03', 3"}});

    std::string number;
    const auto result = _Controller->exportUserData(only(&UserDataSections::chartObjects), 0);
    EXPECT_EQ(result.second, 4);
    EXPECT_THAT(markerLines(result.first, &number),
                ElementsAre("KGHM|KGH|shrs|trend|-1 P0=2011-02-01@12.25 P1=2011-01-03@10.5 color=#ff0000 line_width=2",
                            "WIG20||inds|hline|-2 P0=2011-03-01@2500.0", "||inds|note|-3 note_text=Zażółć",
                            "FW20M24||futr|ruler|-1 P0=2011-01-01@1.0 P1=2011-01-02@2.0 P2=2011-01-03@3.0"));
    EXPECT_EQ(number, "6");
}

TEST_F(ChartObjectsTest, TheChartObjectsFileHoldsOneInstrument)
{
    addMarker(1, "1", "shrs", "trend", "-1", {{1, "'2011-01-03', 10.5"}});
    addMarker(2, "2", "shrs", "vline", "-2", {{2, "'2011-01-04', 1"}});
    addMarker(3, "1", "shrs", "hline", "-3", {{3, "'2011-01-05', 11"}});
    std::string number;
    const auto kghm = _Controller->exportChartObjects("KGHM", "KGH", "shrs", 4);
    EXPECT_EQ(kghm.second, 2);
    EXPECT_THAT(markerLines(kghm.first, &number),
                ElementsAre("KGHM|KGH|shrs|trend|-1 P0=2011-01-03@10.5", "KGHM|KGH|shrs|hline|-3 P0=2011-01-05@11.0"));
    EXPECT_TRUE(kghm.first.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Dazorez version=\"Dazorez "
                                      "Varezavu Edition 0.9.4.343\">\n    <TechnicalAnalisis>"));

    const auto unknown = _Controller->exportChartObjects("BRAK", "BRK", "shrs", 4);
    EXPECT_EQ(unknown.second, 0);
    EXPECT_TRUE(unknown.first.contains("<UserMarkers number=\"0\"/>")) << unknown.first.toStdString();
}

TEST_F(ChartObjectsTest, ImportStoresPointsByIndexAndParametersByName)
{
    const QString text = markerDocument(
        "<UserMarker stock_name=\"KGHM\" stock_ticker=\"KGH\" stock_type=\"shrs\" type=\"fibo_ret\">"
        "<Param name=\"line_width\" value=\"3\"/>"
        "<CtrlPoint idx=\"1\" x=\"2011-02-01\" y=\"12.5\"/>"
        "<CtrlPoint idx=\"0\" x=\"2011-01-01\" y=\"10\"/>"
        "<CtrlPoint idx=\"1\" x=\"2099-01-01\" y=\"99\"/>"
        "<Param name=\"color\" value=\"#00ff00\"/>"
        "<Param name=\"line_width\" value=\"9\"/>"
        "</UserMarker>"
        "<UserMarker stock_name=\"WIG20\" stock_type=\"inds\" type=\"brand_new\" interval=\"-3\"/>",
        2);
    ASSERT_TRUE(_Controller->importXmlData(text, only(&UserDataSections::chartObjects)));
    EXPECT_THAT(rows("SELECT idShare, source, owner, type, interval FROM user_markers ORDER BY id;"),
                ElementsAre("1|shrs|-1|fibo_ret|-1", "1|inds|-1|brand_new|-3"));
    EXPECT_THAT(rows("SELECT x, y FROM user_marker_ctrl_points ORDER BY id;"),
                ElementsAre("2011-01-01|10.0", "2011-02-01|12.5"));
    EXPECT_THAT(rows("SELECT name, value FROM user_marker_parameters ORDER BY id;"),
                ElementsAre("color|#00ff00", "line_width|3"));
}

TEST_F(ChartObjectsTest, AnUnknownInstrumentIsReportedPerObjectAndSkipped)
{
    const QString text = markerDocument(
        "<UserMarker stock_name=\"BRAK\" stock_ticker=\"BRK\" stock_type=\"shrs\" type=\"trend\"/>"
        "<UserMarker stock_name=\"BRAK\" stock_ticker=\"BRK\" stock_type=\"shrs\" type=\"hline\"/>"
        "<UserMarker stock_name=\"KGHM\" stock_ticker=\"KGH\" stock_type=\"shrs\" type=\"vline\"/>",
        3);
    ASSERT_TRUE(_Controller->importXmlData(text, only(&UserDataSections::chartObjects)));
    const std::string box = "Nie odnaleziono spółki: \"BRAK\" w bazie danych. Nie można zaimportowąc elementu na wykres.";
    EXPECT_THAT(boxTexts(), ElementsAre(box, box));
    EXPECT_THAT(_Log->lines(), ElementsAre("Skip import user_marker: BRAK, type: trend",
                                           "Skip import user_marker: BRAK, type: hline"));
    EXPECT_THAT(rows("SELECT type FROM user_markers;"), ElementsAre("vline"));
}

TEST_F(ChartObjectsTest, OnlyTheFirstListIsReadAndEveryChildAdvancesTheProgress)
{
    const QString one = "<UserMarker stock_name=\"KGHM\" stock_ticker=\"KGH\" stock_type=\"shrs\" type=\"vline\"/>";
    const QString text = "<Dazorez><Sets number=\"0\"/><TechnicalAnalisis><Other/>"
                         "<UserMarkers number=\"10\">" + one + "<!-- c -->" + one + "<Other/>" + one + one + one
                         + "</UserMarkers><UserMarkers number=\"1\">" + one + "</UserMarkers></TechnicalAnalisis>"
                           "</Dazorez>";
    UserDataSections chosen = only(&UserDataSections::chartObjects);
    chosen.sets = true;
    ASSERT_TRUE(_Controller->importXmlData(text, chosen));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM user_markers;"), "5");
    // The section is the second imported: 100 to 200; the fifth of ten children posts 150.
    EXPECT_THAT(_Progress->heard(),
                ElementsAre(std::make_pair(0, 500), std::make_pair(100, 600), std::make_pair(110, 600),
                            std::make_pair(120, 600), std::make_pair(130, 600), std::make_pair(140, 600),
                            std::make_pair(150, 600), std::make_pair(160, 600), std::make_pair(170, 600),
                            std::make_pair(200, 600), std::make_pair(600, 600)));
}

TEST_F(ChartObjectsTest, QuotesAndSemicolonsInAnObjectStayValues)
{
    const std::string odd = awkwardText();
    const QString value = UserDataXml::text(odd).toHtmlEscaped();
    const QString text = markerDocument(
        "<UserMarker stock_name=\"KGHM\" stock_ticker=\"KGH\" stock_type=\"shrs\" type=\"" + value
            + "\" interval=\"-1\"><CtrlPoint idx=\"0\" x=\"" + value + "\" y=\"1\"/><Param name=\"" + value
            + "\" value=\"" + value + "\"/></UserMarker>",
        1);
    ASSERT_TRUE(_Controller->importXmlData(text, only(&UserDataSections::chartObjects)));
    EXPECT_THAT(rows("SELECT type FROM user_markers;"), ElementsAre(odd));
    EXPECT_THAT(rows("SELECT x FROM user_marker_ctrl_points;"), ElementsAre(odd));
    EXPECT_THAT(rows("SELECT name, value FROM user_marker_parameters;"), ElementsAre(odd + "|" + odd));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM shares_set;"), "2");
}

} // namespace
} // namespace Testing
} // namespace Dazorez
