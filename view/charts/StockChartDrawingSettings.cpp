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
#include <QMargins>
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

// How many pixels of the rectangle differ between the two pictures.
int differingPixels(const QImage& one, const QImage& other, const QRect& area)
{
    const QRect inside = area.intersected(one.rect()).intersected(other.rect());
    int differing = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(one.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(other.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x)
            differing += a[x] != b[x] ? 1 : 0;
    }
    return differing;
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

namespace {

// The frame the window manager puts around a window: known once the window has been shown; until
// then, that of the main window, or else a title bar of the style's height.
QMargins windowFrame(const QWidget& window, const QWidget& mainWindow)
{
    for (const QWidget* framed : {&window, &mainWindow}) {
        const QRect inner = framed->geometry();
        const QRect outer = framed->frameGeometry();
        if (inner != outer)
            return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                            outer.bottom() - inner.bottom());
    }
    return QMargins(0, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window), 0, 0);
}

} // namespace

// The read-outs stand in two rows along the canvas's top, the bar's prices on the left and the
// overlays' values under them, their lengths changing with the cursor: the window, its frame
// included, keeps below both rows. Of the canvas's corners below them and at its bottom, the first
// that holds none of the drawing's pixels takes the window: top left, where the window stood
// before, top right, bottom left, bottom right; where the drawing reaches into every corner, the
// corner that hides least of it. A canvas too small for the window leaves it where it was.
void StockChart::placeSettingsWindow(QWidget& window, UserMarker& marker)
{
    const QMargins frame = windowFrame(window, *this->window());
    const QSize inner(std::max(window.width(), window.minimumWidth()), window.height());
    const QSize size = inner.grownBy(frame);
    const QRect area = canvas()->contentsRect();
    const int row = QFontMetrics(canvas()->font()).height() + 2 * _InfoMarker->spacing();
    const int top = area.top() + 2 * row + SettingsWindowGap;
    const int bottom = area.bottom() - SettingsWindowGap - size.height() + 1;
    const int left = area.left() + SettingsWindowGap;
    const int right = area.right() - SettingsWindowGap - size.width() + 1;
    if (bottom < top || right < left)
        return;
    // The drawing's pixels: where the canvas's picture with it differs from the one without it.
    // Its labels make way for what was drawn before them, and what is drawn after them for them.
    QwtScaleMap maps[axisCnt];
    for (int axis = 0; axis < axisCnt; ++axis)
        maps[axis] = canvasMap(axis);
    const auto picture = [this, &maps] {
        QImage image(canvas()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(canvas()->font());
        drawItems(&painter, QRectF(canvas()->contentsRect()), maps);
        return image;
    };
    const LabelLayout shown = _LabelLayout;
    QwtPlotItem& item = *marker.plotItem();
    const bool visible = item.isVisible();
    const QImage with = picture();
    item.setVisible(false);
    const QImage without = picture();
    item.setVisible(visible);
    _LabelLayout = shown;
    const QPoint corners[] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    QPoint chosen = corners[0];
    int least = -1;
    for (const QPoint& corner : corners) {
        const int covered = differingPixels(
            with, without,
            QRect(corner, size).adjusted(-SettingsWindowGap, -SettingsWindowGap, SettingsWindowGap, SettingsWindowGap));
        if (least < 0 || covered < least) {
            least = covered;
            chosen = corner;
        }
        if (covered == 0)
            break;
    }
    // A move places a window's frame until the window has been made on the screen and its inside
    // after that; the inside is placed the same way every time.
    window.setGeometry(QRect(canvas()->mapToGlobal(chosen) + QPoint(frame.left(), frame.top()), inner));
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
