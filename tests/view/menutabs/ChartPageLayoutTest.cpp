// The chart page as an analyst sees it, at 1280 x 800 and at 1920 x 1080: candles, volumes and
// four indicator panes, the cursor in the middle. The panes share one time axis, and a picture of
// the charts leaves the page as it was, pixel for pixel. The page before and after the picture,
// and the picture, are saved beside the tests for a look.

#include "TechnicalAnalysisTabFixture.h"

#include "../charts/ChartPainting.h"
#include "view/charts/ChartCursorWiring.h"
#include "view/charts/IndicatorChart.h"
#include "view/charts/PlotPicker.h"
#include "view/charts/StockChart.h"
#include "view/charts/TimeAxisAlignment.h"
#include "view/charts/VolumeChart.h"
#include "view/dialogs/ExportChartToImageDialog.h"

#include <qwt_scale_div.h>

#include <QDate>
#include <QPushButton>
#include <QSplitter>

#include <cmath>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const char* const Miner = "GÓRNIK POLSKA";

// 400 weekday bars from Monday 2017-01-02, prices about 11.50 and volumes about 800,000.
void addMiner()
{
    if (!test::chartDatabase().getInstrumentId(Miner, "GPL", "shrs", true).empty())
        return;
    const std::string id = test::chartQuotations().addInstrument("shrs", Miner, "GPL");
    test::chartDatabase().beginTransaction();
    QDate day(2017, 1, 2);
    for (int i = 0; i < 400; ++i, day = day.addDays(1)) {
        while (day.dayOfWeek() > 5)
            day = day.addDays(1);
        const double close = 11.5 + 1.5 * std::sin(i / 11.0) + ((i * 7) % 13 - 6) * 0.04;
        test::chartQuotations().addBar("shrs", id, day.toString("yyyy-MM-dd").toStdString(), close - 0.08,
                                       close + 0.15, close - 0.17, close, std::to_string(800000 + (i * 7919) % 95000));
    }
    test::chartDatabase().endTransaction();
}

class ChartPageLayoutTest : public TechnicalAnalysisTabFixture
{
};

TEST_F(ChartPageLayoutTest, FourIndicatorPanesOnOneTimeAxisAndAPictureThatChangesNothing)
{
    addMiner();
    _Window->resize(1280, 800);
    _Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(_Window.get()));
    start();
    // As the window wires its charts.
    std::vector<Charts::IndicatorChart*> indicators;
    for (int slot = 0; slot < 6; ++slot)
        indicators.push_back(tab().getIndicatorChart(slot));
    Charts::wireChartCursors(*w().shareTaChart, *w().shareVolumeChart, indicators);
    new Charts::TimeAxisAlignment(w().taCharts());
    QComboBox& box = *w().indicatorsComboBox;
    box.setCurrentIndex(box.findText("MACD"));
    tab().addIndicator("ta_indicator_slot2", "RSI", true);
    tab().addIndicator("ta_indicator_slot3", "ADX", true);
    tab().addIndicator("ta_indicator_slot4", "ROC", true);
    w().shareTaChart->setPlotType(1);
    w().shareTaChart->setShareData(Miner, "GPL");
    w().shareVolumeChart->setShareData(Miner, "GPL");
    for (int slot = 0; slot < 6; ++slot)
        tab().getIndicatorChart(slot)->setShareData(Miner, "GPL");
    w().m6PushButton->setChecked(true);

    std::vector<QwtPlot*> shown;
    for (QwtPlot* chart : w().taCharts())
        if (chart->isVisibleTo(_Window.get()))
            shown.push_back(chart);
    ASSERT_EQ(6u, shown.size()) << "prices, volumes and four indicators";
    QWidget& page = *w().stockChartsSplitter;

    for (const QSize size : {QSize(1280, 800), QSize(1920, 1080)}) {
        const std::string name = std::to_string(size.width()) + "x" + std::to_string(size.height());
        _Window->resize(size);
        QApplication::processEvents();
        w().setTaXAxisRange(true, true);
        QApplication::processEvents();
        double min = 0, max = 0;
        w().shareTaChart->getVisibleInterval(min, max);
        const int middle = static_cast<int>((min + max) / 2);
        const QwtScaleDiv& values = w().shareTaChart->axisScaleDiv(QwtPlot::yRight);
        w().shareTaChart->updateCursor(w().shareTaChart->picker()->transform(
            QPointF(middle, (values.lowerBound() + values.upperBound()) / 2)));
        QApplication::processEvents();

        for (double bar : {min, static_cast<double>(middle), max})
            for (QwtPlot* chart : shown)
                EXPECT_EQ(test::barColumn(*shown[0], page, bar), test::barColumn(*chart, page, bar))
                    << name << ", bar " << bar << ", " << chart->objectName().toStdString();
        const int line = test::cursorColumn(*shown[0], page);
        EXPECT_EQ(test::barColumn(*shown[0], page, middle), line) << name;
        for (QwtPlot* chart : shown)
            EXPECT_EQ(line, test::cursorColumn(*chart, page)) << name << ", " << chart->objectName().toStdString();
        // Six panes do not fit at their least heights: the price chart gives way down to 200 and
        // no pane goes below its least height.
        EXPECT_GE(w().priceChartWidget->height(), 200) << name;
        for (QwtPlot* chart : shown)
            EXPECT_GE(chart->parentWidget()->height(), chart->parentWidget()->minimumHeight())
                << name << ", " << chart->objectName().toStdString();

        // Every chart drawn anew, as the next mouse move draws it.
        auto look = [&] {
            QApplication::processEvents();
            for (QwtPlot* chart : shown)
                chart->replot();
            QApplication::processEvents();
            return page.grab().toImage();
        };
        const QImage before = look();
        QPixmap picture;
        ASSERT_TRUE(ExportChartToImageDialog::composePicture(
            {w().shareTaChart, w().shareVolumeChart,
             {tab().getIndicatorChart(0), tab().getIndicatorChart(1), tab().getIndicatorChart(2),
              tab().getIndicatorChart(3)}},
            size.width(), size.height(), picture));
        QApplication::processEvents();
        const QImage after = look();
        EXPECT_TRUE(before == after) << name << ": the picture changed the page";

        const QString stem = QString(DZ_TEST_BINARY_DIR) + "/chart-page-" + QString::fromStdString(name);
        EXPECT_TRUE(_Window->grab().save(stem + ".png"));
        EXPECT_TRUE(before.save(stem + "-charts-before-picture.png"));
        EXPECT_TRUE(after.save(stem + "-charts-after-picture.png"));
        EXPECT_TRUE(picture.save(stem + "-picture.png"));
    }
}

} // namespace
