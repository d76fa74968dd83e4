#include "view/menutabs/BossaQuotationsTab.h"

#include "broker/NolSecurityInfo.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "view/menutabs/BrokerTableCells.h"
#include "view/menutabs/CellTextWidths.h"
#include "view/menutabs/LiveTableCell.h"
#include "vuz/Engine.h"
#include "vuz/events/ChangeEvents.h"
#include "vuz/events/ServiceEvents.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QLocale>
#include <QMutexLocker>
#include <QTableWidgetItem>

#include <algorithm>
#include <cmath>

namespace Dazorez {

using namespace BrokerTableCells;

namespace {

enum Column {
    NameColumn = 0,
    TickerColumn = 1,
    TimeColumn = 2,
    LastPriceColumn = 3,
    LastVolumeColumn = 4,
    ChangeColumn = 5,
    BidCountColumn = 6,
    BidVolumeColumn = 7,
    BidLimitColumn = 8,
    AskCountColumn = 10,
    AskVolumeColumn = 11,
    AskLimitColumn = 12,
};

const int ValueColumns[] = {TimeColumn,     LastPriceColumn, LastVolumeColumn, ChangeColumn,    BidCountColumn,
                            BidVolumeColumn, BidLimitColumn,  AskCountColumn,   AskVolumeColumn, AskLimitColumn};

constexpr Qt::Alignment CentreAlignment = Qt::Alignment(0x84);
constexpr Qt::Alignment NumberAlignment = Qt::Alignment(0x86);

// The value a cell was last given, kept with the cell: changes are found by comparing values,
// not the shown texts, which the locale groups and rounds.
constexpr int ValueRole = Qt::UserRole + 1;

// What the time cell of a security the broker's library does not offer says, in place of a
// quotation that will never come.
const char* const NotQuotedText = "brak notowań";

const QVector<int> ForegroundRoles{Qt::ForegroundRole};

// Limits and the change are bold.
bool lookOf(int column, Look* look)
{
    switch (column) {
    case TimeColumn:
    case LastPriceColumn:
    case LastVolumeColumn:
        *look = plainLook(false);
        return true;
    case ChangeColumn:
        *look = plainLook(true);
        return true;
    case BidCountColumn:
    case BidVolumeColumn:
        *look = bidLook(false);
        return true;
    case BidLimitColumn:
        *look = bidLook(true);
        return true;
    case AskCountColumn:
    case AskVolumeColumn:
        *look = askLook(false);
        return true;
    case AskLimitColumn:
        *look = askLook(true);
        return true;
    default:
        return false;
    }
}

// How the cells of a column are painted, made once for all of them.
struct ColumnPaint
{
    QColor base;
    QColor highlight;
    bool bold;
};

const ColumnPaint* paintOf(int column)
{
    static const std::vector<ColumnPaint> paints = [] {
        std::vector<ColumnPaint> made(AskLimitColumn + 1, ColumnPaint{QColor(), QColor(), false});
        for (int column : ValueColumns) {
            Look look;
            if (lookOf(column, &look))
                made[column] = ColumnPaint{look.base, look.highlight, look.bold};
        }
        return made;
    }();
    if (column < 0 || column >= int(paints.size()) || !paints[column].base.isValid())
        return nullptr;
    return &paints[column];
}

} // namespace

BossaQuotationsTab::BossaQuotationsTab(QWidget* parent)
    : QWidget(parent)
    , _TextWidths(std::make_unique<CellTextWidths>())
{
    setupUi(this);
    connect(&_DisplayTimer, &QTimer::timeout, this, &BossaQuotationsTab::displayNolSecurityInfo);
    connect(&_IdleTimer, &QTimer::timeout, this, &BossaQuotationsTab::idleFunction);
    _DisplayTimer.start(1000);
    // Started by the first highlight, stopped once the last one has ended.
    _IdleTimer.setInterval(HighlightCheckMs);

    setName("BossaQuotationsTab");
    Vuz::Engine* engine = Vuz::Engine::instance();
    engine->registerReceiver(this);
    subscribe<EvtNolSecurityInfoChanged>(&BossaQuotationsTab::onNolSecurityInfoChanged);
    subscribe<EvtBossaUpdateStocksListChanged>(&BossaQuotationsTab::onBossaUpdateStocksListChanged);
}

BossaQuotationsTab::~BossaQuotationsTab()
{
    _Highlights.clear();
    _DisplayTimer.stop();
    _IdleTimer.stop();
}

void BossaQuotationsTab::setDatabase(std::shared_ptr<QuotationDataServer> database)
{
    _Database = std::move(database);
}

std::shared_ptr<QuotationDataServer> BossaQuotationsTab::database() const
{
    return _Database ? _Database : QuotationDataServer::instance();
}

void BossaQuotationsTab::onNolSecurityInfoChanged(Vuz::MessagePtr message)
{
    auto* event = dynamic_cast<EvtNolSecurityInfoChanged*>(message.get());
    if (event && event->getSecurityInfo())
        queueSecurityInfo(event->getSecurityInfo());
}

void BossaQuotationsTab::queueSecurityInfo(std::shared_ptr<NolSecurityInfo> info)
{
    QMutexLocker lock(&_PendingMutex);
    _Pending.push_back(std::move(info));
}

void BossaQuotationsTab::onBossaUpdateStocksListChanged(Vuz::MessagePtr)
{
    reloadStocksList();
}

void BossaQuotationsTab::reloadStocksList()
{
    const DataTablePtr list = database()->getBossaUpdateStocksList();
    // The cells go with the rows; highlights must not outlive them.
    _Highlights.clear();
    _IdleTimer.stop();
    const int rows = list ? int(list->size()) : 0;
    if (rows == 0) {
        if (stocksListTableWidget->rowCount() > 0)
            stocksListTableWidget->setRowCount(0);
        return;
    }
    stocksListTableWidget->setUpdatesEnabled(false);
    stocksListTableWidget->setSortingEnabled(false);
    if (stocksListTableWidget->rowCount() != rows)
        stocksListTableWidget->setRowCount(rows);
    for (int i = 0; i < rows; ++i) {
        const DataRow& row = *list->row(i);
        initRow(i, QString::fromStdString(row["name"]), QString::fromStdString(row["ticker"]));
    }
    markUnquotedRows();
    resizeColumns();
    _RowsChanged = true;
    fitRowHeights();
    stocksListTableWidget->setSortingEnabled(true);
    stocksListTableWidget->setUpdatesEnabled(true);
}

void BossaQuotationsTab::setBrokerOffer(const std::set<std::string>& names)
{
    QSet<QString> offered;
    offered.reserve(int(names.size()));
    for (const std::string& name : names)
        offered.insert(QString::fromStdString(name));
    _Offered = std::move(offered);
    QTableWidget* table = stocksListTableWidget;
    if (table->rowCount() == 0)
        return;
    // The rows stay where they are while their time cells change.
    const bool sorting = table->isSortingEnabled();
    table->setSortingEnabled(false);
    markUnquotedRows();
    resizeColumns();
    table->setSortingEnabled(sorting);
}

void BossaQuotationsTab::markUnquotedRows()
{
    if (!_Offered)
        return;
    const QString notQuoted = QString::fromUtf8(NotQuotedText);
    QTableWidget* table = stocksListTableWidget;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* name = table->item(row, NameColumn);
        LiveTableCell* time = cellAt(row, TimeColumn);
        // A cell that has shown a quotation keeps it.
        if (!name || !time || time->value().isValid())
            continue;
        const bool offered = _Offered->contains(name->text());
        if (!offered)
            time->setText(notQuoted);
        else if (time->text() == notQuoted)
            time->setText(QString());
    }
}

