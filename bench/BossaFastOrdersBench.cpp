// The live cells of the broker page's fast-orders table: 10,000 quotation snapshots of 100
// securities, applied in one-second batches of 100 as the page's timer applies them, with a
// shares account chosen and every security held in its portfolio (so that the sell quantity and
// the result of a sale are computed). The baseline writes the same texts into a bare QTableWidget
// of 100 rows, with its repainting off for each batch. Each batch's snapshots take their journey
// to the page and the data layer outside the timing; then the page's table and the bare table
// apply the batch in turns, the one that goes first changing every batch, on the thread's
// processor clock. A pass of the snapshots is a round (five passes, or as many as
// --benchmark_repetitions says, after one outside the timing), and the verdict is the median of
// the passes' own ratios, below 1.5x: the table measures 1.10-1.42, quiet and busy, and a table
// a fifth slower 1.53-1.59 quiet. Exits with 1 over the limit, when a pass is missing or a run
// failed.

#include "bench/support/BenchSupport.h"
#include "bench/support/ProgramFolder.h"
#include "bench/support/Repetitions.h"

#include "broker/BossaAccount.h"
#include "broker/NolRecords.h"
#include "broker/NolSecurityInfo.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/PortfolioOperation.h"
#include "utilities/ApplicationOptions.h"
#include "view/menutabs/BossaTab.h"
#include "vuz/Engine.h"
#include "vuz/Sender.h"
#include "vuz/events/ServiceEvents.h"

#include "ui_BossaPage.h"

#include <QApplication>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Dazorez;

namespace {

constexpr int Securities = 100;
constexpr int Snapshots = 10000;
constexpr double Limit = 1.5;
const char* const AccountNumber = "00-55-0001234567";

std::shared_ptr<QuotationDataServer> database;
std::shared_ptr<ApplicationOptions> options;
std::vector<std::shared_ptr<NolSecurityInfo>> snapshots;

std::string nameOf(int i)
{
    return "WALOR" + std::to_string(i);
}

void prepare()
{
    for (int i = 0; i < Securities; ++i) {
        database->execute(__LINE__, "INSERT INTO shares( name, ticker, is_archived ) VALUES( ?, ?, 'FALSE' );",
                          {nameOf(i), "W" + std::to_string(i)});
        database->addToFastOrders(nameOf(i), "W" + std::to_string(i), "shrs");
        database->addPortfolioOperation(std::make_shared<PortfolioOperation>(PortfolioOperation::Buy, "#bossa_shares", nameOf(i),
                                                                             "W" + std::to_string(i), 10.0f, 500 + i, 5.0f, "",
                                                                             boost::gregorian::date(2024, 3, 1), "shrs"),
                                        false);
    }
    for (int n = 0; n < Snapshots; ++n) {
        const int i = n % Securities;
        Nol::RecentInfo r{};
        Nol::writeText(&r, offsetof(Nol::RecentInfo, name), sizeof r.name, nameOf(i));
        r.mask = 0x1 | 0x4 | 0x80 | 0x100 | 0x200 | 0x400 | 0x10000 | 0x20000;
        // Prices move every few batches, volumes more often: some cells change, most do not.
        const int step = n / Securities;
        r.lastPrice = 10.0 + (step / 3 % 7) * 0.05 + i * 0.01;
        std::snprintf(r.time, sizeof r.time, "10:%02d:%02d", step / 60 % 60, step % 60);
        r.bidLimit = r.lastPrice - 0.05;
        r.askLimit = r.lastPrice + 0.05;
        r.bidVolume = 1000 + (step % 5) * 250;
        r.askVolume = 800 + (step % 4) * 300;
        r.bidOrders = 3 + step % 3;
        r.askOrders = 2 + step % 4;
        snapshots.push_back(std::make_shared<NolSecurityInfo>(r, 10.0f));
    }
}

class Poster : public Vuz::Sender
{
public:
    void post(const std::shared_ptr<NolSecurityInfo>& info) const
    {
        postEvent(std::make_shared<EvtNolSecurityInfoChanged>(info));
    }
};

// The page with a shares account chosen, selling all that is held and buying for 10,000 with the
// commission, its fast-orders list shown.
struct FastOrdersPage
{
    FastOrdersPage()
    {
        page.setupUi(&tab);
        tab.setPage(&page);
        tab.initialize(database, options);
        auto account = std::make_shared<BossaAccount>();
        account->setNumber(AccountNumber);
        BossaAccountManager::instance()->updateAccount(account);
        page.accountComboBox->addItem(QString::fromStdString(account->getDisplayName()), QString::fromUtf8(AccountNumber));
        page.sellAllRadioButton->setChecked(true);
        page.automaticalBuyAmountRadioButton->setChecked(true);
        page.maxBuyValueLineEdit->setText("10000");
        page.buyCalcWithCommissionCheckBox->setChecked(true);
        tab.updateFastOrdersList();
        Vuz::Engine::instance()->processMessages();
    }

    void apply()
    {
        tab.displayNolSecurityInfo();
        tab.clearExpiredHighlights();
    }

