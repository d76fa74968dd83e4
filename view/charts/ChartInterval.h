#pragma once

#include <QString>

#include <optional>
#include <string>

namespace Dazorez {
namespace Charts {

// The bars a chart shows. The values are the codes the quotation series, the drawings and the
// database keep (-1 daily, -2 weekly, -3 monthly).
enum class ChartInterval
{
    Day = -1,
    Week = -2,
    Month = -3,
};

constexpr int intervalCode(ChartInterval interval)
{
    return static_cast<int>(interval);
}

// The workspace keeps the interval as "day", "week" or "month"; any other text is no interval.
std::string workspaceText(ChartInterval interval);
std::optional<ChartInterval> chartIntervalOfWorkspaceText(const std::string& text);

// The chart tab's name of the interval: "Dzień", "Tydzień", "Miesiąc".
QString intervalTabName(ChartInterval interval);

} // namespace Charts
} // namespace Dazorez
