#include "view/menutabs/PortfolioTab.h"

#include "../charts/ChartDatabase.h"
#include "../support/FormCheck.h"

#include "ui_PortfolioPage.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <QTextDocument>

using namespace Dazorez;
using namespace Dazorez::Testing;
using namespace Dazorez::Testing::FormValues;

namespace {

const QString LeftPadding = "text-align:left; padding:4px;";

// The page as its description lays it out, in its order.
std::vector<FormObject> pageObjects()
{
    std::vector<FormObject> o = {
        {"optionsPortfolioTab", "Dazorez::PortfolioTab", "", {{"mouseTracking", true}, {"layout", "horizontalLayout_55"}}},
        {"horizontalLayout_55", "QHBoxLayout", "optionsPortfolioTab", {}},
        {"widget_106", "QWidget", "optionsPortfolioTab", {{"index", 0}, {"layout", "verticalLayout_95"}}},
        {"verticalLayout_95", "QVBoxLayout", "widget_106", {{"spacing", 9}, {"margins", NoMargins}}},
        {"widget_102", "QWidget", "widget_106", {{"index", 0}, {"layout", "verticalLayout_91"}}},
        {"verticalLayout_91", "QVBoxLayout", "widget_102", {{"margins", NoMargins}}},
        {"label_8", "QLabel", "widget_102", {{"index", 0}, {"mouseTracking", true}, {"text", "Wybierz portfel:"}}},
        {"portfolioListComboBox", "QComboBox", "widget_102",
         {{"index", 1}, {"bold", true}, {"mouseTracking", true}, {"items", ""}}},
        {"widget_104", "QWidget", "widget_106",
         {{"index", 1},
          {"layout", "verticalLayout_93"},
          {"sizePolicy", QVariant::fromValue(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred))}}},
        {"verticalLayout_93", "QVBoxLayout", "widget_104", {{"spacing", 15}, {"margins", NoMargins}}},
        {"turnOnCashSupportCheckBox", "QCheckBox", "widget_106",
         {{"index", 2}, {"checked", false}, {"text", QString::fromUtf8("Włącz obsługę\ngotówki")}}},
    };
    struct Button
    {
        const char* name;
        const char* text;
        bool leftPadded;
        bool tracking;
    };
    struct Group
    {
        const char* widget;
        const char* layout;
        int index;
        bool enabled;
        std::vector<Button> buttons;
    };
    const std::vector<Group> groups = {
        {"portfolioOperationsWidget", "verticalLayout_88", 0, true,
         {{"addToPortfolioPushButton", "Kup do portfela", true, true},
          {"removeFromPortfolioPushButton", "Sprzedaj z portfela", true, true}}},
        {"portfolioSlTpOperationsWidget", "verticalLayout_89", 1, true,
         {{"addTakeProfitPushButton", "Dodaj take profit", true, false},
          {"removeTakeProfitPushButton", "Usuń take profit", true, false},
          {"addStopLossPushButton", "Dodaj stop loss", true, true},
          {"removeStopLossPushButton", "Usuń stop loss", true, true}}},
        {"cashOperationsWidget", "verticalLayout_90", 2, false,
         {{"paymentPushButton", "Wpłata gotówki", true, false},
          {"payoutPushButton", "Wypłata gotówki", true, false},
          {"dividendPushButton", "Dywidenda", true, false}}},
        {"conversionOperationsWidget", "verticalLayout_92", 3, true,
         {{"splitPushButton", "Split/Resplit", true, false},
          {"convertRIPushButton", "Konwertuj PP", false, false},
          {"convertAllotmentCertPushButton", "Konwertuj PDA", false, false}}},
        // Index 4 is the spacer between the groups.
        {"widget_105", "verticalLayout_94", 5, true,
         {{"cancelPortfolioOperationPushButton", "Anuluj transakcję", false, false},
          {"resetPortfolioPushButton", "Resetuj Portfel", false, false},
          {"importPortfolioPushButton", "Importuj portfel", false, true},
          {"exportPortfolioPushButton", "Eksportuj portfel", false, true},
          {"editPortfoliosListPushButton", "Edytuj listę portfeli", false, false}}},
    };
    for (const Group& group : groups) {
        o.push_back({group.widget, "QWidget", "widget_104",
                     {{"index", group.index}, {"layout", group.layout}, {"enabled", group.enabled}}});
        o.push_back({group.layout, "QVBoxLayout", group.widget, {{"spacing", 3}, {"margins", NoMargins}}});
        int index = 0;
        for (const Button& button : group.buttons)
            o.push_back({button.name, "QPushButton", group.widget,
                         {{"index", index++},
                          {"text", QString::fromUtf8(button.text)},
                          {"styleSheet", button.leftPadded ? LeftPadding : QString()},
                          {"mouseTracking", button.tracking}}});
    }

