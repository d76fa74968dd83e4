#pragma once

#include <qwt_plot_item.h>

#include <QColor>
#include <QRectF>

#include <algorithm>
#include <cstddef>
#include <memory>

namespace Dazorez {
namespace Charts {

class QwtData;

// What the price, band and histogram items share: their own copy of the data, a colour, the
// base line and the flag that the newest bar is the running session's provisional quotation.
class ChartItem : public QwtPlotItem
{
public:
    explicit ChartItem(const QwtText& title);
    ~ChartItem() override;

    int rtti() const override;

    // Keeps a copy of the data; a range wrapper's copy starts without a window, which the chart
    // sets afterwards on data().
    void setData(const QwtData& data);
    void clearData();
    QwtData* data() const;
    // No repaint of its own: the chart replots once it has set everything.
    void setSessionQuotation(bool session);
    bool sessionQuotation() const;

protected:
    void setColorValue(const QColor& colour);
    const QColor& colorValue() const;
    double baseLine() const;
    // The item's rectangle in plot coordinates widened to contain the base line 0: (0, 0, 0, 0)
    // without data, (1, 1, −2, −2) for empty data.
    QRectF widenedToBaseLine(const QRectF& rect) const;
    // Calls draw(k, translucent) for the parts (bars or segments) 0 … count − 1 in order. With
    // the newest part apart, that one comes last and translucent.
    template <class Draw>
    static void drawInSessionOrder(size_t count, bool newestApart, Draw draw)
    {
        const size_t n = newestApart ? count - 1 : count;
        for (size_t k = 0; k < n; ++k)
            draw(k, false);
        if (newestApart)
            draw(n, true);
    }
    // Over points 0 … n − 1 (n > 0): x from the smallest to the largest x(i), y from the
    // smallest low(i) to the largest high(i).
    template <class X, class Low, class High>
    static QRectF scannedRect(size_t n, X x, Low low, High high)
    {
        double minX = x(0), maxX = minX, minY = low(0), maxY = high(0);
        for (size_t i = 1; i < n; ++i) {
            minX = std::min(minX, x(i));
            maxX = std::max(maxX, x(i));
            minY = std::min(minY, low(i));
            maxY = std::max(maxY, high(i));
        }
        return QRectF(minX, minY, maxX - minX, maxY - minY);
    }

private:
    struct PrivateData;
    std::unique_ptr<PrivateData> d;
};

} // namespace Charts
} // namespace Dazorez
