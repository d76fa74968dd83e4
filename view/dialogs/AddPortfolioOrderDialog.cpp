#include "view/dialogs/AddPortfolioOrderDialog.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "model/StopLoss.h"
#include "model/TakeProfit.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/ApplicationStatus.h"
#include "utilities/DayText.h"
#include "utilities/NumberText.h"
#include "view/AdvertismentWebWidget.h"
#include "view/dialogs/AlertDownloadAllEodReminderDialog.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/dialogs/ProfitEstimate.h"
#include "view/widgets/MondayCalendar.h"
#include "view/widgets/ShareListWidgetItem.h"
#include "vuz/events/NameEvents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cassert>
#include <climits>

namespace Dazorez {

namespace {

const char* const NoQuotation =
    "Nie było notowań w podanym dniu dla wybranej spółki lub nie są jeszcze ściągniete najnowsze notowania - "
    "poczekaj kilka minut aż zostaną one automatycznie pobrane (notowania są dostępne około godziny 18:15 po "
    "zakończeniu sesji).";
const char* const BadDate = "Niepoprawna data. Proszę o podanie poprawnej.";
const char* const NothingHeld = "W wybranym portfelu nie posiadasz wybranych akcji lub nie nie występowały one w "
                                "portfelu w wybranym przez ciebie dniu.";

bool readUnsigned(const QString& text, unsigned& value)
{
    long long typed = 0;
    if (!readTypedWholeNumber(text, typed) || typed < 0 || typed > static_cast<long long>(UINT_MAX))
        return false;
    value = static_cast<unsigned>(typed);
    return true;
}

// The worth field holds the dialog's own "%g" text of amount × price, in the C form; 0 when it
// holds none.
float shownWorth(const QLineEdit& field)
{
    bool ok = false;
    const float worth = field.text().simplified().remove(QLatin1Char(' ')).toFloat(&ok);
    return ok ? worth : 0.0f;
}

// A held amount as the store writes it; anything else holds nothing.
long long heldAmount(const std::string& text)
{
    bool ok = false;
    const long long held = QString::fromStdString(text).toLongLong(&ok);
    return ok ? held : 0;
}

} // namespace

AddPortfolioOrderDialog::AddPortfolioOrderDialog(QWidget* parent, const std::string& receiverName, Kind kind)
    : PortfolioDialogFrame(parent, receiverName), _Kind(kind)
{
}

void AddPortfolioOrderDialog::initializeOrderForm()
{
    _Price = formWidget<QLineEdit>("priceLineEdit");
    _Amount = formWidget<QLineEdit>("amountLineEdit");
    _Worth = formWidget<QLineEdit>("worthLineEdit");
    _Commission = formWidget<QLineEdit>("commissionLineEdit");
    _MinimumCommission = formWidget<QLineEdit>("minimumCommissionLineEdit");
    _Percent = formWidget<QRadioButton>("percentRadioButton");
    _Standard = formWidget<QRadioButton>("standardOperationTypeRadioButton");
    _Date = formWidget<QDateEdit>("dateEdit");
    _InfoDialog = formWidget<QCheckBox>("dialogAlertCheckBox");
    _Sound = formWidget<QCheckBox>("soundAlertCheckBox");
    _SellDialog = formWidget<QCheckBox>("showRemoveFromPortfolioDlgCheckBox");
    _Notes = formWidget<QPlainTextEdit>("noteTextEdit");
    _ProfitBeforeTax = formWidget<QLabel>("profitBeforeTaxLabel");
    _PercentProfitBeforeTax = formWidget<QLabel>("percentProfitBeforeTaxLabel");
    _Profit = formWidget<QLabel>("profitLabel");
    _PercentProfit = formWidget<QLabel>("percentProfitLabel");

    attachFrame(formWidget<QComboBox>("currentPortfolioComboBox"), formWidget<QListWidget>("sharesListWidget"),
                formWidget<QLineEdit>("quickSearchTextLineEdit"));
    connect(formWidget<QPushButton>("getPricePushButton"), &QPushButton::clicked, this,
            &AddPortfolioOrderDialog::getPriceButtonClicked);
    connect(formWidget<QPushButton>("getAmountPushButton"), &QPushButton::clicked, this,
            &AddPortfolioOrderDialog::getAmountButtonClicked);
    connect(formWidget<QPushButton>("addPushButton"), &QPushButton::clicked, this,
            &AddPortfolioOrderDialog::addButtonClicked);
    for (QLineEdit* field : {_Price, _Amount, _Commission, _MinimumCommission})
        connect(field, &QLineEdit::textChanged, this, &AddPortfolioOrderDialog::calcWorth);
    connect(_Standard, &QRadioButton::toggled, this, &AddPortfolioOrderDialog::setStandardOperationType);
    subscribe<EvtPortfolioContentChanged>(&AddPortfolioOrderDialog::onPortfolioContentChanged);

    FrameBehaviour behaviour;
    behaviour.keyExempt = _Notes;
    setFrameBehaviour(behaviour);
    limitToToday(_Date);
    _Date->setDate(today());
    startWeeksOnMonday(*_Date);
    setStandardOperationType(true);
    attachAdvert(formWidget<QWidget>("advertWidget"), formWidget<AdvertismentWebWidget>("advertisementsWebView"));
    _SellDialog->hide();
}

void AddPortfolioOrderDialog::setStandardOperationType(bool checked)
{
    const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
    const auto fill = [&options](QLineEdit* field, const std::string& key) {
        bool ok = false;
        float value = QString::fromStdString(options->textOrEmpty(key)).toFloat(&ok);
        if (!ok)
            value = 0.0f;
        field->setText(shownNumber(static_cast<double>(value), 2));
    };
    fill(_Commission, checked ? Option::Commission : Option::DaytradingCommission);
    fill(_MinimumCommission, checked ? Option::MinCommission : Option::MinDaytradingCommission);
}

void AddPortfolioOrderDialog::clearInputs()
{
    _Price->clear();
    _Amount->clear();
    _Worth->clear();
    PortfolioDialogFrame::clearInputs();
    resetProfitSummary();
}

void AddPortfolioOrderDialog::resetProfitSummary()
{
    showZeroProfitSummary({_ProfitBeforeTax, _PercentProfitBeforeTax, _Profit, _PercentProfit});
}

void AddPortfolioOrderDialog::getPriceButtonClicked()
{
    if (!checkChosenInstrument())
        return;
    // The download below runs its own event loop: a list refill meanwhile must not change what
    // is looked up.
    const auto [name, ticker, source] = chosenInstrument();
    const QDate day = _Date->date();
    if (!day.isValid()) {
        showDialogInformation(BadDate);
        return;
    }
    if (!checkNotInFuture(day))
        return;
    const std::string price = priceOnDate(name, ticker, source, day, true);
    if (price.empty()) {
        showDialogInformation(NoQuotation);
        return;
    }
    // The close as the store gives it.
    _Price->setText(QString::fromStdString(price));
    ApplicationStatus::instance()->setUserActivity();
}

void AddPortfolioOrderDialog::getAmountButtonClicked()
{
    if (!checkChosenInstrument())
        return;
    const QDate day = _Date->date();
    if (!day.isValid()) {
        showDialogInformation(BadDate);
        return;
    }
    if (!checkNotInFuture(day))
        return;
    const ShareListWidgetItem& item = *currentShare();
    const std::string held = QuotationDataServer::instance()->getAmountAtDate(
        item.text().toStdString(), item.ticker, currentPortfolio(), item.source, dayText(day));
    if (held == "0") {
        showDialogInformation(NothingHeld);
        return;
    }
    _Amount->setText(shownNumberText(held));
    ApplicationStatus::instance()->setUserActivity();
}

void AddPortfolioOrderDialog::calcWorth()
{
    int amount = 0;
    float price = 0.0f;
    if (!readTypedWholeNumber(_Amount->text(), amount) || !readFloat(_Price->text(), price)) {
        resetProfitSummary();
        return;
    }
    _Worth->setText(QString::asprintf("%g", static_cast<double>(static_cast<float>(amount) * price)));
    calcRateOfProfit();
    ApplicationStatus::instance()->setUserActivity();
}

void AddPortfolioOrderDialog::calcRateOfProfit()
{
    const ShareListWidgetItem* item = currentShare();
    float limit = 0.0f;
    unsigned amount = 0;
    float worth = 0.0f;
    float minimum = 0.0f;
    float commission = 0.0f;
    const QDate day = _Date->date();
    if (!item || _Shares->count() == 0 || !readFloat(_Price->text(), limit) || !(limit >= 0.0f)
        || !readUnsigned(_Amount->text(), amount) || amount == 0) {
        resetProfitSummary();
        return;
    }
    worth = shownWorth(*_Worth);
    if (!readFloat(_MinimumCommission->text(), minimum) || !(minimum >= 0.0f)
        || !readFloat(_Commission->text(), commission) || !(commission >= 0.0f) || !day.isValid() || day > today()) {
        resetProfitSummary();
        return;
    }
    if (_Percent->isChecked())
        commission = commission / 100.0f * worth;
    // A sale at a zero limit is no sale: no minimum is charged for it.
    if (minimum > commission && limit != 0.0f)
        commission = minimum;
    const std::string name = item->text().toStdString();
    const std::string portfolio = currentPortfolio();
    const long long held = heldAmount(
        QuotationDataServer::instance()->getAmountAtDate(name, item->ticker, portfolio, item->source, dayText(day)));
    if (held < static_cast<long long>(amount)) {
        resetProfitSummary();
        return;
    }
    showProfitEstimate({_ProfitBeforeTax, _PercentProfitBeforeTax, _Profit, _PercentProfit},
                       PercentStyle::Parenthesised, portfolio, name, item->ticker, item->source,
                       static_cast<int>(amount), limit, commission);
}

void AddPortfolioOrderDialog::addButtonClicked()
{
    if (!checkChosenInstrument())
        return;
    // Everything is read now: the download and the question below run event loops of their own,
    // and what they deliver (a list refill clearing the inputs) must not change what is stored.
    const auto [name, ticker, source] = chosenInstrument();
    const std::string portfolio = currentPortfolio();
    float limit = 0.0f;
    if (!readFloat(_Price->text(), limit) || !(limit > 0.0f)) {
        showDialogInformation("Niepoprawna cena.");
        return;
    }
    unsigned amount = 0;
    if (!readUnsigned(_Amount->text(), amount)) {
        showDialogInformation("Niepoprawna ilość akcji.");
        return;
    }
    const float worth = shownWorth(*_Worth);
    float minimum = 0.0f;
    if (!readFloat(_MinimumCommission->text(), minimum) || !(minimum >= 0.0f)) {
        showDialogInformation("Niepoprawna wartość minimalnej prowizji.");
        return;
    }
    float commission = 0.0f;
    if (!readFloat(_Commission->text(), commission) || !(commission >= 0.0f)) {
        showDialogInformation("Niepoprawna wartość prowizji.");
        return;
    }
    commission = effectiveCommission(commission, _Percent->isChecked(), worth, minimum);
    const QDate day = _Date->date();
    if (!day.isValid()) {
        showDialogInformation(BadDate);
        return;
    }
    if (!checkNotInFuture(day))
        return;
    const std::string date = dayText(day);
    const bool infoDialog = _InfoDialog->isChecked();
    const bool sound = _Sound->isChecked();
    const bool sellDialog = _SellDialog->isChecked();
    const std::string notes = _Notes->toPlainText().toUtf8().toStdString();

    if (priceOnDate(name, ticker, source, day, false).empty()) {
        showDialogInformation(NoQuotation);
        return;
    }
    QuotationDataServer& server = *QuotationDataServer::instance();
    if (heldAmount(server.getAmountAtDate(name, ticker, portfolio, source, date)) < static_cast<long long>(amount)) {
        showDialogInformation("W wybranym portfelu nie posiadasz wystarczającej liczby akcji aby zrealizować tą "
                              "transakcję lub nie było ich w portfelu w określonym przez ciebie dniu.");
        return;
    }
    const bool takeProfit = _Kind == Kind::TakeProfit;
    const DataTablePtr existing = takeProfit ? server.getTakeProfitList(name, ticker, portfolio, source)
                                             : server.getStopLossList(name, ticker, portfolio, source);
    if (existing->size() > 0) {
        showDialogInformation(takeProfit ? "Dla wybranej spółki w tym portfelu jest już ustawiony take profit."
                                         : "Dla wybranej spółki w tym portfelu jest już ustawiony stop loss.");
        return;
    }
    bool activated = false;
    const bool reached = takeProfit ? server.isTakeProfitReached(name, ticker, source, limit, date)
                                    : server.isStopLossReached(name, ticker, source, limit, date);
    if (reached) {
        const std::string question = std::string(takeProfit ? "Take profit" : "Stop loss")
                                     + " o podanych parametrach zostanie od razu aktywowany.\n\nCzy na pewno "
                                       "chcesz go dodać z podanymi parametrami?";
        if (!askDialogQuestion(takeProfit ? "Dazorez - Dodaj take profit" : "Dazorez - Dodaj stop loss", question))
            return;
        activated = true;
    }
    const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
    if ((!options->contains(Option::DownloadEod) || options->textOrEmpty(Option::DownloadEod) != "all")
        && !options->contains(Option::AlertDownloadAllEodReminder)) {
        AlertDownloadAllEodReminderDialog reminder;
        reminder.exec();
    }
    const boost::gregorian::date stored(day.year(), day.month(), day.day());
    if (takeProfit)
        server.addTakeProfit(std::make_shared<TakeProfit>(portfolio, name, ticker, limit, static_cast<int>(amount),
                                                          commission, stored, source, infoDialog, sound, sellDialog,
                                                          notes, activated),
                             true, true);
    else
        server.addStopLoss(std::make_shared<StopLoss>(portfolio, name, ticker, limit, static_cast<int>(amount),
                                                      commission, stored, source, infoDialog, sound, sellDialog, notes,
                                                      activated),
                           true, true);
    ApplicationStatus::instance()->setUserActivity();
    accept();
}

} // namespace Dazorez
