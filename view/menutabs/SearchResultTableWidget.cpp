#include "view/menutabs/SearchResultTableWidget.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "utilities/ApplicationStatus.h"
#include "view/InformationTableWidget.h"
#include "view/MainWindow.h"
#include "view/menutabs/PortfolioTab.h"
#include "view/menutabs/QuotationTableMenus.h"
#include "view/menutabs/QuotationTableWidgetItem.h"
#include "view/widgets/LazyFileIcon.h"
#include "view/widgets/MnemonicText.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalMapper>

namespace Dazorez {

namespace {

const char* const PlotIcon = "data/images/plot_icon.png";
const int IconColumnWidth = 23;

void noteUserActivity()
{
    ApplicationStatus::instance()->setUserActivity();
}

MainWindow* windowOf(QWidget* table)
{
    if (auto* window = qobject_cast<MainWindow*>(table->window()))
        return window;
    return MainWindow::instance().get();
}

QMenu* keptSubmenu(QWidget* owner, const char* icon)
{
    auto* menu = new QMenu(owner);
    menu->setIcon(lazyFileIcon(icon));
    return menu;
}

} // namespace

SearchResultTableWidget::SearchResultTableWidget(QWidget* parent)
    : QTableWidget(parent)
{
    setMouseTracking(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &SearchResultTableWidget::searchResultTableContextMenu);

    _AddToWatchAction = new QAction(lazyFileIcon("data/images/add_to_watchlist_icon.png"), QString(), this);
    connect(_AddToWatchAction, &QAction::triggered, this, &SearchResultTableWidget::addToWatch);
    _RemoveFromWatchAction = new QAction(lazyFileIcon("data/images/remove_from_watchlist_icon.png"), QString(), this);
    connect(_RemoveFromWatchAction, &QAction::triggered, this, &SearchResultTableWidget::removeFromWatch);
    _TechnicalAnalysisAction = new QAction(lazyFileIcon(PlotIcon), QString(), this);
    connect(_TechnicalAnalysisAction, &QAction::triggered, this, &SearchResultTableWidget::goToTechnicalAnalysis);
    _InformationAction = new QAction(lazyFileIcon("data/images/information_icon.png"), QString(), this);
    connect(_InformationAction, &QAction::triggered, this, &SearchResultTableWidget::goToInformation);

    _AddToSetMenu = keptSubmenu(this, "data/images/add_to_set_icon.png");
    _RemoveFromSetMenu = keptSubmenu(this, "data/images/remove_from_set_icon.png");
    _AddToPortfolioMenu = keptSubmenu(this, "data/images/add_to_portfolio_icon.png");
    _RemoveFromPortfolioMenu = keptSubmenu(this, "data/images/remove_from_portfolio_icon.png");

    _AddToSetMapper = new QSignalMapper(this);
    connect(_AddToSetMapper, &QSignalMapper::mappedString, this, &SearchResultTableWidget::addToSet);
    _RemoveFromSetMapper = new QSignalMapper(this);
    connect(_RemoveFromSetMapper, &QSignalMapper::mappedString, this, &SearchResultTableWidget::removeFromSet);
    _AddToPortfolioMapper = new QSignalMapper(this);
    connect(_AddToPortfolioMapper, &QSignalMapper::mappedString, this, &SearchResultTableWidget::addToPortfolio);
    _RemoveFromPortfolioMapper = new QSignalMapper(this);
    connect(_RemoveFromPortfolioMapper, &QSignalMapper::mappedString, this,
            &SearchResultTableWidget::removeFromPortfolio);
}

SearchResultTableWidget::~SearchResultTableWidget() = default;

void SearchResultTableWidget::setResults(DataTablePtr results)
{
    if (!results || results->size() == 0) {
        // Columns, headers and the result behind them stay for the next fill.
        if (rowCount() != 0)
            setRowCount(0);
        return;
    }
    _ResultTable = results;
    setUpdatesEnabled(false);

    const int rows = _ResultTable->size();
    const int columns = _ResultTable->columnCount();
    if (rowCount() != rows)
        setRowCount(rows);
    if (columnCount() != columns)
        setColumnCount(columns);

    for (int c = 0; c < columns; ++c) {
        QString text;
        if (c >= 1) {
            const std::string name = _ResultTable->getColumnName(c - 1);
            if (name == "name")
                text = QString::fromUtf8("Nazwa");
            else if (name == "ticker")
                text = QString::fromUtf8("Ticker");
        }
        if (QTableWidgetItem* header = horizontalHeaderItem(c))
            header->setText(text);
        else
            setHorizontalHeaderItem(c, new QTableWidgetItem(text));
    }

    setSortingEnabled(false);
    const QIcon plotIcon = lazyFileIcon(PlotIcon);
    for (int c = 0; c < columns; ++c) {
        int width = InformationTableWidget::itemTextWidth(horizontalHeaderItem(c));
        bool headerWidest = true;
        if (c == 0) {
            for (int r = 0; r < rows; ++r) {
                auto* cell = dynamic_cast<QuotationTableWidgetItem*>(item(r, 0));
                if (!cell) {
                    cell = new QuotationTableWidgetItem();
                    setItem(r, 0, cell);
                }
                cell->setIcon(plotIcon);
                cell->setFlags(Qt::ItemIsEnabled);
                cell->setToolTip(QString::fromUtf8("Przejdź do analizy technicznej ")
                                 + QString::fromStdString((*_ResultTable->row(r))["name"]));
                cell->_RowIndex = r;
            }
            // The header would keep the icon column wider than the icon.
            horizontalHeader()->setMinimumSectionSize(IconColumnWidth);
            setColumnWidth(0, IconColumnWidth);
            continue;
        }
        const std::string column = _ResultTable->getColumnName(c - 1);
        const bool shown = column == "name" || column == "ticker";
        for (int r = 0; r < rows; ++r) {
            QTableWidgetItem* cell = item(r, c);
            if (!cell) {
                cell = new QuotationTableWidgetItem();
                if (column == "name") {
                    QFont font = cell->font();
                    font.setBold(true);
                    font.setWeight(75);
                    cell->setFont(font);
                    cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                } else if (column == "ticker") {
                    cell->setTextAlignment(Qt::AlignCenter);
                } else {
                    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                }
                setItem(r, c, cell);
            }
            if (shown)
                cell->setText(QString::fromStdString((*_ResultTable->row(r))[column]));
            cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            const int textWidth = InformationTableWidget::itemTextWidth(cell);
            if (textWidth > width) {
                width = textWidth;
                headerWidest = false;
            }
        }
        setColumnWidth(c, width + (headerWidest ? 20 : 14));
    }

    resizeRowsToContents();
    // Sorting on again orders the rows by the column and direction the user chose last; until
    // then by the icon column, whose cells are all equal, so the result's own order stays.
    setSortingEnabled(true);
    setUpdatesEnabled(true);
}

int SearchResultTableWidget::resultRowOf(int tableRow) const
{
    const auto* icon = dynamic_cast<const QuotationTableWidgetItem*>(item(tableRow, 0));
    if (!icon || !_ResultTable || icon->_RowIndex < 0 || icon->_RowIndex >= _ResultTable->size())
        return -1;
    return icon->_RowIndex;
}

void SearchResultTableWidget::searchResultTableContextMenu(QPoint pos)
{
    const QTableWidgetItem* cell = itemAt(pos);
    const int resultRow = cell ? resultRowOf(cell->row()) : -1;
    if (resultRow >= 0) {
        const DataRow& row = *_ResultTable->row(resultRow);
        _SelectedName = row["name"];
        _SelectedTicker = row["ticker"];
        _SelectedSource = row["source"];
        const MenuInstrument i{_SelectedName, _SelectedTicker, _SelectedSource};
        const QString name = mnemonicSafe(QString::fromStdString(i.name));
        QuotationDataServer& db = *QuotationDataServer::instance();

        QMenu menu(this);
        addWatchAndSetItems(menu,
                            {_AddToWatchAction, _RemoveFromWatchAction, _AddToSetMenu, _AddToSetMapper,
                             _RemoveFromSetMenu, _RemoveFromSetMapper},
                            i, true);

        _AddToPortfolioMenu->clear();
        _AddToPortfolioMenu->setTitle("Dodaj " + name + " do portfela");
        _RemoveFromPortfolioMenu->clear();
        _RemoveFromPortfolioMenu->setTitle("Usuń " + name + " z portfela");
        int addable = 0;
        int removable = 0;
        const InstrumentKind* kind = InstrumentKind::fromSource(i.source);
        if (kind && kind->inPortfolios()) {
            const DataTablePtr portfolios = db.getPortfolios();
            for (int r = 0; r < portfolios->size(); ++r) {
                const DataRow& portfolio = *portfolios->row(r);
                if (db.isInPortfolio(portfolio["name"], i.name, i.ticker, i.source)) {
                    addGroupEntry(*_RemoveFromPortfolioMenu, *_RemoveFromPortfolioMapper, portfolio,
                                  "data/images/portfolio_icon.png");
                    ++removable;
                } else {
                    addGroupEntry(*_AddToPortfolioMenu, *_AddToPortfolioMapper, portfolio,
                                  "data/images/portfolio_icon.png");
                    ++addable;
                }
            }
        }
        if (addable > 0) {
            menu.addSeparator();
            menu.addMenu(_AddToPortfolioMenu);
        }
        if (removable > 0)
            menu.addMenu(_RemoveFromPortfolioMenu);

        menu.addSeparator();
        _TechnicalAnalysisAction->setText("Przejdź do analizy technicznej " + name);
        menu.addAction(_TechnicalAnalysisAction);

        // Only listed shares and NewConnect shares have company information.
        const bool hasInformation = kind && kind->hasCompanyNews() && !kind->isArchived(db, i.name, i.ticker);
        if (hasInformation) {
            menu.addSeparator();
            _InformationAction->setText("Informacje o spółce " + name);
            menu.addAction(_InformationAction);
        }
        runQuotationMenu(menu);
    }
    noteUserActivity();
}

void SearchResultTableWidget::addToWatch(bool)
{
    QuotationDataServer::instance()->addToWatchList(_SelectedName, _SelectedTicker, _SelectedSource);
    noteUserActivity();
}

void SearchResultTableWidget::removeFromWatch(bool)
{
    QuotationDataServer::instance()->removeFromWatchList(_SelectedName, _SelectedTicker, _SelectedSource);
    noteUserActivity();
}

void SearchResultTableWidget::addToSet(QString setName)
{
    QuotationDataServer::instance()->addToSet(setName.toStdString(), _SelectedName, _SelectedTicker, _SelectedSource,
                                              true);
    noteUserActivity();
}

void SearchResultTableWidget::removeFromSet(QString setName)
{
    QuotationDataServer::instance()->removeFromSet(setName.toStdString(), _SelectedName, _SelectedTicker,
                                                   _SelectedSource);
    noteUserActivity();
}

void SearchResultTableWidget::addToPortfolio(QString portfolioName)
{
    windowOf(this)->optionsPortfolioTab->showAddToPortfolioDialogFor(portfolioName.toStdString(), _SelectedName,
                                                                     _SelectedTicker, _SelectedSource, true);
    noteUserActivity();
}

void SearchResultTableWidget::removeFromPortfolio(QString portfolioName)
{
    windowOf(this)->optionsPortfolioTab->showRemoveFromPortfolioDialogFor(portfolioName.toStdString(), _SelectedName,
                                                                          _SelectedTicker, _SelectedSource, true);
    noteUserActivity();
}

void SearchResultTableWidget::goToTechnicalAnalysis(bool)
{
    emit plotIconClicked(_SelectedName, _SelectedTicker, _SelectedSource);
}

void SearchResultTableWidget::goToInformation(bool)
{
    emit goToInformationClicked(_SelectedName, _SelectedSource);
}

void SearchResultTableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int row = rowAt(event->pos().y());
        if (row >= 0)
            selectRow(row);
        const QTableWidgetItem* cell = itemAt(event->pos());
        // Only the plot-icon cells carry an icon.
        if (cell && !cell->icon().isNull()) {
            const int resultRow = resultRowOf(cell->row());
            if (resultRow >= 0) {
                const DataRow& data = *_ResultTable->row(resultRow);
                emit plotIconClicked(data["name"], data["ticker"], data["source"]);
            }
        }
    }
    noteUserActivity();
}

void SearchResultTableWidget::mouseMoveEvent(QMouseEvent*)
{
    noteUserActivity();
}

void SearchResultTableWidget::keyPressEvent(QKeyEvent* event)
{
    // The page handles the keys; the table keeps its current cell.
    if (parentWidget())
        QApplication::sendEvent(parentWidget(), event);
}

} // namespace Dazorez
