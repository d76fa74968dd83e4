// The search page of the main window as its form builds it, before the page class sets it up.

#include "view/menutabs/SearchResultTableWidget.h"
#include "view/menutabs/SearchTab.h"

#include "../charts/ChartDatabase.h"
#include "../support/FormCheck.h"
#include "../support/Screenshot.h"

#include "ui_SearchPage.h"

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QRadioButton>
#include <QScrollArea>

using namespace Dazorez;
using namespace Dazorez::Testing;
using namespace Dazorez::Testing::FormValues;

namespace {

// A date edit of the page: bold, right-aligned, day-month-year with a calendar.
Settings date()
{
    return {{"bold", true}, {"calendarPopup", true}, {"displayFormat", "dd-MM-yyyy"}};
}

Settings margins(const char* m)
{
    return {{"margins", m}};
}

std::vector<FormObject> pageObjects()
{
    std::vector<FormObject> o = {
        // Page frame.
        {"optionsSearchTab", "Dazorez::SearchTab", "", {{"enabled", true}, {"mouseTracking", true}, {"layout", "gridLayout_28"}}},
        {"gridLayout_28", "QGridLayout", "optionsSearchTab", {}},
        {"searchCriteriaWidget", "QWidget", "optionsSearchTab",
         {{"cell", "0,0"}, {"maximumSize", size(Unlimited, 265)}, {"layout", "gridLayout_115"}}},
        {"gridLayout_115", "QGridLayout", "searchCriteriaWidget", margins("0,0,0,0")},
        {"searchQueryTabWidget", "QTabWidget", "searchCriteriaWidget",
         {{"cell", "0,0"},
          {"maximumSize", size(850, Unlimited)},
          {"currentIndex", 0},
          {"tabs", utf8("Wyszukaj|Wyszukaj po wskaźnikach|Wyszukaj formacje świecową|DZSQL")}}},
        {"searchResultTableWidget", "Dazorez::SearchResultTableWidget", "optionsSearchTab",
         {{"cell", "1,0,1,2"},
          {"mouseTracking", true},
          {"alternatingRowColors", true},
          {"selectionMode", int(QAbstractItemView::ExtendedSelection)},
          {"selectionBehavior", int(QAbstractItemView::SelectRows)},
          {"verticalHeaderVisible", false},
          {"columnCount", 0},
          {"rowCount", 0}}},

        // Simple search.
        {"simpleSearchTab", "QWidget", "searchQueryTabWidget", {{"tabText", "Wyszukaj"}, {"layout", "gridLayout_114"}}},
        {"gridLayout_114", "QGridLayout", "simpleSearchTab", {}},
        {"widget_146", "QWidget", "simpleSearchTab", {{"cell", "0,0"}, {"layout", "horizontalLayout_89"}}},
        {"horizontalLayout_89", "QHBoxLayout", "widget_146", margins("0,0,0,0")},
        {"label_92", "QLabel", "widget_146", {{"index", 0}, {"text", utf8("Wyszukaj walory spełniające poniższe warunki")}}},
        {"simpleSearchHelpPushButton", "QPushButton", "widget_146",
         {{"index", 2}, {"minimumSize", size(20, 0)}, {"maximumSize", size(20, Unlimited)}, {"styleSheet", "border: none;"}, {"text", ""}}},
        {"widget_43", "QWidget", "simpleSearchTab", {{"cell", "1,0"}, {"layout", "horizontalLayout_34"}}},
        {"horizontalLayout_34", "QHBoxLayout", "widget_43", margins("0,0,0,0")},
        {"label_12", "QLabel", "widget_43", {{"index", 0}, {"text", "Wybierz filtr:"}}},
        {"searchSourceComboBox", "QComboBox", "widget_43", {{"index", 1}, {"bold", true}, {"items", "Akcje|NewConnect|Kontrakty"}}},
        {"searchChooseIndexLabel", "QLabel", "widget_43", {{"index", 2}, {"text", "Wybierz indeks:"}}},
        {"searchIndexComboBox", "QComboBox", "widget_43", {{"index", 3}, {"bold", true}, {"items", ""}}},
        {"searchChooseSectorLabel", "QLabel", "widget_43", {{"index", 4}, {"text", "Wybierz sektor:"}}},
        {"searchSectorComboBox", "QComboBox", "widget_43", {{"index", 5}, {"bold", true}, {"items", ""}}},
        {"widget_44", "QWidget", "simpleSearchTab", {{"cell", "2,0"}, {"layout", "horizontalLayout_33"}}},
        {"horizontalLayout_33", "QHBoxLayout", "widget_44", margins("0,0,0,0")},
        {"label_96", "QLabel", "widget_44", {{"index", 0}, {"text", utf8("Wyszukaj spółki których:")}}},
        {"searchParam1ComboBox", "QComboBox", "widget_44",
         {{"index", 1},
          {"minimumSize", size(120, 0)},
          {"sizeAdjustPolicy", int(QComboBox::AdjustToContents)},
          {"bold", false},
          {"items", utf8("Cena|Cena na zamknięcie|Cena maksymalna|Cena minimalna|Wolumen")}}},
        {"searchParam1FromOperatorComboBox", "QComboBox", "widget_44",
         {{"index", 2}, {"minimumSize", size(45, 0)}, {"maximumSize", size(45, Unlimited)}, {"bold", true}, {"items", ">|>="}}},
        {"searchParam1ValueFromLineEdit", "QLineEdit", "widget_44",
         {{"index", 3}, {"minimumSize", size(60, 0)}, {"maximumSize", size(60, Unlimited)}, {"align", Right}, {"text", ""}}},
        {"label_98", "QLabel", "widget_44", {{"index", 4}, {"text", "i"}}},
        {"searchParam1ToOperatorComboBox", "QComboBox", "widget_44",
         {{"index", 5}, {"minimumSize", size(45, 0)}, {"maximumSize", size(45, Unlimited)}, {"bold", true}, {"items", "<|<="}}},
        {"searchParam1ValueToLineEdit", "QLineEdit", "widget_44",
         {{"index", 6}, {"minimumSize", size(60, 0)}, {"maximumSize", size(60, Unlimited)}, {"align", Right}, {"text", ""}}},
        {"label_99", "QLabel", "widget_44", {{"index", 7}, {"text", "w okresie od:"}}},
        {"searchDateValueFromDateEdit", "QDateEdit", "widget_44", with({{"index", 8}}, date())},
        {"label_100", "QLabel", "widget_44", {{"index", 9}, {"text", "do:"}}},
        {"searchDateValueToDateEdit", "QDateEdit", "widget_44", with({{"index", 10}}, date())},

        // Indicator search.
        {"indicatorSearchTab", "QWidget", "searchQueryTabWidget",
         {{"tabText", utf8("Wyszukaj po wskaźnikach")}, {"layout", "gridLayout_131"}}},
        {"gridLayout_131", "QGridLayout", "indicatorSearchTab", {}},
        {"widget_147", "QWidget", "indicatorSearchTab", {{"cell", "0,0"}, {"layout", "horizontalLayout_90"}}},
        {"horizontalLayout_90", "QHBoxLayout", "widget_147", margins("0,0,0,0")},
        {"label_200", "QLabel", "widget_147",
         {{"index", 0}, {"text", utf8("Wyszukaj walory dla, którch wskaźniki spełniające poniższe warunki")}}},
        {"searchByIndicatorHelpPushButton", "QPushButton", "widget_147",
         {{"index", 2}, {"minimumSize", size(20, 0)}, {"maximumSize", size(20, Unlimited)}, {"styleSheet", "border: none;"}, {"text", ""}}},
        {"widget_144", "QWidget", "indicatorSearchTab", {{"cell", "1,0"}, {"layout", "horizontalLayout_83"}}},
        {"horizontalLayout_83", "QHBoxLayout", "widget_144", margins("0,0,0,0")},
        {"widget_140", "QWidget", "widget_144", {{"index", 0}, {"layout", "horizontalLayout_79"}}},
        {"horizontalLayout_79", "QHBoxLayout", "widget_140", margins("0,0,0,0")},
        {"label_196", "QLabel", "widget_140", {{"index", 0}, {"text", utf8("Wybierz interwał świecy:")}}},
        {"indicatorSearchIntervalComboBox", "QComboBox", "widget_140",
         {{"index", 1}, {"bold", true}, {"items", utf8("Dzień|Tydzień|Miesiąc")}}},
        {"widget_141", "QWidget", "widget_144", {{"index", 1}, {"layout", "horizontalLayout_80"}}},
        {"horizontalLayout_80", "QHBoxLayout", "widget_141", {}},
        {"label_197", "QLabel", "widget_141", {{"index", 0}, {"text", "filtr:"}}},
        {"indicatorSearchFilterComboBox", "QComboBox", "widget_141",
         {{"index", 1}, {"bold", true}, {"items", "Akcje|NewConnect|ETF|Kontrakty|Portfele|Koszyki"}}},
        {"indicatorSearchSubfilterLabel", "QLabel", "widget_141", {{"index", 2}, {"text", "podfiltr:"}}},
        {"indicatorSearchSubfilterComboBox", "QComboBox", "widget_141",
         {{"index", 3}, {"sizePolicy", policy(QSizePolicy::Preferred, QSizePolicy::Fixed)}, {"bold", true}, {"items", ""}}},
        {"widget_142", "QWidget", "widget_144", {{"index", 2}, {"layout", "horizontalLayout_81"}}},
        {"horizontalLayout_81", "QHBoxLayout", "widget_142", {}},
        {"label_198", "QLabel", "widget_142", {{"index", 0}, {"text", "zakres od:"}}},
        {"indicatorSearchDateValueFromDateEdit", "QDateEdit", "widget_142", with({{"index", 1}}, date())},
        {"label_199", "QLabel", "widget_142", {{"index", 2}, {"text", "do:"}}},
        {"indicatorSearchDateValueToDateEdit", "QDateEdit", "widget_142", with({{"index", 3}}, date())},
        {"widget_143", "QWidget", "indicatorSearchTab", {{"cell", "2,0"}, {"layout", "horizontalLayout_82"}}},
        {"horizontalLayout_82", "QHBoxLayout", "widget_143", margins("0,0,0,0")},
        {"label_201", "QLabel", "widget_143", {{"index", 0}, {"text", utf8("Wybierz wskaźnik")}}},
        {"indicatorSearchComboBox", "QComboBox", "widget_143",
         {{"index", 1},
          {"minimumSize", size(80, 0)},
          {"mouseTracking", true},
          {"currentIndex", 3},
          {"currentText", "MACD"},
          {"items", "%R|BOS|CCI|MACD|MTM1|MTM2|NVI|OBV|POS|PVI|ROC|RSI|STS|TRD|ULT|VLT|VOS"},
          {"toolTip", utf8("Wybierz wskaźnik który ma zostać wyświetlony (Ctrl + Shift + L - rozwiń listę wksaźników)")}}},
        {"indicatorSearchParam1LineEdit", "QLineEdit", "widget_143",
         {{"index", 2}, {"maximumSize", size(30, Unlimited)}, {"align", Centre}, {"text", "12"}}},
        {"indicatorSearchParam2LineEdit", "QLineEdit", "widget_143",
         {{"index", 3}, {"maximumSize", size(30, Unlimited)}, {"align", Centre}, {"text", "26"}}},
        {"indicatorSearchParam3LineEdit", "QLineEdit", "widget_143",
         {{"index", 4}, {"maximumSize", size(30, Unlimited)}, {"align", Centre}, {"text", "9"}}},
        {"groupBox_4", "QGroupBox", "indicatorSearchTab",
         {{"cell", "3,0"}, {"title", "Parametry wyszukiwania"}, {"layout", "verticalLayout_130"}}},
        {"verticalLayout_130", "QVBoxLayout", "groupBox_4", {}},
        {"widget_110", "QWidget", "groupBox_4", {{"index", 0}, {"layout", "horizontalLayout_84"}}},
        {"horizontalLayout_84", "QHBoxLayout", "widget_110", margins("0,0,0,0")},
        {"scrollArea_4", "QScrollArea", "groupBox_4",
         {{"index", 1},
          {"frame", QString("%1,%2").arg(QFrame::NoFrame).arg(QFrame::Plain)},
          {"widgetResizable", true}}},
        {"indicatorSearchParametersWidget", "QWidget", "scrollArea_4", {{"layout", "horizontalLayout_85"}}},
        {"horizontalLayout_85", "QHBoxLayout", "indicatorSearchParametersWidget", {{"spacing", 6}, {"margins", NoMargins}}},
        {"group1ParametersWidget", "QWidget", "indicatorSearchParametersWidget",
         {{"index", 0}, {"minimumSize", size(350, 0)}, {"maximumSize", size(350, Unlimited)}, {"layout", ""}}},
        {"group2ParametersWidget", "QWidget", "indicatorSearchParametersWidget",
         {{"index", 1}, {"minimumSize", size(350, 0)}, {"maximumSize", size(350, Unlimited)}, {"layout", ""}}},

        // Candlestick patterns; two cells of the grid overlap, as the form has them.
        {"candlesticksPatternsSearchTab", "QWidget", "searchQueryTabWidget",
         {{"tabText", utf8("Wyszukaj formacje świecową")}, {"layout", "gridLayout_130"}}},
        {"gridLayout_130", "QGridLayout", "candlesticksPatternsSearchTab", {}},
        {"widget_148", "QWidget", "candlesticksPatternsSearchTab", {{"cell", "0,0,2,3"}, {"layout", "horizontalLayout_91"}}},
        {"horizontalLayout_91", "QHBoxLayout", "widget_148", margins("0,0,0,0")},
        {"label_174", "QLabel", "widget_148",
         {{"index", 0},
          {"text", utf8("Wyszukaj walory, które zawierają wybraną formacje świecową oraz spełniające poniższe warunki")}}},
        {"searchCandlesticksPatternsHelpPushButton", "QPushButton", "widget_148",
         {{"index", 2}, {"minimumSize", size(20, 0)}, {"maximumSize", size(20, Unlimited)}, {"styleSheet", "border: none;"}, {"text", ""}}},
        {"widget_135", "QWidget", "candlesticksPatternsSearchTab", {{"cell", "1,2,2,1"}, {"layout", "horizontalLayout_28"}}},
        {"horizontalLayout_28", "QHBoxLayout", "widget_135", {}},
        {"label_186", "QLabel", "widget_135", {{"index", 0}, {"text", "Wybierz filtr:"}}},
        {"patternsSearchSourceComboBox", "QComboBox", "widget_135", {{"index", 1}, {"bold", true}, {"items", "Akcje|NewConnect|Kontrakty"}}},
        {"patternsSearchSubfilterLabel", "QLabel", "widget_135", {{"index", 2}, {"text", "Wybierz pod filtr:"}}},
        {"patternsSearchSubfilterComboBox", "QComboBox", "widget_135", {{"index", 3}, {"bold", true}, {"items", ""}}},
        {"widget_134", "QWidget", "candlesticksPatternsSearchTab", {{"cell", "2,0,2,1"}, {"layout", "gridLayout_129"}}},
        {"gridLayout_129", "QGridLayout", "widget_134", {{"hSpacing", 6}, {"vSpacing", 3}}},
        {"widget_137", "QWidget", "candlesticksPatternsSearchTab", {{"cell", "2,1"}, {"layout", "horizontalLayout_32"}}},
        {"horizontalLayout_32", "QHBoxLayout", "widget_137", {}},
        {"label_191", "QLabel", "widget_137", {{"index", 0}, {"text", utf8("Wybierz interwał świecy:")}}},
        {"candlesticksIntervalComboBox", "QComboBox", "widget_137", {{"index", 1}, {"bold", true}, {"items", utf8("Dzień|Tydzień|Miesiąc")}}},
        {"widget_136", "QWidget", "candlesticksPatternsSearchTab", {{"cell", "3,1,1,2"}, {"layout", "horizontalLayout_29"}}},
        {"horizontalLayout_29", "QHBoxLayout", "widget_136", {}},
        {"label_189", "QLabel", "widget_136", {{"index", 0}, {"text", utf8("formacja występuje w okresie od:")}}},
        {"patternSearchDateValueFromDateEdit", "QDateEdit", "widget_136", with({{"index", 1}}, date())},
        {"label_187", "QLabel", "widget_136", {{"index", 2}, {"text", "do:"}}},
        {"patternSearchDateValueToDateEdit", "QDateEdit", "widget_136", with({{"index", 3}}, date())},

        // Query-language page.
        {"dzsqlSearchTab", "QWidget", "searchQueryTabWidget", {{"tabText", "DZSQL"}, {"layout", "gridLayout_4"}}},
        {"gridLayout_4", "QGridLayout", "dzsqlSearchTab", {}},
        {"searchTextEdit", "QTextEdit", "dzsqlSearchTab", {{"cell", "0,0"}, {"enabled", false}, {"mouseTracking", true}}},

        // Action row.
        {"widget_145", "QWidget", "searchCriteriaWidget",
         {{"cell", "1,0"}, {"minimumSize", size(0, 0)}, {"maximumSize", size(850, Unlimited)}, {"layout", "horizontalLayout_88"}}},
        {"horizontalLayout_88", "QHBoxLayout", "widget_145", margins("0,0,0,0")},
        {"saveToSetPushButton", "QPushButton", "widget_145", {{"index", 0}, {"text", "Zapisz do koszyka"}}},
        {"searchResultSetComboBox", "QComboBox", "widget_145",
         {{"index", 1},
          {"sizePolicy", policy(QSizePolicy::Preferred, QSizePolicy::Fixed)},
          {"minimumSize", size(0, 0)},
          {"mouseTracking", true},
          {"items", ""},
          {"currentIndex", -1}}},
        {"searchDownloadDataCheckBox", "QCheckBox", "widget_145",
         {{"index", 3}, {"checked", true}, {"text", utf8("Pobierz dane przed rozpoczęciem wyszukiwania")}}},
        {"searchPushButton", "QPushButton", "widget_145", {{"index", 4}, {"mouseTracking", true}, {"default", true}, {"text", "Szukaj"}}},
    };

    // The two group titles above the two columns of condition rows.
    for (int g = 1; g <= 2; ++g) {
        const QString n = QString::number(g);
        o.push_back({keep("group" + n + "TitleWidget"), "QWidget", "widget_110",
                     {{"index", g - 1},
                      {"minimumSize", size(350, 0)},
                      {"maximumSize", size(350, Unlimited)},
                      {"layout", keep(g == 1 ? "horizontalLayout_86" : "horizontalLayout_87")}}});
        o.push_back({keep(g == 1 ? "horizontalLayout_86" : "horizontalLayout_87"), "QHBoxLayout",
                     keep("group" + n + "TitleWidget"), {{"spacing", 6}, {"margins", NoMargins}}});
        o.push_back({keep("addSearchGroup" + n + "ParameterPushButton"), "QPushButton", keep("group" + n + "TitleWidget"),
                     {{"index", 0}, {"text", keep("Dodaj parametr (grupa " + n + ")")}}});
        o.push_back({keep(g == 1 ? "label_202" : "label_203"), "QLabel", keep("group" + n + "TitleWidget"),
                     {{"index", 2}, {"text", utf8("Ilość powtórzeń")}}});
        o.push_back({keep("indicatorSearchGroup" + n + "RepeatLineEdit"), "QLineEdit", keep("group" + n + "TitleWidget"),
                     {{"index", 3}, {"minimumSize", size(30, 0)}, {"maximumSize", size(30, Unlimited)}, {"align", Centre}, {"text", "1"}}});
    }

    // The pattern buttons, two columns, only the hammer checked.
    struct Pattern
    {
        const char* name;
        const char* cell;
        const char* text;
    };
    const Pattern patterns[] = {
        {"hammerPatternRadioButton", "0,0", "Młotek"},
        {"shootingStarRadioButton", "0,1", "Spadająca gwiazda"},
        {"piercingPatternRadioButton", "1,0", "Przenikanie"},
        {"darkCloudCoverRadioButton", "1,1", "Zasłona ciemnej chmury"},
        {"engulfingBullishPatternRadioButton", "2,0", "Objęcie hossy"},
        {"engulfingBearishPatternRadioButton", "2,1", "Objęcie bessy"},
        {"morningStarPatternRadioButton", "3,0", "Gwiazda poranna"},
        {"eveningStarPatternRadioButton", "3,1", "Gwiazda wieczorna"},
    };
    for (const Pattern& p : patterns)
        o.push_back({p.name, "QRadioButton", "widget_134",
                     {{"cell", p.cell}, {"checked", std::string(p.name) == "hammerPatternRadioButton"}, {"text", utf8(p.text)}}});
    return o;
}

class SearchPageForm : public ::testing::Test, private test::DatabaseFirst
{
protected:
    SearchPageForm()
    {
        _Tab = new SearchTab();
        _Page.setupUi(_Tab);
    }
    ~SearchPageForm() override { delete _Tab; }

