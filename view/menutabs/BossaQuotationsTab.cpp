#include "view/menutabs/BossaQuotationsTab.h"

#include "broker/NolSecurityInfo.h"
#include "controller/QuotationDataServer.h"
#include "view/InformationTableWidget.h"
#include "view/menutabs/BrokerTableCells.h"
#include "vuz/Engine.h"
#include "vuz/events/ChangeEvents.h"
#include "vuz/events/ServiceEvents.h"

#include <QAbstractItemModel>
#include <QBrush>
#include <QFont>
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

// How the cells of a column are painted, made once: a brush made from a colour on every change
// costs an allocation.
struct ColumnPaint
{
    QBrush base;
    QBrush highlight;
    bool bold;
};

const ColumnPaint* paintOf(int column)
{
    static const std::vector<ColumnPaint> paints = [] {
        std::vector<ColumnPaint> made(AskLimitColumn + 1, ColumnPaint{QBrush(), QBrush(), false});
        for (int column : ValueColumns) {
            Look look;
            if (lookOf(column, &look))
                made[column] = ColumnPaint{QBrush(look.base), QBrush(look.highlight), look.bold};
        }
        return made;
    }();
    if (column < 0 || column >= int(paints.size()) || paints[column].base.style() == Qt::NoBrush)
        return nullptr;
    return &paints[column];
}

} // namespace

// Widths of the texts the page has measured, per font: prices, volumes and times repeat all day,
// and shaping a text is by far the dearest part of writing it.
struct BossaQuotationsTab::TextWidths
{
    struct Measured
    {
        QFont font;
        QHash<QString, int> widths;
    };
    // A day's distinct texts stay well below this; past it the oldest measurements are no
    // better than any others, so they all go.
    static constexpr int MostTexts = 20000;

    Measured* of(const QFont& font)
    {
        for (Measured& candidate : fonts) {
            if (candidate.font == font)
                return &candidate;
        }
        fonts.push_back(Measured{font, {}});
        return &fonts.back();
    }

    static int width(Measured* measured, const QTableWidgetItem& item)
    {
        const QString text = item.text();
        const auto found = measured->widths.constFind(text);
        if (found != measured->widths.constEnd())
            return found.value();
        if (measured->widths.size() >= MostTexts)
            measured->widths.clear();
        const int width = InformationTableWidget::itemTextWidth(&item);
        measured->widths.insert(text, width);
        return width;
    }

    // Stays where it is as fonts are added: cells point into it.
    std::deque<Measured> fonts;
};

// A cell of the page. It holds its text, the value last written into it, whether it shows a
// fresh change and the width of its text as last measured, so that a batch compares, measures
// and announces only what changed, and announces a cell's new text and highlight at once: a full
// feed rewrites most cells every second.
class BossaQuotationsTab::Cell : public QTableWidgetItem
{
public:
    static constexpr int Kind = QTableWidgetItem::UserType + 1;

    explicit Cell(const ColumnPaint* paint = nullptr) : QTableWidgetItem(Kind), _Paint(paint) {}

    QVariant data(int role) const override
    {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return _Display;
        case Qt::BackgroundRole:
            if (_Paint)
                return _Highlighted ? _Paint->highlight : _Paint->base;
            break;
        case ValueRole:
            return _Value;
        default:
            break;
        }
        return QTableWidgetItem::data(role);
    }

    void setData(int role, const QVariant& data) override
    {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            if (setDisplay(data))
                announce(-1, -1, TextRoles);
            return;
        case Qt::BackgroundRole:
            // A background given from outside stands in for the page's own.
            _Paint = nullptr;
            break;
        case ValueRole:
            _Value = data;
            return;
        case Qt::FontRole:
            _Widths = nullptr;
            _Width = -1;
            break;
        default:
            break;
        }
        QTableWidgetItem::setData(role, data);
    }

    // The setters below change the cell without telling the view; the caller announces the
    // change once it has made all of it.
    bool setDisplay(const QVariant& display)
    {
        if (_Display == display)
            return false;
        _Display = display;
        _Width = -1;
        return true;
    }
    bool setHighlighted(bool on)
    {
        if (_Highlighted == on || !_Paint)
            return false;
        _Highlighted = on;
        return true;
    }
    void setValue(const QVariant& value) { _Value = value; }
    const QVariant& value() const { return _Value; }
    const ColumnPaint* paint() const { return _Paint; }

    // Row and column as the batch knows them, or -1 to look them up.
    void announce(int row, int column, const QVector<int>& roles)
    {
        QTableWidget* table = tableWidget();
        if (!table)
            return;
        if (row < 0) {
            row = this->row();
            column = this->column();
        }
        QAbstractItemModel* model = table->model();
        const QModelIndex index = model->index(row, column);
        emit model->dataChanged(index, index, roles);
    }

    int width(TextWidths& widths)
    {
        if (_Width < 0) {
            if (!_Widths)
                _Widths = widths.of(font());
            _Width = TextWidths::width(_Widths, *this);
        }
        return _Width;
    }

    static const QVector<int> TextRoles;
    static const QVector<int> BackgroundRoles;
    static const QVector<int> TextAndBackgroundRoles;

private:
    QVariant _Display;
    QVariant _Value;
    const ColumnPaint* _Paint;
    bool _Highlighted = false;
    TextWidths::Measured* _Widths = nullptr;
    // -1 until measured again.
    int _Width = -1;
};

