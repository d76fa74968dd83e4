#include "view/menutabs/TechnicalAnalysisTab.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataTable.h"
#include "model/Workspace.h"
#include "utilities/LogManager.h"
#include "view/MainWindow.h"
#include "view/charts/IndicatorChart.h"
#include "view/charts/StockChart.h"
#include "view/menutabs/QuickSearchTaLineEdit.h"
#include "view/widgets/ButtonRow.h"
#include "view/widgets/LazyFileIcon.h"
#include "vuz/Engine.h"
#include "vuz/events/ChangeEvents.h"

#include <qwt_plot.h>
#include <qwt_plot_layout.h>

#include <QApplication>
#include <QIcon>
#include <QResizeEvent>
#include <QShortcut>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <typeinfo>

namespace Dazorez {

const char* const TechnicalAnalysisTab::ReceiverName = "TechnicalAnalysisTab";

namespace {

// The least plot heights: below the prices two value labels and the read-out stay readable.
const int LeastLowerPlotHeight = 60;
const int LeastPriceChartHeight = 200;

// The height of a chart whose values get that many pixels: the canvas's margins (the top one
// holds the read-out) and the time axis on top.
int chartHeightFor(QwtPlot* chart, int plotHeight)
{
    QwtPlotLayout* layout = chart->plotLayout();
    const QRectF probe(0, 0, 400, 400);
    layout->activate(chart, probe);
    const int around = static_cast<int>(std::ceil(probe.height() - layout->canvasRect().height()))
                       + layout->canvasMargin(QwtPlot::xTop) + layout->canvasMargin(QwtPlot::xBottom);
    // The probe's rectangles are the layout's until the chart lays itself out again.
    chart->updateLayout();
    return plotHeight + around;
}

// The charts' scroll area takes no wheel turn over the charts: those zoom, as the page does them.
class WheelToPage : public QObject
{
public:
    WheelToPage(QWidget* page, QObject* parent) : QObject(parent), _Page(page) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return QObject::eventFilter(watched, event);
        // The page tells a turn over a chart by where it is: in the page's coordinates, not the
        // viewport's. The turn is taken here, so that it goes no further up to the page again.
        auto& turn = static_cast<QWheelEvent&>(*event);
        const QPointF where = _Page->mapFromGlobal(turn.globalPosition().toPoint());
        QWheelEvent onPage(where, turn.globalPosition(), turn.pixelDelta(), turn.angleDelta(), turn.buttons(),
                           turn.modifiers(), turn.phase(), turn.inverted(), turn.source());
        QApplication::sendEvent(_Page, &onPage);
        turn.accept();
        return true;
    }

private:
    QWidget* _Page;
};

// Built-in portfolios and sets are named with a leading "#"; they are listed before the user's.
bool isBuiltIn(const std::string& name)
{
    return !name.empty() && name[0] == '#';
}

// Brings a marking list up to the rows: built-in groups first, then the user's, each keeping the
// order of the query; the groups known before but gone now are removed in name order.
void refreshGroups(const DataTablePtr& rows, const std::map<std::string, std::string>& known,
                   const std::function<void(const std::string&, const std::string&)>& addOrUpdate,
                   const std::function<void(const std::string&)>& remove)
{
    std::map<std::string, std::string> gone = known;
    for (const bool builtIn : {true, false})
        for (int i = 0; i < rows->size(); ++i) {
            const DataRow& row = *rows->row(i);
            if (isBuiltIn(row["name"]) != builtIn)
                continue;
            addOrUpdate(row["name"], row["display_name"]);
            gone.erase(row["name"]);
        }
    for (const auto& entry : gone)
        remove(entry.first);
}

// The item whose text is exactly that; none when there is none.
void selectText(QComboBox* combo, const QString& text)
{
    combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void setIcon(QAbstractButton* button, const char* file)
{
    button->setIcon(lazyFileIcon(QString("data/images/") + file));
}

void colourOverlay(QWidget* checkBox, const QColor& text, QWidget* edit, const QColor& background)
{
    QPalette boxPalette = checkBox->palette();
    boxPalette.setColor(QPalette::All, QPalette::WindowText, text);
    checkBox->setPalette(boxPalette);
    QPalette editPalette = edit->palette();
    editPalette.setColor(QPalette::Active, QPalette::Base, background);
    editPalette.setColor(QPalette::Inactive, QPalette::Base, background);
    edit->setPalette(editPalette);
}

int findByData(const QComboBox* combo, const std::string& name)
{
    return combo->findData(QString::fromStdString(name), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void addOrUpdateItem(QComboBox* combo, const std::string& name, const std::string& displayName)
{
    const int index = findByData(combo, name);
    if (index < 0)
        combo->addItem(QString::fromStdString(displayName), QString::fromStdString(name));
    else
        combo->setItemText(index, QString::fromStdString(displayName));
}

void removeItem(QComboBox* combo, const std::string& name)
{
    const int index = findByData(combo, name);
    if (index >= 0)
        combo->removeItem(index);
}

} // namespace

TechnicalAnalysisTab::TechnicalAnalysisTab(QWidget* parent) : QWidget(parent)
{
    setName(ReceiverName);
    Vuz::Engine::instance()->registerReceiver(this);
}

TechnicalAnalysisTab::~TechnicalAnalysisTab()
{
    delete _IndicatorListShortcut;
}

void TechnicalAnalysisTab::createConnections()
{
    // The page's widgets are members of the window's form; the window is the page's top level.
    _MainWindow = qobject_cast<MainWindow*>(window());
    if (!_MainWindow)
        throw std::logic_error("TechnicalAnalysisTab: the page is not on the main window");
    if (!_Database)
        _Database = QuotationDataServer::instance();
    if (!_Workspace)
        _Workspace = Workspace::instance();
    MainWindow& w = *_MainWindow;

    _QuickSearchTimer.setSingleShot(true);
    // A named child of the page, so that the pause before the search chooses a name can be found.
    _QuickSearchTimer.setParent(this);
    _QuickSearchTimer.setObjectName(QStringLiteral("quickSearchTimer"));
    w.quickSearchTaTextLineEdit->setListWidget(w.sharesListWidget);

    subscribe<EvtPortfoliosListChanged>(&TechnicalAnalysisTab::onPortfoliosListChanged);
    subscribe<EvtSetsListChanged>(&TechnicalAnalysisTab::onSetsListChanged);

    connect(w.indicatorsComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TechnicalAnalysisTab::indicatorListSelectionChanged);
    connect(w.indicatorParam1LineEdit, &QLineEdit::editingFinished, this,
            qOverload<>(&TechnicalAnalysisTab::indicatorParam1Changed));
    connect(w.indicatorParam2LineEdit, &QLineEdit::editingFinished, this,
            qOverload<>(&TechnicalAnalysisTab::indicatorParam2Changed));
    connect(w.indicatorParam3LineEdit, &QLineEdit::editingFinished, this,
            qOverload<>(&TechnicalAnalysisTab::indicatorParam3Changed));
    connect(w.taMarkPortfolioComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TechnicalAnalysisTab::markPortfolioChanged);
    connect(w.taMarkPortfolioOnChartComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TechnicalAnalysisTab::markPortfolioOnChartChanged);
    connect(w.taMarkSetComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TechnicalAnalysisTab::markSetChanged);
    connect(w.shareListFilterComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            qOverload<int>(&TechnicalAnalysisTab::shareListFilterChange));
    connect(w.shareListSubfilterComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            qOverload<int>(&TechnicalAnalysisTab::shareListFilterChange));
    connect(w.quickSearchTaTextLineEdit, &QLineEdit::textChanged, this, &TechnicalAnalysisTab::filterShareList);
    connect(w.clearQuickSearchPushButton, &QPushButton::clicked, this, &TechnicalAnalysisTab::clearQuickSearch);
    connect(&_QuickSearchTimer, &QTimer::timeout, this, &TechnicalAnalysisTab::setShareListFilter);
    connect(w.addIndicatorPushButton, &QPushButton::clicked, this, qOverload<>(&TechnicalAnalysisTab::addIndicator));
    connect(w.shareIndicatorChart2ClosePushButton, &QPushButton::clicked, this,
            &TechnicalAnalysisTab::closeIndicatorChart2);
    connect(w.shareIndicatorChart3ClosePushButton, &QPushButton::clicked, this,
            &TechnicalAnalysisTab::closeIndicatorChart3);
    connect(w.shareIndicatorChart4ClosePushButton, &QPushButton::clicked, this,
            &TechnicalAnalysisTab::closeIndicatorChart4);
    connect(w.shareIndicatorChart5ClosePushButton, &QPushButton::clicked, this,
            &TechnicalAnalysisTab::closeIndicatorChart5);
    connect(w.shareIndicatorChart6ClosePushButton, &QPushButton::clicked, this,
            &TechnicalAnalysisTab::closeIndicatorChart6);
    connect(w.stockChartsSplitter, &QSplitter::splitterMoved, this, &TechnicalAnalysisTab::splitterMoved);
    connect(w.exportChartToImagePushButton, &QPushButton::clicked, this, &TechnicalAnalysisTab::exportChartToImage);
    // The page's own bars: the price chart of another page keeps its hands off them.
    w.shareTaChart->setScrollBars(w.atHorizontalScrollBar, w.priceChartScrollBar);
    connect(w.atHorizontalScrollBar, &QScrollBar::valueChanged, w.shareTaChart,
            &Charts::StockChart::xAxisScrollChanged);
    connect(w.priceChartScrollBar, &QScrollBar::valueChanged, w.shareTaChart, &Charts::StockChart::yAxisScrollChanged);
    for (QWidget* bar : {static_cast<QWidget*>(w.volumeChartScrollBar), static_cast<QWidget*>(w.indicator1ChartScrollBar),
                         static_cast<QWidget*>(w.indicator2ChartScrollBar), static_cast<QWidget*>(w.indicator3ChartScrollBar),
                         static_cast<QWidget*>(w.indicator4ChartScrollBar), static_cast<QWidget*>(w.indicator5ChartScrollBar),
                         static_cast<QWidget*>(w.indicator6ChartScrollBar)})
        bar->hide();
    connect(w.exportChartToFilePushButton, &QPushButton::clicked, this, &TechnicalAnalysisTab::exportChartToFile);
    connect(w.importChartFromFilePushButton, &QPushButton::clicked, this, &TechnicalAnalysisTab::importChartFromFile);
    connectDisplayControls();
    createContextMenuActions();

    w.quoteFrame->setMinimumWidth(w.quoteFrame->width());
    w.quoteFrame->setMaximumWidth(w.quoteFrame->width());

    setupWidgets();

    // One stored value that does not convert must not leave the rest of the page unset: the
    // restore stops there, the error is logged and the set-up goes on.
    try {
        restoreFromWorkspace();
    } catch (const std::exception& error) {
        LogManager::instance()->log(std::string("!!!ERROR (TechnicalAnalysisTab::restoreFromWorkspace): ")
                                    + error.what());
    }

    if (!_Workspace->hasIndicatorSlotParams("ta_indicator_slot1")) {
        indicatorListSelectionChanged(0);
        _Workspace->setIndicatorSlotParams("ta_indicator_slot1", w.shareIndicatorsChart1->getIndicatorName(),
                                           w.indicatorParam1LineEdit->text().toStdString(),
                                           w.indicatorParam2LineEdit->text().toStdString(),
                                           w.indicatorParam3LineEdit->text().toStdString(), true);
    }

    w.setTimePeriodBollingerIndicator(false);
    w.setTimePeriodDonchianIndicator(false);
    w.setTimePeriodEma1Indicator(false);
    w.setTimePeriodEma2Indicator(false);
    w.setTimePeriodEma3Indicator(false);
    w.setTimePeriodSma1Indicator(false);
    w.setTimePeriodSma2Indicator(false);
    w.setTimePeriodSma3Indicator(false);
    w.setDisplacementEma1Indicator(false);
    w.setDisplacementEma2Indicator(false);
    w.setDisplacementEma3Indicator(false);
    w.setDisplacementSma1Indicator(false);
    w.setDisplacementSma2Indicator(false);
    w.setDisplacementSma3Indicator(false);
    w.setTimePeriodAma1Indicator(false);
    w.setTimePeriodAma2Indicator(false);
    w.setTimePeriodAma3Indicator(false);
    w.setDisplacementAma1Indicator(false);
    w.setDisplacementAma2Indicator(false);
    w.setDisplacementAma3Indicator(false);
    w.setIchimokuIndicatorParams(false);

    w.showHideVolumen(w.showVolumeCheckBox->isChecked());
    w.showHideIndicator(w.showIndicatorCheckBox->isChecked());
    w.showHideBollingerIndicator(w.bollingerBandsCheckBox->isChecked());
    w.showHideDonchianIndicator(w.donchianChannelCheckBox->isChecked());
    w.showHideIchimokuIndicator(w.ichimokuCheckBox->isChecked());
    w.showHideEma1Indicator(w.ema1CheckBox->isChecked());
    w.showHideEma2Indicator(w.ema2CheckBox->isChecked());
    w.showHideEma3Indicator(w.ema3CheckBox->isChecked());
    w.showHideSma1Indicator(w.sma1CheckBox->isChecked());
    w.showHideSma2Indicator(w.sma2CheckBox->isChecked());
    w.showHideSma3Indicator(w.sma3CheckBox->isChecked());
    w.showHideAma1Indicator(w.ama1CheckBox->isChecked());
    w.showHideAma2Indicator(w.ama2CheckBox->isChecked());
    w.showHideAma3Indicator(w.ama3CheckBox->isChecked());
    w.showHideCandlesticksPatterns(w.candlesticksPatternsCheckBox->isChecked());
    w.showHidePortfolioTransactions(w.portfolioTransactionsCheckBox->isChecked());
    w.showHideHistoryPortfolioTransactions(w.historyPortfolioTransactionsCheckBox->isChecked());
    w.showHideInformation(w.informationCheckBox->isChecked());
    w.showHideUserMarkers(w.hideUserMarkersCheckBox->isChecked());
    w.includeQuotationToPlot(w.includeQuotationCheckBox->isChecked());
}

void TechnicalAnalysisTab::setupWidgets()
{
    MainWindow& w = *_MainWindow;

    setIcon(w.taLinePlotPushButton, "line_plot_button_icon.png");
    setIcon(w.taCandlestickPlotPushButton, "candlestick_plot_button_icon.png");
    setIcon(w.taOhlcPlotPushButton, "ohlc_plot_button_icon.png");
    setIcon(w.addIndicatorPushButton, "add_circle.png");
    setIcon(w.rightMarginPushButton, "right_margin_icon.png");
    setIcon(w.contractXAxisPushButton, "minus_icon.png");
    setIcon(w.expandXAxisPushButton, "plus_icon.png");
    const std::pair<std::pair<QPushButton*, QPushButton*>, const char*> tools[] = {
        {{w.editPushButton, w.minEditPushButton}, "edit_button_icon.png"},
        {{w.verticalLinePushButton, w.minVerticalLinePushButton}, "vertical_line_button_icon.png"},
        {{w.horizontalLinePushButton, w.minHorizontalLinePushButton}, "horizontal_line_button_icon.png"},
        {{w.trendLinePushButton, w.minTrendLinePushButton}, "trend_line_button_icon.png"},
        {{w.fiboRetracementPushButton, w.minFiboRetracementPushButton}, "fibo_retracement_button_icon.png"},
        {{w.fiboTimeZonePushButton, w.minFiboTimeZonePushButton}, "fibo_time_zone_button_icon.png"},
        {{w.rectanglePushButton, w.minRectanglePushButton}, "rectangle_button_icon.png"},
        {{w.lockToolPushButton, w.minLockToolPushButton}, "unlocked_tool_button_icon.png"},
        {{w.notePushButton, w.minNotePushButton}, "note_button_icon.png"},
        {{w.rulerPushButton, w.minRulerPushButton}, "ruler_button_icon.png"},
        {{w.eraserPushButton, w.minEraserPushButton}, "eraser_button_icon.png"},
        {{w.copyPushButton, w.minCopyPushButton}, "copy_button_icon.png"},
        {{w.arrowUpPushButton, w.minArrowUpPushButton}, "arrow_up_button_icon.png"},
        {{w.arrowDownPushButton, w.minArrowDownPushButton}, "arrow_down_button_icon.png"},
    };
    for (const auto& tool : tools) {
        setIcon(tool.first.first, tool.second);
        setIcon(tool.first.second, tool.second);
    }
    setIcon(w.maximizeRightMenuPushButton, "show_right_dock.png");
    setIcon(w.minimizeRightMenuPushButton, "hide_right_dock.png");
    setIcon(w.exportChartToFilePushButton, "export_chart_to_file_button_icon.png");
    setIcon(w.importChartFromFilePushButton, "import_chart_from_file_button_icon.png");
    setIcon(w.exportChartToImagePushButton, "export_chart_to_image_button_icon.png");
    setIcon(w.pauseInformationDownloadPushButton, "pause_button_icon.png");
    for (QPushButton* help : {w.atToolsHelpPushButton, w.ichimokuHelpPushButton, w.bollingerBandsHelpPushButton,
                              w.donchianChannelHelpPushButton, w.emaHelpPushButton, w.smaHelpPushButton,
                              w.amaHelpPushButton, w.candlesticksPatternsHelpPushButton, w.informationHelpPushButton})
        setIcon(help, "help_icon.png");
    setIcon(w.clearQuickSearchPushButton, "close_button_icon.png");
    for (int slot = 2; slot <= 6; ++slot) {
        auto* close = static_cast<QPushButton*>(slotCloseButton(slot));
        setIcon(close, "close_button_icon.png");
        close->hide();
    }

    colourOverlay(w.bollingerBandsCheckBox, QColor(255, 128, 0), w.bollingerBandsTimePeriodLineEdit, QColor(255, 190, 70));
    colourOverlay(w.donchianChannelCheckBox, QColor(128, 128, 128), w.donchianChannelTimePeriodLineEdit,
                  QColor(190, 190, 190));
    const std::pair<std::pair<QWidget*, QWidget*>, QColor> overlays[] = {
        {{w.ema1CheckBox, w.ema1TimePeriodLineEdit}, QColor(0, 160, 0)},
        {{w.ema2CheckBox, w.ema2TimePeriodLineEdit}, QColor(132, 194, 32)},
        {{w.ema3CheckBox, w.ema3TimePeriodLineEdit}, QColor(206, 206, 0)},
        {{w.sma1CheckBox, w.sma1TimePeriodLineEdit}, QColor(239, 0, 27)},
        {{w.sma2CheckBox, w.sma2TimePeriodLineEdit}, QColor(197, 1, 206)},
        {{w.sma3CheckBox, w.sma3TimePeriodLineEdit}, QColor(218, 155, 221)},
        {{w.ama1CheckBox, w.ama1TimePeriodLineEdit}, QColor(29, 78, 211)},
        {{w.ama2CheckBox, w.ama2TimePeriodLineEdit}, QColor(19, 138, 152)},
        {{w.ama3CheckBox, w.ama3TimePeriodLineEdit}, QColor(123, 184, 245)},
    };
    for (const auto& overlay : overlays)
        colourOverlay(overlay.first.first, overlay.second, overlay.first.second, overlay.second);


    w.shareTaTabWidget->setTabText(0, QString::fromUtf8("Wybierz walor z listy po lewej"));

    // A chart gives way only down to a readable plot, whatever its axes would ask for; charts
    // that do not fit so make the page scroll.
    w.priceChartWidget->setMinimumHeight(LeastPriceChartHeight);
    w.volumeChartWidget->setMinimumHeight(chartHeightFor(w.shareVolumeChart, LeastLowerPlotHeight));
    for (int slot = 1; slot <= 6; ++slot)
        slotContainer(slot)->setMinimumHeight(chartHeightFor(slotChart(slot), LeastLowerPlotHeight));
    w.chartsScrollArea->viewport()->installEventFilter(new WheelToPage(this, w.chartsScrollArea));
    // The charts below keep the heights they are given and the price chart takes what is left;
    // without a stretch the splitter would share out only the room above every least height.
    w.stockChartsSplitter->setStretchFactor(0, 1);
    const int height = w.plotsFrame->height();
    const int price = static_cast<int>(height * 0.62);
    w.stockChartsSplitter->setSizes({price, 100, height - price - 100, 0, 0});

    fillIndicatorsComboBox();

    _IndicatorListShortcut = new QShortcut(QKeySequence(tr("Ctrl+Shift+L")), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(_IndicatorListShortcut, &QShortcut::activated, this, &TechnicalAnalysisTab::openIndicatorList);

    const QString sharesFilter = QString::fromStdString(InstrumentKind::of(InstrumentKind::Shares).listName());
    rebuildSubfilterCombo(sharesFilter);

    w.intervalM1PushButton->hide();
    w.intervalM5PushButton->hide();
    w.intervalM15PushButton->hide();
    w.intervalM30PushButton->hide();
    w.intervalH1PushButton->hide();
    w.intervalDPushButton->move(0, w.intervalDPushButton->y());
    w.intervalWPushButton->move(24, w.intervalWPushButton->y());
    w.intervalMnPushButton->move(48, w.intervalMnPushButton->y());
    // Five buttons of 24 pixels fewer; a widget without a minimum keeps none.
    w.intervalButtonsWidget->setMinimumWidth(qMax(0, w.intervalButtonsWidget->minimumWidth() - 120));
    fitButtonRowToTexts(*w.intervalButtonsWidget);
    fitButtonRowToTexts(*w.scaleButtonWidget);

    for (int slot = 2; slot <= 6; ++slot)
        slotContainer(slot)->hide();

    _LastShareListFilter = sharesFilter;

    maximizeRightMenu();
    watchRightMenuContents();
    widenListToFont();
}

Charts::IndicatorChart* TechnicalAnalysisTab::getIndicatorChart(int index) const
{
    if (index < 0 || index > 5 || !_MainWindow)
        return nullptr;
    return slotChart(index + 1);
}

void TechnicalAnalysisTab::onPortfoliosListChanged(Vuz::MessagePtr)
{
    MainWindow& w = *_MainWindow;
    refreshGroups(
        _Database->getPortfolios(), _Portfolios,
        [this](const std::string& name, const std::string& displayName) { addOrUpdatePortfolio(name, displayName); },
        [this](const std::string& name) { removePortfolio(name); });

    for (QComboBox* combo : {w.taMarkPortfolioComboBox, w.taMarkPortfolioOnChartComboBox}) {
        const QString current = combo->currentText();
        if (!current.isEmpty())
            selectText(combo, current);
        else if (w.shareListFilterComboBox->currentText() == QLatin1String("Portfele"))
            selectText(combo, w.shareListSubfilterComboBox->currentText());
    }
}

void TechnicalAnalysisTab::addOrUpdatePortfolio(const std::string& name, const std::string& displayName)
{
    for (QComboBox* combo : {_MainWindow->taMarkPortfolioComboBox, _MainWindow->taMarkPortfolioOnChartComboBox}) {
        if (findByData(combo, name) < 0)
            _Portfolios.emplace(name, displayName);
        addOrUpdateItem(combo, name, displayName);
    }
}

void TechnicalAnalysisTab::removePortfolio(const std::string& name)
{
    removeItem(_MainWindow->taMarkPortfolioComboBox, name);
    removeItem(_MainWindow->taMarkPortfolioOnChartComboBox, name);
    _Portfolios.erase(name);
}

void TechnicalAnalysisTab::onSetsListChanged(Vuz::MessagePtr)
{
    MainWindow& w = *_MainWindow;
    const QString remembered = w.taMarkSetComboBox->currentText();
    refreshGroups(
        _Database->getSets(), _Sets,
        [this](const std::string& name, const std::string& displayName) { addOrUpdateSet(name, displayName); },
        [this](const std::string& name) { removeSet(name); });

    if (!remembered.isEmpty())
        selectText(w.taMarkSetComboBox, remembered);
    else if (w.shareListFilterComboBox->currentText() == QLatin1String("Koszyki"))
        selectText(w.taMarkSetComboBox, w.shareListSubfilterComboBox->currentText());
}

void TechnicalAnalysisTab::addOrUpdateSet(const std::string& name, const std::string& displayName)
{
    if (findByData(_MainWindow->taMarkSetComboBox, name) < 0)
        _Sets.emplace(name, displayName);
    addOrUpdateItem(_MainWindow->taMarkSetComboBox, name, displayName);
}

void TechnicalAnalysisTab::removeSet(const std::string& name)
{
    removeItem(_MainWindow->taMarkSetComboBox, name);
    _Sets.erase(name);
}

void TechnicalAnalysisTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!_MainWindow)
        return;
    placeCloseButtons();
    fitDownloadOverlay();
}

// Whether the point of the page lies on one of the charts (their axes and buttons included).
bool TechnicalAnalysisTab::isOverChart(const QPoint& pagePoint) const
{
    for (QWidget* widget = childAt(pagePoint); widget && widget != this; widget = widget->parentWidget())
        if (qobject_cast<QwtPlot*>(widget))
            return true;
    return false;
}

void TechnicalAnalysisTab::wheelEvent(QWheelEvent* event)
{
    const QPoint turn = event->angleDelta();
    // A turn along the wheel's other axis is no zoom, but it goes no further either. Only a turn
    // over a chart zooms: the panels beside the charts pass on the turns they have no use for,
    // such as those past the end of their scrolling, and those stop here.
    const bool horizontal = qAbs(turn.x()) > qAbs(turn.y());
    if (!horizontal && _MainWindow && isOverChart(event->position().toPoint())) {
        if (turn.y() / 8 > 0)
            _MainWindow->scrollInXAxisRange();
        else
            _MainWindow->scrollOutXAxisRange();
    }
    event->accept();
}

} // namespace Dazorez