LiveTableCell* BossaQuotationsTab::cellAt(int row, int column) const
{
    QTableWidgetItem* cell = stocksListTableWidget->item(row, column);
    return cell && cell->type() == LiveTableCell::CellType ? static_cast<LiveTableCell*>(cell) : nullptr;
}

void BossaQuotationsTab::initRow(int row, const QString& name, const QString& ticker)
{
    QTableWidget* table = stocksListTableWidget;
    LiveTableCell* cell = cellAt(row, NameColumn);
    if (!cell) {
        cell = new LiveTableCell(ValueRole);
        table->setItem(row, NameColumn, cell);
    }
    cell->setText(name);
    QFont bold = cell->font();
    bold.setWeight(75);
    cell->setFont(bold);
    cell->setFlags(Qt::NoItemFlags);
    cell->setForeground(Qt::black);

    cell = cellAt(row, TickerColumn);
    if (!cell) {
        cell = new LiveTableCell(ValueRole);
        table->setItem(row, TickerColumn, cell);
    }
    cell->setText(ticker);
    cell->setTextAlignment(CentreAlignment);
    cell->setFlags(Qt::NoItemFlags);
    cell->setForeground(Qt::black);

    for (int column : ValueColumns) {
        cell = cellAt(row, column);
        if (cell) {
            cell->setText(QString());
            cell->setData(ValueRole, QVariant());
            // Its highlight ended with the list it belonged to.
            if (cell->setBackgroundQuietly(paintOf(column)->base))
                cell->tellView(LiveTableCell::BackgroundRoles, row, column);
        } else {
            newValueCell(row, column);
        }
    }
}

