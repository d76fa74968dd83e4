#pragma once

#include <QString>

#include <functional>
#include <string>

class DataRow;
class QAction;
class QIcon;
class QMenu;
class QSignalMapper;
class QWidget;

namespace Dazorez {

// The instrument a context menu was opened on.
struct MenuInstrument {
    std::string name;
    std::string ticker;
    std::string source;
};

// The kept entries and submenus of an instrument's context menu, as the quotation tables, the
// search results and the technical analysis list and chart offer it: the watch list, the sets and
// the portfolios of the instrument, the move commands, its chart and its company information. A
// part left null is one the menu does not offer.
struct InstrumentMenu {
    QAction* addToWatch = nullptr;
    QAction* removeFromWatch = nullptr;
    QMenu* addToSet = nullptr;
    QSignalMapper* addToSetMapper = nullptr;
    QMenu* removeFromSet = nullptr;
    QSignalMapper* removeFromSetMapper = nullptr;
    QAction* moveToSet = nullptr;
    QMenu* addToPortfolio = nullptr;
    QSignalMapper* addToPortfolioMapper = nullptr;
    QMenu* removeFromPortfolio = nullptr;
    QSignalMapper* removeFromPortfolioMapper = nullptr;
    QAction* moveToPortfolio = nullptr;
    QAction* technicalAnalysis = nullptr;
    QAction* information = nullptr;
};

// The parts a table asks createInstrumentMenu for; the watch list and the sets are always made.
enum InstrumentMenuPart : unsigned {
    MoveToSetPart = 1,
    PortfolioParts = 2,       // the two portfolio submenus
    MoveToPortfolioPart = 4,
    TechnicalAnalysisPart = 8,
    InformationPart = 16,
};

// Makes the parts, owned by the table and with their icons. The watch, set, portfolio and move
// entries run the commands below on the instrument `selected` names when they are triggered; the
// chart and information entries are the table's to connect.
InstrumentMenu createInstrumentMenu(QWidget* table, unsigned parts, const QIcon& plotIcon,
                                    std::function<MenuInstrument()> selected);

// How one opening of the menu differs between the tables.
struct InstrumentMenuOpening {
    // The name the watch-list entries give; empty for the instrument's own name.
    QString listedName;
    bool separatorBeforeSets = true;
    // Whether the table offers this instrument's portfolios, and moving it between them.
    bool portfolios = false;
    bool moveToPortfolio = false;
};

// Fills the menu with the offered parts for the instrument: "Dodaj … do obserwowanych" or "Usuń …
// z obserwowanych", the set submenus (the watch list alone brings them in only for removal), moving
// between sets when the instrument is in one, the portfolio submenus and moving between portfolios,
// the chart, and the company information of a listed share or NewConnect share.
void fillInstrumentMenu(QMenu& menu, const InstrumentMenu& parts, const MenuInstrument& i,
                        const InstrumentMenuOpening& opening);

// One entry per group of a submenu, the group's internal name mapped to it; the submenu owns the
// entries, so emptying it deletes the previous ones.
void addGroupEntry(QMenu& submenu, QSignalMapper& mapper, const DataRow& group, const char* icon);

// What the entries do, for the instrument given; each marks user activity. The dialogs are those
// of the main window that holds the table (the program's window for a table outside it).
namespace InstrumentCommands {
void addToWatch(const MenuInstrument& i);
void removeFromWatch(const MenuInstrument& i);
void addToSet(const std::string& set, const MenuInstrument& i);
void removeFromSet(const std::string& set, const MenuInstrument& i);
void moveToSet(QWidget* table, const MenuInstrument& i);
void addToPortfolio(QWidget* table, const std::string& portfolio, const MenuInstrument& i);
void removeFromPortfolio(QWidget* table, const std::string& portfolio, const MenuInstrument& i);
void moveToPortfolio(QWidget* table, const MenuInstrument& i);
} // namespace InstrumentCommands

} // namespace Dazorez
