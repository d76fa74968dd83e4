#include "view/MainWindow.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "platform/SystemMessageBox.h"
#include "view/charts/ChartCursorWiring.h"
#include "view/charts/StockChart.h"
#include "view/charts/usermarkers/UserMarkerSettingsDialog.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/menutabs/QuickSearchTaLineEdit.h"
#include "view/widgets/ChartWidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTabWidget>

// The window's keys and the application-wide event filter: typing starts a search on the pages
// that have one, and the technical-analysis page turns a few keys into drawing operations.

namespace Dazorez {

namespace {

std::string currentPageName(const QTabWidget* tabs)
{
    const QWidget* page = tabs->currentWidget();
    return page ? page->objectName().toStdString() : std::string();
}

bool onlyShiftHeld(const QKeyEvent* e)
{
    return (e->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier;
}

} // namespace

void MainWindow::watchMovesOffCharts()
{
    if (_WatchingMovesOffCharts)
        return;
    qApp->installEventFilter(this);
    _WatchingMovesOffCharts = true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e)
{
    // Installed application-wide from a move over the charts to the first move off them, so that
    // an idle program's timer events do not pass here; while it is, every event of the program
    // does, and anything but a mouse move leaves at once.
    if (e->type() == QEvent::MouseMove) {
        const QPoint global = static_cast<QMouseEvent*>(e)->globalPos();
        // Off the chart area the read-outs would keep showing the last bar touched, and the
        // cross-hair would stay where the mouse left it.
        if (!tab->rect().contains(tab->mapFromGlobal(global))) {
            Charts::dropChartCursors(*shareTaChart, *shareVolumeChart,
                                     {shareIndicatorsChart1, shareIndicatorsChart2, shareIndicatorsChart3,
                                      shareIndicatorsChart4, shareIndicatorsChart5, shareIndicatorsChart6});
            qApp->removeEventFilter(this);
            _WatchingMovesOffCharts = false;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void MainWindow::redirectToSearchField(QLineEdit* field, QKeyEvent* e)
{
    // A key the field leaves (Escape, an arrow up) comes back up to this window. While another
    // window is active (a drawing's settings window handing its keys to the chart) the field
    // cannot take the focus, and the key would be handed to it again and again.
    static bool redirecting = false;
    if (redirecting)
        return;
    const QScopedValueRollback<bool> once(redirecting, true);
    field->setFocus(Qt::OtherFocusReason);
    QApplication::sendEvent(field, e);
}

void MainWindow::keyPressEvent(QKeyEvent* e)
{
    const std::string page = currentPageName(optionsTabWidget);
    const int key = e->key();
    if (page == "optionsTaTab") {
        const bool searching = quickSearchTaTextLineEdit->hasFocus();
        if (key == Qt::Key_Delete) {
            if (shareTaChart->getSelectedMarkerCount() > 0) {
                shareTaChart->removeSelectedUserMarkers();
                shareTaChart->replot();
            } else if (shareTaChart->getUserMarkerCount() > 0
                       && askDialogQuestion("Czy na pewno chcesz usunąć wszystkie narysowane przez ciebie obiekty z wykresu?")) {
                shareTaChart->removeAllUserMarkers();
                shareTaChart->replot();
            }
        } else if (key == Qt::Key_Backspace && !searching) {
            shareTaChart->removeLastUserMarker();
            shareTaChart->replot();
        } else if ((key == Qt::Key_Space && !searching) || key == Qt::Key_Escape) {
            // Escape puts the chosen drawing tool down wherever the focus is on the page, the
            // quick search included (it types nothing there); in a drawing's settings window, whose
            // keys come here through the chart, it only closes the window, and a tool the lock
            // keeps stays for the next drawing.
            const QWidget* strip = shareTaChart->openSettingsDialog();
            const bool inStrip = strip && strip->isVisible() && QApplication::activeWindow() == strip;
            if (key == Qt::Key_Space || !inStrip)
                shareTaChart->resetTool();
        } else if (!searching && onlyShiftHeld(e) && key != Qt::Key_Shift && key != Qt::Key_Plus
                   && key != Qt::Key_Minus && key != Qt::Key_Return) {
            redirectToSearchField(quickSearchTaTextLineEdit, e);
        }
    } else if (page == "optionsQuotationsTab") {
        if (!quotationsTabWidget->hasFocus() && key != Qt::Key_Shift && onlyShiftHeld(e))
            redirectToSearchField(quickSearchTextLineEdit, e);
    } else if (page == "optionsInformationTab") {
        if (!quickSearchInformationTextLineEdit->hasFocus() && key != Qt::Key_Shift && onlyShiftHeld(e))
            redirectToSearchField(quickSearchInformationTextLineEdit, e);
    }
}

void MainWindow::focusQuickSearch()
{
    const std::string page = currentPageName(optionsTabWidget);
    QLineEdit* field = page == "optionsTaTab"           ? static_cast<QLineEdit*>(quickSearchTaTextLineEdit)
                       : page == "optionsQuotationsTab" ? quickSearchTextLineEdit
                                                        : nullptr;
    if (field && !field->hasFocus())
        field->setFocus(Qt::OtherFocusReason);
}

void MainWindow::undoTaOperation()
{
    if (currentPageName(optionsTabWidget) != "optionsTaTab")
        return;
    shareTaChart->removeLastUserMarker();
    shareTaChart->replot();
}

void MainWindow::clearSet()
{
    // The tab shows the name with every "&" doubled; halving the pairs gives the name back.
    const QString displayName =
        quotationSetsTabWidget->tabText(quotationSetsTabWidget->currentIndex()).replace(QStringLiteral("&&"), QStringLiteral("&"));
    if (!askDialogQuestion("Czy na pewno chcesz usunąć wszystkie spółki z koszyka: \"" + displayName.toStdString() + "\"?"))
        return;
    database()->clearSet(database()->setNameByDisplayName(displayName.toStdString()));
}

} // namespace Dazorez