    const std::vector<FormObject> valuation = {
        {"defaultPortfolioSummaryTabWidget", "QTabWidget", "optionsPortfolioTab",
         {{"index", 1},
          {"mouseTracking", true},
          {"movable", true},
          {"currentIndex", 0},
          {"tabs", QString::fromUtf8("Wycena|Wykresy|Statystyki|Take Profit|Stop Loss|Historia Transakcji|"
                                     "Historia Operacji|Historia Finansowa")}}},
        {"portfolioValuationTab", "QWidget", "defaultPortfolioSummaryTabWidget",
         {{"tabText", "Wycena"}, {"mouseTracking", true}, {"layout", "verticalLayout_22"}}},
        {"verticalLayout_22", "QVBoxLayout", "portfolioValuationTab", {}},
        {"sharesInPortfolioTableWidget", "Dazorez::PortfolioTableView", "portfolioValuationTab",
         {{"index", 0},
          {"mouseTracking", true},
          {"selectionMode", int(QAbstractItemView::NoSelection)},
          {"selectionBehavior", int(QAbstractItemView::SelectRows)},
          {"sortingEnabled", true},
          {"verticalHeaderVisible", false},
          {"verticalHeaderHighlight", false}}},
        {"minusCashErrorLabel", "QLabel", "portfolioValuationTab",
         {{"index", 1},
          {"bold", true},
          {"styleSheet", "color:#f00;"},
          {"text", QString::fromUtf8("Ujemna wartość środków, dokonaj wpłaty lub wyłącz obsługę gotówki")}}},
        {"widget_41", "QWidget", "portfolioValuationTab",
         {{"index", 2},
          {"minimumSize", size(0, 250)},
          {"maximumSize", size(Unlimited, 250)},
          {"layout", "gridLayout_132"}}},
        {"gridLayout_132", "QGridLayout", "widget_41", {{"margins", NoMargins}}},
        {"portfolioValuationStatsTabWidget", "QTabWidget", "widget_41",
         {{"cell", "0,0"}, {"currentIndex", 0}, {"movable", false}, {"tabs", "Zysk/Strata|Obroty/Prowizje/Podatek"}}},
        {"portfolioProfitTab", "QWidget", "portfolioValuationStatsTabWidget",
         {{"tabText", "Zysk/Strata"}, {"layout", "gridLayout_134"}}},
        {"gridLayout_134", "QGridLayout", "portfolioProfitTab",
         {{"hSpacing", 0}, {"vSpacing", 0}, {"margins", NoMargins}}},
        {"widget_149", "QWidget", "portfolioProfitTab", {{"cell", "0,0,2,1"}, {"layout", "gridLayout_17"}}},
        {"gridLayout_17", "QGridLayout", "widget_149", {{"hSpacing", 0}, {"vSpacing", 0}, {"margins", NoMargins}}},
        {"widget_52", "QWidget", "widget_149", {{"cell", "0,0"}, {"layout", "gridLayout_8"}}},
        {"gridLayout_8", "QGridLayout", "widget_52", {{"hSpacing", 0}, {"vSpacing", 0}, {"margins", NoMargins}}},
        {"portfolioIntradayChangeWidget", "QWidget", "widget_52",
         {{"cell", "0,0"}, {"minimumSize", size(300, 0)}, {"layout", "verticalLayout_38"}}},
        {"verticalLayout_38", "QVBoxLayout", "portfolioIntradayChangeWidget", {{"margins", "9,9,9,0"}}},
        {"portfolioDayChangeLabelLabel_3", "QLabel", "portfolioIntradayChangeWidget",
         {{"align", Right}, {"text", "Dzienna zmiana przed/po opodatkowaniu:"}}},
        {"portfolioIntradayChangeValueWidget", "QWidget", "widget_52", {{"cell", "0,1"}, {"layout", "verticalLayout_37"}}},
        {"verticalLayout_37", "QVBoxLayout", "portfolioIntradayChangeValueWidget", {}},
        {"portfolioDayChangeLabel", "QLabel", "portfolioIntradayChangeValueWidget",
         {{"mouseTracking", true}, {"text", "TextLabel"}}},
        {"widget_37", "QWidget", "widget_52",
         {{"cell", "1,0"}, {"minimumSize", size(300, 0)}, {"layout", "verticalLayout_31"}}},
        {"verticalLayout_31", "QVBoxLayout", "widget_37", {}},
        {"label_3", "QLabel", "widget_37",
         {{"index", 0}, {"align", Right}, {"text", QString::fromUtf8("Aktualna wartość portfela:")}}},
        {"label_5", "QLabel", "widget_37",
         {{"index", 1}, {"align", Right}, {"text", QString::fromUtf8("Wartość portfela według cen zakupu:")}}},
        {"label_4", "QLabel", "widget_37",
         {{"index", 2}, {"align", Right}, {"text", "Przewidywany zysk przed/po opodatkowaniu:"}}},
        {"label_89", "QLabel", "widget_37",
         {{"index", 3}, {"align", Right}, {"text", QString::fromUtf8("Całkowity zysk (wykonane operacje + prognoza):")}}},
        {"widget_38", "QWidget", "widget_52", {{"cell", "1,1"}, {"layout", "verticalLayout_36"}}},
        {"verticalLayout_36", "QVBoxLayout", "widget_38", {}},
        {"cashOperationWidget", "QWidget", "widget_52", {{"cell", "2,0"}, {"layout", "verticalLayout_96"}}},
        {"verticalLayout_96", "QVBoxLayout", "cashOperationWidget", {{"margins", "9,0,9,0"}}},
        {"label_15", "QLabel", "cashOperationWidget",
         {{"index", 0},
          {"bold", true},
          {"align", Right},
          {"text", QString::fromUtf8("Przewidywany zwrot z kapitału (przed/po opod.):")}}},
        {"label_135", "QLabel", "cashOperationWidget",
         {{"index", 1}, {"bold", true}, {"align", Right}, {"text", QString::fromUtf8("Zwrot z kapitału (przed/po opod.):")}}},
        {"label", "QLabel", "cashOperationWidget",
         {{"index", 2}, {"bold", true}, {"align", Right}, {"text", QString::fromUtf8("Wolne środki:")}}},
        {"cashOperationValueWidget", "QWidget", "widget_52", {{"cell", "2,1"}, {"layout", "verticalLayout_97"}}},
        {"verticalLayout_97", "QVBoxLayout", "cashOperationValueWidget", {{"margins", NoMargins}}},
        {"widget_51", "QWidget", "widget_149", {{"cell", "1,0,1,2"}, {"layout", "horizontalLayout_40"}}},
        {"horizontalLayout_40", "QHBoxLayout", "widget_51", {}},
        {"label_116", "QLabel", "widget_51", {{"index", 0}, {"text", "Wybierz okres:"}}},
        {"portfolioOperationRangeYearComboBox", "QComboBox", "widget_51",
         {{"index", 1}, {"minimumSize", size(90, 0)}, {"bold", true}, {"items", ""}}},
        {"portfolioOperationRangeMonthComboBox", "QComboBox", "widget_51",
         {{"index", 2}, {"minimumSize", size(95, 0)}, {"bold", true}, {"items", QString::fromUtf8("Cały rok")}}},
        {"widget_40", "QWidget", "widget_149",
         {{"cell", "2,0,1,2"}, {"maximumSize", size(560, Unlimited)}, {"mouseTracking", true}, {"layout", "gridLayout_9"}}},
        {"gridLayout_9", "QGridLayout", "widget_40", {}},
        {"label_88", "QLabel", "widget_40",
         {{"cell", "0,1"}, {"align", Right}, {"text", "Zysk z przeprowadzonych w wybranym okresie operacji:"}}},
        {"operationsProfitLabel", "QLabel", "widget_40", {{"cell", "0,2"}, {"text", "TextLabel"}}},
        {"widget_131", "QWidget", "portfolioProfitTab",
         {{"cell", "0,1"}, {"minimumSize", size(26, 26)}, {"maximumSize", size(26, 26)}, {"layout", "gridLayout_133"}}},
        {"gridLayout_133", "QGridLayout", "widget_131", {{"hSpacing", 0}, {"vSpacing", 0}, {"margins", "3,3,3,3"}}},
        {"profitPortfolioHelpPushButton", "QPushButton", "widget_131",
         {{"cell", "0,0"},
          {"minimumSize", size(20, 20)},
          {"maximumSize", size(20, 20)},
          {"styleSheet", "border: none;"},
          {"text", ""}}},
        {"portfolioTurnoverTab", "QWidget", "portfolioValuationStatsTabWidget",
         {{"tabText", "Obroty/Prowizje/Podatek"}, {"layout", "gridLayout_32"}}},
        {"gridLayout_32", "QGridLayout", "portfolioTurnoverTab", {}},
        {"label_84", "QLabel", "portfolioTurnoverTab", {{"cell", "0,0"}, {"text", "Wybierz okres:"}}},
        {"portfolioTurnoverRangeYearComboBox", "QComboBox", "portfolioTurnoverTab",
         {{"cell", "0,1"}, {"minimumSize", size(90, 0)}, {"bold", true}, {"items", ""}}},
        {"portfolioTurnoverRangeMonthComboBox", "QComboBox", "portfolioTurnoverTab",
         {{"cell", "0,2"}, {"minimumSize", size(95, 0)}, {"bold", true}, {"items", QString::fromUtf8("Cały rok")}}},
        {"label_117", "QLabel", "portfolioTurnoverTab", {{"cell", "1,0"}, {"pointSize", 9}, {"bold", true}, {"text", "Obroty:"}}},
        {"frame_4", "QFrame", "portfolioTurnoverTab",
         {{"cell", "2,0,1,4"}, {"frame", BoxPlain}, {"minimumSize", size(0, 50)}, {"layout", "horizontalLayout_39"}}},
        {"horizontalLayout_39", "QHBoxLayout", "frame_4", {{"spacing", 0}, {"margins", NoMargins}}},
        {"label_124", "QLabel", "portfolioTurnoverTab", {{"cell", "3,0"}, {"pointSize", 9}, {"bold", true}, {"text", "Prowizje:"}}},
        {"frame_5", "QFrame", "portfolioTurnoverTab",
         {{"cell", "4,0,1,4"}, {"frame", BoxPlain}, {"minimumSize", size(0, 50)}, {"layout", "horizontalLayout_42"}}},
        {"horizontalLayout_42", "QHBoxLayout", "frame_5", {{"spacing", 0}, {"margins", NoMargins}}},
        {"label_137", "QLabel", "portfolioTurnoverTab", {{"cell", "5,0"}, {"pointSize", 9}, {"bold", true}, {"text", "Podatek:"}}},
        {"totalTaxForRangeLabel", "QLabel", "portfolioTurnoverTab",
         {{"cell", "5,1"}, {"pointSize", 12}, {"bold", true}, {"align", Centre}, {"text", "TextLabel"}}},
    };
    o.insert(o.end(), valuation.begin(), valuation.end());