    SearchTab* _Tab;
    Ui::SearchPage _Page;
};

TEST_F(SearchPageForm, EveryObjectOfThePageIsBuiltAsDescribed)
{
    const std::vector<FormObject> objects = pageObjects();
    checkForm(*_Tab, objects);
    EXPECT_EQ(std::vector<std::string>(), unlistedObjects(*_Tab, objects));
}

// Margins the form leaves to the style stay the style's; the given ones are as written.
TEST_F(SearchPageForm, PartlyGivenMarginsKeepTheStyleForTheRest)
{
    struct Case
    {
        QLayout* layout;
        int top;
        int right;
        int bottom;
        bool leftZero;
    };
    const Case cases[] = {
        {_Page.horizontalLayout_80, 0, 0, 0, false}, {_Page.horizontalLayout_81, 0, 0, 0, false},
        {_Page.horizontalLayout_28, 3, -1, 0, false}, {_Page.horizontalLayout_29, 3, -1, 0, false},
        {_Page.horizontalLayout_32, 3, -1, 0, false}, {_Page.gridLayout_129, 0, -1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout->objectName().toStdString());
        const QMargins m = c.layout->contentsMargins();
        EXPECT_EQ(c.top, m.top());
        EXPECT_EQ(c.bottom, m.bottom());
        if (c.right == 0)
            EXPECT_EQ(0, m.right());
        else
            EXPECT_GT(m.right(), 0);
        if (c.leftZero)
            EXPECT_EQ(0, m.left());
        else
            EXPECT_GT(m.left(), 0);
    }
}

// Dates read right-aligned; the two combo boxes of the page that draw a frame say so.
TEST_F(SearchPageForm, DatesAlignRightAndCombosDrawTheirFrame)
{
    for (QDateEdit* edit : {_Page.searchDateValueFromDateEdit, _Page.searchDateValueToDateEdit,
                            _Page.indicatorSearchDateValueFromDateEdit, _Page.indicatorSearchDateValueToDateEdit,
                            _Page.patternSearchDateValueFromDateEdit, _Page.patternSearchDateValueToDateEdit})
        EXPECT_EQ(Right, int(edit->alignment())) << edit->objectName().toStdString();
    EXPECT_TRUE(_Page.indicatorSearchComboBox->hasFrame());
    EXPECT_TRUE(_Page.searchResultSetComboBox->hasFrame());
}

TEST_F(SearchPageForm, PatternButtonsFormOneExclusiveGroup)
{
    _Page.eveningStarPatternRadioButton->click();
    EXPECT_TRUE(_Page.eveningStarPatternRadioButton->isChecked());
    EXPECT_FALSE(_Page.hammerPatternRadioButton->isChecked());
    _Page.piercingPatternRadioButton->click();
    EXPECT_FALSE(_Page.eveningStarPatternRadioButton->isChecked());
}

// The pages and the table are built whole, without parents until they are placed.
TEST_F(SearchPageForm, SubPagesAndScrolledWidgetSitInTheirContainers)
{
    EXPECT_EQ(4, _Page.searchQueryTabWidget->count());
    EXPECT_EQ(_Page.simpleSearchTab, _Page.searchQueryTabWidget->currentWidget());
    EXPECT_EQ(_Page.indicatorSearchParametersWidget, _Page.scrollArea_4->widget());
    EXPECT_EQ(nullptr, _Page.group1ParametersWidget->layout());
    EXPECT_TRUE(_Page.group1ParametersWidget->children().isEmpty());
}

TEST_F(SearchPageForm, ShownOnItsOwn)
{
    _Tab->resize(1280, 760);
    _Tab->show();
    QCoreApplication::processEvents();
    saveScreenshot(*_Tab, "SearchPage-form");
}

} // namespace
