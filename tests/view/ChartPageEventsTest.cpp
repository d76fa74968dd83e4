// The chart and quotation pages' keys, shortcuts and first show, the wiring of the chart page's
// controls, emptying a set from the quotation page, and the idle pass's list and selection steps.

#include "MainWindowTestSupport.h"
#include "charts/ChartDatabase.h"
#include "support/MessageBoxRecorder.h"
#include "support/QuotationSeriesTestData.h"
#include "support/TestService.h"

#include "model/Workspace.h"
#include "view/charts/StockChart.h"

#include <qwt_plot_canvas.h>
#include "view/menutabs/FuturesQuotationTableWidget.h"
#include "view/menutabs/IndicesQuotationTableView.h"
#include "view/menutabs/InformationTab.h"
#include "view/menutabs/QuickSearchTaLineEdit.h"
#include "view/menutabs/QuotationTableView.h"
#include "view/menutabs/TechnicalAnalysisTab.h"
#include "view/widgets/ShareListWidgetItem.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <set>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

class ChartPageEvents : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        _Options->set("offline_mode", "1");
        _Data = std::make_unique<QuotationSeriesTestData>(*_Database);
        // The test program's database is shared by its tests: the shares are written once.
        static const bool written = [this] {
            _Data->addBars("shrs", _Data->addInstrument("shrs", "KEYS ALFA", "KAL"), "2013-01-02", 40);
            _Data->addBars("shrs", _Data->addInstrument("shrs", "KEYS BETA", "KBE"), "2013-01-02", 40);
            return true;
        }();
        (void)written;
        _Window = std::make_unique<PageWindow>();
        _Window->initialize(_Database, _Options);
        _Options->set("offline_mode", "1");
        _Window->resize(1200, 900);
        list({"KEYS ALFA", "KEYS BETA"});
    }

    void list(const std::vector<std::string>& names)
    {
        _Window->shareListFilterComboBox->setCurrentText("Akcje");
        auto data = std::make_shared<DataTable>();
        for (const std::string& name : names) {
            DataRow* row = data->addRow();
            (*row)["name"] = name;
            (*row)["ticker"] = name == "KEYS ALFA" ? "KAL" : name == "KEYS BETA" ? "KBE" : "";
        }
        _Window->updateShareListWidget(data);
    }

    void select(const char* name)
    {
        const QList<QListWidgetItem*> found = _Window->sharesListWidget->findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << name;
        _Window->sharesListWidget->setCurrentItem(found.first());
    }

    // A horizontal line drawn with the tool, as the user draws it.
    void drawLine(double bar, double price)
    {
        Charts::StockChart* chart = _Window->shareTaChart;
        chart->replot();
        chart->setTool(3);
        const QPoint at(chart->transform(QwtPlot::xBottom, bar), chart->transform(QwtPlot::yRight, price));
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent e(type, at, Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(chart->canvas(), &e);
        }
        chart->closeUserMarkerSettings();
    }

    // Two stored horizontal lines on the shown share, none selected.
    void drawTwoLines()
    {
        Charts::StockChart* chart = _Window->shareTaChart;
        // Drawings an earlier test stored for the share go first.
        chart->loadUserMarkers();
        chart->removeAllUserMarkers();
        drawLine(5, 20);
        drawLine(8, 30);
        chart->deselectAllUserMarkers();
        ASSERT_EQ(chart->getUserMarkerCount(), 2);
    }

    void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
        QApplication::sendEvent(_Window.get(), &press);
    }

    // Focus goes only to a widget of the active window.
    void activate()
    {
        _Window->show();
        QApplication::setActiveWindow(_Window.get());
        QApplication::processEvents();
    }

    void showPage(QWidget* page) { _Window->optionsTabWidget->setCurrentWidget(page); }

    std::unique_ptr<QuotationSeriesTestData> _Data;
    std::unique_ptr<PageWindow> _Window;
};

