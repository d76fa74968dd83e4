#include "view/menutabs/WelcomeTab.h"

#include "../support/FormCheck.h"
#include "../support/Screenshot.h"

#include "ui_WelcomePage.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>

using namespace Dazorez;
using namespace Dazorez::Testing;
using namespace Dazorez::Testing::FormValues;

namespace {

// One row of a quotation grid: the name label and the instrument's change, value and time labels.
struct QuoteRow
{
    const char* nameLabel;
    const char* name;
    const char* prefix;
    bool minimumWidth;
};

void addCaptions(std::vector<FormObject>& o, const char* box, const char* change, const char* value, const char* time,
                 int row)
{
    o.push_back({change, "QLabel", box, {{"cell", QString("%1,1").arg(row)}, {"pointSize", 7}, {"bold", false}, {"align", Right}, {"text", "Zmiana"}}});
    o.push_back({value, "QLabel", box, {{"cell", QString("%1,2").arg(row)}, {"pointSize", 7}, {"bold", false}, {"align", Right}, {"text", utf8("Wartość")}}});
    o.push_back({time, "QLabel", box, {{"cell", QString("%1,3").arg(row)}, {"pointSize", 7}, {"bold", false}, {"align", Centre}, {"text", "Czas"}}});
}

void addQuoteRows(std::vector<FormObject>& o, const char* box, const std::vector<QuoteRow>& rows, int firstRow)
{
    int row = firstRow;
    for (const QuoteRow& quote : rows) {
        const QString prefix = quote.prefix;
        o.push_back({quote.nameLabel, "QLabel", box,
                     {{"cell", QString("%1,0").arg(row)}, {"text", quote.name}, {"bold", true},
                      {"minimumSize", quote.minimumWidth ? size(55, 0) : size(0, 0)}}});
        const char* change = keep(prefix + "ChangeLabel");
        const char* value = keep(prefix + "ValueLabel");
        const char* time = keep(prefix + "TimeLabel");
        o.push_back({change, "QLabel", box, {{"cell", QString("%1,1").arg(row)}, {"align", Right}, {"bold", true}, {"text", "-"}}});
        o.push_back({value, "QLabel", box, {{"cell", QString("%1,2").arg(row)}, {"align", Right}, {"bold", true}, {"text", "-"}}});
        o.push_back({time, "QLabel", box, {{"cell", QString("%1,3").arg(row)}, {"align", Centre}, {"bold", false}, {"text", "-"}}});
        ++row;
    }
}

// The page as its description lays it out.
std::vector<FormObject> pageObjects()
{
    std::vector<FormObject> o = {
        {"optionsWelcomeTab", "Dazorez::WelcomeTab", "", {{"layout", "gridLayout_49"}}},
        {"gridLayout_49", "QGridLayout", "optionsWelcomeTab", {}},
        {"welcomeTabSplitter", "Dazorez::HandleImageSplitter", "optionsWelcomeTab",
         {{"cell", "0,0"}, {"orientation", int(Qt::Horizontal)}, {"handleImage", "data/images/vertical_splitter_handle.png"}, {"handleWidth", 5}}},
        {"widget_18", "QWidget", "welcomeTabSplitter", {{"layout", "gridLayout_57"}}},
        {"gridLayout_57", "QGridLayout", "widget_18", {{"vSpacing", 0}, {"margins", NoMargins}}},
        {"widget_19", "QWidget", "widget_18", {{"cell", "0,0"}, {"layout", "gridLayout_50"}}},
        {"gridLayout_50", "QGridLayout", "widget_19", {{"vSpacing", 0}, {"margins", "9,0,9,0"}}},
        {"label_16", "QLabel", "widget_19", {{"cell", "0,0"}, {"text", "Dzisiaj jest:"}}},
        {"currentDateLabel", "QLabel", "widget_19",
         {{"cell", "0,1,1,2"}, {"pointSize", 12}, {"bold", true}, {"text", utf8("Sobota, 16 października 2010")}}},
        {"sessionStatusLabel", "QLabel", "widget_19",
         {{"cell", "1,0,1,2"}, {"pointSize", 10}, {"bold", true}, {"text", utf8("Do końca sesji pozostało:")}}},
        {"timeToSessionLabel", "QLabel", "widget_19",
         {{"cell", "1,2"}, {"pointSize", 16}, {"bold", true}, {"align", Right}, {"text", "08:20:10"}}},
        {"label_18", "QLabel", "widget_19", {{"cell", "1,4"}, {"align", Centre}, {"text", "godzina:\n(Warszawa)"}}},
        {"currentTimeLabel", "QLabel", "widget_19", {{"cell", "1,5"}, {"pointSize", 18}, {"bold", true}, {"text", "02:19"}}},
        {"statsStackedWidget", "QStackedWidget", "widget_18", {{"cell", "1,0"}, {"currentIndex", 0}, {"count", 2}}},
        {"sessionSummaryPage", "QWidget", "statsStackedWidget", {{"layout", "gridLayout_60"}}},
        {"gridLayout_60", "QGridLayout", "sessionSummaryPage", {{"margins", NoMargins}}},
        {"sessionSummaryScrollArea", "QScrollArea", "sessionSummaryPage",
         {{"cell", "0,0"}, {"widgetResizable", true}, {"frameShape", int(QFrame::NoFrame)}}},
        {"scrollAreaWidgetContents", "QWidget", "sessionSummaryScrollArea", {{"layout", "gridLayout_61"}}},
        {"weekSummaryPage", "QWidget", "statsStackedWidget", {}},
        {"gridLayout_61", "QGridLayout", "scrollAreaWidgetContents", {{"margins", "9,9,9,9"}}},
        {"lastQuotationsStatsLabel", "QLabel", "scrollAreaWidgetContents",
         {{"cell", "0,0"}, {"pointSize", 12}, {"bold", true}, {"text", "Statystyki dzisiejszej sesji"}}},
        {"refreshStatsPushButton", "QPushButton", "scrollAreaWidgetContents",
         {{"cell", "0,1"}, {"enabled", true}, {"bold", false}, {"mouseTracking", true}, {"text", utf8("Odśwież statystyki")}}},
        {"verticalLayout_9", "QVBoxLayout", "scrollAreaWidgetContents", {{"cell", "1,0,3,1"}}},
        {"verticalLayout_10", "QVBoxLayout", "scrollAreaWidgetContents", {{"cell", "1,1,2,1"}}},
        {"verticalLayout_11", "QVBoxLayout", "scrollAreaWidgetContents", {{"cell", "1,2"}}},
        {"groupBox", "QGroupBox", "scrollAreaWidgetContents",
         {{"index", 0}, {"bold", true}, {"maximumSize", size(Unlimited, 80)}, {"title", "Stan rynku"}, {"layout", "gridLayout_51"}}},
        {"gridLayout_51", "QGridLayout", "groupBox", {{"vSpacing", 3}, {"margins", "9,0,9,5"}}},
        {"indicesGroupBox", "Dazorez::ThrobberGroupBox", "scrollAreaWidgetContents",
         {{"index", 1}, {"bold", true}, {"title", "Indeksy polskie"}, {"layout", "gridLayout_54"}}},
        {"gridLayout_54", "QGridLayout", "indicesGroupBox", {{"vSpacing", 6}}},
        {"foreignIndicesGroupBox", "Dazorez::ThrobberGroupBox", "scrollAreaWidgetContents",
         {{"index", 2}, {"bold", true}, {"title", "Indeksy zagraniczne"}, {"layout", "gridLayout_56"}}},
        {"gridLayout_56", "QGridLayout", "foreignIndicesGroupBox", {{"vSpacing", 6}}},
        {"topBestTurnoverGroupBox", "Dazorez::ThrobberGroupBox", "scrollAreaWidgetContents",
         {{"index", 0}, {"bold", true}, {"title", utf8("Najwyższe obroty")}, {"minimumSize", size(200, 120)},
          {"sizePolicy", policy(QSizePolicy::Preferred, QSizePolicy::Preferred)}, {"layout", "gridLayout_52"}}},
        {"gridLayout_52", "QGridLayout", "topBestTurnoverGroupBox", {{"hSpacing", 6}, {"vSpacing", 6}, {"margins", "9,3,15,0"}}},
        {"turnoverGroupBox", "Dazorez::ThrobberGroupBox", "scrollAreaWidgetContents",
         {{"index", 1}, {"bold", true}, {"title", utf8("Obrót - Akcje")}, {"layout", "gridLayout_53"}}},
        {"gridLayout_53", "QGridLayout", "turnoverGroupBox", {{"margins", "0,0,0,5"}}},
        {"turnoverLabel", "QLabel", "turnoverGroupBox", {{"cell", "0,0"}, {"pointSize", 10}, {"align", Centre}, {"text", "-"}}},
        {"exchangeGroupBox", "Dazorez::ThrobberGroupBox", "scrollAreaWidgetContents",
         {{"index", 2}, {"bold", true}, {"title", "Waluty"}, {"minimumSize", size(200, 0)}, {"layout", "gridLayout_55"}}},
        {"gridLayout_55", "QGridLayout", "exchangeGroupBox", {{"vSpacing", 6}, {"margins", "9,0,9,9"}}},
        {"widget_111", "QWidget", "exchangeGroupBox", {{"cell", "0,0,1,4"}, {"layout", "horizontalLayout_61"}}},
        {"horizontalLayout_61", "QHBoxLayout", "widget_111", {{"margins", "9,0,0,0"}}},
        {"label_11", "QLabel", "widget_111", {{"index", 0}, {"bold", false}, {"align", Right}, {"text", "Data:"}}},
        {"currencyDateLabel", "QLabel", "widget_111",
         {{"index", 1}, {"bold", false}, {"align", Right}, {"text", "2012-01-01"},
          {"sizePolicy", policy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred)}}},
        {"topBestShareGroupBox", "Dazorez::ThrobberGroupBox", "scrollAreaWidgetContents",
         {{"index", 0}, {"bold", true}, {"title", "Najlepsze na rynku"}, {"minimumSize", size(200, 120)},
          {"sizePolicy", policy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred)}, {"layout", "gridLayout_58"}}},
        {"gridLayout_58", "QGridLayout", "topBestShareGroupBox", {{"margins", "9,3,15,0"}}},
        {"topWorstShareGroupBox", "Dazorez::ThrobberGroupBox", "scrollAreaWidgetContents",
         {{"index", 1}, {"bold", true}, {"title", "Najgorsze na rynku"}, {"minimumSize", size(200, 120)},
          {"sizePolicy", policy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred)}, {"layout", "gridLayout_59"}}},
        {"gridLayout_59", "QGridLayout", "topWorstShareGroupBox", {{"margins", "9,3,15,0"}}},
        {"newsTabWidget", "QTabWidget", "welcomeTabSplitter",
         {{"minimumSize", size(505, 0)}, {"maximumSize", size(505, Unlimited)}, {"currentIndex", 0},
          {"tabs", "Dazorez News|Komentarz po sesji|NewConnect"}}},
        {"dazorezNewsTab", "QWidget", "newsTabWidget", {{"tabText", "Dazorez News"}, {"layout", "gridLayout_63"}}},
        {"gridLayout_63", "QGridLayout", "dazorezNewsTab", {{"margins", NoMargins}}},
        {"groupBox_8", "QGroupBox", "dazorezNewsTab", {{"cell", "0,0"}, {"title", ""}, {"layout", "gridLayout_62"}}},
        {"gridLayout_62", "QGridLayout", "groupBox_8", {{"vSpacing", 0}, {"margins", NoMargins}}},
        {"dazorezNewsWebView", "Dazorez::NewsDialogWebView", "groupBox_8", {{"cell", "0,0"}}},
        {"dazorezNewsProgressBar", "QProgressBar", "groupBox_8", {{"cell", "1,0"}, {"value", 24}}},
        {"stockMarketCommentTab", "QWidget", "newsTabWidget", {{"tabText", "Komentarz po sesji"}, {"layout", "verticalLayout_47"}}},
        {"verticalLayout_47", "QVBoxLayout", "stockMarketCommentTab", {{"spacing", 0}, {"margins", NoMargins}}},
        {"stockMarketCommentWebView", "Dazorez::NewsDialogWebView", "stockMarketCommentTab", {{"index", 0}}},
        {"stockMarketCommentProgressBar", "QProgressBar", "stockMarketCommentTab", {{"index", 1}, {"value", 24}}},
        {"newconnectCommentsTab", "QWidget", "newsTabWidget", {{"tabText", "NewConnect"}, {"layout", "verticalLayout_30"}}},
        {"verticalLayout_30", "QVBoxLayout", "newconnectCommentsTab", {{"margins", NoMargins}}},
        {"newconnectCommentWebView", "Dazorez::NewsDialogWebView", "newconnectCommentsTab", {{"index", 0}}},
        {"newconnectCommentProgressBar", "QProgressBar", "newconnectCommentsTab", {{"index", 1}, {"value", 24}}},
    };

    // Market breadth: caption, count and bar on each row.
    struct Breadth
    {
        const char* caption;
        const char* text;
        const char* count;
        const char* countSheet;
        const char* bar;
        int value;
        const char* chunk;
        const char* indent;
    };
    const Breadth breadth[] = {
        {"label_22", "rośnie", "growthLabel", "color: rgb(0, 200, 0);", "growthProgressBar", 30, "rgb( 0, 255, 0 )", "\t"},
        {"label_24", "bez zmian", "noChangeLabel", "color: #888888", "noChangeProgressBar", 50, "#aaaaaa", "    "},
        {"label_26", "spada", "dropLabel", "color: #ff1010", "dropProgressBar", 20, "#ff1010", "    "},
    };
    int row = 0;
    for (const Breadth& b : breadth) {
        const QString sheet = QString("QProgressBar\n{\n%1background-color: #dfdfdf;\n    border: 0px;\n    text-align: center;\n"
                                      "    height: 15px;\n }\n\nQProgressBar::chunk\n{\n    background-color: %2;\n }")
                                  .arg(b.indent, b.chunk);
        o.push_back({b.caption, "QLabel", "groupBox",
                     {{"cell", QString("%1,0").arg(row)}, {"minimumSize", size(50, 0)}, {"bold", false}, {"text", utf8(b.text)}}});
        o.push_back({b.count, "QLabel", "groupBox",
                     {{"cell", QString("%1,1").arg(row)}, {"bold", true}, {"styleSheet", b.countSheet}, {"text", "TextLabel"}}});
        o.push_back({b.bar, "QProgressBar", "groupBox",
                     {{"cell", QString("%1,2").arg(row)}, {"bold", false}, {"styleSheet", sheet}, {"value", b.value},
                      {"orientation", int(Qt::Horizontal)}, {"invertedAppearance", false},
                      {"textDirection", int(QProgressBar::TopToBottom)}}});
        ++row;
    }

    addCaptions(o, "indicesGroupBox", "label_33", "label_57", "label_58", 0);
    addQuoteRows(o, "indicesGroupBox",
                 {{"label_29", "WIG20", "wig20", true}, {"label_204", "WIG30", "wig30", false},
                  {"label_30", "mWIG40", "wig40", true}, {"label_31", "sWIG80", "wig80", true},
                  {"label_103", "RESPECT", "respect", true}, {"label_32", "WIG", "wig", true},
                  {"futureNameLabel", "FW20Z10", "future", true}},
                 1);
    addCaptions(o, "foreignIndicesGroupBox", "label_38", "label_61", "label_60", 0);
    addQuoteRows(o, "foreignIndicesGroupBox",
                 {{"label_49", "S&P500", "sp500", false}, {"label_50", "NASDAQ", "nasdaq", false},
                  {"label_27", "FTSE", "ftse", false}, {"label_51", "DAX", "dax", false}, {"label_56", "CAC", "cac", false}},
                 1);
    addCaptions(o, "exchangeGroupBox", "label_54", "label_91", "label_90", 1);
    addQuoteRows(o, "exchangeGroupBox",
                 {{"label_55", "EUR/USD", "eurUsd", false}, {"label_53", "EUR/PLN", "eurPln", false},
                  {"label_39", "USD/PLN", "usdPln", false}, {"label_52", "CHF/PLN", "chfPln", false}},
                 2);

    const std::pair<const char*, const char*> tables[] = {
        {"topBestTurnoverTableWidget", "topBestTurnoverGroupBox"},
        {"topBestTableWidget", "topBestShareGroupBox"},
        {"topWorstTableWidget", "topWorstShareGroupBox"},
    };
    for (const auto& table : tables)
        o.push_back({table.first, "QTableWidget", table.second,
                     {{"styleSheet", "background-color: transparent;"},
                      {"frame", QString("%1,%2").arg(QFrame::NoFrame).arg(QFrame::Plain)},
                      {"lineWidth", 0},
                      {"verticalScrollBarPolicy", int(Qt::ScrollBarAlwaysOff)},
                      {"horizontalScrollBarPolicy", int(Qt::ScrollBarAlwaysOff)},
                      {"editTriggers", int(QAbstractItemView::NoEditTriggers)},
                      {"selectionMode", int(QAbstractItemView::NoSelection)},
                      {"showGrid", false},
                      {"cornerButtonEnabled", false},
                      {"sortingEnabled", false},
                      {"verticalHeaderVisible", false},
                      {"rowCount", 6}}});
    o.back().settings.push_back({"cell", "0,0"});
    o[o.size() - 2].settings.push_back({"cell", "0,0,1,2"});
    o[o.size() - 3].settings.push_back({"cell", "0,0,1,2"});
    return o;
}

