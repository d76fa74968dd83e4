// The page "Bossa": the funds of the chosen account and the positions of its broker portfolio.

#include "view/menutabs/BossaTab.h"

#include "ui_BossaPage.h"

#include "broker/BossaAccount.h"
#include "controller/dataserver/QuotationDataServer.h"

namespace Dazorez {

namespace {

const char* const SharesPortfolio = "#bossa_shares";
const char* const FuturesPortfolio = "#bossa_futures";

// The account is found by the chooser's text, the account's display name.
BossaAccountPtr chosenAccount(const Ui::BossaPage* page)
{
    const std::string text = page->accountComboBox->currentText().toStdString();
    if (text.empty())
        return nullptr;
    return BossaAccountManager::instance()->getAccount(text);
}

} // namespace

void BossaTab::accountSelectionChanged()
{
    updateAccountSummary();
    updatePositions();
}

void BossaTab::updateAccountSummary()
{
    const BossaAccountPtr account = chosenAccount(_Page);
    if (!account)
        return;
    const std::pair<QLabel*, const char*> funds[] = {
        {_Page->bossaAccountCashLabel, "Cash"},
        {_Page->bossaAccountCashBlockedLabel, "CashBlocked"},
        {_Page->bossaAccountValueWorthLabel, "SecValueSum"},
        {_Page->bossaAccountPortfolioWorthLabel, "PortfolioValue"},
    };
    // Amounts with a decimal point and no grouping, whatever the locale.
    for (const auto& fund : funds)
        fund.first->setText(QStringLiteral("%1").arg(double(account->getFund(fund.second)), 0, 'f', 2, QLatin1Char(' ')));
}

void BossaTab::updatePositions()
{
    const BossaAccountPtr account = chosenAccount(_Page);
    if (!account)
        return;
    const char* portfolio = account->getType() == 2 ? FuturesPortfolio : SharesPortfolio;
    _Page->bossaPortfolioTableWidget->setPositions(_Database->getPortfolioSummary(portfolio));
}

void BossaTab::quotationsChangedTimeout()
{
    if (!_QuotationsChanged)
        return;
    _QuotationsChanged = false;
    const BossaAccountPtr account = chosenAccount(_Page);
    if (account && account->getType() == 1)
        updatePositions();
}

void BossaTab::onQuotationsChanged(Vuz::MessagePtr)
{
    _QuotationsChanged = true;
}

void BossaTab::onFuturesQuotationsChanged(Vuz::MessagePtr)
{
    const BossaAccountPtr account = chosenAccount(_Page);
    if (account && account->getType() == 2)
        updatePositions();
}

void BossaTab::onBossaAccountChanged(Vuz::MessagePtr)
{
    updateAccountSummary();
}

} // namespace Dazorez
