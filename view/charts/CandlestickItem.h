#pragma once

#include "view/charts/QuotationItem.h"

#include <memory>

class QPainter;

namespace Dazorez {
namespace CandlesticksPatterns {
class MatchResult;
}

namespace Charts {

// Candles, coloured and marked with an arrow where a candlestick pattern was found.
class CandlestickItem : public QuotationItem
{
public:
    explicit CandlestickItem(const QwtText& title = QwtText());
    ~CandlestickItem() override;

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;

    // May be empty: candles are then drawn black. No repaint of its own.
    void setMatchResult(std::shared_ptr<CandlesticksPatterns::MatchResult> matches);
    const std::shared_ptr<CandlesticksPatterns::MatchResult>& matchResult() const { return _Matches; }

protected:
    virtual void drawCandle(QPainter* painter, int x, int yO, int yH, int yL, int yC, int w, bool translucent) const;
    virtual void drawUpArrow(QPainter* painter, int x, int y, int w) const;
    virtual void drawDownArrow(QPainter* painter, int x, int y, int w) const;

private:
    std::shared_ptr<CandlesticksPatterns::MatchResult> _Matches;
};

} // namespace Charts
} // namespace Dazorez
