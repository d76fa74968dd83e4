#include "model/Information.h"

#include <utility>

namespace Dazorez {

Information::Information(const std::shared_ptr<Stock>& stock)
    : _Stock(stock)
{
}

Information::Information(const std::shared_ptr<Stock>& stock, int id, std::string type, std::string subtype,
                         std::string title, std::string date)
    : _Id(id)
    , _Date(std::move(date))
    , _Title(std::move(title))
    , _Kind(kindOfType(type))
    , _Type(std::move(type))
    , _Subtype(std::move(subtype))
    , _Stock(stock)
{
}

int Information::kindOfType(const std::string& type)
{
    if (type == "espi")
        return 1;
    if (type == "ebi")
        return 2;
    return 0;
}

} // namespace Dazorez
