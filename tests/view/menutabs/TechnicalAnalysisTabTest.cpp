#include "TechnicalAnalysisTabFixture.h"

#include "model/indicators/IndicatorFactory.h"
#include "view/charts/IndicatorChart.h"
#include "view/charts/StockChart.h"
#include "view/charts/VolumeChart.h"
#include "view/dialogs/DownloadTaDataOverlay.h"

#include "support/QuotationSeriesTestData.h"
#include "../support/Screenshot.h"
#include "vuz/events/ChangeEvents.h"

#include <QAbstractItemView>
#include <QShortcut>
#include <QDataStream>
#include <QSplitter>
#include <QWheelEvent>

#include <qwt_scale_widget.h>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

class TechnicalAnalysisTabTest : public TechnicalAnalysisTabFixture
{
};

TEST_F(TechnicalAnalysisTabTest, SetUpGivesThePageItsLook)
{
    start();
    EXPECT_TRUE(Vuz::Engine::instance()->isRegistered("TechnicalAnalysisTab"));
    EXPECT_EQ(QString::fromUtf8("Wybierz walor z listy po lewej"), w().shareTaTabWidget->tabText(0));

    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        EXPECT_EQ(QColor(0, 160, 0), w().ema1CheckBox->palette().color(group, QPalette::WindowText));
    EXPECT_EQ(QColor(255, 128, 0), w().bollingerBandsCheckBox->palette().color(QPalette::Active, QPalette::WindowText));
    EXPECT_EQ(QColor(255, 190, 70), w().bollingerBandsTimePeriodLineEdit->palette().color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(QColor(190, 190, 190),
              w().donchianChannelTimePeriodLineEdit->palette().color(QPalette::Inactive, QPalette::Base));
    EXPECT_EQ(QColor(123, 184, 245), w().ama3TimePeriodLineEdit->palette().color(QPalette::Active, QPalette::Base));
    // The instrument list's selection keeps the program's readable colours.
    EXPECT_FALSE(w().sharesListWidget->palette().isBrushSet(QPalette::Active, QPalette::Highlight));

    for (QWidget* hidden : std::vector<QWidget*>{w().intervalM1PushButton, w().intervalH1PushButton,
                                                 w().indicator2ChartWidget, w().indicator6ChartWidget,
                                                 w().shareIndicatorChart2ClosePushButton, w().volumeChartScrollBar,
                                                 w().indicator1ChartScrollBar, w().minimizedRightMenuWidget})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_FALSE(w().priceChartScrollBar->isHidden());
    EXPECT_EQ(0, w().intervalDPushButton->x());
    EXPECT_EQ(24, w().intervalWPushButton->x());
    EXPECT_EQ(48, w().intervalMnPushButton->x());
    EXPECT_EQ(198, w().rightMenuWidget->minimumWidth());
    EXPECT_EQ(198, w().rightMenuWidget->maximumWidth());
    EXPECT_EQ(w().quoteFrame->minimumWidth(), w().quoteFrame->maximumWidth());
}

TEST_F(TechnicalAnalysisTabTest, SetUpGivesThePriceChartSixtyTwoPercentOfThePlotsAndTheVolumeChartAHundred)
{
    // Price chart trunc(0.62 h), volume chart 100, the first indicator chart the rest. The
    // splitter's own sizes change as soon as the hidden extra charts give their room back; the
    // sizes it was given stay in its saved state.
    const std::vector<std::pair<int, QList<int>>> cases = {
        {500, {310, 100, 90}},
        {777, {481, 100, 196}}, // 481.74: cut, not rounded
        {1000, {620, 100, 280}},
    };
    for (const auto& c : cases) {
        _Window.reset(); // one page of that name at a time
        _Window = std::make_unique<TaRecordingWindow>();
        tab().setWorkspace(std::make_shared<Workspace>());
        tab().setDatabase(_Database);
        w().plotsFrame->resize(w().plotsFrame->width(), c.first);
        start();
        QDataStream state(w().stockChartsSplitter->saveState());
        qint32 marker = 0;
        qint32 version = 0;
        QList<int> given;
        state >> marker >> version >> given;
        EXPECT_EQ(c.second, given.mid(0, 3)) << c.first;
    }
}

TEST_F(TechnicalAnalysisTabTest, SubfiltersOfSharesFollowTheSeparatorOnlyWhenThereAreAny)
{
    _Database->query(__LINE__, "DELETE FROM subfilters;");
    start();
    EXPECT_EQ((QStringList{"Notowane", "Archiwalne"}), itemTexts(*w().shareListSubfilterComboBox));
    EXPECT_FALSE(w().shareListSubfilterComboBox->isHidden());

    _Database->query(__LINE__, "INSERT INTO subfilters( name, source ) VALUES( 'Spółki WIG20', 'shrs' ), "
                               "( 'Tylko NC', 'ncon' ), ( 'Banki', 'shrs' );");
    _Window.reset();
    _Window = std::make_unique<TaRecordingWindow>();
    tab().setWorkspace(_Workspace);
    tab().setDatabase(_Database);
    start();
    _Database->query(__LINE__, "DELETE FROM subfilters;");
    const QComboBox& combo = *w().shareListSubfilterComboBox;
    EXPECT_EQ((QStringList{"Notowane", "Archiwalne", "", QString::fromUtf8("Spółki WIG20"), "Banki"}),
              itemTexts(combo));
    EXPECT_EQ("separator", combo.itemData(2, Qt::AccessibleDescriptionRole).toString());
    EXPECT_EQ("shrs", combo.itemData(3).toString());
    EXPECT_FALSE(combo.itemData(0).isValid());
}

TEST_F(TechnicalAnalysisTabTest, TheIndicatorListShortcutOpensTheList)
{
    startShown();
    QShortcut* shortcut = tab().findChild<QShortcut*>();
    ASSERT_NE(nullptr, shortcut);
    EXPECT_EQ(QKeySequence("Ctrl+Shift+L"), shortcut->key());
    EXPECT_EQ(Qt::WindowShortcut, shortcut->context());
    EXPECT_FALSE(w().indicatorsComboBox->view()->isVisible());
    emit shortcut->activated();
    EXPECT_TRUE(w().indicatorsComboBox->view()->isVisible());
    w().indicatorsComboBox->hidePopup();
}

TEST_F(TechnicalAnalysisTabTest, MarkListsPutBuiltInGroupsFirstAndFollowRenamesAndDeletions)
{
    start();
    const std::string second = _Database->addPortfolio("Akcje długie", "");
    const std::string first = _Database->addPortfolio("Zagraniczne", "");
    deliver();
    const QStringList expected{"Bossa - Akcje", QString::fromUtf8("Domyślny"), QString::fromUtf8("Akcje długie"),
                               "Zagraniczne"};
    EXPECT_EQ(expected, itemTexts(*w().taMarkPortfolioComboBox));
    EXPECT_EQ(expected, itemTexts(*w().taMarkPortfolioOnChartComboBox));
    EXPECT_EQ(QString::fromStdString(second), w().taMarkPortfolioComboBox->itemData(2).toString());

    w().taMarkPortfolioComboBox->setCurrentIndex(3);
    _Database->renamePortfolio("Zagraniczne", "Amerykańskie");
    deliver();
    EXPECT_EQ(3, w().taMarkPortfolioComboBox->currentIndex());
    EXPECT_EQ(QString::fromUtf8("Amerykańskie"), w().taMarkPortfolioComboBox->currentText());
    EXPECT_EQ(QString::fromUtf8("Amerykańskie"), w().taMarkPortfolioOnChartComboBox->itemText(3));

    _Database->removePortfolio(second);
    _Database->removePortfolio(first);
    deliver();
    EXPECT_EQ((QStringList{"Bossa - Akcje", QString::fromUtf8("Domyślny")}), itemTexts(*w().taMarkPortfolioOnChartComboBox));

    const std::string set = _Database->createSet("Banki");
    deliver();
    EXPECT_EQ((QStringList{"Obserwowane", "Szybkie zlecenia", "Banki"}), itemTexts(*w().taMarkSetComboBox));
    w().taMarkSetComboBox->setCurrentIndex(2);
    _Database->deleteSet(set);
    deliver();
    EXPECT_EQ((QStringList{"Obserwowane", "Szybkie zlecenia"}), itemTexts(*w().taMarkSetComboBox));
    EXPECT_EQ(-1, w().taMarkSetComboBox->currentIndex());
}

// Turns that reach the page over a chart (its canvas, or an indicator chart's axis) zoom; those
// over the instrument list or the right-hand panel, which pass on what they cannot scroll, do not.
TEST_F(TechnicalAnalysisTabTest, VerticalWheelTurnsOverAChartZoomAndEveryTurnIsConsumed)
{
    startShown();
    struct Case {
        QPoint delta;
        int zoomIns;
        int zoomOuts;
    };
    const std::vector<Case> cases = {{{0, 120}, 1, 0}, {{0, -120}, 0, 1}, {{0, 7}, 0, 1}, {{0, 1}, 0, 1},
                                     {{0, 8}, 1, 0},   {{120, 0}, 0, 0},  {{-120, 10}, 0, 0}};
    const auto centre = [this](QWidget* widget) { return widget->mapTo(&tab(), widget->rect().center()); };
    const std::vector<std::pair<QPoint, bool>> places = {
        {centre(w().shareTaChart->canvas()), true},
        {centre(w().shareIndicatorsChart1->axisWidget(QwtPlot::yRight)), true},
        {centre(w().sharesListWidget), false},
        {centre(w().scrollArea_5), false},
    };
    for (const auto& place : places) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(place.first.x()) + "," + std::to_string(place.first.y()) + " turn "
                         + std::to_string(c.delta.x()) + "," + std::to_string(c.delta.y()));
            w().zoomIns = w().zoomOuts = 0;
            QWheelEvent event(place.first, tab().mapToGlobal(place.first), QPoint(), c.delta, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            event.ignore();
            QApplication::sendEvent(&tab(), &event);
            EXPECT_TRUE(event.isAccepted());
            EXPECT_EQ(place.second ? c.zoomIns : 0, w().zoomIns);
            EXPECT_EQ(place.second ? c.zoomOuts : 0, w().zoomOuts);
        }
    }
}