class WelcomePageForm : public ::testing::Test
{
protected:
    WelcomePageForm()
    {
        _Tab = new WelcomeTab();
        _Page.setupUi(_Tab);
    }
    ~WelcomePageForm() override { delete _Tab; }

    WelcomeTab* _Tab;
    Ui::WelcomePage _Page;
};

TEST_F(WelcomePageForm, EveryObjectOfThePageIsBuiltAsDescribed)
{
    const std::vector<FormObject> objects = pageObjects();
    checkForm(*_Tab, objects);
    EXPECT_EQ(std::vector<std::string>(), unlistedObjects(*_Tab, objects));
}

// Code that fills the statistics tables takes item(row, column) of any cell without creating it.
TEST_F(WelcomePageForm, StatisticsTablesHaveAnItemInEveryCellAndCaptionsOnTheFirstRow)
{
    struct Table
    {
        QTableWidget* table;
        QStringList headers;
        QStringList captions;
        QColor valueColour;
        std::vector<bool> boldColumns;
    };
    const QColor grey(100, 100, 100);
    const Table tables[] = {
        {_Page.topBestTurnoverTableWidget, {"Nowa kolumna", utf8("Obrót"), "Zmiana", "Cena", "Czas"},
         {"", utf8("tys. zł"), "zmiana", "cena", "czas"}, QColor(), {true, false, true, true, false}},
        {_Page.topBestTableWidget, {"Nowa kolumna", "Zmiana", "Cena", "Czas"}, {"", "zmiana", "cena", "czas"},
         QColor(0, 200, 0), {true, true, true, false}},
        {_Page.topWorstTableWidget, {"Nowa kolumna", "Zmiana", "Cena", "Czas"}, {"", "zmiana", "cena", "czas"},
         QColor(255, 0, 0), {true, true, true, false}},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.table->objectName().toStdString());
        ASSERT_EQ(6, t.table->rowCount());
        ASSERT_EQ(t.headers.size(), t.table->columnCount());
        EXPECT_FALSE(t.table->horizontalHeader()->isVisible() && !t.table->horizontalHeader()->isHidden());
        EXPECT_TRUE(t.table->horizontalHeader()->isHidden());
        EXPECT_EQ(80, t.table->horizontalHeader()->defaultSectionSize());
        // Qt keeps a row at least as high as the header's minimum, which the style derives from the font.
        EXPECT_EQ(std::max(15, t.table->verticalHeader()->minimumSectionSize()), t.table->verticalHeader()->defaultSectionSize());
        for (int column = 0; column < t.table->columnCount(); ++column) {
            ASSERT_NE(nullptr, t.table->horizontalHeaderItem(column));
            EXPECT_EQ(t.headers[column], t.table->horizontalHeaderItem(column)->text());
            for (int row = 0; row < 6; ++row) {
                const QTableWidgetItem* item = t.table->item(row, column);
                ASSERT_NE(nullptr, item) << row << "," << column;
                EXPECT_EQ(row == 0 ? t.captions[column] : QString(), item->text()) << row << "," << column;
            }
            if (column > 0) {
                EXPECT_EQ(7, t.table->item(0, column)->font().pointSize());
                EXPECT_EQ(Centre, t.table->item(0, column)->textAlignment());
                const QTableWidgetItem* value = t.table->item(3, column);
                EXPECT_EQ(Right, value->textAlignment()) << column;
                EXPECT_EQ(t.boldColumns[column], value->font().bold()) << column;
                const bool timeColumn = column == t.table->columnCount() - 1;
                if (timeColumn)
                    EXPECT_EQ(grey, value->foreground().color());
                else if (t.valueColour.isValid())
                    EXPECT_EQ(t.valueColour, value->foreground().color()) << column;
            }
        }
        EXPECT_TRUE(t.table->item(4, 0)->font().bold());
        EXPECT_FALSE(t.table->isSortingEnabled());
    }
}