    // Value labels of the profit page, each a tracked "TextLabel" unless said otherwise.
    const std::vector<std::pair<const char*, std::vector<const char*>>> valueColumns = {
        {"widget_38", {"portfolioPriceWorthLabel", "portfolioWorthLabel", "portfolioProfitLabel", "portfolioTotalProfitLabel"}},
        {"cashOperationValueWidget", {"expectedRoeLabel", "roeLabel", "freeCashLabel"}},
    };
    for (const auto& column : valueColumns) {
        int index = 0;
        for (const char* label : column.second)
            o.push_back({label, "QLabel", column.first,
                         {{"index", index++},
                          {"text", "TextLabel"},
                          {"mouseTracking", std::string(column.first) == "widget_38"}}});
    }

    struct Cell
    {
        const char* frame;
        const char* widget;
        const char* layout;
        const char* caption;
        const char* captionText;
        const char* value;
    };
    const Cell cells[] = {
        {"frame_4", "widget_53", "verticalLayout_39", "label_118", "Skumulowane", "totalTurnoverForRangeLabel"},
        {"frame_4", "widget_54", "verticalLayout_40", "label_119", "Kupno", "buyTurnoverForRangeLabel"},
        {"frame_4", "widget_55", "verticalLayout_41", "label_120", "Sprzedaż", "sellTurnoverForRangeLabel"},
        {"frame_5", "widget_57", "verticalLayout_42", "label_127", "Skumulowane", "totalCommissionForRangeLabel"},
        {"frame_5", "widget_56", "verticalLayout_43", "label_125", "Kupno", "buyCommissionForRangeLabel"},
        {"frame_5", "widget_58", "verticalLayout_44", "label_129", "Sprzedaż", "sellCommissionForRangeLabel"},
        {"frame_5", "widget_59", "verticalLayout_45", "label_131", "% udział w zysku (zysk)",
         "percentOfProfitCommissionForRangeLabel"},
    };
    int index = 0;
    std::string frame;
    for (const Cell& cell : cells) {
        index = frame == cell.frame ? index + 1 : 0;
        frame = cell.frame;
        o.push_back({cell.widget, "QWidget", cell.frame, {{"index", index}, {"layout", cell.layout}}});
        o.push_back({cell.layout, "QVBoxLayout", cell.widget, {}});
        o.push_back({cell.caption, "QLabel", cell.widget,
                     {{"index", 0}, {"align", Centre}, {"text", QString::fromUtf8(cell.captionText)}}});
        o.push_back({cell.value, "QLabel", cell.widget,
                     {{"index", 1}, {"align", Centre}, {"pointSize", 12}, {"bold", true}, {"text", "TextLabel"}}});
    }
    return o;
}

