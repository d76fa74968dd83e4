#include "view/menutabs/BossaQuotationsTab.h"

#include "broker/NolSecurityInfo.h"
#include "controller/QuotationDataServer.h"
#include "view/InformationTableWidget.h"
#include "view/menutabs/BrokerTableCells.h"
#include "vuz/Engine.h"
#include "vuz/events/ChangeEvents.h"
#include "vuz/events/ServiceEvents.h"

#include <QHash>
#include <QHeaderView>
#include <QMutexLocker>
#include <QTableWidgetItem>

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

} // namespace

BossaQuotationsTab::BossaQuotationsTab(QWidget* parent)
    : QWidget(parent)
{
    setupUi(this);
    connect(&_DisplayTimer, &QTimer::timeout, this, &BossaQuotationsTab::displayNolSecurityInfo);
    connect(&_IdleTimer, &QTimer::timeout, this, &BossaQuotationsTab::idleFunction);
    _DisplayTimer.start(1000);
    _IdleTimer.start(HighlightCheckMs);

    setName("BossaQuotationsTab");
    Vuz::Engine* engine = Vuz::Engine::instance();
    engine->registerReceiver(this);
    const std::string snapshot = Vuz::messageTypeId<EvtNolSecurityInfoChanged>();
    setHandler(snapshot, this, &BossaQuotationsTab::onNolSecurityInfoChanged);
    engine->registerEventListener(snapshot, this);
    const std::string list = Vuz::messageTypeId<EvtBossaUpdateStocksListChanged>();
    setHandler(list, this, &BossaQuotationsTab::onBossaUpdateStocksListChanged);
    engine->registerEventListener(list, this);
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
    // The cells go with the rows; highlights and measured widths must not outlive them.
    _Highlights.clear();
    _Widths.clear();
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
    stocksListTableWidget->resizeRowsToContents();
    resizeColumns();
    stocksListTableWidget->setSortingEnabled(true);
    stocksListTableWidget->setUpdatesEnabled(true);
}

void BossaQuotationsTab::initRow(int row, const QString& name, const QString& ticker)
{
    QTableWidget* table = stocksListTableWidget;
    QTableWidgetItem* cell = table->item(row, NameColumn);
    if (!cell) {
        cell = new QTableWidgetItem();
        table->setItem(row, NameColumn, cell);
    }
    cell->setText(name);
    QFont bold = cell->font();
    bold.setWeight(75);
    cell->setFont(bold);
    cell->setFlags(Qt::NoItemFlags);
    cell->setForeground(Qt::black);

    cell = table->item(row, TickerColumn);
    if (!cell) {
        cell = new QTableWidgetItem();
        table->setItem(row, TickerColumn, cell);
    }
    cell->setText(ticker);
    cell->setTextAlignment(CentreAlignment);
    cell->setFlags(Qt::NoItemFlags);
    cell->setForeground(Qt::black);

    for (int column : ValueColumns) {
        cell = table->item(row, column);
        if (cell) {
            cell->setText(QString());
            cell->setData(ValueRole, QVariant());
            _Widths.erase(cell);
        } else {
            newValueCell(row, column);
        }
    }
}

QTableWidgetItem* BossaQuotationsTab::newValueCell(int row, int column)
{
    auto* cell = new QTableWidgetItem();
    cell->setTextAlignment(column == TimeColumn ? CentreAlignment : NumberAlignment);
    cell->setFlags(Qt::NoItemFlags);
    cell->setForeground(Qt::black);
    stocksListTableWidget->setItem(row, column, cell);
    setCellHighlight(column, cell, false);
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
    // must not move them meanwhile.
    const bool sorting = table->isSortingEnabled();
    table->setSortingEnabled(false);
    // A security is found by its name, whatever its letters' case; the first such row.
    QHash<QString, int> rows;
    for (int row = table->rowCount() - 1; row >= 0; --row) {
        if (const QTableWidgetItem* name = table->item(row, NameColumn))
            rows.insert(name->text().toCaseFolded(), row);
    }
    for (const auto& info : batch) {
        const auto found = rows.constFind(QString::fromStdString(info->getName()).toCaseFolded());
        if (found != rows.constEnd())
            updateRow(found.value(), *info);
    }
    resizeColumns();
    // Every cell holds one line in a font of the same height: rows change height only with
    // new cells.
    if (_RowsChanged)
        table->resizeRowsToContents();
    _RowsChanged = false;
    table->setSortingEnabled(sorting);
    table->setUpdatesEnabled(true);
}

