#include "view/widgets/PortfolioTableView.h"

#include "charts/ChartDatabase.h"
#include "support/FormCheck.h"
#include "support/Screenshot.h"

#include "ui_VirtualExchangePage.h"

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QRadioButton>


using namespace Dazorez;
using namespace Dazorez::Testing;
using namespace Dazorez::Testing::FormValues;

namespace {

const QString Headers = QString::fromUtf8("Nr.|Data złożenia|Nazwa|Rynek|Limit|Limit Akt|WUJ|WMin|Wartość|Prowizja|Data od|Ważne|Data do");

std::vector<FormObject> pageObjects()
{
    std::vector<FormObject> o = {
        {"optionsVirtualSETab", "QWidget", "", {{"layout", "gridLayout_120"}}},
        {"gridLayout_120", "QGridLayout", "optionsVirtualSETab", {{"margins", NoMargins}}},
        {"virtualSETabWidget", "QTabWidget", "optionsVirtualSETab",
         {{"cell", "0,0"}, {"currentIndex", 0}, {"tabs", "Podsumowanie|Nowe zlecenie|Zlecenia"}}},

        {"virtualSESummaryTab", "QWidget", "virtualSETabWidget", {{"tabText", "Podsumowanie"}, {"layout", "gridLayout_121"}}},
        {"gridLayout_121", "QGridLayout", "virtualSESummaryTab", {}},
        {"widget_112", "QWidget", "virtualSESummaryTab", {{"cell", "0,0"}, {"layout", "horizontalLayout_62"}}},
        {"horizontalLayout_62", "QHBoxLayout", "widget_112", {{"spacing", 0}, {"margins", NoMargins}}},
        {"widget_113", "QWidget", "widget_112", {{"index", 0}, {"layout", "verticalLayout_29"}}},
        {"verticalLayout_29", "QVBoxLayout", "widget_113", {}},
        {"label_111", "QLabel", "widget_113", {{"index", 0}, {"align", Right}, {"text", utf8("Środki pieniężne na kupno:")}}},
        {"label_114", "QLabel", "widget_113", {{"index", 1}, {"align", Right}, {"text", "Środki zablokowane pod zlecenia:"}}},
        {"label_121", "QLabel", "widget_113", {{"index", 2}, {"align", Right}, {"text", utf8("Wartość posiadanych walorów:")}}},
        {"label_123", "QLabel", "widget_113",
         {{"index", 3}, {"align", Right}, {"text", utf8("Całkowita wartość portfela (gotówka + wartość walorów):")}}},
        {"widget_114", "QWidget", "widget_112", {{"index", 1}, {"layout", "verticalLayout_100"}}},
        {"verticalLayout_100", "QVBoxLayout", "widget_114", {{"margins", "0,9,9,9"}}},
        {"virtualSEAccountCashLabel", "QLabel", "widget_114", {{"index", 0}, {"bold", true}, {"text", "0.0"}}},
        {"virtualSEAccountCashBlockedLabel", "QLabel", "widget_114", {{"index", 1}, {"bold", true}, {"text", "0.0"}}},
        {"virtualSEAccountValueWorthLabel", "QLabel", "widget_114", {{"index", 2}, {"bold", true}, {"text", "0.0"}}},
        {"virtualSEAccountPortfolioWorthLabel", "QLabel", "widget_114", {{"index", 3}, {"bold", true}, {"text", "0.0"}}},
        {"virtualSEPortfolioTableWidget", "Dazorez::PortfolioTableView", "virtualSESummaryTab",
         {{"cell", "1,0"}, {"mouseTracking", true}, {"selectionMode", int(QAbstractItemView::NoSelection)},
          {"selectionBehavior", int(QAbstractItemView::SelectRows)}, {"sortingEnabled", true},
          {"verticalHeaderVisible", false}, {"verticalHeaderHighlight", false}}},
        {"label_139", "QLabel", "virtualSESummaryTab",
         {{"cell", "2,0"}, {"layoutDirection", int(Qt::LeftToRight)}, {"align", Right},
          {"text", utf8("Sprawdź więcej statystyk portfela w zakładce \"Portfel\"")}}},
        {"label_138", "QLabel", "virtualSESummaryTab", {{"cell", "3,0"}, {"pointSize", 9}, {"bold", true}, {"text", utf8("Monitor aktywności")}}},
        {"nol3MessagesListWidget_2", "QListWidget", "virtualSESummaryTab", {{"cell", "4,0"}, {"alternatingRowColors", true}}},

        {"virtualSENewOrderTab", "QWidget", "virtualSETabWidget", {{"tabText", "Nowe zlecenie"}, {"layout", "gridLayout_125"}}},
        {"gridLayout_125", "QGridLayout", "virtualSENewOrderTab", {}},
        {"widget_133", "QWidget", "virtualSENewOrderTab", {{"cell", "0,0"}, {"layout", "gridLayout_124"}}},
        {"gridLayout_124", "QGridLayout", "widget_133", {{"margins", NoMargins}}},
        {"label_140", "QLabel", "widget_133", {{"cell", "0,0"}, {"bold", false}, {"text", "Wybierz walor:"}}},
        {"virtualSEOrderShareComboBox", "QComboBox", "widget_133", {{"cell", "0,1"}, {"minimumSize", size(120, 0)}, {"bold", true}, {"items", ""}}},
        {"label_177", "QLabel", "widget_133", {{"cell", "0,2"}, {"bold", false}, {"text", "Filtr:"}}},
        {"virtualSEOrderSharesFilterComboBox", "QComboBox", "widget_133",
         {{"cell", "0,3"}, {"bold", false},
          {"items", utf8("Akcje|NewConnect|Kontrakty|Szybkie zlecenia|Obserwowane|Portfel - Domyślny|Portfel - Bossa Akcje|"
                         "Portfel - Bossa Kontrakty")}}},
        {"label_178", "QLabel", "widget_133", {{"cell", "0,5"}, {"bold", false}, {"text", "Kurs:"}}},
        {"virtualSEOrderPriceLabel", "QLabel", "widget_133", {{"cell", "0,6"}, {"text", "TextLabel"}}},
        {"frame_11", "QFrame", "virtualSENewOrderTab",
         {{"cell", "1,0"}, {"frame", BoxPlain}, {"maximumSize", size(Unlimited, 80)}, {"layout", "horizontalLayout_63"}}},
        {"horizontalLayout_63", "QHBoxLayout", "frame_11", {{"spacing", 0}, {"margins", NoMargins}}},
        {"virtualSEOrderBuyRadioButton", "QRadioButton", "widget_116", {{"index", 0}, {"minimumSize", size(0, 20)}, {"checked", false}, {"text", "Kup"}}},
        {"virtualSEOrderSellRadioButton", "QRadioButton", "widget_116",
         {{"index", 1}, {"minimumSize", size(0, 20)}, {"checked", false}, {"text", "Sprzedaj"}}},
        {"virtualSEQuantityLineEdit", "QLineEdit", "widget_118", {{"index", 0}, {"align", Right}, {"text", ""}}},
        {"virtualSEOrderTypeLimitRadioButton", "QRadioButton", "widget_120",
         {{"cell", "0,0"}, {"maximumSize", size(13, Unlimited)}, {"bold", false}, {"checked", false}, {"text", ""}}},
        {"virtualSELimitPriceLineEdit", "QLineEdit", "widget_120", {{"cell", "0,1"}, {"align", Right}, {"text", ""}}},
        {"virtualSEOrderTypeListRadioButton", "QRadioButton", "widget_120",
         {{"cell", "1,0"}, {"maximumSize", size(13, Unlimited)}, {"bold", true}, {"checked", false}, {"text", ""}}},
        {"virtualSEPriceTypeComboBox", "QComboBox", "widget_120", {{"cell", "1,1"}, {"items", "PKC|PCR|PCRO"}}},
        {"virtualSEOrderStartDateEdit", "QDateEdit", "widget_122",
         {{"index", 0}, {"enabled", false}, {"displayFormat", "dd-MM-yyyy"},
          {"currentSection", int(QDateTimeEdit::DaySection)}, {"calendarPopup", true}}},
        {"virtualSEExpireTypeComboBox", "QComboBox", "widget_124",
         {{"index", 0}, {"items", utf8("do dnia|DZIEŃ|WuA|WiA")}, {"currentIndex", 1}}},
        {"virtualSEOrderEndDateEdit", "QDateEdit", "widget_126",
         {{"index", 0}, {"enabled", true}, {"displayFormat", "dd-MM-yyyy"},
          {"currentSection", int(QDateTimeEdit::DaySection)}, {"calendarPopup", true}}},
        {"virtualSETrigerPriceLineEdit", "QLineEdit", "widget_130", {{"index", 0}, {"align", Right}, {"text", ""}}},
        {"virtualSEMinQuantityLineEdit", "QLineEdit", "widget_132", {{"index", 0}, {"align", Right}, {"text", ""}}},
        {"frame_12", "QFrame", "virtualSENewOrderTab", {{"cell", "2,0"}, {"frame", BoxPlain}, {"lineWidth", 1}, {"layout", "horizontalLayout_64"}}},
        {"horizontalLayout_64", "QHBoxLayout", "frame_12", {{"margins", "9,9,9,9"}}},
        {"label_179", "QLabel", "frame_12", {{"index", 0}, {"bold", false}, {"text", utf8("Wartość transakcji przed prowizją:")}}},
        {"virtualSEOrderWorthBeforeCommissionLabel", "QLabel", "frame_12", {{"index", 1}, {"pointSize", 12}, {"bold", true}, {"text", "0.0"}}},
        {"label_180", "QLabel", "frame_12", {{"index", 2}, {"bold", false}, {"text", "Prowizja:"}}},
        {"virtualSEOrderCommissionLabel", "QLabel", "frame_12", {{"index", 3}, {"pointSize", 12}, {"bold", true}, {"text", "0.0"}}},
        {"label_181", "QLabel", "frame_12", {{"index", 4}, {"bold", false}, {"text", utf8("Wartość transakcji po prowizji:")}}},
        {"virtualSEOrderWorthWithCommissionLabel", "QLabel", "frame_12", {{"index", 5}, {"pointSize", 12}, {"bold", true}, {"text", "0.0"}}},
        {"virtualSESendOrderPushButton", "QPushButton", "frame_12",
         {{"index", 7}, {"minimumSize", size(90, 0)}, {"default", true}, {"text", utf8("Złóż zlecenie")}}},

        {"virtualSEOrdersTab", "QWidget", "virtualSETabWidget", {{"tabText", "Zlecenia"}, {"layout", "gridLayout_128"}}},
        {"gridLayout_128", "QGridLayout", "virtualSEOrdersTab", {}},
    };

    // The eight columns of the order form: a caption above an inner widget with the fields.
    struct Column
    {
        const char* widget;
        const char* layout;
        const char* header;
        const char* text;
        const char* inner;
        const char* innerLayout;
        const char* innerClass;
    };
    const Column columns[] = {
        {"widget_115", "verticalLayout_101", "label_158", "Typ", "widget_116", "verticalLayout_102", "QVBoxLayout"},
        {"widget_117", "verticalLayout_103", "label_165", "Ilość", "widget_118", "verticalLayout_104", "QVBoxLayout"},
        {"widget_119", "verticalLayout_105", "label_166", "Limit", "widget_120", "gridLayout_123", "QGridLayout"},
        {"widget_121", "verticalLayout_106", "label_171", "Data od", "widget_122", "verticalLayout_107", "QVBoxLayout"},
        {"widget_123", "verticalLayout_108", "label_172", "Ważne", "widget_124", "verticalLayout_109", "QVBoxLayout"},
        {"widget_125", "verticalLayout_110", "label_173", "Data do", "widget_126", "verticalLayout_111", "QVBoxLayout"},
        {"widget_129", "verticalLayout_114", "label_175", "LimAkt", "widget_130", "verticalLayout_115", "QVBoxLayout"},
        {"WMinWidget", "verticalLayout_116", "label_176", "WMin", "widget_132", "verticalLayout_117", "QVBoxLayout"},
    };
    int index = 0;
    for (const Column& c : columns) {
        o.push_back({c.widget, "QWidget", "frame_11", {{"index", index++}, {"layout", c.layout}}});
        o.push_back({c.layout, "QVBoxLayout", c.widget, {{"spacing", 0}, {"margins", NoMargins}}});
        o.push_back({c.header, "QLabel", c.widget,
                     {{"index", 0}, {"minimumSize", size(0, 15)}, {"bold", true}, {"align", Centre},
                      {"styleSheet", "background-color:rgb(200,200,200);"}, {"text", utf8(c.text)}}});
        o.push_back({c.inner, "QWidget", c.widget, {{"index", 1}, {"layout", c.innerLayout}}});
        o.push_back({c.innerLayout, c.innerClass, c.inner, {{"margins", "9,9,9,0"}}});
    }

    struct Orders
    {
        const char* box;
        const char* layout;
        const char* title;
        const char* filterCaption;
        const char* filter;
        const char* shareCaption;
        const char* share;
        const char* table;
        int columns;
        QString headers;
    };
    const Orders orders[] = {
        {"groupBox_20", "gridLayout_127", "Bieżące zlecenia", "label_183", "virtualSEActiveOrdersFilterComboBox",
         "activeOrdersFilterLabel_5", "virtualSEActiveOrderSelectShareComboBox", "virtualSEActiveOrdersTableWidget", 15, Headers + "||"},
        {"groupBox_19", "gridLayout_126", "Zrealizowane zlecenia", "label_182", "virtualSEFinishedOrdersFilterComboBox",
         "activeOrdersFilterLabel_4", "virtualSEFinishedOrderSelectShareComboBox", "virtualSEFinishedOrdersTableWidget", 13, Headers},
    };
    int row = 0;
    for (const Orders& g : orders) {
        o.push_back({g.box, "QGroupBox", "virtualSEOrdersTab",
                     {{"cell", QString("%1,0").arg(row++)}, {"bold", true}, {"title", utf8(g.title)}, {"layout", g.layout}}});
        o.push_back({g.layout, "QGridLayout", g.box, {}});
        o.push_back({g.filterCaption, "QLabel", g.box, {{"cell", "0,0"}, {"bold", false}, {"text", utf8("Filtr zleceń:")}}});
        o.push_back({g.filter, "QComboBox", g.box, {{"cell", "0,1"}, {"bold", false}, {"items", utf8("Wszystkie|Dla wybranych walorów")}}});
        o.push_back({g.shareCaption, "QLabel", g.box, {{"cell", "0,2"}, {"bold", false}, {"text", "Wybierz walor:"}}});
        o.push_back({g.share, "QComboBox", g.box, {{"cell", "0,3"}, {"bold", false}, {"items", ""}}});
        o.push_back({g.table, "QTableWidget", g.box,
                     {{"cell", "1,0,1,5"}, {"bold", true}, {"columnCount", g.columns}, {"rowCount", 0}, {"headers", g.headers}}});
    }
    return o;
}

// The summary's portfolio table reads the database as it is built.
class VirtualExchangePageForm : public ::testing::Test, private test::DatabaseFirst
{
protected:
    VirtualExchangePageForm()
    {
        _Tab = new QWidget();
        _Page.setupUi(_Tab);
    }
    ~VirtualExchangePageForm() override { delete _Tab; }

