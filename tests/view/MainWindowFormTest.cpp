#include "MainWindowTestSupport.h"

#include "view/AdvertismentWebWidget.h"
#include "view/menutabs/NoteTab.h"
#include "view/menutabs/PortfolioTab.h"
#include "view/widgets/PortfolioTableView.h"

#include "charts/ChartDatabase.h"
#include "view/menutabs/BooksTab.h"
#include "view/menutabs/TechnicalAnalysisTab.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <utility>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

struct PaletteRow {
    QPalette::ColorRole role;
    QRgb activeAndInactive;
    QRgb disabled;
};

void expectPalette(const QPalette& palette, const std::vector<PaletteRow>& rows, const char* owner)
{
    for (const PaletteRow& row : rows) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            EXPECT_EQ(QColor(row.activeAndInactive), palette.color(group, row.role))
                << owner << " role " << row.role << " group " << group;
        }
        EXPECT_EQ(QColor(row.disabled), palette.color(QPalette::Disabled, row.role)) << owner << " role " << row.role;
    }
}

QRgb grey(int v)
{
    return qRgb(v, v, v);
}

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

std::vector<QString> tabTexts(const QTabWidget* tabs)
{
    std::vector<QString> texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts.push_back(tabs->tabText(i));
    return texts;
}

} // namespace

// The charts of the pages read the program's options and database as they are built.
class MainWindowFormTest : public ::testing::Test
{
protected:
    void SetUp() override { test::chartDatabase(); }
};

TEST_F(MainWindowFormTest, NamesOnlyAnUnnamedWindow)
{
    {
        QMainWindow unnamed;
        Ui_MainWindow form;
        form.setupUi(&unnamed);
        EXPECT_EQ("MainWindow", unnamed.objectName());
    }
    QMainWindow named;
    named.setObjectName("DazorezClass");
    Ui_MainWindow form;
    form.setupUi(&named);
    EXPECT_EQ("DazorezClass", named.objectName());
}

