#include "view/menutabs/SearchResultTableWidget.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "utilities/ApplicationStatus.h"
#include "view/InformationTableWidget.h"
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

namespace Dazorez {

namespace {

const char* const PlotIcon = "data/images/plot_icon.png";
const int IconColumnWidth = 23;

void noteUserActivity()
{
    ApplicationStatus::instance()->setUserActivity();
}

} // namespace

SearchResultTableWidget::SearchResultTableWidget(QWidget* parent)
    : QTableWidget(parent)
{
    setMouseTracking(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &SearchResultTableWidget::searchResultTableContextMenu);

    _Menu = createInstrumentMenu(this, PortfolioParts | TechnicalAnalysisPart | InformationPart, lazyFileIcon(PlotIcon),
                                 [this] { return MenuInstrument{_SelectedName, _SelectedTicker, _SelectedSource}; });
    connect(_Menu.technicalAnalysis, &QAction::triggered, this, &SearchResultTableWidget::goToTechnicalAnalysis);
    connect(_Menu.information, &QAction::triggered, this, &SearchResultTableWidget::goToInformation);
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
        const InstrumentKind* kind = InstrumentKind::fromSource(_SelectedSource);
        InstrumentMenuOpening opening;
        opening.portfolios = kind && kind->inPortfolios();
        QMenu menu(this);
        fillInstrumentMenu(menu, _Menu, {_SelectedName, _SelectedTicker, _SelectedSource}, opening);
        runQuotationMenu(menu);
    }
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
