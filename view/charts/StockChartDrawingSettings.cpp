// The price chart's drawing settings windows, one per kind, and the news list of a day's icons.

#include "view/charts/StockChart.h"

#include "controller/InstrumentKind.h"
#include "model/InformationSet.h"
#include "model/Stock.h"
#include "model/StockList.h"
#include "model/UserMarkerRecord.h"
#include "view/charts/InformationItem.h"
#include "view/charts/usermarkers/DrawingTools.h"
#include "view/charts/usermarkers/UserMarkerSettingsDialog.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/dialogs/InformationListDialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStyle>

#include <qwt_plot_canvas.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_map.h>

#include <algorithm>

namespace Dazorez {
namespace Charts {

void StockChart::showUserMarkerSettings(UserMarker* marker)
{
    switch (marker->getType()) {
    case UserMarkerRecord::Note: showNoteSettings(marker); break;
    case UserMarkerRecord::TrendLine: showTrendLineSettings(marker); break;
    case UserMarkerRecord::VerticalLine: showVerticalLineSettings(marker); break;
    case UserMarkerRecord::HorizontalLine: showHorizontalLineSettings(marker); break;
    case UserMarkerRecord::Rectangle: showRectangleSettings(marker); break;
    case UserMarkerRecord::FibonacciRetracement: showFibonacciRetracementSettings(marker); break;
    case UserMarkerRecord::FibonacciTimeZone: showFibonacciTimeZoneSettings(marker); break;
    default: closeUserMarkerSettings(); return;
    }
    QApplication::setActiveWindow(_OpenSettingsDialog);
    if (auto* note = dynamic_cast<NoteSettingsDialog*>(_OpenSettingsDialog))
        note->focusText();
    else
        _OpenSettingsDialog->setFocus();
}

namespace {

// The room kept between a settings window and the canvas's edges, the read-outs and the drawing.
const int SettingsWindowGap = 4;

// The drawing's pixels, as it draws itself over the canvas.
QImage drawingPixels(const UserMarker& marker, const QwtPlot& plot, const QSize& canvasSize)
{
    QImage pixels(canvasSize, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::transparent);
    const QwtPlotItem* item = marker.plotItem();
    if (!item->isVisible())
        return pixels;
    QPainter painter(&pixels);
    painter.setFont(plot.canvas()->font());
    item->draw(&painter, plot.canvasMap(item->xAxis()), plot.canvasMap(item->yAxis()),
               QRectF(QPointF(0, 0), QSizeF(canvasSize)));
    return pixels;
}

// How many of the drawing's pixels lie within the rectangle.
int coveredPixels(const QImage& pixels, const QRect& area)
{
    const QRect inside = area.intersected(pixels.rect());
    int covered = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x)
            covered += qAlpha(line[x]) != 0 ? 1 : 0;
    }
    return covered;
}

} // namespace

template <class Dialog>
void StockChart::showSettings(UserMarkerSettingsDialog*& dialog, UserMarker* marker, bool withChart)
{
    closeUserMarkerSettings();
    if (!dialog) {
        dialog = new Dialog(window(), Qt::Tool);
        dialog->widenToTitle();
        dialog->move(mapToGlobal(pos()) + QPoint(0, 22));
        window()->installEventFilter(this);
    }
    if (withChart)
        dialog->setStockChart(this);
    dialog->setUserMarker(marker);
    placeSettingsWindow(*dialog, *marker);
    dialog->show();
    dialog->raise();
    _OpenSettingsDialog = dialog;
}

