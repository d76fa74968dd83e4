#pragma once

#include <qwt_series_data.h>

#include <QPointF>
#include <QRectF>
#include <QVector>

namespace Dazorez {
namespace Charts {

// What the chart items draw from: points by index, x being a bar number. Adapters read through
// to the series they wrap and cache nothing. copy() gives a new adapter over the same series,
// without the window a range wrapper may have been given.
class QwtData : public QwtSeriesData<QPointF>
{
public:
    ~QwtData() override = default;
    virtual QwtData* copy() const = 0;
    size_t size() const override = 0;
    virtual double x(size_t i) const = 0;
    virtual double y(size_t i) const = 0;
    QPointF sample(size_t i) const override { return QPointF(x(i), y(i)); }
    // A scan of every point; the invalid rectangle (1, 1, −2, −2) when there is none.
    QRectF boundingRect() const override;
};

// Points held by value: the line item's data before a chart hands it a series.
class QwtPolygonFData : public QwtData
{
public:
    explicit QwtPolygonFData(const QVector<QPointF>& points = QVector<QPointF>())
        : _Points(points)
    {
    }
    QwtData* copy() const override { return new QwtPolygonFData(_Points); }
    size_t size() const override { return static_cast<size_t>(_Points.size()); }
    double x(size_t i) const override { return _Points[static_cast<int>(i)].x(); }
    double y(size_t i) const override { return _Points[static_cast<int>(i)].y(); }

private:
    QVector<QPointF> _Points;
};

} // namespace Charts
} // namespace Dazorez
