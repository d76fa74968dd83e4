// The context menus of the quotation tables and the click on a row's plot icon: the watch list,
// sets and portfolios of the row's instrument, its chart and its company information.

#include "view/menutabs/QuotationTableMenus.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "utilities/ApplicationStatus.h"
#include "view/MainWindow.h"
#include "view/menutabs/FuturesQuotationTableWidget.h"
#include "view/menutabs/IndicesQuotationTableView.h"
#include "view/menutabs/PortfolioTab.h"
#include "view/menutabs/QuotationTableView.h"
#include "view/menutabs/QuotationTableWidgetItem.h"
#include "view/widgets/LazyFileIcon.h"
#include "view/widgets/MnemonicText.h"

#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalMapper>

namespace Dazorez {

namespace {

QuotationMenuRunner& menuRunner()
{
    static QuotationMenuRunner runner;
    return runner;
}

void noteMenuActivity()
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

// The row of the table's data behind a cell's row: the index kept by the row's first (plot-icon)
// cell; -1 for a row without one or a stale index.
int dataRowOf(const QTableWidget& table, const DataTablePtr& data, int row)
{
    const auto* first = dynamic_cast<const QuotationTableWidgetItem*>(table.item(row, 0));
    if (!first || first->_RowIndex < 0 || !data || first->_RowIndex >= data->size())
        return -1;
    return first->_RowIndex;
}

// The data row of the cell under a point of the viewport; -1 where there is none.
int dataRowAt(const QTableWidget& table, const DataTablePtr& data, const QPoint& position)
{
    const QTableWidgetItem* cell = table.itemAt(position);
    return cell ? dataRowOf(table, data, cell->row()) : -1;
}

} // namespace

void runQuotationMenu(QMenu& menu)
{
    if (menuRunner())
        menuRunner()(menu);
    else
        menu.exec(QCursor::pos());
}

void addGroupEntry(QMenu& submenu, QSignalMapper& mapper, const DataRow& group, const char* icon)
{
    auto* entry = new QAction(lazyFileIcon(icon), mnemonicSafe(QString::fromStdString(group["display_name"])), &submenu);
    QObject::connect(entry, &QAction::triggered, &mapper, qOverload<>(&QSignalMapper::map));
    submenu.addAction(entry);
    mapper.setMapping(entry, QString::fromStdString(group["name"]));
}

bool addWatchAndSetItems(QMenu& menu, const WatchAndSetMenus& parts, const MenuInstrument& i, bool separatorBeforeSets)
{
    QuotationDataServer& db = *QuotationDataServer::instance();
    const QString name = mnemonicSafe(QString::fromStdString(i.name));
    bool inSomeSet = db.isInWatchList(i.name, i.ticker, i.source);
    if (inSomeSet) {
        parts.removeFromWatch->setText("Usuń " + name + " z obserwowanych");
        menu.addAction(parts.removeFromWatch);
    } else {
        parts.addToWatch->setText("Dodaj " + name + " do obserwowanych");
        menu.addAction(parts.addToWatch);
    }

    const DataTablePtr sets = db.getSets();
    parts.addToSet->clear();
    parts.addToSet->setTitle("Dodaj " + name + " do koszyka");
    parts.removeFromSet->clear();
    parts.removeFromSet->setTitle("Usuń " + name + " z koszyka");
    int addable = 0;
    int removable = 0;
    for (int r = 0; r < sets->size(); ++r) {
        const DataRow& set = *sets->row(r);
        const bool watch = set["name"] == "#watch";
        if (db.isInSet(set["name"], i.name, i.ticker, i.source)) {
            addGroupEntry(*parts.removeFromSet, *parts.removeFromSetMapper, set, "data/images/set_icon.png");
            removable += watch ? 0 : 1;
            inSomeSet = true;
        } else {
            addGroupEntry(*parts.addToSet, *parts.addToSetMapper, set, "data/images/set_icon.png");
            addable += watch ? 0 : 1;
        }
    }
    // The watch list has its own entry: it alone does not bring the submenus in.
    if (addable > 0) {
        if (separatorBeforeSets)
            menu.addSeparator();
        menu.addMenu(parts.addToSet);
    }
    if (removable > 0)
        menu.addMenu(parts.removeFromSet);
    return inSomeSet;
}

void setQuotationMenuRunner(QuotationMenuRunner runner)
{
    menuRunner() = std::move(runner);
}

void QuotationTableView::quotationTableContextMenu(QPoint position)
{
    const int dataRow = dataRowAt(*this, _TableData, position);
    if (dataRow >= 0) {
        const DataRow& row = *_TableData->row(dataRow);
        _SelectedName = row["name"];
        _SelectedTicker = row["ticker"];
        _SelectedSource = row["source"];
        const MenuInstrument i{_SelectedName, _SelectedTicker, _SelectedSource};
        const QString name = mnemonicSafe(QString::fromStdString(i.name));
        QuotationDataServer& db = *QuotationDataServer::instance();

        QMenu menu(this);
        const bool inSomeSet = addWatchAndSetItems(
            menu,
            {_AddToWatchAction, _RemoveFromWatchAction, _AddToSetMenu, _AddToSetMapper, _RemoveFromSetMenu,
             _RemoveFromSetMapper},
            i, true);
        _MoveToSetAction->setText("Przenieś " + name + " do innego koszyka");
        if (inSomeSet)
            menu.addAction(_MoveToSetAction);

        _AddToPortfolioMenu->clear();
        _AddToPortfolioMenu->setTitle("Dodaj " + name + " do portfela");
        _RemoveFromPortfolioMenu->clear();
        _RemoveFromPortfolioMenu->setTitle("Usuń " + name + " z portfela");
        bool addable = false;
        bool inSomePortfolio = false;
        const InstrumentKind* kind = InstrumentKind::fromSource(i.source);
        if (!kind || kind->id() != InstrumentKind::Indices) {
            const DataTablePtr portfolios = db.getPortfolios();
            for (int r = 0; r < portfolios->size(); ++r) {
                const DataRow& portfolio = *portfolios->row(r);
                if (db.isInPortfolio(portfolio["name"], i.name, i.ticker, i.source)) {
                    addGroupEntry(*_RemoveFromPortfolioMenu, *_RemoveFromPortfolioMapper, portfolio,
                                  "data/images/portfolio_icon.png");
                    inSomePortfolio = true;
                } else {
                    addGroupEntry(*_AddToPortfolioMenu, *_AddToPortfolioMapper, portfolio,
                                  "data/images/portfolio_icon.png");
                    addable = true;
                }
            }
        }
        if (addable) {
            menu.addSeparator();
            menu.addMenu(_AddToPortfolioMenu);
        }
        if (inSomePortfolio)
            menu.addMenu(_RemoveFromPortfolioMenu);
        _MoveToPortfolioAction->setText("Przenieś " + name + " do innego portfela");
        if (inSomePortfolio && kind && kind->hasTicker())
            menu.addAction(_MoveToPortfolioAction);

        menu.addSeparator();
        _TechnicalAnalysisAction->setText("Przejdź do analizy technicznej " + name);
        menu.addAction(_TechnicalAnalysisAction);

        // Only listed shares and NewConnect shares have news.
        const bool archived = !kind || !kind->hasCompanyNews() || kind->isArchived(db, i.name, i.ticker);
        if (!archived) {
            menu.addSeparator();
            _InformationAction->setText("Informacje o spółce " + name);
            menu.addAction(_InformationAction);
        }
        runQuotationMenu(menu);
    }
    noteMenuActivity();
}

void QuotationTableView::addToWatch(bool)
{
    QuotationDataServer::instance()->addToWatchList(_SelectedName, _SelectedTicker, _SelectedSource);
    noteMenuActivity();
}

void QuotationTableView::removeFromWatch(bool)
{
    QuotationDataServer::instance()->removeFromWatchList(_SelectedName, _SelectedTicker, _SelectedSource);
    noteMenuActivity();
}

void QuotationTableView::addToSet(QString set)
{
    QuotationDataServer::instance()->addToSet(set.toStdString(), _SelectedName, _SelectedTicker, _SelectedSource, true);
    noteMenuActivity();
}

void QuotationTableView::removeFromSet(QString set)
{
    QuotationDataServer::instance()->removeFromSet(set.toStdString(), _SelectedName, _SelectedTicker, _SelectedSource);
    noteMenuActivity();
}

void QuotationTableView::moveToSet()
{
    MainWindow* window = windowOf(this);
    window->setInstrumentToMove(_SelectedName, _SelectedTicker, _SelectedSource);
    window->moveToSet();
    noteMenuActivity();
}

void QuotationTableView::addToPortfolio(QString portfolio)
{
    windowOf(this)->optionsPortfolioTab->showAddToPortfolioDialogFor(portfolio.toStdString(), _SelectedName,
                                                                     _SelectedTicker, _SelectedSource, true);
    noteMenuActivity();
}

void QuotationTableView::removeFromPortfolio(QString portfolio)
{
    windowOf(this)->optionsPortfolioTab->showRemoveFromPortfolioDialogFor(portfolio.toStdString(), _SelectedName,
                                                                          _SelectedTicker, _SelectedSource, true);
    noteMenuActivity();
}

void QuotationTableView::moveToPortfolio()
{
    windowOf(this)->optionsPortfolioTab->showMoveToPortfolioDialogFor(_SelectedName, _SelectedTicker, _SelectedSource);
    noteMenuActivity();
}

void QuotationTableView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int row = rowAt(event->pos().y());
        if (row >= 0)
            selectRow(row);
        const QTableWidgetItem* cell = itemAt(event->pos());
        const int dataRow = cell && !cell->icon().isNull() ? dataRowOf(*this, _TableData, cell->row()) : -1;
        if (dataRow >= 0) {
            const DataRow& data = *_TableData->row(dataRow);
            emit plotIconClicked(data["name"], data["ticker"], data["source"]);
        }
    }
    noteMenuActivity();
}