TEST_F(ChartPageEvents, DeleteRemovesTheSelectedDrawingsOrAsksBeforeRemovingAll)
{
    ScopedMessageBoxRecorder boxes;
    select("KEYS ALFA");
    showPage(_Window->optionsTaTab);
    Charts::StockChart* chart = _Window->shareTaChart;

    chart->removeAllUserMarkers();
    key(Qt::Key_Delete);
    EXPECT_TRUE(boxes->boxes().empty()) << "nothing drawn: no question";

    drawTwoLines();
    chart->replot();
    chart->selectMarkerAt(QPoint(chart->transform(QwtPlot::xBottom, 5), chart->transform(QwtPlot::yRight, 20)), false);
    ASSERT_EQ(chart->getSelectedMarkerCount(), 1);
    key(Qt::Key_Delete);
    EXPECT_EQ(chart->getUserMarkerCount(), 1);
    EXPECT_TRUE(boxes->boxes().empty()) << "a selected drawing goes without a question";

    boxes->answerNext(false);
    key(Qt::Key_Delete);
    ASSERT_EQ(boxes->boxes().size(), 1u);
    const SystemMessageBoxContent box = boxes->boxes().front();
    EXPECT_EQ(box.title, "Dazorez");
    EXPECT_EQ(box.text, "Czy na pewno chcesz usunąć wszystkie narysowane przez ciebie obiekty z wykresu?");
    EXPECT_EQ(box.buttons, SystemMessageBoxContent::Buttons::YesNo);
    EXPECT_EQ(chart->getUserMarkerCount(), 1);

    boxes->answerNext(true);
    key(Qt::Key_Delete);
    EXPECT_EQ(chart->getUserMarkerCount(), 0);
}

