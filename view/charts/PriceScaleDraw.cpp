#include "view/charts/PriceScaleDraw.h"

#include "view/charts/ChartPixels.h"

#include <qwt_plot_marker.h>
#include <qwt_text.h>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Dazorez {
namespace Charts {

namespace {

// Where the cursor rests while it is away from the chart.
const double ParkedCursor = 2147483647.0;

// The buttons of the chart that stand over the axis widget painted on, in the axis' coordinates;
// none in a picture drawn elsewhere, such as an exported image.
std::vector<QRect> buttonsOver(const QPainter* painter)
{
    std::vector<QRect> buttons;
    const auto* axis = dynamic_cast<const QWidget*>(painter->device());
    if (!axis || !axis->parentWidget())
        return buttons;
    const QList<QAbstractButton*> children =
        axis->parentWidget()->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (const QAbstractButton* button : children)
        if (button->isVisible() && button->geometry().intersects(axis->geometry()))
            buttons.push_back(button->geometry().translated(-axis->pos()));
    return buttons;
}

} // namespace

PriceScaleDraw::PriceScaleDraw(int precision)
    : _Precision(precision)
{
}

PriceScaleDraw::~PriceScaleDraw() = default;

void PriceScaleDraw::setBaseValue(double base)
{
    if (base == _BaseValue)
        return;
    _BaseValue = base;
    if (_PercentageMode)
        invalidateCache();
}

QwtText PriceScaleDraw::label(double value) const
{
    if (value == ParkedCursor)
        return QwtText();
    if (!_PercentageMode)
        return QwtText(QString("%L1").arg(value, 0, 'f', _Precision));
    if (_BaseValue == 0.0)
        return QwtText();
    // Against the base's size: from a base below zero (a portfolio's value) a rise is still a rise.
    double percent = (value - _BaseValue) / std::fabs(_BaseValue) * 100.0;
    // A change that rounds to nothing at the shown precision is shown as 0, never as −0.
    if (percent < 0.0 && percent > -0.5 * std::pow(10.0, -_Precision))
        percent = 0.0;
    return QwtText(QString("%L1%").arg(percent, 0, 'f', _Precision));
}

void PriceScaleDraw::draw(QPainter* painter, const QPalette& palette) const
{
    _DrawnLabels.clear();
    _KeptClear = buttonsOver(painter);
    QwtScaleDraw::draw(painter, palette);
    if (!_Marker)
        return;
    const QString text = label(_Marker->yValue()).text();
    if (text.isEmpty())
        return;
    const QRect viewport = painter->viewport();
    const int y = pixel(scaleMap(), _Marker->yValue());
    if (y < 0 || y > viewport.height())
        return;

    // Measured in the axis's own font, which the box's text is drawn in; a font taller than the
    // default one moves the base line down by the difference.
    const QFontMetrics metrics(painter->font());
    const int h = metrics.height();
    const int boxHeight = h + 3;
    const int drop = cursorTextDrop(metrics);
    int b = y - h / 2 - 2;
    const int overBottom = viewport.top() + boxHeight + b - viewport.bottom();
    if (overBottom > 0)
        b -= overBottom;
    b = std::max(b, 0);

    const int right = viewport.right() - viewport.left() - 1;
    drawCursorBox(painter, _Marker->linePen(), QPoint(6, b), QPoint(right, b + boxHeight - 1), QPoint(8, b + 13 + drop), text);
}

// On a pane too short for its end labels (RSI's "0" and "100") a label that would cover one
// already drawn is left out.
void PriceScaleDraw::drawLabel(QPainter* painter, double value) const
{
    const QRect rect = boundingLabelRect(painter->font(), value);
    for (const QRect& drawn : _DrawnLabels)
        if (drawn.intersects(rect))
            return;
    // A label under a button such as an indicator chart's close button is left out too.
    for (const QRect& button : _KeptClear)
        if (button.intersects(rect))
            return;
    _DrawnLabels.push_back(rect);
    QwtScaleDraw::drawLabel(painter, value);
}

} // namespace Charts
} // namespace Dazorez
