#include "view/menutabs/TechnicalAnalysisTab.h"

#include "../charts/ChartDatabase.h"
#include "../support/FormCheck.h"
#include "../support/Screenshot.h"

#include "ui_TechnicalAnalysisPage.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>


using namespace Dazorez;
using namespace Dazorez::Testing;
using namespace Dazorez::Testing::FormValues;

namespace {

const QString Margins3 = "3,3,3,3";
const QString CaptionSheet = "background-color:rgb(200,200,200);";

Settings caption(const char* text, int index)
{
    return {{"index", index}, {"minimumSize", size(0, 13)}, {"maximumSize", size(Unlimited, 13)}, {"bold", true},
            {"styleSheet", CaptionSheet}, {"align", Centre}, {"text", utf8(text)}};
}

void frameAndTools(std::vector<FormObject>& o)
{
    const std::vector<FormObject> frame = {
        {"optionsTaTab", "Dazorez::TechnicalAnalysisTab", "",
         {{"maximumSize", size(Unlimited, Unlimited)}, {"mouseTracking", true}, {"layout", "gridLayout_10"}}},
        {"gridLayout_10", "QGridLayout", "optionsTaTab", {{"hSpacing", 0}, {"vSpacing", 0}, {"margins", NoMargins}}},
        {"taToolBarSplitter", "Dazorez::HandleImageSplitter", "optionsTaTab",
         {{"cell", "0,0"}, {"orientation", int(Qt::Vertical)}, {"handleImage", "data/images/horizontal_splitter_handle.png"}, {"handleWidth", 4}}},
        {"taToolsSplitter", "Dazorez::HandleImageSplitter", "taToolBarSplitter",
         {{"orientation", int(Qt::Horizontal)}, {"handleImage", "data/images/vertical_splitter_handle.png"}, {"handleWidth", 5}}},
        {"shareListSplitter", "Dazorez::HandleImageSplitter", "taToolsSplitter",
         {{"orientation", int(Qt::Horizontal)}, {"maximumSize", size(Unlimited, Unlimited)}, {"handleImage", "data/images/vertical_splitter_handle.png"},
          {"handleWidth", 5}}},
        {"TaTools", "QWidget", "taToolBarSplitter",
         {{"sizePolicy", policy(QSizePolicy::Minimum, QSizePolicy::Minimum)}, {"maximumSize", size(Unlimited, 48)},
          {"mouseTracking", true}, {"layout", "verticalLayout_27"}}},
        {"verticalLayout_27", "QVBoxLayout", "TaTools", {{"spacing", 1}, {"margins", "3,3,3,0"}}},
        {"widget_11", "QWidget", "TaTools", {{"index", 0}, {"maximumSize", size(Unlimited, 44)}, {"layout", "horizontalLayout_30"}}},
        {"horizontalLayout_30", "QHBoxLayout", "widget_11", {{"spacing", 3}, {"margins", NoMargins}}},
        {"quoteFrame", "QFrame", "widget_11",
         {{"index", 0}, {"frame", QString("%1,%2").arg(QFrame::Box).arg(QFrame::Plain)},
          {"sizePolicy", policy(QSizePolicy::Minimum, QSizePolicy::Preferred)}, {"minimumSize", size(500, 0)},
          {"maximumSize", size(500, 44)}, {"mouseTracking", true}, {"layout", "verticalLayout_23"}}},
        {"verticalLayout_23", "QVBoxLayout", "quoteFrame", {{"spacing", 0}, {"margins", NoMargins}}},
        {"label_6", "QLabel", "quoteFrame",
         with(caption("Wykres", 0), {{"sizePolicy", policy(QSizePolicy::Preferred, QSizePolicy::Preferred)}})},
        {"widget_5", "QWidget", "quoteFrame",
         {{"index", 1}, {"sizePolicy", policy(QSizePolicy::Preferred, QSizePolicy::Preferred)}, {"minimumSize", size(0, 29)},
          {"layout", "gridLayout_11"}}},
        {"gridLayout_11", "QGridLayout", "widget_5", {{"hSpacing", 3}, {"vSpacing", 0}, {"margins", Margins3}}},
        {"widget_39", "QWidget", "widget_5", {{"cell", "0,1"}, {"layout", "horizontalLayout_22"}}},
        {"horizontalLayout_22", "QHBoxLayout", "widget_39", {{"spacing", 1}, {"margins", NoMargins}}},
        {"includeQuotationCheckBox", "QCheckBox", "widget_5",
         {{"cell", "0,2"}, {"checked", true}, {"text", "Notowania"}, {"toolTip", "Dodaj do wykresu aktualne notowania"},
          {"whatsThis", "Dodaj do wykresu aktualne notowania"}}},
        {"showVolumeCheckBox", "QCheckBox", "widget_5",
         {{"cell", "0,3"}, {"checked", true}, {"text", "Wolumen"}, {"shortcut", "Ctrl+Shift+V"},
          {"toolTip", utf8("Zaznacz tę opcję aby został pokazany wolumen (Ctrl + Shift + V)")}}},
        {"showIndicatorCheckBox", "QCheckBox", "widget_5",
         {{"cell", "0,4"}, {"checked", true}, {"text", utf8("Wskaźniki")}, {"shortcut", "Ctrl+Shift+I"},
          {"toolTip", utf8("Zaznacz tą opcje aby został pokazany wskaźnik wybrany w polu obok (Ctrl + Shift + I)")}}},
        {"indicatorsComboBox", "QComboBox", "widget_5",
         {{"cell", "0,5"}, {"minimumSize", size(80, 0)}, {"mouseTracking", true}, {"currentIndex", 3},
          {"items", "%R|BOS|CCI|MACD|MTM1|MTM2|NVI|OBV|POS|PVI|ROC|RSI|STS|TRD|ULT|VLT|VOS"},
          {"toolTip", utf8("Wybierz wskaźnik który ma zostać wyświetlony (Ctrl + Shift + L - rozwiń listę wksaźników)")}}},
        {"widget_6", "QWidget", "widget_5", {{"cell", "0,6"}, {"maximumSize", size(87, Unlimited)}, {"layout", "horizontalLayout_4"}}},
        {"horizontalLayout_4", "QHBoxLayout", "widget_6", {{"spacing", 1}, {"margins", NoMargins}}},
        {"indicatorParam1LineEdit", "QLineEdit", "widget_6", {{"index", 0}, {"align", Centre}, {"text", "12"}}},
        {"indicatorParam2LineEdit", "QLineEdit", "widget_6", {{"index", 1}, {"align", Centre}, {"text", "26"}}},
        {"indicatorParam3LineEdit", "QLineEdit", "widget_6", {{"index", 2}, {"align", Centre}, {"text", "9"}}},
        {"addIndicatorPushButton", "QPushButton", "widget_5",
         {{"cell", "0,7"}, {"minimumSize", size(0, 23)}, {"maximumSize", size(24, 23)}, {"styleSheet", "border: none;"}, {"text", ""}}},
        {"scaleFrame", "QFrame", "widget_11",
         {{"index", 1}, {"frame", BoxPlain}, {"sizePolicy", policy(QSizePolicy::Minimum, QSizePolicy::Preferred)},
          {"minimumSize", size(0, 0)}, {"maximumSize", size(Unlimited, 44)}, {"mouseTracking", true}, {"layout", "verticalLayout_24"}}},
        {"verticalLayout_24", "QVBoxLayout", "scaleFrame", {{"spacing", 0}, {"margins", NoMargins}}},
        {"label_7", "QLabel", "scaleFrame", caption("Skala", 0)},
        {"widget_7", "QWidget", "scaleFrame", {{"index", 1}, {"layout", "horizontalLayout_26"}}},
        {"horizontalLayout_26", "QHBoxLayout", "widget_7", {{"margins", Margins3}}},
        {"scaleButtonWidget", "QWidget", "widget_7",
         {{"index", 0}, {"minimumSize", size(225, 23)}, {"maximumSize", size(250, 23)}, {"mouseTracking", true}}},
        {"userScaleWidthLineEdit", "QLineEdit", "scaleButtonWidget", {{"geometry", QRect(184, 0, 41, 22)}, {"text", "180"}}},
        {"widget_2", "QWidget", "widget_7", {{"index", 1}, {"minimumSize", size(69, 23)}, {"mouseTracking", true}}},
        {"expandXAxisPushButton", "QPushButton", "widget_2",
         {{"geometry", QRect(0, 0, 24, 23)}, {"minimumSize", size(0, 23)}, {"maximumSize", size(24, Unlimited)}, {"mouseTracking", true},
          {"checkable", false}, {"text", ""}, {"shortcut", "+"},
          {"toolTip", utf8("Zwiększ zakres wykresu o wartość podaną w polu obok (+)")}}},
        {"contractXAxisPushButton", "QPushButton", "widget_2",
         {{"geometry", QRect(21, 0, 24, 23)}, {"minimumSize", size(0, 23)}, {"maximumSize", size(24, Unlimited)}, {"mouseTracking", true},
          {"checkable", false}, {"text", ""}, {"shortcut", "-"},
          {"toolTip", utf8("Zmniejsz zakres wykresu o wartość podaną w polu obok (-)")}}},
        {"zoomStepLineEdit", "QLineEdit", "widget_2",
         {{"geometry", QRect(43, 0, 25, 23)}, {"align", Centre}, {"text", "5"},
          {"toolTip", utf8("Ustaw o jaką wartość ma się zwiększać/zmniejszać zakres wykresu")}}},
        {"rightMarginPushButton", "QPushButton", "widget_7",
         {{"index", 2}, {"minimumSize", size(0, 23)}, {"maximumSize", size(24, Unlimited)}, {"mouseTracking", true}, {"checkable", true},
          {"autoExclusive", false}, {"checked", false}, {"text", ""}, {"shortcut", "Ctrl+R"},
          {"toolTip", utf8("Zaznacz tę opcję aby ustawić margines z prawej strony wykresu (Ctrl + R)")}}},
        {"scaleTypeWidget", "QWidget", "widget_7", {{"index", 3}, {"maximumSize", size(Unlimited, 23)}, {"layout", "horizontalLayout_5"}}},
        {"horizontalLayout_5", "QHBoxLayout", "scaleTypeWidget", {{"spacing", 1}, {"margins", NoMargins}}},
        {"linearScalePushButton", "QPushButton", "scaleTypeWidget",
         {{"index", 0}, {"minimumSize", size(24, 23)}, {"maximumSize", size(24, Unlimited)}, {"pointSize", 6},
          {"styleSheet", "padding-top:2px;"}, {"checkable", true}, {"autoExclusive", true}, {"checked", false}, {"text", "LIN"}}},
        {"logScalePushButton", "QPushButton", "scaleTypeWidget",
         {{"index", 1}, {"minimumSize", size(24, 23)}, {"maximumSize", size(24, Unlimited)}, {"pointSize", 6},
          {"styleSheet", "padding-top:2px;"}, {"checkable", true}, {"autoExclusive", true}, {"checked", true}, {"text", "LOG"}}},
        {"percentageScalePushButton", "QPushButton", "scaleTypeWidget",
         {{"index", 2}, {"minimumSize", size(24, 23)}, {"maximumSize", size(24, 23)}, {"weight", 50}, {"styleSheet", ""},
          {"checkable", true}, {"autoExclusive", true}, {"checked", false}, {"text", "%"}}},
    };
    o.insert(o.end(), frame.begin(), frame.end());

    struct Kind
    {
        const char* name;
        const char* tip;
        const char* shortcut;
        const char* what;
        bool checked;
    };
    const Kind kinds[] = {
        {"taLinePlotPushButton", "Wykres liniowy (Ctrl + Shift + Z)", "Ctrl+Shift+Z", "Wykres liniowy", true},
        {"taCandlestickPlotPushButton", "Wykres świecowy (Ctrl + Shift + X)", "Ctrl+Shift+X", "Wykres świecowy", false},
        {"taOhlcPlotPushButton", "Wykres słupkowy (Ctrl + Shift + C)", "Ctrl+Shift+C", "Wykres słupkowy", false},
    };
    int index = 0;
    for (const Kind& k : kinds)
        o.push_back({k.name, "QPushButton", "widget_39",
                     {{"index", index++}, {"minimumSize", size(0, 23)}, {"maximumSize", size(24, 23)}, {"checkable", true},
                      {"autoExclusive", true}, {"checked", k.checked}, {"text", ""}, {"toolTip", utf8(k.tip)},
                      {"shortcut", k.shortcut}, {"whatsThis", utf8(k.what)}}});

    struct Range
    {
        const char* name;
        const char* text;
        const char* tip;
        const char* shortcut;
        const char* sheet;
    };
    const Range ranges[] = {
        {"w4PushButton", "T4", "Ustaw szerokość wykresu na cztery tygodnie (CTRL+1)", "Ctrl+1", "padding-left:1px;"},
        {"m3PushButton", "M3", "Ustaw szerokość wykresu na trzy miesiące (CTRL+2)", "Ctrl+2", "padding-left:2px;"},
        {"m6PushButton", "M6", "Ustaw szerokość wykresu na sześć miesięcy (CTRL+3)", "Ctrl+3", "padding-left:2px;"},
        {"y1PushButton", "R1", "Ustaw szerokość wykresu na jeden rok (CTRL+4)", "Ctrl+4", "padding-left:2px;"},
        {"y2PushButton", "R2", "Ustaw szerokość wykresu na dwa lata (CTRL+5)", "Ctrl+5", "padding-left:2px;"},
        {"y3PushButton", "R3", "Ustaw szerokość wykresu na trzy lata (CTRL+6)", "Ctrl+6", "padding-left:2px;"},
        {"y5PushButton", "R5", "Ustaw szerokość wykresu na pięć lat (CTRL+7)", "Ctrl+7", "padding-left:2px;"},
        {"aPushButton", "C", "Ustaw szerokość wykresu na całość notowań (CTRL+8)", "Ctrl+8", "padding-left:2px;"},
        {"uPushButton", "U", "Ustaw szerokość wykresu na wartość podaną  w polu obok (CTRL+9)", "Ctrl+9", "padding-left:2px;"},
    };
    int x = 0;
    for (const Range& r : ranges) {
        o.push_back({r.name, "QPushButton", "scaleButtonWidget",
                     {{"geometry", QRect(x, 0, 24, 23)}, {"mouseTracking", true}, {"checkable", true}, {"autoExclusive", true},
                      {"checked", std::string(r.name) == "m3PushButton"}, {"text", r.text}, {"toolTip", utf8(r.tip)},
                      {"shortcut", r.shortcut}, {"styleSheet", r.sheet}}});
        x += 20;
    }
}

void listPanel(std::vector<FormObject>& o)
{
    const std::vector<FormObject> panel = {
        {"taSharesListWidget", "QWidget", "shareListSplitter",
         {{"maximumSize", size(140, Unlimited)}, {"mouseTracking", true}, {"layout", "gridLayout_12"}}},
        {"gridLayout_12", "QGridLayout", "taSharesListWidget", {{"vSpacing", 3}, {"margins", "3,0,0,3"}}},
        {"shareListFilterComboBox", "QComboBox", "taSharesListWidget",
         {{"cell", "0,0"}, {"enabled", true}, {"bold", true}, {"mouseTracking", true}, {"currentIndex", 0},
          {"items", "Akcje|Indeksy|NewConnect|Kontrakty|ETF|Portfele|Koszyki"}}},
        {"shareListSubfilterComboBox", "QComboBox", "taSharesListWidget", {{"cell", "1,0"}, {"items", ""}}},
        {"sharesListWidget", "QListWidget", "taSharesListWidget",
         {{"cell", "2,0"}, {"maximumSize", size(140, Unlimited)}, {"mouseTracking", true}, {"count", 0}}},
        {"quickSearchFrame_2", "QFrame", "taSharesListWidget",
         {{"cell", "3,0"}, {"frame", BoxPlain}, {"maximumSize", size(Unlimited, Unlimited)}, {"layout", "verticalLayout_35"}}},
        {"verticalLayout_35", "QVBoxLayout", "quickSearchFrame_2", {{"spacing", 3}, {"margins", NoMargins}}},
        {"label_113", "QLabel", "quickSearchFrame_2", caption("Szybkie wyszukiwanie", 0)},
        {"widget_49", "QWidget", "quickSearchFrame_2", {{"index", 1}, {"layout", "verticalLayout_34"}}},
        {"verticalLayout_34", "QVBoxLayout", "widget_49", {{"spacing", 3}, {"margins", "9,0,9,5"}}},
        {"label_9", "QLabel", "widget_49", {{"index", 0}, {"text", utf8("Podaj nazwę waloru:")}}},
        {"widget_45", "QWidget", "widget_49", {{"index", 1}, {"layout", "horizontalLayout_35"}}},
        {"horizontalLayout_35", "QHBoxLayout", "widget_45", {{"spacing", 3}, {"margins", NoMargins}}},
        {"quickSearchTaTextLineEdit", "Dazorez::QuickSearchTaLineEdit", "widget_45",
         {{"index", 0}, {"maximumSize", size(150, Unlimited)}, {"text", ""},
          {"toolTip", utf8("Podaj początkowy fragment nazwy waloru aby przefiltrować listę. Pole nie musi być zaznaczone "
                           "wystarczy zacząć wpisywać nazwę waloru.")},
          {"whatsThis", utf8("Pole umożliwiające filtrowanie listy walorów.")}}},
        {"clearQuickSearchPushButton", "QPushButton", "widget_45",
         {{"index", 1}, {"maximumSize", size(20, 20)}, {"styleSheet", "border: none;"}, {"flat", true}, {"text", ""}}},
        {"frame_49", "QFrame", "taSharesListWidget", {{"cell", "4,0"}, {"frame", BoxPlain}, {"layout", "verticalLayout_32"}}},
        {"verticalLayout_32", "QVBoxLayout", "frame_49", {{"spacing", 3}, {"margins", NoMargins}}},
        {"label_108", "QLabel", "frame_49", caption("Oznacz", 0)},
        {"widget_50", "QWidget", "frame_49", {{"index", 1}, {"layout", "verticalLayout_33"}}},
        {"verticalLayout_33", "QVBoxLayout", "widget_50", {{"spacing", 3}, {"margins", "9,0,9,5"}}},
        {"label_110", "QLabel", "widget_50", {{"index", 0}, {"text", "Portfel"}}},
        {"taMarkPortfolioComboBox", "QComboBox", "widget_50", {{"index", 1}, {"items", ""}}},
        {"label_112", "QLabel", "widget_50", {{"index", 2}, {"text", "Koszyk"}}},
        {"taMarkSetComboBox", "QComboBox", "widget_50", {{"index", 3}, {"items", ""}}},
    };
    o.insert(o.end(), panel.begin(), panel.end());
}

void chartArea(std::vector<FormObject>& o)
{
    const std::vector<FormObject> area = {
        {"shareTaTabWidget", "Dazorez::ShareTaTabWidget", "shareListSplitter",
         {{"pointSize", 10}, {"bold", true}, {"mouseTracking", true}, {"currentIndex", 0}, {"tabs", "ShareName"}, {"styleSheet", ""}}},
        {"tab", "Dazorez::ChartWidget", "shareTaTabWidget",
         {{"tabText", "ShareName"}, {"mouseTracking", true}, {"styleSheet", ""}, {"layout", "gridLayout_29"}}},
        {"gridLayout_29", "QGridLayout", "tab", {{"vSpacing", 0}, {"margins", Margins3}}},
        {"plotsFrame", "QFrame", "tab",
         {{"cell", "0,0"}, {"autoFillBackground", false}, {"frame", BoxPlain}, {"lineWidth", 1},
          {"styleSheet", "#plotsFrame\n{\nbackground-color: rgb(255, 255, 255);\n}"}, {"layout", "gridLayout_26"}}},
        {"gridLayout_26", "QGridLayout", "plotsFrame", {{"hSpacing", 0}, {"vSpacing", 0}, {"margins", NoMargins}}},
        {"chartsScrollArea", "QScrollArea", "plotsFrame",
         {{"cell", "0,0"}, {"frame", QString("%1,%2").arg(QFrame::NoFrame).arg(QFrame::Plain)}, {"lineWidth", 0},
          {"horizontalScrollBarPolicy", int(Qt::ScrollBarAlwaysOff)}, {"widgetResizable", true}}},
        {"chartsScrollAreaContents", "QWidget", "chartsScrollArea", {{"layout", "chartsScrollAreaLayout"}}},
        {"chartsScrollAreaLayout", "QGridLayout", "chartsScrollAreaContents",
         {{"hSpacing", 0}, {"vSpacing", 0}, {"margins", NoMargins}}},
        {"stockChartsSplitter", "Dazorez::HandleImageSplitter", "chartsScrollAreaContents",
         {{"cell", "0,0"}, {"orientation", int(Qt::Vertical)}, {"childrenCollapsible", false}, {"handleImage", "data/images/horizontal_splitter_handle.png"},
          {"handleWidth", 4}}},
        {"atHorizontalScrollBar", "QScrollBar", "tab",
         {{"cell", "1,0"}, {"orientation", int(Qt::Horizontal)}, {"minimum", 0}, {"maximum", 99}}},
    };
    o.insert(o.end(), area.begin(), area.end());

    struct Row
    {
        const char* widget;
        const char* layout;
        const char* chart;
        const char* chartClass;
        const char* bar;
    };
    const Row rows[] = {
        // The volume and indicator charts declare no meta-object of their own.
        {"priceChartWidget", "horizontalLayout_74", "shareTaChart", "Dazorez::Charts::StockChart", "priceChartScrollBar"},
        {"volumeChartWidget", "horizontalLayout_75", "shareVolumeChart", "QwtPlot", "volumeChartScrollBar"},
        {"indicator1ChartWidget", "horizontalLayout_76", "shareIndicatorsChart1", "QwtPlot", "indicator1ChartScrollBar"},
        {"indicator2ChartWidget", "horizontalLayout_77", "shareIndicatorsChart2", "QwtPlot", "indicator2ChartScrollBar"},
        {"indicator3ChartWidget", "horizontalLayout_78", "shareIndicatorsChart3", "QwtPlot", "indicator3ChartScrollBar"},
        {"indicator4ChartWidget", "horizontalLayout_94", "shareIndicatorsChart4", "QwtPlot", "indicator4ChartScrollBar"},
        {"indicator5ChartWidget", "horizontalLayout_95", "shareIndicatorsChart5", "QwtPlot", "indicator5ChartScrollBar"},
        {"indicator6ChartWidget", "horizontalLayout_93", "shareIndicatorsChart6", "QwtPlot", "indicator6ChartScrollBar"},
    };
    int n = 0;
    for (const Row& r : rows) {
        const bool price = n == 0;
        o.push_back({r.widget, "QWidget", "stockChartsSplitter", {{"minimumSize", size(0, 60)}, {"layout", r.layout}}});
        o.push_back({r.layout, "QHBoxLayout", r.widget, {{"spacing", 0}, {"margins", NoMargins}}});
        o.push_back({r.chart, r.chartClass, r.widget,
                     {{"index", 0}, {"minimumSize", size(0, 0)}, {"mouseTracking", true},
                      {"styleSheet", price ? QString("#shareTaChart\n{\n\tborder:0px;\n}") : QString("border:0px;")}}});
        o.push_back({r.bar, "QScrollBar", r.widget,
                     {{"index", 1}, {"orientation", int(Qt::Vertical)}, {"minimum", price ? -100 : 0}, {"maximum", price ? 100 : 99}}});
        if (n >= 3)
            o.push_back({keep(QString("shareIndicatorChart%1ClosePushButton").arg(n - 1)), "QPushButton", r.chart,
                         {{"geometry", QRect(630, 0, 19, 19)}, {"maximumSize", size(20, 20)}, {"styleSheet", "border: none;"},
                          {"flat", true}, {"text", ""}}});
        ++n;
    }
}

// Tool tip and shortcut of each drawing tool, the same in both forms of the menu.
struct Tool
{
    const char* key;
    const char* tip;
    const char* shortcut;
};
const Tool Tools[] = {
    {"VerticalLine", "Rysuj linię pionową (Shift + V)", "Shift+V"},
    {"HorizontalLine", "Rysuj linię poziomą (Shift + H)", "Shift+H"},
    {"TrendLine", "Rysuj linię trendu (Shift + T)", "Shift+T"},
    {"FiboRetracement", "Rysuj poziomy Fibonacciego (Shift + F)", "Shift+F"},
    {"FiboTimeZone", "Rysuj strefy czasowe Fibonacciego (Shift + Z)", "Shift+Z"},
    {"Rectangle", "Rysuj prostokąt (Shift + R)", "Shift+R"},
    {"Note", "Dodaj notatki na wykresie (Shift + N)", "Shift+N"},
    {"ArrowUp", "", "Shift+Up"},
    {"ArrowDown", "", "Shift+Down"},
    {"Ruler", "Linijka - zmierz wybyrany obszar na wykresie (Shift + M)", "Shift+M"},
    {"Edit", "Edytuj elementy na wykresie (Shift + D)", "Shift+D"},
    {"Eraser", "Gumka - usuń wybrany element (Shift + E)", "Shift+E"},
    {"Copy", "Kopiuj - kopiuj wybrany element (Ctrl + C)", "Ctrl+C"},
    {"LockTool", "Zachowaj wybrane narzędzie po użyciu (Shift + L)", "Shift+L"},
};

Settings toolSettings(const Tool& tool)
{
    return {{"minimumSize", size(24, 23)}, {"maximumSize", size(24, Unlimited)}, {"text", ""}, {"checkable", true},
            {"autoExclusive", false}, {"checked", false}, {"mouseTracking", std::string(tool.key) != "Edit"},
            {"toolTip", utf8(tool.tip)}, {"shortcut", tool.shortcut}};
}

void rightMenu(std::vector<FormObject>& o)
{
    const Settings utility = {{"minimumSize", size(24, 23)}, {"maximumSize", size(24, Unlimited)}, {"mouseTracking", true},
                              {"styleSheet", "padding-left:2px;"}, {"checkable", false}, {"text", ""}};
    const std::vector<FormObject> menu = {
        {"rightMenuWidget", "QWidget", "taToolsSplitter",
         {{"minimumSize", size(215, 0)}, {"maximumSize", size(215, Unlimited)}, {"layout", "horizontalLayout_92"}}},
        {"horizontalLayout_92", "QHBoxLayout", "rightMenuWidget", {{"spacing", 0}, {"margins", NoMargins}}},
        {"minimizedRightMenuWidget", "QWidget", "rightMenuWidget", {{"index", 0}, {"layout", "verticalLayout_129"}}},
        {"verticalLayout_129", "QVBoxLayout", "minimizedRightMenuWidget", {{"spacing", 0}, {"margins", "0,0,3,0"}}},
        {"maximizeRightMenuPushButton", "QPushButton", "minimizedRightMenuWidget",
         {{"index", 0}, {"minimumSize", size(24, 23)}, {"maximumSize", size(24, Unlimited)}, {"mouseTracking", true},
          {"checkable", false}, {"styleSheet", "padding-left:2px;"}, {"text", ""}, {"shortcut", "Ctrl+1"}}},
        {"maximizedRightMenuWidget", "QWidget", "rightMenuWidget",
         {{"index", 1}, {"minimumSize", size(0, 0)}, {"maximumSize", size(195, Unlimited)}, {"layout", "verticalLayout_128"}}},
        {"verticalLayout_128", "QVBoxLayout", "maximizedRightMenuWidget", {{"margins", NoMargins}}},
        {"scrollArea_5", "QScrollArea", "maximizedRightMenuWidget",
         {{"index", 0}, {"frame", QString("%1,%2").arg(QFrame::NoFrame).arg(QFrame::Plain)}, {"lineWidth", 0},
          {"horizontalScrollBarPolicy", int(Qt::ScrollBarAlwaysOff)}, {"widgetResizable", true}}},
        {"scrollAreaWidgetContents_5", "QWidget", "scrollArea_5", {{"layout", "verticalLayout_139"}}},
        {"verticalLayout_139", "QVBoxLayout", "scrollAreaWidgetContents_5", {{"spacing", 3}, {"margins", NoMargins}}},
        {"utilitiesFrame", "QFrame", "scrollAreaWidgetContents_5",
         {{"index", 0}, {"frame", BoxPlain}, {"minimumSize", size(0, 0)}, {"maximumSize", size(Unlimited, 44)},
          {"mouseTracking", true}, {"layout", "verticalLayout_124"}}},
        {"verticalLayout_124", "QVBoxLayout", "utilitiesFrame", {{"spacing", 0}, {"margins", NoMargins}}},
        {"widget_139", "QWidget", "utilitiesFrame", {{"index", 0}, {"layout", "horizontalLayout_72"}}},
        {"horizontalLayout_72", "QHBoxLayout", "widget_139", {{"margins", Margins3}}},
        {"utilitiesButtonsWidget", "QWidget", "widget_139",
         {{"index", 0}, {"minimumSize", size(0, 23)}, {"maximumSize", size(Unlimited, 23)}, {"mouseTracking", true},
          {"layout", "horizontalLayout_73"}}},
        {"horizontalLayout_73", "QHBoxLayout", "utilitiesButtonsWidget", {{"spacing", 0}, {"margins", NoMargins}}},
        {"minimizeRightMenuPushButton", "QPushButton", "utilitiesButtonsWidget", with(utility, {{"index", 0}})},
        {"exportChartToFilePushButton", "QPushButton", "utilitiesButtonsWidget",
         with(utility, {{"index", 2}, {"toolTip", "Zapisz wykres do pliku"}, {"statusTip", "Zapisz wykres do pliku"},
                        {"whatsThis", "Zapisz wykres do pliku"}})},
        {"importChartFromFilePushButton", "QPushButton", "utilitiesButtonsWidget",
         with(utility, {{"index", 3}, {"toolTip", "Wczytaj wykres z pliku"}, {"statusTip", "Wczytaj wykres z pliku"},
                        {"whatsThis", "Wczytaj wykres z pliku"}})},
        {"exportChartToImagePushButton", "QPushButton", "utilitiesButtonsWidget",
         with(utility, {{"index", 4}, {"toolTip", "Zapisz wykres jako obrazek"}, {"statusTip", "Zapisz wykres jako obrazek"},
                        {"whatsThis", "Zapisz wykres jako obrazek"}})},
        {"intervalFrame", "QFrame", "scrollAreaWidgetContents_5",
         {{"index", 1}, {"frame", BoxPlain}, {"minimumSize", size(0, 0)}, {"maximumSize", size(Unlimited, 44)},
          {"mouseTracking", true}, {"layout", "verticalLayout_28"}}},
        {"verticalLayout_28", "QVBoxLayout", "intervalFrame", {{"spacing", 0}, {"margins", NoMargins}}},
        {"label_87", "QLabel", "intervalFrame", caption("Interwał", 0)},
        {"widget_42", "QWidget", "intervalFrame", {{"index", 1}, {"layout", "horizontalLayout_31"}}},
        {"horizontalLayout_31", "QHBoxLayout", "widget_42", {{"margins", Margins3}}},
        {"intervalButtonsWidget", "QWidget", "widget_42",
         {{"index", 0}, {"minimumSize", size(0, 23)}, {"maximumSize", size(Unlimited, 23)}, {"mouseTracking", true}}},
        {"toolFrame", "QFrame", "scrollAreaWidgetContents_5",
         {{"index", 2}, {"frame", BoxPlain}, {"minimumSize", size(0, 95)}, {"maximumSize", size(Unlimited, 95)},
          {"mouseTracking", true}, {"layout", "verticalLayout_26"}}},
        {"verticalLayout_26", "QVBoxLayout", "toolFrame", {{"spacing", 0}, {"margins", NoMargins}}},
        {"label_86", "QLabel", "toolFrame", caption("Narzędzia", 0)},
        {"widget_8", "QWidget", "toolFrame", {{"index", 1}, {"layout", "verticalLayout_119"}}},
        {"verticalLayout_119", "QVBoxLayout", "widget_8", {{"margins", Margins3}}},
        {"widget_10", "QWidget", "widget_8", {{"index", 0}, {"layout", "verticalLayout_122"}}},
        {"verticalLayout_122", "QVBoxLayout", "widget_10", {{"spacing", 0}, {"margins", NoMargins}}},
        {"widget_9", "QWidget", "widget_10", {{"index", 0}, {"layout", "gridLayout_19"}}},
        {"gridLayout_19", "QGridLayout", "widget_9", {{"hSpacing", 0}, {"vSpacing", 0}, {"margins", NoMargins}}},
        {"widget_138", "QWidget", "widget_10", {{"index", 2}, {"layout", "horizontalLayout_71"}}},
        {"horizontalLayout_71", "QHBoxLayout", "widget_138", {{"spacing", 0}, {"margins", NoMargins}}},
        {"atToolsHelpPushButton", "QPushButton", "widget_138",
         {{"index", 6}, {"minimumSize", size(20, 0)}, {"maximumSize", size(20, Unlimited)}, {"styleSheet", "border: none;"},
          {"checkable", false}, {"text", ""}}},
    };
    o.insert(o.end(), menu.begin(), menu.end());

    // The minimised form: the tools in order, with spacers at 1, 12 and 16.
    const int minimizedIndex[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 17};
    // The maximised form: ten tools in the grid, four in the row below it.
    const char* cells[] = {"1,0", "1,1", "1,2", "1,3", "1,5", "1,6", "1,7", "2,0", "2,1", "2,2"};
    const int rowIndex[] = {0, 1, 2, 4};
    int n = 0;
    for (const Tool& tool : Tools) {
        const QString key = tool.key;
        const QString maximized = key.left(1).toLower() + key.mid(1) + "PushButton";
        o.push_back({keep("min" + key + "PushButton"), "QPushButton", "minimizedRightMenuWidget",
                     with(toolSettings(tool), {{"index", minimizedIndex[n]}})});
        if (n < 10)
            o.push_back({keep(maximized), "QPushButton", "widget_9", with(toolSettings(tool), {{"cell", cells[n]}})});
        else
            o.push_back({keep(maximized), "QPushButton", "widget_138", with(toolSettings(tool), {{"index", rowIndex[n - 10]}})});
        ++n;
    }

    struct Interval
    {
        const char* name;
        const char* text;
    };
    const Interval intervals[] = {{"intervalM1PushButton", "M1"}, {"intervalM5PushButton", "M5"},
                                  {"intervalM15PushButton", "M15"}, {"intervalM30PushButton", "M30"},
                                  {"intervalH1PushButton", "H1"}, {"intervalDPushButton", "D"},
                                  {"intervalWPushButton", "T"}, {"intervalMnPushButton", "MC"}};
    int x = 0;
    for (const Interval& i : intervals) {
        const bool daily = std::string(i.name) == "intervalDPushButton";
        o.push_back({i.name, "QPushButton", "intervalButtonsWidget",
                     {{"geometry", QRect(x, 0, 28, 23)}, {"minimumSize", size(28, 0)}, {"maximumSize", size(28, Unlimited)},
                      {"mouseTracking", true}, {"styleSheet", "padding-left:2px;"}, {"checkable", true}, {"autoExclusive", true},
                      {"checked", daily}, {"bold", daily}, {"text", i.text}}});
        x += 24;
    }
    o.back().settings.push_back({"toolTip", utf8("Interwał jeden miesiąc")});
    o[o.size() - 2].settings.push_back({"toolTip", utf8("Interwał jeden tydzień")});
    o[o.size() - 3].settings.push_back({"toolTip", utf8("Interwał jeden dzień")});
}

Settings help(int index)
{
    return {{"index", index}, {"minimumSize", size(20, 0)}, {"maximumSize", size(20, Unlimited)}, {"styleSheet", "border: none;"},
            {"checkable", false}, {"text", ""}};
}

Settings field(int index, const char* text)
{
    return {{"index", index}, {"maximumSize", size(24, Unlimited)}, {"align", Centre}, {"text", text}};
}

void overlays(std::vector<FormObject>& o)
{
    const Settings unlimited = {{"minimumSize", size(0, 0)}, {"maximumSize", size(Unlimited, Unlimited)}};
    const std::vector<FormObject> section = {
        {"overlaysFrame", "QFrame", "scrollAreaWidgetContents_5",
         with(unlimited, {{"index", 3}, {"frame", BoxPlain}, {"layout", "verticalLayout_25"}})},
        {"verticalLayout_25", "QVBoxLayout", "overlaysFrame", {{"spacing", 0}, {"margins", NoMargins}}},
        {"label_85", "QLabel", "overlaysFrame", caption("Elementy na wykresie", 0)},
        {"overlaysWidget", "QWidget", "overlaysFrame", {{"index", 1}, {"layout", "verticalLayout_123"}}},
        {"verticalLayout_123", "QVBoxLayout", "overlaysWidget", {{"margins", Margins3}}},
        {"ichimokuWidget", "QWidget", "overlaysWidget", {{"index", 0}, {"layout", "horizontalLayout_25"}}},
        {"horizontalLayout_25", "QHBoxLayout", "ichimokuWidget", {{"spacing", 1}, {"margins", NoMargins}}},
        {"ichimokuCheckBox", "QCheckBox", "ichimokuWidget",
         with(unlimited, {{"index", 0}, {"checked", false}, {"text", "Ichimoku"}, {"shortcut", "Ctrl+Shift+I"},
                          {"whatsThis", utf8("Pokaż Ichimoku")},
                          {"toolTip", utf8("Zaznacz tę opcje aby została narysowana wskaźniki Ichimoku (Ctrl + Shift + I)")}})},
        {"ichimokuParam1LineEdit", "QLineEdit", "ichimokuWidget", field(2, "9")},
        {"ichimokuParam2LineEdit", "QLineEdit", "ichimokuWidget", field(3, "26")},
        {"ichimokuParam3LineEdit", "QLineEdit", "ichimokuWidget", field(4, "52")},
        {"ichimokuHelpPushButton", "QPushButton", "ichimokuWidget", help(5)},
        {"bolWidget", "QWidget", "overlaysWidget", {{"index", 1}, {"layout", "horizontalLayout_6"}}},
        {"horizontalLayout_6", "QHBoxLayout", "bolWidget", {{"spacing", 0}, {"margins", NoMargins}}},
        {"bollingerBandsCheckBox", "QCheckBox", "bolWidget",
         with(unlimited, {{"index", 0}, {"checked", false}, {"text", "Bollinger"}, {"shortcut", "Ctrl+Shift+B"},
                          {"whatsThis", utf8("Pokaż wstęgę Bollingera")},
                          {"toolTip", utf8("Zaznacz tę opcje aby została narysowana wstęga Bollingera (Ctrl + Shift + B)")}})},
        {"bollingerBandsTimePeriodLineEdit", "QLineEdit", "bolWidget",
         with(field(2, "9"), {{"toolTip", utf8("Okres dla jakiego ma być wyliczona wstęga Bollingera")}})},
        {"bollingerBandsHelpPushButton", "QPushButton", "bolWidget", help(3)},
        {"donchianWidget", "QWidget", "overlaysWidget", {{"index", 2}, {"layout", "horizontalLayout_37"}}},
        {"horizontalLayout_37", "QHBoxLayout", "donchianWidget", {{"spacing", 0}, {"margins", NoMargins}}},
        {"donchianChannelCheckBox", "QCheckBox", "donchianWidget",
         with(unlimited, {{"index", 0}, {"checked", false}, {"text", "Donchian "}, {"shortcut", "Ctrl+Shift+D"},
                          {"whatsThis", utf8("Pokaż kanał Donchian")},
                          {"toolTip", utf8("Zaznacz tę opcje aby została narysowana kanał Donchian (Ctrl + Shift + D)")}})},
        {"donchianChannelTimePeriodLineEdit", "QLineEdit", "donchianWidget", field(2, "20")},
        {"donchianChannelHelpPushButton", "QPushButton", "donchianWidget", help(3)},
        {"candlesticksPatternsWidget", "QWidget", "overlaysWidget", {{"index", 6}, {"layout", "horizontalLayout_27"}}},
        {"horizontalLayout_27", "QHBoxLayout", "candlesticksPatternsWidget", {{"spacing", 0}, {"margins", "0,3,0,0"}}},
        {"candlesticksPatternsCheckBox", "QCheckBox", "candlesticksPatternsWidget",
         {{"index", 0}, {"checked", true}, {"text", utf8("Formacje świecowe")}, {"shortcut", "Ctrl+Shift+F"},
          {"toolTip", utf8("Zaznacz tę opcję aby zostały oznaczone formacje świecowe (Ctrl + Shift + F)")}}},
        {"candlesticksPatternsHelpPushButton", "QPushButton", "candlesticksPatternsWidget", help(2)},
        {"taInformationWidget", "QWidget", "overlaysWidget", {{"index", 7}, {"layout", "horizontalLayout_41"}}},
        {"horizontalLayout_41", "QHBoxLayout", "taInformationWidget", {{"spacing", 0}, {"margins", "0,3,0,0"}}},
        {"informationCheckBox", "QCheckBox", "taInformationWidget",
         {{"index", 0}, {"checked", true}, {"text", "Informacje"}, {"shortcut", "Ctrl+Shift+I"},
          {"toolTip", utf8("Zaznacz tę opcję aby zostały oznaczone informacje ESPI/EBI (Ctrl + Shift + I)")}}},
        {"pauseInformationDownloadPushButton", "QPushButton", "taInformationWidget",
         {{"index", 2}, {"minimumSize", size(20, 0)}, {"maximumSize", size(20, Unlimited)}, {"styleSheet", "border: none;"},
          {"checkable", true}, {"checked", false}, {"text", ""}}},
        {"informationHelpPushButton", "QPushButton", "taInformationWidget", help(3)},
        {"widget_46", "QWidget", "overlaysWidget", {{"index", 8}, {"layout", "horizontalLayout_36"}}},
        {"horizontalLayout_36", "QHBoxLayout", "widget_46", {{"margins", NoMargins}}},
        {"hideUserMarkersCheckBox", "QCheckBox", "widget_46", {{"index", 0}, {"checked", false}, {"text", "Ukryj oznaczenia"}}},

        {"portfolioOverlaysFrame", "QFrame", "scrollAreaWidgetContents_5",
         with(unlimited, {{"index", 4}, {"frame", BoxPlain}, {"layout", "verticalLayout_133"}})},
        {"verticalLayout_133", "QVBoxLayout", "portfolioOverlaysFrame", {{"spacing", 0}, {"margins", NoMargins}}},
        {"label_97", "QLabel", "portfolioOverlaysFrame", caption("Portfel", 0)},
        {"overlaysWidget_2", "QWidget", "portfolioOverlaysFrame", {{"index", 1}, {"layout", "verticalLayout_135"}}},
        {"verticalLayout_135", "QVBoxLayout", "overlaysWidget_2", {{"margins", Margins3}}},
        {"widget_47", "QWidget", "overlaysWidget_2", {{"index", 0}, {"layout", "verticalLayout_136"}}},
        {"verticalLayout_136", "QVBoxLayout", "widget_47", {{"spacing", 3}, {"margins", "3,0,3,0"}}},
        {"label_205", "QLabel", "widget_47", {{"index", 0}, {"text", "Portfel"}}},
        {"taMarkPortfolioOnChartComboBox", "QComboBox", "widget_47", {{"index", 1}, {"items", ""}}},
        {"candlesticksPatternsWidget_2", "QWidget", "overlaysWidget_2", {{"index", 1}, {"layout", "horizontalLayout_107"}}},
        {"horizontalLayout_107", "QHBoxLayout", "candlesticksPatternsWidget_2", {{"spacing", 0}, {"margins", "0,3,0,0"}}},
        {"portfolioTransactionsCheckBox", "QCheckBox", "candlesticksPatternsWidget_2",
         {{"index", 0}, {"checked", true}, {"text", "Transakcje"}}},
        {"candlesticksPatternsHelpPushButton_2", "QPushButton", "candlesticksPatternsWidget_2", help(2)},
        {"portfolioWidget_2", "QWidget", "overlaysWidget_2", {{"index", 2}, {"layout", "horizontalLayout_108"}}},
        {"horizontalLayout_108", "QHBoxLayout", "portfolioWidget_2", {{"spacing", 0}, {"margins", "0,3,0,0"}}},
        {"historyPortfolioTransactionsCheckBox", "QCheckBox", "portfolioWidget_2",
         {{"index", 0}, {"checked", true}, {"text", "Historyczne transakcje"}}},
        {"portfolioHelpPushButton_2", "QPushButton", "portfolioWidget_2", help(2)},
    };
    o.insert(o.end(), section.begin(), section.end());

    // Three groups of moving averages of one shape.
    struct Average
    {
        const char* kind;
        const char* group;
        const char* groupLayout;
        int index;
        const char* rows[3][2];
        const char* periods[3];
        const char* tips[3];
        const char* shortcut;
    };
    const char* ema = "Zaznacz tę opcję aby została narysowana wykładnicza średnia krocząca (Ctrl + Shift + E)";
    const char* sma = "Zaznacz tę opcję aby została narysowana prosta średnia krocząca (Ctrl + Shift + S)";
    const char* ama = "Zaznacz tę opcję aby została narysowana prosta średnia krocząca (Ctrl + Shift + A)";
    const Average averages[] = {
        {"ema", "widget_12", "verticalLayout_125", 3,
         {{"ema1Widget", "horizontalLayout_7"}, {"ema2Widget", "horizontalLayout_23"}, {"ema3Widget", "horizontalLayout_24"}},
         {"5", "15", "30"},
         {ema, ema, "Zaznacz tę opcję aby została narysowana wykładnicza średnia krocząca (Ctrl + Shift +E)"},
         "Ctrl+Shift+E"},
        {"sma", "widget_36", "verticalLayout_126", 4,
         {{"sma1Widget", "horizontalLayout_8"}, {"sma2Widget", "horizontalLayout_9"}, {"sma3Widget", "horizontalLayout_10"}},
         {"15", "30", "45"}, {sma, sma, sma}, "Ctrl+Shift+S"},
        {"ama", "amaWidget", "verticalLayout_127", 5,
         {{"ama1Widget", "horizontalLayout_68"}, {"ama2Widget", "horizontalLayout_70"}, {"ama3Widget", "horizontalLayout_69"}},
         {"9", "12", "26"}, {ama, ama, ama}, "Ctrl+Shift+A"},
    };
    for (const Average& a : averages) {
        o.push_back({a.group, "QWidget", "overlaysWidget", {{"index", a.index}, {"layout", a.groupLayout}}});
        o.push_back({a.groupLayout, "QVBoxLayout", a.group, {{"spacing", 4}, {"margins", "0,4,0,0"}}});
        for (int r = 0; r < 3; ++r) {
            const QString prefix = QString("%1%2").arg(a.kind).arg(r + 1);
            o.push_back({a.rows[r][0], "QWidget", a.group, {{"index", r}, {"layout", a.rows[r][1]}}});
            o.push_back({a.rows[r][1], "QHBoxLayout", a.rows[r][0], {{"spacing", 0}, {"margins", NoMargins}}});
            o.push_back({keep(prefix + "CheckBox"), "QCheckBox", a.rows[r][0],
                         {{"index", 0}, {"maximumSize", size(48, Unlimited)}, {"text", prefix.toUpper()},
                          {"checked", prefix == "ema1"}, {"toolTip", utf8(a.tips[r])}, {"shortcut", a.shortcut}}});
            o.push_back({keep(prefix + "TimePeriodLineEdit"), "QLineEdit", a.rows[r][0], field(2, a.periods[r])});
            o.push_back({keep(prefix + "DisplacementLineEdit"), "QLineEdit", a.rows[r][0], field(3, "0")});
            if (r == 0)
                o.push_back({keep(QString(a.kind) + "HelpPushButton"), "QPushButton", a.rows[r][0], help(4)});
        }
    }
}

std::vector<FormObject> pageObjects()
{
    std::vector<FormObject> o;
    frameAndTools(o);
    listPanel(o);
    chartArea(o);
    rightMenu(o);
    overlays(o);
    return o;
}

// The charts of the page read their settings from the database as they are built.
class TechnicalAnalysisPageForm : public ::testing::Test, private test::DatabaseFirst
{
protected:
    TechnicalAnalysisPageForm()
    {
        _Tab = new TechnicalAnalysisTab();
        _Page.setupUi(_Tab);
    }
    ~TechnicalAnalysisPageForm() override { delete _Tab; }