LiveTableCell* BossaQuotationsTab::newValueCell(int row, int column)
{
    const ColumnPaint* paint = paintOf(column);
    auto* cell = new LiveTableCell(ValueRole);
    cell->setBackgroundQuietly(paint->base);
    cell->setTextAlignment(column == TimeColumn ? CentreAlignment : NumberAlignment);
    cell->setFlags(Qt::NoItemFlags);
    cell->setForeground(Qt::black);
    if (paint->bold) {
        QFont bold = cell->font();
        bold.setWeight(75);
        cell->setFont(bold);
    }
    stocksListTableWidget->setItem(row, column, cell);
    _RowsChanged = true;
    return cell;
}

void BossaQuotationsTab::displayNolSecurityInfo()
{
    QTableWidget* table = stocksListTableWidget;
    std::vector<std::shared_ptr<NolSecurityInfo>> batch;
    {
        QMutexLocker lock(&_PendingMutex);
        batch.swap(_Pending);
    }
    // Nothing written, nothing to measure again: widths and heights are as the last batch or
    // rebuild left them, and an idle page stays idle.
    if (batch.empty())
        return;
    table->setUpdatesEnabled(false);
    // Rows are addressed by index for the whole batch: a value written into the sort column
    // must not move them meanwhile. A batch writes values only, so rows sorted by name or
    // ticker, or by no column at all, stay where they are, and sorting them again after every
    // second would be wasted.
    const bool sorting = table->isSortingEnabled();
    const int sortColumn = table->horizontalHeader()->sortIndicatorSection();
    const bool suspendSorting = sorting && sortColumn >= TimeColumn;
    if (suspendSorting)
        table->setSortingEnabled(false);
    // A security is found by its name exactly as the broker writes it, the code by which the
    // library knows it: names that differ only in their letters' case belong to different
    // securities (a share and a NewConnect share may be such a pair). The first such row.
    QHash<QString, int> rows;
    rows.reserve(table->rowCount());
    _RowsLookedUp += std::uint64_t(table->rowCount());
    for (int row = table->rowCount() - 1; row >= 0; --row) {
        if (const QTableWidgetItem* name = table->item(row, NameColumn))
            rows.insert(name->text(), row);
    }
    // One instant for the whole batch: its highlights began together. One locale too, the
    // program's at the time of the batch.
    const std::int64_t now = MonotonicClock::milliseconds();
    const QLocale locale;
    BatchChanges changes;
    for (const auto& info : batch) {
        const auto found = rows.constFind(QString::fromStdString(info->getName()));
        if (found != rows.constEnd())
            updateRow(found.value(), *info, now, locale, &changes);
    }
    // Told while sorting is still suspended: a notice that reached the sort column would move rows.
    changes.text.tellView(table, LiveTableCell::TextRoles);
    changes.background.tellView(table, LiveTableCell::BackgroundRoles);
    changes.textAndBackground.tellView(table, LiveTableCell::TextAndBackgroundRoles);
    resizeColumns();
    // Every cell holds one line in a font of the same height: rows change height only with
    // new cells.
    fitRowHeights();
    if (suspendSorting)
        table->setSortingEnabled(true);
    table->setUpdatesEnabled(true);
}

