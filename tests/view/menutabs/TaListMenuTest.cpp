// The instrument list's context menu on the chart page, over a real database:
// its entries and their order for each kind of instrument, and the clicked
// instrument reaching the commands.

#include "TaMenuFixture.h"

#include <algorithm>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

using TaListMenu = TaMenuFixture;

TEST_F(TaListMenu, EntriesFollowWatchSetPortfolioAndNewsMembership)
{
    const std::string banki = makeSet("Menu Banki");
    makeSet("Menu Paliwa");
    const std::string pension = makePortfolio("Menu Emerytalny");
    _Data->addInstrument("shrs", "LMWATCHED", "LMW");
    _Data->addInstrument("shrs", "LMINSET", "LMS");
    _Data->addInstrument("shrs", "LMOLD", "LMO", true);
    _Data->addInstrument("inds", "LMINDEX");
    _Data->addInstrument("futr", "LMFW20", "");
    _Database->addToWatchList("LMWATCHED", "LMW", "shrs");
    _Database->addToSet(banki, "LMINSET", "LMS", "shrs", false);
    hold(pension, "LMINSET", "LMS", "shrs");

    struct Case {
        const char* filter;
        std::string name, ticker, source;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        // Only on the watch list: the watch list has entries of its own, so no
        // removal submenu,
        // but the instrument can be moved.
        {"Akcje",
         "LMWATCHED",
         "LMW",
         "shrs",
         {"Usuń LMWATCHED z obserwowanych", "-",
          "Dodaj LMWATCHED do koszyka {Menu Banki, Menu Paliwa, Szybkie "
          "zlecenia}",
          "Przenieś LMWATCHED do innego koszyka", "-",
          "Dodaj LMWATCHED do portfela {Bossa - Akcje, Domyślny, Menu "
          "Emerytalny}",
          "-", "Informacje o spółce LMWATCHED", "-", "Aktualizuj wykres"}},
        {"Akcje",
         "LMINSET",
         "LMS",
         "shrs",
         {"Dodaj LMINSET do obserwowanych", "-",
          "Dodaj LMINSET do koszyka {Menu Paliwa, Obserwowane, Szybkie zlecenia}",
          "Usuń LMINSET z koszyka {Menu Banki}", "Przenieś LMINSET do innego koszyka", "-",
          "Dodaj LMINSET do portfela {Bossa - Akcje, Domyślny}", "Usuń LMINSET z portfela {Menu Emerytalny}",
          "Przenieś LMINSET do innego portfela", "-", "Informacje o spółce LMINSET", "-", "Aktualizuj wykres"}},
        // Archived shares have no news.
        {"Akcje",
         "LMOLD",
         "LMO",
         "shrs",
         {"Dodaj LMOLD do obserwowanych", "-",
          "Dodaj LMOLD do koszyka {Menu Banki, Menu Paliwa, Obserwowane, Szybkie "
          "zlecenia}",
          "-", "Dodaj LMOLD do portfela {Bossa - Akcje, Domyślny, Menu Emerytalny}", "-", "Aktualizuj wykres"}},
        // Indices and futures: neither portfolios nor news.
        {"Indeksy",
         "LMINDEX",
         "",
         "inds",
         {"Dodaj LMINDEX do obserwowanych", "-",
          "Dodaj LMINDEX do koszyka {Menu Banki, Menu Paliwa, Obserwowane, "
          "Szybkie zlecenia}",
          "-", "Aktualizuj wykres"}},
        {"Kontrakty",
         "LMFW20",
         "",
         "futr",
         {"Dodaj LMFW20 do obserwowanych", "-",
          "Dodaj LMFW20 do koszyka {Menu Banki, Menu Paliwa, Obserwowane, "
          "Szybkie zlecenia}",
          "-", "Aktualizuj wykres"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The source comes from the filter, whatever the item says.
        std::unique_ptr<QMenu> menu = menuFor(show(c.filter, c.name, c.ticker, "etf"));
        ASSERT_NE(nullptr, menu);
        EXPECT_EQ(c.expected, describe(*menu));
    }
}

TEST_F(TaListMenu, GroupViewsTakeTheKindFromTheClickedItemAndCommandsActOnIt)
{
    const std::string pension = makePortfolio("Menu Akcyjny");
    _Data->addInstrument("ncon", "LMNC", "LMN");
    hold(pension, "LMNC", "LMN", "ncon");

    std::unique_ptr<QMenu> menu = menuFor(show("Portfele", "LMNC", "LMN", "ncon"));
    ASSERT_NE(nullptr, menu);
    const std::vector<std::string> entries = describe(*menu);
    // Held and a listed NewConnect share: removal from the portfolio, moving and
    // news.
    EXPECT_NE(entries.end(), std::find(entries.begin(), entries.end(), "Usuń LMNC z portfela {Menu Akcyjny}"));
    EXPECT_NE(entries.end(), std::find(entries.begin(), entries.end(), "Informacje o spółce LMNC"));
    EXPECT_EQ("Dodaj LMNC do obserwowanych", entries.front());

    // The commands act on the clicked instrument with its own kind.
    menu->actions().front()->trigger();
    EXPECT_TRUE(_Database->isInWatchList("LMNC", "LMN", "ncon"));
    const std::string set = makeSet("Menu Rolne");
    menu = menuFor(show("Portfele", "LMNC", "LMN", "ncon"));
    QAction* toSet = entryOf(*menu, "Dodaj LMNC do koszyka", "Menu Rolne");
    ASSERT_NE(nullptr, toSet);
    toSet->trigger();
    EXPECT_TRUE(_Database->isInSet(set, "LMNC", "LMN", "ncon"));
}

TEST_F(TaListMenu, EveryOpeningLeavesOneEntryPerGroup)
{
    makeSet("Menu Media");
    _Data->addInstrument("shrs", "LMAGAIN", "LMA");
    for (int opening = 0; opening < 3; ++opening)
        menuFor(show("Akcje", "LMAGAIN", "LMA", "shrs"));
    std::unique_ptr<QMenu> menu = menuFor(show("Akcje", "LMAGAIN", "LMA", "shrs"));
    int media = 0;
    for (QAction* action : menu->actions())
        if (action->menu())
            for (QAction* entry : action->menu()->actions())
                media += entry->text() == "Menu Media";
    EXPECT_EQ(1, media);
}

TEST_F(TaListMenu, NoItemNoMenu) { EXPECT_EQ(nullptr, menuFor(nullptr)); }

} // namespace

// A name with "&" reads as written in the menu's entries and submenus, and in the chart's tab.
TEST_F(TaListMenu, NamesWithAmpersandsReadAsWritten)
{
    const std::string set = makeSet("Menu A&B");
    const std::string name = "DOM & \"OGRÓD\"";
    _Data->addInstrument("shrs", name, "DOMO");
    _Database->addToSet(set, name, "DOMO", "shrs", false);
    std::unique_ptr<QMenu> menu = menuFor(show("Akcje", name, "DOMO", "shrs"));
    ASSERT_NE(nullptr, menu);
    std::vector<std::string> shown;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        EXPECT_TRUE(QKeySequence::mnemonic(action->text()).isEmpty()) << action->text().toStdString();
        shown.push_back(action->iconText().toStdString());
        if (QMenu* submenu = action->menu())
            for (QAction* entry : submenu->actions())
                if (entry->iconText() == QString::fromUtf8("Menu A&B"))
                    shown.push_back("  " + entry->iconText().toStdString());
    }
    EXPECT_EQ((std::vector<std::string>{"Dodaj DOM & \"OGRÓD\" do obserwowanych",
                                        "Dodaj DOM & \"OGRÓD\" do koszyka",
                                        "Usuń DOM & \"OGRÓD\" z koszyka", "  Menu A&B",
                                        "Przenieś DOM & \"OGRÓD\" do innego koszyka",
                                        "Dodaj DOM & \"OGRÓD\" do portfela",
                                        "Informacje o spółce DOM & \"OGRÓD\"", "Aktualizuj wykres"}),
              shown);

    w().intervalDPushButton->setChecked(true);
    w().setStockTabLabel(0, QString::fromStdString(name));
    const QString tab = w().shareTaTabWidget->tabText(0);
    EXPECT_EQ(QString::fromUtf8("DOM && \"OGRÓD\" [Dzień]"), tab);
    EXPECT_TRUE(QKeySequence::mnemonic(tab).isEmpty());
}
