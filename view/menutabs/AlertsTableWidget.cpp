#include "view/menutabs/AlertsTableWidget.h"

#include "controller/InstrumentKind.h"
#include "model/DataRow.h"
#include "utilities/ApplicationStatus.h"
#include "view/dialogs/AlertDialogSupport.h"
#include "view/InformationTableWidget.h"
#include "view/TableWidgetButton.h"
#include "view/menutabs/QuotationTableWidgetItem.h"
#include "view/widgets/LazyFileIcon.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QSignalMapper>

#include <algorithm>
#include <memory>

namespace Dazorez {

namespace {

const char* const ButtonStyle = "background-color: rgb(220, 220, 220); border: 2px solid #000000; border-radius: 4px;";
const char* const AlertIdKey = "alertId";

QString headerText(const std::string& column)
{
    static const std::pair<const char*, const char*> Headers[] = {
        {"name", "Nazwa"}, {"ticker", "Ticker"}, {"source", "Rynek"},     {"type", "Typ"},
        {"date", "Data"},  {"expression", "Warunek"}, {"notes", "Notatki"},
    };
    for (const auto& header : Headers) {
        if (column == header.first)
            return QString::fromUtf8(header.second);
    }
    return QString();
}

QString cellText(const std::string& column, const std::string& value)
{
    if (column == "source") {
        // Only what an alert can watch has a market here.
        const InstrumentKind* kind = InstrumentKind::fromSource(value);
        return kind && kind->inPortfolios() ? QString::fromStdString(kind->marketName()) : QString();
    }
    if (column == "type") {
        if (value == "sl")
            return QStringLiteral("Stop Loss");
        if (value == "tp")
            return QStringLiteral("Take Profit");
        if (value == "user")
            return QString::fromUtf8("Użytkownika");
        return QString();
    }
    if (column == "expression")
        return shownAlertCondition(value);
    // Names, tickers, dates and notes are stored as UTF-8.
    return QString::fromUtf8(value.c_str());
}

QColor rowColour(const std::string& type)
{
    if (type == "tp")
        return QColor(230, 255, 230);
    if (type == "sl")
        return QColor(255, 230, 230);
    return QColor(230, 230, 255);
}

TableWidgetButton* cellButton(QWidget* cell)
{
    return cell ? cell->findChild<TableWidgetButton*>() : nullptr;
}

} // namespace

AlertsTableWidget::AlertsTableWidget(QWidget* parent)
    : QTableWidget(parent)
    , _RemoveMapper(new QSignalMapper(this))
    , _EditMapper(new QSignalMapper(this))
    , _SimilarMapper(new QSignalMapper(this))
{
    // The plot-icon column is 23 pixels, narrower than the style's smallest section.
    horizontalHeader()->setMinimumSectionSize(23);
    horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
    horizontalHeader()->setSortIndicatorShown(true);
    setSortingEnabled(true);
    connect(_RemoveMapper, &QSignalMapper::mappedWidget, this, &AlertsTableWidget::removeAlertOperation);
    connect(_EditMapper, &QSignalMapper::mappedWidget, this, &AlertsTableWidget::editAlertOperation);
    connect(_SimilarMapper, &QSignalMapper::mappedWidget, this, &AlertsTableWidget::similarAlertOperation);
}

AlertsTableWidget::~AlertsTableWidget() = default;

void AlertsTableWidget::fillTable(DataTablePtr alerts, bool editColumn, bool similarColumn)
{
    _Alerts = std::move(alerts);
    // An empty list leaves the table one column, and the header moves or forgets its sort column
    // as columns go and come: the order the user last chose on a full table is kept here.
    const int sortedBy = horizontalHeader()->sortIndicatorSection();
    if (columnCount() > 1 && sortedBy >= 0 && sortedBy < columnCount()) {
        _SortColumn = horizontalHeader()->sortIndicatorSection();
        _SortOrder = horizontalHeader()->sortIndicatorOrder();
    }
    setUpdatesEnabled(false);
    setSortingEnabled(false);
    // The items are replaced in place instead of cleared away: clearing resets the model, and a
    // reset drops every row's button cells, which would all be made, styled and mapped again (most
    // of a refill's cost). The selection goes, as a reset would take it.
    selectionModel()->reset();

    const int rows = _Alerts ? _Alerts->size() : 0;
    int count = _Alerts ? _Alerts->columnCount() : 0;
    int editAt = -1;
    int similarAt = -1;
    if (editColumn)
        editAt = count++ - 2;
    if (similarColumn)
        similarAt = count++ - 2;
    const int deleteAt = count - 2;
    if (rowCount() != rows)
        setRowCount(rows);
    if (columnCount() != count)
        setColumnCount(count);

    int dataColumn = 0;
    std::vector<std::string> columnNames(count);
    for (int c = 0; c < count; ++c) {
        if (c != 0 && c != editAt && c != similarAt && c != deleteAt)
            columnNames[c] = _Alerts->getColumnName(dataColumn++);
        const QString header = headerText(columnNames[c]);
        if (QTableWidgetItem* item = horizontalHeaderItem(c))
            item->setText(header);
        else
            setHorizontalHeaderItem(c, new QTableWidgetItem(header));
    }

    // Each item gets its row's colour before it goes into the table: a change to an item already
    // in the table is announced to the view, once per cell.
    std::vector<QBrush> colours;
    colours.reserve(rows);
    for (int r = 0; r < rows; ++r)
        colours.emplace_back(rowColour((*_Alerts->row(r))["type"]));

    for (int c = 0; c < count; ++c) {
        if (c == 0) {
            const QIcon plot = lazyFileIcon(QStringLiteral("data/images/plot_icon.png"));
            for (int r = 0; r < rows; ++r) {
                auto* cell = new QuotationTableWidgetItem();
                cell->setIcon(plot);
                cell->setBackground(colours[r]);
                cell->setToolTip(QString::fromUtf8("Przejdź do analizy technicznej ")
                                 + QString::fromUtf8((*_Alerts->row(r))["name"].c_str()));
                cell->setFlags(Qt::ItemIsEnabled);
                cell->_RowIndex = r;
                setItem(r, c, cell);
            }
            setColumnWidth(c, 23);
        } else if (c == editAt) {
            setColumnWidth(c, std::max(70, fillButtonColumn(c, QStringLiteral("Edytuj"), _EditMapper)));
        } else if (c == similarAt) {
            setColumnWidth(c, std::max(100, fillButtonColumn(c, QStringLiteral("Ustaw podobny"), _SimilarMapper)));
        } else if (c == deleteAt) {
            setColumnWidth(c, std::max(70, fillButtonColumn(c, QString::fromUtf8("Usuń"), _RemoveMapper)));
        } else {
            fillDataColumn(c, columnNames[c], colours);
        }
    }

    resizeRowsToContents();
    if (_SortColumn < count)
        horizontalHeader()->setSortIndicator(_SortColumn, _SortOrder);
    setSortingEnabled(true);
    setUpdatesEnabled(true);
}

int AlertsTableWidget::fillButtonColumn(int column, const QString& text, QSignalMapper* mapper)
{
    // The columns' widths and the buttons' height are the form's, for its font: a larger font
    // needs more for the text.
    int needed = 0;
    for (int r = 0; r < rowCount(); ++r) {
        QWidget* cell = cellWidget(r, column);
        // A cell kept from the last fill stays when it bears this column's button.
        if (cell && cellButton(cell) && cellButton(cell)->text() != text) {
            removeCellWidget(r, column);
            cell = nullptr;
        }
        if (!cell) {
            cell = new QWidget();
            auto* layout = new QGridLayout(cell);
            layout->setContentsMargins(2, 2, 2, 2);
            auto* button = new TableWidgetButton(text, cell);
            button->setStyleSheet(QString::fromLatin1(ButtonStyle));
            const int height = std::max(18, button->fontMetrics().height() + 4);
            button->setMinimumHeight(height);
            button->setMaximumHeight(height);
            layout->addWidget(button);
            mapper->setMapping(button, button);
            connect(button, &QPushButton::clicked, mapper, qOverload<>(&QSignalMapper::map));
            setCellWidget(r, column, cell);
        }
        cellButton(cell)->properties[AlertIdKey] = (*_Alerts->row(r))["id"];
        needed = std::max(needed, cell->sizeHint().width());
    }
    // The grid's line takes a pixel of the column.
    return needed + (showGrid() ? 1 : 0);
}

void AlertsTableWidget::fillDataColumn(int column, const std::string& name, const std::vector<QBrush>& colours)
{
    int width = InformationTableWidget::itemTextWidth(horizontalHeaderItem(column));
    const bool bold = name == "name";
    QFont boldFont = QTableWidgetItem().font();
    boldFont.setWeight(75);
    const int alignment =
        bold || name == "notes" ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    // Measuring a text is most of a refill's cost, and a column's cells share one font and often
    // one text (markets, types, dates, conditions): each text is measured once. The widths are
    // those of itemTextWidth, which measures in the item's font too.
    QHash<QString, int> widths;
    std::unique_ptr<QFontMetrics> metrics;
    for (int r = 0; r < rowCount(); ++r) {
        auto* cell = new QuotationTableWidgetItem();
        if (bold)
            cell->setFont(boldFont);
        cell->setTextAlignment(alignment);
        const QString text = cellText(name, (*_Alerts->row(r))[name]);
        cell->setText(text);
        cell->setFlags(Qt::ItemIsEnabled);
        cell->setBackground(colours[r]);
        setItem(r, column, cell);
        if (!metrics)
            metrics = std::make_unique<QFontMetrics>(cell->font());
        auto known = widths.constFind(text);
        if (known == widths.constEnd())
            known = widths.insert(text, metrics->horizontalAdvance(text));
        width = std::max(width, known.value());
    }
    setColumnWidth(column, width + 20);
}

void AlertsTableWidget::removeAlertOperation(QWidget* button)
{
    if (auto* cell = qobject_cast<TableWidgetButton*>(button))
        emit removeAlert(cell->properties[AlertIdKey]);
}

void AlertsTableWidget::editAlertOperation(QWidget* button)
{
    if (auto* cell = qobject_cast<TableWidgetButton*>(button))
        emit editAlert(cell->properties[AlertIdKey]);
}

void AlertsTableWidget::similarAlertOperation(QWidget* button)
{
    if (auto* cell = qobject_cast<TableWidgetButton*>(button))
        emit similarAlert(cell->properties[AlertIdKey]);
}

void AlertsTableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && _Alerts) {
        const auto* cell = dynamic_cast<const QuotationTableWidgetItem*>(itemAt(event->pos()));
        if (cell && !cell->icon().isNull() && cell->_RowIndex >= 0 && cell->_RowIndex < _Alerts->size()) {
            const DataRow& row = *_Alerts->row(cell->_RowIndex);
            emit plotIconClicked(row["name"], row["ticker"], row["source"]);
        }
    }
    ApplicationStatus::instance()->setUserActivity();
}

void AlertsTableWidget::mouseMoveEvent(QMouseEvent*)
{
    ApplicationStatus::instance()->setUserActivity();
}

} // namespace Dazorez
