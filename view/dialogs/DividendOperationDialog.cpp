#include "view/dialogs/DividendOperationDialog.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/DayText.h"
#include "utilities/NumberText.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/menutabs/PortfolioWindowHooks.h"

#include <QIcon>

namespace Dazorez {

DividendOperationDialog::DividendOperationDialog(QWidget* parent)
    : PortfolioCashDialog(parent, "DividendOperationDialog")
{
    setupUi(this);
    connect(okPushButton, &QPushButton::clicked, this, &DividendOperationDialog::okClicked);
    connect(cancelPushButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpPushButton, &QPushButton::clicked, this, &DividendOperationDialog::showHelp);
    attachCashForm(currentPortfolioComboBox, paymantDateEdit);
    helpPushButton->setIcon(QIcon("data/images/help_icon.png"));
    taxLineEdit->setText(shownNumberText(ApplicationOptions::instance()->textOrEmpty(Option::Tax)));
}

void DividendOperationDialog::okClicked()
{
    float value = 0.0f;
    if (!readFloat(valueLineEdit->text(), value) || !(value >= 0.0f)) {
        showDialogInformation("Niepoprawna wartość wpłaty.");
        return;
    }
    // Above 100 % (and at 100 % of a net amount) no finite positive gross amount exists.
    float tax = 0.0f;
    if (!readFloat(taxLineEdit->text(), tax) || !(tax >= 0.0f) || tax > 100.0f
        || (tax == 100.0f && netRadioButton->isChecked())) {
        showDialogInformation("Niepoprawna wartość podatku.");
        return;
    }
    if (!checkNotInFuture(paymantDateEdit->date()))
        return;
    const std::string date = dayText(paymantDateEdit->date());
    if (!checkDescription(descriptionLineEdit->text()))
        return;
    const std::string description = descriptionLineEdit->text().toUtf8().toStdString();
    const float gross = netRadioButton->isChecked() ? static_cast<float>(value / (1.0f - tax / 100.0f)) : value;
    // A value the store refuses was explained by it; the dialog stays open for a correction.
    if (!QuotationDataServer::instance()->addCashOperation(currentPortfolio(), gross, tax, "dividend", date,
                                                           description, true))
        return;
    accept();
}

void DividendOperationDialog::showHelp()
{
    if (portfolioWindowHooks().showHelp)
        portfolioWindowHooks().showHelp("portfolio_dividend_dlg", QString());
}

} // namespace Dazorez