QString scaleTip(const char* kind)
{
    return QString::fromUtf8("Jęśli opcja jest zaznaczona, na wykresie jest stosowana %1 Wiecej informacji na temat "
                             "rodzajów skal na stronie ").arg(QString::fromUtf8(kind));
}

// The seven other sub-pages.
std::vector<FormObject> subPageObjects()
{
    std::vector<FormObject> o = {
        {"portfolioChartsTab", "QWidget", "defaultPortfolioSummaryTabWidget",
         {{"tabText", "Wykresy"}, {"layout", "verticalLayout_99"}}},
        {"verticalLayout_99", "QVBoxLayout", "portfolioChartsTab", {}},
        {"widget_109", "QWidget", "portfolioChartsTab",
         {{"index", 0}, {"maximumSize", size(Unlimited, 44)}, {"layout", "horizontalLayout_59"}}},
        {"horizontalLayout_59", "QHBoxLayout", "widget_109", {{"margins", NoMargins}}},
        {"quoteFrame_2", "QFrame", "widget_109",
         {{"index", 0},
          {"frameShape", int(QFrame::Box)},
          {"sizePolicy", QVariant::fromValue(QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred))},
          {"maximumSize", size(Unlimited, 44)},
          {"mouseTracking", true},
          {"layout", "verticalLayout_60"}}},
        {"verticalLayout_60", "QVBoxLayout", "quoteFrame_2", {{"spacing", 0}, {"margins", NoMargins}}},
        {"label_134", "QLabel", "quoteFrame_2",
         {{"index", 0},
          {"minimumSize", size(0, 13)},
          {"maximumSize", size(Unlimited, 13)},
          {"bold", true},
          {"styleSheet", "background-color:rgb(200,200,200);"},
          {"align", Centre},
          {"text", "Wykres"}}},
        {"widget_101", "QWidget", "quoteFrame_2",
         {{"index", 1}, {"minimumSize", size(0, 29)}, {"layout", "gridLayout_113"}}},
        {"gridLayout_113", "QGridLayout", "widget_101", {{"hSpacing", 3}, {"vSpacing", 0}, {"margins", "3,3,3,3"}}},
        {"widget_107", "QWidget", "widget_101", {{"cell", "0,1"}, {"layout", "horizontalLayout_57"}}},
        {"horizontalLayout_57", "QHBoxLayout", "widget_107", {{"spacing", 1}, {"margins", NoMargins}}},
        {"scaleFrame_2", "QFrame", "widget_109",
         {{"index", 1},
          {"frame", BoxPlain},
          {"sizePolicy", QVariant::fromValue(QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred))},
          {"maximumSize", size(Unlimited, 44)},
          {"mouseTracking", true},
          {"layout", "verticalLayout_98"}}},
        {"verticalLayout_98", "QVBoxLayout", "scaleFrame_2", {{"spacing", 0}, {"margins", NoMargins}}},
        {"label_136", "QLabel", "scaleFrame_2",
         {{"index", 0},
          {"minimumSize", size(0, 13)},
          {"maximumSize", size(Unlimited, 13)},
          {"bold", true},
          {"styleSheet", "background-color:rgb(200,200,200);"},
          {"align", Centre},
          {"text", "Skala"}}},
        {"widget_103", "QWidget", "scaleFrame_2", {{"index", 1}, {"layout", "horizontalLayout_56"}}},
        {"horizontalLayout_56", "QHBoxLayout", "widget_103", {{"margins", "3,3,3,3"}}},
        {"scaleButtonWidget_2", "QWidget", "widget_103",
         {{"index", 0}, {"minimumSize", size(225, 23)}, {"maximumSize", size(250, 23)}, {"mouseTracking", true}, {"layout", ""}}},
        {"widget_108", "QWidget", "widget_103",
         {{"index", 1}, {"minimumSize", size(69, 23)}, {"mouseTracking", true}, {"layout", ""}}},
        {"scaleTypeWidget_2", "QWidget", "widget_103",
         {{"index", 2}, {"maximumSize", size(Unlimited, 23)}, {"layout", "horizontalLayout_58"}}},
        {"horizontalLayout_58", "QHBoxLayout", "scaleTypeWidget_2", {{"spacing", 1}, {"margins", NoMargins}}},
        {"refreshPortfolioChartPushButton", "QPushButton", "widget_109",
         {{"index", 2}, {"minimumSize", size(0, 44)}, {"bold", true}, {"text", QString::fromUtf8(" Generuj/Odśwież wykres ")}}},
        {"downloadPortfolioDataCheckBox", "QCheckBox", "widget_109",
         {{"index", 3}, {"checked", true}, {"text", "Pobierz dane przed\nutworzeniem wykresu"}}},
        {"updatePortfolioChartLabel", "QLabel", "widget_109",
         {{"index", 5},
          {"bold", true},
          {"styleSheet", "color:#f00"},
          {"align", Centre},
          {"text", QString::fromUtf8("Wykres może być\nnieaktualny")}}},
        {"frame_10", "QFrame", "portfolioChartsTab",
         {{"index", 1}, {"frame", BoxPlain}, {"styleSheet", "background-color: #fff;"}, {"layout", "gridLayout_2"}}},
        {"gridLayout_2", "QGridLayout", "frame_10", {{"margins", "0,0,0,3"}}},
        {"portfolioChartWidget", "Dazorez::Charts::StockChart", "frame_10",
         {{"cell", "0,0"}, {"styleSheet", "border:0px;"}}},
        {"portfolioUserScaleWidthLineEdit", "QLineEdit", "scaleButtonWidget_2",
         {{"geometry", QRect(184, 0, 41, 22)}, {"text", "180"}}},
        {"portfolioExpandXAxisPushButton", "QPushButton", "widget_108",
         {{"geometry", QRect(0, 0, 24, 23)},
          {"minimumSize", size(0, 23)},
          {"maximumSize", size(24, Unlimited)},
          {"mouseTracking", true},
          {"checkable", false},
          {"text", ""},
          {"toolTip", QString::fromUtf8("Zwiększ zakres wykresu o wartość podaną w polu obok (+)")},
          {"shortcut", "+"}}},
        {"portfolioContractXAxisPushButton", "QPushButton", "widget_108",
         {{"geometry", QRect(21, 0, 24, 23)},
          {"minimumSize", size(0, 23)},
          {"maximumSize", size(24, Unlimited)},
          {"mouseTracking", true},
          {"checkable", false},
          {"text", ""},
          {"toolTip", QString::fromUtf8("Zmniejsz zakres wykresu o wartość podaną w polu obok (-)")},
          {"shortcut", "-"}}},
        {"portfolioZoomStepLineEdit", "QLineEdit", "widget_108",
         {{"geometry", QRect(43, 0, 25, 23)},
          {"align", Centre},
          {"text", "5"},
          {"toolTip", QString::fromUtf8("Ustaw o jaką wartość ma się zwiększać/zmniejszać zakres wykresu")}}},
        {"portfolioLinearScalePushButton", "QPushButton", "scaleTypeWidget_2",
         {{"index", 0},
          {"minimumSize", size(24, 23)},
          {"maximumSize", size(24, Unlimited)},
          {"pointSize", 6},
          {"styleSheet", "padding-top:2px;"},
          {"checkable", true},
          {"autoExclusive", true},
          {"checked", false},
          {"text", "LIN"},
          {"statusTip", ""},
          {"whatsThis", ""}}},
        {"portfolioLogScalePushButton", "QPushButton", "scaleTypeWidget_2",
         {{"index", 1},
          {"minimumSize", size(24, 23)},
          {"maximumSize", size(24, Unlimited)},
          {"pointSize", 6},
          {"styleSheet", "padding-top:2px;"},
          {"checkable", true},
          {"autoExclusive", true},
          {"checked", true},
          {"text", "LOG"}}},
        {"portfolioPercentageScalePushButton", "QPushButton", "scaleTypeWidget_2",
         {{"index", 2},
          {"minimumSize", size(24, 23)},
          {"maximumSize", size(24, 23)},
          {"weight", 50},
          {"bold", false},
          {"styleSheet", ""},
          {"checkable", true},
          {"autoExclusive", true},
          {"checked", false},
          {"text", "%"}}},
        {"portfolioStatisticsTab", "QWidget", "defaultPortfolioSummaryTabWidget",
         {{"tabText", "Statystyki"}, {"layout", "verticalLayout_46"}}},
        {"verticalLayout_46", "QVBoxLayout", "portfolioStatisticsTab", {}},
        {"label_133", "QLabel", "portfolioStatisticsTab", {{"index", 0}}},
        {"portfolioTransactionSummaryGroupBox", "QGroupBox", "portfolioTransactionsLogTab",
         {{"index", 1}, {"bold", true}, {"title", "Podsumowanie wybranych transakcji"}, {"layout", "horizontalLayout_66"}}},
        {"horizontalLayout_66", "QHBoxLayout", "portfolioTransactionSummaryGroupBox", {}},
        {"portfolioTransactionFilterGroupBox", "QGroupBox", "portfolioTransactionsLogTab",
         {{"index", 2}, {"weight", 50}, {"bold", false}, {"title", "Filtr"}, {"layout", "horizontalLayout_65"}}},
        {"horizontalLayout_65", "QHBoxLayout", "portfolioTransactionFilterGroupBox", {}},
        {"widget_63", "QWidget", "portfolioTransactionFilterGroupBox",
         {{"index", 0}, {"maximumSize", size(150, Unlimited)}, {"layout", "verticalLayout_112"}}},
        {"verticalLayout_112", "QVBoxLayout", "widget_63", {{"spacing", 3}, {"margins", NoMargins}}},
        {"label_184", "QLabel", "widget_63", {{"index", 0}, {"weight", 50}, {"text", "Nazwa:"}}},
        {"transactionFilterNameLineEdit", "QLineEdit", "widget_63", {{"index", 1}, {"text", ""}}},
    };

    struct KindButton
    {
        const char* name;
        bool checked;
        const char* tip;
        const char* whatsThis;
        const char* shortcut;
    };
    const KindButton kinds[] = {
        {"portfolioTaLinePlotPushButton", true, "Wykres liniowy (Ctrl + Shift + Z)", "Wykres liniowy", "Ctrl+Shift+Z"},
        {"portfolioTaCandlestickPlotPushButton", false, "Wykres świecowy (Ctrl + Shift + X)", "Wykres świecowy",
         "Ctrl+Shift+X"},
        {"portfolioTaOhlcPlotPushButton", false, "Wykres słupkowy (Ctrl + Shift + C)", "Wykres słupkowy", "Ctrl+Shift+C"},
    };
    int index = 0;
    for (const KindButton& kind : kinds)
        o.push_back({kind.name, "QPushButton", "widget_107",
                     {{"index", index++},
                      {"text", ""},
                      {"minimumSize", size(0, 23)},
                      {"maximumSize", size(24, 23)},
                      {"checkable", true},
                      {"autoExclusive", true},
                      {"checked", kind.checked},
                      {"toolTip", QString::fromUtf8(kind.tip)},
                      {"whatsThis", QString::fromUtf8(kind.whatsThis)},
                      {"shortcut", kind.shortcut}}});

    struct RangeButton
    {
        const char* name;
        QRect geometry;
        bool limited;
        const char* style;
        bool checked;
        const char* text;
        const char* tip;
        const char* shortcut;
    };
    const RangeButton ranges[] = {
        {"portfolioAPushButton", {140, 0, 24, 23}, false, "padding-left:2px;", false, "C",
         "Ustaw szerokość wykresu na całość notowań (CTRL+8)", "Ctrl+8"},
        {"portfolioW4PushButton", {0, 0, 24, 23}, true, "padding-left:1px;", false, "T4",
         "Ustaw szerokość wykresu na cztery tygodnie (CTRL+1)", "Ctrl+1"},
        {"portfolioM3PushButton", {20, 0, 24, 23}, true, "padding-left:2px;", true, "M3",
         "Ustaw szerokość wykresu na trzy miesiące (CTRL+2)", "Ctrl+2"},
        {"portfolioM6PushButton", {40, 0, 24, 23}, true, "padding-left:2px;", false, "M6",
         "Ustaw szerokość wykresu na sześć miesięcy (CTRL+3)", "Ctrl+3"},
        {"portfolioY1PushButton", {60, 0, 24, 23}, false, "padding-left:2px;", false, "R1",
         "Ustaw szerokość wykresu na jeden rok (CTRL+4)", "Ctrl+4"},
        {"portfolioY5PushButton", {120, 0, 24, 23}, false, "padding-left:2px;", false, "R5",
         "Ustaw szerokość wykresu na pięć lat (CTRL+7)", "Ctrl+7"},
        {"portfolioY3PushButton", {100, 0, 24, 23}, false, "padding-left:2px;", false, "R3",
         "Ustaw szerokość wykresu na trzy lata (CTRL+6)", "Ctrl+6"},
        {"portfolioY2PushButton", {80, 0, 24, 23}, false, "padding-left:2px;", false, "R2",
         "Ustaw szerokość wykresu na dwa lata (CTRL+5)", "Ctrl+5"},
        {"portfolioUPushButton", {160, 0, 24, 23}, true, "padding-left:2px;", false, "U",
         "Ustaw szerokość wykresu na wartość podaną  w polu obok (CTRL+9)", "Ctrl+9"},
    };
    for (const RangeButton& range : ranges)
        o.push_back({range.name, "QPushButton", "scaleButtonWidget_2",
                     {{"geometry", range.geometry},
                      {"maximumSize", range.limited ? size(24, Unlimited) : size(Unlimited, Unlimited)},
                      {"styleSheet", range.style},
                      {"mouseTracking", true},
                      {"checkable", true},
                      {"autoExclusive", true},
                      {"checked", range.checked},
                      {"text", range.text},
                      {"toolTip", QString::fromUtf8(range.tip)},
                      {"shortcut", range.shortcut}}});

    struct ListPage
    {
        const char* page;
        const char* tabText;
        bool tracking;
        const char* layout;
        const char* layoutClass;
        const char* table;
        bool wholeRows;
        const char* headers;
    };
    const ListPage lists[] = {
        {"takeProfitTab", "Take Profit", false, "gridLayout_16", "QGridLayout", "takeProfitTableWidget", false,
         "Nazwa|Ticker|Limit aktywacji|Ilość Akcji|Prowizja|Data ustawienia|Notatki"},
        {"stopLossTab", "Stop Loss", true, "gridLayout_18", "QGridLayout", "stopLossTableWidget", false,
         "Nazwa|Ticker|Limit aktywacji|Ilość Akcji|Prowizja|Data ustawienia|Notatki"},
        {"portfolioTransactionsLogTab", "Historia Transakcji", true, "verticalLayout_118", "QVBoxLayout",
         "portfolioTransactionsTableWidget", true, "Nazwa|Ticker|Typ|Cena|Ilość|Wartość|Prowizja|Data"},
        {"portfolioOperationsLogTab", "Historia Operacji", false, "gridLayout_112", "QGridLayout",
         "portfolioOperationsTableWidget", true, "Data|Typ|Opis"},
        {"cashOperationsLogTab", "Historia Finansowa", false, "gridLayout_111", "QGridLayout",
         "cashOperationsTableWidget", false, "Data|Tytuł operacji|Wartość (brutto)|Podatek|Opis"},
    };
    for (const ListPage& list : lists) {
        o.push_back({list.page, "QWidget", "defaultPortfolioSummaryTabWidget",
                     {{"tabText", list.tabText}, {"mouseTracking", list.tracking}, {"layout", list.layout}}});
        o.push_back({list.layout, list.layoutClass, list.page, {}});
        const bool grid = std::string(list.layoutClass) == "QGridLayout";
        o.push_back({list.table, "QTableWidget", list.page,
                     {{grid ? "cell" : "index", grid ? QVariant("0,0") : QVariant(0)},
                      {"headers", QString::fromUtf8(list.headers)},
                      {"rowCount", 0},
                      {"verticalHeaderVisible", false},
                      {"selectionMode", int(QAbstractItemView::NoSelection)},
                      {"selectionBehavior",
                       int(list.wholeRows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems)},
                      {"sortingEnabled", true},
                      {"mouseTracking", true}}});
    }

    struct SummaryCell
    {
        const char* widget;
        const char* layout;
        const char* caption;
        const char* text;
        const char* value;
    };
    const SummaryCell summary[] = {
        {"widget_64", "verticalLayout_113", "label_185", "Zysk/Strata:", "transactionProfitLabel"},
        {"widget_127", "verticalLayout_120", "label_188", "Obrót:", "transactionTurnoverLabel"},
        {"widget_128", "verticalLayout_121", "label_190", "Prowizje:", "transactionCommissionLabel"},
    };
    index = 0;
    for (const SummaryCell& cell : summary) {
        o.push_back({cell.widget, "QWidget", "portfolioTransactionSummaryGroupBox",
                     {{"index", index++}, {"maximumSize", size(150, Unlimited)}, {"layout", cell.layout}}});
        o.push_back({cell.layout, "QVBoxLayout", cell.widget, {{"spacing", 3}, {"margins", "0,0,10,0"}}});
        o.push_back({cell.caption, "QLabel", cell.widget,
                     {{"index", 0}, {"weight", 50}, {"bold", false}, {"text", QString::fromUtf8(cell.text)}}});
        o.push_back({cell.value, "QLabel", cell.widget,
                     {{"index", 1}, {"pointSize", 12}, {"bold", true}, {"text", "TextLabel"}}});
    }
    return o;
}