    void show()
    {
        _Tab->resize(1280, 900);
        _Tab->show();
        QCoreApplication::processEvents();
    }

    TechnicalAnalysisTab* _Tab;
    Ui::TechnicalAnalysisPage _Page;
};

TEST_F(TechnicalAnalysisPageForm, EveryObjectOfThePageIsBuiltAsDescribed)
{
    const std::vector<FormObject> objects = pageObjects();
    checkForm(*_Tab, objects);
    EXPECT_EQ(std::vector<std::string>(), unlistedObjects(*_Tab, objects));
}

TEST_F(TechnicalAnalysisPageForm, ChartsAreOfTheirOwnClasses)
{
    EXPECT_NE(nullptr, dynamic_cast<Charts::VolumeChart*>(_Page.shareVolumeChart));
    const QWidget* indicators[] = {_Page.shareIndicatorsChart1, _Page.shareIndicatorsChart2, _Page.shareIndicatorsChart3,
                                   _Page.shareIndicatorsChart4, _Page.shareIndicatorsChart5, _Page.shareIndicatorsChart6};
    for (const QWidget* chart : indicators)
        EXPECT_NE(nullptr, dynamic_cast<const Charts::IndicatorChart*>(chart)) << chart->objectName().toStdString();
    EXPECT_TRUE(_Page.indicatorsComboBox->hasFrame());
}

TEST_F(TechnicalAnalysisPageForm, ScaleTipsNameTheirScaleAndLinkTheEducationPages)
{
    const std::pair<QAbstractButton*, const char*> buttons[] = {
        {_Page.linearScalePushButton, "skala liniowa."},
        {_Page.logScalePushButton, "skala logarytmincza."},
        {_Page.percentageScalePushButton, "skala procentowa."},
    };
    for (const auto& button : buttons) {
        const QString tip = button.first->toolTip();
        EXPECT_TRUE(tip.contains(utf8("Jęśli opcja jest zaznaczona, na wykresie jest stosowana ") + utf8(button.second) +
                                 " Wiecej informacji na temat rodzajów skal na stronie "))
            << tip.toStdString();
        EXPECT_TRUE(tip.contains("</a> w dziale edukacja.")) << tip.toStdString();
        EXPECT_TRUE(tip.contains("color:#0000ff")) << tip.toStdString();
    }
}

// Buttons sharing a parent and auto-exclusive: a click on the checked one keeps it, a click on
// another moves the check.
TEST_F(TechnicalAnalysisPageForm, ChartKindRangeScaleAndIntervalGroupsAreExclusive)
{
    struct Group
    {
        QAbstractButton* checked;
        QAbstractButton* other;
    };
    const Group groups[] = {
        {_Page.taLinePlotPushButton, _Page.taOhlcPlotPushButton},
        {_Page.m3PushButton, _Page.uPushButton},
        {_Page.logScalePushButton, _Page.percentageScalePushButton},
        {_Page.intervalDPushButton, _Page.intervalM1PushButton},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(g.checked->objectName().toStdString());
        ASSERT_TRUE(g.checked->isChecked());
        g.checked->click();
        EXPECT_TRUE(g.checked->isChecked());
        g.other->click();
        EXPECT_TRUE(g.other->isChecked());
        EXPECT_FALSE(g.checked->isChecked());
    }
}

// Neighbouring range and interval buttons overlap by 4 pixels; the left one lies on top.
TEST_F(TechnicalAnalysisPageForm, OverlapsBelongToTheLeftButton)
{
    show();
    EXPECT_EQ(_Page.w4PushButton, _Page.scaleButtonWidget->childAt(22, 10));
    EXPECT_EQ(_Page.m3PushButton, _Page.scaleButtonWidget->childAt(42, 10));
    EXPECT_EQ(_Page.aPushButton, _Page.scaleButtonWidget->childAt(162, 10));
    EXPECT_EQ(_Page.intervalM1PushButton, _Page.intervalButtonsWidget->childAt(26, 10));
    EXPECT_EQ(_Page.intervalDPushButton, _Page.intervalButtonsWidget->childAt(146, 10));
    EXPECT_EQ(_Page.intervalWPushButton, _Page.intervalButtonsWidget->childAt(150, 10));
    saveScreenshot(*_Tab, "TechnicalAnalysisPage");
}

// A shortcut set on more than one visible widget is ambiguous: it toggles none of them. With the
// minimised menu hidden, a drawing tool's shortcut reaches the one button left.
TEST_F(TechnicalAnalysisPageForm, SharedShortcutsToggleNothingWhileAmbiguous)
{
    show();
    _Tab->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(_Tab));
    const std::vector<std::pair<QKeySequence, std::vector<QAbstractButton*>>> shared = {
        {QKeySequence("Ctrl+Shift+E"), {_Page.ema1CheckBox, _Page.ema2CheckBox, _Page.ema3CheckBox}},
        {QKeySequence("Ctrl+Shift+I"), {_Page.showIndicatorCheckBox, _Page.ichimokuCheckBox, _Page.informationCheckBox}},
        {QKeySequence("Ctrl+1"), {_Page.w4PushButton, _Page.maximizeRightMenuPushButton}},
        {QKeySequence("Shift+V"), {_Page.minVerticalLinePushButton, _Page.verticalLinePushButton}},
    };
    for (const auto& keys : shared) {
        std::vector<bool> before;
        for (QAbstractButton* button : keys.second)
            before.push_back(button->isChecked());
        QTest::keySequence(_Tab, keys.first);
        QTest::qWait(250); // a shortcut clicks its button with an animated click
        for (size_t i = 0; i < keys.second.size(); ++i)
            EXPECT_EQ(before[i], keys.second[i]->isChecked()) << keys.second[i]->objectName().toStdString();
    }

