#include "model/Portfolio.h"

#include <utility>

namespace Dazorez {

Portfolio::Portfolio(std::string name, std::string displayName, int owner)
    : _Name(std::move(name))
    , _DisplayName(std::move(displayName))
    , _Owner(owner)
{
}

} // namespace Dazorez
