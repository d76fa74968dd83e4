#include "view/dialogs/MoveToPortfolioDialog.h"

#include "controller/dataserver/QuotationDataServer.h"

namespace Dazorez {

MoveToPortfolioDialog::MoveToPortfolioDialog(QWidget* parent) : MoveInstrumentDialog(parent)
{
    setWindowTitle(QString::fromUtf8("Przenieś do innego portfela"));
}

DataTablePtr MoveToPortfolioDialog::lists()
{
    return QuotationDataServer::instance()->getPortfolios();
}

bool MoveToPortfolioDialog::holds(const std::string& list)
{
    return QuotationDataServer::instance()->isInPortfolio(list, stockName(), stockTicker(), stockSource());
}

void MoveToPortfolioDialog::moveBetween(const std::string& from, const std::string& to)
{
    QuotationDataServer::instance()->moveShareToPortfolio(from, to, stockName(), stockTicker(), stockSource());
}

} // namespace Dazorez
