// The page "Zlecenia złożone": an order kept together with a condition on market data. The order
// is stored with the broker's order manager; none is ever due, so none is sent.

#include "view/menutabs/BossaTab.h"

#include "ui_BossaPage.h"

#include "broker/BossaAccount.h"
#include "broker/BossaOrder.h"
#include "broker/BossaOrderCondition.h"
#include "broker/Nol3Client.h"
#include "broker/NolSecurityInfo.h"
#include "platform/SystemMessageBox.h"
#include "view/dialogs/DialogBoxes.h"

namespace Dazorez {

namespace {

bool readPrice(const QString& text, float* value)
{
    bool ok = false;
    *value = text.toFloat(&ok);
    return ok;
}

BossaOrderConditionPtr both(BossaOrderConditionPtr first, BossaOrderConditionPtr second)
{
    return std::make_shared<BossaOrderConditionOperator>(BossaOrderConditionOperator::And, std::move(first), std::move(second));
}

} // namespace

void BossaTab::complexOrderSharesFilterSelectionChanged()
{
    fillShareComboBox(_Page->complexOrderSharesFilterComboBox->currentText(), _Page->complexOrderShareComboBox);
}

void BossaTab::complexOrderShareSelectionChanged()
{
    showCurrentPrice(_Page->complexOrderShareComboBox, _Page->complexOrderPriceLabel);
}

void BossaTab::complexOrderExpireTypeChange(int)
{
    _Page->complexOrderEndDateEdit->setEnabled(_Page->complexOrderExpireTypeComboBox->currentText() != QString::fromUtf8("DZIEŃ"));
}

void BossaTab::sendConditionalOrder(std::shared_ptr<BossaAccount> account)
{
    const std::shared_ptr<BossaOrder> order = readOrderForm(
        {_Page->complexOrderShareComboBox, _Page->complexOrderTypeLimitRadioButton, _Page->complexOrderLimitPriceLineEdit,
         _Page->complexOrderTypeListRadioButton, _Page->complexOrderTypeComboBox, _Page->complexOrderQuantityLineEdit,
         _Page->complexOrderExpireTypeComboBox, _Page->complexOrderEndDateEdit, _Page->complexOrderDisplayQuantityLineEdit,
         _Page->complexOrderMinQuantityLineEdit, _Page->complexOrderTrigerPriceLineEdit},
        *account);
    if (!order)
        return;

    if (_Page->complexOrderBuyRadioButton->isChecked())
        order->side = "1";
    else if (_Page->complexOrderSellRadioButton->isChecked())
        order->side = "2";

    auto conditional = std::make_shared<BossaConditionalOrder>();
    conditional->setOrder(order);
    BossaOrderConditionPtr condition = buildConditions();
    if (_Page->testOrderCheckBox->isChecked()) {
        // A test order waits for its own limit on the other side of the book.
        const int parameter = _Page->complexOrderBuyRadioButton->isChecked() ? 1 : 0;
        auto check = std::make_shared<BossaOrderConditionParamCheck>(
            _Page->complexOrderShareComboBox->currentText().toStdString(),
            _Page->complexOrderShareComboBox->currentData(Qt::UserRole).toString().toStdString(), parameter, 1,
            order->limitPrice);
        condition = both(condition, check);
        order->test = true;
    } else {
        order->test = false;
    }
    conditional->setCondition(condition);
    BossaOrdersManager::instance()->addConditionalOrder(conditional);
}

BossaOrderConditionPtr BossaTab::buildConditions()
{
    const BossaOrderConditionPtr activation = buildActivationCondition();
    const BossaOrderConditionPtr dependence = buildDependenceCondition();
    BossaOrderConditionPtr market;
    if (activation && dependence)
        market = both(activation, dependence);
    else
        market = activation ? activation : dependence;
    return both(market, buildExecutionCondition());
}

BossaOrderConditionPtr BossaTab::buildActivationCondition()
{
    if (!_Page->activeConditionCheckBox->isChecked())
        return nullptr;
    const int parameter =
        parameterCode(_Page->activeConditionParamComboBox->currentText(), _Page->activeConditionParamSideComboBox->currentText());
    const int comparison = comparisonCode(_Page->activeConditionParamOperatorComboBox->currentText());
    float value = 0.0f;
    if (!readPrice(_Page->activeConditionParamValueLineEdit->text(), &value)) {
        showDialogInformation("Bład", "Niepoprawny paramter: activeConditionParamValueLineEdit");
        return nullptr;
    }
    return std::make_shared<BossaOrderConditionParamCheck>(
        _Page->complexOrderShareComboBox->currentText().toStdString(),
        _Page->complexOrderShareComboBox->currentData(Qt::UserRole).toString().toStdString(), parameter, comparison, value);
}

BossaOrderConditionPtr BossaTab::buildDependenceCondition()
{
    if (!_Page->activeDependenceConditionCheckBox->isChecked())
        return nullptr;
    const int parameter = parameterCode(_Page->dependenceConditionParamComboBox->currentText(),
                                        _Page->dependenceConditionParamSideComboBox->currentText());
    const int comparison = comparisonCode(_Page->dependenceConditionParamOperatorComboBox->currentText());
    float value = 0.0f;
    if (!readPrice(_Page->dependenceConditionParamValueLineEdit->text(), &value)) {
        showDialogInformation("Bład", "Niepoprawny paramter: dependenceConditionParamValueLineEdit");
        return nullptr;
    }
    return std::make_shared<BossaOrderConditionParamCheck>(
        _Page->dependenceConditionShareComboBox->currentText().toStdString(),
        _Page->dependenceConditionShareComboBox->currentData(Qt::UserRole).toString().toStdString(), parameter, comparison,
        value);
}

BossaOrderConditionPtr BossaTab::buildExecutionCondition()
{
    // Whether the order waits for another one's execution is not decided yet: no condition.
    return nullptr;
}

int BossaTab::parameterCode(const QString& parameter, const QString& side)
{
    if (parameter == QStringLiteral("cena") && side == QStringLiteral("kupna"))
        return 0;
    if (parameter == QStringLiteral("cena") && side == QString::fromUtf8("sprzedaży"))
        return 1;
    // Volume, order count and the changes have no code of their own yet.
    return -1;
}

int BossaTab::comparisonCode(const QString& comparison)
{
    if (comparison == QStringLiteral(">"))
        return 0;
    if (comparison == QStringLiteral(">="))
        return 1;
    if (comparison == QStringLiteral("<"))
        return 2;
    if (comparison == QStringLiteral("<="))
        return 3;
    return -1;
}

// Runs after every snapshot, on the library's thread; the order manager decides what is due.
void BossaTab::sendDueConditionalOrders(const NolSecurityInfo&)
{
    const std::vector<BossaConditionalOrderPtr> due = BossaOrdersManager::instance()->getDueConditionalOrders(1, 1, 1);
    for (const BossaConditionalOrderPtr& conditional : due) {
        if (_Client)
            _Client->sendOrder(conditional->getOrder());
    }
}

} // namespace Dazorez
