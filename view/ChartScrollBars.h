#pragma once

class QScrollBar;

namespace Dazorez {

// The two scroll bars of the main window's form that the price chart keeps in step with its
// visible bars. The main window implements it and installs itself once its form is built;
// until then there is none and the chart leaves scroll bars alone.
class ChartScrollBars
{
public:
    virtual ~ChartScrollBars() = default;

    // The horizontal scroll bar under the technical-analysis charts.
    virtual QScrollBar* atHorizontalScrollBar() const = 0;
    // The vertical scroll bar beside the price chart.
    virtual QScrollBar* priceChartScrollBar() const = 0;

    static ChartScrollBars* instance() { return _Instance; }
    static void setInstance(ChartScrollBars* scrollBars) { _Instance = scrollBars; }

private:
    static inline ChartScrollBars* _Instance = nullptr;
};

} // namespace Dazorez
