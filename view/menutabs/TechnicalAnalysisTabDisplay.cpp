#include "view/menutabs/TechnicalAnalysisTab.h"

#include "model/Workspace.h"
#include "utilities/ApplicationStatus.h"
#include "view/MainWindow.h"
#include "view/charts/IndicatorChart.h"
#include "view/charts/StockChart.h"
#include "view/charts/VolumeChart.h"

#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <functional>

// How the price chart is drawn: plot type, scale, right margin, Ichimoku periods, and the
// collapsing right-hand menu.

namespace Dazorez {

namespace {

// A period is a base-10 integer of at least 2.
bool readPeriod(const QLineEdit* edit, int& value)
{
    bool ok = false;
    value = edit->text().toInt(&ok, 10);
    return ok && value >= 2;
}

constexpr int CollapsedRightMenuWidth = 27;
constexpr int ExpandedRightMenuWidth = 198;
// The expanded panel's contents with their scroll bar, as the form has them.
constexpr int ExpandedContentsWidth = 195;

// Calls its function whenever the watched widget's layout is to be worked out again, after the
// sizes its children ask for have changed.
class LayoutWatch : public QObject
{
public:
    LayoutWatch(QWidget& watched, std::function<void()> changed) : QObject(&watched), _Changed(std::move(changed))
    {
        watched.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            _Changed();
        return false;
    }

private:
    std::function<void()> _Changed;
};

} // namespace

void TechnicalAnalysisTab::connectDisplayControls()
{
    MainWindow& w = *_MainWindow;
    connect(w.taLinePlotPushButton, &QPushButton::toggled, this, &TechnicalAnalysisTab::linePlotToggled);
    connect(w.taCandlestickPlotPushButton, &QPushButton::toggled, this, &TechnicalAnalysisTab::candlestickPlotToggled);
    connect(w.taOhlcPlotPushButton, &QPushButton::toggled, this, &TechnicalAnalysisTab::ohlcPlotToggled);
    connect(w.linearScalePushButton, &QPushButton::toggled, this, &TechnicalAnalysisTab::linearScaleToggled);
    connect(w.logScalePushButton, &QPushButton::toggled, this, &TechnicalAnalysisTab::logScaleToggled);
    connect(w.percentageScalePushButton, &QPushButton::toggled, this, &TechnicalAnalysisTab::percentageScaleToggled);
    connect(w.rightMarginPushButton, &QPushButton::toggled, this, &TechnicalAnalysisTab::setRightMargin);
    connect(w.ichimokuParam1LineEdit, &QLineEdit::editingFinished, this,
            qOverload<>(&TechnicalAnalysisTab::ichimokuParam1Changed));
    connect(w.ichimokuParam2LineEdit, &QLineEdit::editingFinished, this,
            qOverload<>(&TechnicalAnalysisTab::ichimokuParam2Changed));
    connect(w.ichimokuParam3LineEdit, &QLineEdit::editingFinished, this,
            qOverload<>(&TechnicalAnalysisTab::ichimokuParam3Changed));
    connect(w.minimizeRightMenuPushButton, &QPushButton::clicked, this, &TechnicalAnalysisTab::minimizeRightMenu);
    connect(w.maximizeRightMenuPushButton, &QPushButton::clicked, this, &TechnicalAnalysisTab::maximizeRightMenu);
}

void TechnicalAnalysisTab::setPlotType(int type, const char* name)
{
    Charts::StockChart& chart = *_MainWindow->shareTaChart;
    chart.setPlotType(type);
    chart.replot();
    ApplicationStatus::instance()->setUserActivity();
    _Workspace->setParam("ta_plot_type", name);
}

// The button losing the check in its group reports too: only the newly checked one acts.
void TechnicalAnalysisTab::linePlotToggled(bool isChecked)
{
    if (isChecked)
        setPlotType(0, "line");
}

void TechnicalAnalysisTab::candlestickPlotToggled(bool isChecked)
{
    if (isChecked)
        setPlotType(1, "candlesticks");
}

void TechnicalAnalysisTab::ohlcPlotToggled(bool isChecked)
{
    if (isChecked)
        setPlotType(2, "ohlc");
}

void TechnicalAnalysisTab::linearScaleToggled(bool isChecked)
{
    if (!isChecked)
        return;
    _MainWindow->shareTaChart->setLinearScale();
    _Workspace->setParam("ta_scale_type", "linear");
}

void TechnicalAnalysisTab::logScaleToggled(bool isChecked)
{
    if (!isChecked)
        return;
    _MainWindow->shareTaChart->setLogScale();
    _Workspace->setParam("ta_scale_type", "log");
}

void TechnicalAnalysisTab::percentageScaleToggled(bool isChecked)
{
    if (!isChecked)
        return;
    _MainWindow->shareTaChart->setPercentageScale();
    _Workspace->setParam("ta_scale_type", "percent");
}

void TechnicalAnalysisTab::setRightMargin(bool rightMargin)
{
    MainWindow& w = *_MainWindow;
    w.shareTaChart->setRightMargin(rightMargin);
    w.shareVolumeChart->setRightMargin(rightMargin);
    for (int index = 0; index < 6; ++index)
        getIndicatorChart(index)->setRightMargin(rightMargin);
    w.setTaXAxisRange(true, true);
    ApplicationStatus::instance()->setUserActivity();
    _Workspace->setParam("ta_show_right_margin", rightMargin);
}

void TechnicalAnalysisTab::showHideTakeProfit(bool checked)
{
    _MainWindow->shareTaChart->setTakeProfitVisible(checked);
}

void TechnicalAnalysisTab::showHideStopLoss(bool checked)
{
    _MainWindow->shareTaChart->setStopLossVisible(checked);
}

void TechnicalAnalysisTab::showHidePriceRibbon(bool checked)
{
    _MainWindow->shareTaChart->setPriceRibbonVisible(checked);
}

void TechnicalAnalysisTab::showHidePortfolioTransactions(bool checked)
{
    _MainWindow->shareTaChart->setPortfolioTransactionsVisible(checked);
}

void TechnicalAnalysisTab::ichimokuParamChanged(int n, bool replot)
{
    MainWindow& w = *_MainWindow;
    QLineEdit* const edits[] = {w.ichimokuParam1LineEdit, w.ichimokuParam2LineEdit, w.ichimokuParam3LineEdit};
    int value = 0;
    if (!readPeriod(edits[n - 1], value))
        return;
    Charts::StockChart& chart = *w.shareTaChart;
    if (n == 1)
        chart.setIchimokuParam1(value, replot);
    else if (n == 2)
        chart.setIchimokuParam2(value, replot);
    else
        chart.setIchimokuParam3(value, replot);
    ApplicationStatus::instance()->setUserActivity();
    saveIchimokuParams();
}

void TechnicalAnalysisTab::ichimokuParam1Changed(bool replot) { ichimokuParamChanged(1, replot); }
void TechnicalAnalysisTab::ichimokuParam1Changed() { ichimokuParamChanged(1, true); }
void TechnicalAnalysisTab::ichimokuParam2Changed(bool replot) { ichimokuParamChanged(2, replot); }
void TechnicalAnalysisTab::ichimokuParam2Changed() { ichimokuParamChanged(2, true); }
void TechnicalAnalysisTab::ichimokuParam3Changed(bool replot) { ichimokuParamChanged(3, replot); }
void TechnicalAnalysisTab::ichimokuParam3Changed() { ichimokuParamChanged(3, true); }

void TechnicalAnalysisTab::saveIchimokuParams()
{
    MainWindow& w = *_MainWindow;
    int values[3] = {0, 0, 0};
    if (!readPeriod(w.ichimokuParam1LineEdit, values[0]) || !readPeriod(w.ichimokuParam2LineEdit, values[1])
        || !readPeriod(w.ichimokuParam3LineEdit, values[2]))
        return;
    // Written back from the numbers, so "09" is stored as "9".
    _Workspace->setIndicatorDefaultParams("ta_ichimoku", std::to_string(values[0]), std::to_string(values[1]),
                                          std::to_string(values[2]));
}

void TechnicalAnalysisTab::minimizeRightMenu()
{
    MainWindow& w = *_MainWindow;
    w.minimizedRightMenuWidget->show();
    w.maximizedRightMenuWidget->hide();
    w.rightMenuWidget->setMinimumWidth(CollapsedRightMenuWidth);
    w.rightMenuWidget->setMaximumWidth(CollapsedRightMenuWidth);
}

void TechnicalAnalysisTab::maximizeRightMenu()
{
    MainWindow& w = *_MainWindow;
    w.minimizedRightMenuWidget->hide();
    w.maximizedRightMenuWidget->show();
    fitExpandedRightMenu();
}

void TechnicalAnalysisTab::fitExpandedRightMenu()
{
    MainWindow& w = *_MainWindow;
    if (w.maximizedRightMenuWidget->isHidden())
        return;
    const int contents = expandedContentsWidth();
    const int width = contents + ExpandedRightMenuWidth - ExpandedContentsWidth;
    if (w.rightMenuWidget->minimumWidth() != width || w.rightMenuWidget->maximumWidth() != width) {
        w.maximizedRightMenuWidget->setMaximumWidth(contents);
        w.rightMenuWidget->setMinimumWidth(width);
        w.rightMenuWidget->setMaximumWidth(width);
    }
}

// The program's style widens fields and labels to their texts when the window first shows, after
// the page was set up: the expanded panel follows what its contents need from then on.
void TechnicalAnalysisTab::watchRightMenuContents()
{
    new LayoutWatch(*_MainWindow->scrollAreaWidgetContents_5, [this] { fitExpandedRightMenu(); });
}

// The form's widths fit the panel's titles and fields in the forms' own font; in a larger one
// chosen in the settings the contents take what they need beside their scroll bar.
int TechnicalAnalysisTab::expandedContentsWidth() const
{
    const MainWindow& w = *_MainWindow;
    QScrollArea& area = *w.scrollArea_5;
    area.widget()->ensurePolished();
    int needed = area.widget()->minimumSizeHint().width()
                 + area.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area.verticalScrollBar())
                 + 2 * area.frameWidth();
    if (const QLayout* layout = w.maximizedRightMenuWidget->layout())
        needed += layout->contentsMargins().left() + layout->contentsMargins().right();
    return std::max(ExpandedContentsWidth, needed);
}

} // namespace Dazorez
