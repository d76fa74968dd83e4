#include "view/menutabs/QuotationTableView.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "utilities/LogManager.h"
#include "utilities/WarsawTime.h"
#include "view/menutabs/QuotationTableFill.h"
#include "view/menutabs/QuotationTableWidgetItem.h"
#include "view/widgets/LazyFileIcon.h"
#include "view/widgets/SizingItemDelegate.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <QAction>
#include <QMenu>
#include <QSignalMapper>

#include <algorithm>
#include <exception>
#include <map>

namespace Dazorez {

using namespace QuotationTables;

namespace {

const char* const kPlotIcon = "data/images/plot_icon.png";

QString columnHeader(const std::string& column)
{
    static const HeaderTexts headers = {
        {"name", QString::fromUtf8("Nazwa")},
        {"ticker", QString::fromUtf8("Ticker")},
        {"country", QString::fromUtf8("Kraj")},
        {"bid_price", QString::fromUtf8("Kupno (Bid)")},
        {"bid_percentage_change", QString::fromUtf8("Zmiana (%)")},
        {"ask_price", QString::fromUtf8("Sprzedaż (Ask)")},
        {"ask_percentage_change", QString::fromUtf8("Zmiana (%)")},
        {"current_price", QString::fromUtf8("Kurs")},
        {"net_change", QString::fromUtf8("Zmiana (zł)")},
        {"percentage_change", QString::fromUtf8("Zmiana (%)")},
        {"volume", QString::fromUtf8("Wolumen")},
        {"turnover", QString::fromUtf8("Obrót")},
        {"open", QString::fromUtf8("Otw.")},
        {"high", QString::fromUtf8("Max")},
        {"low", QString::fromUtf8("Min")},
        {"date", QString::fromUtf8("Data")},
        {"time", QString::fromUtf8("Czas Ost. Tr.")},
    };
    return headerText(headers, column);
}

bool isPriceColumn(const std::string& column)
{
    return column == "current_price" || column == "net_change" || column == "percentage_change";
}

bool isTextColumn(const std::string& column)
{
    return column == "name" || column == "ticker" || column == "country" || column == "date" || column == "time";
}

bool isPercentColumn(const std::string& column)
{
    return column == "percentage_change" || column == "bid_percentage_change" || column == "ask_percentage_change";
}

bool isWholeNumberColumn(const std::string& column)
{
    return column == "volume" || column == "turnover";
}

QuotationTableWidgetItem* newDataCell(const std::string& column)
{
    const bool bold = column == "name" || column == "country" || column == "current_price"
        || isPercentColumn(column);
    Qt::Alignment alignment = Qt::AlignRight;
    if (column == "name" || column == "country")
        alignment = Qt::AlignLeft;
    else if (column == "ticker" || column == "date" || column == "time")
        alignment = Qt::AlignHCenter;
    return newCell(bold, alignment);
}

// Dark grey for a quotation that is no longer current, also for one without a readable date.
QColor freshnessColour(const std::string& date, const boost::posix_time::ptime& now)
{
    if (date.empty())
        return darkGrey();
    try {
        return isCurrent(date, now, boost::posix_time::hours(9)) ? black() : darkGrey();
    } catch (...) {
        return darkGrey();
    }
}

DataTablePtr singleQuotation(const std::string& kind, const DataRow& instrument)
{
    const std::shared_ptr<QuotationDataServer> server = QuotationDataServer::instance();
    const std::string& name = instrument["name"];
    // Lists hold none of the kinds without such a call; such an entry shows by its name and ticker only.
    if (const InstrumentKind* listed = InstrumentKind::fromAnySource(kind))
        return listed->singleQuotation(*server, name, listed->hasTicker() ? instrument["ticker"] : std::string());
    return DataTablePtr();
}

void logRowFailure(const std::string& text)
{
    LogManager::instance()->log(text);
    LogManager::instance()->addEntry(text, LogManager::GeneralEntry);
}

} // namespace

QuotationTableView::QuotationTableView(QWidget* parent) : QTableWidget(parent), _PlotIcon(lazyFileIcon(kPlotIcon))
{
    setItemDelegate(new SizingItemDelegate(this));
    setMouseTracking(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &QuotationTableView::quotationTableContextMenu);

    _Menu = createInstrumentMenu(
        this, MoveToSetPart | PortfolioParts | MoveToPortfolioPart | TechnicalAnalysisPart | InformationPart, _PlotIcon,
        [this] { return MenuInstrument{_SelectedName, _SelectedTicker, _SelectedSource}; });
    connect(_Menu.technicalAnalysis, &QAction::triggered, this, &QuotationTableView::goToTechnicalAnalysis);
    connect(_Menu.information, &QAction::triggered, this, &QuotationTableView::goToInformation);
}

QuotationTableView::~QuotationTableView() = default;

void QuotationTableView::updateRow(DataTablePtr instruments, const std::string& market)
{
    if (!instruments || instruments->size() == 0) {
        if (rowCount() != 0)
            setRowCount(0);
        return;
    }

    FillScope scope(*this);
    const InstrumentKind* marketKind = InstrumentKind::fromAnySource(market);
    const bool withPlotColumn = !marketKind || marketKind->hasEodHistory();
    const int rows = instruments->size();
    if (rows != rowCount())
        setRowCount(rows);

    _TableData = std::make_shared<DataTable>();
    _TableData->reserve(rows);
    for (int i = 0; i < rows; ++i) {
        const DataRow& instrument = *instruments->row(i);
        const std::string kind = market.empty() ? instrument["source"] : market;
        const DataTablePtr quotation = singleQuotation(kind, instrument);
        DataRow* shown = _TableData->addRow();
        if (quotation && quotation->size() > 0) {
            *shown = *quotation->row(0);
        } else {
            (*shown)["name"] = instrument["name"];
            (*shown)["ticker"] = instrument["ticker"];
        }
        (*shown)["source"] = kind;
    }

    // Every cell is read by its header's column, whatever columns its own row has: a mixed list
    // holds rows of several layouts.
    const int dataColumns = _TableData->columnCount() - 1;
    _ColumnNames.clear();
    for (int d = 0; d < dataColumns; ++d)
        _ColumnNames.push_back(_TableData->getColumnName(d));
    const int columns = dataColumns + (withPlotColumn ? 1 : 0);
    if (columns != columnCount())
        setColumnCount(columns);
    for (int c = 0; c < columns; ++c) {
        const bool plot = withPlotColumn && c == 0;
        setHeaderText(*this, c, plot ? QString() : columnHeader(_ColumnNames[c - (withPlotColumn ? 1 : 0)]));
    }

    for (int r = 0; r < rows; ++r) {
        try {
            fillRow(r, withPlotColumn, market);
        } catch (const std::exception& e) {
            logRowFailure(std::string("QuotationTableView::updateRow()") + e.what());
        } catch (...) {
            logRowFailure("QuotationTableView::updateRow() - Unknown error");
        }
    }

    // Measuring every cell is the dearest part of filling the whole market, and the sizes of a
    // table on a page that the window does not show are seen by no one: such a table is measured
    // once, when its page is shown, however often it was filled meanwhile. A table of the page
    // shown (or one standing alone) is measured at once, also while its window is still hidden.
    if (parentWidget() && !isVisibleTo(window()))
        _FitPending = true;
    else
        fitToContents();
}

void QuotationTableView::fitToContents()
{
    _FitPending = false;
    // The columns first: a width is measured on one line whatever the rows' heights, while a row
    // measured at the columns' earlier widths would keep the second line a long name wrapped onto
    // there.
    resizeColumnsToContents();
    resizeRowsToContents();
}

void QuotationTableView::showEvent(QShowEvent* event)
{
    // Before the first paint, so that the table never shows at its old sizes; measured as a fill
    // measures, with sorting off, so that no header is widened for a sort arrow.
    if (_FitPending) {
        FillScope scope(*this);
        fitToContents();
    }
    QTableWidget::showEvent(event);
}

QuotationTableWidgetItem* QuotationTableView::cellAt(int row, int column, const std::string& name)
{
    if (auto* cell = dynamic_cast<QuotationTableWidgetItem*>(item(row, column)))
        return cell;
    QuotationTableWidgetItem* cell = newDataCell(name);
    cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    setItem(row, column, cell);
    return cell;
}

void QuotationTableView::fillRow(int row, bool withPlotColumn, std::string market)
{
    const int shift = withPlotColumn ? 1 : 0;
    const int columns = static_cast<int>(_ColumnNames.size()) + shift;
    const boost::posix_time::ptime now = warsawNow();
    DataRow& stored = *_TableData->row(row);
    // Read through a const row: a lookup of a column the row lacks must not add it.
    const DataRow& data = stored;
    const QColor freshness = freshnessColour(data["date"], now);

    for (int c = 0; c < columns; ++c) {
        if (c < shift) {
            QuotationTableWidgetItem* cell = dynamic_cast<QuotationTableWidgetItem*>(item(row, c));
            if (cell == nullptr) {
                cell = new QuotationTableWidgetItem;
                cell->setFlags(Qt::ItemIsEnabled);
                cell->setIcon(_PlotIcon);
                setItem(row, c, cell);
            }
            cell->setToolTip(QString::fromUtf8("Przejdź do analizy technicznej ")
                             + QString::fromStdString(data["name"]));
            cell->_RowIndex = row;
            continue;
        }

        const std::string& column = _ColumnNames[c - shift];
        QuotationTableWidgetItem* cell = cellAt(row, c, column);
        QColor colour = freshness;
        if (isPriceColumn(column)) {
            const std::string& change = data["percentage_change"];
            if (!change.empty()) {
                const double v = toNumber(change);
                colour = changeColour(v);
                // Net changes are stored without their sign, which is the percentage change's.
                const std::string& netChange = data["net_change"];
                if (v < 0 && column == "net_change" && !netChange.empty() && netChange[0] != '-')
                    stored.set("net_change", "-" + netChange);
            }
        } else if (column == "bid_percentage_change" || column == "ask_percentage_change") {
            const std::string& change = data[column];
            if (!change.empty())
                colour = changeColour(toNumber(change));
        }
        cell->setForeground(colour);

        // An empty value clears the cell: rows are matched by position, so whatever it held
        // belonged to another instrument.
        const std::string& value = data[column];
        if (isTextColumn(column)) {
            cell->setText(QString::fromStdString(value));
        } else if (value.empty()) {
            cell->setText(QString());
        } else if (isWholeNumberColumn(column)) {
            cell->setData(Qt::DisplayRole, QVariant(static_cast<qlonglong>(toWholeNumber(value))));
        } else {
            cell->setData(Qt::DisplayRole, toNumber(value));
        }
        if (isPercentColumn(column)) {
            cell->_IsPercent = true;
            cell->_Precision = 2;
        } else {
            // A cell keeps its place when its row shows another instrument.
            const InstrumentKind* kind = InstrumentKind::fromAnySource(market.empty() ? data["source"] : market);
            const bool rate = kind && kind->quotedAsExchangeRate();
            cell->_Precision = rate ? QuotationTableWidgetItem::ExchangeRateDecimals : -1;
        }
    }
}

void QuotationTableView::updateSingleQuotation(std::string name, std::string ticker, std::string source)
{
    if (name.empty() || ticker.empty() || source.empty())
        return;
    struct Painting {
        QWidget& table;
        ~Painting() { table.setUpdatesEnabled(true); }
    } painting{*this};
    setUpdatesEnabled(false);

    const std::shared_ptr<QuotationDataServer> server = QuotationDataServer::instance();
    // Broker snapshots rewrite the rows of shares and NewConnect shares only.
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    DataTablePtr quotation;
    if (kind && kind->hasTicker())
        quotation = kind->singleQuotation(*server, name, ticker);
    if (!quotation || quotation->size() == 0)
        return;

    // The instrument's row is the one whose name cell names it; a ticker or another cell that
    // happens to read the same belongs to another instrument.
    const QString shownName = QString::fromStdString(name);
    for (int r = 0; r < rowCount(); ++r) {
        if (cellText(*this, r, 1).compare(shownName, Qt::CaseInsensitive) == 0) {
            updateQuotationRow(r, quotation->row(0), source);
            return;
        }
    }
}

void QuotationTableView::updateQuotationRow(int row, const DataRow* quotation, std::string source)
{
    const std::string& date = (*quotation)["date"];
    const std::string& time = (*quotation)["time"];
    if (date.empty() || time.empty())
        return;

    // A later quotation of the same day is already shown.
    const QTableWidgetItem* nameCell = item(row, 1);
    const QTableWidgetItem* dateCell = item(row, 11);
    const QTableWidgetItem* timeCell = item(row, 12);
    if (nameCell && dateCell && timeCell && nameCell->text() == QString::fromStdString((*quotation)["name"])
        && dateCell->text() == QString::fromStdString(date)
        && timeCell->text().toStdString() > time)
        return;

    // The cells are taken before any is written: with the table sorted by a column written here,
    // the row moves as soon as that cell changes.
    const int columns = std::min(12, quotation->columnCount());
    std::vector<QTableWidgetItem*> cells;
    for (int c = 1; c <= columns; ++c)
        cells.push_back(item(row, c));

    const std::string& change = (*quotation)["percentage_change"];
    for (int c = 1; c <= columns; ++c) {
        QTableWidgetItem* cell = cells[c - 1];
        const std::string column = quotation->getColumnName(c - 1);
        const std::string& value = (*quotation)[column];
        if (column == "name" || column == "ticker") {
            setCellColor(cell, column, date, change);
            continue;
        }
        if (value.empty())
            continue;
        if (column == "net_change") {
            if (change.empty())
                continue;
            const bool negative = toNumber(change) < 0 && value[0] != '-';
            setCellNumber(cell, toNumber(negative ? "-" + value : value));
        } else if (isWholeNumberColumn(column)) {
            setCellInteger(cell, toWholeNumber(value));
        } else if (column == "date" || column == "time") {
            setCellText(cell, value.c_str());
        } else {
            setCellNumber(cell, toNumber(value));
        }
        setCellColor(cell, column, date, change);
    }
}

void QuotationTableView::setCellColor(QTableWidgetItem* cell, std::string column, std::string date,
                                      std::string percentageChange)
{
    if (cell == nullptr)
        return;
    if (column.empty() || date.empty()) {
        cell->setForeground(darkGrey());
        return;
    }
    if (isPriceColumn(column)) {
        if (!percentageChange.empty())
            cell->setForeground(changeColour(toNumber(percentageChange)));
        return;
    }
    cell->setForeground(freshnessColour(date, warsawNow()));
}

void QuotationTableView::setCellNumber(QTableWidgetItem* cell, double value)
{
    if (cell)
        cell->setData(Qt::DisplayRole, value);
}

void QuotationTableView::setCellInteger(QTableWidgetItem* cell, long long value)
{
    if (cell)
        cell->setData(Qt::DisplayRole, static_cast<qlonglong>(value));
}

void QuotationTableView::setCellText(QTableWidgetItem* cell, const char* text)
{
    if (cell)
        cell->setData(Qt::DisplayRole, QString::fromUtf8(text));
}

void QuotationTableView::filterTable(const QString& text)
{
    filterRows(*this, [this, &text](int row) {
        return cellText(*this, row, 1).startsWith(text, Qt::CaseInsensitive)
            || cellText(*this, row, 2).startsWith(text, Qt::CaseInsensitive);
    });
}

void QuotationTableView::goToTechnicalAnalysis(bool)
{
    emit plotIconClicked(_SelectedName, _SelectedTicker, _SelectedSource);
}

void QuotationTableView::goToInformation(bool)
{
    emit goToInformationClicked(_SelectedName, _SelectedSource);
}

void QuotationTableView::keyPressEvent(QKeyEvent* event)
{
    if (movesInTable(*event)) {
        noteUserActivity();
        if (!moveRowByKey(*this, *event))
            QTableWidget::keyPressEvent(event);
    } else {
        passKeyToParent(*this, event);
    }
}

void QuotationTableView::mouseMoveEvent(QMouseEvent*)
{
    noteUserActivity();
}

} // namespace Dazorez
