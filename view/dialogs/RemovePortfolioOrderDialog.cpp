#include "view/dialogs/RemovePortfolioOrderDialog.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "utilities/ApplicationStatus.h"
#include "utilities/DayText.h"
#include "utilities/NumberText.h"
#include "view/AdvertismentWebWidget.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/dialogs/ProfitEstimate.h"
#include "view/widgets/ShareListWidgetItem.h"
#include "vuz/events/NameEvents.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cassert>
#include <climits>

namespace Dazorez {

RemovePortfolioOrderDialog::RemovePortfolioOrderDialog(QWidget* parent, const std::string& receiverName, Kind kind)
    : PortfolioDialogFrame(parent, receiverName), _Kind(kind)
{
}

void RemovePortfolioOrderDialog::initializeOrderForm()
{
    _Date = formWidget<QDateEdit>("dateEdit");
    _Price = formWidget<QLineEdit>("priceLineEdit");
    _Amount = formWidget<QLineEdit>("amountLineEdit");
    _Worth = formWidget<QLineEdit>("worthLineEdit");
    _Commission = formWidget<QLineEdit>("commissionLineEdit");
    _PercentCommission = formWidget<QLineEdit>("percentCommissionLineEdit");
    _ProfitBeforeTax = formWidget<QLabel>("profitBeforeTaxLabel");
    _PercentProfitBeforeTax = formWidget<QLabel>("percentProfitBeforeTaxLabel");
    _Profit = formWidget<QLabel>("profitLabel");
    _PercentProfit = formWidget<QLabel>("percentProfitLabel");

    // Replaced by the first refill and by every selection.
    _Commission->setText("0.38");
    FrameBehaviour behaviour;
    behaviour.quickSearchSetsActivity = false;
    behaviour.keyRoutingSetsActivity = false;
    behaviour.refillBlocksListSignals = true;
    setFrameBehaviour(behaviour);
    connect(formWidget<QPushButton>("removePushButton"), &QPushButton::clicked, this,
            &RemovePortfolioOrderDialog::removeButtonClicked);
    auto* shares = formWidget<QListWidget>("sharesListWidget");
    connect(shares, &QListWidget::currentTextChanged, this, &RemovePortfolioOrderDialog::shareSelectionChanged);
    attachFrame(formWidget<QComboBox>("currentPortfolioComboBox"), shares,
                formWidget<QLineEdit>("quickSearchTextLineEdit"));

    _Date->setDate(today());
    attachAdvert(formWidget<QWidget>("advertWidget"), formWidget<AdvertismentWebWidget>("advertisementsWebView"));
}

DataTablePtr RemovePortfolioOrderDialog::shareListRows(const std::string& portfolio)
{
    QuotationDataServer& server = *QuotationDataServer::instance();
    return _Kind == Kind::TakeProfit ? server.getTakeProfitInstruments(portfolio)
                                     : server.getStopLossInstruments(portfolio);
}

DataTablePtr RemovePortfolioOrderDialog::storedRecords(const std::string& name, const std::string& ticker,
                                                       const std::string& portfolio, const std::string& source) const
{
    QuotationDataServer& server = *QuotationDataServer::instance();
    return _Kind == Kind::TakeProfit ? server.getTakeProfitList(name, ticker, portfolio, source)
                                     : server.getStopLossList(name, ticker, portfolio, source);
}

void RemovePortfolioOrderDialog::clearRecordFields()
{
    _Price->clear();
    _Amount->clear();
    _Worth->clear();
    _Commission->clear();
    _PercentCommission->clear();
    showZeroProfitSummary({_ProfitBeforeTax, _PercentProfitBeforeTax, _Profit, _PercentProfit});
}

void RemovePortfolioOrderDialog::clearInputs()
{
    _Price->clear();
    _Amount->clear();
    _Worth->clear();
    PortfolioDialogFrame::clearInputs();
    _Commission->clear();
    _PercentCommission->clear();
    showZeroProfitSummary({_ProfitBeforeTax, _PercentProfitBeforeTax, _Profit, _PercentProfit});
}

void RemovePortfolioOrderDialog::shareSelectionChanged(const QString&)
{
    const ShareListWidgetItem* item = currentShare();
    if (!item || _Shares->count() == 0)
        return;
    const DataTablePtr records = storedRecords(item->text().toStdString(), item->ticker, currentPortfolio(), item->source);
    // The list can be a step behind the store (or name the previous portfolio's instrument while
    // it is rebuilt): without a stored record there is nothing to show.
    if (records->size() == 0) {
        clearRecordFields();
        return;
    }
    const DataRow& record = *records->row(0);
    _Date->setDate(dayFromText(record["date"]));
    _Price->setText(limitText(record["activation_limit"]));
    _Amount->setText(shownNumberText(record["amount"]));
    const float worth = static_cast<float>(QString::fromStdString(record["activation_limit"]).toDouble()
                                           * QString::fromStdString(record["amount"]).toDouble());
    _Worth->setText(QString::asprintf("%.*g", 9, static_cast<double>(worth)));
    const float percent = static_cast<float>(QString::fromStdString(record["commission"]).toDouble() / worth * 100.0);
    _PercentCommission->setText(shownNumber(static_cast<double>(percent), 2));
    _Commission->setText(shownNumberText(record["commission"]));
    calcRateOfProfit();
    ApplicationStatus::instance()->setUserActivity();
}

void RemovePortfolioOrderDialog::calcWorth()
{
    int amount = 0;
    float price = 0.0f;
    if (!readTypedWholeNumber(_Amount->text(), amount) || !readFloat(_Price->text(), price))
        return;
    _Worth->setText(QString::asprintf("%g", static_cast<double>(static_cast<float>(amount) * price)));
    ApplicationStatus::instance()->setUserActivity();
}

void RemovePortfolioOrderDialog::calcRateOfProfit()
{
    const ShareListWidgetItem* item = currentShare();
    if (!item || _Shares->count() == 0 || item->text().isEmpty()) {
        showDialogInformation("Nie wybrano żadnej spółki.");
        return;
    }
    float limit = 0.0f;
    if (!readFloat(_Price->text(), limit) || !(limit > 0.0f)) {
        showDialogInformation("Niepoprawna cena.");
        return;
    }
    long long amount = 0;
    if (!readTypedWholeNumber(_Amount->text(), amount) || amount <= 0 || amount > INT_MAX) {
        showDialogInformation("Niepoprawna ilość akcji.");
        return;
    }
    float commission = 0.0f;
    if (!readFloat(_Commission->text(), commission) || !(commission >= 0.0f)) {
        showDialogInformation("Niepoprawna wartość prowizji.");
        return;
    }
    const std::string name = item->text().toStdString();
    const std::string portfolio = currentPortfolio();
    const DataTablePtr records = storedRecords(name, item->ticker, portfolio, item->source);
    const QString stored = records->size() > 0 ? QString::fromStdString((*records->row(0))["amount"]) : QString("0");
    if (stored.toLongLong() < amount) {
        showDialogInformation("W wybranym portfelu nie posiadasz wystarczającej liczby akcji aby zrealizować tą "
                              "transakcję.");
        _Amount->setText(shownNumberText(stored));
        return;
    }
    if (QuotationDataServer::instance()->getPositionSummary(name, portfolio, item->source)->size() == 0)
        return;
    showProfitEstimate({_ProfitBeforeTax, _PercentProfitBeforeTax, _Profit, _PercentProfit}, PercentStyle::Plain,
                       portfolio, name, item->ticker, item->source, static_cast<int>(amount), limit, commission);
}

void RemovePortfolioOrderDialog::removeButtonClicked()
{
    if (!checkChosenInstrument())
        return;
    const auto [name, ticker, source] = chosenInstrument();
    const std::string portfolio = currentPortfolio();
    if (storedRecords(name, ticker, portfolio, source)->size() == 0) {
        showDialogInformation(_Kind == Kind::TakeProfit
                                  ? "Dla wybranej spółki w tym portfelu nie ma ustawionego take profit."
                                  : "Dla wybranej spółki w tym portfelu nie ma ustawionego stop loss.");
        return;
    }
    clearInputs();
    QuotationDataServer& server = *QuotationDataServer::instance();
    if (_Kind == Kind::TakeProfit)
        server.removeTakeProfit(name, ticker, portfolio, source, true, true);
    else
        server.removeStopLoss(name, ticker, portfolio, source, true, true);
    ApplicationStatus::instance()->setUserActivity();
    accept();
}

} // namespace Dazorez
