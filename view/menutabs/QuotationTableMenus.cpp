// The context menus of the quotation tables and the click on a row's plot icon: the watch list,
// sets and portfolios of the row's instrument, its chart and its company information.

#include "view/menutabs/QuotationTableMenus.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "utilities/ApplicationStatus.h"
#include "view/menutabs/FuturesQuotationTableWidget.h"
#include "view/menutabs/IndicesQuotationTableView.h"
#include "view/menutabs/QuotationTableView.h"
#include "view/menutabs/QuotationTableWidgetItem.h"

#include <QCursor>
#include <QMenu>
#include <QMouseEvent>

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
        const InstrumentKind* kind = InstrumentKind::fromSource(_SelectedSource);
        InstrumentMenuOpening opening;
        opening.portfolios = !kind || kind->id() != InstrumentKind::Indices;
        opening.moveToPortfolio = kind && kind->hasTicker();
        QMenu menu(this);
        fillInstrumentMenu(menu, _Menu, {_SelectedName, _SelectedTicker, _SelectedSource}, opening);
        runQuotationMenu(menu);
    }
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
                 const std::string& source, const InstrumentMenu& parts)
{
    const int dataRow = dataRowAt(table, data, position);
    if (dataRow < 0)
        return;
    selectedName = (*data->row(dataRow))["name"];
    QMenu menu(&table);
    InstrumentMenuOpening opening;
    opening.separatorBeforeSets = false;
    fillInstrumentMenu(menu, parts, {selectedName, std::string(), source}, opening);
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
    reducedMenu(*this, _TableData, position, _SelectedName, futuresSource(), _Menu);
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
    Dazorez::reducedMenu(*this, _TableData, position, _SelectedName, Dazorez::indicesSource(), _Menu);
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
