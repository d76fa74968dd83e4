#include "view/charts/ChartOptions.h"

#include "utilities/ApplicationOptions.h"

#include <stdexcept>

namespace Dazorez {
namespace Charts {

bool antialiasingEnabled()
{
    try {
        return ApplicationOptions::instance()->get<int>(Option::EnableAntialiasing) != 0;
    } catch (const std::runtime_error&) {
        return true;
    }
}

} // namespace Charts
} // namespace Dazorez