namespace {

// The reduced menu of the indices and futures tables: watch list, sets and the chart.
template <class Table>
void reducedMenu(Table& table, const DataTablePtr& data, const QPoint& position, std::string& selectedName,
                 const std::string& source, const WatchAndSetMenus& parts, QAction* technicalAnalysis)
{
    const int dataRow = dataRowAt(table, data, position);
    if (dataRow < 0)
        return;
    selectedName = (*data->row(dataRow))["name"];
    QMenu menu(&table);
    addWatchAndSetItems(menu, parts, {selectedName, std::string(), source}, false);
    menu.addSeparator();
    technicalAnalysis->setText("Przejdź do analizy technicznej " + mnemonicSafe(QString::fromStdString(selectedName)));
    menu.addAction(technicalAnalysis);
    runQuotationMenu(menu);
}

const std::string& futuresSource()
{
    return InstrumentKind::of(InstrumentKind::Futures).source();
}

const std::string& indicesSource()
{
    return InstrumentKind::of(InstrumentKind::Indices).source();
}

// The name of the instrument whose plot icon is under a left release; empty for anything else.
std::string plotIconNameAt(const QTableWidget& table, const DataTablePtr& data, const QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton)
        return std::string();
    const QTableWidgetItem* cell = table.itemAt(event.pos());
    const int dataRow = cell && !cell->icon().isNull() ? dataRowOf(table, data, cell->row()) : -1;
    return dataRow >= 0 ? (*data->row(dataRow))["name"] : std::string();
}

} // namespace

