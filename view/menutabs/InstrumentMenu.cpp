#include "view/menutabs/InstrumentMenu.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "utilities/ApplicationStatus.h"
#include "view/MainWindow.h"
#include "view/menutabs/PortfolioTab.h"
#include "view/widgets/LazyFileIcon.h"
#include "view/widgets/MnemonicText.h"

#include <QAction>
#include <QMenu>
#include <QSignalMapper>

#include <tuple>
#include <utility>

namespace Dazorez {

namespace {

const char* const SetIcon = "data/images/set_icon.png";
const char* const PortfolioIcon = "data/images/portfolio_icon.png";

void noteActivity()
{
    ApplicationStatus::instance()->setUserActivity();
}

// The main window that holds the table; the program's window for a table outside it.
MainWindow* windowOf(QWidget* table)
{
    if (auto* window = qobject_cast<MainWindow*>(table->window()))
        return window;
    return MainWindow::instance().get();
}

QAction* makeAction(QWidget* table, const QIcon& icon, std::function<void()> command)
{
    auto* action = new QAction(icon, QString(), table);
    if (command)
        QObject::connect(action, &QAction::triggered, table, std::move(command));
    return action;
}

// A submenu with a mapper that hands the chosen group's internal name to the command.
std::pair<QMenu*, QSignalMapper*> makeGroupMenu(QWidget* table, const char* icon,
                                                std::function<void(const std::string&)> command)
{
    auto* menu = new QMenu(table);
    menu->setIcon(lazyFileIcon(icon));
    auto* mapper = new QSignalMapper(table);
    if (command)
        QObject::connect(mapper, &QSignalMapper::mappedString, table,
                         [command = std::move(command)](const QString& group) { command(group.toStdString()); });
    return {menu, mapper};
}

} // namespace

InstrumentMenu createInstrumentMenu(QWidget* table, unsigned parts, const QIcon& plotIcon,
                                    std::function<MenuInstrument()> selected)
{
    // Without a selection to act on the table connects the entries itself.
    const auto run = [&selected](void (*command)(const MenuInstrument&)) -> std::function<void()> {
        if (!selected)
            return {};
        return [selected, command] { command(selected()); };
    };
    const auto runOnTable = [&selected, table](void (*command)(QWidget*, const MenuInstrument&)) -> std::function<void()> {
        if (!selected)
            return {};
        return [selected, command, table] { command(table, selected()); };
    };
    const auto runOnGroup =
        [&selected](void (*command)(const std::string&, const MenuInstrument&)) -> std::function<void(const std::string&)> {
        if (!selected)
            return {};
        return [selected, command](const std::string& group) { command(group, selected()); };
    };
    const auto runOnPortfolio = [&selected, table](void (*command)(QWidget*, const std::string&, const MenuInstrument&))
        -> std::function<void(const std::string&)> {
        if (!selected)
            return {};
        return [selected, command, table](const std::string& group) { command(table, group, selected()); };
    };

    InstrumentMenu menu;
    menu.addToWatch = makeAction(table, lazyFileIcon("data/images/add_to_watchlist_icon.png"),
                                 run(&InstrumentCommands::addToWatch));
    menu.removeFromWatch = makeAction(table, lazyFileIcon("data/images/remove_from_watchlist_icon.png"),
                                      run(&InstrumentCommands::removeFromWatch));
    std::tie(menu.addToSet, menu.addToSetMapper) =
        makeGroupMenu(table, "data/images/add_to_set_icon.png", runOnGroup(&InstrumentCommands::addToSet));
    std::tie(menu.removeFromSet, menu.removeFromSetMapper) =
        makeGroupMenu(table, "data/images/remove_from_set_icon.png", runOnGroup(&InstrumentCommands::removeFromSet));
    if (parts & MoveToSetPart)
        menu.moveToSet = makeAction(table, lazyFileIcon("data/images/move_to_set_icon.png"),
                                    runOnTable(&InstrumentCommands::moveToSet));
    if (parts & PortfolioParts) {
        std::tie(menu.addToPortfolio, menu.addToPortfolioMapper) =
            makeGroupMenu(table, "data/images/add_to_portfolio_icon.png",
                          runOnPortfolio(&InstrumentCommands::addToPortfolio));
        std::tie(menu.removeFromPortfolio, menu.removeFromPortfolioMapper) =
            makeGroupMenu(table, "data/images/remove_from_portfolio_icon.png",
                          runOnPortfolio(&InstrumentCommands::removeFromPortfolio));
    }
    if (parts & MoveToPortfolioPart)
        menu.moveToPortfolio = makeAction(table, lazyFileIcon("data/images/move_to_portfolio_icon.png"),
                                          runOnTable(&InstrumentCommands::moveToPortfolio));
    if (parts & TechnicalAnalysisPart)
        menu.technicalAnalysis = makeAction(table, plotIcon, {});
    if (parts & InformationPart)
        menu.information = makeAction(table, lazyFileIcon("data/images/information_icon.png"), {});
    return menu;
}

void addGroupEntry(QMenu& submenu, QSignalMapper& mapper, const DataRow& group, const char* icon)
{
    auto* entry = new QAction(lazyFileIcon(icon), mnemonicSafe(QString::fromStdString(group["display_name"])), &submenu);
    QObject::connect(entry, &QAction::triggered, &mapper, qOverload<>(&QSignalMapper::map));
    submenu.addAction(entry);
    mapper.setMapping(entry, QString::fromStdString(group["name"]));
}

void fillInstrumentMenu(QMenu& menu, const InstrumentMenu& parts, const MenuInstrument& i,
                        const InstrumentMenuOpening& opening)
{
    QuotationDataServer& db = *QuotationDataServer::instance();
    const QString name = mnemonicSafe(QString::fromStdString(i.name));
    const QString listed = opening.listedName.isEmpty() ? name : mnemonicSafe(opening.listedName);

    bool inSomeSet = db.isInWatchList(i.name, i.ticker, i.source);
    if (inSomeSet) {
        parts.removeFromWatch->setText(QString::fromUtf8("Usuń ") + listed + " z obserwowanych");
        menu.addAction(parts.removeFromWatch);
    } else {
        parts.addToWatch->setText("Dodaj " + listed + " do obserwowanych");
        menu.addAction(parts.addToWatch);
    }

    const DataTablePtr sets = db.getSets();
    parts.addToSet->clear();
    parts.addToSet->setTitle("Dodaj " + name + " do koszyka");
    parts.removeFromSet->clear();
    parts.removeFromSet->setTitle(QString::fromUtf8("Usuń ") + name + " z koszyka");
    int addable = 0;
    int removable = 0;
    for (int r = 0; r < sets->size(); ++r) {
        const DataRow& set = *sets->row(r);
        const bool watch = set["name"] == "#watch";
        if (db.isInSet(set["name"], i.name, i.ticker, i.source)) {
            addGroupEntry(*parts.removeFromSet, *parts.removeFromSetMapper, set, SetIcon);
            removable += watch ? 0 : 1;
            inSomeSet = true;
        } else {
            addGroupEntry(*parts.addToSet, *parts.addToSetMapper, set, SetIcon);
            addable += watch ? 0 : 1;
        }
    }
    // The watch list has its own entry: it alone does not bring the submenus in.
    if (addable > 0) {
        if (opening.separatorBeforeSets)
            menu.addSeparator();
        menu.addMenu(parts.addToSet);
    }
    if (removable > 0)
        menu.addMenu(parts.removeFromSet);
    if (parts.moveToSet) {
        parts.moveToSet->setText(QString::fromUtf8("Przenieś ") + name + " do innego koszyka");
        if (inSomeSet)
            menu.addAction(parts.moveToSet);
    }

    if (parts.addToPortfolio) {
        parts.addToPortfolio->clear();
        parts.addToPortfolio->setTitle("Dodaj " + name + " do portfela");
        parts.removeFromPortfolio->clear();
        parts.removeFromPortfolio->setTitle(QString::fromUtf8("Usuń ") + name + " z portfela");
        bool portfolioAddable = false;
        bool inSomePortfolio = false;
        if (opening.portfolios) {
            const DataTablePtr portfolios = db.getPortfolios();
            for (int r = 0; r < portfolios->size(); ++r) {
                const DataRow& portfolio = *portfolios->row(r);
                if (db.isInPortfolio(portfolio["name"], i.name, i.ticker, i.source)) {
                    addGroupEntry(*parts.removeFromPortfolio, *parts.removeFromPortfolioMapper, portfolio,
                                  PortfolioIcon);
                    inSomePortfolio = true;
                } else {
                    addGroupEntry(*parts.addToPortfolio, *parts.addToPortfolioMapper, portfolio, PortfolioIcon);
                    portfolioAddable = true;
                }
            }
        }
        if (portfolioAddable) {
            menu.addSeparator();
            menu.addMenu(parts.addToPortfolio);
        }
        if (inSomePortfolio)
            menu.addMenu(parts.removeFromPortfolio);
        if (parts.moveToPortfolio) {
            parts.moveToPortfolio->setText(QString::fromUtf8("Przenieś ") + name + " do innego portfela");
            if (inSomePortfolio && opening.moveToPortfolio)
                menu.addAction(parts.moveToPortfolio);
        }
    }

    if (parts.technicalAnalysis) {
        menu.addSeparator();
        parts.technicalAnalysis->setText("Przejdź do analizy technicznej " + name);
        menu.addAction(parts.technicalAnalysis);
    }
    // Only listed shares and NewConnect shares have company information.
    const InstrumentKind* kind = InstrumentKind::fromSource(i.source);
    if (parts.information && kind && kind->hasCompanyNews() && !kind->isArchived(db, i.name, i.ticker)) {
        menu.addSeparator();
        parts.information->setText(QString::fromUtf8("Informacje o spółce ") + name);
        menu.addAction(parts.information);
    }
}

namespace InstrumentCommands {

void addToWatch(const MenuInstrument& i)
{
    QuotationDataServer::instance()->addToWatchList(i.name, i.ticker, i.source);
    noteActivity();
}

void removeFromWatch(const MenuInstrument& i)
{
    QuotationDataServer::instance()->removeFromWatchList(i.name, i.ticker, i.source);
    noteActivity();
}

void addToSet(const std::string& set, const MenuInstrument& i)
{
    // Published, so that the set's views reload.
    QuotationDataServer::instance()->addToSet(set, i.name, i.ticker, i.source, true);
    noteActivity();
}

void removeFromSet(const std::string& set, const MenuInstrument& i)
{
    QuotationDataServer::instance()->removeFromSet(set, i.name, i.ticker, i.source);
    noteActivity();
}

void moveToSet(QWidget* table, const MenuInstrument& i)
{
    MainWindow* window = windowOf(table);
    window->setInstrumentToMove(i.name, i.ticker, i.source);
    window->moveToSet();
    noteActivity();
}

void addToPortfolio(QWidget* table, const std::string& portfolio, const MenuInstrument& i)
{
    windowOf(table)->optionsPortfolioTab->showAddToPortfolioDialogFor(portfolio, i.name, i.ticker, i.source, true);
    noteActivity();
}

void removeFromPortfolio(QWidget* table, const std::string& portfolio, const MenuInstrument& i)
{
    windowOf(table)->optionsPortfolioTab->showRemoveFromPortfolioDialogFor(portfolio, i.name, i.ticker, i.source, true);
    noteActivity();
}

void moveToPortfolio(QWidget* table, const MenuInstrument& i)
{
    windowOf(table)->optionsPortfolioTab->showMoveToPortfolioDialogFor(i.name, i.ticker, i.source);
    noteActivity();
}

} // namespace InstrumentCommands

} // namespace Dazorez
