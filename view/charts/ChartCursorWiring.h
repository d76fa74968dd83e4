#pragma once

#include <vector>

namespace Dazorez {

class MouseMovedNotifier;

namespace Charts {

class IndicatorChart;
class StockChart;
class VolumeChart;

// Wires the charts of one page as the main window does: the volume and indicator charts follow the
// price chart's bars, and a cursor move on any chart reaches every other chart, in the order
// price chart, volume chart, indicator charts. Returns the charts as notifiers in that order, for
// a listener of the whole page (the main window) to be added after the charts.
std::vector<MouseMovedNotifier*> wireChartCursors(StockChart& prices, VolumeChart& volumes,
                                                  const std::vector<IndicatorChart*>& indicators);

// The cursor leaves every chart of the page and each read-out returns to the newest bar of the
// series shown, as when the mouse leaves the charts or another instrument or interval is loaded;
// each chart replots.
void dropChartCursors(StockChart& prices, VolumeChart& volumes, const std::vector<IndicatorChart*>& indicators);

} // namespace Charts
} // namespace Dazorez
