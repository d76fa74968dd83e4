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

template <class Dialog>
void StockChart::showSettings(UserMarkerSettingsDialog*& dialog, UserMarker* marker, bool withChart)
{
    closeUserMarkerSettings();
    if (!dialog) {
        dialog = new Dialog(window(), Qt::Tool);
        dialog->move(mapToGlobal(pos()) + QPoint(0, 22));
        window()->installEventFilter(this);
    }
    if (withChart)
        dialog->setStockChart(this);
    dialog->setUserMarker(marker);
    dialog->show();
    dialog->raise();
    _OpenSettingsDialog = dialog;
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
