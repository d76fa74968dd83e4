#include "view/dialogs/PortfolioCashDialog.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "utilities/DayText.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/widgets/MondayCalendar.h"

#include <QComboBox>
#include <QDateEdit>

namespace Dazorez {

PortfolioCashDialog::PortfolioCashDialog(QWidget* parent, const std::string& receiverName)
    : PortfolioDialogFrame(parent, receiverName)
{
}

void PortfolioCashDialog::attachCashForm(QComboBox* portfolios, QDateEdit* date)
{
    _DateEdit = date;
    attachFrame(portfolios, nullptr, nullptr);
    connect(portfolios, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PortfolioCashDialog::currentPortfolioChanged);
    limitToToday(_DateEdit);
    _DateEdit->setDate(today());
    startWeeksOnMonday(*_DateEdit);
}

void PortfolioCashDialog::selectPortfolio(const std::string& name)
{
    if (currentPortfolio() != name || _Portfolios->currentIndex() < 0) {
        const QSignalBlocker blocker(_Portfolios);
        _Portfolios->setCurrentIndex(_Portfolios->findData(QString::fromStdString(name), Qt::UserRole,
                                                           Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    QuotationDataServer& server = *QuotationDataServer::instance();
    if (server.getPortfolioOperationCount(name) > 0)
        _DateEdit->setDate(dayFromText(server.getFirstPortfolioOperationDate(name)));
    _CurrentPortfolio = name;
}

void PortfolioCashDialog::currentPortfolioChanged()
{
    const std::string chosen = currentPortfolio();
    // Only the user's own choice is refused: a refill of the list from a change of the store
    // takes what it makes current without asking.
    if (!_CurrentPortfolio.empty() && !refillingPortfolios()
        && !QuotationDataServer::instance()->getPortfolioUseCash(chosen)) {
        showDialogInformation("Wybrany portfel nie ma włączonej obsługi gotówki.");
        const QSignalBlocker blocker(_Portfolios);
        _Portfolios->setCurrentIndex(_Portfolios->findData(QString::fromStdString(_CurrentPortfolio), Qt::UserRole,
                                                           Qt::MatchExactly | Qt::MatchCaseSensitive));
        return;
    }
    portfolioTaken(chosen);
    _CurrentPortfolio = chosen;
}

bool PortfolioCashDialog::checkDescription(const QString& description)
{
    if (description.size() <= 128)
        return true;
    showDialogInformation("Maksymalna długość opisu to 128 znaków");
    return false;
}

} // namespace Dazorez