void BossaQuotationsTab::updateRow(int row, const NolSecurityInfo& info, std::int64_t now, const QLocale& locale,
                                   BatchChanges* changes)
{
    // The text is made only for a value the cell does not show yet: most of a second's values
    // are the last second's.
    const auto write = [&](int column, const QVariant& value, const auto& textOf) -> LiveTableCell* {
        LiveTableCell* cell = cellAt(row, column);
        bool highlight = false;
        if (!cell) {
            cell = newValueCell(row, column);
        } else if (differs(cell, value, ValueRole)) {
            highlight = true;
        } else if (cell->value().isValid()) {
            // The same value shows the same text already.
            return cell;
        }
        cell->setData(ValueRole, value);
        const bool textChanged = cell->setTextQuietly(textOf());
        const bool backgroundChanged = highlight && cell->setBackgroundQuietly(paintOf(column)->highlight);
        if (highlight) {
            _Highlights.push_back(Highlight{cell, row, column, now});
            if (!_IdleTimer.isActive())
                _IdleTimer.start();
        }
        // The cell's new text and highlight in one notice, with the batch's others of the same kind.
        if (textChanged || backgroundChanged)
            (textChanged ? (backgroundChanged ? changes->textAndBackground : changes->text) : changes->background).add(row, column);
        return cell;
    };
    const auto number = [&locale](int value) { return [&locale, value] { return locale.toString(value); }; };
    const auto price = [&locale](float value) { return [&locale, value] { return locale.toString(double(value), 'f', 2); }; };
    if (info.hasField(NolSecurityInfo::Time)) {
        const QString time = QString::fromStdString(info.getTime());
        write(TimeColumn, time, [&time] { return time; });
    }
    if (info.hasField(NolSecurityInfo::LastPrice))
        write(LastPriceColumn, info.getLastPrice(), price(info.getLastPrice()));
    if (info.hasField(NolSecurityInfo::LastVolume))
        write(LastVolumeColumn, info.getLastVolume(), number(info.getLastVolume()));
    if (info.hasField(NolSecurityInfo::LastPrice)) {
        const float reference = info.getReferencePrice();
        const float change = (info.getLastPrice() - reference) / reference * 100.0f;
        // Without a reference price there is no change to show.
        const bool known = reference != 0.0f && std::isfinite(change);
        LiveTableCell* cell =
            known ? write(ChangeColumn, change, [&] { return locale.toString(double(change), 'f', 2) + QLatin1Char('%'); })
                  : write(ChangeColumn, QString(), [] { return QString(); });
        if (cell->setForegroundQuietly(known ? signColour(change) : QColor(Qt::black)))
            cell->tellView(ForegroundRoles, row, ChangeColumn);
    }
    if (info.hasField(NolSecurityInfo::BidOrderCount))
        write(BidCountColumn, info.getBidOrderCount(), number(info.getBidOrderCount()));
    if (info.hasField(NolSecurityInfo::BidVolume))
        write(BidVolumeColumn, info.getBidVolume(), number(info.getBidVolume()));
    if (info.hasField(NolSecurityInfo::BidLimit)) {
        const QString text = limitText(info.getBidLimit(), locale);
        write(BidLimitColumn, text, [&text] { return text; });
    }
    if (info.hasField(NolSecurityInfo::AskOrderCount))
        write(AskCountColumn, info.getAskOrderCount(), number(info.getAskOrderCount()));
    if (info.hasField(NolSecurityInfo::AskVolume))
        write(AskVolumeColumn, info.getAskVolume(), number(info.getAskVolume()));
    if (info.hasField(NolSecurityInfo::AskLimit)) {
        const QString text = limitText(info.getAskLimit(), locale);
        write(AskLimitColumn, text, [&text] { return text; });
    }
}

void BossaQuotationsTab::clearExpiredHighlights()
{
    QTableWidget* table = stocksListTableWidget;
    const std::int64_t now = MonotonicClock::milliseconds();
    ChangedBlock ended;
    while (!_Highlights.empty() && now - _Highlights.front().started >= HighlightMs) {
        const Highlight highlight = _Highlights.front();
        _Highlights.pop_front();
        if (!highlight.cell->setBackgroundQuietly(paintOf(highlight.column)->base))
            continue;
        // The cell is where it was highlighted unless sorting has moved its row since. Once a
        // table has been sorted, Qt finds a cell's place only by searching all the cells.
        const int row = table->item(highlight.row, highlight.column) == highlight.cell ? highlight.row : table->row(highlight.cell);
        if (row >= 0)
            ended.add(row, highlight.column);
    }
    ended.tellView(table, LiveTableCell::BackgroundRoles);
}

void BossaQuotationsTab::ChangedBlock::add(int row, int column)
{
    if (top < 0) {
        top = bottom = row;
        left = right = column;
        return;
    }
    top = std::min(top, row);
    bottom = std::max(bottom, row);
    left = std::min(left, column);
    right = std::max(right, column);
}

void BossaQuotationsTab::ChangedBlock::tellView(QTableWidget* table, const QVector<int>& roles) const
{
    if (top >= 0)
        LiveTableCell::tellView(table, top, bottom, left, right, roles);
}

void BossaQuotationsTab::idleFunction()
{
    clearExpiredHighlights();
    if (_Highlights.empty())
        _IdleTimer.stop();
}

void BossaQuotationsTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    fitRowHeights();
}

void BossaQuotationsTab::fitRowHeights()
{
    if (!_RowsChanged || !isVisible())
        return;
    stocksListTableWidget->resizeRowsToContents();
    _RowsChanged = false;
}

void BossaQuotationsTab::resizeColumns()
{
    QTableWidget* table = stocksListTableWidget;
    if (table->rowCount() == 0)
        return;
    _TextWidths->followApplicationFont();
    for (int column = 0; column < table->columnCount(); ++column) {
        int width = _TextWidths->of(table->horizontalHeaderItem(column));
        bool headerWidest = true;
        for (int row = 0; row < table->rowCount(); ++row) {
            const int cellWidth = _TextWidths->of(table->item(row, column));
            if (cellWidth > width) {
                width = cellWidth;
                headerWidest = false;
            }
        }
        if (column == NameColumn)
            width = std::max(width, 70);
        width += headerWidest ? 20 : 14;
        if (table->columnWidth(column) != width)
            table->setColumnWidth(column, width);
    }
}

} // namespace Dazorez
