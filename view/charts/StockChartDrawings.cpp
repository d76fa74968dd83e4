// The price chart's drawings: the tools and the canvas events that drive them, and the stored
// drawings of the shown instrument and interval (their settings windows: StockChartDrawingSettings.cpp).

#include "view/charts/StockChart.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataTable.h"
#include "model/InformationSet.h"
#include "model/QuotationData.h"
#include "model/Stock.h"
#include "model/StockList.h"
#include "model/UserMarkerRecord.h"
#include "platform/SystemMessageBox.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/ApplicationStatus.h"
#include "utilities/DayText.h"
#include "utilities/LogManager.h"
#include "view/charts/ChartParts.h"
#include "view/charts/InformationItem.h"
#include "view/charts/PlotPicker.h"
#include "view/charts/usermarkers/DrawingTools.h"
#include "view/charts/usermarkers/UserMarkerSettingsDialog.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/dialogs/InformationListDialog.h"

#include <qwt_plot_canvas.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_map.h>

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPixmap>

#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <stdexcept>

namespace Dazorez {
namespace Charts {

namespace {

// The pointer position of the last press or step of a chart drag; one for every price chart, as
// only one widget has the mouse at a time.
QPoint panAnchor;

const char* const ToolCursors[14][2] = {
    {"cursor.png", "cursor_move.png"},
    {"cursor_edit.png", "cursor_edit_move.png"},
    {"cursor_vline.png", "cursor_vline_move.png"},
    {"cursor_hline.png", "cursor_hline_move.png"},
    {"cursor_tline.png", "cursor_tline_move.png"},
    {"cursor_fibo.png", "cursor_fibo_move.png"},
    {"cursor_fibo_time_zone.png", "cursor_fibo_time_zone_move.png"},
    {"cursor_rectangle.png", "cursor_rectangle_move.png"},
    {"cursor_note.png", "cursor_note_move.png"},
    {"cursor_ruler.png", "cursor_ruler_move.png"},
    {"cursor_eraser.png", "cursor_eraser_move.png"},
    {"cursor_copy.png", "cursor_copy_move.png"},
    {"cursor_arrow_up.png", "cursor_arrow_up_move.png"},
    {"cursor_arrow_down.png", "cursor_arrow_down_move.png"},
};

enum Tool { NoTool = 0, EditTool = 1, EraserTool = 10, CopyTool = 11 };

bool isPickingTool(int tool)
{
    return tool == NoTool || tool == EditTool || tool == CopyTool;
}

QCursor imageCursor(const QString& file)
{
    const QPixmap image(file);
    return QCursor(image, image.width() / 2, image.height() / 2);
}

QPen defaultLinePen()
{
    return QPen(QBrush(Qt::red, Qt::SolidPattern), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

QPen fibonacciPen()
{
    return QPen(QBrush(QColor(255, 128, 128, 255), Qt::SolidPattern), 1.0, Qt::DashLine, Qt::SquareCap,
                Qt::BevelJoin);
}

QPen rulerPen()
{
    return QPen(QBrush(QColor(128, 128, 128), Qt::SolidPattern), 1.0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
}

// Drawings stored by earlier versions kept their look under other names and forms: the width as
// "width", the note's text as "text", colours as "#aarrggbb" and pen styles as Qt's numbers. A
// stored value of the present form wins.
std::string storedParameter(int type, const std::string& name, const std::map<std::string, std::string>& stored)
{
    const auto find = [&stored](const char* key) -> const std::string* {
        const auto found = stored.find(key);
        return found == stored.end() ? nullptr : &found->second;
    };
    const std::string* value = find(name.c_str());
    if (!value && name == "line_width")
        if (const std::string* width = find("width"))
            return std::to_string(qRound(QString::fromStdString(*width).toDouble()));
    if (!value && name == "note_text")
        value = find("text");
    if (!value)
        return std::string();
    if (name == "color" && type != UserMarkerRecord::Arrow && !value->empty() && (*value)[0] == '#') {
        QColor colour(QString::fromStdString(*value));
        if (!colour.isValid())
            return std::string();
        // The earlier rectangle was filled with its outline's colour at alpha 40.
        if (type == UserMarkerRecord::Rectangle)
            colour.setAlpha(40);
        return std::to_string(colour.rgba());
    }
    if (name == "style" && value->size() == 1 && (*value)[0] >= '1' && (*value)[0] <= '3') {
        static const char* const styles[] = {"style_solid", "style_dashes", "style_dots"};
        return styles[(*value)[0] - '1'];
    }
    return *value;
}

// How each stored kind is rebuilt.
struct StoredKind
{
    const char* key;
    int storedPoints;
    int styleKey; // 0: none
    // The trend line and the ruler name the shown instrument by its type in their log line.
    bool nameByType;
    const char* message;
};

const StoredKind StoredKinds[] = {
    {"hline", 1, 1, false,
     ": (HLINE) Niepoprawna ilość punktów kontrolnych. Jedna z linii poziomych nie zostanie wyświetlona."},
    {"vline", 1, 2, false,
     ": (VLINE) Niepoprawna ilość punktów kontrolnych. Jedna z linii pionowych nie zostanie wyświetlona."},
    {"trend", 2, 3, true,
     ": (TLINE) Niepoprawna ilość punktów kontrolnych. Jedna z linii trendu nie zostanie wyświetlona."},
    {"fibo_ret", 2, 4, false,
     ": (FIBO) Niepoprawna ilość punktów kontrolnych. Jeden z poziomów Fibonacciego nie zostanie wyświetlony."},
    {"fibo_tz", 2, 5, false,
     ": (FIBO_TIME_ZONE) Niepoprawna ilość punktów kontrolnych. Jedna ze stref czasowych Fibonacciego nie "
     "zostanie wyświetlony."},
    {"rect", 2, 6, false,
     ": (RECT) Niepoprawna ilość punktów kontrolnych. Jeden prostokąt nie zostanie wyświetlony."},
    {"note", 1, 7, false, ": (NOTE) Niepoprawna ilość punktów kontrolnych. Jedna notatka nie zostanie wyświetlona"},
    {"ruler", 2, 0, true,
     ": (RULER) Niepoprawna ilość punktów kontrolnych. Jedna z linijek nie zostanie wyświetlona."},
    {"arrow", 1, 0, false, ": (ARROW) Niepoprawna ilość punktów kontrolnych. Jedna strzałka nie zostanie wyświetlona"},
};

const StoredKind* storedKind(const std::string& key)
{
    for (const StoredKind& kind : StoredKinds)
        if (key == kind.key)
            return &kind;
    return nullptr;
}

UserMarker* makeMarker(const std::string& key, const std::shared_ptr<QuotationData>& data,
                       const MarkerParametersPtr& shared)
{
    if (key == "hline")
        return new HorizontalLine(data, shared);
    if (key == "vline")
        return new VerticalLine(data, shared);
    if (key == "trend")
        return new TrendLine(data, shared);
    if (key == "fibo_ret")
        return new FibonacciRetracement(data, shared);
    if (key == "fibo_tz")
        return new FibonacciTimeZone(data, shared);
    if (key == "rect")
        return new Rectangle(data, shared);
    if (key == "note")
        return new Note(data, shared);
    if (key == "ruler")
        return new Ruler(data);
    return new Arrow(data);
}

// Sunday 0 … Saturday 6.
int weekdayFromSunday(const QDate& date)
{
    return date.dayOfWeek() % 7;
}

QString isoDate(const QDate& date)
{
    return date.toString(dayFormat());
}

} // namespace

// ----- tools -----

void StockChart::setTool(int tool)
{
    _Tool = tool;
    _Panning = false;
    updateToolCursor(false);
}

void StockChart::resetTool()
{
    for (ToolsEventListener* listener : _ToolsEventListeners)
        listener->toolReset(_Tool);
    _Tool = 0;
    _Panning = false;
    updateToolCursor(false);
}

void StockChart::updateToolCursor(bool editing)
{
    int hideWhileEditing = 1;
    try {
        hideWhileEditing = ApplicationOptions::instance()->get<int>(Option::TaHideCursorWhileEditing);
    } catch (const std::runtime_error&) {
    }
    const bool editingImage = editing && hideWhileEditing != 0;
    _CursorMarker->setVisible(!editingImage);
    if (_Tool < 0 || _Tool > 13)
        return;
    canvas()->setCursor(
        imageCursor(QString("data/images/cursors/") + ToolCursors[_Tool][editingImage ? 1 : 0]));
}

// ----- canvas events -----

bool StockChart::event(QEvent* e)
{
    if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && _OpenSettingsDialog
        && _OpenSettingsDialog->isVisible() && QApplication::activeWindow() == _OpenSettingsDialog)
        eventFilter(nullptr, e);
    followMouseCrossing(this, _CursorMarker, e);
    return QwtPlot::event(e);
}

// Events passed on go to the plot's own filter, which keeps the layout in step with the canvas's
// size; it answers false.
bool StockChart::eventFilter(QObject* watched, QEvent* e)
{
    // The settings windows belong to the main window and travel with it.
    if (watched != nullptr && watched == window() && e->type() == QEvent::Move) {
        const auto* moved = static_cast<QMoveEvent*>(e);
        for (UserMarkerSettingsDialog* dialog :
             {_NoteSettingsDialog, _TrendLineSettingsDialog, _VerticalLineSettingsDialog, _HorizontalLineSettingsDialog,
              _RectangleSettingsDialog, _FibonacciRetracementSettingsDialog, _FibonacciTimeZoneSettingsDialog})
            if (dialog)
                dialog->move(dialog->pos() + moved->pos() - moved->oldPos());
    }
    if (watched != nullptr && watched != canvas())
        return QwtPlot::eventFilter(watched, e);

    const bool dataPresent = _QuotationData && _QuotationData->size() > 0;
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        if (!dataPresent)
            return QwtPlot::eventFilter(watched, e);
        auto* mouse = static_cast<QMouseEvent*>(e);
        const QPoint pos = mouse->pos();
        if (mouse->button() == Qt::LeftButton) {
            if (isPickingTool(_Tool)) {
                UserMarker* selected = findSelectedMarker();
                if (selected) {
                    selected->setActiveCtrlPoint(-1);
                    selected->pickCtrlPoint(pos);
                    // A press away from the selected drawing, on the empty chart or another
                    // drawing, lets it go and closes its settings window; the press drags the
                    // chart as it does with nothing selected.
                    if (selected->getActiveCtrlPoint() < 0 && !selected->hitTest(pos)) {
                        deselectAllUserMarkers();
                        replot();
                        selected = nullptr;
                    }
                }
                if (selected) {
                    updateToolCursor(true);
                    _ActiveMarkers.push_back(selected);
                } else {
                    _Panning = true;
                    panAnchor = pos;
                    canvas()->setCursor(Qt::SizeAllCursor);
                }
            } else {
                updateToolCursor(true);
                const QPointF point = _Picker->invTransform(pos);
                switch (_Tool) {
                case 2: createVerticalLine(point); break;
                case 3: createHorizontalLine(point); break;
                case 4: createTrendLine(point); break;
                case 5: createFibonacciRetracement(point); break;
                case 6: createFibonacciTimeZone(point); break;
                case 7: createRectangle(point); break;
                case 8: createNote(point); break;
                case 9: createRuler(point); break;
                case 12: createArrowUp(point); break;
                case 13: createArrowDown(point); break;
                default: break;
                }
                if (_Tool != EraserTool) {
                    if (!_SelectedMarkers.empty())
                        deselectAllUserMarkers();
                    if (!_UserMarkers.empty()) {
                        _UserMarkers.back()->select();
                        _SelectedMarkers.push_back(_UserMarkers.back());
                    }
                    replot();
                }
            }
        }
        ApplicationStatus::instance()->setUserActivity();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!dataPresent)
            return QwtPlot::eventFilter(watched, e);
        auto* mouse = static_cast<QMouseEvent*>(e);
        updateToolCursor(false);
        if (isPickingTool(_Tool)) {
            _Panning = false;
            if (_ActiveMarkers.empty()) {
                showInformationAt(mouse->pos());
            } else {
                finishActiveMarkers(true);
            }
            if ((_Tool == EditTool || _Tool == CopyTool) && !_Locked)
                resetTool();
            replot();
        } else if (mouse->button() != Qt::LeftButton) {
        } else if (_Tool == EraserTool) {
            removeSelectedUserMarkers();
            if (!_Locked)
                resetTool();
            replot();
        } else {
            finishActiveMarkers(false);
            if (!_Locked)
                resetTool();
            replot();
        }
        _CopyDone = false;
        ApplicationStatus::instance()->setUserActivity();
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        if (_Tool == NoTool) {
            selectMarkerAt(static_cast<QMouseEvent*>(e)->pos(), true);
            replot();
        } else {
            SystemMessageBox::showAlone("Dazorez",
                                        "Masz aktualnie wybrane narzędzie, odznacz je, aby zaznaczyć obiekt na wykresie.",
                                        SystemMessageBoxContent::Icon::Information);
        }
        ApplicationStatus::instance()->setUserActivity();
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(e);
        const QPoint pos = mouse->pos();
        const bool leftHeld = mouse->buttons() & Qt::LeftButton;
        if (_Panning && leftHeld) {
            dragChart(pos);
        } else if (!_SelectedMarkers.empty() && _Tool == CopyTool && leftHeld && !_CopyDone) {
            copySelectedMarker();
            _CopyDone = true;
        } else if (_Tool == EditTool || _Tool == EraserTool || _Tool == CopyTool) {
            if (!_SelectedMarkers.empty())
                deselectAllUserMarkers();
            selectMarkerAt(pos, false);
        }
        if (leftHeld)
            moveDraggedMarkers(pos);
        else
            for (UserMarker* marker : _ActiveMarkers)
                marker->moveActiveCtrlPoint(_Picker->invTransform(pos));
        updateCursor(pos);
        ApplicationStatus::instance()->setUserActivity();
        return true;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Escape puts the tool down too, but not from a drawing's settings window (its keys come
        // without a watched object): there it closes the window, and a tool the lock keeps stays.
        if (key == Qt::Key_Space || (key == Qt::Key_Escape && watched != nullptr))
            resetTool();
        ApplicationStatus::instance()->setUserActivity();
        break;
    }
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        ApplicationStatus::instance()->setUserActivity();
        break;
    case QEvent::FocusOut:
        if (_Tool == NoTool) {
            _Panning = false;
            canvas()->setCursor(imageCursor("data/images/cursors/cursor.png"));
        }
        break;
    default:
        break;
    }
    return QwtPlot::eventFilter(watched, e);
}

void StockChart::dragChart(const QPoint& pos)
{
    const QPointF current = _Picker->invTransform(pos);
    const QPointF anchor = _Picker->invTransform(panAnchor);
    const float dx = static_cast<float>(current.x() - anchor.x());
    _XScroll += dx;
    if (_VerticalPanning && _YSpan != 0) {
        const float dy = static_cast<float>(current.y() - anchor.y());
        _YScroll = std::max(-100.0, std::min(100.0, -dy * 100.0 / _YSpan + _YScroll));
    }
    setXAxisRange(_XAxisRange, false);
    panAnchor = pos;
    const QPointF after = _Picker->invTransform(pos);
    notify(after.x(), after.y());
}

void StockChart::finishActiveMarkers(bool deleteStored)
{
    for (UserMarker* marker : std::vector<UserMarker*>(_ActiveMarkers)) {
        if (marker->isValid()) {
            storeMarker(marker);
            marker->setSelected(true);
            showUserMarkerSettings(marker);
            continue;
        }
        const size_t count = _SelectedMarkers.size();
        for (size_t i = 0; i < count && !_SelectedMarkers.empty(); ++i)
            discardMarker(_SelectedMarkers.back(), deleteStored);
    }
    _ActiveMarkers.clear();
}

void StockChart::storeMarker(UserMarker* marker)
{
    marker->storeInDatabase();
}

void StockChart::moveDraggedMarkers(const QPoint& canvasPoint)
{
    const QPointF point = _Picker->invTransform(canvasPoint);
    for (UserMarker* marker : _ActiveMarkers) {
        marker->moveActiveCtrlPoint(point);
        marker->setSelected(false);
    }
    if (_OpenSettingsDialog && !_ActiveMarkers.empty() && _ActiveMarkers.front()->getActiveCtrlPoint() >= 0)
        closeUserMarkerSettings();
}

UserMarker* StockChart::findSelectedMarker() const
{
    for (UserMarker* marker : _SelectedMarkers)
        if (marker->isSelected())
            return marker;
    return nullptr;
}

void StockChart::discardMarker(UserMarker* marker, bool fromDatabase)
{
    if (_OpenSettingsDialog && _OpenSettingsDialog->getUserMarker() == marker)
        closeUserMarkerSettings();
    if (fromDatabase && !marker->getDataBaseId().empty())
        QuotationDataServer::instance()->deleteUserMarker(marker->toRecord());
    for (std::vector<UserMarker*>* list : {&_UserMarkers, &_SelectedMarkers, &_ActiveMarkers})
        list->erase(std::remove(list->begin(), list->end(), marker), list->end());
    marker->detach();
    delete marker;
}

// ----- selection -----

void StockChart::selectMarkerAt(const QPoint& canvasPoint, bool openSettings)
{
    if (_UserMarkers.empty())
        return;
    auto unselect = [this](UserMarker* marker) {
        marker->deselect();
        _SelectedMarkers.erase(std::remove(_SelectedMarkers.begin(), _SelectedMarkers.end(), marker),
                               _SelectedMarkers.end());
    };
    // Every drawing lies on the chart's bar and price axes: their maps are worked out once.
    const QwtScaleMap xMap = canvasMap(QwtPlot::xBottom);
    const QwtScaleMap yMap = canvasMap(QwtPlot::yRight);
    const CanvasMaps maps(xMap, yMap);
    for (size_t i = 0; i < _UserMarkers.size(); ++i) {
        UserMarker* marker = _UserMarkers[i];
        const QwtPlotItem* item = marker->plotItem();
        const bool onChartAxes =
            item->plot() == this && item->xAxis() == QwtPlot::xBottom && item->yAxis() == QwtPlot::yRight;
        if (!marker->isSelected()
            && (onChartAxes ? marker->hitTestInMaps(canvasPoint, maps) : marker->hitTest(canvasPoint))) {
            marker->select();
            _SelectedMarkers.push_back(marker);
            if (openSettings)
                showUserMarkerSettings(marker);
            for (size_t j = i + 1; j < _UserMarkers.size(); ++j)
                unselect(_UserMarkers[j]);
            break;
        }
        unselect(marker);
    }
    if (_SelectedMarkers.empty())
        closeUserMarkerSettings();
}

void StockChart::letGoOfSelectedMarkers()
{
    if (_SelectedMarkers.empty() && !_OpenSettingsDialog)
        return;
    deselectAllUserMarkers();
    replot();
}

void StockChart::deselectAllUserMarkers()
{
    if (!_SelectedMarkers.empty()) {
        for (UserMarker* marker : _SelectedMarkers)
            marker->deselect();
        _SelectedMarkers.clear();
    }
    closeUserMarkerSettings();
}

// ----- creating -----

MarkerParametersPtr StockChart::getMarkerParameters(int styleKey)
{
    static std::map<int, MarkerParametersPtr> maps;
    MarkerParametersPtr& map = maps[styleKey];
    if (!map)
        map = std::make_shared<MarkerParameters>();
    return map;
}

UserMarker* StockChart::addNewMarker(UserMarker* marker)
{
    marker->attach(this);
    marker->setStockName(getStockName());
    marker->setStockTicker(getStockTicker());
    marker->setStockType(getStockType());
    marker->interval = _Interval;
    marker->plotItem()->setAxes(QwtPlot::xBottom, QwtPlot::yRight);
    return marker;
}

void StockChart::placeNewMarker(UserMarker* marker, const QPointF& point)
{
    if (marker->getCtrlPointNumber() == 1) {
        marker->selectCtrlPoint(0);
        marker->moveActiveCtrlPoint(point);
    } else {
        marker->moveActiveCtrlPoint(point);
        marker->selectCtrlPoint(2);
    }
    marker->setSelected(false);
    _UserMarkers.push_back(marker);
    _ActiveMarkers.push_back(marker);
}

void StockChart::createVerticalLine(const QPointF& point)
{
    if (_QuotationData)
        placeNewMarker(addNewMarker(new VerticalLine(_QuotationData, getMarkerParameters(2))), point);
}

void StockChart::createHorizontalLine(const QPointF& point)
{
    if (_QuotationData)
        placeNewMarker(addNewMarker(new HorizontalLine(_QuotationData, getMarkerParameters(1))), point);
}

void StockChart::createTrendLine(const QPointF& point)
{
    if (_QuotationData)
        placeNewMarker(addNewMarker(new TrendLine(_QuotationData, getMarkerParameters(3))), point);
}

void StockChart::createFibonacciRetracement(const QPointF& point)
{
    if (!_QuotationData)
        return;
    auto* marker = new FibonacciRetracement(_QuotationData, getMarkerParameters(4));
    addNewMarker(marker);
    marker->setPen(fibonacciPen());
    placeNewMarker(marker, point);
}

void StockChart::createFibonacciTimeZone(const QPointF& point)
{
    if (!_QuotationData)
        return;
    auto* marker = new FibonacciTimeZone(_QuotationData, getMarkerParameters(5));
    addNewMarker(marker);
    marker->setPen(fibonacciPen());
    placeNewMarker(marker, point);
}

void StockChart::createRectangle(const QPointF& point)
{
    if (_QuotationData)
        placeNewMarker(addNewMarker(new Rectangle(_QuotationData, getMarkerParameters(6))), point);
}

void StockChart::createNote(const QPointF& point)
{
    if (!_QuotationData)
        return;
    auto* marker = new Note(_QuotationData, getMarkerParameters(7));
    addNewMarker(marker);
    marker->setText("Twoja notatka");
    placeNewMarker(marker, point);
}

void StockChart::createRuler(const QPointF& point)
{
    if (!_QuotationData)
        return;
    auto* marker = new Ruler(_QuotationData);
    addNewMarker(marker);
    marker->setPen(rulerPen());
    placeNewMarker(marker, point);
}

void StockChart::createArrowUp(const QPointF& point)
{
    if (!_QuotationData)
        return;
    auto* marker = new Arrow(_QuotationData);
    addNewMarker(marker);
    marker->setDirection(0);
    marker->setColor(0);
    placeNewMarker(marker, point);
}

void StockChart::createArrowDown(const QPointF& point)
{
    if (!_QuotationData)
        return;
    auto* marker = new Arrow(_QuotationData);
    addNewMarker(marker);
    marker->setDirection(1);
    marker->setColor(1);
    placeNewMarker(marker, point);
}

void StockChart::copySelectedMarker()
{
    if (_SelectedMarkers.empty() || _SelectedMarkers.back()->getActiveCtrlPoint() == -1)
        return;
    UserMarker* copy = _SelectedMarkers.back()->clone();
    storeMarker(copy);
    for (UserMarker* marker : _SelectedMarkers)
        marker->deselect();
    _SelectedMarkers.clear();
    _ActiveMarkers.clear();
    _UserMarkers.push_back(copy);
    _ActiveMarkers.push_back(copy);
    _SelectedMarkers.push_back(copy);
    copy->attach(this);
}

// ----- deleting and showing -----

void StockChart::removeLastUserMarker()
{
    if (!_ActiveMarkers.empty() || _UserMarkers.empty())
        return;
    discardMarker(_UserMarkers.back(), true);
}

void StockChart::removeAllUserMarkers()
{
    if (!_ActiveMarkers.empty() || _UserMarkers.empty())
        return;
    const size_t count = _UserMarkers.size();
    for (size_t i = 0; i < count; ++i) {
        closeUserMarkerSettings();
        discardMarker(_UserMarkers.back(), true);
    }
    _SelectedMarkers.clear();
}

void StockChart::removeSelectedUserMarkers()
{
    if (!_ActiveMarkers.empty() || _SelectedMarkers.empty())
        return;
    const size_t count = _SelectedMarkers.size();
    for (size_t i = 0; i < count && !_SelectedMarkers.empty(); ++i)
        discardMarker(_SelectedMarkers.back(), true);
}

void StockChart::setUserMarkersVisible(bool visible)
{
    _UserMarkersVisible = visible;
    closeUserMarkerSettings();
    for (UserMarker* marker : _UserMarkers)
        marker->plotItem()->setVisible(visible);
    replot();
}

// ----- stored drawings -----

void StockChart::clearUserMarkerObjects()
{
    closeUserMarkerSettings();
    for (UserMarker* marker : _UserMarkers)
        delete marker;
    _UserMarkers.clear();
    _ActiveMarkers.clear();
    _SelectedMarkers.clear();
}

void StockChart::loadUserMarkers()
{
    const std::string name = getStockName();
    if (name.empty())
        return;
    clearUserMarkerObjects();
    updateAxes();
    const DataTablePtr rows =
        QuotationDataServer::instance()->getUserMarkers(name, getStockTicker(), getStockType(), _Interval);
    for (int i = 0; i < rows->size(); ++i) {
        const DataRow& row = *rows->row(i);
        if (storedKind(row["type"]))
            loadMarker(row["type"], row["id"]);
    }
    setUserMarkersVisible(_UserMarkersVisible);
    replot();
}

void StockChart::loadVerticalLine(const std::string& id) { loadMarker("vline", id); }
void StockChart::loadHorizontalLine(const std::string& id) { loadMarker("hline", id); }
void StockChart::loadTrendLine(const std::string& id) { loadMarker("trend", id); }
void StockChart::loadFibonacciRetracement(const std::string& id) { loadMarker("fibo_ret", id); }
void StockChart::loadFibonacciTimeZone(const std::string& id) { loadMarker("fibo_tz", id); }
void StockChart::loadRectangle(const std::string& id) { loadMarker("rect", id); }
void StockChart::loadNote(const std::string& id) { loadMarker("note", id); }
void StockChart::loadRuler(const std::string& id) { loadMarker("ruler", id); }
void StockChart::loadArrow(const std::string& id) { loadMarker("arrow", id); }

void StockChart::loadMarker(const std::string& key, const std::string& id)
{
    const StoredKind& kind = *storedKind(key);
    const std::shared_ptr<QuotationDataServer> server = QuotationDataServer::instance();
    const DataTablePtr rows = readUserMarkerRows(server->getUserMarkerControlPoints(id), _Interval);

    // A drawing with points that cannot be placed (a wrong count, or a point that is no number,
    // as drawings also come from imported files) is left out and noted in the log.
    auto skip = [&] {
        std::string name = _ShareName;
        if (kind.nameByType) {
            const InstrumentKind* shown = shownKind();
            if (shown && (shown->id() == InstrumentKind::Etfs || shown->id() == InstrumentKind::Futures))
                return;
            name = getStockName();
        }
        LogManager::instance()->addEntry(name + kind.message, LogManager::GeneralEntry);
    };
    if (rows->size() != kind.storedPoints) {
        skip();
        return;
    }
    std::vector<QPointF> points;
    try {
        for (int i = 0; i < rows->size(); ++i)
            points.emplace_back(boost::lexical_cast<double>((*rows->row(i))["x"]),
                                boost::lexical_cast<double>((*rows->row(i))["y"]));
    } catch (const boost::bad_lexical_cast&) {
        skip();
        return;
    }
    if (!_QuotationData)
        return;

    UserMarker* marker =
        addNewMarker(makeMarker(key, _QuotationData, kind.styleKey ? getMarkerParameters(kind.styleKey) : nullptr));
    if (auto* line = dynamic_cast<VerticalLine*>(marker))
        line->QwtPlotMarker::setLinePen(defaultLinePen());
    else if (auto* line = dynamic_cast<HorizontalLine*>(marker))
        line->QwtPlotMarker::setLinePen(defaultLinePen());
    else if (auto* ruler = dynamic_cast<Ruler*>(marker))
        ruler->setPen(rulerPen());
    else if (dynamic_cast<FibonacciRetracement*>(marker) || dynamic_cast<FibonacciTimeZone*>(marker))
        static_cast<TrendLine*>(marker)->setPen(fibonacciPen());
    else if (key == "trend")
        static_cast<TrendLine*>(marker)->setPen(defaultLinePen());

    std::map<std::string, std::string> stored;
    const DataTablePtr parameters = server->getUserMarkerParameters(id);
    for (int i = 0; i < parameters->size(); ++i)
        stored.emplace((*parameters->row(i))["name"], (*parameters->row(i))["value"]);
    for (int i = 0; i < marker->getParamNumber(); ++i) {
        const std::string name = marker->getParamName(i);
        marker->setParam(name, storedParameter(marker->getType(), name, stored));
    }
    marker->plotItem()->setAxes(QwtPlot::xBottom, QwtPlot::yRight);

    if (points.size() == 1) {
        marker->selectCtrlPoint(0);
        marker->moveActiveCtrlPoint(points[0]);
        marker->setSelected(false);
    } else {
        marker->setCtrlPoint(0, points[0]);
        marker->setCtrlPoint(2, points[1]);
        marker->setCtrlPoint(1, QPointF((points[0].x() + points[1].x()) * 0.5, (points[0].y() + points[1].y()) * 0.5));
    }
    marker->setDataBaseId(id);
    _UserMarkers.push_back(marker);
}

std::string StockChart::firstEodDate() const
{
    const std::shared_ptr<QuotationDataServer> server = QuotationDataServer::instance();
    const InstrumentKind* kind = shownKind();
    const std::string date = kind ? kind->firstEodDate(*server, getStockName(), _Ticker) : std::string();
    return date.empty() ? "1989-01-01" : date;
}

DataTablePtr StockChart::readUserMarkerRows(const DataTablePtr& points, int interval)
{
    auto result = std::make_shared<DataTable>();
    const int n = _QuotationData ? _QuotationData->size() : 0;
    const QDate first = dayFromText(interval == -1 ? std::string() : firstEodDate());
    for (int i = 0; i < points->size(); ++i) {
        const DataRow& point = *points->row(i);
        DataRow* row = result->addRow();
        (*row)["x"] = std::string();
        (*row)["y"] = point["y"];
        const std::string stored = point["x"];
        if (interval == -1) {
            (*row)["x"] = barIndexOfDate(stored);
            continue;
        }
        if (!_QuotationData)
            continue;
        const QDate d = dayFromText(stored);
        if (!d.isValid())
            continue;
        int index = n;
        if (interval == -2) {
            const bool beyond = n > 0 && QString(_QuotationData->dateText(n - 1)) < isoDate(d);
            if (!beyond) {
                const QDate friday = d.addDays(5 - weekdayFromSunday(d));
                index = _QuotationData->indexOfDate(isoDate(friday).toStdString());
                if (index < 0)
                    index = n - 1;
            }
        } else {
            index = std::max(d.year() - first.year() - 1, 0) * 12 + (d.month() - first.month())
                    + (d.year() != first.year() ? 12 : 0);
        }
        if (index < n) {
            (*row)["x"] = std::to_string(index);
            continue;
        }
        const QDate end = interval == -2 ? d.addDays(5 - weekdayFromSunday(d)) : QDate(d.year(), d.month(), d.daysInMonth());
        (*row)["x"] = std::to_string(n + _QuotationData->indexOfExtendedDate(isoDate(end).toStdString()));
    }
    return result;
}

std::string StockChart::barIndexOfDate(const std::string& date)
{
    const std::shared_ptr<QuotationDataServer> server = QuotationDataServer::instance();
    const std::string name = getStockName();
    const InstrumentKind* kind = shownKind();
    const std::string k = server->getEodBarIndex(date, name, getStockTicker(), getStockType());
    const bool session = _IncludeQuotation && _HasSessionQuotation;
    const int n = kind ? kind->eodBarCount(*server, name, _Ticker, session) : 0;
    const bool loaded = _QuotationData && _QuotationData->size() > 0;
    int position = k.empty() ? n : std::stoi(k);
    if (session && loaded && date != _QuotationData->dateText(_QuotationData->size() - 1))
        ++position;
    if (position < n)
        return k;
    // Past the stored bars: among the future dates the series keeps; without a series, the
    // first place past them.
    return std::to_string(n + (loaded ? _QuotationData->indexOfExtendedDate(date) : 0));
}

} // namespace Charts
} // namespace Dazorez
