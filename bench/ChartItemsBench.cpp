// The cost of drawing a chart's items. 5,000 visible candles and a 5,000-bar histogram are
// painted into an image through the items and, as the baseline, through bare QPainter calls that
// draw the same lines and rectangles from plain float arrays. The item and its baseline draw in
// turns, one drawing of each a turn, the one that goes first changing every turn, each timed on
// the thread's processor clock; the verdict is the median of the turns' own ratios, at most 1.27
// for the candles and 1.38 for the histogram. The candles measure 1.06-1.14, quiet and busy, and
// a fifth slower 1.36 quiet. The histogram's drawing runs at one of two speeds, and its ratio with
// it: 1.14-1.17 at the slow one and 1.22-1.32 at the fast one, quiet and busy alike; its limit
// holds the fast speed and catches a fifth more there (1.46 and more), while a fifth more at the
// slow one (1.38) sits at it.
// A window of 1,000 bars is drawn from series of 1,000 and of 1,000,000 bars, in turns too: the
// adapters are views, nothing is copied, so both should cost the same (1.00, limit 1.12).

#include "bench/support/BenchSupport.h"
#include "bench/support/SeriesQuotations.h"
#include "model/gui/QwtDataRangeWrapper.h"
#include "model/gui/QwtQuotationDataRangeWrapper.h"
#include "view/charts/CandlestickItem.h"
#include "view/charts/HistogramItem.h"

#include <qwt_scale_map.h>
#include <qwt_text.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace Dazorez;
using namespace Dazorez::Charts;

namespace {

const int kVisible = 5000;
const int kWidth = 2 * kVisible + 20; // two pixels per bar
const int kHeight = 400;

QwtScaleMap map(double s1, double s2, double p1, double p2)
{
    QwtScaleMap result;
    result.setScaleInterval(s1, s2);
    result.setPaintInterval(p1, p2);
    return result;
}

// Bars first … first + count − 1 across the image; prices 0 … 200 up the image.
QwtScaleMap xMapFor(int first) { return map(first - 5, first + kVisible + 5, 0, kWidth); }
const QwtScaleMap yMap = map(0, 200, kHeight, 0);

QImage& image()
{
    static QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    return canvas;
}

void paintItem(const QwtPlotItem& item, const QwtScaleMap& xMap, const QwtScaleMap& yMap = ::yMap)
{
    QPainter painter(&image());
    item.draw(&painter, xMap, yMap, QRectF(0, 0, kWidth, kHeight));
}

// The candles as bare calls: a wick above and below the body and the body's rectangle.
void paintBareCandles(const float* open, const float* high, const float* low, const float* close)
{
    const double xScale = double(kWidth) / (kVisible + 10), yScale = kHeight / 200.0;
    QPainter painter(&image());
    painter.setPen(QPen(Qt::black, 1));
    for (int i = 0; i < kVisible; ++i) {
        const int x = qRound((i + 5) * xScale);
        const int yO = qRound(kHeight - open[i] * yScale), yC = qRound(kHeight - close[i] * yScale);
        const int yH = qRound(kHeight - high[i] * yScale), yL = qRound(kHeight - low[i] * yScale);
        painter.setBrush(close[i] > open[i] ? QBrush(Qt::NoBrush) : QBrush(Qt::black));
        painter.drawLine(x, yH, x, std::min(yO, yC));
        painter.drawLine(x, yL, x, std::max(yO, yC));
        painter.drawRect(x - 0, std::min(yO, yC), 0, std::abs(yC - yO));
    }
}

// The candles through the item and as bare calls, in turns.
DzBench::PairedRounds& candleRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

void BM_CandlesInTurns(benchmark::State& state)
{
    const QuotationDataPtr data = DzBench::quotations(kVisible);
    CandlestickItem candles;
    candles.setData(QwtQuotationDataRangeWrapper(data));
    const float* open = &data->getOpenSeries()->at(0);
    const float* high = &data->getHighSeries()->at(0);
    const float* low = &data->getLowSeries()->at(0);
    const float* close = &data->getCloseSeries()->at(0);
    DzBench::timeInTurns(
        state, candleRounds(), [&] { paintItem(candles, xMapFor(0)); },
        [&] { paintBareCandles(open, high, low, close); }, CLOCK_THREAD_CPUTIME_ID);
}

std::shared_ptr<DataSource> histogramValues(int bars)
{
    auto values = std::make_shared<DataSource>(bars);
    const QuotationDataPtr data = DzBench::quotations(bars);
    for (int i = 0; i < bars; ++i)
        values->at(i) = data->close(i) - 100.0f;
    return values;
}

void paintBareHistogram(const float* value)
{
    const double xScale = double(kWidth) / (kVisible + 10), yScale = kHeight / 200.0;
    const int y0 = kHeight / 2;
    QPainter painter(&image());
    for (int i = 0; i < kVisible; ++i) {
        const int x = qRound((i + 5) * xScale);
        const int y = qRound(kHeight / 2 - value[i] * yScale);
        painter.fillRect(QRect(x, std::min(y, y0), 1, std::abs(y - y0) + 1), Qt::blue);
    }
}

// The histogram through the item and as bare calls, in turns.
DzBench::PairedRounds& histogramRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

void BM_HistogramInTurns(benchmark::State& state)
{
    const std::shared_ptr<DataSource> values = histogramValues(kVisible);
    HistogramItem histogram;
    histogram.setColor(Qt::blue);
    histogram.setData(QwtDataRangeWrapper(values));
    // Values −100 … 100 up the image, the base line across its middle.
    const QwtScaleMap valueMap = map(-100, 100, kHeight, 0);
    const float* value = &values->at(0);
    DzBench::timeInTurns(
        state, histogramRounds(), [&] { paintItem(histogram, xMapFor(0), valueMap); },
        [&] { paintBareHistogram(value); }, CLOCK_THREAD_CPUTIME_ID);
}

// A chart window of 1,000 bars: the item's own copy of the adapter gets the window. The window is
// the series' first 1,000 bars, the same bars in both series (one random walk from one seed), so
// that both paint the same pixels and only the size of the series behind the view differs.
struct CandlesWindow
{
    explicit CandlesWindow(int bars)
        : data(DzBench::quotations(bars))
        , xMap(map(-5, 1005, 0, kWidth))
    {
        // The price axis fits the window, as a chart scales it, so that both series paint as much.
        float low = data->low(0), high = data->high(0);
        for (int i = 0; i < 1000; ++i) {
            low = std::min(low, data->low(i));
            high = std::max(high, data->high(i));
        }
        yMap = map(low, high, kHeight, 0);
    }

