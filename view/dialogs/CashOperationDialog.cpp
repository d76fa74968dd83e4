#include "view/dialogs/CashOperationDialog.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "utilities/DayText.h"
#include "view/dialogs/DialogBoxes.h"

namespace Dazorez {

CashOperationDialog::CashOperationDialog(QWidget* parent) : PortfolioCashDialog(parent, "CashOperationDialog")
{
    setupUi(this);
    connect(okPushButton, &QPushButton::clicked, this, &CashOperationDialog::okClicked);
    connect(cancelPushButton, &QPushButton::clicked, this, &QDialog::reject);
    attachCashForm(currentPortfolioComboBox, paymantDateEdit);
}

void CashOperationDialog::setInitialPayment(bool initial)
{
    _InitialPayment = initial;
    if (initial) {
        setWindowTitle(QString::fromUtf8("Dazorez - Początkowa wpłata"));
        descriptionLineEdit->setText(QString::fromUtf8("Początkowa wpłata."));
    } else {
        paymantDateEdit->setDate(today());
        descriptionLineEdit->clear();
    }
}

void CashOperationDialog::setOperationType(int type)
{
    _OperationType = type;
    if (type == 0) {
        if (_InitialPayment) {
            setWindowTitle(QString::fromUtf8("Dazorez - Początkowa wpłata"));
        } else {
            setWindowTitle(QString::fromUtf8("Dazorez - Wpłata"));
            paymantDateEdit->setDate(today());
        }
        valueLabel->setText(QString::fromUtf8("Wartość wpłaty:"));
        dateLabel->setText(QString::fromUtf8("Data wpłaty:"));
        okPushButton->setText(QString::fromUtf8("Wpłata"));
    } else if (type == 1) {
        setWindowTitle(QString::fromUtf8("Dazorez - Wypłata"));
        valueLabel->setText(QString::fromUtf8("Wartość wypłaty:"));
        paymantDateEdit->setDate(today());
        dateLabel->setText(QString::fromUtf8("Data wypłaty:"));
        okPushButton->setText(QString::fromUtf8("Wypłata"));
    }
    valueLineEdit->clear();
}

void CashOperationDialog::portfolioTaken(const std::string& portfolio)
{
    _AvailableCash = QuotationDataServer::instance()->computeCashBalance(portfolio, false);
}

void CashOperationDialog::okClicked()
{
    float value = 0.0f;
    if (!readFloat(valueLineEdit->text(), value) || !(value >= 0.0f)) {
        showDialogInformation(_OperationType == 1 ? "Niepoprawna wartość wypłaty." : "Niepoprawna wartość wpłaty.");
        return;
    }
    if (_OperationType == 1 && value > _AvailableCash) {
        showDialogInformation(
            QString::fromUtf8("Niewystarczająca ilość środków w portfelu.\n\n(Dostępne środki: %L1 zł)")
                .arg(static_cast<double>(_AvailableCash), 0, 'f', 2)
                .toStdString());
        return;
    }
    if (!checkNotInFuture(paymantDateEdit->date()))
        return;
    const std::string date = dayText(paymantDateEdit->date());
    if (!checkDescription(descriptionLineEdit->text()))
        return;
    const std::string description = descriptionLineEdit->text().toUtf8().toStdString();
    const std::string type = _OperationType == 1 ? "payout" : "payment";
    const std::string portfolio = currentPortfolio();
    QuotationDataServer& server = *QuotationDataServer::instance();
    if (_InitialPayment && server.getPortfolioOperationCount(portfolio) > 0) {
        const std::string first = server.getFirstPortfolioOperationDate(portfolio);
        if (first < date) {
            showDialogInformation("Dazorez - Wpłata",
                                  "Twój portfel zawiera transakcje. Pierwsza wpłata nie może mieć daty nowszej niż "
                                  "data pierwszej transakcji. Data pierwszej transakcji to: "
                                      + first);
            return;
        }
        const float minimum = server.computeTradesCash(portfolio);
        if (value < minimum) {
            const QString question =
                QString::fromUtf8("Twój portfel zawiera transakcje. Miminalna kwota potrzebna do zrealizowania "
                                  "wszystkich transakcji to: %L1 zł.\n\nCzy na pewno chcesz wpłacić mniejszą kwotę?"
                                  "\n\n(Jeśli nie zostaną dokonane kolejne wpłaty nie będzie możliwe dodawanie "
                                  "kolejnych walorów do portfela.)")
                    .arg(static_cast<double>(minimum), 0, 'f', 2);
            if (!askDialogQuestion("Dazorez - Wpłata", question.toStdString()))
                return;
        }
    }
    // A value the store refuses was explained by it; the dialog stays open for a correction.
    if (!server.addCashOperation(portfolio, value, 0.0f, type, date, description, true))
        return;
    accept();
}

} // namespace Dazorez