class PortfolioPageForm : public ::testing::Test, private test::DatabaseFirst
{
protected:
    PortfolioPageForm()
    {
        _Tab = new PortfolioTab();
        _Page.setupUi(_Tab);
        _Tab->setPage(&_Page);
    }
    ~PortfolioPageForm() override { delete _Tab; }

    PortfolioTab* _Tab;
    Ui::PortfolioPage _Page;
};

TEST_F(PortfolioPageForm, EveryObjectOfThePageIsBuiltAsDescribed)
{
    std::vector<FormObject> objects = pageObjects();
    const std::vector<FormObject> more = subPageObjects();
    objects.insert(objects.end(), more.begin(), more.end());
    checkForm(*_Tab, objects);
    EXPECT_EQ(std::vector<std::string>(), unlistedObjects(*_Tab, objects));
}

TEST_F(PortfolioPageForm, ScaleButtonTipsNameTheirScaleAndLinkTheEducationPages)
{
    const std::pair<QPushButton*, const char*> buttons[] = {
        {_Page.portfolioLinearScalePushButton, "skala liniowa."},
        {_Page.portfolioLogScalePushButton, "skala logarytmincza."},
        {_Page.portfolioPercentageScalePushButton, "skala procentowa."},
    };
    for (const auto& button : buttons) {
        QTextDocument tip;
        tip.setHtml(button.first->toolTip());
        const QString plain = tip.toPlainText();
        EXPECT_TRUE(plain.startsWith(scaleTip(button.second))) << plain.toStdString();
        EXPECT_TRUE(plain.endsWith(" w dziale edukacja.")) << plain.toStdString();
        EXPECT_TRUE(button.first->toolTip().contains("<a href=")) << button.second;
        EXPECT_TRUE(button.first->toolTip().contains("#0000ff")) << button.second;
    }
    QTextDocument notice;
    notice.setHtml(_Page.label_133->text());
    EXPECT_TRUE(_Page.label_133->text().contains("16pt"));
    EXPECT_TRUE(_Page.label_133->text().contains("#ff0000"));
    EXPECT_FALSE(notice.toPlainText().trimmed().isEmpty());
}

