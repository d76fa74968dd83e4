#include "view/dialogs/RightsConversionDialog.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "utilities/ApplicationStatus.h"
#include "utilities/DayText.h"
#include "utilities/NumberText.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/widgets/MondayCalendar.h"
#include "view/widgets/ShareListWidgetItem.h"
#include "vuz/events/NameEvents.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cassert>

namespace Dazorez {

RightsConversionDialog::RightsConversionDialog(QWidget* parent, const std::string& receiverName)
    : PortfolioDialogFrame(parent, receiverName)
{
}

void RightsConversionDialog::initializeConversionForm()
{
    _Date = formWidget<QDateEdit>("dateEdit");
    _NameAfterConversion = formWidget<QLineEdit>("nameAfterConversionLineEdit");
    _ConversionAmount = formWidget<QLineEdit>("conversionAmountLineEdit");
    auto* shares = formWidget<QListWidget>("sharesListWidget");

    FrameBehaviour behaviour;
    behaviour.refillBlocksListSignals = true;
    setFrameBehaviour(behaviour);
    connect(formWidget<QPushButton>("convertPushButton"), &QPushButton::clicked, this,
            &RightsConversionDialog::convertButtonClicked);
    attachFrame(formWidget<QComboBox>("currentPortfolioComboBox"), shares,
                formWidget<QLineEdit>("quickSearchTextLineEdit"));
    connect(_Date, &QDateEdit::dateChanged, this, &RightsConversionDialog::setCurrentShareInfo);
    connect(shares, &QListWidget::itemSelectionChanged, this, &RightsConversionDialog::setCurrentShareInfo);
    subscribe<EvtPortfolioContentChanged>(&RightsConversionDialog::onPortfolioContentChanged);

    {
        // No information is due before the first portfolio is chosen.
        const QSignalBlocker blocker(_Date);
        _Date->setDate(today());
    }
    limitToToday(_Date);
    startWeeksOnMonday(*_Date);
}

DataTablePtr RightsConversionDialog::shareListRows(const std::string& portfolio)
{
    const DataTablePtr all = QuotationDataServer::instance()->getPortfolioInstruments(portfolio);
    auto listed = std::make_shared<DataTable>();
    for (int i = 0; i < all->size(); ++i) {
        const DataRow& row = *all->row(i);
        if (!isConvertible(row["name"]))
            continue;
        DataRow& copy = *listed->addRow();
        copy["name"] = row["name"];
        copy["ticker"] = row["ticker"];
        copy["source"] = row["source"];
    }
    return listed;
}

void RightsConversionDialog::refillEnded()
{
    _NameAfterConversion->clear();
    _ConversionAmount->clear();
    _QuickSearch->clear();
    setCurrentShareInfo();
}

void RightsConversionDialog::setCurrentShareInfo()
{
    if (!hasChosenInstrument())
        return;
    const QDate day = _Date->date();
    if (!checkNotInFuture(day))
        return;
    const ShareListWidgetItem& item = *currentShare();
    const std::string name = item.text().toStdString();
    const std::string held = QuotationDataServer::instance()->getAmountAtDate(name, item.ticker, currentPortfolio(),
                                                                              item.source, dayText(day));
    if (held == "0") {
        showDialogInformation("W wybranym portfelu nie posiadasz wybranych akcji lub nie nie występowały one w "
                              "portfelu w wybranym przez ciebie dniu.");
        return;
    }
    _ConversionAmount->setText(shownNumberText(held));
    _NameAfterConversion->setText(QString::fromStdString(nameAfterConversion(name)));
    ApplicationStatus::instance()->setUserActivity();
}

void RightsConversionDialog::convertButtonClicked()
{
    if (!checkChosenInstrument() || !checkNotInFuture(_Date->date()))
        return;
    accept();
}

} // namespace Dazorez