void FuturesQuotationTableWidget::quotationTableContextMenu(QPoint position)
{
    reducedMenu(*this, _TableData, position, _SelectedName, futuresSource(),
                {_AddToWatchAction, _RemoveFromWatchAction, _AddToSetMenu, _AddToSetMapper, _RemoveFromSetMenu,
                 _RemoveFromSetMapper},
                _TechnicalAnalysisAction);
    noteMenuActivity();
}

void FuturesQuotationTableWidget::addToWatch(bool)
{
    QuotationDataServer::instance()->addToWatchList(_SelectedName, std::string(), futuresSource());
    noteMenuActivity();
}

void FuturesQuotationTableWidget::removeFromWatch(bool)
{
    QuotationDataServer::instance()->removeFromWatchList(_SelectedName, std::string(), futuresSource());
    noteMenuActivity();
}

void FuturesQuotationTableWidget::addToSet(QString set)
{
    QuotationDataServer::instance()->addToSet(set.toStdString(), _SelectedName, std::string(), futuresSource(), true);
    noteMenuActivity();
}

void FuturesQuotationTableWidget::removeFromSet(QString set)
{
    QuotationDataServer::instance()->removeFromSet(set.toStdString(), _SelectedName, std::string(), futuresSource());
    noteMenuActivity();
}

void FuturesQuotationTableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // The futures table leaves the selection alone.
    const std::string name = plotIconNameAt(*this, _TableData, *event);
    if (!name.empty())
        emit plotIconClicked(name, std::string(), futuresSource());
    noteMenuActivity();
}

} // namespace Dazorez

using Dazorez::noteMenuActivity;

void IndicesQuotationTableView::quotationTableContextMenu(QPoint position)
{
    Dazorez::reducedMenu(*this, _TableData, position, _SelectedName, Dazorez::indicesSource(),
                         {_AddToWatchAction, _RemoveFromWatchAction, _AddToSetMenu, _AddToSetMapper,
                          _RemoveFromSetMenu, _RemoveFromSetMapper},
                         _TechnicalAnalysisAction);
    noteMenuActivity();
}

void IndicesQuotationTableView::addToWatch(bool)
{
    Dazorez::QuotationDataServer::instance()->addToWatchList(_SelectedName, std::string(), Dazorez::indicesSource());
    noteMenuActivity();
}

void IndicesQuotationTableView::removeFromWatch(bool)
{
    Dazorez::QuotationDataServer::instance()->removeFromWatchList(_SelectedName, std::string(),
                                                                  Dazorez::indicesSource());
    noteMenuActivity();
}

void IndicesQuotationTableView::addToSet(QString set)
{
    Dazorez::QuotationDataServer::instance()->addToSet(set.toStdString(), _SelectedName, std::string(),
                                                       Dazorez::indicesSource(), true);
    noteMenuActivity();
}

void IndicesQuotationTableView::removeFromSet(QString set)
{
    Dazorez::QuotationDataServer::instance()->removeFromSet(set.toStdString(), _SelectedName, std::string(),
                                                            Dazorez::indicesSource());
    noteMenuActivity();
}

void IndicesQuotationTableView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int row = rowAt(event->pos().y());
        if (row >= 0)
            selectRow(row);
    }
    const std::string name = Dazorez::plotIconNameAt(*this, _TableData, *event);
    if (!name.empty())
        emit plotIconClicked(name, std::string(), Dazorez::indicesSource());
    noteMenuActivity();
}
