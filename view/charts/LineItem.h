#pragma once

#include <qwt_plot_item.h>

#include <QPen>

#include <memory>

class QPainter;

namespace Dazorez {
namespace Charts {

class QwtData;

// Every line of the charts: a plain polyline through the data's points, whose last segment is
// drawn translucent while the newest bar is the running session's provisional quotation.
class LineItem : public QwtPlotItem
{
public:
    enum Style { NoCurve = 0, Lines = 1 };

    LineItem();
    ~LineItem() override;

    int rtti() const override;
    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;
    // The data's own rectangle; the invalid (1, 1, −2, −2) without data.
    QRectF boundingRect() const override;

    void setStyle(int style);
    int style() const;
    void setPen(const QPen& pen);
    const QPen& pen() const;
    // Keeps a copy; a range wrapper's copy starts without a window, set afterwards on data().
    void setData(const QwtData& data);
    // No data: nothing drawn, no value read.
    void clearData();
    QwtData* data() const;
    int dataSize() const;
    // No repaint of its own.
    void setSessionQuotation(bool session);

    // The points from … to; to < 0 is the last point, and reversed bounds are swapped.
    virtual void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap, int from, int to) const;

protected:
    virtual void drawCurve(QPainter* painter, int style, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                           int from, int to) const;

private:
    struct PrivateData;
    std::unique_ptr<PrivateData> d;
};

} // namespace Charts
} // namespace Dazorez
