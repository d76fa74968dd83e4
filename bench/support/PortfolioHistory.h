#pragma once

// The transaction history the portfolio benchmarks store: shares "SHARE1".."SHAREn" in turn, every
// share once a day, two buys of 10 for each sale of 5, prices from 10 to 16.

#include "model/PortfolioOperation.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <memory>
#include <string>
#include <vector>

namespace DzBench {

// `ticker(id)` and `commission(price, amount)` fill in what each benchmark's source gives.
template <typename Ticker, typename Commission>
std::vector<Dazorez::PortfolioOperationPtr> buysAndSales(int count, int instruments, Ticker ticker,
                                                         Commission commission)
{
    using Dazorez::PortfolioOperation;
    std::vector<Dazorez::PortfolioOperationPtr> list;
    list.reserve(static_cast<std::size_t>(count));
    boost::gregorian::date day(2000, 1, 3);
    for (int k = 0; k < count; ++k) {
        const int instrument = k % instruments + 1;
        const int step = k / instruments;
        if (instrument == 1)
            day += boost::gregorian::days(1);
        const bool sell = step % 3 == 2;
        const float price = 10.0f + static_cast<float>(step % 7);
        const int amount = sell ? 5 : 10;
        const std::string id = std::to_string(instrument);
        list.push_back(std::make_shared<PortfolioOperation>(sell ? PortfolioOperation::Sell : PortfolioOperation::Buy,
                                                            "#default", "SHARE" + id, ticker(id), price, amount,
                                                            commission(price, amount), "", day, "shrs"));
    }
    return list;
}

} // namespace DzBench
