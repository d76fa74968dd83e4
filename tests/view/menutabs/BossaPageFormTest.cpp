#include "view/menutabs/BossaQuotationsTab.h"
#include "view/widgets/PortfolioTableView.h"

#include "../charts/ChartDatabase.h"
#include "../support/FormCheck.h"
#include "../support/Screenshot.h"

#include "ui_BossaPage.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QDateTimeEdit>
#include <QPushButton>

using namespace Dazorez;
using namespace Dazorez::Testing;
using namespace Dazorez::Testing::FormValues;

namespace {

const QString Filter6 = utf8("Akcje|NewConnect|Szybkie zlecenia|Obserwowane|Portfel - Domyślny|Portfel - Bossa Akcje");
const QString Filter8 =
    utf8("Akcje|NewConnect|Kontrakty|Szybkie zlecenia|Obserwowane|Portfel - Domyślny|Portfel - Bossa Akcje|Portfel - Bossa Kontrakty");
const QString Expiry = utf8("do dnia|DZIEŃ|WuA|WiA");
const QString Join = "i|lub|albo|i nie";
const QString Param = utf8("cena|wolumen|ilość ofert|zmiana %|zmiana wartości");
const QString Side = utf8("kupna|sprzedaży");
const QString Comparison = ">|>=|<|<=";
const QString Unit = utf8("sztuk|%|zł");
const QString Soon = utf8("Już wkrótce");
const QString OrderFilter = utf8("Wszystkie|Dla wybranych walorów");
const QString Grey = "background-color:rgb(200,200,200);";
const char* const DefaultMargin = "9";

QString margins(const char* left, const char* top, const char* right, const char* bottom)
{
    return QString("%1,%2,%3,%4").arg(left, top, right, bottom);
}

// The page, the top bar, the inner tab widget and the account overview.
std::vector<FormObject> frameObjects()
{
    std::vector<FormObject> o = {
        {"optionsBossaTab", "QWidget", "", {{"layout", "gridLayout_68"}}},
        {"gridLayout_68", "QGridLayout", "optionsBossaTab", {{"hSpacing", 0}, {"vSpacing", 0}, {"margins", NoMargins}}},
        {"widget_20", "QWidget", "optionsBossaTab", {{"cell", "0,0"}, {"layout", "gridLayout_67"}}},
        {"gridLayout_67", "QGridLayout", "widget_20", {{"margins", margins(DefaultMargin, "5", DefaultMargin, "3")}}},
        {"label_19", "QLabel", "widget_20", {{"cell", "0,0"}, {"text", "Wybierz aktywne konto BOSSA:"}}},
        {"accountComboBox", "QComboBox", "widget_20",
         {{"cell", "0,1"}, {"items", ""}, {"minimumSize", size(180, 0)}, {"maximumSize", size(150, Unlimited)}, {"bold", true}}},
        {"updateStocksListPushButton", "QPushButton", "widget_20", {{"cell", "0,4"}, {"text", utf8("Lista aktualizowanych walorów")}}},
        {"label_20", "QLabel", "widget_20", {{"cell", "0,5"}, {"text", utf8("Połączenie z NOL3:")}}},
        {"nol3ConnectionStatusPushButton", "QPushButton", "widget_20",
         {{"cell", "0,6"}, {"text", ""}, {"minimumSize", size(25, 25)}, {"maximumSize", size(25, 25)}, {"iconSize", size(20, 20)},
          {"flat", true}}},
        {"bossaTabWidget", "QTabWidget", "optionsBossaTab",
         {{"cell", "1,0"},
          {"currentIndex", 0},
          {"tabs", utf8("Bossa|Notowania|Nowe zlecenie|Szybkie zlecenia|Zlecenia|DazorezAuto|Strategie|"
                        "Zapisane szablony strategi|Utwórz nowy szablon strategii")}}},
        {"bossaTab", "QWidget", "bossaTabWidget", {{"tabText", "Bossa"}, {"layout", "verticalLayout_17"}}},
        {"verticalLayout_17", "QVBoxLayout", "bossaTab", {}},
        {"widget_30", "QWidget", "bossaTab", {{"index", 0}, {"layout", "horizontalLayout_17"}}},
        {"horizontalLayout_17", "QHBoxLayout", "widget_30", {{"spacing", 0}, {"margins", NoMargins}}},
        {"widget_32", "QWidget", "widget_30", {{"index", 0}, {"layout", "verticalLayout_15"}}},
        {"verticalLayout_15", "QVBoxLayout", "widget_32", {}},
        {"label_74", "QLabel", "widget_32", {{"index", 0}, {"align", Right}, {"text", utf8("Środki pieniężne na kupno:")}}},
        {"label_75", "QLabel", "widget_32", {{"index", 1}, {"align", Right}, {"text", "Środki zablokowane pod zlecenia:"}}},
        {"label_76", "QLabel", "widget_32", {{"index", 2}, {"align", Right}, {"text", utf8("Wartość posiadanych walorów:")}}},
        {"label_77", "QLabel", "widget_32",
         {{"index", 3}, {"align", Right}, {"text", utf8("Całkowita wartość portfela (gotówka + wartość walorów):")}}},
        {"widget_33", "QWidget", "widget_30", {{"index", 1}, {"layout", "verticalLayout_16"}}},
        {"verticalLayout_16", "QVBoxLayout", "widget_33", {{"margins", margins("0", "0", DefaultMargin, "0")}}},
        {"bossaAccountCashLabel", "QLabel", "widget_33", {{"index", 0}, {"bold", true}, {"text", "0.0"}}},
        {"bossaAccountCashBlockedLabel", "QLabel", "widget_33", {{"index", 1}, {"bold", true}, {"text", "0.0"}}},
        {"bossaAccountValueWorthLabel", "QLabel", "widget_33", {{"index", 2}, {"bold", true}, {"text", "0.0"}}},
        {"bossaAccountPortfolioWorthLabel", "QLabel", "widget_33", {{"index", 3}, {"bold", true}, {"text", "0.0"}}},
        {"label_104", "QLabel", "bossaTab",
         {{"index", 1}, {"text", utf8("Portfel \"Bossa - Akcje\" sprawdź więcej statystyk portfela w zakładce \"Portfel\"")}}},
        {"bossaPortfolioTableWidget", "Dazorez::PortfolioTableView", "bossaTab",
         {{"index", 2}, {"mouseTracking", true}, {"selectionMode", int(QAbstractItemView::NoSelection)},
          {"selectionBehavior", int(QAbstractItemView::SelectRows)}, {"sortingEnabled", true},
          {"verticalHeaderVisible", false}, {"verticalHeaderHighlight", false}}},
        {"label_17", "QLabel", "bossaTab", {{"index", 3}, {"pointSize", 9}, {"bold", true}, {"text", "Komunikaty biblioteki NOL3"}}},
        {"nol3MessagesListWidget", "QListWidget", "bossaTab",
         {{"index", 4}, {"alternatingRowColors", true},
          {"styleSheet", "background-color: #eeffee; alternate-background-color: #e0ffe0;"}, {"count", 0}}},
        {"bossaQuotationsTab", "Dazorez::BossaQuotationsTab", "bossaTabWidget", {{"tabText", "Notowania"}}},
    };
    return o;
}

// The nine field columns shared by the simple and the conditional order forms.
struct FieldColumn
{
    const char* widget;
    const char* layout;
    const char* caption;
    const char* text;
    const char* field;
    const char* fieldLayout;
};

void addFieldColumns(std::vector<FormObject>& o, const char* frame, const FieldColumn (&columns)[9])
{
    int index = 0;
    for (const FieldColumn& c : columns) {
        const bool grid = QString(c.fieldLayout).startsWith("grid");
        o.push_back({c.widget, "QWidget", frame, {{"index", index++}, {"layout", c.layout}}});
        o.push_back({c.layout, "QVBoxLayout", c.widget, {{"spacing", 0}, {"margins", NoMargins}}});
        o.push_back({c.caption, "QLabel", c.widget,
                     {{"index", 0}, {"minimumSize", size(0, 15)}, {"bold", true}, {"align", Centre}, {"styleSheet", Grey}, {"text", utf8(c.text)}}});
        o.push_back({c.field, "QWidget", c.widget, {{"index", 1}, {"layout", c.fieldLayout}}});
        o.push_back({c.fieldLayout, grid ? "QGridLayout" : "QVBoxLayout", c.field, {{"margins", "9,9,9,0"}}});
    }
}

// The inputs of the nine columns, by their names in one form.
struct FieldInputs
{
    const char* buy;
    const char* sell;
    const char* quantity;
    const char* limitRadio;
    const char* limit;
    const char* listRadio;
    const char* types;
    const char* start;
    const char* expiry;
    const char* end;
    const char* shown;
    const char* trigger;
    const char* minimum;
};

void addFieldInputs(std::vector<FormObject>& o, const FieldColumn (&c)[9], const FieldInputs& n)
{
    o.push_back({n.buy, "QRadioButton", c[0].field, {{"index", 0}, {"minimumSize", size(0, 20)}, {"checked", false}, {"text", "Kup"}}});
    o.push_back({n.sell, "QRadioButton", c[0].field, {{"index", 1}, {"minimumSize", size(0, 20)}, {"checked", false}, {"text", "Sprzedaj"}}});
    o.push_back({n.quantity, "QLineEdit", c[1].field, {{"index", 0}, {"align", Right}, {"text", ""}}});
    o.push_back({n.limitRadio, "QRadioButton", c[2].field,
                 {{"cell", "0,0"}, {"text", ""}, {"maximumSize", size(13, Unlimited)}, {"bold", false}, {"checked", false}}});
    o.push_back({n.limit, "QLineEdit", c[2].field, {{"cell", "0,1"}, {"align", Right}}});
    o.push_back({n.listRadio, "QRadioButton", c[2].field,
                 {{"cell", "1,0"}, {"text", ""}, {"maximumSize", size(13, Unlimited)}, {"bold", true}, {"checked", false}}});
    o.push_back({n.types, "QComboBox", c[2].field, {{"cell", "1,1"}, {"items", "PKC|PCR|PCRO"}}});
    o.push_back({n.start, "QDateEdit", c[3].field,
                 {{"index", 0}, {"enabled", false}, {"displayFormat", "dd-MM-yyyy"}, {"calendarPopup", true},
                  {"currentSection", int(QDateTimeEdit::DaySection)}}});
    o.push_back({n.expiry, "QComboBox", c[4].field, {{"index", 0}, {"items", Expiry}, {"currentIndex", 1}, {"currentText", utf8("DZIEŃ")}}});
    o.push_back({n.end, "QDateEdit", c[5].field,
                 {{"index", 0}, {"enabled", true}, {"displayFormat", "dd-MM-yyyy"}, {"calendarPopup", true},
                  {"currentSection", int(QDateTimeEdit::DaySection)}}});
    o.push_back({n.shown, "QLineEdit", c[6].field, {{"index", 0}, {"align", Right}}});
    o.push_back({n.trigger, "QLineEdit", c[7].field, {{"index", 0}, {"align", Right}}});
    o.push_back({n.minimum, "QLineEdit", c[8].field, {{"index", 0}, {"align", Right}}});
}

// The order page, its summary bar and the simple order form.
std::vector<FormObject> simpleOrderObjects()
{
    std::vector<FormObject> o = {
        {"bossaOrdersTab", "QWidget", "bossaTabWidget", {{"tabText", "Nowe zlecenie"}, {"layout", "verticalLayout_84"}}},
        {"verticalLayout_84", "QVBoxLayout", "bossaOrdersTab", {}},
        {"label_193", "QLabel", "bossaOrdersTab",
         {{"index", 0}, {"pointSize", 16}, {"bold", true}, {"styleSheet", "color: rgb(255, 0, 0);"}, {"text", Soon}}},
        {"ordersTypeTabWidget", "QTabWidget", "bossaOrdersTab",
         {{"index", 1}, {"bold", true}, {"sizePolicy", policy(QSizePolicy::Expanding, QSizePolicy::Minimum)}, {"currentIndex", 0},
          {"tabs", utf8("Zlecenia proste|Zlecenia złożone")}}},
        {"frame", "QFrame", "bossaOrdersTab", {{"index", 2}, {"frame", BoxPlain}, {"lineWidth", 1}, {"layout", "horizontalLayout_16"}}},
        {"horizontalLayout_16", "QHBoxLayout", "frame", {{"margins", "9,9,9,9"}}},
        {"label_25", "QLabel", "frame", {{"index", 0}, {"bold", false}, {"text", utf8("Wartość transakcji przed prowizją:")}}},
        {"orderWorthBeforeCommissionLabel", "QLabel", "frame", {{"index", 1}, {"pointSize", 12}, {"bold", true}, {"text", "--"}}},
        {"label_69", "QLabel", "frame", {{"index", 2}, {"bold", false}, {"text", "Prowizja:"}}},
        {"orderCommissionLabel", "QLabel", "frame", {{"index", 3}, {"pointSize", 12}, {"bold", true}, {"text", "--"}}},
        {"label_71", "QLabel", "frame", {{"index", 4}, {"bold", false}, {"text", utf8("Wartość transakcji po prowizji:")}}},
        {"orderWorthWithCommissionLabel", "QLabel", "frame", {{"index", 5}, {"pointSize", 12}, {"bold", true}, {"text", "--"}}},
        {"sendOrderPushButton", "QPushButton", "frame", {{"index", 7}, {"minimumSize", size(90, 0)}, {"default", true}, {"text", utf8("Złóż zlecenie")}}},
        {"testOrderCheckBox", "QCheckBox", "frame", {{"index", 8}, {"checked", false}, {"text", "Zlecenie testowe"}}},
        {"simpleOrdersTab", "QWidget", "ordersTypeTabWidget", {{"tabText", "Zlecenia proste"}, {"layout", "gridLayout_73"}}},
        {"gridLayout_73", "QGridLayout", "simpleOrdersTab", {}},
        {"widget_21", "QWidget", "simpleOrdersTab", {{"cell", "0,0,1,2"}, {"layout", "gridLayout_71"}}},
        {"gridLayout_71", "QGridLayout", "widget_21", {{"margins", NoMargins}}},
        {"label_34", "QLabel", "widget_21", {{"cell", "0,0"}, {"bold", false}, {"text", "Filtr:"}}},
        {"orderSharesFilterComboBox", "QComboBox", "widget_21", {{"cell", "0,1"}, {"bold", false}, {"items", Filter6}}},
        {"label_28", "QLabel", "widget_21", {{"cell", "0,2"}, {"bold", false}, {"text", "Wybierz walor:"}}},
        {"orderShareComboBox", "QComboBox", "widget_21", {{"cell", "0,3"}, {"minimumSize", size(120, 0)}, {"bold", true}, {"items", ""}}},
        {"label_35", "QLabel", "widget_21", {{"cell", "0,7"}, {"bold", false}, {"text", "Kurs:"}}},
        {"orderPriceLabel", "QLabel", "widget_21", {{"cell", "0,8"}, {"text", "TextLabel"}}},
        {"frame_6", "QFrame", "simpleOrdersTab",
         {{"cell", "1,0"}, {"frame", BoxPlain}, {"maximumSize", size(Unlimited, 80)}, {"layout", "horizontalLayout_43"}}},
        {"horizontalLayout_43", "QHBoxLayout", "frame_6", {{"spacing", 0}, {"margins", NoMargins}}},
    };
    const FieldColumn columns[9] = {
        {"widget_65", "verticalLayout_50", "label_145", "Typ", "widget_66", "verticalLayout_49"},
        {"widget_67", "verticalLayout_51", "label_147", "Ilość", "widget_68", "verticalLayout_52"},
        {"widget_69", "verticalLayout_53", "label_148", "Limit", "widget_70", "gridLayout_70"},
        {"widget_71", "verticalLayout_54", "label_149", "Data od", "widget_72", "verticalLayout_55"},
        {"widget_73", "verticalLayout_56", "label_150", "Ważne", "widget_74", "verticalLayout_57"},
        {"widget_75", "verticalLayout_58", "label_151", "Data do", "widget_76", "verticalLayout_59"},
        {"widget_77", "verticalLayout_61", "label_152", "WUJ", "widget_78", "verticalLayout_62"},
        {"widget_79", "verticalLayout_63", "label_153", "LimAkt", "widget_80", "verticalLayout_64"},
        {"widget_81", "verticalLayout_65", "label_154", "WMin", "widget_82", "verticalLayout_66"},
    };
    addFieldColumns(o, "frame_6", columns);
    addFieldInputs(o, columns,
                   {"orderBuyRadioButton", "orderSellRadioButton", "quantityLineEdit", "orderTypeLimitRadioButton", "limitPriceLineEdit",
                    "orderTypeListRadioButton", "priceTypeComboBox", "orderStartDateEdit", "expireTypeComboBox", "orderEndDateEdit",
                    "displayQuantityLineEdit", "trigerPriceLineEdit", "minQuantityLineEdit"});
    return o;
}

// One condition row: check box, optional joining operator and its caption, then the parameter,
// side, comparison, value and the unit caption.
void addConditionRow(std::vector<FormObject>& o, const char* widget, const char* layout, std::vector<FormObject> leading,
                     const char* param, const char* side, const char* comparison, const char* value, const char* unit)
{
    int index = 0;
    for (FormObject& object : leading) {
        object.parent = widget;
        object.settings.insert(object.settings.begin(), {"index", index++});
        o.push_back(object);
    }
    o.push_back({param, "QComboBox", widget, {{"index", index++}, {"items", Param}}});
    o.push_back({side, "QComboBox", widget, {{"index", index++}, {"items", Side}}});
    o.push_back({comparison, "QComboBox", widget, {{"index", index++}, {"items", Comparison}}});
    o.push_back({value, "QLineEdit", widget, {{"index", index++}}});
    o.push_back({unit, "QLabel", widget, {{"index", index++}, {"text", utf8("zł")}}});
    o.push_back({layout, "QHBoxLayout", widget, {{"margins", NoMargins}}});
}

// The conditional order form.
std::vector<FormObject> conditionalOrderObjects()
{
    std::vector<FormObject> o = {
        {"complexOrdersTab", "QWidget", "ordersTypeTabWidget", {{"tabText", utf8("Zlecenia złożone")}, {"layout", "gridLayout_104"}}},
        {"gridLayout_104", "QGridLayout", "complexOrdersTab", {}},
        {"widget_60", "QWidget", "complexOrdersTab", {{"cell", "0,0"}, {"layout", "gridLayout_100"}}},
        {"gridLayout_100", "QGridLayout", "widget_60", {{"margins", NoMargins}}},
        {"label_122", "QLabel", "widget_60", {{"cell", "0,0"}, {"bold", false}, {"text", "Wybierz walor:"}}},
        {"complexOrderShareComboBox", "QComboBox", "widget_60", {{"cell", "0,1"}, {"minimumSize", size(120, 0)}, {"bold", true}, {"items", ""}}},
        {"label_126", "QLabel", "widget_60", {{"cell", "0,2"}, {"bold", false}, {"text", "Filtr:"}}},
        {"complexOrderSharesFilterComboBox", "QComboBox", "widget_60", {{"cell", "0,3"}, {"bold", false}, {"items", Filter8}}},
        {"label_128", "QLabel", "widget_60", {{"cell", "0,5"}, {"bold", false}, {"text", "Kurs:"}}},
        {"complexOrderPriceLabel", "QLabel", "widget_60", {{"cell", "0,6"}, {"text", "TextLabel"}}},
        {"frame_7", "QFrame", "complexOrdersTab",
         {{"cell", "1,0"}, {"frame", BoxPlain}, {"maximumSize", size(Unlimited, 80)}, {"layout", "horizontalLayout_44"}}},
        {"horizontalLayout_44", "QHBoxLayout", "frame_7", {{"spacing", 0}, {"margins", NoMargins}}},
        {"frame_8", "QFrame", "complexOrdersTab", {{"cell", "2,0"}, {"frame", BoxPlain}, {"layout", "verticalLayout_4"}}},
        {"verticalLayout_4", "QVBoxLayout", "frame_8", {{"spacing", 0}, {"margins", NoMargins}}},
        {"label_36", "QLabel", "frame_8",
         {{"index", 0}, {"minimumSize", size(0, 15)}, {"maximumSize", size(Unlimited, 15)}, {"styleSheet", Grey}, {"text", " Warunek"}}},
        {"widget_3", "QWidget", "frame_8", {{"index", 1}, {"layout", "gridLayout_76"}}},
        {"gridLayout_76", "QGridLayout", "widget_3", {{"hSpacing", 0}, {"vSpacing", 0}, {"margins", NoMargins}}},
        {"widget", "QWidget", "widget_3", {{"cell", "0,0"}, {"maximumSize", size(450, Unlimited)}, {"layout", "gridLayout_106"}}},
        {"gridLayout_106", "QGridLayout", "widget", {}},
        {"widget_17", "QWidget", "widget_3", {{"cell", "1,0,1,2"}, {"maximumSize", size(740, Unlimited)}, {"layout", "gridLayout_75"}}},
        {"gridLayout_75", "QGridLayout", "widget_17", {{"margins", "9,0,9,9"}}},
        {"widget_22", "QWidget", "widget_3", {{"cell", "2,0,1,2"}, {"maximumSize", size(740, Unlimited)}, {"layout", "horizontalLayout_45"}}},
        {"horizontalLayout_45", "QHBoxLayout", "widget_22", {{"margins", "9,0,9,9"}}},
        {"executionConditionComboBox", "QCheckBox", "widget_22", {{"index", 0}, {"bold", false}, {"text", utf8("Aktywuj gdy zrealizuje się")}}},
        {"radioButton_3", "QRadioButton", "widget_22", {{"index", 1}, {"bold", false}, {"text", utf8("w całości")}}},
        {"radioButton_4", "QRadioButton", "widget_22", {{"index", 2}, {"bold", false}, {"text", "przynajmniej w"}}},
        {"lineEdit_19", "QLineEdit", "widget_22", {{"index", 3}}},
        {"comboBox_6", "QComboBox", "widget_22", {{"index", 4}, {"items", Unit}}},
        {"frame_9", "QFrame", "complexOrdersTab", {{"cell", "3,0"}, {"frame", BoxPlain}, {"layout", "verticalLayout_48"}}},
        {"verticalLayout_48", "QVBoxLayout", "frame_9", {{"spacing", 0}, {"margins", NoMargins}}},
        {"label_40", "QLabel", "frame_9",
         {{"index", 0}, {"minimumSize", size(0, 15)}, {"maximumSize", size(Unlimited, 15)}, {"styleSheet", Grey}, {"text", " Automat"}}},
        {"widget_24", "QWidget", "frame_9", {{"index", 1}, {"layout", "gridLayout_103"}}},
        {"gridLayout_103", "QGridLayout", "widget_24", {{"hSpacing", 0}, {"vSpacing", 6}, {"margins", NoMargins}}},
        {"widget_26", "QWidget", "widget_24", {{"cell", "0,0"}, {"layout", "gridLayout_102"}}},
        {"gridLayout_102", "QGridLayout", "widget_26", {{"margins", "9,9,9,0"}}},
        {"checkBox_21", "QCheckBox", "widget_26", {{"cell", "0,0"}, {"bold", false}, {"text", utf8("Podążaj za kursem")}}},
        {"widget_25", "QWidget", "widget_24", {{"cell", "1,0,1,2"}, {"layout", "horizontalLayout_46"}}},
        {"horizontalLayout_46", "QHBoxLayout", "widget_25", {{"margins", "9,0,9,9"}}},
        {"checkBox_22", "QCheckBox", "widget_25", {{"index", 0}, {"bold", false}, {"text", utf8("Sprzedawaj w częściach")}}},
        {"radioButton", "QRadioButton", "widget_25", {{"index", 1}, {"bold", false}, {"text", "po"}}},
        {"lineEdit_18", "QLineEdit", "widget_25", {{"index", 2}}},
        {"comboBox_3", "QComboBox", "widget_25", {{"index", 3}, {"items", Unit}}},
        {"radioButton_2", "QRadioButton", "widget_25", {{"index", 4}, {"bold", false}, {"text", utf8("wystaw tylko dostępną ilość")}}},
        {"checkBox_23", "QCheckBox", "widget_25", {{"index", 5}, {"bold", false}, {"text", utf8("Sprawdzaj warunek dla każdej części")}}},
    };
    const FieldColumn columns[9] = {
        {"widget_83", "verticalLayout_67", "label_155", "Typ", "widget_84", "verticalLayout_68"},
        {"widget_85", "verticalLayout_69", "label_156", "Ilość", "widget_86", "verticalLayout_70"},
        {"widget_87", "verticalLayout_71", "label_157", "Limit", "widget_88", "gridLayout_74"},
        {"widget_89", "verticalLayout_72", "label_159", "Data od", "widget_90", "verticalLayout_73"},
        {"widget_91", "verticalLayout_74", "label_160", "Ważne", "widget_92", "verticalLayout_75"},
        {"widget_93", "verticalLayout_76", "label_161", "Data do", "widget_94", "verticalLayout_77"},
        {"widget_95", "verticalLayout_78", "label_162", "WUJ", "widget_96", "verticalLayout_79"},
        {"widget_97", "verticalLayout_80", "label_163", "LimAkt", "widget_98", "verticalLayout_81"},
        {"widget_99", "verticalLayout_82", "label_164", "WMin", "widget_100", "verticalLayout_83"},
    };
    addFieldColumns(o, "frame_7", columns);
    addFieldInputs(o, columns,
                   {"complexOrderBuyRadioButton", "complexOrderSellRadioButton", "complexOrderQuantityLineEdit",
                    "complexOrderTypeLimitRadioButton", "complexOrderLimitPriceLineEdit", "complexOrderTypeListRadioButton",
                    "complexOrderTypeComboBox", "complexOrderStartDateEdit", "complexOrderExpireTypeComboBox", "complexOrderEndDateEdit",
                    "complexOrderDisplayQuantityLineEdit", "complexOrderTrigerPriceLineEdit", "complexOrderMinQuantityLineEdit"});

    o.push_back({"conditionWidget", "QWidget", "widget", {{"cell", "0,0,1,2"}, {"layout", "horizontalLayout_49"}}});
    addConditionRow(o, "conditionWidget", "horizontalLayout_49",
                    {{"activeConditionCheckBox", "QCheckBox", "", {{"minimumSize", size(98, 0)}, {"bold", false}, {"text", "Aktywuj gdy"}}}},
                    "activeConditionParamComboBox", "activeConditionParamSideComboBox", "activeConditionParamOperatorComboBox",
                    "activeConditionParamValueLineEdit", "label_141");
    o.push_back({"condition2Widget", "QWidget", "widget", {{"cell", "1,0,1,2"}, {"layout", "horizontalLayout_47"}}});
    addConditionRow(o, "condition2Widget", "horizontalLayout_47",
                    {{"activeCondition2CheckBox", "QCheckBox", "", {{"minimumSize", size(0, 0)}, {"bold", false}, {"text", ""}}},
                     {"activeCondition2OperatorComboBox", "QComboBox", "",
                      {{"minimumSize", size(0, 0)}, {"maximumSize", size(55, Unlimited)}, {"items", Join}}},
                     {"label_44", "QLabel", "", {{"minimumSize", size(23, 0)}, {"bold", false}, {"text", "gdy"}}}},
                    "activeCondition2ParamComboBox", "activeCondition2ParamSideComboBox", "activeCondition2ParamOperatorComboBox",
                    "activeCondition2ParamValueLineEdit", "label_142");
    o.push_back({"condition3Widget", "QWidget", "widget", {{"cell", "2,0,1,2"}, {"layout", "horizontalLayout_48"}}});
    addConditionRow(o, "condition3Widget", "horizontalLayout_48",
                    {{"activeCondition3CheckBox", "QCheckBox", "", {{"minimumSize", size(0, 0)}, {"bold", false}, {"text", ""}}},
                     {"activeCondition3OperatorComboBox", "QComboBox", "", {{"maximumSize", size(55, Unlimited)}, {"items", Join}}},
                     {"label_45", "QLabel", "", {{"minimumSize", size(23, 0)}, {"bold", false}, {"text", "gdy"}}}},
                    "activeCondition3ParamComboBox", "activeCondition3ParamSideComboBox", "activeCondition3ParamOperatorComboBox",
                    "activeCondition3ParamValueLineEdit", "label_143");

    o.push_back({"dependenceConditionWidget", "QWidget", "widget_17",
                 {{"cell", "0,0,1,2"}, {"maximumSize", size(720, Unlimited)}, {"layout", "horizontalLayout_50"}}});
    addConditionRow(o, "dependenceConditionWidget", "horizontalLayout_50",
                    {{"activeDependenceConditionCheckBox", "QCheckBox", "", {{"bold", false}, {"text", "Aktywuj gdy dla"}}},
                     {"dependenceConditionShareComboBox", "QComboBox", "", {{"minimumSize", size(120, 0)}, {"bold", true}, {"items", ""}}},
                     {"label_146", "QLabel", "", {{"bold", false}, {"text", "Filtr:"}}},
                     {"dependenceConditionSharesFilterComboBox", "QComboBox", "", {{"bold", false}, {"items", Filter8}}}},
                    "dependenceConditionParamComboBox", "dependenceConditionParamSideComboBox", "dependenceConditionParamOperatorComboBox",
                    "dependenceConditionParamValueLineEdit", "label_144");
    o.push_back({"dependenceCondition2Widget", "QWidget", "widget_17",
                 {{"cell", "1,0,1,2"}, {"maximumSize", size(720, Unlimited)}, {"layout", "horizontalLayout_51"}}});
    addConditionRow(o, "dependenceCondition2Widget", "horizontalLayout_51",
                    {{"activeDependenceCondition2CheckBox", "QCheckBox", "", {{"minimumSize", size(0, 0)}, {"bold", false}, {"text", ""}}},
                     {"comboBox_4", "QComboBox", "", {{"maximumSize", size(55, Unlimited)}, {"items", Join}, {"currentIndex", 0}}},
                     {"label_42", "QLabel", "", {{"minimumSize", size(25, 0)}, {"bold", false}, {"text", "gdy"}}},
                     {"dependenceCondition2ShareComboBox", "QComboBox", "", {{"minimumSize", size(120, 0)}, {"bold", true}, {"items", ""}}},
                     {"label_167", "QLabel", "", {{"bold", false}, {"text", "Filtr:"}}},
                     {"dependenceCondition2SharesFilterComboBox", "QComboBox", "", {{"bold", false}, {"items", Filter8}}}},
                    "dependenceCondition2ParamComboBox", "dependenceCondition2ParamSideComboBox", "dependenceCondition2ParamOperatorComboBox",
                    "dependenceCondition2ParamValueLineEdit", "label_168");
    o.push_back({"dependenceCondition3Widget", "QWidget", "widget_17",
                 {{"cell", "2,0,1,2"}, {"maximumSize", size(720, Unlimited)}, {"layout", "horizontalLayout_52"}}});
    // The third row's side chooser carries the second row's name with a suffix.
    addConditionRow(o, "dependenceCondition3Widget", "horizontalLayout_52",
                    {{"activeDependenceCondition3CheckBox", "QCheckBox", "", {{"minimumSize", size(0, 0)}, {"bold", false}, {"text", ""}}},
                     {"comboBox_17", "QComboBox", "", {{"minimumSize", size(0, 0)}, {"maximumSize", size(55, Unlimited)}, {"items", Join}}},
                     {"label_43", "QLabel", "", {{"minimumSize", size(25, 0)}, {"bold", false}, {"text", "gdy"}}},
                     {"dependenceCondition3ShareComboBox", "QComboBox", "", {{"minimumSize", size(120, 0)}, {"bold", true}, {"items", ""}}},
                     {"label_169", "QLabel", "", {{"bold", false}, {"text", "Filtr:"}}},
                     {"dependenceCondition3SharesFilterComboBox", "QComboBox", "", {{"bold", false}, {"items", Filter8}}}},
                    "dependenceCondition3ParamComboBox", "dependenceCondition2ParamSideComboBox_2",
                    "dependenceCondition3ParamOperatorComboBox", "dependenceCondition3ParamValueLineEdit", "label_170");
    return o;
}

// The fast orders page.
std::vector<FormObject> fastOrderObjects()
{
    std::vector<FormObject> o = {
        {"bossaFastOrdersTab", "QWidget", "bossaTabWidget", {{"tabText", "Szybkie zlecenia"}, {"layout", "gridLayout_80"}}},
        {"gridLayout_80", "QGridLayout", "bossaFastOrdersTab", {}},
        {"label_194", "QLabel", "bossaFastOrdersTab",
         {{"cell", "0,0"}, {"pointSize", 16}, {"bold", true}, {"styleSheet", "color: rgb(255, 0, 0);"}, {"text", Soon}}},
        {"splitter", "QSplitter", "bossaFastOrdersTab", {{"cell", "1,0"}, {"orientation", int(Qt::Vertical)}}},
        {"widget_62", "QWidget", "splitter", {{"layout", "verticalLayout_87"}}},
        {"verticalLayout_87", "QVBoxLayout", "widget_62", {{"spacing", 0}, {"margins", NoMargins}}},
        {"widget_23", "QWidget", "widget_62", {{"index", 0}, {"layout", "gridLayout_72"}}},
        {"gridLayout_72", "QGridLayout", "widget_23", {}},
        {"label_37", "QLabel", "widget_23", {{"cell", "0,0"}, {"text", utf8("Wybierz listę walorów:")}}},
        {"fastOrdersSetComboBox", "QComboBox", "widget_23",
         {{"cell", "0,1"}, {"bold", true}, {"items", utf8("Szybkie zlecenia|Obserwowane|Portfel - Domyślny|Portfel - Bossa Akcje")}}},
        {"addToSetWidget", "QWidget", "widget_23", {{"cell", "0,3"}, {"layout", "horizontalLayout_13"}}},
        {"horizontalLayout_13", "QHBoxLayout", "addToSetWidget", {{"margins", NoMargins}}},
        {"label_63", "QLabel", "addToSetWidget", {{"index", 0}, {"text", utf8("Wybierz grupę walorów:")}}},
        {"fastOrdersGroupComboBox", "QComboBox", "addToSetWidget", {{"index", 1}, {"items", "Akcje|NewConnect"}}},
        {"label_64", "QLabel", "addToSetWidget", {{"index", 2}, {"text", "Wybierz walor:"}}},
        {"fastOrdersValueComboBox", "QComboBox", "addToSetWidget", {{"index", 3}, {"minimumSize", size(100, 0)}, {"items", ""}}},
        {"fastOrdersAddToSetPushButton", "QPushButton", "addToSetWidget", {{"index", 4}, {"text", "Dodaj do wybranej listy"}}},
        {"fastOrdersTableWidget", "QTableWidget", "widget_62",
         {{"index", 1}, {"columnCount", 18}, {"rowCount", 0},
          {"headers", utf8("Nazwa|Ticker|Czas transakcji|Ost. Kurs|Zmiana (%)|Ilość K.|Wol. K.|Limit K.|Sprzedaj - Ilość|Zmiana|||"
                           "Ilość S.|Wol. S.|Limit S.|Kup - Ilość||")},
          {"selectionMode", int(QAbstractItemView::NoSelection)}, {"selectionBehavior", int(QAbstractItemView::SelectRows)},
          {"sortingEnabled", true}, {"verticalHeaderVisible", false}, {"verticalHeaderHighlight", false}}},
        {"widget_61", "QWidget", "splitter",
         {{"sizePolicy", policy(QSizePolicy::Expanding, QSizePolicy::Expanding)}, {"maximumSize", size(Unlimited, 120)},
          {"layout", "verticalLayout_86"}}},
        {"verticalLayout_86", "QVBoxLayout", "widget_61", {{"margins", NoMargins}}},
        {"label_46", "QLabel", "widget_61",
         {{"index", 0}, {"sizePolicy", policy(QSizePolicy::Expanding, QSizePolicy::Expanding)}, {"maximumSize", size(Unlimited, 13)},
          {"bold", true}, {"text", utf8("Realizacja szybkich zleceń")}}},
        {"fastOrderStatusListWidget", "QListWidget", "widget_61",
         {{"index", 1}, {"sizePolicy", policy(QSizePolicy::Expanding, QSizePolicy::Minimum)}, {"maximumSize", size(Unlimited, 100)},
          {"count", 0}}},
        {"widget_27", "QWidget", "splitter",
         {{"minimumSize", size(0, 95)}, {"maximumSize", size(Unlimited, 95)}, {"layout", "gridLayout_79"}}},
        {"gridLayout_79", "QGridLayout", "widget_27", {{"margins", NoMargins}}},
        {"scrollArea_2", "QScrollArea", "widget_27",
         {{"cell", "0,0"}, {"minimumSize", size(0, 0)}, {"maximumSize", size(Unlimited, Unlimited)},
          {"frameShape", int(QFrame::NoFrame)}, {"widgetResizable", true}}},
        {"scrollAreaWidgetContents_3", "QWidget", "scrollArea_2", {{"layout", "horizontalLayout_14"}}},
        {"horizontalLayout_14", "QHBoxLayout", "scrollAreaWidgetContents_3", {{"margins", NoMargins}}},
        {"groupBox_7", "QGroupBox", "scrollAreaWidgetContents_3",
         {{"index", 0}, {"maximumSize", size(Unlimited, Unlimited)}, {"bold", true}, {"title", utf8("Sprzedaż")}, {"layout", "gridLayout_78"}}},
        {"gridLayout_78", "QGridLayout", "groupBox_7", {{"margins", "9,0,9,5"}}},
        {"automaticalSellAmountRadioButton", "QRadioButton", "groupBox_7",
         {{"cell", "0,0,1,2"}, {"bold", false}, {"checked", false}, {"text", utf8("Automatycznie dobieraj ilość")}}},
        {"fixedSellAmountRadioButton", "QRadioButton", "groupBox_7",
         {{"cell", "0,2,1,2"}, {"bold", false}, {"checked", false}, {"text", utf8("Ustaw stałą ilość")}}},
        {"sellAllRadioButton", "QRadioButton", "groupBox_7", {{"cell", "0,4"}, {"bold", false}, {"checked", false}, {"text", "Wszystko"}}},
        {"groupBox_10", "QGroupBox", "groupBox_7", {{"cell", "0,5,3,1"}, {"bold", false}, {"title", "Typ zlecenia"}, {"layout", "verticalLayout_12"}}},
        {"verticalLayout_12", "QVBoxLayout", "groupBox_10", {{"spacing", 6}, {"margins", "9,0,9,3"}}},
        {"fastOrdersSellOrderTypeLimitRadioButton", "QRadioButton", "groupBox_10", {{"index", 0}, {"text", "Limit ceny na cena rynkowa"}}},
        {"fastOrdersSellOrderTypePKCRadioButton", "QRadioButton", "groupBox_10", {{"index", 1}, {"text", "PKC"}}},
        {"label_59", "QLabel", "groupBox_7", {{"cell", "1,0"}, {"bold", false}, {"text", utf8("Maksymalna wartość:")}}},
        {"maxSellValueLineEdit", "QLineEdit", "groupBox_7", {{"cell", "1,1"}, {"bold", false}, {"text", ""}}},
        {"label_62", "QLabel", "groupBox_7", {{"cell", "1,2"}, {"bold", false}, {"text", utf8("Ilość:")}}},
        {"fixedSellAmountLineEdit", "QLineEdit", "groupBox_7", {{"cell", "1,3"}, {"bold", false}, {"text", ""}}},
        {"sellCalcWithCommissionCheckBox", "QCheckBox", "groupBox_7",
         {{"cell", "2,0,1,2"}, {"bold", false}, {"checked", false}, {"text", utf8("Uwzględnij prowizję")}}},
        {"groupBox_6", "QGroupBox", "scrollAreaWidgetContents_3", {{"index", 1}, {"bold", true}, {"title", "Kupno"}, {"layout", "gridLayout_77"}}},
        {"gridLayout_77", "QGridLayout", "groupBox_6", {{"margins", "9,0,9,5"}}},
        {"automaticalBuyAmountRadioButton", "QRadioButton", "groupBox_6",
         {{"cell", "0,0,1,2"}, {"bold", false}, {"checked", false}, {"text", utf8("Automatycznie dobieraj ilość")}}},
        {"fixedBuyAmountRadioButton", "QRadioButton", "groupBox_6",
         {{"cell", "0,2,1,2"}, {"bold", false}, {"checked", false}, {"text", utf8("Ustaw stałą ilość")}}},
        {"groupBox_9", "QGroupBox", "groupBox_6", {{"cell", "0,4,3,1"}, {"bold", false}, {"title", "Typ zlecenia"}, {"layout", "verticalLayout_8"}}},
        {"verticalLayout_8", "QVBoxLayout", "groupBox_9", {{"spacing", 6}, {"margins", "9,0,9,3"}}},
        {"fastOrdersBuyOrderTypeLimitRadioButton", "QRadioButton", "groupBox_9", {{"index", 0}, {"text", "Limit ceny na cena rynkowa"}}},
        {"fastOrdersBuyOrderTypePKCRadioButton", "QRadioButton", "groupBox_9", {{"index", 1}, {"text", "PKC"}}},
        {"label_48", "QLabel", "groupBox_6", {{"cell", "1,0"}, {"bold", false}, {"text", utf8("Maksymalna wartość:")}}},
        {"maxBuyValueLineEdit", "QLineEdit", "groupBox_6", {{"cell", "1,1"}, {"bold", false}, {"text", ""}}},
        {"label_47", "QLabel", "groupBox_6", {{"cell", "1,2"}, {"bold", false}, {"text", utf8("Ilość:")}}},
        {"fixedBuyAmountLineEdit", "QLineEdit", "groupBox_6", {{"cell", "1,3"}, {"bold", false}, {"text", ""}}},
        {"buyCalcWithCommissionCheckBox", "QCheckBox", "groupBox_6",
         {{"cell", "2,0,1,2"}, {"bold", false}, {"checked", false}, {"text", utf8("Uwzględnij prowizję")}}},
    };
    return o;
}

// The orders page.
std::vector<FormObject> orderListObjects()
{
    std::vector<FormObject> o = {
        {"bossaOrdersStatusTab", "QWidget", "bossaTabWidget", {{"tabText", "Zlecenia"}, {"layout", "verticalLayout_85"}}},
        {"verticalLayout_85", "QVBoxLayout", "bossaOrdersStatusTab", {}},
        {"label_195", "QLabel", "bossaOrdersStatusTab",
         {{"index", 0}, {"pointSize", 16}, {"bold", true}, {"styleSheet", "color: rgb(255, 0, 0);"}, {"text", Soon}}},
        {"groupBox_2", "QGroupBox", "bossaOrdersStatusTab", {{"index", 1}, {"bold", true}, {"title", utf8("Bieżące zlecenia")}, {"layout", "gridLayout_69"}}},
        {"gridLayout_69", "QGridLayout", "groupBox_2", {}},
        {"label_23", "QLabel", "groupBox_2", {{"cell", "0,0"}, {"bold", false}, {"text", utf8("Filtr zleceń:")}}},
        {"activeOrdersFilterComboBox", "QComboBox", "groupBox_2", {{"cell", "0,1"}, {"bold", false}, {"items", OrderFilter}, {"currentIndex", 0}}},
        {"activeOrdersFilterLabel", "QLabel", "groupBox_2", {{"cell", "0,2"}, {"bold", false}, {"text", "Wybierz walor:"}}},
        {"activeOrderSelectShareComboBox", "QComboBox", "groupBox_2", {{"cell", "0,3"}, {"bold", false}, {"items", ""}}},
        {"activeOrdersTableWidget", "QTableWidget", "groupBox_2",
         {{"cell", "1,0,1,5"}, {"columnCount", 18}, {"rowCount", 0},
          {"headers", utf8("Nr.|Data złożenia|Nazwa|Ticker|Rynek|Strona|Limit|Limit Akt|WUJ|WMin|Wartość|Prowizja*|Zysk*|"
                           "Data od|Ważne|Data do||")}}},
        {"label_192", "QLabel", "groupBox_2", {{"cell", "2,0"}, {"bold", false}, {"text", "* Prognoza"}}},
        {"groupBox_3", "QGroupBox", "bossaOrdersStatusTab", {{"index", 2}, {"bold", true}, {"title", "Zrealizowane zlecenia"}, {"layout", "gridLayout_101"}}},
        {"gridLayout_101", "QGridLayout", "groupBox_3", {}},
        {"label_41", "QLabel", "groupBox_3", {{"cell", "0,0"}, {"bold", false}, {"text", utf8("Filtr zleceń:")}}},
        {"activeOrdersFilterComboBox_3", "QComboBox", "groupBox_3", {{"cell", "0,1"}, {"bold", false}, {"items", OrderFilter}, {"currentIndex", 0}}},
        {"activeOrdersFilterLabel_3", "QLabel", "groupBox_3", {{"cell", "0,2"}, {"bold", false}, {"text", "Wybierz walor:"}}},
        {"activeOrderSelectShareComboBox_3", "QComboBox", "groupBox_3", {{"cell", "0,3"}, {"bold", false}, {"items", ""}}},
        {"executedOrdersTableWidget", "QTableWidget", "groupBox_3",
         {{"cell", "1,0,1,5"}, {"columnCount", 10}, {"rowCount", 0},
          {"headers", utf8("Nr.|Data realizacji|Nazwa|Ticker|Rynek|Strona|Śr. Cena|Wartość|Prowizja|Zysk")}}},
    };
    return o;
}

// The automatic trading, strategies and saved templates pages.
std::vector<FormObject> strategyObjects()
{
    std::vector<FormObject> o = {
        {"bossaDazorezAutoTab", "QWidget", "bossaTabWidget", {{"tabText", "DazorezAuto"}, {"layout", "gridLayout_66"}}},
        {"gridLayout_66", "QGridLayout", "bossaDazorezAutoTab", {}},
        {"label_68", "QLabel", "bossaDazorezAutoTab", {{"cell", "0,0"}, {"text", utf8("Wybierz listę walorów:")}}},
        {"fastOrdersSetComboBox_2", "QComboBox", "bossaDazorezAutoTab",
         {{"cell", "0,1"}, {"bold", true},
          {"items", utf8("Szybkie zlecenia|Obserwowane|Portfel - Domyślny|Portfel - Bossa Akcje|Portfel - Bossa Kontrakty")}}},
        {"label_70", "QLabel", "bossaDazorezAutoTab", {{"cell", "0,2"}, {"text", "Wybierz walor:"}}},
        {"fastOrdersValueComboBox_2", "QComboBox", "bossaDazorezAutoTab", {{"cell", "0,3"}, {"minimumSize", size(100, 0)}, {"items", ""}}},
        {"groupBox_16", "QGroupBox", "bossaDazorezAutoTab", {{"cell", "1,0,1,5"}, {"title", "Informacje o wybranym walorze:"}, {"layout", ""}}},
        {"label_72", "QLabel", "groupBox_16", {{"geometry", QRect(10, 20, 130, 13)}, {"text", "Ilość posiadana w portfelu:"}}},
        {"label_78", "QLabel", "groupBox_16", {{"geometry", QRect(150, 20, 46, 13)}, {"bold", true}, {"text", "0"}}},
        {"label_79", "QLabel", "groupBox_16", {{"geometry", QRect(170, 20, 79, 13)}, {"text", utf8("Śr. cena zakupu:")}}},
        {"label_80", "QLabel", "groupBox_16", {{"geometry", QRect(260, 20, 46, 13)}, {"bold", true}, {"text", "0.0"}}},
        {"widget_29", "QWidget", "bossaDazorezAutoTab", {{"cell", "2,0,1,5"}, {"layout", ""}}},
        {"bossaStrategyTab", "QWidget", "bossaTabWidget", {{"tabText", "Strategie"}, {"layout", "gridLayout_97"}}},
        {"gridLayout_97", "QGridLayout", "bossaStrategyTab", {}},
        {"groupBox_18", "QGroupBox", "bossaStrategyTab", {{"cell", "0,0"}, {"bold", true}, {"title", "Aktywuj strategie"}, {"layout", "gridLayout_92"}}},
        {"gridLayout_92", "QGridLayout", "groupBox_18", {}},
        {"widget_34", "QWidget", "groupBox_18", {{"cell", "0,0"}, {"layout", "horizontalLayout_19"}}},
        {"horizontalLayout_19", "QHBoxLayout", "widget_34", {}},
        {"label_82", "QLabel", "widget_34", {{"index", 0}, {"bold", false}, {"text", utf8("Wybierz strategię:")}}},
        {"orderShareComboBox_2", "QComboBox", "widget_34", {{"index", 1}, {"minimumSize", size(120, 0)}, {"bold", false}, {"items", ""}}},
        {"frame_2", "QFrame", "groupBox_18",
         {{"cell", "1,0"}, {"frame", QString("%1,%2").arg(QFrame::StyledPanel).arg(QFrame::Plain)}, {"layout", "horizontalLayout_18"}}},
        {"horizontalLayout_18", "QHBoxLayout", "frame_2", {{"margins", "9,9,9,9"}}},
        {"label_93", "QLabel", "frame_2", {{"index", 0}, {"bold", false}, {"text", utf8("Wartość transakcji przed prowizją:")}}},
        {"orderWorthBeforeCommissionLabel_2", "QLabel", "frame_2", {{"index", 1}, {"text", "0.0"}}},
        {"label_94", "QLabel", "frame_2", {{"index", 2}, {"bold", false}, {"text", "Prowizja:"}}},
        {"orderCommissionLabel_2", "QLabel", "frame_2", {{"index", 3}, {"text", "0.0"}}},
        {"label_95", "QLabel", "frame_2", {{"index", 4}, {"bold", false}, {"text", utf8("Wartość transakcji po prowizji:")}}},
        {"orderWorthWithCommissionLabel_2", "QLabel", "frame_2", {{"index", 5}, {"text", "0.0"}}},
        {"activeStrategyPushButton", "QPushButton", "frame_2",
         {{"index", 7}, {"minimumSize", size(90, 0)}, {"default", true}, {"text", utf8("Aktywuj strategię")}}},
        {"groupBox_17", "QGroupBox", "bossaStrategyTab", {{"cell", "1,0"}, {"bold", true}, {"title", "Aktywne strategie"}, {"layout", "gridLayout_86"}}},
        {"gridLayout_86", "QGridLayout", "groupBox_17", {}},
        {"label_81", "QLabel", "groupBox_17", {{"cell", "0,0"}, {"bold", false}, {"text", utf8("Filtr zleceń:")}}},
        {"activeOrdersFilterComboBox_2", "QComboBox", "groupBox_17", {{"cell", "0,1"}, {"bold", false}, {"items", OrderFilter}}},
        {"activeOrdersFilterLabel_2", "QLabel", "groupBox_17", {{"cell", "0,2"}, {"bold", false}, {"text", "Wybierz walor:"}}},
        {"activeOrderSelectShareComboBox_2", "QComboBox", "groupBox_17", {{"cell", "0,3"}, {"bold", false}, {"items", ""}}},
        {"activeOrdersTableWidget_2", "QTableWidget", "groupBox_17",
         {{"cell", "1,0,1,5"}, {"columnCount", 15}, {"rowCount", 0},
          {"headers", utf8("Nr.|Data złożenia|Nazwa|Rynek||Limit|Limit Akt|WUJ|WMin|Wartość|Prowizja|Data od|Ważne||")}}},
        {"bossaStrategyTemplatesTab", "QWidget", "bossaTabWidget", {{"tabText", "Zapisane szablony strategi"}, {"layout", ""}}},
    };
    return o;
}

const QString HelpButtonStyle =
    "QPushButton:checked \n{\n\tcolor: rgb(255, 255,255);\n\tborder: 1px solid rgb(0,0,0);\n\tborder-radius: 10px;\n"
    "\tbackground-color: rgb(128,128,255);\n\tpadding-left:1px;\n    padding-bottom: 1px;\n}\n\nQPushButton\n{\n"
    "\tborder: 1px solid rgb(0,0,0);\n\tborder-radius: 10px;\n\tbackground-color: rgb(128,128,128);\n}";
const QString HelpLabelStyle = "background-color: rgb(255,240,200);\nborder: 1px solid #000000;\nborder-radius: 5px;\npadding: 3px 3px 3px 3px;";

Settings helpButton(const char* cell)
{
    return {{"cell", cell}, {"minimumSize", size(21, 21)}, {"maximumSize", size(21, 21)}, {"pointSize", 10}, {"bold", true},
            {"checkable", true}, {"checked", false}, {"flat", false}, {"styleSheet", HelpButtonStyle}, {"text", "?"}};
}

Settings helpLabel(const char* cell)
{
    return {{"cell", cell}, {"styleSheet", HelpLabelStyle},
            {"scaledContents", true}, {"wordWrap", true}};
}

// The new strategy template page.
std::vector<FormObject> templateObjects()
{
    const QVariant minimum = policy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    std::vector<FormObject> o = {
        {"newBossaStrategyTemplateTab", "QWidget", "bossaTabWidget", {{"tabText", utf8("Utwórz nowy szablon strategii")}, {"layout", "gridLayout_83"}}},
        {"gridLayout_83", "QGridLayout", "newBossaStrategyTemplateTab", {{"margins", NoMargins}}},
        {"scrollArea", "QScrollArea", "newBossaStrategyTemplateTab",
         {{"cell", "0,0"}, {"frameShape", int(QFrame::NoFrame)}, {"frameShadow", int(QFrame::Plain)}, {"widgetResizable", true}}},
        {"scrollAreaWidgetContents_2", "QWidget", "scrollArea", {{"layout", "verticalLayout_14"}}},
        {"verticalLayout_14", "QVBoxLayout", "scrollAreaWidgetContents_2", {}},
        {"widget_28", "QWidget", "scrollAreaWidgetContents_2", {{"index", 0}, {"layout", "horizontalLayout_15"}}},
        {"horizontalLayout_15", "QHBoxLayout", "widget_28", {{"margins", "9,0,9,0"}}},
        {"label_21", "QLabel", "widget_28", {{"index", 0}, {"text", "Nazwa szablonu strategii:"}}},
        {"lineEdit", "QLineEdit", "widget_28", {{"index", 1}, {"maximumSize", size(150, Unlimited)}, {"text", ""}}},
        {"groupBox_14", "QGroupBox", "scrollAreaWidgetContents_2",
         {{"index", 1}, {"sizePolicy", minimum}, {"title", "Aktywator"}, {"layout", "verticalLayout_13"}}},
        {"verticalLayout_13", "QVBoxLayout", "groupBox_14", {{"margins", "9,0,9,9"}}},
        {"groupBox_11", "QGroupBox", "groupBox_14", {{"index", 1}, {"title", "Typ"}, {"layout", "gridLayout_81"}}},
        {"gridLayout_81", "QGridLayout", "groupBox_11", {{"margins", "9,0,9,5"}}},
        {"newStrategyTemplateInstantActivationRadioButton", "QRadioButton", "groupBox_11",
         {{"cell", "0,0"}, {"checked", true}, {"text", "Aktywacja natychmiastowa"}}},
        {"newStrategyTemplateSimpleActivationRadioButton", "QRadioButton", "groupBox_11", {{"cell", "0,1"}, {"checked", false}, {"text", "Prosty aktywator"}}},
        {"newStrategyTemplateComplexActivationRadioButton", "QRadioButton", "groupBox_11",
         {{"cell", "0,2"}, {"checked", false}, {"text", utf8("Aktywator złożony")}}},
        {"activatorTypeHelperPushButton", "QPushButton", "groupBox_11", helpButton("0,4")},
        {"activatorTypeHelperLabel", "QLabel", "groupBox_11",
         with(helpLabel("1,0,1,5"), {{"text", utf8("Wybierz tyb aktywatora aby przeczytać jego opis.")}})},
        {"createStrategyTemplateComplexRuleGroupBox", "QGroupBox", "groupBox_14",
         {{"index", 2}, {"sizePolicy", minimum}, {"title", utf8("Złożona reguła")}, {"layout", "gridLayout_93"}}},
        {"gridLayout_93", "QGridLayout", "createStrategyTemplateComplexRuleGroupBox", {{"margins", "9,0,9,9"}}},
        {"label_66", "QLabel", "createStrategyTemplateComplexRuleGroupBox",
         {{"cell", "0,0"}, {"text", utf8("Podaj złożony warunek korzystając ze zdefiniowanych poniżej prostych reguł:")}}},
        {"complexActivatorHelperPushButton", "QPushButton", "createStrategyTemplateComplexRuleGroupBox", helpButton("0,2")},
        {"complexActivatorHelperLabel", "QLabel", "createStrategyTemplateComplexRuleGroupBox", helpLabel("1,0,1,3")},
        {"textEdit", "QTextEdit", "createStrategyTemplateComplexRuleGroupBox",
         {{"cell", "2,0,1,3"}, {"maximumSize", size(Unlimited, 50)}, {"sizeIncrement", size(0, 0)}}},
        {"groupBox_29", "QGroupBox", "groupBox_14",
         {{"index", 3}, {"sizePolicy", minimum}, {"minimumSize", size(0, 0)}, {"maximumSize", size(Unlimited, 125)}, {"title", utf8("Reguła")},
          {"layout", "gridLayout_91"}}},
        {"gridLayout_91", "QGridLayout", "groupBox_29", {{"margins", "9,0,9,9"}}},
        {"createStrategyTemplateRuleNameWidget", "QWidget", "groupBox_29", {{"cell", "0,0,1,2"}, {"layout", "gridLayout_88"}}},
        {"gridLayout_88", "QGridLayout", "createStrategyTemplateRuleNameWidget", {{"margins", "9,0,9,0"}}},
        {"label_67", "QLabel", "createStrategyTemplateRuleNameWidget", {{"cell", "0,0"}, {"text", utf8("Nazwa reguły:")}}},
        {"lineEdit_7", "QLineEdit", "createStrategyTemplateRuleNameWidget", {{"cell", "0,1"}, {"maximumSize", size(100, Unlimited)}}},
        {"widget_31", "QWidget", "groupBox_29",
         {{"cell", "1,0"}, {"sizePolicy", minimum}, {"maximumSize", size(Unlimited, Unlimited)}, {"layout", "gridLayout_90"}}},
        {"gridLayout_90", "QGridLayout", "widget_31", {{"margins", "9,0,9,9"}}},
        {"checkBox_2", "QCheckBox", "widget_31", {{"cell", "0,0"}, {"checked", false}, {"text", utf8("Wskaźnik")}}},
        {"createStrategyTemplateIndicatorComboBox", "QComboBox", "widget_31", {{"cell", "0,1"}, {"items", ""}}},
        {"lineEdit_11", "QLineEdit", "widget_31", {{"cell", "0,2"}, {"maximumSize", size(30, Unlimited)}}},
        {"lineEdit_12", "QLineEdit", "widget_31", {{"cell", "0,3"}, {"maximumSize", size(30, Unlimited)}}},
        {"lineEdit_13", "QLineEdit", "widget_31", {{"cell", "0,4"}, {"maximumSize", size(30, Unlimited)}}},
        {"radioButton_5", "QRadioButton", "widget_31", {{"cell", "0,6"}, {"text", utf8("Wskaźnik intraday")}}},
        {"radioButton_6", "QRadioButton", "widget_31", {{"cell", "0,7,1,2"}, {"text", utf8("Wskaźnik eod")}}},
        {"stackedWidget", "QStackedWidget", "widget_31", {{"cell", "1,0,1,6"}, {"maximumSize", size(Unlimited, 50)}, {"currentIndex", 0}, {"count", 3}}},
        {"page", "QWidget", "stackedWidget", {{"layout", "gridLayout_89"}}},
        {"gridLayout_89", "QGridLayout", "page", {{"margins", NoMargins}}},
        {"checkBox_3", "QCheckBox", "page", {{"cell", "0,0"}, {"text", utf8("Wskaźnik przebija od dołu poziom:")}}},
        {"lineEdit_9", "QLineEdit", "page", {{"cell", "0,1"}, {"maximumSize", size(50, Unlimited)}}},
        {"checkBox_5", "QCheckBox", "page", {{"cell", "0,2"}, {"text", utf8("Sygnał przebija od dołu wskaźnik")}}},
        {"checkBox_4", "QCheckBox", "page", {{"cell", "1,0"}, {"text", utf8("Wskaźnik przebija od góry poziom:")}}},
        {"lineEdit_10", "QLineEdit", "page", {{"cell", "1,1"}, {"maximumSize", size(50, Unlimited)}}},
        {"checkBox_6", "QCheckBox", "page", {{"cell", "1,2"}, {"text", utf8("Sygnał przebija od góry wskaźnik")}}},
        {"page_2", "QWidget", "stackedWidget", {{"layout", "gridLayout_94"}}},
        {"gridLayout_94", "QGridLayout", "page_2", {{"margins", NoMargins}}},
        {"checkBox_8", "QCheckBox", "page_2", {{"cell", "0,0"}, {"text", utf8("Kurs przebija od dołu wskaźnik")}}},
        {"checkBox_7", "QCheckBox", "page_2", {{"cell", "1,0"}, {"text", utf8("Kurs przebija od góry wskaźnik")}}},
        {"page_3", "QWidget", "stackedWidget", {{"layout", "gridLayout_95"}}},
        {"gridLayout_95", "QGridLayout", "page_3", {{"margins", NoMargins}}},
        {"checkBox_10", "QCheckBox", "page_3", {{"cell", "0,0"}, {"text", utf8("Kurs przebija od dołu górną wstęgę")}}},
        {"checkBox_11", "QCheckBox", "page_3", {{"cell", "0,1"}, {"text", utf8("Kurs przebija od dołu dolną wstęgę")}}},
        {"checkBox_9", "QCheckBox", "page_3", {{"cell", "1,0"}, {"text", utf8("Kurs przebija od góry górną wstęgę")}}},
        {"checkBox_12", "QCheckBox", "page_3", {{"cell", "1,1"}, {"text", utf8("Kurs przebija od góry dolną wstęgę")}}},
        {"checkBox", "QCheckBox", "widget_31", {{"cell", "1,6,1,2"}, {"text", "Minimalny wolumen"}}},
        {"lineEdit_8", "QLineEdit", "widget_31", {{"cell", "1,8"}}},
        {"createStrategyTemplateAddRemoveRuleWidget", "QWidget", "groupBox_29", {{"cell", "1,1"}, {"layout", "gridLayout_87"}}},
        {"gridLayout_87", "QGridLayout", "createStrategyTemplateAddRemoveRuleWidget", {}},
        {"pushButton", "QPushButton", "createStrategyTemplateAddRemoveRuleWidget", {{"cell", "0,0"}, {"text", "Dodaj >>"}}},
        {"pushButton_2", "QPushButton", "createStrategyTemplateAddRemoveRuleWidget", {{"cell", "1,0"}, {"text", utf8("Usuń <<")}}},
        {"createStrategyTemplateRuleListView", "QListView", "groupBox_29",
         {{"cell", "0,2,2,1"}, {"minimumSize", size(150, 0)}, {"maximumSize", size(150, Unlimited)}}},
        {"groupBox_15", "QGroupBox", "scrollAreaWidgetContents_2", {{"index", 2}, {"title", "Automat"}, {"layout", "gridLayout_85"}}},
        {"gridLayout_85", "QGridLayout", "groupBox_15", {{"margins", "9,0,9,9"}}},
        {"groupBox_13", "QGroupBox", "groupBox_15", {{"cell", "0,0"}, {"title", "Typ"}, {"layout", "gridLayout_82"}}},
        {"gridLayout_82", "QGridLayout", "groupBox_13", {{"margins", "9,0,9,5"}}},
        {"radioButton_8", "QRadioButton", "groupBox_13", {{"cell", "0,0"}, {"checked", true}, {"text", "Brak automatu"}}},
        {"radioButton_13", "QRadioButton", "groupBox_13", {{"cell", "0,1"}, {"checked", false}, {"text", utf8("Podążaj w górę za kursem")}}},
        {"radioButton_14", "QRadioButton", "groupBox_13", {{"cell", "0,2"}, {"checked", false}, {"text", utf8("Podążaj w dół za kursem")}}},
        {"groupBox_12", "QGroupBox", "scrollAreaWidgetContents_2", {{"index", 3}, {"title", "Akcja"}, {"layout", "gridLayout_84"}}},
        {"gridLayout_84", "QGridLayout", "groupBox_12", {}},
        {"label_65", "QLabel", "groupBox_12", {{"cell", "0,0"}, {"text", "TextLabel"}}},
    };
    return o;
}

// The page is built on a plain widget, as the main window's form builds it on the broker tab;
// its portfolio table reads the database as it is built.
class BossaPageForm : public ::testing::Test, private test::DatabaseFirst
{
protected:
    BossaPageForm()
    {
        _Tab = new QWidget();
        _Page.setupUi(_Tab);
    }
    ~BossaPageForm() override { delete _Tab; }

