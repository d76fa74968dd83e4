#pragma once

#include "model/PortfolioOrder.h"

namespace Dazorez {

// Sells when the price falls to the limit.
class StopLoss : public PortfolioOrder
{
public:
    using PortfolioOrder::PortfolioOrder;
};

typedef std::shared_ptr<StopLoss> StopLossPtr;

} // namespace Dazorez
