#include "controller/candlesticks_patterns/ChartPatterns.h"

#include "controller/candlesticks_patterns/DarkCloudCoverPattern.h"
#include "controller/candlesticks_patterns/EngulfingBearishPattern.h"
#include "controller/candlesticks_patterns/EngulfingBullishPattern.h"
#include "controller/candlesticks_patterns/EveningStarPattern.h"
#include "controller/candlesticks_patterns/HammerPattern.h"
#include "controller/candlesticks_patterns/MorningStarPattern.h"
#include "controller/candlesticks_patterns/PiercingPattern.h"
#include "controller/candlesticks_patterns/ShootingStarPattern.h"

namespace Dazorez {
namespace CandlesticksPatterns {

std::vector<PatternPtr> chartPatterns()
{
    return {std::make_shared<MorningStarPattern>(),      std::make_shared<EveningStarPattern>(),
            std::make_shared<EngulfingBearishPattern>(), std::make_shared<EngulfingBullishPattern>(),
            std::make_shared<PiercingPattern>(),         std::make_shared<DarkCloudCoverPattern>(),
            std::make_shared<HammerPattern>(),           std::make_shared<ShootingStarPattern>()};
}

} // namespace CandlesticksPatterns
} // namespace Dazorez
