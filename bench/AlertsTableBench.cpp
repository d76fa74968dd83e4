// Refilling the alerts table with 2,000 alerts, as the alerts page does on every change of its
// portfolio's alerts. The baseline does the table's work by hand on a plain QTableWidget: the same
// texts, fonts, alignments, colours, tool tips and column widths (each text measured once), its
// items replaced in place with updates and sorting off, its button cells kept from one fill to the
// next, its rows fitted to their contents and sorted by name again. A baseline that cleared and
// rebuilt every item did other work than the table, and its ratio to the table moved with the
// machine. The two refill in turns, one of each a turn, the one that goes first changing every
// turn, on the thread's processor clock, and the verdict is the median of the turns' own ratios.
// The table measures 1.02-1.04 of the baseline, quiet and busy; with a second table of 400 alerts
// refilled beside it in every turn (a fifth more work) it measured 1.24-1.25. The limit, kLimit,
// lies between.

#include "bench/support/BenchSupport.h"
#include "model/DataRow.h"
#include "model/DataTable.h"
#include "view/menutabs/AlertsTableWidget.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Dazorez;

namespace {

const int kAlerts = 2000;
const double kLimit = 1.15;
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

// The alerts table's refill by hand on a plain table: the same texts, fonts, alignments, colours,
// tool tips and column widths, the items replaced in place with updates and sorting off, the
// button cells kept from one fill to the next, the rows fitted to their contents and the table
// sorted again by the alerts' names.
class BareTable
{
public:
    BareTable()
    {
        _Table.horizontalHeader()->setMinimumSectionSize(23);
        _Table.horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
        _Table.horizontalHeader()->setSortIndicatorShown(true);
        _Table.setSortingEnabled(true);
        _Bold.setWeight(75);
    }

    void refill()
    {
        _Table.setUpdatesEnabled(false);
        _Table.setSortingEnabled(false);
        _Table.selectionModel()->reset();
        if (_Table.rowCount() != kAlerts)
            _Table.setRowCount(kAlerts);
        if (_Table.columnCount() != 10)
            _Table.setColumnCount(10);
        for (int c = 0; c < 10; ++c) {
            const QString header = QString::fromUtf8(HeaderTexts[c]);
            if (QTableWidgetItem* item = _Table.horizontalHeaderItem(c))
                item->setText(header);
            else
                _Table.setHorizontalHeaderItem(c, new QTableWidgetItem(header));
        }
        std::vector<QBrush> colours;
        colours.reserve(kAlerts);
        for (int r = 0; r < kAlerts; ++r) {
            const std::string& type = (*alerts->row(r))["type"];
            colours.emplace_back(type == "tp"       ? QColor(230, 255, 230)
                                     : type == "sl" ? QColor(255, 230, 230)
                                                    : QColor(230, 230, 255));
        }
        for (int r = 0; r < kAlerts; ++r) {
            auto* icon = new QTableWidgetItem();
            icon->setIcon(_Plot);
            icon->setBackground(colours[r]);
            icon->setToolTip(QString::fromUtf8("Przejdź do analizy technicznej ")
                             + QString::fromUtf8((*alerts->row(r))["name"].c_str()));
            icon->setFlags(Qt::ItemIsEnabled);
            _Table.setItem(r, 0, icon);
        }
        _Table.setColumnWidth(0, 23);
        for (int c = 0; c < 7; ++c)
            fillColumn(c, colours);
        for (int column : {7, 8}) {
            int needed = 0;
            for (int r = 0; r < kAlerts; ++r) {
                QWidget* cell = _Table.cellWidget(r, column);
                if (!cell) {
                    cell = new QWidget();
                    auto* layout = new QGridLayout(cell);
                    layout->setContentsMargins(2, 2, 2, 2);
                    auto* button = new QPushButton(column == 7 ? "Edytuj" : QString::fromUtf8("Usuń"), cell);
                    button->setStyleSheet(QStringLiteral("background-color: rgb(220, 220, 220); border: 2px solid "
                                                         "#000000; border-radius: 4px;"));
                    const int height = std::max(18, button->fontMetrics().height() + 4);
                    button->setMinimumHeight(height);
                    button->setMaximumHeight(height);
                    layout->addWidget(button);
                    _Table.setCellWidget(r, column, cell);
                }
                cell->setProperty("alertId", QString::fromStdString((*alerts->row(r))["id"]));
                needed = std::max(needed, cell->sizeHint().width());
            }
            _Table.setColumnWidth(column, std::max(70, needed + 1));
        }
        _Table.resizeRowsToContents();
        _Table.horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
        _Table.setSortingEnabled(true);
        _Table.setUpdatesEnabled(true);
    }

private:
    // The data column c of the alerts (Columns[c]) into its table column, each text measured once.
    void fillColumn(int c, const std::vector<QBrush>& colours)
    {
        const int column = c < 6 ? c + 1 : 9;
        const std::string name = Columns[c];
        const bool bold = c == 0;
        const int alignment = bold || name == "notes" ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
        const QFontMetrics metrics(bold ? _Bold : _Table.font());
        QHash<QString, int> widths;
        int width = QFontMetrics(_Table.font()).horizontalAdvance(QString::fromUtf8(HeaderTexts[column]));
        for (int r = 0; r < kAlerts; ++r) {
            const std::string& value = (*alerts->row(r))[name];
            QString text;
            if (name == "type")
                text = value == "sl" ? QStringLiteral("Stop Loss")
                    : value == "tp"  ? QStringLiteral("Take Profit")
                                     : QString::fromUtf8("Użytkownika");
            else if (name == "expression")
                text = QString::fromStdString("cena" + value.substr(5));
            else
                text = QString::fromUtf8(value.c_str());
            auto* cell = new QTableWidgetItem(text);
            if (bold)
                cell->setFont(_Bold);
            cell->setTextAlignment(alignment);
            cell->setFlags(Qt::ItemIsEnabled);
            cell->setBackground(colours[r]);
            _Table.setItem(r, column, cell);
            auto known = widths.constFind(text);
            if (known == widths.constEnd())
                known = widths.insert(text, metrics.horizontalAdvance(text));
            width = std::max(width, known.value());
        }
        _Table.setColumnWidth(column, width + 20);
    }

    static constexpr const char* HeaderTexts[10] = {"",     "Nazwa",   "Ticker", "Rynek", "Typ",
                                                    "Data", "Warunek", "",       "",      "Notatki"};

    QTableWidget _Table;
    const QIcon _Plot{QStringLiteral("data/images/plot_icon.png")};
    QFont _Bold = QTableWidgetItem().font();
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
    DzBench::roundsVerdictLine("alerts table refill / bare table, median of turns", refillRounds(), kLimit);
    alerts.reset();
    return DzBench::Verdicts::all().exitStatus();
}