    QWidget* _Tab;
    Ui::BossaPage _Page;
};

TEST_F(BossaPageForm, FrameAndAccountOverviewAreBuiltAsDescribed)
{
    checkForm(*_Tab, frameObjects());
}

TEST_F(BossaPageForm, SimpleOrderFormIsBuiltAsDescribed)
{
    checkForm(*_Tab, simpleOrderObjects());
}

TEST_F(BossaPageForm, ConditionalOrderFormIsBuiltAsDescribed)
{
    checkForm(*_Tab, conditionalOrderObjects());
}

TEST_F(BossaPageForm, FastOrdersPageIsBuiltAsDescribed)
{
    checkForm(*_Tab, fastOrderObjects());
}

TEST_F(BossaPageForm, OrdersPageIsBuiltAsDescribed)
{
    checkForm(*_Tab, orderListObjects());
}

TEST_F(BossaPageForm, StrategyPagesAreBuiltAsDescribed)
{
    checkForm(*_Tab, strategyObjects());
}

TEST_F(BossaPageForm, NewStrategyTemplatePageIsBuiltAsDescribed)
{
    checkForm(*_Tab, templateObjects());
}

// Every named object of the page is one that a table above describes.
TEST_F(BossaPageForm, PageHoldsNoOtherNamedObjects)
{
    std::vector<FormObject> all;
    for (const auto& part : {frameObjects(), simpleOrderObjects(), conditionalOrderObjects(), fastOrderObjects(), orderListObjects(),
                             strategyObjects(), templateObjects()})
        all.insert(all.end(), part.begin(), part.end());
    EXPECT_EQ(std::vector<std::string>(), unlistedObjects(*_Tab, all));
}

// Rows of the ordered security's conditions are made in the order second, third, first; the
// grid still shows them first to third.
TEST_F(BossaPageForm, ConditionRowsAreCreatedSecondThirdFirst)
{
    const QObjectList children = _Page.widget->children();
    std::vector<QString> order;
    for (QObject* child : children) {
        if (child->isWidgetType())
            order.push_back(child->objectName());
    }
    EXPECT_EQ((std::vector<QString>{"condition2Widget", "condition3Widget", "conditionWidget"}), order);
    const QObjectList fast = _Page.bossaFastOrdersTab->children();
    std::vector<QString> fastOrder;
    for (QObject* child : fast) {
        if (child->isWidgetType())
            fastOrder.push_back(child->objectName());
    }
    EXPECT_EQ((std::vector<QString>{"splitter", "label_194"}), fastOrder);
}

// Each help button shows and hides its own label, never the other one.
TEST_F(BossaPageForm, HelpButtonsToggleOnlyTheirOwnLabel)
{
    _Tab->resize(1080, 795);
    _Tab->show();
    _Page.bossaTabWidget->setCurrentWidget(_Page.newBossaStrategyTemplateTab);
    QCoreApplication::processEvents();
    struct Pair
    {
        QPushButton* button;
        QLabel* own;
        QLabel* other;
    };
    const Pair pairs[] = {
        {_Page.activatorTypeHelperPushButton, _Page.activatorTypeHelperLabel, _Page.complexActivatorHelperLabel},
        {_Page.complexActivatorHelperPushButton, _Page.complexActivatorHelperLabel, _Page.activatorTypeHelperLabel},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.button->objectName().toStdString());
        // The form hides neither label; only a toggle changes them.
        _Page.activatorTypeHelperLabel->show();
        _Page.complexActivatorHelperLabel->show();
        pair.button->click();
        EXPECT_TRUE(pair.own->isVisible());
        EXPECT_TRUE(pair.other->isVisible());
        pair.button->click();
        EXPECT_FALSE(pair.own->isVisible());
        EXPECT_TRUE(pair.other->isVisible());
        pair.button->click();
        EXPECT_TRUE(pair.own->isVisible());
        pair.button->setChecked(false);
    }
}

