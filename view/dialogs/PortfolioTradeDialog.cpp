#include "view/dialogs/PortfolioTradeDialog.h"

#include "controller/QuotationDataServer.h"
#include "model/PortfolioOperation.h"
#include "view/dialogs/DialogBoxes.h"
#include "utilities/WarsawTime.h"
#include "view/widgets/ShareListWidgetItem.h"
#include "vuz/events/NameEvents.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <cmath>

namespace Dazorez {

namespace {

QDate warsawToday()
{
    const boost::gregorian::date today = warsawNow().date();
    return QDate(today.year(), today.month(), today.day());
}

// A number typed with a decimal point or comma; false for anything else.
bool readNumber(const QString& text, double& value)
{
    bool ok = false;
    value = QString(text).replace(',', '.').trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

} // namespace

PortfolioTradeDialog::PortfolioTradeDialog(QWidget* parent, const std::string& receiverName, int operationType)
    : PortfolioDialogFrame(parent, receiverName), _OperationType(operationType)
{
    setupUi(this);
    attachFrame(currentPortfolioComboBox, sharesListWidget, quickSearchTextLineEdit);
    connect(okPushButton, &QPushButton::clicked, this, &PortfolioTradeDialog::store);
    connect(cancelPushButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(fetchPricePushButton, &QPushButton::clicked, this, &PortfolioTradeDialog::fetchPrice);
    listen<EvtPortfolioContentChanged>(&PortfolioTradeDialog::onPortfolioContentChanged);
    operationDateEdit->setDate(warsawToday());
}

void PortfolioTradeDialog::clearInputs()
{
    PortfolioDialogFrame::clearInputs();
    operationDateEdit->setDate(warsawToday());
    priceLineEdit->clear();
    amountLineEdit->clear();
    commissionLineEdit->clear();
    notesTextEdit->clear();
}

void PortfolioTradeDialog::setStock(const std::string& name, const std::string& ticker, const std::string& source)
{
    selectInstrument(name, ticker, source);
}

void PortfolioTradeDialog::fetchPrice()
{
    const auto* item = static_cast<const ShareListWidgetItem*>(sharesListWidget->currentItem());
    if (!item)
        return;
    const QDate day = operationDateEdit->date();
    const std::string close = QuotationDataServer::instance()->getEodClosePrice(
        item->text().toStdString(), item->ticker, boost::gregorian::date(day.year(), day.month(), day.day()),
        item->source);
    double price = 0.0;
    if (!close.empty() && readNumber(QString::fromStdString(close), price))
        priceLineEdit->setText(QString::number(price, 'f', 2));
}

void PortfolioTradeDialog::store()
{
    if (!checkChosenInstrument())
        return;
    const QDate day = operationDateEdit->date();
    if (!day.isValid()) {
        showDialogInformation("Podaj datę operacji.");
        return;
    }
    double price = 0.0;
    if (!readNumber(priceLineEdit->text(), price) || price <= 0.0 || price > 1e12) {
        showDialogInformation("Podaj cenę większą od zera.");
        return;
    }
    bool amountOk = false;
    const int amount = amountLineEdit->text().trimmed().toInt(&amountOk);
    if (!amountOk || amount < 1) {
        showDialogInformation("Podaj liczbę akcji (co najmniej 1).");
        return;
    }
    double commission = 0.0;
    if (!commissionLineEdit->text().trimmed().isEmpty()
        && (!readNumber(commissionLineEdit->text(), commission) || commission < 0.0 || commission > 1e12)) {
        showDialogInformation("Podaj poprawną prowizję (0 lub więcej).");
        return;
    }
    const auto* item = static_cast<const ShareListWidgetItem*>(sharesListWidget->currentItem());
    const auto operation = std::make_shared<PortfolioOperation>(
        _OperationType, currentPortfolio(), item->text().toStdString(), item->ticker, static_cast<float>(price),
        amount, static_cast<float>(commission), notesTextEdit->toPlainText().toStdString(),
        boost::gregorian::date(day.year(), day.month(), day.day()), item->source);
    // A refused operation was explained by the store; the dialog stays open for a correction.
    if (QuotationDataServer::instance()->addPortfolioOperation(operation, true).empty())
        return;
    afterStored(*operation);
    accept();
}

} // namespace Dazorez