TEST_F(TechnicalAnalysisTabTest, DownloadOverlayCoversThePageWhileItIsUp)
{
    startShown();
    w().optionsTabWidget->setCurrentWidget(&tab());
    EXPECT_FALSE(tab().isCurrentlyAsyncDownload());
    tab().hideDownloadTaDataOverlay();
    EXPECT_EQ(nullptr, tab().downloadOverlay());

    tab().showDownloadTaDataOverlay();
    tab().showDownloadTaDataOverlay();
    DownloadTaDataOverlay* overlay = tab().downloadOverlay();
    ASSERT_NE(nullptr, overlay);
    EXPECT_EQ(1, tab().findChildren<DownloadTaDataOverlay*>().size());
    EXPECT_TRUE(tab().isCurrentlyAsyncDownload());
    EXPECT_EQ(tab().geometry(), overlay->geometry());

    emit overlay->cancelDownload();
    EXPECT_EQ(1, w().stopCalls);
    EXPECT_EQ(overlay, tab().getDownloadTaDataOverlay());

    w().resize(1100, 900);
    QApplication::processEvents();
    EXPECT_EQ(QRect(QPoint(0, 0), tab().size()), overlay->geometry());

    w().optionsTabWidget->setCurrentWidget(w().optionsQuotationsTab);
    EXPECT_FALSE(tab().isCurrentlyAsyncDownload());
    w().optionsTabWidget->setCurrentWidget(&tab());
    EXPECT_TRUE(tab().isCurrentlyAsyncDownload());

    tab().hideDownloadTaDataOverlay();
    EXPECT_FALSE(tab().isCurrentlyAsyncDownload());
    EXPECT_EQ(overlay, tab().downloadOverlay());
}

