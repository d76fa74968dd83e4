#pragma once

#include "controller/candlesticks_patterns/Pattern.h"

#include <vector>

namespace Dazorez {
namespace CandlesticksPatterns {

// The eight detectors whose matches the price chart marks, three-bar patterns first: where
// matches overlap, the first of the list is the one a bar shows.
std::vector<PatternPtr> chartPatterns();

} // namespace CandlesticksPatterns
} // namespace Dazorez
