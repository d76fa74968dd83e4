#pragma once

#include "view/charts/IndicatorChart.h"
#include "view/charts/StockChart.h"
#include "view/charts/VolumeChart.h"

#include <qwt_plot.h>
#include <qwt_scale_map.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Dazorez {
namespace test {

// A white image to paint items into, without antialiasing, so that pixels are exact.
class Canvas
{
public:
    Canvas(int width = 200, int height = 200)
        : image(width, height, QImage::Format_ARGB32)
    {
        image.fill(Qt::white);
        painter.reset(new QPainter(&image));
        painter->setRenderHint(QPainter::Antialiasing, false);
    }
    // Ends painting; pixels are read afterwards.
    const QImage& finished()
    {
        painter.reset();
        return image;
    }

    QImage image;
    std::unique_ptr<QPainter> painter;
};

inline QwtScaleMap scaleMap(double s1, double s2, double p1, double p2)
{
    QwtScaleMap map;
    map.setScaleInterval(s1, s2);
    map.setPaintInterval(p1, p2);
    return map;
}

// Blending rounds differently between Qt's paint paths: one step either way is the same colour.
inline ::testing::AssertionResult pixelIs(const QImage& image, int x, int y, const QColor& expected)
{
    const QColor actual = image.pixelColor(x, y);
    if (std::abs(actual.red() - expected.red()) <= 1 && std::abs(actual.green() - expected.green()) <= 1 &&
        std::abs(actual.blue() - expected.blue()) <= 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual.red() << ", "
                                         << actual.green() << ", " << actual.blue() << ", expected "
                                         << expected.red() << ", " << expected.green() << ", " << expected.blue();
}

// A colour of the given alpha blended over white, worked out apart from Qt.
inline QColor overWhite(int red, int green, int blue, double alpha)
{
    auto mix = [alpha](int c) { return static_cast<int>(c * alpha + 255 * (1.0 - alpha) + 0.5); };
    return QColor(mix(red), mix(green), mix(blue));
}

// The smallest rectangle holding every pixel of the colour red (antialiased text included);
// empty when there is none.
inline QRect redArea(const QImage& image)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 60 && c.blue() < 60)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

// Where the grey cursor line stands on a chart's canvas, counted from the left edge of `page`
// (an ancestor of the chart): the one column painted grey over most of the canvas height; -1
// when there is none, or more than one.
inline int cursorColumn(QwtPlot& chart, const QWidget& page)
{
    const QImage image = chart.canvas()->grab().toImage();
    const QRgb grey = QColor(Qt::gray).rgb();
    int found = -1;
    for (int x = 0; x < image.width(); ++x) {
        int rows = 0;
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) == grey)
                ++rows;
        if (rows > image.height() * 3 / 4) {
            if (found >= 0)
                return -1;
            found = x;
        }
    }
    return found < 0 ? -1 : chart.canvas()->mapTo(&page, QPoint(found, 0)).x();
}

// The column of a bar on a chart, by the chart's own canvas map, counted from the left edge of `page`.
inline int barColumn(QwtPlot& chart, const QWidget& page, double bar)
{
    return chart.canvas()->mapTo(&page, QPoint(0, 0)).x() + qRound(chart.canvasMap(QwtPlot::xBottom).transform(bar));
}

// The price chart shows `range` bars, and the volume and indicator charts follow its window.
inline void showPriceRange(Charts::StockChart& prices, Charts::VolumeChart& volumes,
                           const std::vector<Charts::IndicatorChart*>& indicators, int range)
{
    prices.setXAxisRange(range, true);
    double min = 0, max = 0;
    prices.getVisibleInterval(min, max);
    volumes.setXAxisRange(range, min, max);
    for (Charts::IndicatorChart* chart : indicators)
        chart->setXAxisRange(range, min, max);
}

} // namespace test
} // namespace Dazorez
