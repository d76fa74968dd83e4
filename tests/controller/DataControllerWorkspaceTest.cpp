#include "UserDataFixture.h"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

namespace Dazorez {
namespace Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

std::vector<std::string> workspaceLines(const QString& text)
{
    std::vector<std::string> lines;
    const QDomElement section = UserDataTest::parse(text).documentElement().firstChildElement("Workspace");
    for (QDomElement e = section.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        std::map<std::string, std::string> sorted;
        const QDomNamedNodeMap map = e.attributes();
        for (int i = 0; i < map.count(); ++i)
            sorted[map.item(i).nodeName().toStdString()] = map.item(i).nodeValue().toStdString();
        std::string line = e.tagName().toStdString();
        for (const auto& entry : sorted)
            line += " " + entry.first + "=" + entry.second;
        lines.push_back(line);
    }
    return lines;
}

TEST_F(UserDataTest, TheWorkspaceSectionHoldsEveryEntryInNameOrder)
{
    _Workspace.setParam("ta_interval", "week");
    _Workspace.setParam("current_tab", "taTab");
    _Workspace.setParam("ta_selected_stock", "Zakłady Ąę");
    _Workspace.setOverlayParams("ta_sma1", "15", "", true);
    _Workspace.setOverlayParams("ta_bol", "20", "2", false);
    _Workspace.setIndicatorSlotParams("ta_indicator_slot2", "rsi", "14", "", "", true);
    _Workspace.setIndicatorDefaultParams("macd", "12", "26", "9");
    _Workspace.setTaChartLayoutParams(1, 2, 3, 4, 5, 6, 7, 8);
    _Workspace.setMainWindowGeometry(10, 20, 800, 600, "normal");

    const auto result = _Controller->exportUserData(only(&UserDataSections::workspace), 4);
    EXPECT_EQ(result.second, 6);
    EXPECT_THAT(workspaceLines(result.first),
                ElementsAre("Param name=current_tab value=taTab", "Param name=ta_interval value=week",
                            "Param name=ta_selected_stock value=Zakłady Ąę",
                            "OverlayParams displacement=2 name=ta_bol value=20 visible=0",
                            "OverlayParams displacement= name=ta_sma1 value=15 visible=1",
                            "IndicatorSlotParams indicator_name=rsi name=ta_indicator_slot2 param1=14 param2= param3= "
                            "visible=1",
                            "IndicatorDefaultParams name=macd param1=12 param2=26 param3=9",
                            "TaChartLayoutParams param1=1 param2=2 param3=3 param4=4 param5=5 param6=6 param7=7 "
                            "param8=8",
                            "MainWindow height=600 status=normal width=800 x=10 y=20"));
}

TEST_F(UserDataTest, AnEmptyWorkspaceStillWritesTheLayoutAndTheWindow)
{
    EXPECT_THAT(workspaceLines(_Controller->exportUserData(only(&UserDataSections::workspace), 0).first),
                ElementsAre("TaChartLayoutParams param1=0 param2=0 param3=0 param4=0 param5=0 param6=0 param7=0 "
                            "param8=0",
                            "MainWindow height=0 status= width=0 x=0 y=0"));
}

TEST_F(UserDataTest, ImportAppliesEveryEntryAndKeepsTheOthers)
{
    _Workspace.setParam("kept", "yes");
    _Workspace.setParam("ta_interval", "day");
    _Workspace.setTaChartLayoutParams(9, 9, 9, 9, 9, 9, 9, 9);
    _Workspace.setMainWindowGeometry(1, 2, 3, 4, "maximized");
    const QString text = "<Dazorez><Workspace>"
                         "<Param name=\"ta_interval\" value=\"month\"/>"
                         "<Param name=\"never_used\" value=\"x\"/>"
                         "<Param value=\"empty name\"/>"
                         "<OverlayParams name=\"ta_ema1\" value=\"10\" visible=\"1\"/>"
                         "<OverlayParams name=\"\" value=\"lost\" visible=\"1\"/>"
                         "<IndicatorSlotParams name=\"ta_indicator_slot1\" indicator_name=\"rsi\" param1=\"14\" "
                         "visible=\"true\"/>"
                         "<IndicatorDefaultParams name=\"macd\" param1=\"1\" param2=\"2\" param3=\"3\"/>"
                         "<TaChartLayoutParams param1=\"5\" param2=\"5\" param3=\"5\" param4=\"5\" param5=\"5\" "
                         "param6=\"5\" param7=\"5\" param8=\"5\"/>"
                         "<MainWindow x=\"7\" y=\"7\" width=\"7\" height=\"7\" status=\"normal\"/>"
                         "</Workspace></Dazorez>";
    ASSERT_TRUE(_Controller->importXmlData(text, only(&UserDataSections::workspace)));

    EXPECT_EQ(_Workspace.getParam<std::string>("kept"), "yes");
    EXPECT_EQ(_Workspace.getParam<std::string>("ta_interval"), "month");
    EXPECT_EQ(_Workspace.getParam<std::string>("never_used"), "x");
    EXPECT_EQ(_Workspace.getParam<std::string>(""), "empty name");
    EXPECT_EQ(_Workspace.getOverlayValue("ta_ema1"), "10");
    EXPECT_EQ(_Workspace.getOverlayDisplacement("ta_ema1"), "0");
    EXPECT_TRUE(_Workspace.isOverlayVisible("ta_ema1"));
    EXPECT_FALSE(_Workspace.hasOverlayParams(""));
    EXPECT_EQ(_Workspace.getIndicatorSlotIndicatorName("ta_indicator_slot1"), "rsi");
    EXPECT_EQ(_Workspace.getIndicatorSlotParam("ta_indicator_slot1", 0), "14");
    EXPECT_FALSE(_Workspace.isIndicatorSlotVisible("ta_indicator_slot1"));
    EXPECT_EQ(_Workspace.getIndicatorDefaultParam("macd", 2), "3");
    EXPECT_EQ(_Workspace.getTaChartLayoutParam(0), 9);
    EXPECT_EQ(_Workspace.getX(), 1);
    EXPECT_EQ(_Workspace.getMainWindowStatus(), "maximized");
}

TEST(WorkspaceStore, StartsEmptyAndConvertsParametersOnRead)
{
    Workspace workspace;
    EXPECT_FALSE(workspace.hasParam("a"));
    EXPECT_FALSE(workspace.isModified());
    EXPECT_FALSE(workspace.hasTaChartLayout());
    EXPECT_EQ(workspace.getTaChartLayoutParam(7), 0);
    EXPECT_EQ(workspace.getMainWindowStatus(), "");

    EXPECT_EQ(workspace.getOverlayValue("ta_bol"), "");
    EXPECT_TRUE(workspace.hasOverlayParams("ta_bol"));
    EXPECT_FALSE(workspace.isModified());

    workspace.setMainWindowGeometry(1, 2, 3, 4, "normal");
    EXPECT_FALSE(workspace.isModified());
    workspace.setTaChartLayoutParams(1, 1, 1, 1, 1, 1, 1, 1);
    EXPECT_TRUE(workspace.isModified());
    EXPECT_FALSE(workspace.hasTaChartLayout());

    workspace.setParam("flag", true);
    EXPECT_EQ(workspace.getParam<std::string>("flag"), "1");
    EXPECT_TRUE(workspace.getParam<bool>("flag"));
    workspace.setParam("count", "42");
    EXPECT_EQ(workspace.getParam<int>("count"), 42);
    workspace.setParam("flag", "yes");
    try {
        workspace.getParam<bool>("flag");
        ADD_FAILURE() << "no error for a text that is no bool";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), StartsWith("Workspace param: \"flag\" bad cast to bool - "));
        EXPECT_EQ(std::string(error.what()).back(), '.');
    }
}

// The import thread writes the workspace while the GUI thread reads and exports it.
TEST_F(UserDataTest, TheImportThreadAndAReaderShareTheWorkspaceSafely)
{
    QString text = "<Dazorez><Workspace>";
    for (int i = 0; i < 50; ++i)
        text += QString("<Param name=\"p%1\" value=\"%1\"/><OverlayParams name=\"o%1\" value=\"%1\"/>").arg(i);
    text += "</Workspace></Dazorez>";
    std::atomic<bool> done{false};
    std::thread importer([&] {
        for (int round = 0; round < 20; ++round)
            _Controller->importXmlData(text, only(&UserDataSections::workspace));
        done = true;
    });
    int reads = 0;
    while (!done) {
        QDomDocument document;
        QDomElement root = document.createElement("Dazorez");
        _Workspace.exportToXml(document, root);
        _Workspace.hasParam("p10");
        ++reads;
    }
    importer.join();
    EXPECT_GT(reads, 0);
    EXPECT_EQ(_Workspace.getParam<std::string>("p49"), "49");
    EXPECT_EQ(_Workspace.getOverlayValue("o0"), "0");
}

} // namespace
} // namespace Testing
} // namespace Dazorez
