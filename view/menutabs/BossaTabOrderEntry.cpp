// The page "Nowe zlecenie": choosing the security, its price, the validity, the order's value with
// the commission, and sending a simple order to the broker.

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
#include "utilities/ApplicationOptions.h"
#include "view/dialogs/DialogBoxes.h"

#include <QSignalBlocker>

namespace Dazorez {

namespace {

const char* const OrderErrorTitle = "Błąd podczas składania zlecenia";

// Quantities are whole numbers written in base 10: no grouping, no fraction.
bool readInteger(const QString& text, int* value)
{
    bool ok = false;
    *value = text.toInt(&ok, 10);
    return ok;
}

// Prices carry a decimal point whatever the locale; a comma or grouping is refused.
bool readPrice(const QString& text, float* value)
{
    bool ok = false;
    *value = text.toFloat(&ok);
    return ok;
}

// The commission options as the user wrote them; a text that is not a number counts as 0.
float optionAsNumber(ApplicationOptions& options, const char* key)
{
    const QString text = QString::fromStdString(options.get<std::string>(key));
    bool ok = false;
    const float value = text.toFloat(&ok);
    return ok ? value : 0.0f;
}

} // namespace

std::shared_ptr<BossaAccount> BossaTab::chosenBossaAccount() const
{
    const std::string text = _Page->accountComboBox->currentText().toStdString();
    if (text.empty())
        return nullptr;
    return BossaAccountManager::instance()->getAccount(text);
}

void BossaTab::fillShareComboBox(const QString& filter, QComboBox* shares)
{
    DataTablePtr list;
    std::string source;
    const InstrumentKind* kind = InstrumentKind::fromListName(filter.toStdString());
    if (kind && kind->tradedAtBroker()) {
        list = kind->list(*_Database, false);
        source = kind->source();
    } else if (filter == QStringLiteral("Szybkie zlecenia")) {
        list = _Database->getFastOrdersContent();
    } else if (filter == QStringLiteral("Obserwowane")) {
        list = _Database->getWatchListContent();
    } else if (filter == QString::fromUtf8("Portfel - Domyślny")) {
        list = _Database->getPortfolioInstruments("#default");
    } else if (filter == QStringLiteral("Portfel - Bossa Akcje")) {
        list = _Database->getPortfolioInstruments("#bossa_shares");
    } else if (filter == QStringLiteral("Portfel - Bossa Kontrakty")) {
        list = _Database->getPortfolioInstruments("#bossa_futures");
    }
    shares->setUpdatesEnabled(false);
    shares->clear();
    const int rows = list ? list->size() : 0;
    for (int i = 0; i < rows; ++i) {
        const DataRow& row = *list->row(i);
        // A row without a source of its own is of the same kind as the row before it.
        if (!row["source"].empty())
            source = row["source"];
        shares->addItem(QString::fromStdString(row["name"]), QString::fromStdString(source));
    }
    shares->setUpdatesEnabled(true);
}

void BossaTab::showCurrentPrice(QComboBox* shares, QLabel* price)
{
    if (shares->currentIndex() < 0)
        return;
    const std::string name = shares->currentText().toStdString();
    const std::string source = shares->currentData(Qt::UserRole).toString().toStdString();
    if (name.empty()) {
        price->setText(QStringLiteral("0.0"));
        return;
    }
    const DataTablePtr quotation = _Database->getIntradayQuotation(name, source, false);
    if (quotation && quotation->size() > 0) {
        const DataRow& row = *quotation->row(0);
        price->setText(QString::fromStdString(row["current_price"]));
    } else {
        price->setText(QStringLiteral("0.0"));
    }
}

void BossaTab::orderSharesFilterSelectionChanged()
{
    fillShareComboBox(_Page->orderSharesFilterComboBox->currentText(), _Page->orderShareComboBox);
}

void BossaTab::orderShareSelectionChanged()
{
    showCurrentPrice(_Page->orderShareComboBox, _Page->orderPriceLabel);
}

void BossaTab::expireTypeChange(int)
{
    _Page->orderEndDateEdit->setEnabled(_Page->expireTypeComboBox->currentText() != QString::fromUtf8("DZIEŃ"));
}

void BossaTab::calcOrderValue(const QString&)
{
    if (_Page->ordersTypeTabWidget->currentWidget() != _Page->simpleOrdersTab)
        return;
    const QString none = QStringLiteral("--");
    int quantity = 0;
    float price = 0.0f;
    if (!readInteger(_Page->quantityLineEdit->text(), &quantity) || !_Page->orderTypeLimitRadioButton->isChecked() ||
        !readPrice(_Page->limitPriceLineEdit->text(), &price)) {
        _Page->orderWorthBeforeCommissionLabel->setText(none);
        _Page->orderCommissionLabel->setText(none);
        _Page->orderWorthWithCommissionLabel->setText(none);
        return;
    }
    const float value = float(quantity) * price;
    _Page->orderWorthBeforeCommissionLabel->setText(QStringLiteral("%L1 zł").arg(double(value)));
    float commission = 0.0f;
    try {
        commission = optionAsNumber(*_Options, Option::Commission.name) / 100.0f * value;
        const float minimum = optionAsNumber(*_Options, Option::MinCommission.name);
        if (minimum > commission && price != 0.0f)
            commission = minimum;
    } catch (const std::exception&) {
        // Without the commission options the commission and the total keep what they showed.
        return;
    }
    _Page->orderCommissionLabel->setText(QStringLiteral("%L1").arg(double(commission), 0, 'f', 2));
    _Page->orderWorthWithCommissionLabel->setText(QStringLiteral("%L1").arg(double(value + commission), 0, 'f', 2));
}

void BossaTab::sendOrderClicked()
{
    QWidget* form = _Page->ordersTypeTabWidget->currentWidget();
    QComboBox* shares = form == _Page->complexOrdersTab ? _Page->complexOrderShareComboBox : _Page->orderShareComboBox;
    if (shares->currentText().isEmpty()) {
        showDialogInformation(OrderErrorTitle, "Nie wybrano waloru.");
        return;
    }
    const std::shared_ptr<BossaAccount> account = chosenBossaAccount();
    if (!account) {
        showDialogInformation(OrderErrorTitle, "Nie wybrano aktywnego konta BOSSA.");
        return;
    }
    const InstrumentKind* kind = InstrumentKind::fromSource(shares->currentData(Qt::UserRole).toString().toStdString());
    const InstrumentKind::BrokerAccount needed = kind ? kind->brokerAccount() : InstrumentKind::NoBrokerAccount;
    if (needed == InstrumentKind::SharesAccount && account->getType() != needed) {
        showDialogInformation(OrderErrorTitle, "Na aktualnie wybranym koncie BOSSA nie można kupić akcji.");
        return;
    }
    if (needed == InstrumentKind::DerivativesAccount && account->getType() != needed) {
        showDialogInformation(OrderErrorTitle,
                              "Na aktualnie wybranym koncie BOSSA nie można kupić instrumentów pochodnych.");
        return;
    }
    if (form == _Page->simpleOrdersTab)
        sendSimpleOrder(account);
    else if (form == _Page->complexOrdersTab)
        sendConditionalOrder(account);
}

std::shared_ptr<BossaOrder> BossaTab::readOrderForm(const OrderForm& form, const BossaAccount& account)
{
    auto order = std::make_shared<BossaOrder>();
    order->securityName = form.security->currentText().toStdString();
    order->accountNumber = account.getNumber();

    if (form.limitChosen->isChecked()) {
        if (!readPrice(form.limitPrice->text(), &order->limitPrice)) {
            showDialogInformation(OrderErrorTitle, "Podana cena jest niepoprawna.");
            return nullptr;
        }
        order->type = BossaOrder::Limit;
    } else if (form.marketChosen->isChecked()) {
        const QString type = form.marketType->currentText();
        if (type == QStringLiteral("PKC"))
            order->type = BossaOrder::Pkc;
        else if (type == QStringLiteral("PCR"))
            order->type = BossaOrder::Pcr;
        else if (type == QStringLiteral("PCRO"))
            order->type = BossaOrder::Pcro;
    } else {
        showDialogInformation(OrderErrorTitle, "Nie wybrano typu zlecenia.");
        return nullptr;
    }

    if (!readInteger(form.quantity->text(), &order->quantity)) {
        showDialogInformation(OrderErrorTitle, "Niepoprawna ilość akcji.");
        return nullptr;
    }

    const QString validity = form.validity->currentText();
    if (validity == QString::fromUtf8("DZIEŃ")) {
        order->validity = BossaOrder::Day;
    } else if (validity == QStringLiteral("do dnia")) {
        order->validity = BossaOrder::UntilDate;
        order->expiryDate = form.expiry->date().toString(QStringLiteral("yyyyMMdd")).toStdString();
    } else if (validity == QStringLiteral("WuA")) {
        order->validity = BossaOrder::WuA;
    } else if (validity == QStringLiteral("WiA")) {
        order->validity = BossaOrder::WiA;
    }

    const QString shown = form.shownQuantity->text();
    if (!shown.isEmpty() && !readInteger(shown, &order->shownQuantity)) {
        showDialogInformation(OrderErrorTitle, "Niepoprawna wartość parametru wartości ujawnionej (WUJ).");
        return nullptr;
    }
    const QString minimum = form.minimumQuantity->text();
    if (!minimum.isEmpty() && !readInteger(minimum, &order->minimumQuantity)) {
        showDialogInformation(OrderErrorTitle, "Niepoprawna wartość parametru minimalny wolumen (WMin).");
        return nullptr;
    }
    const QString activation = form.activationLimit->text();
    if (!activation.isEmpty() && !readPrice(activation, &order->activationLimit)) {
        showDialogInformation(OrderErrorTitle, "Niepoprawna wartość parametru limit aktywacji (LimAkt).");
        return nullptr;
    }
    return order;
}

void BossaTab::sendSimpleOrder(std::shared_ptr<BossaAccount> account)
{
    const std::shared_ptr<BossaOrder> order = readOrderForm(
        {_Page->orderShareComboBox, _Page->orderTypeLimitRadioButton, _Page->limitPriceLineEdit, _Page->orderTypeListRadioButton,
         _Page->priceTypeComboBox, _Page->quantityLineEdit, _Page->expireTypeComboBox, _Page->orderEndDateEdit,
         _Page->displayQuantityLineEdit, _Page->minQuantityLineEdit, _Page->trigerPriceLineEdit},
        *account);
    if (!order)
        return;
    order->startDate = _Page->orderStartDateEdit->date().toString(QStringLiteral("yyyyMMdd")).toStdString();

    // A test order is built and checked like any other, and withheld.
    if (_Page->testOrderCheckBox->isChecked()) {
        order->test = true;
        return;
    }
    order->test = false;
    if (_Page->orderBuyRadioButton->isChecked())
        order->side = "1";
    else if (_Page->orderSellRadioButton->isChecked())
        order->side = "2";
    // An order without a side is handed over all the same: the binding sends only buys and sells.
    if (_Client)
        _Client->sendOrder(order);
}

} // namespace Dazorez
