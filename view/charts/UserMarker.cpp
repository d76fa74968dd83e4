#include "view/charts/UserMarker.h"

#include "model/QuotationData.h"
#include "model/UserMarkerRecord.h"
#include "view/charts/ChartPixels.h"

#include <qwt_plot.h>
#include <qwt_plot_item.h>
#include <qwt_scale_map.h>

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QTransform>

#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <cmath>

namespace Dazorez {
namespace Charts {

namespace {

// The plot item of a drawing: Qwt paints it, the drawing knows its shape.
class MarkerItem : public QwtPlotItem
{
public:
    explicit MarkerItem(const UserMarker& marker)
        : _Marker(marker)
    {
        setZ(40);
        setAxes(QwtPlot::xBottom, QwtPlot::yRight);
    }
    int rtti() const override { return 1000; }
    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override
    {
        _Marker.draw(painter, xMap, yMap, canvasRect);
    }

private:
    const UserMarker& _Marker;
};

const int HitDistance = 4;
const int HandleSize = 8;

double hundredths(double price)
{
    return std::round(price * 100.0) / 100.0;
}

QPointF onBar(const QPointF& point)
{
    return QPointF(std::round(point.x()), hundredths(point.y()));
}

QPointF middleOf(const QPointF& a, const QPointF& b)
{
    return QPointF((a.x() + b.x()) * 0.5, (a.y() + b.y()) * 0.5);
}

double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double length2 = ab.x() * ab.x() + ab.y() * ab.y();
    double t = length2 > 0 ? ((p - a).x() * ab.x() + (p - a).y() * ab.y()) / length2 : 0.0;
    t = std::max(0.0, std::min(1.0, t));
    const QPointF nearest = a + t * ab;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

QString priceLabel(double price)
{
    return QString::number(price, 'f', 2);
}

const double RetracementLevels[] = {0.0, 0.236, 0.382, 0.5, 0.618, 1.0};
const int TimeZoneSteps[] = {0, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233};

} // namespace

// ----- the common drawing -----

UserMarker::UserMarker(int type, int pointCount, std::shared_ptr<QuotationData> data, MarkerParametersPtr shared)
    : _Data(std::move(data))
    , _Shared(std::move(shared))
    , _Points(pointCount)
    , _Pen(QBrush(Qt::red, Qt::SolidPattern), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin)
    , _Type(type)
    , _Item(new MarkerItem(*this))
{
    if (type == UserMarkerRecord::Note)
        _Pen.setColor(Qt::black);
    if (_Shared) {
        auto found = _Shared->find("pen");
        storePen(found != _Shared->end() && found->second.canConvert<QPen>() ? found->second.value<QPen>() : _Pen);
    }
}

UserMarker::~UserMarker()
{
    detach();
    delete _Item;
}

void UserMarker::attach(QwtPlot* plot)
{
    _Plot = plot;
    _Item->attach(plot);
}

void UserMarker::detach()
{
    _Item->detach();
    _Plot = nullptr;
}

void UserMarker::moveActiveCtrlPoint(const QPointF& point)
{
    if (!_Placed) {
        std::fill(_Points.begin(), _Points.end(), point);
        _Placed = true;
    } else if (_Active >= 0 && _Active < getCtrlPointNumber()) {
        _Points[_Active] = point;
    }
}

bool UserMarker::isCtrlPointStored(int index) const
{
    return !(getCtrlPointNumber() == 3 && index == 1);
}

void UserMarker::setCtrlPoint(int index, const QPointF& point)
{
    _Points.at(index) = point;
    _Placed = true;
}

std::string UserMarker::getCtrlPointDate(int index) const
{
    if (!_Data)
        return std::string();
    const long bar = std::lround(getCtrlPoint(index).x());
    return _Data->dateText(static_cast<unsigned>(std::max(0L, bar)));
}

void UserMarker::pickCtrlPoint(const QPoint& canvas)
{
    // The one-point kinds are held anywhere on their shape.
    setActiveCtrlPoint(hitTest(canvas) ? 0 : -1);
}

void UserMarker::activateCtrlPoint(int index)
{
    Q_ASSERT(index >= 0 && index < getCtrlPointNumber());
    setActiveCtrlPoint(index);
    setSelected(true);
}

void UserMarker::setParam(const std::string& name, const std::string& value)
{
    QPen pen = _Pen;
    try {
        if (name == "color") {
            const QColor colour(QString::fromStdString(value));
            if (!colour.isValid())
                return;
            pen.setColor(colour);
        } else if (name == "width") {
            pen.setWidthF(boost::lexical_cast<double>(value));
        } else if (name == "style") {
            pen.setStyle(static_cast<Qt::PenStyle>(boost::lexical_cast<int>(value)));
        } else {
            storeParam(name, value);
            return;
        }
    } catch (const boost::bad_lexical_cast&) {
        return;
    }
    storePen(pen);
}

void UserMarker::storeParam(const std::string& name, const std::string& value)
{
    for (auto& param : _Params) {
        if (param.first == name) {
            param.second = value;
            return;
        }
    }
    _Params.emplace_back(name, value);
}

void UserMarker::storePen(const QPen& pen)
{
    _Pen = pen;
    storeParam("color", pen.color().name(QColor::HexArgb).toStdString());
    storeParam("width", QString::number(pen.widthF()).toStdString());
    storeParam("style", std::to_string(static_cast<int>(pen.style())));
    if (_Shared)
        (*_Shared)["pen"] = QVariant::fromValue(pen);
}

UserMarkerRecord UserMarker::toRecord() const
{
    UserMarkerRecord record(getType(), getStockName(), getStockTicker(), getStockType());
    record.interval = _Interval;
    record.setDataBaseId(getDataBaseId());
    for (int i = 0; i < getCtrlPointNumber(); ++i)
        record.setCtrlPoint(i, getCtrlPoint(i), getCtrlPointDate(i));
    for (int i = 0; i < getParamNumber(); ++i)
        record.setParam(getParamName(i), getParamValue(i));
    return record;
}

void UserMarker::takeRecord(const UserMarkerRecord& record)
{
    setDataBaseId(record.getDataBaseId());
}

UserMarker* UserMarker::copied(UserMarker* copy) const
{
    copyStateTo(*copy);
    return copy;
}

void UserMarker::copyStateTo(UserMarker& other) const
{
    other._Points = _Points;
    other._Placed = _Placed;
    other._Pen = _Pen;
    other._Params = _Params;
    other._StockName = _StockName;
    other._StockTicker = _StockTicker;
    other._StockType = _StockType;
    other._Interval = _Interval;
    other._Selected = _Selected;
    other._Active = _Active;
    other._PickRadius = _PickRadius;
    other._Item->setAxes(_Item->xAxis(), _Item->yAxis());
    other._Item->setVisible(_Item->isVisible());
}

bool UserMarker::mapsReady() const
{
    return _Plot != nullptr;
}

QPoint UserMarker::canvasPoint(const QPointF& point) const
{
    const QwtScaleMap xMap = _Plot->canvasMap(_Item->xAxis());
    const QwtScaleMap yMap = _Plot->canvasMap(_Item->yAxis());
    return QPoint(pixel(xMap, point.x()), pixel(yMap, point.y()));
}

void UserMarker::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF& canvas) const
{
    if (!_Placed)
        return;
    painter->save();
    paint(painter, xMap, yMap, canvas);
    painter->restore();
    if (!_Selected || _PickRadius == 0)
        return;
    painter->save();
    painter->setPen(QPen(Qt::black));
    painter->setBrush(QBrush(_Pen.color()));
    for (int i = 0; i < getCtrlPointNumber(); ++i) {
        const QPoint at(pixel(xMap, _Points[i].x()), pixel(yMap, _Points[i].y()));
        painter->drawRect(QRect(at - QPoint(HandleSize / 2, HandleSize / 2), QSize(HandleSize - 1, HandleSize - 1)));
    }
    painter->restore();
}

// ----- vertical and horizontal lines -----

VerticalLine::VerticalLine(std::shared_ptr<QuotationData> data, MarkerParametersPtr shared)
    : UserMarker(UserMarkerRecord::VerticalLine, 1, std::move(data), std::move(shared))
{
}

UserMarker* VerticalLine::clone() const
{
    return copied(new VerticalLine(_Data, _Shared));
}

void VerticalLine::moveActiveCtrlPoint(const QPointF& point)
{
    UserMarker::moveActiveCtrlPoint(onBar(point));
}

bool VerticalLine::hitTest(const QPoint& canvas) const
{
    return mapsReady() && _Placed && std::abs(canvasPoint(_Points[0]).x() - canvas.x()) <= HitDistance;
}

void VerticalLine::paint(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap&, const QRectF& canvas) const
{
    painter->setPen(_Pen);
    const int x = pixel(xMap, _Points[0].x());
    painter->drawLine(QPointF(x, canvas.top()), QPointF(x, canvas.bottom()));
}

HorizontalLine::HorizontalLine(std::shared_ptr<QuotationData> data, MarkerParametersPtr shared)
    : UserMarker(UserMarkerRecord::HorizontalLine, 1, std::move(data), std::move(shared))
{
}

UserMarker* HorizontalLine::clone() const
{
    return copied(new HorizontalLine(_Data, _Shared));
}

void HorizontalLine::moveActiveCtrlPoint(const QPointF& point)
{
    UserMarker::moveActiveCtrlPoint(onBar(point));
}

bool HorizontalLine::hitTest(const QPoint& canvas) const
{
    return mapsReady() && _Placed && std::abs(canvasPoint(_Points[0]).y() - canvas.y()) <= HitDistance;
}

void HorizontalLine::paint(QPainter* painter, const QwtScaleMap&, const QwtScaleMap& yMap, const QRectF& canvas) const
{
    painter->setPen(_Pen);
    const int y = pixel(yMap, _Points[0].y());
    painter->drawLine(QPointF(canvas.left(), y), QPointF(canvas.right(), y));
    const QString label = priceLabel(_Points[0].y());
    painter->drawText(QPointF(canvas.right() - QFontMetrics(painter->font()).horizontalAdvance(label) - 4, y - 3),
                      label);
}

// ----- the trend-line family -----

TrendLine::TrendLine(std::shared_ptr<QuotationData> data, MarkerParametersPtr shared)
    : TrendLine(UserMarkerRecord::TrendLine, std::move(data), std::move(shared))
{
}

TrendLine::TrendLine(int type, std::shared_ptr<QuotationData> data, MarkerParametersPtr shared)
    : UserMarker(type, 3, std::move(data), std::move(shared))
{
}

UserMarker* TrendLine::clone() const
{
    return copied(new TrendLine(_Data, _Shared));
}

bool TrendLine::isValid() const
{
    const QPointF& a = _Points[0];
    const QPointF& b = _Points[2];
    return std::fabs(b.x() - a.x()) > 1.9 || (std::lround(a.x()) == std::lround(b.x()) && a.y() != b.y());
}

void TrendLine::setCtrlPoint(int index, const QPointF& point)
{
    UserMarker::setCtrlPoint(index, point);
}

void TrendLine::moveActiveCtrlPoint(const QPointF& point)
{
    const QPointF at = onBar(point);
    if (!_Placed) {
        std::fill(_Points.begin(), _Points.end(), at);
        _Placed = true;
        return;
    }
    const int active = getActiveCtrlPoint();
    if (active == 0 || active == 2) {
        _Points[active] = at;
    } else if (active == 1) {
        // The middle point carries the whole drawing; its ends stay on whole bars.
        const QPointF shift = point - _Points[1];
        _Points[0] = onBar(_Points[0] + shift);
        _Points[2] = onBar(_Points[2] + shift);
    } else {
        return;
    }
    _Points[1] = middleOf(_Points[0], _Points[2]);
}

bool TrendLine::onSegment(const QPoint& canvas) const
{
    if (!mapsReady() || !_Placed)
        return false;
    return distanceToSegment(canvas, canvasPoint(_Points[0]), canvasPoint(_Points[2])) <= HitDistance;
}

bool TrendLine::hitTest(const QPoint& canvas) const
{
    return onSegment(canvas);
}

void TrendLine::pickCtrlPoint(const QPoint& canvas)
{
    if (!mapsReady() || !_Placed) {
        setActiveCtrlPoint(-1);
        return;
    }
    int nearest = -1;
    double best = 0;
    for (int i = 0; i < 3; ++i) {
        const QPoint at = canvasPoint(_Points[i]);
        const double distance = std::hypot(at.x() - canvas.x(), at.y() - canvas.y());
        if (nearest < 0 || distance < best) {
            nearest = i;
            best = distance;
        }
    }
    setActiveCtrlPoint(best <= getPickRadius() || hitTest(canvas) ? nearest : -1);
}

void TrendLine::paint(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF&) const
{
    painter->setPen(_Pen);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->drawLine(QPoint(pixel(xMap, _Points[0].x()), pixel(yMap, _Points[0].y())),
                      QPoint(pixel(xMap, _Points[2].x()), pixel(yMap, _Points[2].y())));
}

FibonacciRetracement::FibonacciRetracement(std::shared_ptr<QuotationData> data, MarkerParametersPtr shared)
    : TrendLine(UserMarkerRecord::FibonacciRetracement, std::move(data), std::move(shared))
{
}

UserMarker* FibonacciRetracement::clone() const
{
    return copied(new FibonacciRetracement(_Data, _Shared));
}

bool FibonacciRetracement::hitTest(const QPoint& canvas) const
{
    if (onSegment(canvas))
        return true;
    if (!mapsReady() || !_Placed)
        return false;
    const int left = std::min(canvasPoint(_Points[0]).x(), canvasPoint(_Points[2]).x());
    if (canvas.x() < left)
        return false;
    for (double level : RetracementLevels) {
        const double price = _Points[2].y() + (_Points[0].y() - _Points[2].y()) * level;
        if (std::abs(canvasPoint(QPointF(_Points[0].x(), price)).y() - canvas.y()) <= HitDistance)
            return true;
    }
    return false;
}

void FibonacciRetracement::paint(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                                 const QRectF& canvas) const
{
    TrendLine::paint(painter, xMap, yMap, canvas);
    const int left = std::min(pixel(xMap, _Points[0].x()), pixel(xMap, _Points[2].x()));
    for (double level : RetracementLevels) {
        const double price = _Points[2].y() + (_Points[0].y() - _Points[2].y()) * level;
        const int y = pixel(yMap, price);
        painter->drawLine(QPointF(left, y), QPointF(canvas.right(), y));
        painter->drawText(QPointF(left + 2, y - 2),
                          QString("%1% (%2)").arg(level * 100.0, 0, 'f', 1).arg(priceLabel(price)));
    }
}

FibonacciTimeZone::FibonacciTimeZone(std::shared_ptr<QuotationData> data, MarkerParametersPtr shared)
    : TrendLine(UserMarkerRecord::FibonacciTimeZone, std::move(data), std::move(shared))
{
}

UserMarker* FibonacciTimeZone::clone() const
{
    return copied(new FibonacciTimeZone(_Data, _Shared));
}

bool FibonacciTimeZone::hitTest(const QPoint& canvas) const
{
    if (onSegment(canvas))
        return true;
    if (!mapsReady() || !_Placed)
        return false;
    const double step = _Points[2].x() - _Points[0].x();
    for (int k : TimeZoneSteps) {
        if (k > 0 && step == 0)
            break;
        if (std::abs(canvasPoint(QPointF(_Points[0].x() + k * step, 0)).x() - canvas.x()) <= HitDistance)
            return true;
    }
    return false;
}

void FibonacciTimeZone::paint(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                              const QRectF& canvas) const
{
    TrendLine::paint(painter, xMap, yMap, canvas);
    const double step = _Points[2].x() - _Points[0].x();
    for (int k : TimeZoneSteps) {
        if (k > 0 && step == 0)
            break;
        const int x = pixel(xMap, _Points[0].x() + k * step);
        painter->drawLine(QPointF(x, canvas.top()), QPointF(x, canvas.bottom()));
    }
}

Rectangle::Rectangle(std::shared_ptr<QuotationData> data, MarkerParametersPtr shared)
    : TrendLine(UserMarkerRecord::Rectangle, std::move(data), std::move(shared))
{
}

UserMarker* Rectangle::clone() const
{
    return copied(new Rectangle(_Data, _Shared));
}

bool Rectangle::isValid() const
{
    return _Points[0].x() != _Points[2].x() && _Points[0].y() != _Points[2].y();
}

bool Rectangle::hitTest(const QPoint& canvas) const
{
    if (!mapsReady() || !_Placed)
        return false;
    const QRect box = QRect(canvasPoint(_Points[0]), canvasPoint(_Points[2])).normalized();
    return box.adjusted(-HitDistance, -HitDistance, HitDistance, HitDistance).contains(canvas);
}

void Rectangle::paint(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF&) const
{
    painter->setPen(_Pen);
    QColor fill = _Pen.color();
    fill.setAlpha(40);
    painter->setBrush(fill);
    painter->drawRect(QRect(QPoint(pixel(xMap, _Points[0].x()), pixel(yMap, _Points[0].y())),
                            QPoint(pixel(xMap, _Points[2].x()), pixel(yMap, _Points[2].y())))
                          .normalized());
}

// ----- note, ruler, arrow -----

Note::Note(std::shared_ptr<QuotationData> data, MarkerParametersPtr shared)
    : UserMarker(UserMarkerRecord::Note, 1, std::move(data), std::move(shared))
{
    setPickRadius(0);
    storeParam("text", std::string());
}

UserMarker* Note::clone() const
{
    return copied(new Note(_Data, _Shared));
}

void Note::setText(const QString& text)
{
    storeParam("text", text.toStdString());
    if (mapsReady())
        plotItem()->plot()->replot();
}

QString Note::text() const
{
    for (int i = 0; i < getParamNumber(); ++i)
        if (getParamName(i) == "text")
            return QString::fromStdString(getParamValue(i));
    return QString();
}

QRect Note::box() const
{
    const QFontMetrics metrics(plotItem()->plot() ? plotItem()->plot()->canvas()->font() : QFont());
    const QRect text = metrics.boundingRect(QRect(0, 0, 400, 400), Qt::TextWordWrap, this->text());
    return QRect(canvasPoint(_Points[0]), text.size() + QSize(8, 6));
}

bool Note::hitTest(const QPoint& canvas) const
{
    return mapsReady() && _Placed && box().contains(canvas);
}

void Note::paint(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF&) const
{
    const QPoint at(pixel(xMap, _Points[0].x()), pixel(yMap, _Points[0].y()));
    const QRect text = painter->fontMetrics().boundingRect(QRect(0, 0, 400, 400), Qt::TextWordWrap, this->text());
    const QRect frame(at, text.size() + QSize(8, 6));
    painter->setPen(isSelected() ? QPen(Qt::blue) : QPen(Qt::darkGray));
    painter->setBrush(QColor(255, 255, 225));
    painter->drawRect(frame.adjusted(0, 0, -1, -1));
    painter->setPen(_Pen);
    painter->drawText(frame.adjusted(4, 3, -4, -3), Qt::TextWordWrap, this->text());
}

Ruler::Ruler(std::shared_ptr<QuotationData> data)
    : TrendLine(UserMarkerRecord::Ruler, std::move(data), nullptr)
{
    _Pen = QPen(QBrush(Qt::darkGray, Qt::SolidPattern), 1.0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
}

UserMarker* Ruler::clone() const
{
    return copied(new Ruler(_Data));
}

QString Ruler::measureText() const
{
    const double bars = std::round(_Points[2].x() - _Points[0].x());
    const double change = _Points[2].y() - _Points[0].y();
    const double percent = _Points[0].y() != 0 ? change * 100.0 / _Points[0].y() : 0.0;
    return QString("%1 | %2 (%3%)")
        .arg(static_cast<long>(bars))
        .arg(priceLabel(change))
        .arg(QString::number(percent, 'f', 2));
}

void Ruler::paint(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF& canvas) const
{
    TrendLine::paint(painter, xMap, yMap, canvas);
    painter->setPen(QPen(Qt::black));
    painter->drawText(QPointF(pixel(xMap, _Points[2].x()) + 6, pixel(yMap, _Points[2].y()) - 4), measureText());
}

Arrow::Arrow(std::shared_ptr<QuotationData> data)
    : UserMarker(UserMarkerRecord::Arrow, 1, std::move(data), nullptr)
{
    storeParam("direction", "0");
    storeParam("color", "0");
    _Pen.setColor(QColor(0, 160, 0));
}

UserMarker* Arrow::clone() const
{
    auto* copy = new Arrow(_Data);
    copyStateTo(*copy);
    copy->_Direction = _Direction;
    copy->_Colour = _Colour;
    return copy;
}

void Arrow::moveActiveCtrlPoint(const QPointF& point)
{
    UserMarker::moveActiveCtrlPoint(onBar(point));
}

void Arrow::setParam(const std::string& name, const std::string& value)
{
    try {
        if (name == "direction")
            updateTransform(boost::lexical_cast<int>(value));
        else if (name == "color")
            setDirection(boost::lexical_cast<int>(value));
        else
            UserMarker::setParam(name, value);
    } catch (const boost::bad_lexical_cast&) {
    }
}

void Arrow::updateTransform(int direction)
{
    _Direction = direction == 1 ? 1 : 0;
    storeParam("direction", std::to_string(_Direction));
    if (mapsReady())
        plotItem()->plot()->replot();
}

void Arrow::setDirection(int colour)
{
    _Colour = colour == 1 ? 1 : 0;
    storeParam("color", std::to_string(_Colour));
    _Pen.setColor(_Colour == 1 ? QColor(255, 0, 0) : QColor(0, 160, 0));
    if (mapsReady())
        plotItem()->plot()->replot();
}

QRect Arrow::imageRect() const
{
    // The image stands on the point when it points up and hangs from it when it points down.
    static const QSize imageSize = [] {
        const QPixmap image("data/images/green_arrow.png");
        return image.isNull() ? QSize(16, 16) : image.size();
    }();
    const QSize size = imageSize;
    const QPoint at = canvasPoint(_Points[0]);
    return _Direction == 1 ? QRect(QPoint(at.x() - size.width() / 2, at.y() - size.height()), size)
                           : QRect(QPoint(at.x() - size.width() / 2, at.y()), size);
}

bool Arrow::hitTest(const QPoint& canvas) const
{
    return mapsReady() && _Placed && imageRect().adjusted(-2, -2, 2, 2).contains(canvas);
}

void Arrow::paint(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF&) const
{
    QPixmap image(_Colour == 1 ? "data/images/red_arrow.png" : "data/images/green_arrow.png");
    if (_Direction == 1)
        image = image.transformed(QTransform().rotate(180));
    const QPoint at(pixel(xMap, _Points[0].x()), pixel(yMap, _Points[0].y()));
    const QPoint topLeft(at.x() - image.width() / 2, _Direction == 1 ? at.y() - image.height() : at.y());
    if (image.isNull()) {
        painter->setPen(_Pen);
        painter->drawLine(at, at + QPoint(0, _Direction == 1 ? -16 : 16));
        return;
    }
    painter->drawPixmap(topLeft, image);
}

} // namespace Charts
} // namespace Dazorez