TEST_F(PortfolioPageForm, CashCheckBoxSwitchesTheCashButtonsAndNothingElse)
{
    _Tab->resize(1200, 800);
    _Tab->show();
    QWidget* others[] = {_Page.portfolioOperationsWidget, _Page.portfolioSlTpOperationsWidget,
                         _Page.conversionOperationsWidget, _Page.widget_105};
    for (bool on : {true, false, true}) {
        _Page.turnOnCashSupportCheckBox->setChecked(on);
        EXPECT_EQ(on, _Page.cashOperationsWidget->isEnabled());
        for (QPushButton* button : {_Page.paymentPushButton, _Page.payoutPushButton, _Page.dividendPushButton})
            EXPECT_EQ(on, button->isEnabled()) << button->objectName().toStdString();
        for (QWidget* other : others)
            EXPECT_TRUE(other->isEnabled()) << other->objectName().toStdString();
    }
}

TEST_F(PortfolioPageForm, ChartButtonGroupsAreIndependent)
{
    _Tab->show();
    _Page.defaultPortfolioSummaryTabWidget->setCurrentWidget(_Page.portfolioChartsTab);
    struct Click
    {
        QPushButton* button;
        QPushButton* unchecked; // the group's previous choice
    };
    const Click clicks[] = {
        {_Page.portfolioTaCandlestickPlotPushButton, _Page.portfolioTaLinePlotPushButton},
        {_Page.portfolioW4PushButton, _Page.portfolioM3PushButton},
        {_Page.portfolioLinearScalePushButton, _Page.portfolioLogScalePushButton},
        {_Page.portfolioAPushButton, _Page.portfolioW4PushButton},
        {_Page.portfolioTaOhlcPlotPushButton, _Page.portfolioTaCandlestickPlotPushButton},
    };
    for (const Click& click : clicks) {
        QTest::mouseClick(click.button, Qt::LeftButton);
        EXPECT_TRUE(click.button->isChecked()) << click.button->objectName().toStdString();
        EXPECT_FALSE(click.unchecked->isChecked()) << click.unchecked->objectName().toStdString();
    }
    // Each group kept its own last choice.
    EXPECT_TRUE(_Page.portfolioTaOhlcPlotPushButton->isChecked());
    EXPECT_TRUE(_Page.portfolioAPushButton->isChecked());
    EXPECT_TRUE(_Page.portfolioLinearScalePushButton->isChecked());
}

