// The page "Szybkie zlecenia": the rows of the chosen list with their buttons, adding to and
// deleting from the sets, and one-click orders at the best price the row shows.

#include "view/menutabs/BossaTab.h"

#include "ui_BossaPage.h"

#include "broker/BossaAccount.h"
#include "broker/BossaOrder.h"
#include "broker/Nol3Client.h"
#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "model/DataTable.h"
#include "platform/SystemMessageBox.h"
#include "view/TableWidgetButton.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/menutabs/BossaFastOrdersColumns.h"
#include "view/menutabs/CellTextWidths.h"
#include "view/menutabs/LiveTableCell.h"

#include <QGridLayout>
#include <QSignalMapper>
#include <QTableWidgetItem>

namespace Dazorez {

using namespace BossaFastOrders;

namespace {

const int LiveColumns[] = {TimeColumn,         LastPriceColumn,  ChangeColumn,   BidCountColumn, BidVolumeColumn, BidLimitColumn,
                           SellQuantityColumn, SellResultColumn, AskCountColumn, AskVolumeColumn, AskLimitColumn, BuyQuantityColumn};

const char* const OrderErrorTitle = "Błąd podczas składania zlecenia";

constexpr Qt::Alignment CentreAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment NumberAlignment = Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter;

QTableWidgetItem* plainCell(QTableWidget* table, int row, int column, const std::shared_ptr<ChangedColumns>& widthChanges)
{
    QTableWidgetItem* cell = table->item(row, column);
    if (!cell) {
        auto* live = new LiveTableCell(ValueRole);
        live->noteWidthChangesIn(widthChanges, column);
        cell = live;
        table->setItem(row, column, cell);
    }
    cell->setFlags(Qt::NoItemFlags);
    cell->setForeground(Qt::black);
    return cell;
}

// The quantity a one-click order takes from its cell: the whole text as a base-10 integer, or the
// quantity kept with the cell when the text is that quantity alone written with the locale's
// grouping (a bracketed shortfall still refuses the order).
bool readQuantityCell(const QTableWidgetItem* cell, int* quantity)
{
    bool ok = false;
    *quantity = cell->text().toInt(&ok, 10);
    if (ok)
        return true;
    const QVariant kept = cell->data(ValueRole);
    if (kept.userType() == QMetaType::Int && cell->text() == QStringLiteral("%L1").arg(kept.toInt())) {
        *quantity = kept.toInt();
        return true;
    }
    return false;
}

} // namespace

QTableWidgetItem* BossaTab::fastOrdersCell(int row, int column)
{
    QTableWidget* table = _Page->fastOrdersTableWidget;
    if (QTableWidgetItem* cell = table->item(row, column))
        return cell;
    auto* cell = new LiveTableCell(ValueRole);
    cell->noteWidthChangesIn(fastOrdersWidthChanges(), column);
    cell->setFlags(Qt::NoItemFlags);
    cell->setForeground(Qt::black);
    cell->setTextAlignment(column == TimeColumn || column == SellResultColumn ? CentreAlignment : NumberAlignment);
    if (column == AskLimitColumn || column == BuyQuantityColumn) {
        cell->setBackground(QColor(230, 230, 255));
        QFont bold = cell->font();
        bold.setBold(true);
        cell->setFont(bold);
    }
    table->setItem(row, column, cell);
    setCellHighlight(column, cell, false);
    return cell;
}

void BossaTab::updateFastOrdersList()
{
    const QString set = _Page->fastOrdersSetComboBox->currentText();
    DataTablePtr list;
    bool deletable = false;
    if (set == QStringLiteral("Szybkie zlecenia")) {
        list = _Database->getFastOrdersContent();
        deletable = true;
    } else if (set == QStringLiteral("Obserwowane")) {
        list = _Database->getWatchListContent();
        deletable = true;
    } else if (set == QString::fromUtf8("Portfel - Domyślny")) {
        list = _Database->getPortfolioInstruments("#default");
    } else if (set == QStringLiteral("Portfel - Bossa Akcje")) {
        list = _Database->getPortfolioInstruments("#bossa_shares");
    }

    // The cells may go with the rows; no highlight may outlive its cell.
    _Highlights.clear();
    _FastOrdersSources.clear();
    _HeldPositions.clear();
    QTableWidget* table = _Page->fastOrdersTableWidget;
    const int rows = list ? list->size() : 0;
    if (rows == 0) {
        if (table->rowCount() > 0)
            table->setRowCount(0);
        return;
    }
    table->setUpdatesEnabled(false);
    table->setSortingEnabled(false);
    if (table->rowCount() != rows)
        table->setRowCount(rows);
    for (int i = 0; i < rows; ++i) {
        const DataRow& row = *list->row(i);
        setFastOrdersRow(i, QString::fromStdString(row["name"]), QString::fromStdString(row["ticker"]),
                         QString::fromStdString(row["source"]), deletable);
    }
    table->resizeRowsToContents();
    resizeFastOrdersColumns();
    table->setSortingEnabled(true);
    table->setUpdatesEnabled(true);
}

void BossaTab::setFastOrdersRow(int row, const QString& name, const QString& ticker, const QString& source, bool deletable)
{
    QTableWidget* table = _Page->fastOrdersTableWidget;
    QTableWidgetItem* cell = plainCell(table, row, NameColumn, fastOrdersWidthChanges());
    cell->setText(name);
    QFont bold = cell->font();
    bold.setWeight(75);
    cell->setFont(bold);
    cell = plainCell(table, row, TickerColumn, fastOrdersWidthChanges());
    cell->setText(ticker);
    cell->setTextAlignment(CentreAlignment);

    struct ButtonSpec
    {
        const char* caption;
        int column;
        const char* style;
        QSignalMapper* mapper;
    };
    const ButtonSpec buttons[] = {
        {"Sprzedaj", SellButtonColumn, "background-color: rgb(255, 128, 128); border: 2px solid #000000; border-radius: 4px;",
         _SellMapper},
        {"Kup", BuyButtonColumn, "background-color: rgb(160, 160, 255); border: 2px solid #000000; border-radius: 4px;",
         _BuyMapper},
        {"Usuń", DeleteButtonColumn, "background-color: rgb(200, 200, 200); border: 2px solid #000000; border-radius: 4px;",
         _DeleteMapper},
    };
    for (const ButtonSpec& spec : buttons) {
        auto* holder = new QWidget();
        auto* layout = new QGridLayout(holder);
        layout->setContentsMargins(2, 2, 2, 2);
        auto* button = new TableWidgetButton(QString::fromUtf8(spec.caption));
        button->properties["name"] = name.toStdString();
        button->properties["ticker"] = ticker.toStdString();
        button->properties["source"] = source.toStdString();
        button->setMinimumHeight(18);
        button->setMaximumHeight(18);
        if (spec.column != DeleteButtonColumn || deletable)
            button->setStyleSheet(QString::fromUtf8(spec.style));
        else
            button->setEnabled(false);
        layout->addWidget(button);
        table->setCellWidget(row, spec.column, holder);
        if (spec.mapper) {
            spec.mapper->setMapping(button, button);
            connect(button, &QPushButton::clicked, spec.mapper, QOverload<>::of(&QSignalMapper::map));
        }
    }

    for (int column : LiveColumns) {
        if (QTableWidgetItem* live = table->item(row, column)) {
            live->setText(QString());
            live->setData(ValueRole, QVariant());
        } else {
            fastOrdersCell(row, column);
        }
    }
}

void BossaTab::fastOrdersGroupSelectionChanged()
{
    const QString group = _Page->fastOrdersGroupComboBox->currentText();
    const InstrumentKind* kind = InstrumentKind::fromListName(group.toStdString());
    const std::shared_ptr<const DataTable> list =
        kind && kind->tradedAtBroker() ? kind->listed(*_Database) : std::shared_ptr<const DataTable>();
    QComboBox* values = _Page->fastOrdersValueComboBox;
    values->setUpdatesEnabled(false);
    values->clear();
    const int rows = list ? list->size() : 0;
    for (int i = 0; i < rows; ++i) {
        const DataRow& row = *list->row(i);
        values->addItem(QString::fromStdString(row["name"]), QString::fromStdString(row["ticker"]));
    }
    values->setUpdatesEnabled(true);
}

void BossaTab::fastOrdersAddToSetPushButtonClicked()
{
    const QString group = _Page->fastOrdersGroupComboBox->currentText();
    const InstrumentKind* kind = InstrumentKind::fromListName(group.toStdString());
    const std::string& source =
        (kind && kind->tradedAtBroker() ? *kind : InstrumentKind::of(InstrumentKind::Shares)).source();
    QComboBox* values = _Page->fastOrdersValueComboBox;
    if (values->currentIndex() < 0)
        return;
    const std::string name = values->currentText().toStdString();
    const std::string ticker = values->currentData(Qt::UserRole).toString().toStdString();
    const QString set = _Page->fastOrdersSetComboBox->currentText();
    if (set == QStringLiteral("Szybkie zlecenia"))
        _Database->addToFastOrders(name, ticker, source);
    else if (set == QStringLiteral("Obserwowane"))
        _Database->addToWatchList(name, ticker, source);
}

void BossaTab::fastOrdersDeleteFromSet(QWidget* sender)
{
    auto* button = qobject_cast<TableWidgetButton*>(sender);
    if (!button)
        return;
    const std::string name = button->properties["name"];
    const std::string ticker = button->properties["ticker"];
    const std::string source = button->properties["source"];
    const QString set = _Page->fastOrdersSetComboBox->currentText();
    if (set == QStringLiteral("Szybkie zlecenia"))
        _Database->removeFromFastOrders(name, ticker, source);
    else if (set == QStringLiteral("Obserwowane"))
        _Database->removeFromWatchList(name, ticker, source);
}

void BossaTab::fastOrdersSetSelectionChanged()
{
    _Page->addToSetWidget->setEnabled(!_Page->fastOrdersSetComboBox->currentText().contains(QStringLiteral("Portfel")));
    updateFastOrdersList();
    renewQuotationFilter();
}

void BossaTab::onFastOrdersSetChanged(Vuz::MessagePtr)
{
    if (_Page->fastOrdersSetComboBox->currentText() == QStringLiteral("Szybkie zlecenia"))
        updateFastOrdersList();
}

void BossaTab::onWatchListChanged(Vuz::MessagePtr)
{
    if (_Page->fastOrdersSetComboBox->currentText() == QStringLiteral("Obserwowane"))
        updateFastOrdersList();
}

void BossaTab::bossaTabChange(int index)
{
    if (index == _Page->bossaTabWidget->indexOf(_Page->bossaFastOrdersTab))
        updateFastOrdersList();
}

void BossaTab::fastOrdersBuyEquity(QWidget* sender)
{
    sendFastOrder(sender, true);
}

void BossaTab::fastOrdersSellEquity(QWidget* sender)
{
    sendFastOrder(sender, false);
}

// The row of the clicked button itself; the table may have been sorted since the rows were built,
// and another row's ticker may read like this row's name.
int BossaTab::fastOrdersRowOf(QWidget* button, int buttonColumn) const
{
    QTableWidget* table = _Page->fastOrdersTableWidget;
    auto* tableButton = qobject_cast<TableWidgetButton*>(button);
    const QString name = tableButton ? QString::fromStdString(tableButton->properties["name"]) : QString();
    for (int row = 0; row < table->rowCount(); ++row) {
        if (button && table->cellWidget(row, buttonColumn) == button->parentWidget()) {
            const QTableWidgetItem* cell = table->item(row, NameColumn);
            if (cell && cell->text() == name)
                return row;
        }
    }
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* cell = table->item(row, NameColumn);
        if (cell && cell->text() == name)
            return row;
    }
    return -1;
}

