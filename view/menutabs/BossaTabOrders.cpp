// The live cells of the fast-orders table: the broker library's snapshots applied once a second,
// the quantities a one-click sell or buy would use, the result of selling at the best bid, and the
// highlight of changed values.

#include "view/menutabs/BossaTab.h"

#include "ui_BossaPage.h"

#include "broker/BossaAccount.h"
#include "broker/NolSecurityInfo.h"
#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "model/DataTable.h"
#include "utilities/ApplicationOptions.h"
#include "view/menutabs/BossaFastOrdersColumns.h"
#include "view/menutabs/BrokerTableCells.h"
#include "view/menutabs/CellTextWidths.h"
#include "view/menutabs/LiveTableCell.h"
#include "vuz/Engine.h"
#include "vuz/events/NameEvents.h"
#include "vuz/events/ServiceEvents.h"

#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMutexLocker>
#include <QTableWidgetItem>

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace Dazorez {

using namespace BossaFastOrders;
using namespace BrokerTableCells;

namespace {

bool isLiveColumn(int column)
{
    return (column >= TimeColumn && column <= SellResultColumn) || (column >= AskCountColumn && column <= BuyQuantityColumn);
}

// The values an order takes are bold.
bool lookOf(int column, Look* look)
{
    switch (column) {
    case TimeColumn:
    case LastPriceColumn:
        *look = plainLook(false);
        return true;
    case ChangeColumn:
    case SellResultColumn:
        *look = plainLook(true);
        return true;
    case BidCountColumn:
    case BidVolumeColumn:
        *look = bidLook(false);
        return true;
    case BidLimitColumn:
    case SellQuantityColumn:
        *look = bidLook(true);
        return true;
    case AskCountColumn:
    case AskVolumeColumn:
        *look = askLook(false);
        return true;
    case AskLimitColumn:
    case BuyQuantityColumn:
        *look = askLook(true);
        return true;
    default:
        return false;
    }
}

// What the best price on the other side cannot fill of the quantity (negative), or 0.
int shortfallOf(int quantity, int volume)
{
    return quantity > volume ? volume - quantity : 0;
}

// The quantity, grouped by the locale when one is given, and its shortfall in brackets.
QString quantityText(int quantity, int volume, const QLocale* grouped)
{
    QString text = grouped ? grouped->toString(quantity) : QString::number(quantity);
    if (const int shortfall = shortfallOf(quantity, volume))
        text += QStringLiteral(" (") + QString::number(shortfall) + QLatin1Char(')');
    return text;
}

bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

LiveTableCell* liveCell(QTableWidgetItem* cell)
{
    return cell && cell->type() == LiveTableCell::CellType ? static_cast<LiveTableCell*>(cell) : nullptr;
}

QVariant keptValue(const QTableWidgetItem* cell)
{
    if (cell->type() == LiveTableCell::CellType)
        return static_cast<const LiveTableCell*>(cell)->value();
    return cell->data(ValueRole);
}

// Given changedQuietly, a live cell changes without telling the view (see LiveTableCell).
void setCellText(QTableWidgetItem* cell, const QString& text, bool* changedQuietly)
{
    if (changedQuietly && cell->type() == LiveTableCell::CellType)
        *changedQuietly |= static_cast<LiveTableCell*>(cell)->setTextQuietly(text);
    else
        cell->setText(text);
}

void setCellForeground(QTableWidgetItem* cell, const QColor& colour, bool* changedQuietly)
{
    if (changedQuietly && cell->type() == LiveTableCell::CellType)
        *changedQuietly |= static_cast<LiveTableCell*>(cell)->setForegroundQuietly(colour);
    else if (cell->foreground().color() != colour || cell->foreground().style() != Qt::SolidPattern)
        cell->setForeground(colour);
}

void empty(QTableWidgetItem* cell, bool* changedQuietly)
{
    setCellText(cell, QString(), changedQuietly);
    cell->setData(ValueRole, QVariant());
}

} // namespace

// The chosen account and the commission options, read once for a batch: the user cannot change
// them while it is applied, and reading them for every row cost more than the row's cells. The
// batch also looks up each row's cells once, whatever number of its cells the row's snapshots
// write, and groups its numbers in one locale.
struct BossaTab::FastOrdersBatch
{
    explicit FastOrdersBatch(BossaTab& tab) : _Tab(tab) {}

    // The program's locale when the batch began.
    const QLocale locale;

    // The row's cell in the column; null where the row has none. Nothing but the batch adds or
    // replaces cells while it is applied.
    QTableWidgetItem* cell(int row, int column)
    {
        QTableWidget* table = _Tab._Page->fastOrdersTableWidget;
        if (row < 0 || column < 0 || column >= ColumnCount)
            return table->item(row, column);
        if (_Rows.empty())
            _Rows.resize(std::size_t(table->rowCount()));
        if (row >= int(_Rows.size()))
            return table->item(row, column);
        RowCells& cells = _Rows[std::size_t(row)];
        if (!cells.fetched.test(std::size_t(column))) {
            cells.cells[std::size_t(column)] = table->item(row, column);
            cells.fetched.set(std::size_t(column));
        }
        return cells.cells[std::size_t(column)];
    }

    // The same, with a live cell made where the row has none.
    QTableWidgetItem* madeCell(int row, int column)
    {
        if (QTableWidgetItem* found = cell(row, column))
            return found;
        QTableWidgetItem* made = _Tab.fastOrdersCell(row, column);
        if (row >= 0 && row < int(_Rows.size()) && column >= 0 && column < ColumnCount)
            _Rows[std::size_t(row)].cells[std::size_t(column)] = made;
        return made;
    }

    // The positions of the chosen account's broker portfolio as far as they have been read, and
    // that portfolio; null without an account of shares or futures.
    QHash<QString, std::optional<HeldPosition>>* heldPositions(const char** portfolio)
    {
        if (!_PositionsFound) {
            _PositionsFound = true;
            const std::shared_ptr<BossaAccount> chosen = account();
            if (chosen && (chosen->getType() == BossaAccount::Shares || chosen->getType() == BossaAccount::Futures)) {
                _Portfolio = chosen->getType() == BossaAccount::Futures ? "#bossa_futures" : "#bossa_shares";
                _Tab.watchHeldPositions();
                _Positions = &_Tab._HeldPositions[chosen->getNumber()];
            }
        }
        *portfolio = _Portfolio;
        return _Positions;
    }

    std::shared_ptr<BossaAccount> account()
    {
        if (!_AccountRead) {
            _Account = _Tab.chosenBossaAccount();
            _AccountRead = true;
        }
        return _Account;
    }

    // The commission on a value; throws as the options do when they cannot be read.
    float commission(float value)
    {
        if (_Commission == Unread) {
            _Commission = Unreadable;
            _Rate = _Tab._Options->get<float>(Option::Commission);
            _Minimum = _Tab._Options->get<float>(Option::MinCommission);
            _Commission = Read;
        }
        if (_Commission == Unreadable)
            throw std::runtime_error("the commission options cannot be read");
        return std::max(value * _Rate / 100.0f, _Minimum);
    }

    // The live cells change quietly while the batch is applied; the view is told once, at its end.
    bool changedQuietly = false;

    // The highlights of a batch start together: the batch takes well under a millisecond.
    ElapsedTimer highlightStart()
    {
        if (!_HighlightStarted) {
            _HighlightStart.start();
            _HighlightStarted = true;
        }
        return _HighlightStart;
    }

    // How a one-click order's quantity is chosen, as the page's fields read for the batch.
    struct QuantityRule
    {
        enum Kind { None, Automatic, Fixed, All };
        Kind kind = None;
        // Automatic: the value was read (and is less the commission when asked); fixed: the quantity was read.
        bool read = false;
        // Automatic: the commission to leave could not be computed.
        bool commissionUnreadable = false;
        float value = 0.0f;
        int fixed = 0;
    };

    const QuantityRule& sellRule()
    {
        if (!_SellRuleRead) {
            const Ui::BossaPage& page = *_Tab._Page;
            readRule(&_SellRule, page.automaticalSellAmountRadioButton->isChecked(), page.maxSellValueLineEdit,
                     page.sellCalcWithCommissionCheckBox->isChecked(), page.fixedSellAmountRadioButton->isChecked(),
                     page.fixedSellAmountLineEdit, page.sellAllRadioButton->isChecked());
            _SellRuleRead = true;
        }
        return _SellRule;
    }

    const QuantityRule& buyRule()
    {
        if (!_BuyRuleRead) {
            const Ui::BossaPage& page = *_Tab._Page;
            readRule(&_BuyRule, page.automaticalBuyAmountRadioButton->isChecked(), page.maxBuyValueLineEdit,
                     page.buyCalcWithCommissionCheckBox->isChecked(), page.fixedBuyAmountRadioButton->isChecked(),
                     page.fixedBuyAmountLineEdit, false);
            _BuyRuleRead = true;
        }
        return _BuyRule;
    }

    // The position that the row's sell quantity and sale result both read.
    int positionRow = -1;
    bool positionHeld = false;
    HeldPosition position;

private:
    void readRule(QuantityRule* rule, bool automatic, const QLineEdit* value, bool withCommission, bool fixed,
                  const QLineEdit* quantity, bool all)
    {
        if (automatic) {
            rule->kind = QuantityRule::Automatic;
            rule->value = value->text().toFloat(&rule->read);
            if (rule->read && withCommission) {
                try {
                    rule->value -= commission(rule->value);
                } catch (const std::exception&) {
                    rule->commissionUnreadable = true;
                }
            }
        } else if (fixed) {
            rule->kind = QuantityRule::Fixed;
            rule->fixed = quantity->text().toInt(&rule->read, 10);
        } else if (all) {
            rule->kind = QuantityRule::All;
        }
    }

    struct RowCells
    {
        std::bitset<ColumnCount> fetched;
        std::array<QTableWidgetItem*, ColumnCount> cells{};
    };

    enum State { Unread, Read, Unreadable };
    BossaTab& _Tab;
    std::vector<RowCells> _Rows;
    bool _PositionsFound = false;
    const char* _Portfolio = nullptr;
    QHash<QString, std::optional<HeldPosition>>* _Positions = nullptr;
    bool _SellRuleRead = false;
    bool _BuyRuleRead = false;
    QuantityRule _SellRule;
    QuantityRule _BuyRule;
    bool _AccountRead = false;
    std::shared_ptr<BossaAccount> _Account;
    State _Commission = Unread;
    bool _HighlightStarted = false;
    ElapsedTimer _HighlightStart;
    float _Rate = 0.0f;
    float _Minimum = 0.0f;
};

namespace {

// Forgets the kept broker positions whenever any portfolio's content changes (a booked execution,
// an operation the user entered or removed).
class HeldPositionsWatch : public Vuz::Receiver
{
public:
    explicit HeldPositionsWatch(std::function<void()> forget) : _Forget(std::move(forget))
    {
        setName("BossaTabHeldPositions");
        Vuz::Engine* engine = Vuz::Engine::instance();
        engine->registerReceiver(this);
        subscribe<EvtPortfolioContentChanged>(&HeldPositionsWatch::onPortfolioContentChanged);
    }

private:
    void onPortfolioContentChanged(Vuz::MessagePtr) { _Forget(); }

    std::function<void()> _Forget;
};

} // namespace

void BossaTab::watchHeldPositions()
{
    if (!_HeldPositionsWatch)
        _HeldPositionsWatch = std::make_unique<HeldPositionsWatch>([this] { _HeldPositions.clear(); });
}

void BossaTab::onNolSecurityInfoChanged(Vuz::MessagePtr message)
{
    auto* event = dynamic_cast<EvtNolSecurityInfoChanged*>(message.get());
    if (!event || !event->getSecurityInfo())
        return;
    QMutexLocker lock(&_PendingMutex);
    _PendingSecurityInfo.push_back(event->getSecurityInfo());
}

void BossaTab::displayNolSecurityInfo()
{
    QTableWidget* table = _Page->fastOrdersTableWidget;
    std::vector<std::shared_ptr<NolSecurityInfo>> batch;
    {
        QMutexLocker lock(&_PendingMutex);
        batch.swap(_PendingSecurityInfo);
    }
    // Rows are addressed by index for the whole batch: a value written into the sort column must
    // not move them meanwhile. Sorted by a column that snapshots never write (the name, as the
    // table starts), nothing moves, and switching sorting back on would sort every row again.
    const bool sorting = table->isSortingEnabled();
    const bool suspended = sorting && isLiveColumn(table->horizontalHeader()->sortIndicatorSection());
    if (suspended)
        table->setSortingEnabled(false);
    FastOrdersBatch once(*this);
    _FastOrdersBatch = &once;
    if (!batch.empty()) {
        findFastOrdersRows();
        for (const auto& info : batch) {
            const auto found = _FastOrdersRows.constFind(QString::fromStdString(info->getName()));
            if (found == _FastOrdersRows.constEnd())
                continue;
            // One snapshot that cannot be shown must not stop the batch or leave the table unpainted.
            try {
                updateFastOrdersRow(found.value(), *info, once);
            } catch (const std::exception&) {
            }
        }
    }
    _FastOrdersBatch = nullptr;
    if (once.changedQuietly)
        tellViewOfLiveCells();
    // Rows keep the height the rebuild gave them: every cell holds one line of the same font, and
    // measuring the rows again (button widgets included) cost most of a batch.
    resizeFastOrdersColumns();
    if (suspended)
        table->setSortingEnabled(true);
}

// A security is found by its name exactly as the broker writes it (names that differ only in
// case are different securities); the first such row. The rows are
// found again only when a row's name is not the one it had: rebuilding the list, sorting it or
// renaming a cell.
void BossaTab::findFastOrdersRows()
{
    QTableWidget* table = _Page->fastOrdersTableWidget;
    const int count = table->rowCount();
    bool same = int(_FastOrdersRowNames.size()) == count;
    for (int row = 0; same && row < count; ++row) {
        const QTableWidgetItem* name = table->item(row, NameColumn);
        const std::optional<QString>& known = _FastOrdersRowNames[std::size_t(row)];
        same = name ? known && name->text() == *known : !known;
    }
    if (same)
        return;
    _FastOrdersRows.clear();
    _FastOrdersRowNames.assign(std::size_t(count), std::nullopt);
    for (int row = count - 1; row >= 0; --row) {
        if (const QTableWidgetItem* name = table->item(row, NameColumn)) {
            const QString text = name->text();
            _FastOrdersRowNames[std::size_t(row)] = text;
            _FastOrdersRows.insert(text, row);
        }
    }
}

bool* BossaTab::quietFastOrdersChange() const
{
    return _FastOrdersBatch ? &_FastOrdersBatch->changedQuietly : nullptr;
}

void BossaTab::tellViewOfLiveCells()
{
    QTableWidget* table = _Page->fastOrdersTableWidget;
    // One notice over the block of live columns: the view looks through its button widgets for
    // every notice, and the two columns between the bid and ask sides hold no cell it repaints
    // differently.
    LiveTableCell::tellView(table, 0, table->rowCount() - 1, TimeColumn, BuyQuantityColumn);
}

void BossaTab::updateFastOrdersRow(int row, const NolSecurityInfo& info, FastOrdersBatch& batch)
{
    bool* quiet = &batch.changedQuietly;
    // Most values of a snapshot repeat the ones shown: their texts are made only when written.
    const auto write = [&](int column, const QVariant& value, const auto& text) -> QTableWidgetItem* {
        QTableWidgetItem* cell = batch.cell(row, column);
        if (!cell) {
            cell = batch.madeCell(row, column);
        } else if (differs(cell, value, ValueRole)) {
            setCellHighlight(column, cell, true);
        } else if (keptValue(cell).isValid()) {
            // The same value shows the same text already.
            return cell;
        }
        cell->setData(ValueRole, value);
        setCellText(cell, text(), quiet);
        return cell;
    };
    // A limit is kept as the price; whether it changed is told by its text, as the text a
    // one-click order reads is what the user saw. The first limit a cell is given is a change,
    // whatever the price.
    const auto writeLimit = [&](int column, float limit) {
        QTableWidgetItem* cell = batch.cell(row, column);
        QString text;
        if (!cell) {
            cell = batch.madeCell(row, column);
            text = limitText(limit, false);
        } else {
            const QVariant kept = keptValue(cell);
            const bool known = kept.userType() == QMetaType::Float;
            if (known && sameBits(kept.toFloat(), limit))
                return;
            text = limitText(limit, false);
            if (known && cell->text() == text) {
                cell->setData(ValueRole, limit);
                return;
            }
            setCellHighlight(column, cell, true);
        }
        cell->setData(ValueRole, limit);
        setCellText(cell, text, quiet);
    };
    const QLocale& locale = batch.locale;
    if (info.hasField(NolSecurityInfo::Time)) {
        const QString time = QString::fromStdString(info.getTime());
        write(TimeColumn, time, [&] { return time; });
    }
    if (info.hasField(NolSecurityInfo::LastPrice)) {
        const float price = info.getLastPrice();
        write(LastPriceColumn, price, [&] { return QString::number(double(price), 'f', 2); });

        const float reference = info.getReferencePrice();
        const float change = (price - reference) / reference * 100.0f;
        // Without a reference price there is no change to show.
        const bool known = reference != 0.0f && std::isfinite(change);
        QTableWidgetItem* cell =
            known ? write(ChangeColumn, change, [&] { return QString::number(double(change), 'f', 2) + QLatin1Char('%'); })
                  : write(ChangeColumn, QString(), [] { return QString(); });
        setCellForeground(cell, known ? signColour(change) : QColor(Qt::black), quiet);
    }
    if (info.hasField(NolSecurityInfo::BidOrderCount))
        write(BidCountColumn, info.getBidOrderCount(), [&] { return QString::number(info.getBidOrderCount()); });
    if (info.hasField(NolSecurityInfo::BidVolume))
        write(BidVolumeColumn, info.getBidVolume(), [&] { return locale.toString(info.getBidVolume()); });
    if (info.hasField(NolSecurityInfo::BidLimit)) {
        writeLimit(BidLimitColumn, info.getBidLimit());
        updateSellQuantity(row, info, batch);
        updateSellResult(row, info, batch);
    }
    if (info.hasField(NolSecurityInfo::AskOrderCount))
        write(AskCountColumn, info.getAskOrderCount(), [&] { return QString::number(info.getAskOrderCount()); });
    if (info.hasField(NolSecurityInfo::AskVolume))
        write(AskVolumeColumn, info.getAskVolume(), [&] { return locale.toString(info.getAskVolume()); });
    if (info.hasField(NolSecurityInfo::AskLimit)) {
        writeLimit(AskLimitColumn, info.getAskLimit());
        updateBuyQuantity(row, info, batch);
    }
}

// Writes a one-click quantity unless the cell shows it already with the same shortfall: the
// quantities repeat for as long as the limits, the held amounts and the page's fields do.
void BossaTab::writeQuantity(QTableWidgetItem* cell, int quantity, int volume, const QLocale* grouped, FastOrdersBatch& batch)
{
    const int shortfall = shortfallOf(quantity, volume);
    LiveTableCell* live = liveCell(cell);
    if (live && live->value().userType() == QMetaType::Int && live->value().toInt() == quantity && live->madeFrom(shortfall))
        return;
    cell->setData(ValueRole, quantity);
    setCellText(cell, quantityText(quantity, volume, grouped), &batch.changedQuietly);
    if (live)
        live->setMadeFrom(shortfall);
}

void BossaTab::updateBuyQuantity(int row, const NolSecurityInfo& info, FastOrdersBatch& batch)
{
    const FastOrdersBatch::QuantityRule& rule = batch.buyRule();
    const float ask = info.getAskLimit();
    int quantity = 0;
    if (rule.kind == FastOrdersBatch::QuantityRule::Automatic) {
        if (!rule.read)
            return;
        if (rule.commissionUnreadable) {
            // Without the commission options no quantity can be offered.
            empty(batch.madeCell(row, BuyQuantityColumn), &batch.changedQuietly);
            return;
        }
        if (!(ask > 0.0f))
            return;
        quantity = int(rule.value / ask);
    } else if (rule.kind == FastOrdersBatch::QuantityRule::Fixed) {
        if (!(ask > 0.0f) || !rule.read)
            return;
        quantity = rule.fixed;
    } else {
        return;
    }
    if (quantity <= 0)
        return;
    writeQuantity(batch.madeCell(row, BuyQuantityColumn), quantity, info.getAskVolume(), nullptr, batch);
}

bool BossaTab::heldPositionOf(int row, FastOrdersBatch& batch, HeldPosition* position)
{
    if (batch.positionRow == row) {
        *position = batch.position;
        return batch.positionHeld;
    }
    const bool held = readHeldPosition(row, batch, position);
    batch.positionRow = row;
    batch.positionHeld = held;
    batch.position = *position;
    return held;
}

bool BossaTab::readHeldPosition(int row, FastOrdersBatch& batch, HeldPosition* position)
{
    const QTableWidgetItem* nameCell = batch.cell(row, NameColumn);
    if (!nameCell)
        return false;
    const char* portfolio = nullptr;
    QHash<QString, std::optional<HeldPosition>>* positions = batch.heldPositions(&portfolio);
    if (!positions)
        return false;
    const QString shown = nameCell->text();
    auto known = positions->find(shown);
    if (known == positions->end()) {
        const std::string name = shown.toStdString();
        auto source = _FastOrdersSources.find(name);
        if (source == _FastOrdersSources.end())
            source = _FastOrdersSources.emplace(name, InstrumentKind::ofBrokerSecurity(*_Database, name).source()).first;
        const DataTablePtr summary = _Database->getPositionSummary(name, portfolio, source->second);
        std::optional<HeldPosition> read;
        if (summary && summary->size() > 0) {
            // The texts of the summary are read once for the position, not for every snapshot.
            const DataRow& row = *summary->row(0);
            read.emplace();
            bool ok = false;
            const int amount = QString::fromStdString(row["amount"]).toInt(&ok, 10);
            read->amount = ok ? amount : -1;
            read->average = QString::fromStdString(row["average_price"]).toFloat(&read->averageRead);
        }
        known = positions->insert(shown, read);
    }
    if (!known.value())
        return false;
    *position = *known.value();
    return true;
}

int BossaTab::getHeldAmount(int row, FastOrdersBatch& batch)
{
    HeldPosition position;
    try {
        if (!heldPositionOf(row, batch, &position))
            return -1;
    } catch (const std::exception&) {
        // A position that cannot be read is not offered for sale.
        return -1;
    }
    return position.amount;
}

void BossaTab::updateSellQuantity(int row, const NolSecurityInfo& info, FastOrdersBatch& batch)
{
    const int held = getHeldAmount(row, batch);
    const float bid = info.getBidLimit();
    const FastOrdersBatch::QuantityRule& rule = batch.sellRule();
    int quantity = 0;
    switch (rule.kind) {
    case FastOrdersBatch::QuantityRule::Automatic:
        // Without the commission options no quantity can be offered.
        if (rule.read && !rule.commissionUnreadable && bid > 0.0f)
            quantity = int(rule.value / bid);
        break;
    case FastOrdersBatch::QuantityRule::Fixed:
        if (bid > 0.0f && rule.read)
            quantity = rule.fixed;
        break;
    case FastOrdersBatch::QuantityRule::All:
        quantity = held;
        break;
    case FastOrdersBatch::QuantityRule::None:
        break;
    }
    QTableWidgetItem* cell = batch.madeCell(row, SellQuantityColumn);
    if (quantity <= 0 || held <= 0) {
        empty(cell, &batch.changedQuietly);
        return;
    }
    writeQuantity(cell, std::min(quantity, held), info.getBidVolume(), &batch.locale, batch);
}

void BossaTab::updateSellResult(int row, const NolSecurityInfo& info, FastOrdersBatch& batch)
{
    const QTableWidgetItem* quantityCell = batch.cell(row, SellQuantityColumn);
    if (!quantityCell || !batch.cell(row, NameColumn))
        return;
    QTableWidgetItem* result = batch.cell(row, SellResultColumn);
    bool* quiet = &batch.changedQuietly;
    try {
        HeldPosition position;
        if (!heldPositionOf(row, batch, &position))
            return;
        const float bid = info.getBidLimit();
        if (!(bid > 0.0f)) {
            if (result)
                empty(result, quiet);
            return;
        }
        // The quantity that the sell cell shows, as it was written, not as the locale grouped it.
        const QVariant kept = keptValue(quantityCell);
        if (!position.averageRead || kept.userType() != QMetaType::Int) {
            if (result)
                empty(result, quiet);
            return;
        }
        const float quantity = float(kept.toInt());
        const float worth = quantity * bid;
        const float commission = batch.commission(worth);
        const float amount = worth - quantity * position.average - commission;
        const float percentage = worth > 0.0f ? amount / worth * 100.0f : 0.0f;
        if (!result)
            return;
        setCellForeground(result, signColour(percentage), quiet);
        // The text follows from the amount and the percentage alone.
        LiveTableCell* live = liveCell(result);
        if (live && live->value().userType() == QMetaType::Float && sameBits(live->value().toFloat(), amount) &&
            live->madeFrom(double(percentage)))
            return;
        result->setData(ValueRole, amount);
        setCellText(result,
                    QString::number(double(amount), 'f', 2) + QStringLiteral(" (") + QString::number(double(percentage), 'f', 2) +
                        QStringLiteral("%)"),
                    quiet);
        if (live)
            live->setMadeFrom(double(percentage));
    } catch (const std::exception&) {
        if (result)
            empty(result, quiet);
    }
}

void BossaTab::setCellHighlight(int column, QTableWidgetItem* cell, bool on)
{
    Look look;
    if (!cell || !lookOf(column, &look))
        return;
    if (on) {
        paintBackground(cell, look.highlight, quietFastOrdersChange());
        Highlight highlight{column, cell, ElapsedTimer()};
        if (_FastOrdersBatch)
            highlight.started = _FastOrdersBatch->highlightStart();
        else
            highlight.started.start();
        _Highlights.push_back(highlight);
        return;
    }
    settle(cell, look, quietFastOrdersChange());
}

void BossaTab::clearExpiredHighlights()
{
    // Highlights are listed as they started: the first one still young ends the walk, and an idle
    // pass does not read the clock for every highlight of the last second.
    if (_Highlights.empty() || _Highlights.front().started.elapsed() < FastOrdersHighlightMs)
        return;
    // A batch's highlights end together: the view hears of them once.
    FastOrdersBatch pass(*this);
    FastOrdersBatch* const applying = _FastOrdersBatch;
    _FastOrdersBatch = &pass;
    while (!_Highlights.empty() && _Highlights.front().started.elapsed() >= FastOrdersHighlightMs) {
        const Highlight expired = _Highlights.front();
        _Highlights.pop_front();
        setCellHighlight(expired.column, expired.cell, false);
    }
    _FastOrdersBatch = applying;
    if (pass.changedQuietly)
        tellViewOfLiveCells();
}

const std::shared_ptr<ChangedColumns>& BossaTab::fastOrdersWidthChanges()
{
    if (!_FastOrdersChangedColumns)
        _FastOrdersChangedColumns = std::make_shared<ChangedColumns>();
    return _FastOrdersChangedColumns;
}

void BossaTab::resizeFastOrdersColumns()
{
    QTableWidget* table = _Page->fastOrdersTableWidget;
    if (table->rowCount() == 0)
        return;
    if (!_FastOrdersWidths)
        _FastOrdersWidths = std::make_unique<CellTextWidths>();
    CellTextWidths& widths = *_FastOrdersWidths;
    widths.followApplicationFont();
    // A column none of whose cells changed text or font keeps the width the last pass found, as
    // long as the rows and the fonts are the ones that pass measured: a batch changes few columns.
    const int columns = table->columnCount();
    const bool everyColumn = widths.generation() != _FastOrdersWidthGeneration || table->rowCount() != _FastOrdersWidthRows ||
                             int(_FastOrdersColumnWidths.size()) != columns;
    _FastOrdersColumnWidths.resize(std::size_t(columns), -1);
    ChangedColumns& changed = *fastOrdersWidthChanges();
    for (int column = 0; column < columns; ++column) {
        const bool columnChanged = changed.take(column);
        int& found = _FastOrdersColumnWidths[std::size_t(column)];
        if (everyColumn || columnChanged || found < 0) {
            int width = widths.of(table->horizontalHeaderItem(column));
            bool headerWidest = true;
            for (int row = 0; row < table->rowCount(); ++row) {
                const QTableWidgetItem* cell = table->item(row, column);
                if (!cell)
                    continue;
                const int cellWidth = widths.of(cell);
                if (cellWidth > width) {
                    width = cellWidth;
                    headerWidest = false;
                }
            }
            if (column == NameColumn)
                width = std::max(width, 70);
            if (column == SellButtonColumn || column == BuyButtonColumn || column == DeleteButtonColumn)
                width = ButtonColumnWidth;
            else
                width += headerWidest ? 20 : 14;
            found = width;
        }
        if (table->columnWidth(column) != found)
            table->setColumnWidth(column, found);
    }
    _FastOrdersWidthRows = table->rowCount();
    _FastOrdersWidthGeneration = widths.generation();
}

} // namespace Dazorez