TEST_F(MainWindowFormTest, FrameAfterSetUp)
{
    MainWindow window;
    EXPECT_EQ(QSize(1080, 795), window.size());
    EXPECT_EQ(QSize(16777215, 16777215), window.maximumSize());
    EXPECT_EQ(Qt::WindowModal, window.windowModality());
    EXPECT_TRUE(window.hasMouseTracking());
    EXPECT_EQ("Dazorez", window.windowTitle());
    EXPECT_EQ(window.centralwidget, window.centralWidget());
    EXPECT_EQ(window.statusbar, window.statusBar());
    EXPECT_EQ(window.menubar, window.menuBar());

    EXPECT_EQ(2, window.verticalLayout->spacing());
    EXPECT_EQ(QMargins(0, 3, 0, 0), window.verticalLayout->contentsMargins());
    ASSERT_EQ(2, window.verticalLayout->count());
    EXPECT_EQ(window.advertWidget, window.verticalLayout->itemAt(0)->widget());
    EXPECT_EQ(window.optionsTabWidget, window.verticalLayout->itemAt(1)->widget());
    EXPECT_EQ(QMargins(0, 0, 0, 0), window.gridLayout_13->contentsMargins());
    EXPECT_EQ(window.advertisementsWebView, window.gridLayout_13->itemAtPosition(0, 1)->widget());
    EXPECT_EQ(QSize(750, 100), window.advertisementsWebView->minimumSize());
    EXPECT_EQ(QSize(750, 100), window.advertisementsWebView->maximumSize());
    EXPECT_EQ(window.advertWidget, window.advertisementsWebView->parentWidget());

    // Black and white differ by one from the menu bar's own palette; each keeps its values.
    expectPalette(window.palette(),
                  {{QPalette::WindowText, grey(1), grey(159)},
                   {QPalette::Button, grey(239), grey(239)},
                   {QPalette::Light, grey(254), grey(254)},
                   {QPalette::Midlight, grey(226), grey(226)},
                   {QPalette::Dark, grey(159), grey(159)},
                   {QPalette::Mid, grey(159), grey(159)},
                   {QPalette::Text, grey(1), grey(159)},
                   {QPalette::BrightText, grey(254), grey(254)},
                   {QPalette::ButtonText, grey(1), grey(159)},
                   {QPalette::Base, grey(254), grey(233)},
                   {QPalette::Window, grey(233), grey(233)},
                   {QPalette::Shadow, grey(104), grey(104)},
                   {QPalette::AlternateBase, grey(245), grey(245)},
                   {QPalette::ToolTipBase, qRgb(254, 254, 219), qRgb(254, 254, 219)},
                   {QPalette::ToolTipText, grey(1), grey(1)}},
                  "window");
    expectPalette(window.menubar->palette(),
                  {{QPalette::WindowText, grey(0), grey(160)},
                   {QPalette::Button, grey(240), grey(240)},
                   {QPalette::Light, grey(255), grey(255)},
                   {QPalette::Midlight, grey(227), grey(227)},
                   {QPalette::Dark, grey(160), grey(160)},
                   {QPalette::Mid, grey(160), grey(160)},
                   {QPalette::Text, grey(0), grey(160)},
                   {QPalette::BrightText, grey(255), grey(255)},
                   {QPalette::ButtonText, grey(0), grey(160)},
                   {QPalette::Base, grey(255), grey(232)},
                   {QPalette::Window, grey(232), grey(232)},
                   {QPalette::Shadow, grey(105), grey(105)},
                   {QPalette::AlternateBase, grey(246), grey(246)},
                   {QPalette::ToolTipBase, qRgb(255, 255, 220), qRgb(255, 255, 220)},
                   {QPalette::ToolTipText, grey(0), grey(0)}},
                  "menu bar");
    // Selections take the program's readable colours: the frame sets none of its own.
    for (const QPalette& palette : {window.palette(), window.menubar->palette()}) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            EXPECT_FALSE(palette.isBrushSet(group, QPalette::Highlight)) << group;
            EXPECT_FALSE(palette.isBrushSet(group, QPalette::HighlightedText)) << group;
        }
    }
    EXPECT_EQ(QRect(0, 0, 1080, 21), window.menubar->geometry());
}

TEST_F(MainWindowFormTest, PagesInTabOrderWithTheChartPageCurrent)
{
    MainWindow window;
    const std::vector<std::pair<const char*, const char*>> pages = {
        {"optionsWelcomeTab", "Dazorez::WelcomeTab"},
        {"optionsQuotationsTab", "Dazorez::QuotationTab"},
        {"optionsTaTab", "Dazorez::TechnicalAnalysisTab"},
        {"optionsPortfolioTab", "Dazorez::PortfolioTab"},
        {"optionsBossaTab", "Dazorez::BossaTab"},
        {"optionsVirtualSETab", "QWidget"},
        {"optionsInformationTab", "Dazorez::InformationTab"},
        {"optionsAlertsSignalsTab", "Dazorez::AlertsSignalsTab"},
        {"optionsSearchTab", "Dazorez::SearchTab"},
        {"optionsCommunityTab", "Dazorez::CommunityTab"},
        {"optionsNoteTab", "Dazorez::NoteTab"},
        {"optionsBooksTab", "Dazorez::BooksTab"},
        {"optionsBrowserTab", "Dazorez::BrowserTab"},
    };
    ASSERT_EQ(static_cast<int>(pages.size()), window.optionsTabWidget->count());
    for (int i = 0; i < window.optionsTabWidget->count(); ++i) {
        EXPECT_EQ(pages[i].first, window.optionsTabWidget->widget(i)->objectName());
        EXPECT_STREQ(pages[i].second, window.optionsTabWidget->widget(i)->metaObject()->className());
    }
    EXPECT_EQ(window.optionsTaTab, window.optionsTabWidget->currentWidget());
    EXPECT_EQ(2, window.optionsTabWidget->currentIndex());
    EXPECT_EQ(QTabWidget::North, window.optionsTabWidget->tabPosition());
    EXPECT_FALSE(window.optionsTabWidget->tabsClosable());
    EXPECT_FALSE(window.optionsTabWidget->isMovable());
    EXPECT_TRUE(window.optionsTabWidget->hasMouseTracking());
    EXPECT_STREQ("OptionsTabWidget", window.optionsTabWidget->metaObject()->className());
    // The page forms are gathered into the window's: their widgets are the window's members.
    EXPECT_TRUE(window.optionsPortfolioTab->isAncestorOf(window.sharesInPortfolioTableWidget));
    EXPECT_EQ(window.optionsNoteTab, window.noteTextEdit->parentWidget());
    EXPECT_EQ(&window, window.noteTextEdit->window());
}