TEST_F(WelcomePageForm, SummaryShowsTheSessionPageAndTheWeekPageIsEmpty)
{
    EXPECT_EQ(_Page.sessionSummaryPage, _Page.statsStackedWidget->currentWidget());
    EXPECT_EQ(_Page.weekSummaryPage, _Page.statsStackedWidget->widget(1));
    EXPECT_EQ(nullptr, _Page.weekSummaryPage->layout());
    EXPECT_TRUE(_Page.weekSummaryPage->children().isEmpty());
}

TEST_F(WelcomePageForm, PalettesAreTheDescribedGreys)
{
    struct Colour
    {
        QWidget* widget;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
        QColor colour;
    };
    const Colour colours[] = {
        {_Page.widget_18, QPalette::Active, QPalette::Window, QColor(232, 233, 233)},
        {_Page.widget_18, QPalette::Disabled, QPalette::Base, QColor(232, 233, 233)},
        {_Page.statsStackedWidget, QPalette::Inactive, QPalette::Window, QColor(234, 233, 233)},
        {_Page.statsStackedWidget, QPalette::Disabled, QPalette::Highlight, QColor(51, 153, 255)},
        {_Page.statsStackedWidget, QPalette::Active, QPalette::Shadow, QColor(105, 104, 104)},
        {_Page.sessionSummaryPage, QPalette::Active, QPalette::Window, QColor(234, 234, 233)},
        {_Page.sessionSummaryPage, QPalette::Active, QPalette::Midlight, QColor(227, 227, 226)},
        {_Page.sessionSummaryScrollArea, QPalette::Active, QPalette::Window, QColor(232, 233, 234)},
        {_Page.sessionSummaryScrollArea, QPalette::Disabled, QPalette::Dark, QColor(158, 159, 159)},
        {_Page.scrollAreaWidgetContents, QPalette::Active, QPalette::Window, QColor(232, 234, 233)},
        {_Page.scrollAreaWidgetContents, QPalette::Active, QPalette::Highlight, QColor(192, 193, 192)},
        {_Page.wig20TimeLabel, QPalette::Active, QPalette::WindowText, QColor(100, 100, 100)},
        {_Page.chfPlnTimeLabel, QPalette::Disabled, QPalette::WindowText, QColor(159, 159, 159)},
    };
    for (const Colour& c : colours)
        EXPECT_EQ(c.colour, c.widget->palette().color(c.group, c.role))
            << c.widget->objectName().toStdString() << " " << c.group << " " << c.role;
}

// The news side keeps its width: what the window gains goes to the statistics.
TEST_F(WelcomePageForm, WideningThePageWidensOnlyTheStatistics)
{
    _Tab->resize(1500, 700);
    _Tab->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(505, _Page.newsTabWidget->width());
    const int statistics = _Page.widget_18->width();
    _Tab->resize(1800, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(505, _Page.newsTabWidget->width());
    EXPECT_EQ(statistics + 300, _Page.widget_18->width());
    saveScreenshot(*_Tab, "WelcomePage");
}

} // namespace
