// Refilling the alerts table with 2,000 alerts, as the alerts page does on every change of its
// portfolio's alerts. The baseline fills a plain QTableWidget with the same texts, colours and
// button widgets, with updates and sorting off, and keeps its button cells from one fill to the
// next as the alerts table does. The two refill in turns, one of each a turn, the one that goes
// first changing every turn, and the verdict is the median of the turns' own ratios: the alerts
// table measured 0.33 of the baseline quiet and 0.31 at a load of 7 on one machine, 0.40 quiet and
// 0.39 at a load of 9 on an 8-core AMD EPYC guest (runs of each side taken apart gave 0.42-0.54);
// the limit, kLimit, is what a fifth more time than the higher quiet figure would break.

#include "bench/support/BenchSupport.h"
#include "model/DataRow.h"
#include "model/DataTable.h"
#include "view/menutabs/AlertsTableWidget.h"

#include <QApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace Dazorez;

namespace {

const int kAlerts = 2000;
const double kLimit = 0.48;
const char* const Columns[] = {"name", "ticker", "source", "type", "date", "expression", "notes", "action", "id"};

DataTablePtr alerts;

void makeAlerts()
{
    static const char* const Types[] = {"user", "sl", "tp"};
    static const char* const Sources[] = {"shrs", "ncon", "etf", "futr"};
    alerts = std::make_shared<DataTable>();
    for (int i = 0; i < kAlerts; ++i) {
        DataRow* row = alerts->addRow();
        (*row)["name"] = "SPÓŁKA" + std::to_string(i);
        (*row)["ticker"] = "T" + std::to_string(i);
        (*row)["source"] = Sources[i % 4];
        (*row)["type"] = Types[i % 3];
        (*row)["date"] = "2024-03-" + std::to_string(10 + i % 18);
        (*row)["expression"] = "price >= " + std::to_string(10 + i % 90) + ".50";
        (*row)["notes"] = i % 5 == 0 ? "Notatka do alertu: zażółć gęślą jaźń" : "";
        (*row)["action"] = "info_dialog;sound";
        (*row)["id"] = std::to_string(i + 1);
    }
}

// The same texts, colours and button widgets into a plain table, with updates and sorting off.
class BareTable
{
public:
    void refill()
    {
        _Table.setUpdatesEnabled(false);
        _Table.setSortingEnabled(false);
        _Table.clear();
        _Table.setRowCount(kAlerts);
        _Table.setColumnCount(10);
        for (int r = 0; r < kAlerts; ++r) {
            const DataRow& row = *alerts->row(r);
            const QBrush colour(QColor(230, 230, 255));
            auto* icon = new QTableWidgetItem();
            icon->setIcon(_Plot);
            icon->setBackground(colour);
            _Table.setItem(r, 0, icon);
            int column = 1;
            for (int c = 0; c < 7; ++c, ++column) {
                if (column == 7)
                    column = 9;
                auto* cell = new QTableWidgetItem(QString::fromUtf8(row[Columns[c]].c_str()));
                cell->setBackground(colour);
                _Table.setItem(r, column, cell);
            }
            for (int c : {7, 8}) {
                if (!_Table.cellWidget(r, c)) {
                    auto* holder = new QWidget();
                    auto* layout = new QGridLayout(holder);
                    layout->setContentsMargins(2, 2, 2, 2);
                    layout->addWidget(new QPushButton(c == 7 ? "Edytuj" : "Usuń", holder));
                    _Table.setCellWidget(r, c, holder);
                }
                _Table.cellWidget(r, c)->setProperty("alertId", QString::fromStdString(row["id"]));
            }
        }
        _Table.resizeRowsToContents();
        _Table.setSortingEnabled(true);
        _Table.setUpdatesEnabled(true);
    }

private:
    QTableWidget _Table;
    const QIcon _Plot{QStringLiteral("data/images/plot_icon.png")};
};

DzBench::PairedRounds& refillRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

// One refill of each an iteration, in turns on the processor clock; both filled once before.
void BM_RefillsInTurns(benchmark::State& state)
{
    AlertsTableWidget table(nullptr);
    table.fillTable(alerts, true, false);
    BareTable bare;
    bare.refill();
    DzBench::timeInTurns(
        state, refillRounds(), [&] { table.fillTable(alerts, true, false); }, [&] { bare.refill(); },
        CLOCK_THREAD_CPUTIME_ID);
}

BENCHMARK(BM_RefillsInTurns)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    makeAlerts();
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;
    std::printf("\nprocessor time of one refill, %d alerts, medians of %zu turns: alerts table %.3f ms, bare table %.3f ms\n",
                kAlerts, refillRounds().size(), refillRounds().itemMedianMs(), refillRounds().baseMedianMs());
    DzBench::verdictLine("alerts table refill / bare table, median of turns", refillRounds().ratioMedian(), kLimit, "x");
    alerts.reset();
    return DzBench::Verdicts::all().exitStatus();
}
