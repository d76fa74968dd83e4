// The cost of asking 1,000 trend lines, each prolonged both ways, whether one mouse position hits
// them, as the price chart does on a press: the canvas maps once, then each line's own test on
// them, through its virtual call, making sure that the pixels the line keeps were worked out on
// these maps, with these prolongations and this tolerance. The baseline works out the same by hand
// over pixels worked out beforehand as the lines keep them (whole pixels, prolonged 4,000 pixels
// beyond each end): the maps of the press, then for each line the squared distance of the point
// from the whole line against the squared reach of its tolerance, and the distance to the segment
// only for the lines that test does not rule out. Most lines are ruled out by the squared test,
// which the baseline runs over one array where the lines' test visits each line's own object. A
// baseline that took every segment's distance did other work than the lines, and its ratio moved a
// fifth from one machine to another. The two must find the same lines.
//
// The two take turns of kPressesATurn presses a side, the side that goes first changing every turn,
// on the thread's processor clock, held on one processor (see SharedProcessor), and the verdict is
// the median of the turns' own ratios. The lines' test measures 4.5-5.0 times the baseline, busy
// and quiet; with each press asking 200 of the lines a second time (a fifth more work) it measured
// 5.4-5.7. The limit, kLimit, lies between. The lines asked one by one, each working out the maps
// itself, are shown beside, not judged.

#include "bench/support/BenchSupport.h"
#include "bench/support/Repetitions.h"
#include "bench/support/SharedProcessor.h"
#include "view/charts/usermarkers/TrendLine.h"

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_layout.h>
#include <qwt_scale_map.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Charts;

namespace {

const int kLines = 1000;
const double kLimit = 5.35;
// Presses a side a turn: the baseline's side takes a tenth of a millisecond or more, long against
// what reading the clock costs.
const int kPressesATurn = 100;

// A price chart's canvas: 1,000 bars over 1,000 pixels, prices 0 … 100 over 600 pixels, on the
// axes the drawings use.
class BenchPlot : public QwtPlot
{
public:
    BenchPlot()
    {
        for (int axis = 0; axis < QwtPlot::axisCnt; ++axis)
            enableAxis(axis, false);
        static_cast<QwtPlotCanvas*>(canvas())->setFrameStyle(QFrame::NoFrame);
        plotLayout()->setCanvasMargin(0);
        setAxisScale(QwtPlot::xBottom, 0, 1000);
        setAxisScale(QwtPlot::yRight, 0, 100);
        setAutoReplot(false);
        resize(1001, 601);
        updateLayout();
    }
};

struct Lines
{
    Lines()
    {
        auto look = std::make_shared<MarkerParameters>();
        for (int i = 0; i < kLines; ++i) {
            // Short rising and falling lines spread over the chart, none through the mouse.
            const double bar = (i * 37) % 950;
            const double price = 5 + (i * 13) % 80;
            const double rise = i % 2 ? 4 : -4;
            auto line = std::make_unique<TrendLine>(nullptr, look);
            line->attach(&plot);
            line->setAxes(QwtPlot::xBottom, QwtPlot::yRight);
            line->setCtrlPoint(0, QPointF(bar, price));
            line->setCtrlPoint(2, QPointF(bar + 20, price + rise));
            line->setInfinityLeft(true);
            line->setInfinityRight(true);
            lines.push_back(std::move(line));
        }
        // The same lines in whole pixels, prolonged 4,000 pixels beyond each end as the lines
        // prolong them, each with the squared reach of its tolerance.
        const QwtScaleMap x = plot.canvasMap(QwtPlot::xBottom);
        const QwtScaleMap y = plot.canvasMap(QwtPlot::yRight);
        const auto whole = [&x, &y](const QPointF& point) {
            return QPoint(qRound(x.transform(point.x())), qRound(y.transform(point.y())));
        };
        for (const auto& line : lines) {
            const QPoint a = whole(line->getCtrlPoint(0));
            const QPoint b = whole(line->getCtrlPoint(2));
            // The far end first, and the near one beyond the far end's pixel, as a line prolongs.
            const QPoint to = beyond(a, b);
            const QPoint from = beyond(to, a);
            const QPointF ab = QPointF(to) - QPointF(from);
            const double tolerance = line->getTolerance();
            pixelLines.push_back({QPointF(from), ab, tolerance, tolerance * tolerance * dot(ab, ab) * (1.0 + 1e-9)});
        }
    }

    // The whole pixel 4,000 pixels beyond `to` on the line from `from`.
    static QPoint beyond(const QPoint& from, const QPoint& to)
    {
        const QPointF d = to - from;
        const QPointF end = QPointF(to) + d / std::max(1.0, std::hypot(d.x(), d.y())) * 4000.0;
        return QPoint(static_cast<int>(std::trunc(end.x())), static_cast<int>(std::trunc(end.y())));
    }

    static double dot(const QPointF& a, const QPointF& b) { return a.x() * b.x() + a.y() * b.y(); }

    struct PixelLine
    {
        QPointF a;
        QPointF ab;
        double tolerance;
        double reach;
    };