    void draw()
    {
        candles.setData(QwtQuotationDataRangeWrapper(data));
        static_cast<QwtQuotationDataRangeWrapper*>(candles.data())->setRange(0, 999);
        paintItem(candles, xMap, yMap);
    }

    QuotationDataPtr data;
    QwtScaleMap xMap;
    QwtScaleMap yMap;
    CandlestickItem candles;
};

// The window over 1,000,000 bars (item) and over 1,000 (base), in turns.
DzBench::PairedRounds& windowRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

void BM_CandlesWindowInTurns(benchmark::State& state)
{
    CandlesWindow longSeries(1000000);
    CandlesWindow shortSeries(1000);
    DzBench::timeInTurns(
        state, windowRounds(), [&] { longSeries.draw(); }, [&] { shortSeries.draw(); }, CLOCK_THREAD_CPUTIME_ID);
}

BENCHMARK(BM_CandlesInTurns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistogramInTurns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CandlesWindowInTurns)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    image().fill(Qt::white);
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;
    std::printf("\nprocessor time of one drawing, medians of the turns: candles item %.3f ms, bare %.3f ms (%zu turns); "
                "histogram item %.3f ms, bare %.3f ms (%zu turns)\n",
                candleRounds().itemMedianMs(), candleRounds().baseMedianMs(), candleRounds().size(),
                histogramRounds().itemMedianMs(), histogramRounds().baseMedianMs(), histogramRounds().size());
    DzBench::roundsVerdictLine("candles item / bare QPainter, median of turns", candleRounds(), 1.27);
    DzBench::roundsVerdictLine("histogram item / bare QPainter, median of turns", histogramRounds(), 1.38);
    DzBench::roundsVerdictLine("1,000-bar window on 1,000,000 bars / on 1,000 bars, median of turns", windowRounds(),
                               1.12);
    return DzBench::Verdicts::all().exitStatus();
}
