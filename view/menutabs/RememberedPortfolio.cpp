#include "view/menutabs/RememberedPortfolio.h"

#include "model/Workspace.h"

#include <QComboBox>

namespace Dazorez {

namespace {

const char* const Key = "portfolio_selected_portfolio";

} // namespace

std::string rememberedPortfolio()
{
    const std::shared_ptr<Workspace> workspace = Workspace::instance();
    return workspace->hasParam(Key) ? workspace->getParam<std::string>(Key) : std::string();
}

void rememberPortfolio(const std::string& portfolio)
{
    if (!portfolio.empty() && portfolio != rememberedPortfolio())
        Workspace::instance()->setParam(Key, portfolio);
}

bool selectRememberedPortfolio(QComboBox& combo)
{
    const std::string portfolio = rememberedPortfolio();
    const int index = portfolio.empty() ? -1
                                        : combo.findData(QString::fromStdString(portfolio), Qt::UserRole,
                                                         Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    combo.setCurrentIndex(index);
    return true;
}

} // namespace Dazorez