const QVector<int> BossaQuotationsTab::Cell::TextRoles{Qt::DisplayRole, Qt::EditRole};
const QVector<int> BossaQuotationsTab::Cell::BackgroundRoles{Qt::BackgroundRole};
const QVector<int> BossaQuotationsTab::Cell::TextAndBackgroundRoles{Qt::DisplayRole, Qt::EditRole, Qt::BackgroundRole};

BossaQuotationsTab::BossaQuotationsTab(QWidget* parent)
    : QWidget(parent)
    , _TextWidths(std::make_unique<TextWidths>())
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
    // The cells go with the rows; highlights must not outlive them.
    _Highlights.clear();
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

BossaQuotationsTab::Cell* BossaQuotationsTab::cellAt(int row, int column) const
{
    QTableWidgetItem* cell = stocksListTableWidget->item(row, column);
    return cell && cell->type() == Cell::Kind ? static_cast<Cell*>(cell) : nullptr;
}

void BossaQuotationsTab::initRow(int row, const QString& name, const QString& ticker)
{
    QTableWidget* table = stocksListTableWidget;
    Cell* cell = cellAt(row, NameColumn);
    if (!cell) {
        cell = new Cell();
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
        cell = new Cell();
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
            cell->setValue(QVariant());
            // Its highlight ended with the list it belonged to.
            if (cell->setHighlighted(false))
                cell->announce(row, column, Cell::BackgroundRoles);
        } else {
            newValueCell(row, column);
        }
    }
}

BossaQuotationsTab::Cell* BossaQuotationsTab::newValueCell(int row, int column)
{
    const ColumnPaint* paint = paintOf(column);
    auto* cell = new Cell(paint);
    cell->setTextAlignment(column == TimeColumn ? CentreAlignment : NumberAlignment);
    cell->setFlags(Qt::NoItemFlags);
    cell->setForeground(Qt::black);
    if (paint && paint->bold) {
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
    // ticker stay where they are, and sorting them again after every second would be wasted.
    const bool sorting = table->isSortingEnabled();
    const int sortColumn = table->horizontalHeader()->sortIndicatorSection();
    const bool suspendSorting = sorting && sortColumn != NameColumn && sortColumn != TickerColumn;
    if (suspendSorting)
        table->setSortingEnabled(false);
    // A security is found by its name, whatever its letters' case; the first such row.
    QHash<QString, int> rows;
    rows.reserve(table->rowCount());
    for (int row = table->rowCount() - 1; row >= 0; --row) {
        if (const QTableWidgetItem* name = table->item(row, NameColumn))
            rows.insert(name->text().toCaseFolded(), row);
    }
    // One instant for the whole batch: its highlights began together.
    const std::int64_t now = MonotonicClock::milliseconds();
    for (const auto& info : batch) {
        const auto found = rows.constFind(QString::fromStdString(info->getName()).toCaseFolded());
        if (found != rows.constEnd())
            updateRow(found.value(), *info, now);
    }
    resizeColumns();
    // Every cell holds one line in a font of the same height: rows change height only with
    // new cells.
    if (_RowsChanged)
        table->resizeRowsToContents();
    _RowsChanged = false;
    if (suspendSorting)
        table->setSortingEnabled(true);
    table->setUpdatesEnabled(true);
}

void BossaQuotationsTab::updateRow(int row, const NolSecurityInfo& info, std::int64_t now)
{
    const auto write = [&](int column, const QVariant& value, const QString& text) -> Cell* {
        Cell* cell = cellAt(row, column);
        bool highlight = false;
        if (!cell) {
            cell = newValueCell(row, column);
        } else if (differs(cell, value, ValueRole)) {
            highlight = true;
        } else if (cell->value().isValid()) {
            // The same value shows the same text already.
            return cell;
        }
        cell->setValue(value);
        const bool textChanged = cell->setDisplay(text);
        const bool backgroundChanged = highlight && cell->setHighlighted(true);
        if (highlight && cell->paint())
            _Highlights.push_back(Highlight{cell, now});
        if (textChanged || backgroundChanged)
            cell->announce(row, column,
                           textChanged ? (backgroundChanged ? Cell::TextAndBackgroundRoles : Cell::TextRoles) : Cell::BackgroundRoles);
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
        Cell* cell = known ? write(ChangeColumn, change, QStringLiteral("%L1%").arg(double(change), 0, 'f', 2))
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

void BossaQuotationsTab::clearExpiredHighlights()
{
    const std::int64_t now = MonotonicClock::milliseconds();
    while (!_Highlights.empty() && now - _Highlights.front().started >= HighlightMs) {
        Cell* cell = _Highlights.front().cell;
        _Highlights.pop_front();
        if (cell->setHighlighted(false))
            cell->announce(-1, -1, Cell::BackgroundRoles);
    }
}

void BossaQuotationsTab::idleFunction()
{
    clearExpiredHighlights();
}

int BossaQuotationsTab::textWidth(const QTableWidgetItem* item)
{
    if (item == nullptr)
        return 0;
    if (item->type() == Cell::Kind)
        return static_cast<Cell*>(const_cast<QTableWidgetItem*>(item))->width(*_TextWidths);
    return TextWidths::width(_TextWidths->of(item->font()), *item);
}

void BossaQuotationsTab::resizeColumns()
{
    QTableWidget* table = stocksListTableWidget;
    if (table->rowCount() == 0)
        return;
    for (int column = 0; column < table->columnCount(); ++column) {
        int width = textWidth(table->horizontalHeaderItem(column));
        bool headerWidest = true;
        for (int row = 0; row < table->rowCount(); ++row) {
            const int cellWidth = textWidth(table->item(row, column));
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
