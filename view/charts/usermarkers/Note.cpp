#include "view/charts/usermarkers/Note.h"

#include "view/charts/ChartPixels.h"
#include "view/charts/usermarkers/UserMarker_p.h"

#include <qwt_painter.h>
#include <qwt_plot.h>
#include <qwt_scale_map.h>
#include <qwt_symbol.h>
#include <qwt_text.h>
#include <qwt_text_engine.h>

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Dazorez {
namespace Charts {

using namespace UserMarkers;

struct Note::State
{
    QString text;
    QColor colour = QColor(Qt::red);
    QFont font;
    bool border = true;
    bool background = true;
    bool multiline = false;
};

Note::Note(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters)
    : OnePointMarker(std::move(data), std::move(parameters))
    , _State(new State)
{
    State& s = *_State;
    if (readParameter("color", s.colour) && readParameter("font", s.font) && readParameter("border", s.border)
        && readParameter("background", s.background))
        readParameter("multiline", s.multiline);
    setTolerance(0);
}

Note::~Note() = default;

UserMarker* Note::clone() const
{
    auto* copy = new Note(_Data, _Parameters);
    copyPointTo(*copy);
    *copy->_State = *_State;
    return copy;
}

QSize Note::textSize() const
{
    // The text is plain: measured as it is drawn, line by line.
    const QwtPlainTextEngine engine;
    int widest = -1;
    int height = 0;
    for (const QString& line : _State->text.split(QLatin1Char('\n'))) {
        const QSizeF size = engine.textSize(_State->font, 0, line);
        widest = std::max(widest, static_cast<int>(std::ceil(size.width())));
        height += static_cast<int>(std::ceil(size.height()));
    }
    return QSize(widest, height);
}

namespace {

// The note's box in canvas pixels, both edges included.
QRect noteBox(const QPoint& anchor, const QSize& text)
{
    return QRect(QPoint(anchor.x() - 3, anchor.y() - 1), QPoint(anchor.x() + text.width() + 2, anchor.y() + text.height()));
}

} // namespace

QRectF Note::boundingRect() const
{
    if (!plot())
        return QRectF(getCtrlPoint(0), QSizeF(0, 0));
    const Pixels px = pixelsOf(*this);
    const QRect box = noteBox(px.at(getCtrlPoint(0)), textSize());
    return QRectF(QPointF(px.Xi(box.left()), px.Yi(box.top())), QPointF(px.Xi(box.right()), px.Yi(box.bottom())));
}

QRect Note::fixedLabelArea(const QwtScaleMap& xMap, const QwtScaleMap& yMap) const
{
    const QPointF point = getCtrlPoint(0);
    return noteBox(QPoint(pixel(xMap, point.x()), pixel(yMap, point.y())), textSize());
}

bool Note::hitTest(const QPoint& canvas) const
{
    if (!plot())
        return false;
    const int t = getTolerance();
    return noteBox(canvasPixel(getCtrlPoint(0)), textSize()).adjusted(-t, -t, t, t).contains(canvas);
}

namespace {
const char* const NoteParamNames[] = {"note_text", "font_size", "color",     "bold",     "italic",
                                      "underline", "border",    "background", "multiline"};
}

std::string Note::getParamValue(int index) const
{
    const State& s = *_State;
    switch (index) {
    case 0: return std::string(s.text.toUtf8().constData());
    case 1: return QString("%1").arg(s.font.pointSize()).toStdString();
    case 2: return colourText(s.colour).toStdString();
    case 3: return flagText(isBold()).toStdString();
    case 4: return flagText(isItalic()).toStdString();
    case 5: return flagText(isUnderline()).toStdString();
    case 6: return flagText(s.border).toStdString();
    case 7: return flagText(s.background).toStdString();
    case 8: return flagText(s.multiline).toStdString();
    default: return std::string();
    }
}

std::string Note::getParamName(int index) const
{
    return paramName(NoteParamNames, 9, index);
}

void Note::setParam(const std::string& name, const std::string& value)
{
    State& s = *_State;
    if (name == "note_text")
        s.text = QString::fromUtf8(value.data(), static_cast<int>(value.size()));
    if (value.empty())
        return;
    const bool on = intOf(value) != 0;
    if (name == "font_size") {
        if (intOf(value) > 0)
            s.font.setPointSize(intOf(value));
    } else if (name == "color") {
        s.colour = colourOf(value);
    } else if (name == "bold") {
        s.font.setWeight(on ? 75 : 50);
    } else if (name == "italic") {
        s.font.setStyle(on ? QFont::StyleItalic : QFont::StyleNormal);
    } else if (name == "underline") {
        s.font.setUnderline(on);
    } else if (name == "border") {
        s.border = on;
    } else if (name == "background") {
        s.background = on;
    } else if (name == "multiline") {
        s.multiline = on;
    }
}

QString Note::getText() const { return _State->text; }
QColor Note::getColor() const { return _State->colour; }
int Note::getFontSize() const { return _State->font.pointSize(); }
QFont Note::getFont() const { return _State->font; }
bool Note::isBold() const { return _State->font.weight() > 50; }
bool Note::isItalic() const { return _State->font.style() != QFont::StyleNormal; }
bool Note::isUnderline() const { return _State->font.underline(); }
bool Note::hasBorder() const { return _State->border; }
bool Note::hasBackground() const { return _State->background; }
bool Note::isMultiline() const { return _State->multiline; }

void Note::setText(const QString& text)
{
    _State->text = text;
    replotAttached();
}

void Note::setColor(const QColor& colour)
{
    writeParameter("color", colour);
    _State->colour = colour;
    replotAttached();
}

void Note::setFontSize(int pointSize)
{
    _State->font.setPointSize(pointSize);
    writeParameter("font", _State->font);
    replotAttached();
}

void Note::setBold(bool on)
{
    _State->font.setWeight(on ? 75 : 50);
    writeParameter("font", _State->font);
    replotAttached();
}

void Note::setItalic(bool on)
{
    _State->font.setStyle(on ? QFont::StyleItalic : QFont::StyleNormal);
    writeParameter("font", _State->font);
    replotAttached();
}

void Note::setUnderline(bool on)
{
    _State->font.setUnderline(on);
    writeParameter("font", _State->font);
    replotAttached();
}

void Note::setBorder(bool on)
{
    _State->border = on;
    writeParameter("border", on);
    replotAttached();
}

void Note::setBackground(bool on)
{
    _State->background = on;
    writeParameter("background", on);
    replotAttached();
}

void Note::setMultiline(bool on)
{
    _State->multiline = on;
    writeParameter("multiline", on);
    replotAttached();
}

void Note::save()
{
    if (_State->text.isEmpty())
        return;
    storeInDatabase();
}

void Note::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF&) const
{
    const State& s = *_State;
    const QPointF point = getCtrlPoint(0);
    const QPoint at(pixel(xMap, point.x()), pixel(yMap, point.y()));
    if (s.background)
        painter->setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter->setFont(s.font);
    const QSize text = textSize();
    QPen pen(s.colour);
    if (!s.border)
        pen.setStyle(Qt::NoPen);
    painter->setPen(pen);
    painter->setRenderHint(QPainter::Antialiasing, false);
    QwtPainter::drawRect(painter, at.x() - 3, at.y() - 1, text.width() + 6, text.height() + 2);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(s.colour));
    QwtPainter::drawText(painter, QRectF(at.x(), at.y(), text.width(), text.height() + 1), 0, s.text);
    if (isSelected())
        drawHandle(painter, s.colour, QPointF(at.x() - 6, at.y()));
}

} // namespace Charts
} // namespace Dazorez
