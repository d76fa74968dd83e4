#include "view/dialogs/EditAlertDialog.h"

#include "controller/AlertAction.h"
#include "controller/AlertExpression.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "utilities/ApplicationStatus.h"
#include "utilities/DayText.h"
#include "utilities/NumberText.h"
#include "view/dialogs/AlertDialogSupport.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/dialogs/PortfolioDialogFrame.h"
#include "view/widgets/MondayCalendar.h"
#include "view/widgets/ShareListWidgetItem.h"
#include "vuz/Engine.h"
#include "vuz/events/ChangeEvents.h"


namespace Dazorez {

namespace {

const char* const Title = "Dazorez - Edytuj alert";

} // namespace

EditAlertDialog::EditAlertDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    setName("EditAlertDialog");
    Vuz::Engine::instance()->registerReceiver(this);
    connect(getPricePushButton, &QPushButton::clicked, this, &EditAlertDialog::getPriceButtonClicked);
    connect(editPushButton, &QPushButton::clicked, this, &EditAlertDialog::editButtonClicked);
    subscribe<EvtPortfoliosListChanged>(&EditAlertDialog::onPortfoliosListChanged);

    alertActiveToLabel->hide();
    alertActiveToDateEdit->hide();
    alertActiveFromDateEdit->setDate(PortfolioDialogFrame::today());
    startWeeksOnMonday(*alertActiveFromDateEdit);
    dateEdit->setDate(PortfolioDialogFrame::today());
    startWeeksOnMonday(*dateEdit);
    sharesListWidget->setFocus(Qt::OtherFocusReason);
}

EditAlertDialog::~EditAlertDialog() = default;

void EditAlertDialog::onPortfoliosListChanged(Vuz::MessagePtr)
{
    PortfolioDialogFrame::refillPortfolioItems(
        QuotationDataServer::instance()->getPortfolios(), m_portfolios,
        [this](const std::string& name, const std::string& display) { addPortfolioItem(name, display); },
        [this](const std::string& name) { removePortfolioItem(name); });
}

void EditAlertDialog::addPortfolioItem(const std::string& name, const std::string& displayName)
{
    PortfolioDialogFrame::addPortfolioComboItem(*currentPortfolioComboBox, m_portfolios, name, displayName);
}

void EditAlertDialog::removePortfolioItem(const std::string& name)
{
    PortfolioDialogFrame::removePortfolioComboItem(*currentPortfolioComboBox, m_portfolios, name);
}

void EditAlertDialog::selectPortfolio(const std::string& name)
{
    const QString wanted = QString::fromStdString(name);
    if (currentPortfolioComboBox->currentIndex() >= 0 && currentPortfolioComboBox->currentData().toString() == wanted)
        return;
    const QSignalBlocker blocker(currentPortfolioComboBox);
    currentPortfolioComboBox->setCurrentIndex(
        currentPortfolioComboBox->findData(wanted, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void EditAlertDialog::setAlert(const std::string& alertId)
{
    m_alertId = alertId;
    const DataTablePtr alert = QuotationDataServer::instance()->getAlert(alertId);
    sharesListWidget->clear();
    if (alert->size() == 0) {
        // Nothing to edit: the list stays empty, so storing is refused as for no instrument.
        m_alertType.clear();
        return;
    }
    const DataRow& row = *alert->row(0);
    const std::string expression = row["expression"];
    const AlertAction action = AlertAction::parse(row["action"]);
    m_alertType = row["type"];

    sharesListWidget->addItem(new ShareListWidgetItem(QString::fromUtf8(row["name"].c_str()), row["ticker"], row["source"]));
    sharesListWidget->setCurrentRow(0);
    alertParam1OperatorComboBox->setCurrentIndex(parseAlertOperator(expression));
    alertParam1ValueLineEdit->setText(shownNumberText(extractAlertValue(expression)));
    alertActiveFromDateEdit->setDate(dayFromText(row["date"]));
    dialogAlertCheckBox->setChecked(action.infoDialog());
    soundAlertCheckBox->setChecked(action.sound());
    noteTextEdit->setText(QString::fromUtf8(row["notes"].c_str()));
}

void EditAlertDialog::getPriceButtonClicked()
{
    const auto* item = static_cast<const ShareListWidgetItem*>(sharesListWidget->currentItem());
    if (sharesListWidget->count() == 0 || !item) {
        showDialogInformation("Nie wybrano żadnej spółki.");
        return;
    }
    // Copies: the download runs an event loop of its own.
    const std::string name = item->text().toStdString();
    const std::string ticker = item->ticker;
    const std::string source = item->source;
    lookUpAlertPrice(name, ticker, source, dateEdit->date(), *alertParam1ValueLineEdit);
}

void EditAlertDialog::editButtonClicked()
{
    const auto* item = static_cast<const ShareListWidgetItem*>(sharesListWidget->currentItem());
    if (sharesListWidget->count() == 0 || !item) {
        showDialogInformation("Nie wybrano żadnej spółki.");
        return;
    }
    const std::string name = item->text().toStdString();
    const std::string ticker = item->ticker;
    const std::string source = item->source;
    const std::string expression =
        typedAlertExpression(Title, *alertParam1ComboBox, *alertParam1OperatorComboBox, *alertParam1ValueLineEdit);
    if (expression.empty())
        return;
    const std::string date = dayText(alertActiveFromDateEdit->date());
    QuotationDataServer& server = *QuotationDataServer::instance();
    bool activated = false;
    if (server.isAlertConditionMet(name, ticker, source, expression, date)) {
        if (!askDialogQuestion(Title, "Alert o podanych parametrach zostanie od razu aktywowany.\n\n"
                                      "Czy na pewno chcesz go dodać z podanymi parametrami?"))
            return;
        activated = true;
    }
    if ((m_alertType == "sl" || m_alertType == "tp")
        && !askDialogQuestion(Title, "Alert jest typu stop loss lub take profit. Po jego edycji jego typ zostanie "
                                     "zmieniony na typ użytkownika.\n\nCzy na pewno chcesz kontynuować edycję?"))
        return;
    server.updateAlert(m_alertId, currentPortfolioComboBox->currentData().toString().toStdString(), "user", date,
                       expression, dialogAlertCheckBox->isChecked(), soundAlertCheckBox->isChecked(), false, false,
                       noteTextEdit->toPlainText().toUtf8().toStdString(), activated);
    ApplicationStatus::instance()->setUserActivity();
    accept();
}

} // namespace Dazorez
