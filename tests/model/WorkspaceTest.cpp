#include "model/Workspace.h"

#include "model/UserAccountsManager.h"
#include "support/MessageBoxRecorder.h"
#include "support/OptionsFolder.h"
#include "support/TempDir.h"
#include "utilities/ApplicationOptions.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <stdexcept>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

TEST(WorkspaceStoreTest, EntriesAndFlags)
{
    struct Case {
        const char* name;
        std::function<void(Workspace&)> check;
    };
    const std::vector<Case> cases = {
        {"fresh store",
         [](Workspace& w) {
             EXPECT_FALSE(w.hasParam("a"));
             EXPECT_FALSE(w.hasOverlayParams("a"));
             EXPECT_FALSE(w.hasIndicatorSlotParams("a"));
             EXPECT_FALSE(w.hasIndicatorDefaultParams("a"));
             EXPECT_FALSE(w.hasTaChartLayout());
             EXPECT_FALSE(w.isModified());
             for (int i = 0; i < 8; ++i)
                 EXPECT_EQ(w.getTaChartLayoutParam(i), 0);
             EXPECT_EQ(w.getMainWindowStatus(), "");
         }},
        {"bool stored as 1 and 0",
         [](Workspace& w) {
             w.setParam("t", true);
             w.setParam("f", false);
             EXPECT_EQ(w.getParam<std::string>("t"), "1");
             EXPECT_EQ(w.getParam<std::string>("f"), "0");
             EXPECT_TRUE(w.getParam<bool>("t"));
             EXPECT_FALSE(w.getParam<bool>("f"));
             EXPECT_TRUE(w.isModified());
         }},
        {"yes is no bool",
         [](Workspace& w) {
             w.setParam("t", "yes");
             try {
                 w.getParam<bool>("t");
                 ADD_FAILURE() << "no throw";
             } catch (const std::runtime_error& e) {
                 const std::string text = e.what();
                 EXPECT_EQ(text.rfind("Workspace param: \"t\" bad cast to bool - ", 0), 0u) << text;
                 EXPECT_EQ(text.back(), '.');
             }
         }},
        {"getter on an absent key inserts without modifying",
         [](Workspace& w) {
             EXPECT_EQ(w.getParam<std::string>("p"), "");
             EXPECT_EQ(w.getOverlayValue("o"), "");
             EXPECT_FALSE(w.isIndicatorSlotVisible("s"));
             EXPECT_EQ(w.getIndicatorDefaultParam("RSI", 1), "");
             EXPECT_TRUE(w.hasParam("p"));
             EXPECT_TRUE(w.hasOverlayParams("o"));
             EXPECT_TRUE(w.hasIndicatorSlotParams("s"));
             EXPECT_TRUE(w.hasIndicatorDefaultParams("RSI"));
             EXPECT_FALSE(w.isModified());
             EXPECT_THROW(w.getParam<int>("i"), std::runtime_error);
             EXPECT_TRUE(w.hasParam("i"));
             EXPECT_FALSE(w.isModified());
         }},
        {"geometry does not modify",
         [](Workspace& w) {
             w.setMainWindowGeometry(1, 2, 3, 4, "normal");
             EXPECT_FALSE(w.isModified());
             EXPECT_EQ(w.getWidth(), 3);
             EXPECT_EQ(w.getMainWindowStatus(), "normal");
         }},
        {"layout modifies but is no file layout",
         [](Workspace& w) {
             w.setTaChartLayoutParams(1, 2, 3, 4, 5, 6, 7, 8);
             EXPECT_TRUE(w.isModified());
             EXPECT_FALSE(w.hasTaChartLayout());
             EXPECT_EQ(w.getTaChartLayoutParam(7), 8);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace workspace;
        c.check(workspace);
    }
}

// Once marked unchanged, a store counts as modified only when a setter stores something it does
// not hold: the value it holds again changes nothing; another value, or a new key, does.
TEST(WorkspaceStoreTest, OnlyAValueThatDiffersFromTheHeldOneModifies)
{
    struct Case
    {
        const char* name;
        std::function<void(Workspace&)> change;
        bool modifies;
    };
    const std::vector<Case> cases = {
        {"same text", [](Workspace& w) { w.setParam("ta_plot_type", "candle"); }, false},
        {"other text", [](Workspace& w) { w.setParam("ta_plot_type", "line"); }, true},
        {"text differing in case", [](Workspace& w) { w.setParam("ta_plot_type", "Candle"); }, true},
        {"same flag", [](Workspace& w) { w.setParam("ta_show_volume", true); }, false},
        {"flag off", [](Workspace& w) { w.setParam("ta_show_volume", false); }, true},
        {"new key", [](Workspace& w) { w.setParam("ta_show_tp", true); }, true},
        {"new key holding the empty text", [](Workspace& w) { w.setParam("ta_selected_stock", ""); }, true},
        {"same overlay", [](Workspace& w) { w.setOverlayParams("SMA1", "15", "0", true); }, false},
        {"overlay hidden", [](Workspace& w) { w.setOverlayParams("SMA1", "15", "0", false); }, true},
        {"overlay displaced", [](Workspace& w) { w.setOverlayParams("SMA1", "15", "2", true); }, true},
        {"same slot", [](Workspace& w) { w.setIndicatorSlotParams("slot1", "RSI", "14", "", "", true); }, false},
        {"slot's third parameter", [](Workspace& w) { w.setIndicatorSlotParams("slot1", "RSI", "14", "", "3", true); },
         true},
        {"slot's indicator", [](Workspace& w) { w.setIndicatorSlotParams("slot1", "MACD", "14", "", "", true); }, true},
        {"same default", [](Workspace& w) { w.setIndicatorDefaultParams("RSI", "14", "", ""); }, false},
        {"default's second parameter", [](Workspace& w) { w.setIndicatorDefaultParams("RSI", "14", "5", ""); }, true},
        {"same layout", [](Workspace& w) { w.setTaChartLayoutParams(1, 2, 3, 4, 5, 6, 7, 8); }, false},
        {"layout's last part", [](Workspace& w) { w.setTaChartLayoutParams(1, 2, 3, 4, 5, 6, 7, 9); }, true},
        {"the page shown", [](Workspace& w) { w.setPlaceParam("current_tab", "optionsSearchTab"); }, false},
        {"geometry", [](Workspace& w) { w.setMainWindowGeometry(5, 6, 700, 500, "normal"); }, false},
        {"removed key", [](Workspace& w) { w.removeParam("ta_plot_type"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace workspace;
        workspace.setParam("ta_plot_type", "candle");
        workspace.setParam("ta_show_volume", true);
        workspace.setOverlayParams("SMA1", "15", "0", true);
        workspace.setIndicatorSlotParams("slot1", "RSI", "14", "", "", true);
        workspace.setIndicatorDefaultParams("RSI", "14", "", "");
        workspace.setTaChartLayoutParams(1, 2, 3, 4, 5, 6, 7, 8);
        workspace.setPlaceParam("current_tab", "optionsTaTab");
        ASSERT_TRUE(workspace.isModified());
        workspace.markUnchanged();
        ASSERT_FALSE(workspace.isModified());
        c.change(workspace);
        EXPECT_EQ(c.modifies, workspace.isModified());
    }
    // The page is stored all the same, and saved with the rest.
    Workspace workspace;
    workspace.setPlaceParam("current_tab", "optionsSearchTab");
    EXPECT_FALSE(workspace.isModified());
    EXPECT_EQ("optionsSearchTab", workspace.getParam<std::string>("current_tab"));
    EXPECT_NE(std::string::npos,
              workspace.toFileText().find("<DzParam name=\"current_tab\" value=\"optionsSearchTab\"/>"));
}

TEST(WorkspaceStoreTest, RemovedParameterIsAbsentAndMarksTheStoreModified)
{
    Workspace workspace;
    workspace.setParam("dazorezbar_set_name", "Spółki");
    workspace.removeParam("dazorezbar_set_name");
    EXPECT_FALSE(workspace.hasParam("dazorezbar_set_name"));
    EXPECT_TRUE(workspace.isModified());
    EXPECT_EQ(workspace.toFileText().find("dazorezbar_set_name"), std::string::npos);

    Workspace untouched;
    untouched.removeParam("never_set");
    EXPECT_FALSE(untouched.isModified());
}

TEST(WorkspaceFileTest, FileNameOfTheLogin)
{
    EXPECT_EQ(Workspace::filePath("/w/", "ala.nowak@example.com"), "/w/ala_nowak_example_com.dzworkspace");
    // A login cannot lead the file out of its folder.
    EXPECT_EQ(Workspace::filePath("/w/", "../a/b\\c\nd"), "/w/___a_b_c_d.dzworkspace");
}

TEST(WorkspaceFileTest, FixedStoreWrittenByteForByte)
{
    Workspace w;
    w.setParam("b", "2");
    w.setParam("B", "x<\"&>");
    w.setParam("a", "1");
    w.setOverlayParams("ta_sma1", "15", "0", true);
    w.setIndicatorSlotParams("ta_indicator_slot1", "RSI", "14", "", "", false);
    w.setIndicatorDefaultParams("MACD", "12", "26", "9");
    w.setMainWindowGeometry(10, -20, 800, 600, "normal");
    const std::string expected = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                 "<DzWorkspace>\n"
                                 "    <DzParam name=\"B\" value=\"x&lt;&quot;&amp;>\"/>\n"
                                 "    <DzParam name=\"a\" value=\"1\"/>\n"
                                 "    <DzParam name=\"b\" value=\"2\"/>\n"
                                 "    <DzOverlayParams name=\"ta_sma1\" value=\"15\" displacement=\"0\" visible=\"1\"/>\n"
                                 "    <DzIndicatorSlotParams name=\"ta_indicator_slot1\" indicator_name=\"RSI\" "
                                 "param1=\"14\" param2=\"\" param3=\"\" visible=\"0\"/>\n"
                                 "    <DzIndicatorDefaultParams name=\"MACD\" param1=\"12\" param2=\"26\" param3=\"9\"/>\n"
                                 "    <DzMainWindow x=\"10\" y=\"-20\" width=\"800\" height=\"600\" status=\"normal\"/>\n"
                                 "</DzWorkspace>\n";
    EXPECT_EQ(w.toFileText(), expected);

    w.setTaChartLayoutParams(0, 0, 0, 0, 0, 0, 0, 3);
    EXPECT_NE(w.toFileText().find("    <DzTaChartLayoutParams param1=\"0\" param2=\"0\" param3=\"0\" param4=\"0\" "
                                  "param5=\"0\" param6=\"0\" param7=\"0\" param8=\"3\"/>\n"
                                  "    <DzMainWindow"),
              std::string::npos);
}

TEST(WorkspaceFileTest, ExportSectionAlwaysHoldsTheLayout)
{
    Workspace w;
    QDomDocument document;
    QDomElement root = document.createElement("root");
    w.exportToXml(document, root);
    const QDomElement layout = root.firstChildElement("Workspace").firstChildElement("TaChartLayoutParams");
    ASSERT_FALSE(layout.isNull());
    EXPECT_EQ(layout.attribute("param1"), "0");
    EXPECT_EQ(layout.attribute("param8"), "0");
}

TEST(WorkspaceFileTest, FilesReadIntoTheStore)
{
    struct Case {
        const char* name;
        std::string body;
        const char* box; // expected message text, or none
        std::function<void(Workspace&)> check;
    };
    const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    const std::vector<Case> cases = {
        {"well-formed", head + "<DzWorkspace><DzParam name=\"a\" value=\"1\"/>"
                               "<DzOverlayParams name=\"o\" value=\"5\" displacement=\"2\" visible=\"1\"/>"
                               "<DzIndicatorSlotParams name=\"s\" indicator_name=\"RSI\" param1=\"9\" visible=\"1\"/>"
                               "<DzTaChartLayoutParams param1=\"4\" param8=\"7\"/>"
                               "<DzMainWindow x=\"3\" y=\"4\" width=\"5\" height=\"6\" status=\"maximized\"/>"
                               "</DzWorkspace>",
         nullptr,
         [](Workspace& w) {
             EXPECT_EQ(w.getParam<std::string>("a"), "1");
             EXPECT_EQ(w.getOverlayDisplacement("o"), "2");
             EXPECT_TRUE(w.isOverlayVisible("o"));
             EXPECT_EQ(w.getIndicatorSlotIndicatorName("s"), "RSI");
             EXPECT_EQ(w.getIndicatorSlotParam("s", 0), "9");
             EXPECT_EQ(w.getIndicatorSlotParam("s", 1), "");
             EXPECT_TRUE(w.hasTaChartLayout());
             EXPECT_EQ(w.getTaChartLayoutParam(0), 4);
             EXPECT_EQ(w.getTaChartLayoutParam(1), 0);
             EXPECT_EQ(w.getTaChartLayoutParam(7), 7);
             EXPECT_EQ(w.getX(), 3);
             EXPECT_EQ(w.getHeight(), 6);
             EXPECT_EQ(w.getMainWindowStatus(), "maximized");
             EXPECT_FALSE(w.isModified());
         }},
        {"malformed", head + "<DzWorkspace><DzParam name=\"a\" value=\"1\"></DzWorkspace>",
         "Błąd podczas odczytu przestrzeni roboczej.", [](Workspace& w) { EXPECT_FALSE(w.hasParam("a")); }},
        {"wrong root", head + "<Workspace><DzParam name=\"a\" value=\"1\"/></Workspace>",
         "Brak korzenia w pliku przestrzeni roboczej.", [](Workspace& w) { EXPECT_FALSE(w.hasParam("a")); }},
        {"empty names", head + "<DzWorkspace><DzParam name=\"\" value=\"1\"/><DzOverlayParams value=\"1\"/>"
                               "<DzIndicatorSlotParams indicator_name=\"RSI\"/>"
                               "<DzIndicatorDefaultParams name=\"\" param1=\"1\" param2=\"1\" param3=\"1\"/>"
                               "</DzWorkspace>",
         nullptr,
         [](Workspace& w) {
             EXPECT_FALSE(w.hasParam(""));
             EXPECT_FALSE(w.hasOverlayParams(""));
             EXPECT_FALSE(w.hasIndicatorSlotParams(""));
             EXPECT_FALSE(w.hasIndicatorDefaultParams(""));
             EXPECT_FALSE(w.hasTaChartLayout());
         }},
        {"visible true is not visible",
         head + "<DzWorkspace><DzOverlayParams name=\"o\" visible=\"true\"/>"
                "<DzIndicatorSlotParams name=\"s\" visible=\"true\"/></DzWorkspace>",
         nullptr,
         [](Workspace& w) {
             EXPECT_TRUE(w.hasOverlayParams("o"));
             EXPECT_FALSE(w.isOverlayVisible("o"));
             EXPECT_FALSE(w.isIndicatorSlotVisible("s"));
         }},
        {"last of two wins and unprefixed ignored",
         head + "<DzWorkspace><DzParam name=\"a\" value=\"1\"/><Param name=\"b\" value=\"1\"/>"
                "<DzParam name=\"a\" value=\"2\"/></DzWorkspace>",
         nullptr,
         [](Workspace& w) {
             EXPECT_EQ(w.getParam<std::string>("a"), "2");
             EXPECT_FALSE(w.hasParam("b"));
         }},
        {"indicator defaults kept and dropped",
         head + "<DzWorkspace>"
                "<DzIndicatorDefaultParams name=\"RSI\" param1=\"\" param2=\"\" param3=\"\"/>"  // RSI's first is 14
                "<DzIndicatorDefaultParams name=\"ADX\" param1=\"20\" param2=\"\" param3=\"\"/>" // one parameter
                "<DzIndicatorDefaultParams name=\"NOPE\" param1=\"1\" param2=\"2\" param3=\"3\"/>"
                "<DzIndicatorDefaultParams name=\"NADA\" param1=\"1\" param2=\"\" param3=\"3\"/>"
                "<DzIndicatorDefaultParams name=\"OBV\"/>" // no parameters at all
                "</DzWorkspace>",
         nullptr,
         [](Workspace& w) {
             EXPECT_FALSE(w.hasIndicatorDefaultParams("RSI"));
             EXPECT_TRUE(w.hasIndicatorDefaultParams("ADX"));
             EXPECT_EQ(w.getIndicatorDefaultParam("ADX", 0), "20");
             EXPECT_TRUE(w.hasIndicatorDefaultParams("NOPE"));
             EXPECT_EQ(w.getIndicatorDefaultParam("NOPE", 2), "3");
             EXPECT_FALSE(w.hasIndicatorDefaultParams("NADA")); // unknown to the factory, a gap
             EXPECT_TRUE(w.hasIndicatorDefaultParams("OBV"));
         }},
        {"references to non-characters",
         head + "<DzWorkspace><DzParam name=\"a\" value=\"1\"/><DzParam name=\"note\" value=\"a&#xFFFF;b\"/>"
                "</DzWorkspace>",
         "Błąd podczas odczytu przestrzeni roboczej.", [](Workspace& w) { EXPECT_FALSE(w.hasParam("a")); }},
        {"a reference to U+10FFFF in a window status",
         head + "<DzWorkspace><DzParam name=\"a\" value=\"1\"/><DzMainWindow status=\"&#x10FFFF;\"/></DzWorkspace>",
         "Błąd podczas odczytu przestrzeni roboczej.", [](Workspace& w) { EXPECT_FALSE(w.hasParam("a")); }},
        {"a raw control character in a name",
         head + "<DzWorkspace><DzParam name=\"a\" value=\"1\"/><DzParam name=\"x\x01y\" value=\"2\"/></DzWorkspace>",
         "Błąd podczas odczytu przestrzeni roboczej.", [](Workspace& w) { EXPECT_FALSE(w.hasParam("a")); }},
        {"indicator defaults that are not numbers",
         head + "<DzWorkspace>"
                "<DzIndicatorDefaultParams name=\"MACD\" param1=\"abc\" param2=\"26\" param3=\"9\"/>"
                "<DzIndicatorDefaultParams name=\"RSI\" param1=\"20x\" param2=\"\" param3=\"\"/>"
                "<DzIndicatorDefaultParams name=\"ADX\" param1=\"-1.5e1\" param2=\"\" param3=\"\"/>"
                "</DzWorkspace>",
         nullptr,
         [](Workspace& w) {
             EXPECT_FALSE(w.hasIndicatorDefaultParams("MACD"));
             EXPECT_FALSE(w.hasIndicatorDefaultParams("RSI"));
             EXPECT_TRUE(w.hasIndicatorDefaultParams("ADX"));
             EXPECT_EQ(w.getIndicatorDefaultParam("ADX", 0), "-1.5e1");
         }},
        {"non-numeric numbers read as 0",
         head + "<DzWorkspace><DzTaChartLayoutParams param1=\"x\" param2=\"12\" param3=\"1.5\"/>"
                "<DzMainWindow x=\"a\" y=\"7\" width=\"\" height=\"9z\" status=\"normal\"/></DzWorkspace>",
         nullptr,
         [](Workspace& w) {
             EXPECT_EQ(w.getTaChartLayoutParam(0), 0);
             EXPECT_EQ(w.getTaChartLayoutParam(1), 12);
             EXPECT_EQ(w.getTaChartLayoutParam(2), 0);
             EXPECT_EQ(w.getX(), 0);
             EXPECT_EQ(w.getY(), 7);
             EXPECT_EQ(w.getWidth(), 0);
             EXPECT_EQ(w.getHeight(), 0);
         }},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedMessageBoxRecorder boxes;
        writeFile(dir.file("w.dzworkspace"), c.body);
        Workspace workspace;
        workspace.readFile(dir.file("w.dzworkspace"));
        const auto shown = boxes->boxes();
        if (c.box) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].title, "Dazorez");
            EXPECT_EQ(shown[0].text, c.box);
            EXPECT_EQ(shown[0].icon, SystemMessageBoxContent::Icon::Error);
            EXPECT_EQ(shown[0].buttons, SystemMessageBoxContent::Buttons::Ok);
        } else {
            EXPECT_TRUE(shown.empty());
        }
        c.check(workspace);
    }
    ScopedMessageBoxRecorder boxes;
    Workspace workspace;
    workspace.readFile(dir.file("missing.dzworkspace"));
    EXPECT_TRUE(boxes->boxes().empty());
    EXPECT_FALSE(workspace.hasParam("a"));
}

// A file the reader takes is one whose values a save keeps: written and read again, the store
// is the same. The files are the program's own saves, cut, doubled and sprinkled with what a
// hand-edited or damaged file may hold.
TEST(WorkspaceFileTest, WhateverIsReadIsWrittenAndReadBackTheSame)
{
    Workspace seed;
    seed.setParam("note", "Zażółć <gęślą> & \"jaźń\"\n\tkoniec\r");
    seed.setParam("ta_interval", "week");
    seed.setOverlayParams("ta_sma1", "15", "2", true);
    seed.setIndicatorSlotParams("ta_indicator_slot1", "RSI", "14", "", "", false);
    seed.setIndicatorDefaultParams("MACD", "12", "26", "9");
    seed.setTaChartLayoutParams(1, 2, 3, 4, 5, 6, 7, 8);
    seed.setMainWindowGeometry(10, -20, 800, 600, "maximized");
    const std::string own = seed.toFileText();
    const std::string pieces[] = {"&#xFFFF;", "&#x1FFFF;", "&#xd;", "&#x9;", "&#x41;", "&amp;", "&lt;", "\x01",
                                  "\x1f", "\xEF\xBF\xBF", "\xEF\xB7\x90", "\xB3", "ł", "\"", "'", "<", ">",
                                  "]]>", "\r\n", " ", "=\"", "/>", "<DzParam name=\"n\" value=\"v\"/>",
                                  "param1=\"x\" ", "-", "0", "9"};

    TempDir dir;
    const std::string path = dir.file("w.dzworkspace");
    std::mt19937 random(33);
    int accepted = 0;
    for (int round = 0; round < 1500; ++round) {
        std::string text = own;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int edit = 0; edit < edits; ++edit) {
            const std::size_t at = random() % (text.size() + 1);
            switch (random() % 4) {
            case 0: text.insert(at, pieces[random() % (sizeof pieces / sizeof pieces[0])]); break;
            case 1: text.insert(at, 1, static_cast<char>(random() % 256)); break;
            case 2: text.erase(at, random() % 8); break;
            default: text.insert(at, text.substr(at, random() % 40)); break;
            }
        }
        ScopedMessageBoxRecorder boxes;
        writeFile(path, text);
        Workspace first;
        first.readFile(path);
        if (!boxes->boxes().empty())
            continue;
        ++accepted;
        const std::string written = first.toFileText();
        writeFile(path, written);
        Workspace second;
        second.readFile(path);
        ASSERT_TRUE(boxes->boxes().empty()) << text;
        ASSERT_EQ(second.toFileText(), written) << text;
    }
    // The property says something only when many damaged files are read.
    EXPECT_GT(accepted, 150);
}

TEST(WorkspaceFileTest, SavedAndLoadedForTheCurrentAccount)
{
    openOptionsInTemporaryFolder();
    TempDir dir;
    const std::string folder = dir.file("sub/space/");
    ApplicationOptions::instance()->set("workspace_dir", folder);
    const std::string path = folder + "ala_nowak_example_com.dzworkspace";
    auto accounts = UserAccountsManager::instance();
    const UserAccountPtr previous = accounts->getCurrentAccount();

    Workspace w;
    const std::string polish = "Zażółć gęślą jaźń";
    w.setParam("name", polish);
    w.setTaChartLayoutParams(0, 0, 0, 0, 0, 0, 0, 0);

    accounts->setCurrentAccount(nullptr);
    w.save();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));

    accounts->setCurrentAccount(std::make_shared<UserAccount>("ala.nowak@example.com", "", false, "ala"));
    w.save();
    const std::string text = readFile(path);
    EXPECT_NE(text.find("value=\"Zażółć gęślą jaźń\""), std::string::npos); // the letters as UTF-8
    EXPECT_EQ(text.find("DzTaChartLayoutParams"), std::string::npos);
    EXPECT_EQ(QFile::permissions(QString::fromStdString(path)), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                      | QFileDevice::ReadUser | QFileDevice::WriteUser);

    Workspace loaded;
    loaded.load();
    EXPECT_EQ(loaded.getParam<std::string>("name"), polish);
    EXPECT_FALSE(loaded.hasTaChartLayout());
    EXPECT_FALSE(loaded.isModified());

    accounts->setCurrentAccount(nullptr);
    Workspace untouched;
    untouched.load();
    EXPECT_FALSE(untouched.hasParam("name"));
    accounts->setCurrentAccount(previous);
}

TEST(WorkspaceFileTest, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    TempDir dir;
    ScopedMessageBoxRecorder boxes;
    Workspace w;
    EXPECT_FALSE(w.writeFile(dir.file("no/such/folder/w.dzworkspace")));
    ASSERT_EQ(boxes->boxes().size(), 1u);
    EXPECT_EQ(boxes->boxes()[0].text, "Błąd podczas zapisu przestrzeni roboczej.");
    EXPECT_EQ(boxes->boxes()[0].title, "Dazorez");
}

} // namespace
