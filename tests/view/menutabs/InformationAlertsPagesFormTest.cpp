#include "view/menutabs/AlertsSignalsTab.h"
#include "view/menutabs/AlertsTableWidget.h"
#include "view/menutabs/InformationTab.h"

#include "../AlertsFixture.h"
#include "../MainWindowTestSupport.h"
#include "../charts/ChartDatabase.h"
#include "../support/FormCheck.h"
#include "../support/Screenshot.h"

#include "ui_AlertsSignalsPage.h"
#include "ui_InformationPage.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSplitter>

using namespace Dazorez;
using namespace Dazorez::Testing;
using namespace Dazorez::Testing::FormValues;

namespace {

const QString QuickSearchTip = utf8("Podaj początkowy fragment nazwy waloru aby przefiltrować listę. Pole nie musi być "
                                    "zaznaczone wystarczy zacząć wpisywać nazwę waloru.");

Settings tableSettings(const char* cell)
{
    return {{"cell", cell},
            {"alternatingRowColors", true},
            {"selectionMode", int(QAbstractItemView::NoSelection)},
            {"selectionBehavior", int(QAbstractItemView::SelectRows)},
            {"sortingEnabled", true},
            {"verticalHeaderVisible", false}};
}

std::vector<FormObject> informationObjects()
{
    return {
        {"optionsInformationTab", "Dazorez::InformationTab", "", {{"enabled", true}, {"layout", "gridLayout_20"}}},
        {"gridLayout_20", "QGridLayout", "optionsInformationTab", {{"margins", "0,3,0,0"}}},
        {"informationTabWidget", "QTabWidget", "optionsInformationTab",
         {{"cell", "0,0"}, {"enabled", true}, {"movable", true}, {"currentIndex", 0},
          {"tabs", utf8("Informacje o spółkach|Dywidendy|Emisje z PP|Wezwania|Splity")}}},
        {"sharesInformationTab", "QWidget", "informationTabWidget", {{"tabText", utf8("Informacje o spółkach")}, {"layout", "gridLayout_98"}}},
        {"gridLayout_98", "QGridLayout", "sharesInformationTab", {{"margins", NoMargins}}},
        {"splitter_4", "QSplitter", "sharesInformationTab", {{"cell", "0,0"}, {"orientation", int(Qt::Horizontal)}}},
        {"widget_35", "QWidget", "splitter_4", {{"maximumSize", size(140, Unlimited)}, {"layout", "verticalLayout_18"}}},
        {"verticalLayout_18", "QVBoxLayout", "widget_35", {{"spacing", 3}, {"margins", "3,5,3,3"}}},
        {"informationFilterComboBox", "QComboBox", "widget_35", {{"index", 0}, {"items", "Akcje|NewConnect"}, {"currentText", "Akcje"}}},
        {"informationSharesListWidget", "QListWidget", "widget_35", {{"index", 1}, {"count", 0}}},
        {"quickSearchShareInformationGroupBox", "QGroupBox", "widget_35", {{"index", 2}, {"title", "Szybkie szukanie:"}, {"layout", "gridLayout_96"}}},
        {"gridLayout_96", "QGridLayout", "quickSearchShareInformationGroupBox", {{"hSpacing", 6}, {"vSpacing", 5}, {"margins", "5,0,5,5"}}},
        {"label_83", "QLabel", "quickSearchShareInformationGroupBox", {{"cell", "0,0"}, {"text", utf8("Podaj nazwę waloru:")}}},
        {"quickSearchInformationTextLineEdit", "Dazorez::QuickSearchTaLineEdit", "quickSearchShareInformationGroupBox",
         {{"cell", "1,0"}, {"maximumSize", size(150, Unlimited)}, {"toolTip", QuickSearchTip},
          {"whatsThis", utf8("Pole umożliwiające filtrowanie listy walorów.")}}},
        {"informationWidget", "QWidget", "splitter_4", {{"layout", "verticalLayout_19"}}},
        {"verticalLayout_19", "QVBoxLayout", "informationWidget", {{"spacing", 0}, {"margins", "0,5,0,3"}}},
        {"informationButtonsWidget", "QWidget", "informationWidget",
         {{"index", 0}, {"maximumSize", size(Unlimited, 29)}, {"layout", "horizontalLayout_67"}}},
        {"horizontalLayout_67", "QHBoxLayout", "informationButtonsWidget", {{"spacing", 3}, {"margins", "3,3,3,3"}}},
        {"informationBrowserBackwardToolButton", "QToolButton", "informationButtonsWidget",
         {{"index", 0}, {"text", ""}, {"mouseTracking", true}, {"toolTip", "Cofnij"}}},
        {"informationBrowserForwardToolButton", "QToolButton", "informationButtonsWidget",
         {{"index", 1}, {"text", ""}, {"mouseTracking", true}, {"toolTip", utf8("Przejdź dalej")}}},
        {"informationBrowserRefreshToolButton", "QToolButton", "informationButtonsWidget",
         {{"index", 2}, {"text", ""}, {"mouseTracking", true}, {"toolTip", utf8("Przeładuj stronę")}}},
        {"shareInformationWebView", "Dazorez::ShareProfileWebWidget", "informationWidget", {{"index", 1}}},
        {"shareInformationProgressBar", "QProgressBar", "informationWidget", {{"index", 2}, {"value", 24}, {"visibleTo", true}}},
        {"dividendTab", "QWidget", "informationTabWidget", {{"tabText", "Dywidendy"}, {"layout", "gridLayout_21"}}},
        {"gridLayout_21", "QGridLayout", "dividendTab", {}},
        {"dividendInformationTableWidget", "InformationTableWidget", "dividendTab",
         with(tableSettings("0,0"), {{"headers", utf8("Nazwa|Kwota|Data ustalenia|Data wypłaty|Data WZA")}})},
        {"issuanceWithRITab", "QWidget", "informationTabWidget", {{"tabText", "Emisje z PP"}, {"layout", "gridLayout_24"}}},
        {"gridLayout_24", "QGridLayout", "issuanceWithRITab", {}},
        {"issuanceInformationTableWidget", "InformationTableWidget", "issuanceWithRITab",
         with(tableSettings("0,0"), {{"headers", utf8("Nazwa|Data ustalenia PP|Stosunek|Cena|Data notowań|Zapisy")}})},
        {"callsTab", "QWidget", "informationTabWidget", {{"tabText", "Wezwania"}, {"layout", "gridLayout_23"}}},
        {"gridLayout_23", "QGridLayout", "callsTab", {}},
        {"callInformationTableWidget", "InformationTableWidget", "callsTab",
         with(tableSettings("0,0"), {{"headers", utf8("Nazwa|Cena|Ilość akcji|Data wypłaty|Zapisy")}})},
        {"splitsTab", "QWidget", "informationTabWidget", {{"tabText", "Splity"}, {"layout", "gridLayout_22"}}},
        {"gridLayout_22", "QGridLayout", "splitsTab", {}},
        {"splitInformationTableWidget", "InformationTableWidget", "splitsTab",
         with(tableSettings("0,0"), {{"headers", "Nazwa|Data|Stosunek"}})},
    };
}

std::vector<FormObject> alertsObjects()
{
    return {
        {"optionsAlertsSignalsTab", "Dazorez::AlertsSignalsTab", "", {{"layout", "gridLayout_30"}, {"mouseTracking", true}}},
        {"gridLayout_30", "QGridLayout", "optionsAlertsSignalsTab", {{"hSpacing", 0}, {"margins", NoMargins}}},
        {"signalsAlertsTabWidget", "QTabWidget", "optionsAlertsSignalsTab", {{"cell", "0,1"}, {"currentIndex", 0}, {"tabs", "Alerty"}}},
        {"widget_150", "QWidget", "optionsAlertsSignalsTab", {{"cell", "0,0"}, {"layout", "verticalLayout_134"}}},
        {"verticalLayout_134", "QVBoxLayout", "widget_150", {}},
        {"createAlertPushButton", "QPushButton", "widget_150",
         {{"index", 0}, {"styleSheet", "text-align:left; padding:4px;"}, {"text", utf8("Utwórz alert")}}},
        {"tab_2", "QWidget", "signalsAlertsTabWidget", {{"tabText", "Alerty"}, {"layout", "gridLayout_5"}}},
        {"gridLayout_5", "QGridLayout", "tab_2", {}},
        {"label_115", "QLabel", "tab_2", {{"cell", "0,0"}, {"text", utf8("Pokaż alerty dla portfela:")}}},
        {"alertsCurrentPortfolioComboBox", "QComboBox", "tab_2", {{"cell", "0,1"}, {"minimumSize", size(100, 0)}, {"bold", true}, {"count", 0}}},
        {"label_101", "QLabel", "tab_2", {{"cell", "1,0"}, {"text", "Aktywowane:"}}},
        {"activatedAlertsTableWidget", "Dazorez::AlertsTableWidget", "tab_2",
         {{"cell", "2,0,1,3"}, {"selectionMode", int(QAbstractItemView::ExtendedSelection)},
          {"selectionBehavior", int(QAbstractItemView::SelectItems)}, {"verticalHeaderVisible", false},
          {"verticalHeaderHighlight", false}, {"columnCount", 0}}},
        {"label_102", "QLabel", "tab_2", {{"cell", "3,0,1,2"}, {"text", utf8("Aktywne (oczekujące):")}}},
        {"activeAlertsTableWidget", "Dazorez::AlertsTableWidget", "tab_2",
         {{"cell", "4,0,1,3"}, {"selectionMode", int(QAbstractItemView::NoSelection)},
          {"selectionBehavior", int(QAbstractItemView::SelectRows)}, {"verticalHeaderVisible", false},
          {"verticalHeaderHighlight", false}, {"columnCount", 0}}},
    };
}

// The page's children in the order the form creates them.
QStringList creationOrder(QWidget& parent)
{
    QStringList names;
    for (QObject* child : parent.children())
        if (qobject_cast<QWidget*>(child))
            names << child->objectName();
    return names;
}

TEST(InformationPageForm, EveryObjectIsBuiltAsDescribed)
{
    auto tab = std::make_unique<InformationTab>();
    Ui::InformationPage page;
    page.setupUi(tab.get());
    const std::vector<FormObject> objects = informationObjects();
    checkForm(*tab, objects);
    EXPECT_EQ(std::vector<std::string>(), unlistedObjects(*tab, objects));
    for (QTableWidget* table : {page.dividendInformationTableWidget, page.issuanceInformationTableWidget})
        EXPECT_FALSE(table->verticalHeader()->property("showSortIndicator").toBool());
    EXPECT_EQ(Qt::Horizontal, page.splitter_4->orientation());
    const ProgramLook look;
    tab->resize(1280, 800);
    tab->show();
    ProgramLook::hold();
    EXPECT_LE(page.widget_35->width(), 140);
    saveScreenshot(*tab, "InformationPage");
}

TEST(AlertsPageForm, EveryObjectIsBuiltAsDescribed)
{
    test::chartDatabase();
    auto tab = std::make_unique<AlertsSignalsTab>();
    Ui::AlertsSignalsPage page;
    page.setupUi(tab.get());
    const std::vector<FormObject> objects = alertsObjects();
    checkForm(*tab, objects);
    EXPECT_EQ(std::vector<std::string>(), unlistedObjects(*tab, objects));
    EXPECT_FALSE(page.activeAlertsTableWidget->horizontalHeader()->highlightSections());
    EXPECT_TRUE(page.activeAlertsTableWidget->horizontalHeader()->isSortIndicatorShown());
    // The tab widget is made before the column left of it, the pending table before the activated
    // one it sits under.
    EXPECT_EQ((QStringList{"signalsAlertsTabWidget", "widget_150"}), creationOrder(*tab));
    EXPECT_EQ((QStringList{"label_115", "activeAlertsTableWidget", "label_101", "activatedAlertsTableWidget", "label_102",
                           "alertsCurrentPortfolioComboBox"}),
              creationOrder(*page.tab_2));
}

class AlertTablesWiring : public MainWindowFixture
{
};

TEST_F(AlertTablesWiring, PlotIconsOfBothAlertTablesOpenTheChartPage)
{
    auto window = initializedWindow();
    emit window->activeAlertsTableWidget->plotIconClicked("ALFA", "ALF", "shrs");
    emit window->activatedAlertsTableWidget->plotIconClicked("FW20M14", "", "futr");
    EXPECT_EQ(window->calls, (std::vector<std::string>{"selectShareListItem ALFA|ALF|shrs", "selectShareListItem FW20M14||futr"}));
    // The page is reached from the window's tabs, and its form is the window's own.
    EXPECT_GE(window->optionsTabWidget->indexOf(window->optionsAlertsSignalsTab), 0);
    EXPECT_EQ(window->optionsAlertsSignalsTab, window->activeAlertsTableWidget->window()->findChild<AlertsSignalsTab*>());
}

} // namespace
