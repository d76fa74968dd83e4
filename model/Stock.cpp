#include "model/Stock.h"

#include "model/InformationSet.h"

#include <tuple>
#include <utility>

namespace Dazorez {

Stock::Stock() = default;

Stock::Stock(std::string id, std::string name, std::string ticker, std::string source)
    : _Id(std::move(id)), _Name(std::move(name)), _Ticker(std::move(ticker)), _Source(std::move(source))
{
}

Stock::Stock(const Stock& other)
    : std::enable_shared_from_this<Stock>()
    , _Id(other._Id)
    , _Name(other._Name)
    , _Ticker(other._Ticker)
    , _Source(other._Source)
    , _Data(other._Data)
{
}

Stock& Stock::operator=(const Stock& other)
{
    _Id = other._Id;
    _Name = other._Name;
    _Ticker = other._Ticker;
    _Source = other._Source;
    _Data = other._Data;
    return *this;
}

Stock::~Stock() = default;

void Stock::setData()
{
    _Data = std::make_shared<InformationSet>(shared_from_this());
}

bool Stock::operator<(const Stock& other) const
{
    return std::tie(_Name, _Ticker, _Source) < std::tie(other._Name, other._Ticker, other._Source);
}

} // namespace Dazorez