void BossaTab::sendFastOrder(QWidget* sender, bool buy)
{
    auto* button = qobject_cast<TableWidgetButton*>(sender);
    if (!button)
        return;
    const std::string name = button->properties["name"];
    const std::string source = button->properties["source"];
    const int row = fastOrdersRowOf(button, buy ? BuyButtonColumn : SellButtonColumn);
    if (row < 0) {
        showDialogError("Błąd podczas zawierania transakcji",
                        "Nie można wykonać zlecenia. Nie można onaleźć spółki na liście walorów.");
        return;
    }
    const std::shared_ptr<BossaAccount> account = chosenBossaAccount();
    if (!account) {
        showDialogInformation(OrderErrorTitle, "Nie wybrano aktywnego konta BOSSA.");
        return;
    }
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    const InstrumentKind::BrokerAccount needed = kind ? kind->brokerAccount() : InstrumentKind::NoBrokerAccount;
    if (needed == InstrumentKind::SharesAccount && account->getType() != needed) {
        showDialogInformation(OrderErrorTitle,
                              buy ? "Na aktualnie wybranym koncie BOSSA nie można kupić akcji."
                   : "Na aktualnie wybranym koncie BOSSA nie można sprzedać akcji.");
        return;
    }
    if (needed == InstrumentKind::DerivativesAccount && account->getType() != needed) {
        showDialogInformation(OrderErrorTitle,
                              buy ? "Na aktualnie wybranym koncie BOSSA nie można kupić instrumentów pochodnych."
                   : "Na aktualnie wybranym koncie BOSSA nie można sprzedać instrumentów pochodnych.");
        return;
    }

    auto order = std::make_shared<BossaOrder>();
    order->securityName = name;
    order->accountNumber = account->getNumber();
    order->side = buy ? "1" : "2";

    QTableWidget* table = _Page->fastOrdersTableWidget;
    QRadioButton* limitType = buy ? _Page->fastOrdersBuyOrderTypeLimitRadioButton : _Page->fastOrdersSellOrderTypeLimitRadioButton;
    QRadioButton* pkcType = buy ? _Page->fastOrdersBuyOrderTypePKCRadioButton : _Page->fastOrdersSellOrderTypePKCRadioButton;
    if (limitType->isChecked()) {
        // A buy is placed at the best ask, a sell at the best bid.
        const QTableWidgetItem* price = table->item(row, buy ? AskLimitColumn : BidLimitColumn);
        if (!price) {
            showDialogInformation(OrderErrorTitle, "Nie można pobrać aktualnej ceny dla wygranego waloru.");
            return;
        }
        bool ok = false;
        order->limitPrice = price->text().toFloat(&ok);
        if (!ok) {
            showDialogInformation(OrderErrorTitle, "Podana cena jest niepoprawna.");
            return;
        }
        order->type = BossaOrder::Limit;
    } else if (pkcType->isChecked()) {
        order->type = BossaOrder::Pkc;
    } else {
        showDialogInformation(OrderErrorTitle,
                              "Nie wybrano typu zlecenia dla opcji szybkie zlecenia. Wybierz jedną z dostępnych opcji na dole okna.");
        return;
    }

    const QTableWidgetItem* quantity = table->item(row, buy ? BuyQuantityColumn : SellQuantityColumn);
    if (!quantity) {
        showDialogInformation(OrderErrorTitle,
                              buy ? "Nie można pobrać ilości waloru który ma zostać zakupiony."
                   : "Nie można pobrać ilości waloru który ma zostać sprzedany.");
        return;
    }
    if (!readQuantityCell(quantity, &order->quantity)) {
        showDialogInformation(OrderErrorTitle, "Niepoprawna ilość akcji.");
        return;
    }
    order->validity = BossaOrder::Day;
    if (_Client)
        _Client->sendOrder(order);
}

} // namespace Dazorez
