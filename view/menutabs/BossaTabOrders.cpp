// The live cells of the fast-orders table: the broker library's snapshots applied once a second,
// the quantities a one-click sell or buy would use, the result of selling at the best bid, and the
// highlight of changed values.

#include "view/menutabs/BossaTab.h"

#include "ui_BossaPage.h"

#include "broker/BossaAccount.h"
#include "broker/NolSecurityInfo.h"
#include "controller/InstrumentKind.h"
#include "controller/QuotationDataServer.h"
#include "model/DataRow.h"
#include "model/DataTable.h"
#include "utilities/ApplicationOptions.h"
#include "view/InformationTableWidget.h"
#include "view/menutabs/BossaFastOrdersColumns.h"
#include "view/menutabs/BrokerTableCells.h"
#include "vuz/Engine.h"
#include "vuz/events/NameEvents.h"
#include "vuz/events/ServiceEvents.h"

#include <QHash>
#include <QMutexLocker>
#include <QTableWidgetItem>

#include <algorithm>
#include <cmath>

namespace Dazorez {

using namespace BossaFastOrders;
using namespace BrokerTableCells;

namespace {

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

// The quantity, and what the best price on the other side cannot fill of it.
QString quantityText(int quantity, int volume, bool grouped)
{
    QString text = grouped ? QStringLiteral("%L1").arg(quantity) : QStringLiteral("%1").arg(quantity);
    if (quantity > volume)
        text += QStringLiteral(" (%1)").arg(volume - quantity);
    return text;
}

void empty(QTableWidgetItem* cell)
{
    cell->setText(QString());
    cell->setData(ValueRole, QVariant());
}

} // namespace

namespace {

// Forgets the kept broker positions whenever any portfolio's content changes (a booked execution,
// an operation the user entered or removed).
class HeldPositionsWatch : public Vuz::Receiver
{
public:
    explicit HeldPositionsWatch(std::map<std::string, DataTablePtr>& positions) : _Positions(positions)
    {
        setName("BossaTabHeldPositions");
        Vuz::Engine* engine = Vuz::Engine::instance();
        engine->registerReceiver(this);
        const std::string changed = Vuz::messageTypeId<EvtPortfolioContentChanged>();
        setHandler(changed, this, &HeldPositionsWatch::onPortfolioContentChanged);
        engine->registerEventListener(changed, this);
    }

private:
    void onPortfolioContentChanged(Vuz::MessagePtr) { _Positions.clear(); }