// The read-outs stand in two rows along the canvas's top, the bar's prices on the left and the
// overlays' values under them, their lengths changing with the cursor: the window keeps below
// both rows. Of the
// canvas's corners below them and at its bottom, the first that holds none of the drawing's
// pixels takes the window: top left, where the window stood before, top right, bottom left,
// bottom right; where the drawing reaches into every corner, the corner that hides least of it.
// A canvas too small for the window leaves it where it was.
void StockChart::placeSettingsWindow(QWidget& window, const UserMarker& marker)
{
    QSize size = window.frameGeometry().size();
    // Until it has been shown, a window knows nothing of the title bar the window manager adds.
    if (size == window.size()) {
        size.setWidth(std::max(size.width(), window.minimumWidth()));
        size.rheight() += window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    }
    const QRect area = canvas()->contentsRect();
    const int row = QFontMetrics(canvas()->font()).height() + 2 * _InfoMarker->spacing();
    const int top = area.top() + 2 * row + SettingsWindowGap;
    const int bottom = area.bottom() - SettingsWindowGap - size.height() + 1;
    const int left = area.left() + SettingsWindowGap;
    const int right = area.right() - SettingsWindowGap - size.width() + 1;
    if (bottom < top || right < left)
        return;
    // Drawn alone, the drawing's labels take the places they prefer, not those its last
    // picture left them beside its own.
    const LabelLayout picture = _LabelLayout;
    _LabelLayout.clear();
    const QImage pixels = drawingPixels(marker, *this, canvas()->size());
    _LabelLayout = picture;
    const QPoint corners[] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    QPoint chosen = corners[0];
    int least = -1;
    for (const QPoint& corner : corners) {
        const int covered = coveredPixels(
            pixels, QRect(corner, size).adjusted(-SettingsWindowGap, -SettingsWindowGap, SettingsWindowGap,
                                                 SettingsWindowGap));
        if (least < 0 || covered < least) {
            least = covered;
            chosen = corner;
        }
        if (covered == 0)
            break;
    }
    window.move(canvas()->mapToGlobal(chosen));
}

void StockChart::showNoteSettings(UserMarker* marker)
{
    showSettings<NoteSettingsDialog>(_NoteSettingsDialog, marker, false);
}

void StockChart::showTrendLineSettings(UserMarker* marker)
{
    showSettings<TrendLineSettingsDialog>(_TrendLineSettingsDialog, marker, true);
}

void StockChart::showVerticalLineSettings(UserMarker* marker)
{
    showSettings<VerticalLineSettingsDialog>(_VerticalLineSettingsDialog, marker, true);
}

void StockChart::showHorizontalLineSettings(UserMarker* marker)
{
    showSettings<HorizontalLineSettingsDialog>(_HorizontalLineSettingsDialog, marker, true);
}

void StockChart::showRectangleSettings(UserMarker* marker)
{
    showSettings<RectangleSettingsDialog>(_RectangleSettingsDialog, marker, true);
}

void StockChart::showFibonacciRetracementSettings(UserMarker* marker)
{
    showSettings<FibonacciRetracementSettingsDialog>(_FibonacciRetracementSettingsDialog, marker, true);
}

void StockChart::showFibonacciTimeZoneSettings(UserMarker* marker)
{
    showSettings<FibonacciTimeZoneSettingsDialog>(_FibonacciTimeZoneSettingsDialog, marker, true);
}

void StockChart::showSelectedMarkerSettings()
{
    if (!_SelectedMarkers.empty())
        showUserMarkerSettings(_SelectedMarkers.back());
}

void StockChart::closeUserMarkerSettings()
{
    if (!_OpenSettingsDialog)
        return;
    UserMarkerSettingsDialog* dialog = _OpenSettingsDialog;
    _OpenSettingsDialog = nullptr;
    if (UserMarker* marker = dialog->getUserMarker())
        storeMarker(marker);
    dialog->setStockChart(nullptr);
    dialog->close();
    dialog->setUserMarker(nullptr);
}

void StockChart::showInformationAt(const QPoint& canvasPoint)
{
    const InstrumentKind* kind = shownKind();
    if (!_InformationItem->isVisible() || !kind || !kind->hasCompanyNews())
        return;
    std::vector<std::string> dates;
    for (const QString& date : _InformationItem->datesAt(canvasPoint))
        dates.push_back(date.toStdString());
    showInformationList(dates);
}

void StockChart::showInformationList(const std::vector<std::string>& dates)
{
    if (dates.empty())
        return;
    if (!_InformationListDialog)
        _InformationListDialog = new InformationListDialog(this, Qt::FramelessWindowHint);
    std::vector<std::shared_ptr<InformationSet::DayItems>> days;
    const std::string& name = _ShareName.empty() ? _NcShareName : _ShareName;
    const StockPtr stock = StockList::instance()->getStock(name, _Ticker, getStockType());
    if (const std::shared_ptr<InformationSet> news = stock ? stock->getInformationSet() : nullptr) {
        std::vector<std::string> sorted = dates;
        std::sort(sorted.begin(), sorted.end());
        for (const std::string& date : sorted)
            if (std::shared_ptr<InformationSet::DayItems> day = news->getInformation(date))
                days.push_back(std::move(day));
    }
    _InformationListDialog->addInformation(days);
    _InformationListDialog->setModal(true);
    _InformationListDialog->showList();
    // A single item's page has closed the list again by now.
    if (_InformationListDialog->isVisible())
        showInFront(*_InformationListDialog);
}

} // namespace Charts
} // namespace Dazorez
