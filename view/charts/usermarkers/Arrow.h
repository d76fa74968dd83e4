#pragma once

#include "view/charts/usermarkers/OnePointMarker.h"

#include <QImage>

class QPainter;
class QRectF;
class QwtScaleMap;

namespace Dazorez {
namespace Charts {

// An up (green) or down (red, turned) arrow picture pinned to a point.
class Arrow : public OnePointMarker
{
    Q_OBJECT
public:
    explicit Arrow(std::shared_ptr<QuotationData> data);
    ~Arrow() override;

    UserMarker* clone() const override;
    bool hitTest(const QPoint& canvas) const override;
    int getType() const override { return UserMarkerRecord::Arrow; }
    int getParamNumber() const override { return 2; }
    std::string getParamValue(int index) const override;
    std::string getParamName(int index) const override;
    void setParam(const std::string& name, const std::string& value) override;

    // 1 turns the picture by 180 degrees.
    void setDirection(int direction);
    // 0 the green picture, 1 the red one.
    void setColor(int colour);
    int getDirection() const;
    int getColorIndex() const;
    QImage getImage() const;

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;
    QRectF boundingRect() const override;

private:
    struct State;
    std::unique_ptr<State> _State;
};

} // namespace Charts
} // namespace Dazorez