    BenchPlot plot;
    std::vector<std::unique_ptr<TrendLine>> lines;
    std::vector<PixelLine> pixelLines;
};

Lines* lines = nullptr;

// Every line is asked whatever it answers: the loop never stops at a hit.
const QPoint Mouse(503, 2);

// The distance to the segment from a to a + ab: beyond an end, the distance to that end.
double bareSegmentDistance(const QPointF& c, const QPointF& a, const QPointF& ab)
{
    const QPointF ac = c - a;
    const double along = Lines::dot(ac, ab);
    if (along <= 0)
        return std::hypot(ac.x(), ac.y());
    const double length2 = Lines::dot(ab, ab);
    if (along >= length2)
        return std::hypot(ac.x() - ab.x(), ac.y() - ab.y());
    return std::fabs(ab.x() * ac.y() - ab.y() * ac.x()) / std::sqrt(length2);
}

// The lines the mouse hits, asked as the chart asks them on a press.
int linesHit()
{
    const QwtScaleMap xMap = lines->plot.canvasMap(QwtPlot::xBottom);
    const QwtScaleMap yMap = lines->plot.canvasMap(QwtPlot::yRight);
    const CanvasMaps maps(xMap, yMap);
    int hits = 0;
    for (const auto& line : lines->lines)
        hits += line->hitTestInMaps(Mouse, maps) ? 1 : 0;
    return hits;
}

// What the lines' test works out, by hand: the maps of the press, then for each line the squared
// distance from its whole line against its reach, and the distance to its segment only for the
// lines that reach does not rule out.
int linesHitByHand()
{
    const QwtScaleMap xMap = lines->plot.canvasMap(QwtPlot::xBottom);
    const QwtScaleMap yMap = lines->plot.canvasMap(QwtPlot::yRight);
    benchmark::DoNotOptimize(xMap.p1() + yMap.p1());
    const QPointF mouse(Mouse);
    int hits = 0;
    for (const Lines::PixelLine& line : lines->pixelLines) {
        const double cross = line.ab.x() * (mouse.y() - line.a.y()) - line.ab.y() * (mouse.x() - line.a.x());
        if (cross * cross > line.reach)
            continue;
        hits += bareSegmentDistance(mouse, line.a, line.ab) <= line.tolerance ? 1 : 0;
    }
    return hits;
}

// The turns of the lines' test and the same lines by hand, over every run of the case.
DzBench::PairedRounds& turns()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

// One turn an iteration: kPressesATurn presses through the lines' test and as many by hand.
void BM_TrendLinesInTurns(benchmark::State& state)
{
    const DzBench::SharedProcessor processor;
    if (!processor.held()) {
        state.SkipWithError("the two sides could not be kept on one processor");
        return;
    }
    DzBench::timeInTurns(
        state, turns(),
        [] {
            for (int press = 0; press < kPressesATurn; ++press)
                benchmark::DoNotOptimize(linesHit());
        },
        [] {
            for (int press = 0; press < kPressesATurn; ++press)
                benchmark::DoNotOptimize(linesHitByHand());
        },
        CLOCK_THREAD_CPUTIME_ID);
}

void BM_TrendLinesHitTestOneByOne(benchmark::State& state)
{
    int hits = 0;
    for (auto _ : state) {
        for (const auto& line : lines->lines)
            hits += line->hitTest(Mouse) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
}

void BM_BareProlongedLines(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(linesHitByHand());
}

// The turns, in repetitions; then, for the figure shown beside, each round (DzBench::pairInRounds)
// runs the lines asked one by one and the same lines by hand one after the other.
void registerRuns(int repetitions)
{
    benchmark::RegisterBenchmark("BM_TrendLinesInTurns", BM_TrendLinesInTurns)->MinTime(0.5)->Repetitions(repetitions);
    const auto settings = [](benchmark::internal::Benchmark* run) { run->Unit(benchmark::kMicrosecond); };
    DzBench::pairInRounds(repetitions,
                          {{"BM_TrendLinesHitTestOneByOne", BM_TrendLinesHitTestOneByOne, settings},
                           {"BM_BareProlongedLines", BM_BareProlongedLines, settings}});
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Lines built;
    lines = &built;
    // A baseline that finds other lines than the lines' own test is wrong, however fast.
    const int hits = linesHit();
    const int hitsByHand = linesHitByHand();
    registerRuns(DzBench::repetitionsOr(argc, argv, 5));
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;
    std::printf("\n");
    DzBench::roundsVerdictLine("1,000 prolonged trend lines / the same lines by hand, median of turns", turns(),
                               kLimit);
    std::printf("  %-52s %10.3fx\n", "the same, each line working out the maps itself",
                reporter.pairedRatio("BM_TrendLinesHitTestOneByOne", "BM_BareProlongedLines"));
    std::printf("  lines hit: %d by their own test, %d by hand\n", hits, hitsByHand);
    const int status = DzBench::Verdicts::all().exitStatus();
    return hits == hitsByHand ? status : 1;
}
