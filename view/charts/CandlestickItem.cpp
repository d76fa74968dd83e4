#include "view/charts/CandlestickItem.h"

#include "controller/candlesticks_patterns/Pattern.h"
#include "model/gui/QwtQuotationData.h"
#include "view/charts/ChartPixels.h"

#include <qwt_text.h>

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace Dazorez {
namespace Charts {

using CandlesticksPatterns::Pattern;
using IndicatorSearch::QueryMatch;

CandlestickItem::CandlestickItem(const QwtText& title)
    : QuotationItem(title)
{
}

CandlestickItem::~CandlestickItem() = default;

void CandlestickItem::setMatchResult(std::shared_ptr<CandlesticksPatterns::MatchResult> matches)
{
    _Matches = std::move(matches);
}

void CandlestickItem::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                           const QRectF& canvasRect) const
{
    const QwtQuotationData* bars = quotations();
    if (!bars || bars->size() == 0)
        return;
    const size_t size = bars->size();
    const bool sessionApart = sessionBarApart(*bars);
    const size_t n = sessionApart ? size - 1 : size;
    const int w = barSpacing(xMap);
    const QPen black(Qt::black, 1);

    painter->save();
    painter->setPen(black);
    for (size_t i = 0; i < n; ++i) {
        const int yO = pixel(yMap, bars->open(i));
        const int yH = pixel(yMap, bars->high(i));
        const int yL = pixel(yMap, bars->low(i));
        const int yC = pixel(yMap, bars->close(i));
        const int xP = pixel(xMap, bars->x(i));

        QColor colour = Qt::black;
        if (_Matches) {
            const int bar = static_cast<int>(bars->x(i));
            const QueryMatch match = _Matches->matchAt(bar);
            const Pattern* pattern = match.first == -1 ? nullptr : dynamic_cast<const Pattern*>(match.matcher.get());
            const bool bullish = pattern && pattern->kind() == Pattern::Bullish;
            const bool bearish = pattern && pattern->kind() == Pattern::Bearish;
            if (bullish || bearish) {
                colour = bullish ? QColor(Qt::darkGreen) : QColor(Qt::red);
                painter->setPen(QPen(colour, 1));
                const int count = pattern->barCount();
                if (count == 1) {
                    if (bullish)
                        drawUpArrow(painter, xP, yH, w);
                    else
                        drawDownArrow(painter, xP, yL, w);
                } else if (bar == match.first) {
                    // The arrow stands over the pattern's middle, clear of all its candles.
                    int reference = bullish ? yH : yL;
                    for (size_t j = i + 1; j < i + static_cast<size_t>(count) && j < size; ++j) {
                        reference = bullish ? std::min(reference, pixel(yMap, bars->high(j)))
                                            : std::max(reference, pixel(yMap, bars->low(j)));
                    }
                    const int arrowX = xP + static_cast<int>(w * 0.5 * (count - 1));
                    if (bullish)
                        drawUpArrow(painter, arrowX, reference, w);
                    else
                        drawDownArrow(painter, arrowX, reference, w);
                }
            } else {
                painter->setPen(black);
            }
        }
        if (bars->close(i) > bars->open(i))
            painter->setBrush(Qt::NoBrush);
        else
            painter->setBrush(QBrush(colour));
        drawCandle(painter, xP, yO, yH, yL, yC, w, false);
    }

    if (sessionApart) {
        // The provisional candle keeps the pen of the candle before it, but never a pattern fill.
        if (bars->close(n) > bars->open(n))
            painter->setBrush(Qt::NoBrush);
        else
            painter->setBrush(QBrush(Qt::black));
        drawCandle(painter, pixel(xMap, bars->x(n)), pixel(yMap, bars->open(n)), pixel(yMap, bars->high(n)),
                   pixel(yMap, bars->low(n)), pixel(yMap, bars->close(n)), w, true);
    }
    painter->restore();
}

void CandlestickItem::drawCandle(QPainter* painter, int x, int yO, int yH, int yL, int yC, int w,
                                 bool translucent) const
{
    // Only the translucent candle changes the painter; the opaque ones, thousands per paint,
    // skip saving and restoring it.
    if (translucent) {
        painter->save();
        painter->setPen(QPen(withAlpha(painter->pen().color(), 0.4), 1));
        if (painter->brush().style() != Qt::NoBrush)
            painter->setBrush(QBrush(withAlpha(painter->brush().color(), 0.4)));
    }
    const int h = static_cast<int>(w * 0.33);
    const int top = std::min(yO, yC);
    const int bottom = std::max(yO, yC);
    painter->drawLine(x, yH, x, top);
    painter->drawLine(x, yL, x, bottom);
    painter->drawRect(x - h, top, 2 * h, std::abs(yC - yO));
    if (translucent)
        painter->restore();
}

void CandlestickItem::drawUpArrow(QPainter* painter, int x, int y, int w) const
{
    const int c = static_cast<int>(w * 0.33);
    painter->drawLine(x - c, y - 3 * c, x, y - 4 * c);
    painter->drawLine(x + c, y - 3 * c, x, y - 4 * c);
    painter->drawLine(x, y - 2 * c, x, y - 4 * c);
}

void CandlestickItem::drawDownArrow(QPainter* painter, int x, int y, int w) const
{
    const int c = static_cast<int>(w * 0.33);
    painter->drawLine(x - c, y + 3 * c, x, y + 4 * c);
    painter->drawLine(x + c, y + 3 * c, x, y + 4 * c);
    painter->drawLine(x, y + 2 * c, x, y + 4 * c);
}

} // namespace Charts
} // namespace Dazorez