TEST_F(ChartPageEvents, BackspaceSpaceAndTypingOnTheChartPage)
{
    select("KEYS ALFA");
    showPage(_Window->optionsTaTab);
    Charts::StockChart* chart = _Window->shareTaChart;
    QLineEdit* search = _Window->quickSearchTaTextLineEdit;
    drawTwoLines();
    activate();

    key(Qt::Key_Backspace);
    EXPECT_EQ(chart->getUserMarkerCount(), 1);
    chart->setTool(4);
    key(Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_EQ(chart->getTool(), 0);

    // "+", "-" and a Ctrl letter stay with the chart; a letter, with or without Shift, starts a search.
    key(Qt::Key_Plus, Qt::NoModifier, "+");
    key(Qt::Key_Minus, Qt::NoModifier, "-");
    key(Qt::Key_K, Qt::ControlModifier, "k");
    EXPECT_EQ(search->text(), "");
    EXPECT_FALSE(search->hasFocus());
    key(Qt::Key_K, Qt::ShiftModifier, "K");
    EXPECT_EQ(search->text(), "K");
    EXPECT_TRUE(search->hasFocus());

    // While the search has the focus, Backspace and Space are the field's.
    key(Qt::Key_Backspace);
    EXPECT_EQ(chart->getUserMarkerCount(), 1);
    chart->setTool(4);
    key(Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_EQ(chart->getTool(), 4);
}

TEST_F(ChartPageEvents, TypingOnTheQuotationsPageGoesToItsSearch)
{
    showPage(_Window->optionsQuotationsTab);
    activate();
    key(Qt::Key_K, Qt::ControlModifier, "k");
    EXPECT_EQ(_Window->quickSearchTextLineEdit->text(), "");
    key(Qt::Key_B, Qt::NoModifier, "b");
    EXPECT_EQ(_Window->quickSearchTextLineEdit->text(), "b");
    EXPECT_TRUE(_Window->quickSearchTextLineEdit->hasFocus());
}

TEST_F(ChartPageEvents, FindAndUndoShortcutsByPage)
{
    select("KEYS ALFA");
    drawTwoLines();
    activate();

    showPage(_Window->optionsWelcomeTab);
    _Window->focusQuickSearch();
    _Window->undoTaOperation();
    EXPECT_FALSE(_Window->quickSearchTaTextLineEdit->hasFocus());
    EXPECT_EQ(_Window->shareTaChart->getUserMarkerCount(), 2);

    showPage(_Window->optionsQuotationsTab);
    _Window->focusQuickSearch();
    EXPECT_TRUE(_Window->quickSearchTextLineEdit->hasFocus());

    showPage(_Window->optionsTaTab);
    _Window->focusQuickSearch();
    EXPECT_TRUE(_Window->quickSearchTaTextLineEdit->hasFocus());
    _Window->undoTaOperation();
    EXPECT_EQ(_Window->shareTaChart->getUserMarkerCount(), 1);
}

TEST_F(ChartPageEvents, TheChartPagesFirstShowLoadsItsDrawingsOnce)
{
    select("KEYS ALFA");
    drawTwoLines();
    Charts::StockChart* chart = _Window->shareTaChart;
    chart->clearUserMarkerObjects();
    ASSERT_EQ(chart->getUserMarkerCount(), 0);

    showPage(_Window->optionsWelcomeTab);
    showPage(_Window->optionsTaTab);
    EXPECT_EQ(chart->getUserMarkerCount(), 2);
    EXPECT_EQ(Workspace::instance()->getParam<std::string>("current_tab"), "optionsTaTab");

    chart->clearUserMarkerObjects();
    showPage(_Window->optionsWelcomeTab);
    showPage(_Window->optionsTaTab);
    EXPECT_EQ(chart->getUserMarkerCount(), 0);
}

TEST_F(ChartPageEvents, EveryControlOfTheChartPageReachesItsSlot)
{
    PageWindow* w = _Window.get();
    // A connection that exists is found and taken down by disconnect.
    for (QPushButton* button : {w->w4PushButton, w->m3PushButton, w->m6PushButton, w->y1PushButton, w->y2PushButton,
                                w->y3PushButton, w->y5PushButton, w->aPushButton, w->uPushButton})
        EXPECT_TRUE(QObject::disconnect(button, &QPushButton::toggled, w, qOverload<bool>(&MainWindow::setTaXAxisRange)))
            << button->objectName().toStdString();
    for (QPushButton* button : {w->intervalDPushButton, w->intervalWPushButton, w->intervalMnPushButton})
        EXPECT_TRUE(QObject::disconnect(button, &QPushButton::toggled, w, &MainWindow::setTaInterval));
    EXPECT_TRUE(QObject::disconnect(w->expandXAxisPushButton, &QPushButton::clicked, w,
                                    qOverload<bool>(&MainWindow::expandXAxisRange)));
    EXPECT_TRUE(QObject::disconnect(w->contractXAxisPushButton, &QPushButton::clicked, w,
                                    qOverload<bool>(&MainWindow::contractXAxisRange)));
    EXPECT_TRUE(QObject::disconnect(w->userScaleWidthLineEdit, &QLineEdit::returnPressed, w, &MainWindow::userScaleEdited));
    EXPECT_TRUE(QObject::disconnect(w->pauseInformationDownloadPushButton, &QPushButton::toggled, w,
                                    &MainWindow::setPauseInformationDownload));

    using Slot = void (MainWindow::*)(bool);
    const Slot tools[] = {&MainWindow::setEditTool,      &MainWindow::setVLineTool,  &MainWindow::setHLineTool,
                          &MainWindow::setTrendLineTool, &MainWindow::setFiboTool,   &MainWindow::setFiboTimeZoneTool,
                          &MainWindow::setRectangleTool, &MainWindow::setNoteTool,   &MainWindow::setRulerTool,
                          &MainWindow::setEraserTool,    &MainWindow::setCopyTool,   &MainWindow::setArrowUpTool,
                          &MainWindow::setArrowDownTool, &MainWindow::setLockTool};
    const std::vector<QPushButton*> full = {
        w->editPushButton,  w->verticalLinePushButton, w->horizontalLinePushButton, w->trendLinePushButton,
        w->fiboRetracementPushButton, w->fiboTimeZonePushButton, w->rectanglePushButton, w->notePushButton,
        w->rulerPushButton, w->eraserPushButton,       w->copyPushButton,           w->arrowUpPushButton,
        w->arrowDownPushButton, w->lockToolPushButton};
    const std::vector<QPushButton*> minimised = {
        w->minEditPushButton,  w->minVerticalLinePushButton, w->minHorizontalLinePushButton, w->minTrendLinePushButton,
        w->minFiboRetracementPushButton, w->minFiboTimeZonePushButton, w->minRectanglePushButton, w->minNotePushButton,
        w->minRulerPushButton, w->minEraserPushButton,       w->minCopyPushButton,           w->minArrowUpPushButton,
        w->minArrowDownPushButton, w->minLockToolPushButton};
    for (const auto* bar : {&full, &minimised}) {
        for (size_t i = 0; i < bar->size(); ++i) {
            QPushButton* button = (*bar)[i];
            EXPECT_TRUE(QObject::disconnect(button, &QPushButton::toggled, w, tools[i])) << button->objectName().toStdString();
            button->setCheckable(true);
            button->setAutoExclusive(false);
            button->setChecked(true);
        }
        // One drawing tool stays checked; the lock is no drawing tool and keeps its state.
        if (bar == &full)
            w->deselectToolsButtons(w->trendLinePushButton);
        else
            w->deselectMinToolsButtons(w->minTrendLinePushButton);
        for (size_t i = 0; i < bar->size(); ++i)
            EXPECT_EQ((*bar)[i]->isChecked(), i == 3 || i == 13) << (*bar)[i]->objectName().toStdString();
    }
    w->deselectToolsButtons(nullptr);
    EXPECT_FALSE(w->trendLinePushButton->isChecked());
    EXPECT_TRUE(w->lockToolPushButton->isChecked());

    const std::pair<QCheckBox*, Slot> boxes[] = {
        {w->showVolumeCheckBox, &MainWindow::showHideVolumen},
        {w->showIndicatorCheckBox, &MainWindow::showHideIndicator},
        {w->bollingerBandsCheckBox, &MainWindow::showHideBollingerIndicator},
        {w->donchianChannelCheckBox, &MainWindow::showHideDonchianIndicator},
        {w->ichimokuCheckBox, &MainWindow::showHideIchimokuIndicator},
        {w->includeQuotationCheckBox, &MainWindow::includeQuotationToPlot},
        {w->ema1CheckBox, &MainWindow::showHideEma1Indicator},
        {w->ema2CheckBox, &MainWindow::showHideEma2Indicator},
        {w->ema3CheckBox, &MainWindow::showHideEma3Indicator},
        {w->sma1CheckBox, &MainWindow::showHideSma1Indicator},
        {w->sma2CheckBox, &MainWindow::showHideSma2Indicator},
        {w->sma3CheckBox, &MainWindow::showHideSma3Indicator},
        {w->ama1CheckBox, &MainWindow::showHideAma1Indicator},
        {w->ama2CheckBox, &MainWindow::showHideAma2Indicator},
        {w->ama3CheckBox, &MainWindow::showHideAma3Indicator},
        {w->candlesticksPatternsCheckBox, &MainWindow::showHideCandlesticksPatterns},
        {w->portfolioTransactionsCheckBox, &MainWindow::showHidePortfolioTransactions},
        {w->historyPortfolioTransactionsCheckBox, &MainWindow::showHideHistoryPortfolioTransactions},
        {w->informationCheckBox, &MainWindow::showHideInformation},
        {w->hideUserMarkersCheckBox, &MainWindow::showHideUserMarkers},
    };
    for (const auto& box : boxes)
        EXPECT_TRUE(QObject::disconnect(box.first, &QCheckBox::toggled, w, box.second))
            << box.first->objectName().toStdString();

    const std::pair<QLineEdit*, const char*> fields[] = {
        {w->bollingerBandsTimePeriodLineEdit, SLOT(setTimePeriodBollingerIndicator())},
        {w->donchianChannelTimePeriodLineEdit, SLOT(setTimePeriodDonchianIndicator())},
        {w->ema1TimePeriodLineEdit, SLOT(setTimePeriodEma1Indicator())},
        {w->ema2TimePeriodLineEdit, SLOT(setTimePeriodEma2Indicator())},
        {w->ema3TimePeriodLineEdit, SLOT(setTimePeriodEma3Indicator())},
        {w->ema1DisplacementLineEdit, SLOT(setDisplacementEma1Indicator())},
        {w->ema2DisplacementLineEdit, SLOT(setDisplacementEma2Indicator())},
        {w->ema3DisplacementLineEdit, SLOT(setDisplacementEma3Indicator())},
        {w->sma1TimePeriodLineEdit, SLOT(setTimePeriodSma1Indicator())},
        {w->sma2TimePeriodLineEdit, SLOT(setTimePeriodSma2Indicator())},
        {w->sma3TimePeriodLineEdit, SLOT(setTimePeriodSma3Indicator())},
        {w->sma1DisplacementLineEdit, SLOT(setDisplacementSma1Indicator())},
        {w->sma2DisplacementLineEdit, SLOT(setDisplacementSma2Indicator())},
        {w->sma3DisplacementLineEdit, SLOT(setDisplacementSma3Indicator())},
        {w->ama1TimePeriodLineEdit, SLOT(setTimePeriodAma1Indicator())},
        {w->ama2TimePeriodLineEdit, SLOT(setTimePeriodAma2Indicator())},
        {w->ama3TimePeriodLineEdit, SLOT(setTimePeriodAma3Indicator())},
        {w->ama1DisplacementLineEdit, SLOT(setDisplacementAma1Indicator())},
        {w->ama2DisplacementLineEdit, SLOT(setDisplacementAma2Indicator())},
        {w->ama3DisplacementLineEdit, SLOT(setDisplacementAma3Indicator())},
    };
    for (const auto& field : fields)
        EXPECT_TRUE(QObject::disconnect(field.first, SIGNAL(editingFinished()), w, field.second))
            << field.first->objectName().toStdString();

    const std::pair<QPushButton*, const char*> help[] = {
        {w->atToolsHelpPushButton, "at_tools"},
        {w->ichimokuHelpPushButton, "at_ichimoku"},
        {w->bollingerBandsHelpPushButton, "at_bollinger_bands"},
        {w->donchianChannelHelpPushButton, "at_donchian_channel"},
        {w->emaHelpPushButton, "at_ema"},
        {w->smaHelpPushButton, "at_sma"},
        {w->amaHelpPushButton, "at_ama"},
        {w->candlesticksPatternsHelpPushButton, "at_candle_patterns"},
        {w->informationHelpPushButton, "at_information"},
    };
    for (const auto& button : help)
        button.first->click();
    ASSERT_EQ(w->helpTopics.size(), 9u);
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(w->helpTopics[i], std::string(help[i].second) + "|");
}

TEST_F(ChartPageEvents, EmptyingTheShownSetAsksWithItsName)
{
    ScopedMessageBoxRecorder boxes;
    const std::string set = _Database->createSet("Mój koszyk");
    ASSERT_FALSE(set.empty());
    _Database->addToSet(set, "KEYS ALFA", "KAL", "shrs", false);
    QTabWidget* sets = _Window->quotationSetsTabWidget;
    sets->addTab(new QWidget, QString::fromUtf8("Mój koszyk"));
    sets->setCurrentIndex(sets->count() - 1);

    boxes->answerNext(false);
    _Window->clearSet();
    ASSERT_EQ(boxes->boxes().size(), 1u);
    EXPECT_EQ(boxes->boxes()[0].title, "Dazorez");
    EXPECT_EQ(boxes->boxes()[0].text, "Czy na pewno chcesz usunąć wszystkie spółki z koszyka: \"Mój koszyk\"?");
    EXPECT_EQ(_Database->getSetContent(set)->size(), 1);

    boxes->answerNext(true);
    _Window->clearSet();
    EXPECT_EQ(_Database->getSetContent(set)->size(), 0);
}

// ----- The idle pass -----

TEST_F(ChartPageEvents, EachEndOfDayNoticeOfTheShownShareReloadsItOnItsOwnPass)
{
    _Window->idleFunction(false);
    select("KEYS ALFA");
    _Window->selections.clear();
    for (int i = 0; i < 3; ++i)
        _Window->eodQuotationUpdated("KEYS ALFA");
    _Window->eodQuotationUpdated("KEYS BETA");
    for (size_t pass = 1; pass <= 4; ++pass) {
        _Window->idleFunction(false);
        // Three reloads without a download; the other share's notice reloads nothing.
        EXPECT_EQ(_Window->selections, std::vector<bool>(std::min<size_t>(pass, 3), false)) << pass;
    }
}

TEST_F(ChartPageEvents, ASelectionAskedForBeforeTheFirstPassIsServedByTheSecond)
{
    ASSERT_FALSE(_Options->contains("is_initialized"));
    _Window->selectShareOnIdle("KEYS BETA");
    _Window->idleFunction(false);
    EXPECT_EQ(_Window->sharesListWidget->currentItem(), nullptr);
    _Window->idleFunction(false);
    ASSERT_NE(_Window->sharesListWidget->currentItem(), nullptr);
    EXPECT_EQ(_Window->sharesListWidget->currentItem()->text(), "KEYS BETA");

    // An unknown name and a name in other letter case change nothing, and the request goes.
    for (const char* name : {"NO SUCH SHARE", "keys alfa"}) {
        _Window->selectShareOnIdle(name);
        _Window->idleFunction(false);
        EXPECT_EQ(_Window->sharesListWidget->currentItem()->text(), "KEYS BETA") << name;
    }

    // The shown share asked again reloads only its drawings.
    drawTwoLines();
    _Window->shareTaChart->clearUserMarkerObjects();
    const size_t selections = _Window->selections.size();
    _Window->selectShareOnIdle("KEYS BETA");
    _Window->idleFunction(false);
    EXPECT_EQ(_Window->shareTaChart->getUserMarkerCount(), 2);
    EXPECT_EQ(_Window->selections.size(), selections);
}

class WelcomeCommentPages : public MainWindowFixture
{
};

TEST_F(WelcomeCommentPages, TheFirstPassRequestsTheThreePagesFromTheService)
{
    TestService service;
    ASSERT_TRUE(service.start()) << service.errorString().toStdString();
    _Options->set("web_host", service.host().toStdString() + ":" + std::to_string(service.port()));
    _Options->set("service_ca_file", service.caCertificatePath().toStdString());
    {
        PageWindow window;
        window.initialize(_Database, _Options);
        window.idleFunction(false);
        std::set<QByteArray> paths;
        QElapsedTimer waited;
        waited.start();
        while (paths.size() < 3 && waited.elapsed() < 15000) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            for (const RecordedRequest& request : service.requests())
                paths.insert(request.path);
        }
        EXPECT_EQ(paths, (std::set<QByteArray>{"/dz_news_standard/", "/dz_comments/", "/dz_nc_comments/"}));
        // The second pass loads nothing again.
        service.clearRequests();
        window.idleFunction(false);
        QApplication::processEvents(QEventLoop::AllEvents, 200);
        EXPECT_TRUE(service.requests().isEmpty());
    }
}

} // namespace

