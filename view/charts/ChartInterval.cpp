#include "view/charts/ChartInterval.h"

namespace Dazorez {
namespace Charts {

namespace {

struct IntervalNames
{
    ChartInterval interval;
    const char* workspace;
    const char* tab;
};

const IntervalNames Intervals[] = {
    {ChartInterval::Day, "day", "Dzień"},
    {ChartInterval::Week, "week", "Tydzień"},
    {ChartInterval::Month, "month", "Miesiąc"},
};

const IntervalNames& namesOf(ChartInterval interval)
{
    for (const IntervalNames& names : Intervals)
        if (names.interval == interval)
            return names;
    return Intervals[0];
}

} // namespace

std::string workspaceText(ChartInterval interval)
{
    return namesOf(interval).workspace;
}

std::optional<ChartInterval> chartIntervalOfWorkspaceText(const std::string& text)
{
    for (const IntervalNames& names : Intervals)
        if (text == names.workspace)
            return names.interval;
    return std::nullopt;
}

QString intervalTabName(ChartInterval interval)
{
    return QString::fromUtf8(namesOf(interval).tab);
}

} // namespace Charts
} // namespace Dazorez