// The compound rule's help names the operators, the example and the rule's meaning.
TEST_F(BossaPageForm, CompoundRuleHelpReadsAsWritten)
{
    QTextDocument document;
    document.setHtml(_Page.complexActivatorHelperLabel->text());
    const QString text = document.toPlainText();
    for (const char* part :
         {"Aby stworzyć złożony aktywator musisz w pierwszej kolejności stworzyć proste reguły, które zostaną wykorzystane przy jego tworzeniu.",
          "logicznymi operatorami: I, LUB, ALBO, NIE  które mogą być pogrupowane nawiasami: (, )",
          "Załużmy, że zostały stworzone proste reguły o identyfikatorach: REGULA1, REGULA2, REGULA3, REGULA4.",
          "Złożona reguła: REGULA1 LUB ( REGULA2  I REGULA3 ) LUB NIE REGULA4;",
          "Zdefiniowana \"Akcja\" zostanie wywołana, gdy zostanie spełniona powyrzsza reguła.",
          "gdy zostanie spełniona REGULA1  lub zostanie spełniona REGULA2  i REGULA3  lub nie zostanie spełniona REGULA4."})
        EXPECT_TRUE(text.contains(utf8(part))) << part;
    EXPECT_TRUE(Qt::mightBeRichText(_Page.complexActivatorHelperLabel->text()));
}