namespace {

class QuotationTablesWiring : public MainWindowFixture
{
};

TEST_F(QuotationTablesWiring, PlotIconsOfTheQuotationTablesOpenTheChartPage)
{
    auto window = initializedWindow();
    emit window->indicesIntQuotesTableWidget->plotIconClicked("WIG20", "", "inds");
    emit window->allIntQuotesTableWidget->plotIconClicked("ALFA", "ALF", "shrs");
    emit window->newConnectIntQuotesTableWidget->plotIconClicked("NOWA", "NOW", "ncon");
    emit window->etfIntQuotesTableWidget->plotIconClicked("ETFW20L", "", "etf");
    emit window->futuresIndicesQuotationTableWidget->plotIconClicked("FW20M14", "", "futr");
    EXPECT_EQ(window->calls, (std::vector<std::string>{"selectShareListItem WIG20||inds", "selectShareListItem ALFA|ALF|shrs",
                                                       "selectShareListItem NOWA|NOW|ncon", "selectShareListItem ETFW20L||etf",
                                                       "selectShareListItem FW20M14||futr"}));
    for (QuotationTableView* table : {window->allIntQuotesTableWidget, window->newConnectIntQuotesTableWidget})
        EXPECT_TRUE(QObject::disconnect(table, &QuotationTableView::goToInformationClicked, window->optionsInformationTab,
                                        &InformationTab::selectShareListItem));
}

} // namespace
