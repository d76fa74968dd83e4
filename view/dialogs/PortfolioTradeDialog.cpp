#include "view/dialogs/PortfolioTradeDialog.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/PortfolioOperation.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/NumberText.h"
#include "view/dialogs/DialogBoxes.h"
#include "utilities/WarsawTime.h"
#include "view/widgets/ShareListWidgetItem.h"
#include "vuz/events/NameEvents.h"

#include <boost/date_time/gregorian/gregorian.hpp>

namespace Dazorez {

PortfolioTradeDialog::PortfolioTradeDialog(QWidget* parent, const std::string& receiverName, int operationType)
    : PortfolioDialogFrame(parent, receiverName), _OperationType(operationType)
{
    setupUi(this);
    attachFrame(currentPortfolioComboBox, sharesListWidget, quickSearchTextLineEdit);
    connect(okPushButton, &QPushButton::clicked, this, &PortfolioTradeDialog::store);
    connect(cancelPushButton, &QPushButton::clicked, this, &QDialog::reject);
    pressOnEscape(cancelPushButton);
    connect(fetchPricePushButton, &QPushButton::clicked, this, &PortfolioTradeDialog::fetchPrice);
    connect(priceLineEdit, &QLineEdit::textChanged, this, &PortfolioTradeDialog::proposeCommission);
    connect(amountLineEdit, &QLineEdit::textChanged, this, &PortfolioTradeDialog::proposeCommission);
    subscribe<EvtPortfolioContentChanged>(&PortfolioTradeDialog::onPortfolioContentChanged);
    limitToToday(operationDateEdit);
    operationDateEdit->setDate(today());
}

void PortfolioTradeDialog::clearInputs()
{
    PortfolioDialogFrame::clearInputs();
    operationDateEdit->setDate(today());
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
    if (!checkChosenInstrument())
        return;
    // The top-up below runs an event loop of its own: the instrument is taken now.
    const auto [name, ticker, source] = chosenInstrument();
    const QDate day = operationDateEdit->date();
    if (!day.isValid()) {
        showDialogInformation("Niepoprawna data. Proszę o podanie poprawnej.");
        return;
    }
    if (!checkNotInFuture(day))
        return;
    const std::string found = priceOnDate(name, ticker, source, day, true);
    double price = 0.0;
    if (found.empty() || !readTypedNumber(QString::fromStdString(found), price)) {
        showDialogInformation("Nie było notowań w podanym dniu dla wybranej spółki lub nie są jeszcze ściągniete "
                              "najnowsze notowania - poczekaj kilka minut aż zostaną one automatycznie pobrane "
                              "(notowania są dostępne około godziny 18:15 po zakończeniu sesji).");
        return;
    }
    priceLineEdit->setText(shownNumber(price, 2));
}

void PortfolioTradeDialog::proposeCommission()
{
    double price = 0.0;
    int amount = 0;
    if (!readTypedWholeNumber(amountLineEdit->text(), amount) || !readTypedNumber(priceLineEdit->text(), price))
        return;
    const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
    bool rateOk = false;
    bool minimumOk = false;
    const float rate = QString::fromStdString(options->textOrEmpty(Option::Commission)).toFloat(&rateOk);
    const float minimum = QString::fromStdString(options->textOrEmpty(Option::MinCommission)).toFloat(&minimumOk);
    const float commission = effectiveCommission(rateOk ? rate : 0.0f, true,
                                                 static_cast<float>(amount * price), minimumOk ? minimum : 0.0f);
    commissionLineEdit->setText(shownNumber(static_cast<double>(commission), 2));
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
    if (!checkNotInFuture(day))
        return;
    double price = 0.0;
    if (!readTypedNumber(priceLineEdit->text(), price) || price <= 0.0 || price > 1e12) {
        showDialogInformation("Podaj cenę większą od zera.");
        return;
    }
    int amount = 0;
    if (!readTypedWholeNumber(amountLineEdit->text(), amount) || amount < 1) {
        showDialogInformation("Podaj liczbę akcji (co najmniej 1).");
        return;
    }
    double commission = 0.0;
    if (!commissionLineEdit->text().trimmed().isEmpty()
        && (!readTypedNumber(commissionLineEdit->text(), commission) || commission < 0.0 || commission > 1e12)) {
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
