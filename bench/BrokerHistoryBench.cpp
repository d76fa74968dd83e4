// An mBank transaction history of 20,000 lines over 50 shares, newest first, read and stored into
// a portfolio, beside storing the same operations straight through the data server in one
// transaction. The two are timed in rounds that take them in turn (as many as
// --benchmark_repetitions says, one without it), the direct stores first, in processor time, and
// the verdict is on the median of the rounds' own ratios, which met the same moments of a shared
// machine. Exits with 1 when reading the file costs 1.25 times the direct stores or more (it
// measures 1.05-1.21 quiet and busy; a fifth slower would measure 1.34 quiet), when a round is
// missing or a run failed.

#include "bench/support/BenchSupport.h"
#include "bench/support/PortfolioHistory.h"
#include "bench/support/Repetitions.h"
#include "controller/BrokerHistoryReader.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/PortfolioOperation.h"
#include "utilities/ApplicationOptions.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <QBuffer>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Dazorez;

namespace {

constexpr int kInstruments = 50;
constexpr int kLines = 20000;
constexpr double kLimit = 1.25;

// No tickers, as in the broker's file; the broker's commission of 0.39 %, at least 5.
std::vector<PortfolioOperationPtr> operations()
{
    return DzBench::buysAndSales(
        kLines, kInstruments, [](const std::string&) { return std::string(); },
        [](float price, int amount) { return std::max(5.0f, price * static_cast<float>(amount) * 0.0039f); });
}

// The same operations as eMakler writes them: a preamble, the column header, newest first; the
// seconds keep the lines of one day apart.
QByteArray mBankFile(const std::vector<PortfolioOperationPtr>& list)
{
    // Windows-1250, as the broker writes it: "Wartość", "SPRZEDAŻ".
    std::string text = "Historia transakcji;;;;;\r\n#Data transakcji;Walor;K/S;Liczba;Kurs;Warto\x9C\xE6\r\n";
    for (int k = static_cast<int>(list.size()) - 1; k >= 0; --k) {
        const PortfolioOperation& op = *list[static_cast<std::size_t>(k)];
        const int second = k % kInstruments;
        char line[160];
        std::snprintf(line, sizeof line, "%s 10:%02d:%02d;%s;%s;%d;%.2f;%.2f\r\n",
                      boost::gregorian::to_iso_extended_string(op.date).c_str(), second / 60, second % 60,
                      op.name.c_str(), op.type == PortfolioOperation::Sell ? "SPRZEDA\xAF" : "KUPNO", op.amount,
                      op.price, op.price * static_cast<float>(op.amount));
        text += line;
    }
    return QByteArray::fromStdString(text);
}

// Says yes to the rights question and asks nothing else; nothing of a history of known shares
// lands in the report.
class QuietHost : public BrokerHistoryHost
{
public:
    void setProgress(int) override {}
    void clearReport() override { entries = 0; }
    void addReportEntry(const ImportReportEntry&) override { ++entries; }
    const std::pair<std::string, std::string>* rememberedRename(const std::string&) const override { return nullptr; }
    void rememberRename(const std::string&, const std::string&, const std::string&) override {}
    RenameChoice askRename(const std::string&) override { return {}; }
    bool askRightsConversion(const std::string&, const std::string&) override { return true; }
    void showError(const std::string&, const std::string&) override { ++entries; }
    void showFailure(const std::string&) override { ++entries; }

    int entries = 0;
};

class BenchDatabase
{
public:
    static BenchDatabase& get()
    {
        static BenchDatabase database;
        return database;
    }
    QuotationDataServer& server() { return *_Server; }
    const ApplicationOptions& options() const { return *_Options; }
    const QByteArray& file() const { return _File; }
    const std::vector<PortfolioOperationPtr>& list() const { return _Operations; }
    void emptyPortfolio() { _Server->removePortfolioOperations("#default"); }
    int stored() { return _Server->getPortfolioOperationCount("#default"); }

private:
    BenchDatabase() : _Operations(operations()), _File(mBankFile(_Operations))
    {
        const std::string path = _Dir.filePath("database.dat").toStdString();
        _Server = std::make_unique<QuotationDataServer>(path, QuotationDataServer::Lifetime::Scoped);
        _Server->setPragmas();
        _Server->createSchema();
        for (int i = 1; i <= kInstruments; ++i)
            _Server->query(__LINE__, "INSERT INTO shares( name, ticker ) VALUES( ?, ? );",
                           {"SHARE" + std::to_string(i), "T" + std::to_string(i)});
        _Options = std::make_unique<ApplicationOptions>(_Dir.filePath("settings.dat").toStdString());
        _Options->set("commission", "0.39");
        _Options->set("min_commission", "5");
    }

    QTemporaryDir _Dir;
    std::unique_ptr<QuotationDataServer> _Server;
    std::unique_ptr<ApplicationOptions> _Options;
    std::vector<PortfolioOperationPtr> _Operations;
    QByteArray _File;
};

void BM_StoreDirectlyInOneTransaction(benchmark::State& state)
{
    BenchDatabase& database = BenchDatabase::get();
    for (auto _ : state) {
        state.PauseTiming();
        database.emptyPortfolio();
        state.ResumeTiming();
        database.server().beginTransaction();
        for (const PortfolioOperationPtr& op : database.list())
            database.server().addPortfolioOperation(op, false);
        database.server().endTransaction();
    }
    if (database.stored() != kLines)
        state.SkipWithError("operations lost");
}

void BM_ReadMBankHistory(benchmark::State& state)
{
    BenchDatabase& database = BenchDatabase::get();
    QuietHost host;
    for (auto _ : state) {
        state.PauseTiming();
        database.emptyPortfolio();
        QBuffer buffer;
        buffer.setData(database.file());
        buffer.open(QIODevice::ReadOnly | QIODevice::Text);
        state.ResumeTiming();
        BrokerHistoryReader reader(database.server(), database.options(), host);
        if (!reader.read(BrokerHistoryReader::Broker::MBank, buffer, "#default"))
            state.SkipWithError("import failed");
    }
    if (database.stored() != kLines || host.entries != 0)
        state.SkipWithError("operations lost or reported");
}

// Both in rounds (DzBench::pairInRounds), the direct store first in each.
void registerRounds(int rounds)
{
    const auto settings = [](benchmark::internal::Benchmark* run) { run->Iterations(2)->Unit(benchmark::kMillisecond); };
    DzBench::pairInRounds(rounds, {{"BM_StoreDirectlyInOneTransaction", BM_StoreDirectlyInOneTransaction, settings},
                                   {"BM_ReadMBankHistory", BM_ReadMBankHistory, settings}});
}

} // namespace

int main(int argc, char** argv)
{
    // Processor time: one thread, on a machine that other jobs share.
    registerRounds(DzBench::repetitionsOr(argc, argv, 1));
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 2;
    std::printf("20,000 lines of an mBank history: %s; the same operations stored directly: %s\n",
                reporter.describe("BM_ReadMBankHistory").c_str(),
                reporter.describe("BM_StoreDirectlyInOneTransaction").c_str());
    // Judged round by round: each round's two runs came one right after the other.
    DzBench::roundsVerdictLine(
        "mBank history read and stored / direct stores",
        DzBench::pairedRounds(reporter, "BM_ReadMBankHistory", "BM_StoreDirectlyInOneTransaction"), kLimit);
    return DzBench::Verdicts::all().exitStatus();
}
