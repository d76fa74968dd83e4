#pragma once

#include "model/PortfolioOrder.h"

namespace Dazorez {

// Sells when the price rises to the limit.
class TakeProfit : public PortfolioOrder
{
public:
    using PortfolioOrder::PortfolioOrder;
};

typedef std::shared_ptr<TakeProfit> TakeProfitPtr;

} // namespace Dazorez