    BossaTab tab;
    Ui::BossaPage page;
};

// The same texts written into a bare table of 100 rows, its repainting off for the batch.
struct BareTable
{
    BareTable()
        : table(Securities, 18)
    {
        for (int row = 0; row < Securities; ++row)
            for (int column = 0; column < 18; ++column)
                table.setItem(row, column, new QTableWidgetItem());
    }

    void apply(int batch)
    {
        table.setUpdatesEnabled(false);
        for (int i = 0; i < Securities; ++i) {
            const NolSecurityInfo& info = *snapshots[std::size_t(batch * Securities + i)];
            table.item(i, 2)->setText(QString::fromStdString(info.getTime()));
            table.item(i, 3)->setText(QString::number(double(info.getLastPrice()), 'f', 2));
            table.item(i, 4)->setText(QString::number(double(info.getLastPrice() / 10.0f * 100.0f - 100.0f), 'f', 2) + '%');
            table.item(i, 5)->setText(QString::number(info.getBidOrderCount()));
            table.item(i, 6)->setText(QString::number(info.getBidVolume()));
            table.item(i, 7)->setText(QString::number(double(info.getBidLimit()), 'f', 2));
            table.item(i, 12)->setText(QString::number(info.getAskOrderCount()));
            table.item(i, 13)->setText(QString::number(info.getAskVolume()));
            table.item(i, 14)->setText(QString::number(double(info.getAskLimit()), 'f', 2));
            // The quantities and the result of a sale, as plain numbers.
            table.item(i, 8)->setText(QStringLiteral("%L1").arg(500 + i));
            const float worth = float(500 + i) * info.getBidLimit();
            const float result = worth - float(500 + i) * 10.0f - worth * 0.0039f;
            table.item(i, 9)->setText(QStringLiteral("%1 (%2%)").arg(double(result), 0, 'f', 2).arg(double(result / worth * 100.0f), 0, 'f', 2));
            table.item(i, 15)->setText(QString::number(int(9961.0f / info.getAskLimit())));
        }
        table.setUpdatesEnabled(true);
    }

    QTableWidget table;
};

// The page's table (item) and the bare table (base), in processor seconds of this thread, a pass
// of the snapshots a round.
DzBench::PairedRounds& passRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

// One pass of the 10,000 snapshots. Each batch's snapshots take their journey to the page (and the
// data layer stores them) outside the timing; then the page's table and the bare table apply the
// batch in turns, the one that goes first changing every batch. The pass's seconds of each side.
std::pair<double, double> passInTurns(FastOrdersPage& page, BareTable& bare, DzBench::Turns& turns)
{
    Poster poster;
    std::pair<double, double> pass(0.0, 0.0);
    for (int batch = 0; batch < Snapshots / Securities; ++batch) {
        for (int i = 0; i < Securities; ++i)
            poster.post(snapshots[std::size_t(batch * Securities + i)]);
        Vuz::Engine::instance()->processMessages();
        const std::pair<double, double> seconds =
            turns.take([&] { return DzBench::processorSecondsOf(CLOCK_THREAD_CPUTIME_ID, [&] { page.apply(); }); },
                       [&] { return DzBench::processorSecondsOf(CLOCK_THREAD_CPUTIME_ID, [&] { bare.apply(batch); }); });
        if (seconds.first < 0 || seconds.second < 0)
            return {-1.0, -1.0};
        pass.first += seconds.first;
        pass.second += seconds.second;
    }
    return pass;
}

// A pass an iteration, after one pass outside the timing in which the page makes its first texts
// and settles its column widths.
void BM_PassesInTurns(benchmark::State& state)
{
    FastOrdersPage page;
    BareTable bare;
    DzBench::Turns turns;
    passInTurns(page, bare, turns);
    for (auto _ : state) {
        const std::pair<double, double> pass = passInTurns(page, bare, turns);
        if (pass.first < 0) {
            state.SkipWithError("the processor clock could not be read");
            return;
        }
        passRounds().add(pass.first, pass.second);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Vuz::Engine::instance()->setTimeBudget(-1);
    DzBench::ProgramFolder folder;
    database = QuotationDataServer::instance();
    database->createSchema();
    // The portfolio's results read the program's own options.
    options = ApplicationOptions::instance();
    options->set("commission", "0.39");
    options->set("tax", "19");
    options->set("min_commission", "5");
    options->set("is_bossa_upd_list_init", "1");
    options->set("broker_library", (folder.path() + "/no-broker-library.so").toStdString());
    prepare();

    benchmark::RegisterBenchmark("BM_PassesInTurns", BM_PassesInTurns)
        ->Iterations(DzBench::repetitionsOr(argc, argv, 5))
        ->Repetitions(1)
        ->Unit(benchmark::kMillisecond);
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    const bool ran = DzBench::runBenchmarks(argc, argv, reporter);
    snapshots.clear();
    options.reset();
    database.reset();
    folder.leave();
    if (!ran)
        return 1;
    std::printf("\nprocessor time of a pass of %d snapshots in batches of %d, medians of %zu passes: fast-orders table "
                "%.3f ms, bare table %.3f ms\n",
                Snapshots, Securities, passRounds().size(), passRounds().itemMedianMs(), passRounds().baseMedianMs());
    DzBench::roundsVerdictLine("fast-orders table / bare table, median of passes", passRounds(), Limit);
    return DzBench::Verdicts::all().exitStatus();
}