// Each fund value stands on the line of its caption (the values' column had the style's margins
// above and below, and its figures sat lower than their captions).
TEST_F(BossaPageForm, FundValuesStandOnTheLinesOfTheirCaptions)
{
    _Tab->resize(1280, 760);
    _Tab->show();
    QCoreApplication::processEvents();
    const std::pair<QLabel*, QLabel*> rows[] = {{_Page.label_74, _Page.bossaAccountCashLabel},
                                                {_Page.label_75, _Page.bossaAccountCashBlockedLabel},
                                                {_Page.label_76, _Page.bossaAccountValueWorthLabel},
                                                {_Page.label_77, _Page.bossaAccountPortfolioWorthLabel}};
    for (const auto& row : rows) {
        const QRect caption(row.first->mapTo(_Tab, QPoint(0, 0)), row.first->size());
        const QRect value(row.second->mapTo(_Tab, QPoint(0, 0)), row.second->size());
        EXPECT_LE(std::abs(caption.center().y() - value.center().y()), 1)
            << row.second->objectName().toStdString() << " at " << value.center().y() << ", its caption at "
            << caption.center().y();
    }
}

TEST_F(BossaPageForm, ShownOnItsOwn)
{
    _Tab->resize(1080, 700);
    _Tab->show();
    for (int page = 0; page < _Page.bossaTabWidget->count(); ++page) {
        _Page.bossaTabWidget->setCurrentIndex(page);
        QCoreApplication::processEvents();
        saveScreenshot(*_Tab, QString("BossaPage-%1").arg(_Page.bossaTabWidget->widget(page)->objectName()));
    }
}

} // namespace
