#include "view/charts/ChartCursorWiring.h"

#include "view/charts/IndicatorChart.h"
#include "view/charts/StockChart.h"
#include "view/charts/VolumeChart.h"

namespace Dazorez::Charts {

std::vector<MouseMovedNotifier*> wireChartCursors(StockChart& prices, VolumeChart& volumes,
                                                  const std::vector<IndicatorChart*>& indicators)
{
    std::vector<MouseMovedNotifier*> notifiers{&prices, &volumes};
    std::vector<MouseMovedListener*> listeners{&prices, &volumes};
    for (IndicatorChart* chart : indicators) {
        notifiers.push_back(chart);
        listeners.push_back(chart);
        chart->setStockChart(&prices);
    }
    volumes.setStockChart(&prices);
    for (size_t n = 0; n < notifiers.size(); ++n)
        for (size_t l = 0; l < listeners.size(); ++l)
            if (n != l)
                notifiers[n]->addMouseMovedListener(listeners[l]);
    return notifiers;
}

void dropChartCursors(StockChart& prices, VolumeChart& volumes, const std::vector<IndicatorChart*>& indicators)
{
    prices.dropCursor();
    volumes.dropCursor();
    volumes.replot();
    for (IndicatorChart* chart : indicators) {
        chart->dropCursor();
        chart->replot();
    }
}

} // namespace Dazorez::Charts