    std::map<std::string, DataTablePtr>& _Positions;
};

} // namespace

void BossaTab::watchHeldPositions()
{
    if (!_HeldPositionsWatch)
        _HeldPositionsWatch = std::make_unique<HeldPositionsWatch>(_HeldPositions);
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
    // not move them meanwhile.
    const bool sorting = table->isSortingEnabled();
    table->setSortingEnabled(false);
    if (!batch.empty()) {
        // A security is found by its name, whatever its letters' case; the first such row.
        QHash<QString, int> rows;
        for (int row = table->rowCount() - 1; row >= 0; --row) {
            if (const QTableWidgetItem* name = table->item(row, NameColumn))
                rows.insert(name->text().toCaseFolded(), row);
        }
        for (const auto& info : batch) {
            const auto found = rows.constFind(QString::fromStdString(info->getName()).toCaseFolded());
            if (found == rows.constEnd())
                continue;
            // One snapshot that cannot be shown must not stop the batch or leave the table unpainted.
            try {
                updateFastOrdersRow(found.value(), *info);
            } catch (const std::exception&) {
            }
        }
    }
    // Rows keep the height the rebuild gave them: every cell holds one line of the same font, and
    // measuring the rows again (button widgets included) cost most of a batch.
    resizeFastOrdersColumns();
    table->setSortingEnabled(sorting);
}

void BossaTab::updateFastOrdersRow(int row, const NolSecurityInfo& info)
{
    QTableWidget* table = _Page->fastOrdersTableWidget;
    const auto write = [&](int column, const QVariant& value, const QString& text) -> QTableWidgetItem* {
        QTableWidgetItem* cell = table->item(row, column);
        if (!cell)
            cell = fastOrdersCell(row, column);
        else if (differs(cell, value, ValueRole))
            setCellHighlight(column, cell, true);
        cell->setData(ValueRole, value);
        cell->setText(text);
        return cell;
    };
    if (info.hasField(NolSecurityInfo::Time)) {
        const QString time = QString::fromStdString(info.getTime());
        write(TimeColumn, time, time);
    }
    if (info.hasField(NolSecurityInfo::LastPrice)) {
        const float price = info.getLastPrice();
        write(LastPriceColumn, price, QStringLiteral("%1").arg(double(price), 0, 'f', 2));

        const float reference = info.getReferencePrice();
        const float change = (price - reference) / reference * 100.0f;
        // Without a reference price there is no change to show.
        const bool known = reference != 0.0f && std::isfinite(change);
        QTableWidgetItem* cell = known ? write(ChangeColumn, change, QStringLiteral("%1%").arg(double(change), 0, 'f', 2))
                                       : write(ChangeColumn, QString(), QString());
        cell->setForeground(known ? signColour(change) : QColor(Qt::black));
    }
    if (info.hasField(NolSecurityInfo::BidOrderCount))
        write(BidCountColumn, info.getBidOrderCount(), QStringLiteral("%1").arg(info.getBidOrderCount()));
    if (info.hasField(NolSecurityInfo::BidVolume))
        write(BidVolumeColumn, info.getBidVolume(), QStringLiteral("%L1").arg(info.getBidVolume()));
    if (info.hasField(NolSecurityInfo::BidLimit)) {
        const QString text = limitText(info.getBidLimit(), false);
        write(BidLimitColumn, text, text);
        updateSellQuantity(row, info);
        updateSellResult(row, info);
    }
    if (info.hasField(NolSecurityInfo::AskOrderCount))
        write(AskCountColumn, info.getAskOrderCount(), QStringLiteral("%1").arg(info.getAskOrderCount()));
    if (info.hasField(NolSecurityInfo::AskVolume))
        write(AskVolumeColumn, info.getAskVolume(), QStringLiteral("%L1").arg(info.getAskVolume()));
    if (info.hasField(NolSecurityInfo::AskLimit)) {
        const QString text = limitText(info.getAskLimit(), false);
        write(AskLimitColumn, text, text);
        updateBuyQuantity(row, info);
    }
}

void BossaTab::updateBuyQuantity(int row, const NolSecurityInfo& info)
{
    const float ask = info.getAskLimit();
    int quantity = 0;
    try {
        if (_Page->automaticalBuyAmountRadioButton->isChecked()) {
            bool ok = false;
            float value = _Page->maxBuyValueLineEdit->text().toFloat(&ok);
            if (!ok)
                return;
            if (_Page->buyCalcWithCommissionCheckBox->isChecked())
                value -= std::max(value * _Options->get<float>("commission") / 100.0f, _Options->get<float>("min_commission"));
            if (!(ask > 0.0f))
                return;
            quantity = int(value / ask);
        } else if (_Page->fixedBuyAmountRadioButton->isChecked()) {
            if (!(ask > 0.0f))
                return;
            bool ok = false;
            quantity = _Page->fixedBuyAmountLineEdit->text().toInt(&ok, 10);
            if (!ok)
                return;
        } else {
            return;
        }
    } catch (const std::exception&) {
        // Without the commission options no quantity can be offered.
        empty(fastOrdersCell(row, BuyQuantityColumn));
        return;
    }
    if (quantity <= 0)
        return;
    QTableWidgetItem* cell = fastOrdersCell(row, BuyQuantityColumn);
    cell->setData(ValueRole, quantity);
    cell->setText(quantityText(quantity, info.getAskVolume(), false));
}

std::shared_ptr<::DataTable> BossaTab::heldPositionOf(int row, std::shared_ptr<BossaAccount>* account)
{
    const QTableWidgetItem* nameCell = _Page->fastOrdersTableWidget->item(row, NameColumn);
    if (!nameCell)
        return nullptr;
    const std::string name = nameCell->text().toStdString();
    *account = chosenBossaAccount();
    if (!*account)
        return nullptr;
    if ((*account)->getType() != BossaAccount::Shares && (*account)->getType() != BossaAccount::Futures)
        return nullptr;
    const char* portfolio = (*account)->getType() == BossaAccount::Futures ? "#bossa_futures" : "#bossa_shares";
    watchHeldPositions();
    const std::string key = (*account)->getNumber() + '\n' + name;
    const auto known = _HeldPositions.find(key);
    if (known != _HeldPositions.end())
        return known->second;
    auto source = _FastOrdersSources.find(name);
    if (source == _FastOrdersSources.end())
        source = _FastOrdersSources.emplace(name, InstrumentKind::ofBrokerSecurity(*_Database, name).source()).first;
    DataTablePtr summary = _Database->getPositionSummary(name, portfolio, source->second);
    if (summary && summary->size() == 0)
        summary.reset();
    _HeldPositions[key] = summary;
    return summary;
}

int BossaTab::getHeldAmount(int row)
{
    std::shared_ptr<BossaAccount> account;
    DataTablePtr summary;
    try {
        summary = heldPositionOf(row, &account);
    } catch (const std::exception&) {
        // A position that cannot be read is not offered for sale.
        return -1;
    }
    if (!summary)
        return -1;
    const DataRow& position = *summary->row(0);
    bool ok = false;
    const int amount = QString::fromStdString(position["amount"]).toInt(&ok, 10);
    return ok ? amount : -1;
}

void BossaTab::updateSellQuantity(int row, const NolSecurityInfo& info)
{
    const int held = getHeldAmount(row);
    const float bid = info.getBidLimit();
    QTableWidgetItem* cell = nullptr;
    int quantity = 0;
    try {
        if (_Page->automaticalSellAmountRadioButton->isChecked()) {
            bool ok = false;
            float value = _Page->maxSellValueLineEdit->text().toFloat(&ok);
            if (ok && _Page->sellCalcWithCommissionCheckBox->isChecked())
                value -= std::max(value * _Options->get<float>("commission") / 100.0f, _Options->get<float>("min_commission"));
            if (ok && bid > 0.0f)
                quantity = int(value / bid);
        } else if (_Page->fixedSellAmountRadioButton->isChecked()) {
            bool ok = false;
            if (bid > 0.0f)
                quantity = _Page->fixedSellAmountLineEdit->text().toInt(&ok, 10);
            if (!ok)
                quantity = 0;
        } else if (_Page->sellAllRadioButton->isChecked()) {
            quantity = held;
        }
    } catch (const std::exception&) {
        // Without the commission options no quantity can be offered.
        quantity = 0;
    }
    cell = fastOrdersCell(row, SellQuantityColumn);
    if (quantity <= 0 || held <= 0) {
        empty(cell);
        return;
    }
    quantity = std::min(quantity, held);
    cell->setData(ValueRole, quantity);
    cell->setText(quantityText(quantity, info.getBidVolume(), true));
}

void BossaTab::updateSellResult(int row, const NolSecurityInfo& info)
{
    QTableWidget* table = _Page->fastOrdersTableWidget;
    const QTableWidgetItem* quantityCell = table->item(row, SellQuantityColumn);
    if (!quantityCell || !table->item(row, NameColumn))
        return;
    QTableWidgetItem* result = table->item(row, SellResultColumn);
    try {
        std::shared_ptr<BossaAccount> account;
        const DataTablePtr summary = heldPositionOf(row, &account);
        if (!summary)
            return;
        const float bid = info.getBidLimit();
        if (!(bid > 0.0f)) {
            if (result)
                empty(result);
            return;
        }
        const DataRow& position = *summary->row(0);
        bool ok = false;
        const float average = QString::fromStdString(position["average_price"]).toFloat(&ok);
        // The quantity that the sell cell shows, as it was written, not as the locale grouped it.
        const QVariant kept = quantityCell->data(ValueRole);
        if (!ok || kept.userType() != QMetaType::Int) {
            if (result)
                empty(result);
            return;
        }
        const float quantity = float(kept.toInt());
        const float worth = quantity * bid;
        const float commission =
            std::max(worth * _Options->get<float>("commission") / 100.0f, _Options->get<float>("min_commission"));
        const float amount = worth - quantity * average - commission;
        const float percentage = worth > 0.0f ? amount / worth * 100.0f : 0.0f;
        if (!result)
            return;
        result->setData(ValueRole, amount);
        result->setText(QStringLiteral("%1 (%2%)").arg(double(amount), 0, 'f', 2).arg(double(percentage), 0, 'f', 2));
        result->setForeground(signColour(percentage));
    } catch (const std::exception&) {
        if (result)
            empty(result);
    }
}

void BossaTab::setCellHighlight(int column, QTableWidgetItem* cell, bool on)
{
    Look look;
    if (!cell || !lookOf(column, &look))
        return;
    if (on) {
        cell->setBackground(look.highlight);
        Highlight highlight{column, cell, ElapsedTimer()};
        highlight.started.start();
        _Highlights.push_back(highlight);
        return;
    }
    settle(cell, look);
}

void BossaTab::clearExpiredHighlights()
{
    for (auto it = _Highlights.begin(); it != _Highlights.end();) {
        if (it->started.elapsed() >= FastOrdersHighlightMs) {
            setCellHighlight(it->column, it->cell, false);
            it = _Highlights.erase(it);
        } else {
            ++it;
        }
    }
}

void BossaTab::resizeFastOrdersColumns()
{
    QTableWidget* table = _Page->fastOrdersTableWidget;
    if (table->rowCount() == 0)
        return;
    for (int column = 0; column < table->columnCount(); ++column) {
        int width = InformationTableWidget::itemTextWidth(table->horizontalHeaderItem(column));
        bool headerWidest = true;
        for (int row = 0; row < table->rowCount(); ++row) {
            const QTableWidgetItem* cell = table->item(row, column);
            if (!cell)
                continue;
            const int cellWidth = InformationTableWidget::itemTextWidth(cell);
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
        if (table->columnWidth(column) != width)
            table->setColumnWidth(column, width);
    }
}

} // namespace Dazorez