    _Page.minimizedRightMenuWidget->hide();
    QTest::keySequence(_Tab, QKeySequence("Shift+V"));
    QTest::qWait(250);
    EXPECT_TRUE(_Page.verticalLinePushButton->isChecked());
}

TEST_F(TechnicalAnalysisPageForm, MenuKeepsItsWidthAndChartRowsTheirHeight)
{
    show();
    EXPECT_EQ(215, _Page.rightMenuWidget->width());
    EXPECT_LE(_Page.maximizedRightMenuWidget->width(), 195);
    EXPECT_LE(_Page.taSharesListWidget->width(), 140);
    // Pulling the splitter handles as far as they go leaves every chart row its 60 pixels.
    const int rows = _Page.stockChartsSplitter->count();
    QList<int> sizes;
    for (int i = 0; i < rows; ++i)
        sizes << (i == 0 ? 10000 : 0);
    _Page.stockChartsSplitter->setSizes(sizes);
    for (int i = 0; i < rows; ++i)
        EXPECT_GE(_Page.stockChartsSplitter->widget(i)->height(), 60) << i;
    _Page.taToolsSplitter->setSizes({10000, 0});
    EXPECT_EQ(215, _Page.rightMenuWidget->width());
    _Page.shareListSplitter->setSizes({10000, 10});
    EXPECT_LE(_Page.taSharesListWidget->width(), 140);
}

} // namespace
