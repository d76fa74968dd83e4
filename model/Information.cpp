#include "model/Information.h"

#include <utility>

namespace Dazorez {

Information::Information(std::shared_ptr<Stock> stock, int id, std::string type, std::string subtype,
                         std::string title, std::string date)
    : _Stock(std::move(stock))
    , _Id(id)
    , _Type(std::move(type))
    , _Subtype(std::move(subtype))
    , _Title(std::move(title))
    , _Date(std::move(date))
{
}

} // namespace Dazorez
