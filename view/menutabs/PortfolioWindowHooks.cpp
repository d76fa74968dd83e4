#include "view/menutabs/PortfolioWindowHooks.h"

namespace Dazorez {

namespace {
PortfolioWindowHooks& installedHooks()
{
    static PortfolioWindowHooks hooks;
    return hooks;
}
} // namespace

void setPortfolioWindowHooks(PortfolioWindowHooks hooks)
{
    installedHooks() = std::move(hooks);
}

const PortfolioWindowHooks& portfolioWindowHooks()
{
    return installedHooks();
}

} // namespace Dazorez