TEST_F(PortfolioPageForm, ResultAreaKeepsItsHeightAndTheSummaryTabsMove)
{
    _Tab->show();
    for (int height : {700, 1000, 1400}) {
        _Tab->resize(1200, height);
        QApplication::processEvents();
        EXPECT_EQ(250, _Page.widget_41->height()) << height;
        EXPECT_EQ(QSize(26, 26), _Page.widget_131->size());
        EXPECT_EQ(QSize(20, 20), _Page.profitPortfolioHelpPushButton->size());
    }
    EXPECT_TRUE(_Page.defaultPortfolioSummaryTabWidget->tabBar()->isMovable());
    EXPECT_FALSE(_Page.portfolioValuationStatsTabWidget->tabBar()->isMovable());
    EXPECT_EQ(8, _Page.defaultPortfolioSummaryTabWidget->count());
    EXPECT_EQ(2, _Page.portfolioValuationStatsTabWidget->count());
}

} // namespace

namespace {

TEST_F(PortfolioPageForm, RangeButtonsStackInTheirCreationOrder)
{
    // Created in this order, not in their order on the screen; a later one lies above an earlier
    // one where they overlap.
    const QStringList created = {"portfolioAPushButton",  "portfolioW4PushButton", "portfolioM3PushButton",
                                 "portfolioM6PushButton", "portfolioY1PushButton", "portfolioY5PushButton",
                                 "portfolioY3PushButton", "portfolioY2PushButton", "portfolioUPushButton",
                                 "portfolioUserScaleWidthLineEdit"};
    QStringList children;
    for (QObject* child : _Page.scaleButtonWidget_2->children())
        children << child->objectName();
    EXPECT_EQ(created, children);
}

} // namespace
