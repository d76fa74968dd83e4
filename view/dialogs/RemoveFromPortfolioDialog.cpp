#include "view/dialogs/RemoveFromPortfolioDialog.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "model/PortfolioOperation.h"

namespace Dazorez {

RemoveFromPortfolioDialog::RemoveFromPortfolioDialog(QWidget* parent)
    : PortfolioTradeDialog(parent, "RemoveFromPortfolioDialog", PortfolioOperation::Sell)
{
    setWindowTitle(QString::fromUtf8("Sprzedaj z portfela"));
    okPushButton->setText(QString::fromUtf8("Sprzedaj"));
}

void RemoveFromPortfolioDialog::afterStored(const PortfolioOperation& sale)
{
    QuotationDataServer& server = *QuotationDataServer::instance();
    const DataTablePtr holding = server.computeAveragePrice(sale.name, sale.ticker, sale.portfolio, sale.source);
    const int left = holding->size() > 0 ? std::stoi((*holding->row(0))["amount"]) : 0;
    const auto limitLowerTo = [&](const DataTablePtr& orders, bool stopLoss) {
        for (int i = 0; i < orders->size(); ++i) {
            const DataRow& order = *orders->row(i);
            if (std::stoi(order["amount"]) <= left)
                continue;
            if (left <= 0) {
                if (stopLoss)
                    server.removeStopLoss(sale.name, sale.ticker, sale.portfolio, sale.source, true, true);
                else
                    server.removeTakeProfit(sale.name, sale.ticker, sale.portfolio, sale.source, true, true);
            } else {
                const float limit = std::stof(order["activation_limit"]);
                if (stopLoss)
                    server.updateStopLoss(sale.name, sale.ticker, sale.portfolio, sale.source, limit, left, true);
                else
                    server.updateTakeProfit(sale.name, sale.ticker, sale.portfolio, sale.source, limit, left, true);
            }
            return;
        }
    };
    limitLowerTo(server.getStopLossList(sale.name, sale.ticker, sale.portfolio, sale.source), true);
    limitLowerTo(server.getTakeProfitList(sale.name, sale.ticker, sale.portfolio, sale.source), false);
}

} // namespace Dazorez