TEST_F(TechnicalAnalysisTabTest, PageWithAnInstrumentTwoExtraChartsAndTheOverlay)
{
    std::string id = _Database->getInstrumentId("WYKRES SA", "WYK", "shrs", true);
    if (id.empty()) {
        QuotationSeriesTestData data(*_Database);
        id = data.addInstrument("shrs", "WYKRES SA", "WYK");
        data.addBars("shrs", id, "2024-01-01", 120);
    }
    startShown();
    w().optionsTabWidget->setCurrentWidget(&tab());
    const std::vector<std::string> keys = IndicatorFactory::instance()->getIndicatorList();
    tab().addIndicator("ta_indicator_slot2", keys.at(1), true);
    tab().addIndicator("ta_indicator_slot3", keys.at(2), true);
    w().shareTaChart->setShareData("WYKRES SA", "WYK");
    w().shareVolumeChart->setShareData("WYKRES SA", "WYK");
    for (int slot = 0; slot < 3; ++slot)
        tab().getIndicatorChart(slot)->setShareData("WYKRES SA", "WYK");
    w().shareTaTabWidget->setTabText(0, "WYKRES SA");
    // The window's range control would do this; here the charts are lined up by hand.
    w().shareTaChart->setXAxisRange(-1, true);
    w().shareTaChart->replot();
    double from = 0;
    double to = 0;
    w().shareTaChart->getVisibleInterval(from, to);
    for (int slot = 0; slot < 3; ++slot) {
        tab().getIndicatorChart(slot)->setXAxisRange(-1, from, to);
        tab().getIndicatorChart(slot)->replot();
    }
    QApplication::processEvents();

    EXPECT_FALSE(w().indicator2ChartWidget->isHidden());
    EXPECT_FALSE(w().indicator3ChartWidget->isHidden());
    EXPECT_TRUE(w().indicator4ChartWidget->isHidden());
    EXPECT_EQ("background-color:#efefef;", tab().getIndicatorChart(1)->styleSheet());
    EXPECT_EQ("background-color:#ffffff;", tab().getIndicatorChart(2)->styleSheet());
    saveScreenshot(w(), "TechnicalAnalysisPage");

    tab().showDownloadTaDataOverlay();
    QApplication::processEvents();
    EXPECT_TRUE(tab().isCurrentlyAsyncDownload());
    saveScreenshot(w(), "TechnicalAnalysisPageDownloading");
}

} // namespace