// The splitters draw their grips themselves: a style sheet on a splitter would put everything
// inside it under the style-sheet style, which made the window slow to build.
TEST_F(MainWindowFormTest, WidgetsInsideThePageSplittersKeepTheProgramStyle)
{
    MainWindow window;
    const QWidget* inside[] = {window.sharesListWidget, window.shareTaTabWidget, window.plotsFrame->parentWidget(),
                               window.widget_19};
    for (const QWidget* widget : inside)
        EXPECT_EQ(QApplication::style(), widget->style()) << widget->objectName().toStdString();
    for (const QSplitter* splitter : {window.taToolBarSplitter, window.taToolsSplitter, window.shareListSplitter,
                                      window.stockChartsSplitter, window.welcomeTabSplitter})
        EXPECT_TRUE(splitter->styleSheet().isEmpty()) << splitter->objectName().toStdString();
}

TEST_F(MainWindowFormTest, ActionsWithTheirTextsToolTipsAndShortcuts)
{
    struct Row {
        const char* name;
        const char* text;
        const char* toolTip;
        const char* shortcut;
        bool hidden;
    };
    const std::vector<Row> rows = {
        {"action_UpdateApp", "&Sprawdź dostępne aktualizacje...", "", "", true},
        {"action_About", "&O Dazorez...", "Podstawowe informacje o programie Dazorez", "", false},
        {"action_Exit", "Za&kończ", "", "Ctrl+Q", false},
        {"action_Options", "&Opcje...", "Ustaw opcje programu", "Ctrl+O", true},
        {"action_DazorezBarOptions", "Opcje DazorezBar...", "Ustaw opcje paska z notowaniami DazorezBar", "", false},
        {"action_ShowLogs", "Pokaż logi...", "", "Ctrl+L", false},
        {"action_Settings", "Ustawienia...", "", "", false},
        {"action_AddPortfolio", "Dodaj...", "", "", false},
        {"action_RemovePortfolio", "Usuń...", "", "", false},
        {"action_EditPortfolio", "Edytuj...", "", "", false},
        {"action_AddSharesSet", "Dodaj...", "", "", false},
        {"action_DeleteSharesSet", "Usuń...", "", "", false},
        {"action_EditSharesSetList", "Edytuj listę...", "Edytuj listę koszyków akcji (dodaj, usuń, zmień nazwę koszyka akcji)", "", false},
        {"actionLinia_trendu", "Linia trendu", "", "", false},
        {"actionLinia_pozioma", "Linia pozioma", "", "", false},
        {"actionLinia_pionowa", "Linia pionowa", "", "", false},
        {"actionPoziomy_Fibonacciego", "Poziomy Fibonacciego", "", "", false},
        {"actionStrza_ka_w_g_r", "Strzałka w górę", "", "", false},
        {"actionStrza_ka_w_d", "Strzałka w dół", "", "", false},
        {"actionNotatka", "Notatka", "", "", false},
        {"action4_tygodnie", "4 tygodnie (T4)", "", "", false},
        {"action3_miesi_ce", "3 miesiące (M3)", "", "", false},
        {"action6_miesi_cy_M6", "6 miesięcy (M6)", "", "", false},
        {"action1_rok", "1 rok (R1)", "", "", false},
        {"action5_lat", "5 lat (R5)", "", "", false},
        {"actionCa_y_wykres", "Cały wykres", "", "", false},
        {"action2_lata_R2", "2 lata (R2)", "", "", false},
        {"action3_lata_R3", "3 lata (R3)", "", "", false},
        {"action1_dzie", "1 dzień", "", "", false},
        {"action1_tydzie", "1 tydzień", "", "", false},
        {"action1_miesi_c", "1 miesiąc", "", "", false},
        {"action_Manual", "Instrukcja obsługi", "", "F1", false},
        {"action_Tutorial", "Pierwsze kroki", "", "", false},
        {"action_CreateAccount", "Utwórz konto Dazorez...", "", "", false},
        {"action_SaveChart", "Zapisz wykres...", "", "", false},
        {"action_ExportChartToFile", "Eksportuj wykres do pliku...", "", "", false},
        {"action_FullscreenMode", "Włącz/Wyłącz tryb pełnoekranowy", "", "F11", false},
        {"action_CleanUpDatabase", "Porządkowanei bazy danych...", "", "", false},
        {"action_EnableDisableDazorezBar", "Włącz/Wyłącz DazorezBar", "", "", false},
        {"action_SwitchOfflineOnlineMode", "Przełącz w tryb offline", "", "", false},
        {"action_WorkspaceSettings", "Konfiguruj...", "", "", false},
        {"action_ExportWorkspace", "Eksportuj...", "", "", false},
        {"action_ImportWorkspace", "Importuj...", "", "", false},
        {"action_EditPortfoliosList", "Edytuj listę...", "Edytuj listę portfeli (dodaj, usuń, zmień nazwę portfela)", "", false},
        {"action_TaxWizard", "Rozliczenie podatku (PIT-38)...", "", "", false},
        {"actionImportuj_dane_z_wersji_Tarn_Edition", "Importuj dane z wersji Tarn Edition...", "", "", false},
        {"action_ExportData", "Eksportuj dane...", "", "", false},
        {"action_ImportData", "Importuj dane...", "", "", false},
        {"action_DownloadAllDataForTA", "Pobierz wszystkie dane dla AT", "", "", false},
    };
    MainWindow window;
    std::vector<QString> actionNames;
    for (QAction* action : window.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
        if (!action->objectName().isEmpty())
            actionNames.push_back(action->objectName());
    ASSERT_EQ(rows.size(), actionNames.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(row.name, actionNames[i]) << "creation order";
        QAction* action = window.findChild<QAction*>(row.name, Qt::FindDirectChildrenOnly);
        ASSERT_NE(nullptr, action) << row.name;
        EXPECT_EQ(text(row.text), action->text()) << row.name;
        if (*row.toolTip) {
            EXPECT_EQ(text(row.toolTip), action->toolTip()) << row.name;
        }
        EXPECT_EQ(QKeySequence(row.shortcut), action->shortcut()) << row.name;
        EXPECT_EQ(row.hidden, !action->isVisible()) << row.name;
        EXPECT_FALSE(action->isCheckable()) << row.name;
        EXPECT_TRUE(action->icon().isNull()) << row.name;
        // Qt reports a hidden action as disabled; the form disables none itself.
        EXPECT_TRUE(row.hidden || action->isEnabled()) << row.name;
    }
}

namespace {

// What the menu shows, as Qt lays it out: entries that take room on the open menu, "-" for a
// separator, a submenu by its title.
std::vector<QString> shownEntries(QMenu* menu)
{
    menu->popup(QPoint(0, 0));
    QTest::qWait(50);
    std::vector<QString> entries;
    for (QAction* action : menu->actions()) {
        if (menu->actionGeometry(action).isEmpty())
            continue;
        entries.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    menu->hide();
    return entries;
}

std::vector<QString> texts(std::initializer_list<const char*> utf8)
{
    std::vector<QString> result;
    for (const char* item : utf8)
        result.push_back(text(item));
    return result;
}

} // namespace

class MainWindowMenusTest : public MainWindowFixture
{
};

TEST_F(MainWindowMenusTest, WhatTheUserSeesOnceTheWindowIsInitialised)
{
    std::unique_ptr<RecordingWindow> window = initializedWindow();
    window->show();

    std::vector<QString> titles;
    for (QAction* action : window->menubar->actions())
        titles.push_back(action->text());
    EXPECT_EQ(texts({"&Plik", "Portfele", "Koszyki", "&Narzędzia", "&Pomoc"}), titles);

    const std::vector<std::pair<QMenu*, std::vector<QString>>> menus = {
        {window->menu_Plik, texts({"Przełącz w tryb offline", "-", "Za&kończ"})},
        {window->menu_Portfolio, texts({"Edytuj listę..."})},
        {window->menu_Sets, texts({"Edytuj listę..."})},
        {window->menu_Tools,
         texts({"Pokaż logi...", "Pobierz wszystkie dane dla AT", "-", "Włącz/Wyłącz tryb pełnoekranowy",
                "Utwórz konto Dazorez...", "-", "Włącz/Wyłącz DazorezBar", "Opcje DazorezBar...", "-",
                "Import/Eksport danych", "-", "Ustawienia..."})},
        {window->menu_ImportExsportData, texts({"Eksportuj dane...", "Importuj dane..."})},
        {window->menu_Help, texts({"Instrukcja obsługi", "Pierwsze kroki", "-", "&O Dazorez..."})},
    };
    for (const auto& menu : menus)
        EXPECT_EQ(menu.second, shownEntries(menu.first)) << menu.first->objectName().toStdString();

    // The two list editors are told apart by their tool tips.
    EXPECT_NE(window->action_EditSharesSetList->toolTip(), window->action_EditPortfoliosList->toolTip());
    EXPECT_TRUE(window->menu_Sets->isEnabled());
    EXPECT_FALSE(window->menu_Sets->isTearOffEnabled());

    // Left for a look: the window with the tools menu open.
    window->menu_Tools->popup(window->mapToGlobal(QPoint(120, 21)));
    QTest::qWait(200);
    window->screen()->grabWindow(0).save(QStringLiteral(DZ_TEST_BINARY_DIR "/main_window_tools_menu.png"));
    window->menu_Tools->hide();
}

TEST_F(MainWindowMenusTest, TabsOnceTheWindowIsInitialised)
{
    std::unique_ptr<RecordingWindow> window = initializedWindow();
    // The broker page's tab shows its icon in place of the form's text.
    EXPECT_EQ(texts({"Dazorez", "&Notowania", "&Analiza Techniczna", "&Portfel", "", "&Informacje",
                     "Sygnały/Alerty", "&Szukaj", "Sp&ołeczność", "Notatki", "&Przeglądarka"}),
              tabTexts(window->optionsTabWidget));
    EXPECT_EQ(window->optionsTaTab, window->optionsTabWidget->currentWidget());
    // Built, never shown, alive with the window.
    EXPECT_EQ(-1, window->optionsTabWidget->indexOf(window->optionsBooksTab));
    EXPECT_EQ(-1, window->optionsTabWidget->indexOf(window->optionsVirtualSETab));
    EXPECT_EQ("optionsBooksTab", window->optionsBooksTab->objectName());
    EXPECT_EQ("optionsVirtualSETab", window->optionsVirtualSETab->objectName());
    EXPECT_EQ(QSize(40, 16), window->optionsTabWidget->iconSize());
    EXPECT_TRUE(window->advertWidget->isHidden());
    EXPECT_FALSE(window->action_CleanUpDatabase->isVisible());
    EXPECT_FALSE(window->action_TaxWizard->isVisible());
    EXPECT_FALSE(window->menu_Workspace->menuAction()->isVisible());
}
