#include "view/dialogs/CancelPortfolioOperationDialog.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/menutabs/PortfolioHistories.h"
#include "vuz/events/NameEvents.h"


namespace Dazorez {

CancelPortfolioOperationDialog::CancelPortfolioOperationDialog(QWidget* parent)
    : PortfolioDialogFrame(parent, "CancelPortfolioOperationDialog")
{
    setupUi(this);
    connect(cancelOperationPushButton, &QPushButton::clicked, this,
            &CancelPortfolioOperationDialog::cancelOperationClicked);
    connect(closePushButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(currentPortfolioComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CancelPortfolioOperationDialog::refillOperations);
    attachFrame(currentPortfolioComboBox, nullptr, nullptr);
    subscribe<EvtPortfolioContentChanged>(&CancelPortfolioOperationDialog::onPortfolioChanged);
    // Newest first, by the date column.
    operationsTableWidget->sortByColumn(7, Qt::DescendingOrder);
}

void CancelPortfolioOperationDialog::showEvent(QShowEvent* event)
{
    _CancelledAny = false;
    refillOperations();
    PortfolioDialogFrame::showEvent(event);
}

void CancelPortfolioOperationDialog::onPortfolioChanged(Vuz::MessagePtr message)
{
    if (static_cast<const EvtPortfolioContentChanged&>(*message).getName() == currentPortfolio())
        refillOperations();
}

void CancelPortfolioOperationDialog::refillOperations()
{
    const std::string portfolio = currentPortfolio();
    const DataTablePtr operations = portfolio.empty() ? std::make_shared<DataTable>()
                                                      : QuotationDataServer::instance()->getPortfolioTransactions(portfolio, true);
    PortfolioHistories::fill(*operationsTableWidget, PortfolioHistories::transactionRows(*operations));
}

std::string CancelPortfolioOperationDialog::operationIdAt(int row) const
{
    const QTableWidgetItem* item = operationsTableWidget->item(row, 0);
    return item ? item->data(PortfolioHistories::KeyRole).toString().toStdString() : std::string();
}

void CancelPortfolioOperationDialog::cancelOperationClicked()
{
    const QModelIndexList chosen = operationsTableWidget->selectionModel()->selectedRows();
    const std::string id = chosen.isEmpty() ? std::string() : operationIdAt(chosen.first().row());
    if (id.empty()) {
        showDialogInformation("Nie wybrano transakcji do anulowania.");
        return;
    }
    if (!askDialogQuestion("Czy na pewno chcesz anulować wybraną transakcję?\n\n"
                           "(Operacja nie będzie mogła być cofnięta)"))
        return;
    QuotationDataServer& server = *QuotationDataServer::instance();
    server.cancelPortfolioOperation(currentPortfolio(), id, true);
    // A cancellation the store refused was explained by it and leaves the operation in place.
    if (server.getPortfolioOperation(id)->size() == 0)
        _CancelledAny = true;
    refillOperations();
}

} // namespace Dazorez
