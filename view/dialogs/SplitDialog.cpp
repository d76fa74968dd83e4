#include "view/dialogs/SplitDialog.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "model/PortfolioOperation.h"
#include "utilities/DayText.h"
#include "utilities/NumberText.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/widgets/ShareListWidgetItem.h"
#include "vuz/events/NameEvents.h"

#include <boost/date_time/gregorian/gregorian.hpp>

namespace Dazorez {

SplitDialog::SplitDialog(QWidget* parent) : PortfolioDialogFrame(parent, "SplitDialog")
{
    setupUi(this);
    connect(okPushButton, &QPushButton::clicked, this, &SplitDialog::okClicked);
    connect(cancelPushButton, &QPushButton::clicked, this, &QDialog::reject);
    pressOnEscape(cancelPushButton);
    connect(sharesListWidget, &QListWidget::currentItemChanged, this, &SplitDialog::updatePreview);
    connect(splitRadioButton, &QRadioButton::toggled, this, &SplitDialog::updatePreview);
    connect(ratioSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &SplitDialog::updatePreview);
    connect(dateEdit, &QDateEdit::dateChanged, this, &SplitDialog::updatePreview);
    FrameBehaviour behaviour;
    behaviour.keyExempt = ratioSpinBox;
    setFrameBehaviour(behaviour);
    attachFrame(currentPortfolioComboBox, sharesListWidget, quickSearchTextLineEdit);
    // The frame follows the portfolio list; the holdings follow the portfolio's content.
    subscribe<EvtPortfolioContentChanged>(&SplitDialog::onPortfolioChanged);
    limitToToday(dateEdit);
    dateEdit->setDate(today());
}

void SplitDialog::onPortfolioChanged(Vuz::MessagePtr message)
{
    onPortfolioContentChanged(message);
    updatePreview();
}

void SplitDialog::clearInputs()
{
    PortfolioDialogFrame::clearInputs();
    splitRadioButton->setChecked(true);
    ratioSpinBox->setValue(2);
    dateEdit->setDate(today());
    updatePreview();
}

int SplitDialog::operationType() const
{
    return splitRadioButton->isChecked() ? PortfolioOperation::Split : PortfolioOperation::Resplit;
}

void SplitDialog::updatePreview()
{
    ratioTextLabel->setText(QString::fromUtf8(splitRadioButton->isChecked() ? "nowe akcje za 1 starą"
                                                                            : "stare akcje na 1 nową"));
    if (!hasChosenInstrument()) {
        heldValueLabel->setText(QStringLiteral("0"));
        afterValueLabel->setText(QStringLiteral("0"));
        return;
    }
    const ChosenInstrument share = chosenInstrument();
    const boost::gregorian::date day = boost::gregorian::from_simple_string(dayText(dateEdit->date()));
    QuotationDataServer& server = *QuotationDataServer::instance();
    heldValueLabel->setText(shownNumberText(
        server.getAmountAtDate(share.name, share.ticker, currentPortfolio(), share.source, dayText(dateEdit->date()))));
    const auto op = std::make_shared<PortfolioOperation>(operationType(), currentPortfolio(), share.name, share.ticker,
                                                         ratioSpinBox->value(), day, share.source);
    afterValueLabel->setText(shownWholeNumber(server.getAmountAfterOperation(op)));
}

void SplitDialog::okClicked()
{
    if (!checkChosenInstrument())
        return;
    const ChosenInstrument share = chosenInstrument();
    const std::string portfolio = currentPortfolio();
    if (!checkNotInFuture(dateEdit->date()))
        return;
    const std::string date = dayText(dateEdit->date());
    QuotationDataServer& server = *QuotationDataServer::instance();
    if (std::stoll(server.getAmountAtDate(share.name, share.ticker, portfolio, share.source, date)) <= 0) {
        showDialogInformation("W dniu podziału/scalenia portfel nie zawiera akcji wybranego waloru.");
        return;
    }
    // The stored buys and sells after the day were made in the shares of before the split or
    // after it; which, only the user knows, so the split must come after them.
    const DataTablePtr operations = server.getShareOperations(share.name, share.ticker, portfolio, share.source);
    for (int i = 0; i < operations->size(); ++i) {
        if ((*operations->row(i))["date"] > date) {
            showDialogInformation("W portfelu zapisano transakcje tego waloru z datą późniejszą niż data "
                                  "podziału/scalenia. Podział/scalenie nie może zostać zapisany.");
            return;
        }
    }
    const std::size_t recordsBefore = server.getSplitOperations(portfolio)->size();
    server.addPortfolioOperation(
        std::make_shared<PortfolioOperation>(operationType(), portfolio, share.name, share.ticker,
                                             ratioSpinBox->value(),
                                             boost::gregorian::from_simple_string(date), share.source),
        true);
    // A split the store refused was explained by it; the dialog stays open for a correction.
    if (static_cast<std::size_t>(server.getSplitOperations(portfolio)->size()) > recordsBefore)
        accept();
}

} // namespace Dazorez
