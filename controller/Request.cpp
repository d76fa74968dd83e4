#include "controller/Request.h"

namespace Dazorez {

Request::~Request()
{
    _Callbacks.clear();
}

} // namespace Dazorez