void BossaQuotationsTab::updateRow(int row, const NolSecurityInfo& info)
{
    QTableWidget* table = stocksListTableWidget;
    const auto write = [&](int column, const QVariant& value, const QString& text) -> QTableWidgetItem* {
        QTableWidgetItem* cell = table->item(row, column);
        if (!cell) {
            cell = newValueCell(row, column);
        } else if (differs(cell, value, ValueRole)) {
            setCellHighlight(column, cell, true);
        } else if (cell->data(ValueRole).isValid()) {
            // The same value shows the same text already.
            return cell;
        }
        cell->setData(ValueRole, value);
        cell->setText(text);
        _Widths.erase(cell);
        return cell;
    };
    if (info.hasField(NolSecurityInfo::Time)) {
        const QString time = QString::fromStdString(info.getTime());
        write(TimeColumn, time, time);
    }
    if (info.hasField(NolSecurityInfo::LastPrice)) {
        const float price = info.getLastPrice();
        write(LastPriceColumn, price, QStringLiteral("%L1").arg(double(price), 0, 'f', 2));
    }
    if (info.hasField(NolSecurityInfo::LastVolume))
        write(LastVolumeColumn, info.getLastVolume(), QStringLiteral("%L1").arg(info.getLastVolume()));
    if (info.hasField(NolSecurityInfo::LastPrice)) {
        const float reference = info.getReferencePrice();
        const float change = (info.getLastPrice() - reference) / reference * 100.0f;
        // Without a reference price there is no change to show.
        const bool known = reference != 0.0f && std::isfinite(change);
        QTableWidgetItem* cell = known ? write(ChangeColumn, change, QStringLiteral("%L1%").arg(double(change), 0, 'f', 2))
                                       : write(ChangeColumn, QString(), QString());
        const QColor colour = known ? signColour(change) : QColor(Qt::black);
        if (cell->foreground().color() != colour)
            cell->setForeground(colour);
    }
    if (info.hasField(NolSecurityInfo::BidOrderCount))
        write(BidCountColumn, info.getBidOrderCount(), QStringLiteral("%L1").arg(info.getBidOrderCount()));
    if (info.hasField(NolSecurityInfo::BidVolume))
        write(BidVolumeColumn, info.getBidVolume(), QStringLiteral("%L1").arg(info.getBidVolume()));
    if (info.hasField(NolSecurityInfo::BidLimit)) {
        const QString text = limitText(info.getBidLimit(), true);
        write(BidLimitColumn, text, text);
    }
    if (info.hasField(NolSecurityInfo::AskOrderCount))
        write(AskCountColumn, info.getAskOrderCount(), QStringLiteral("%L1").arg(info.getAskOrderCount()));
    if (info.hasField(NolSecurityInfo::AskVolume))
        write(AskVolumeColumn, info.getAskVolume(), QStringLiteral("%L1").arg(info.getAskVolume()));
    if (info.hasField(NolSecurityInfo::AskLimit)) {
        const QString text = limitText(info.getAskLimit(), true);
        write(AskLimitColumn, text, text);
    }
}

void BossaQuotationsTab::setCellHighlight(int column, QTableWidgetItem* cell, bool on)
{
    Look look;
    if (!lookOf(column, &look))
        return;
    if (on) {
        cell->setBackground(look.highlight);
        Highlight highlight{column, cell, ElapsedTimer()};
        highlight.started.start();
        _Highlights.push_back(highlight);
        return;
    }
    if (settle(cell, look)) {
        _Widths.erase(cell);
        _RowsChanged = true;
    }
}

void BossaQuotationsTab::clearExpiredHighlights()
{
    for (auto it = _Highlights.begin(); it != _Highlights.end();) {
        if (it->started.elapsed() >= HighlightMs) {
            setCellHighlight(it->column, it->cell, false);
            it = _Highlights.erase(it);
        } else {
            ++it;
        }
    }
}

void BossaQuotationsTab::idleFunction()
{
    clearExpiredHighlights();
}

void BossaQuotationsTab::resizeColumns()
{
    QTableWidget* table = stocksListTableWidget;
    if (table->rowCount() == 0)
        return;
    for (int column = 0; column < table->columnCount(); ++column) {
        int width = InformationTableWidget::itemTextWidth(table->horizontalHeaderItem(column));
        bool headerWidest = true;
        for (int row = 0; row < table->rowCount(); ++row) {
            const QTableWidgetItem* cell = table->item(row, column);
            if (!cell)
                continue;
            auto measured = _Widths.find(cell);
            if (measured == _Widths.end())
                measured = _Widths.emplace(cell, InformationTableWidget::itemTextWidth(cell)).first;
            const int cellWidth = measured->second;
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
