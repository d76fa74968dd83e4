#pragma once

#include "view/charts/usermarkers/OnePointMarker.h"

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;
class QRect;
class QRectF;
class QSize;
class QwtScaleMap;

namespace Dazorez {
namespace Charts {

// A text whose top-left corner is bound to a bar and a price, in a colour and font of the user's
// choice, optionally framed and on white.
class Note : public OnePointMarker
{
    Q_OBJECT
public:
    Note(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters);
    ~Note() override;

    UserMarker* clone() const override;
    bool hitTest(const QPoint& canvas) const override;
    int getType() const override { return UserMarkerRecord::Note; }
    int getParamNumber() const override { return 9; }
    std::string getParamValue(int index) const override;
    std::string getParamName(int index) const override;
    void setParam(const std::string& name, const std::string& value) override;

    QString getText() const;
    QColor getColor() const;
    int getFontSize() const;
    QFont getFont() const;
    bool isBold() const;
    bool isItalic() const;
    bool isUnderline() const;
    bool hasBorder() const;
    bool hasBackground() const;
    bool isMultiline() const;
    void setText(const QString& text);
    void setColor(const QColor& colour);
    void setFontSize(int pointSize);
    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);
    void setBorder(bool on);
    void setBackground(bool on);
    void setMultiline(bool on);
    // Stores the note unless its text is empty.
    void save();

    // The text's widest line and the sum of its lines' heights, in pixels.
    QSize textSize() const;

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;
    QRectF boundingRect() const override;
    // The note's box.
    QRect fixedLabelArea(const QwtScaleMap& xMap, const QwtScaleMap& yMap) const override;

private:
    struct State;
    std::unique_ptr<State> _State;
};

} // namespace Charts
} // namespace Dazorez