    QWidget* _Tab;
    Ui::VirtualExchangePage _Page;
};

TEST_F(VirtualExchangePageForm, EveryObjectOfThePageIsBuiltAsDescribed)
{
    const std::vector<FormObject> objects = pageObjects();
    checkForm(*_Tab, objects);
    EXPECT_EQ(std::vector<std::string>(), unlistedObjects(*_Tab, objects));
}

// Buy and sell exclude each other, and so do the two order types; none starts checked.
TEST_F(VirtualExchangePageForm, RadioPairsAreExclusive)
{
    const std::pair<QRadioButton*, QRadioButton*> pairs[] = {
        {_Page.virtualSEOrderBuyRadioButton, _Page.virtualSEOrderSellRadioButton},
        {_Page.virtualSEOrderTypeLimitRadioButton, _Page.virtualSEOrderTypeListRadioButton},
    };
    for (const auto& pair : pairs) {
        pair.first->click();
        EXPECT_TRUE(pair.first->isChecked());
        pair.second->click();
        EXPECT_TRUE(pair.second->isChecked());
        EXPECT_FALSE(pair.first->isChecked()) << pair.first->objectName().toStdString();
    }
}

TEST_F(VirtualExchangePageForm, DateFieldsAreAlignedRight)
{
    EXPECT_EQ(Right, int(_Page.virtualSEOrderStartDateEdit->alignment()));
    EXPECT_EQ(Right, int(_Page.virtualSEOrderEndDateEdit->alignment()));
}

TEST_F(VirtualExchangePageForm, ShownOnItsOwn)
{
    _Tab->resize(1080, 700);
    _Tab->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(_Page.virtualSESummaryTab, _Page.virtualSETabWidget->currentWidget());
    saveScreenshot(*_Tab, "VirtualExchangePage");
    _Page.virtualSETabWidget->setCurrentIndex(1);
    QCoreApplication::processEvents();
    saveScreenshot(*_Tab, "VirtualExchangePage-newOrder");
    _Page.virtualSETabWidget->setCurrentIndex(2);
    QCoreApplication::processEvents();
    saveScreenshot(*_Tab, "VirtualExchangePage-orders");
}

} // namespace
