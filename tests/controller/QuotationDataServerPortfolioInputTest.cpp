#include "PortfolioFixture.h"

#include "support/LogFileCapture.h"
#include "support/MessageBoxRecorder.h"
#include "model/StopLoss.h"
#include "model/TakeProfit.h"

#include <gmock/gmock.h>

#include <boost/date_time/gregorian/gregorian.hpp>

#include <functional>
#include <limits>

using namespace Dazorez;
using namespace Dazorez::Testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();
const int Most = std::numeric_limits<int>::max();

class PortfolioInputTest : public PortfolioTest
{
protected:
    void SetUp() override
    {
        PortfolioTest::SetUp();
        kghmBuy = buy(100, 10.0f, 5.0f, "2024-01-02");
        sell(40, 12.0f, 3.0f, "2024-02-01");
        // The largest holding there may be, sold and bought again: cancelling the sale or moving
        // the second buy before it would hold twice that.
        buy(Most, 1.0f, 0.0f, "2024-01-02", "#default", "PKNORLEN", "PKN");
        pknSell = sell(Most, 1.0f, 0.0f, "2024-01-03", "#default", "PKNORLEN", "PKN");
        pknBuy = buy(Most, 1.0f, 0.0f, "2024-01-04", "#default", "PKNORLEN", "PKN");
        _Server->addCashOperation("#default", 1000.0f, 0.0f, "payment", "2024-01-02", "wpłata", false);
        ASSERT_EQ(_Server->addPortfolio("Druga", "second"), "second");
        buy(Most, 2.0f, 0.0f, "2024-01-05", "second", "PKNORLEN", "PKN");
        _Server->addTakeProfit(std::make_shared<TakeProfit>("#default", "KGHM", "KGH", 15.0f, 60, 5.0f,
                                                            boost::gregorian::date(2024, 2, 2), "shrs", true, false,
                                                            false, "", false),
                               true, false);
        ASSERT_FALSE(kghmBuy.empty());
        ASSERT_FALSE(pknSell.empty());
        ASSERT_FALSE(pknBuy.empty());
    }

    // Every row of every table a portfolio operation or a cash operation can write.
    std::string dump()
    {
        std::string text;
        for (const char* table :
             {"portfolios_operations", "shares_in_portfolios", "portfolios_split_operations", "cash_operations",
              "stop_loss_list", "take_profit_list", "alerts"}) {
            const DataTablePtr rows = _Server->query(__LINE__, std::string("SELECT * FROM ") + table + " ORDER BY 1;");
            text += std::string(table) + ":\n";
            for (int i = 0; i < rows->size(); ++i) {
                const DataRow& row = *rows->row(i);
                for (int c = 0; c < row.columnCount(); ++c)
                    text += row[row.getColumnName(c)] + "|";
                text += "\n";
            }
        }
        return text;
    }

    std::string kghmBuy;
    std::string pknSell;
    std::string pknBuy;
};

PortfolioOperationPtr trade(int type, int amount, float price, float commission, const std::string& date = "2024-03-01",
                            const std::string& name = "KGHM", const std::string& ticker = "KGH")
{
    return std::make_shared<PortfolioOperation>(type, "#default", name, ticker, price, amount, commission, "",
                                                boost::gregorian::from_simple_string(date), "shrs");
}

PortfolioOperationPtr undated(int type)
{
    return std::make_shared<PortfolioOperation>(type, "#default", "KGHM", "KGH", 10.0f, 5, 1.0f, "",
                                                boost::gregorian::date(boost::date_time::not_a_date_time), "shrs");
}

PortfolioOperationPtr splitOf(int type, int ratio, const std::string& name = "KGHM", const std::string& ticker = "KGH",
                              boost::gregorian::date date = boost::gregorian::date(2024, 3, 1))
{
    return std::make_shared<PortfolioOperation>(type, "#default", name, ticker, ratio, date, "shrs");
}

std::string bought(const std::string& reason)
{
    return "Nie można zapisać kupna akcji spółki \"KGHM\": " + reason + ". Operacja nie została zapisana.";
}

std::string sold(const std::string& reason)
{
    return "Nie można zapisać sprzedaży akcji spółki \"KGHM\": " + reason + ". Operacja nie została zapisana.";
}

std::string edited(const std::string& name, const std::string& reason)
{
    return "Nie można zmienić operacji na akcjach spółki \"" + name + "\": " + reason
           + ". Operacja nie może być edytowana.";
}

std::shared_ptr<StopLoss> stopLoss(float limit, int amount, float commission,
                                   boost::gregorian::date date = boost::gregorian::date(2024, 3, 1))
{
    return std::make_shared<StopLoss>("#default", "KGHM", "KGH", limit, amount, commission, date, "shrs", true, true,
                                      false, "", false);
}

std::string order(const char* kind, const std::string& reason)
{
    return std::string("Nie można zapisać zlecenia ") + kind + " dla spółki \"KGHM\": " + reason
           + ". Zlecenie nie zostało zapisane.";
}

std::string cash(const std::string& reason)
{
    return "Nie można zapisać operacji finansowej w portfelu \"Domyślny\": " + reason
           + ". Operacja nie została zapisana.";
}

const char* const Amounts = " jest nieprawidłowa (dozwolona od 1 do 2\u00a0147\u00a0483\u00a0647)";
const char* const Money = " jest nieprawidłowa (dozwolona od 0 do 1\u00a0000\u00a0000\u00a0000\u00a0000)";
const char* const Undated = "data operacji not-a-date-time jest nieprawidłowa (wymagana data w postaci RRRR-MM-DD)";
const char* const TwiceTheMost =
    "w portfelu byłoby 4\u00a0294\u00a0967\u00a0294 akcji, a może ich być najwyżej 2\u00a0147\u00a0483\u00a0647";

} // namespace

TEST_F(PortfolioInputTest, RefusesInputThatWouldCorruptHoldingsOrBalancesAndWritesNothing)
{
    struct Case
    {
        const char* what;
        std::function<void(QuotationDataServer&)> call;
        std::string box;
    };
    const std::string kghm = kghmBuy;
    const std::string pkn = pknBuy;
    const std::string pknSale = pknSell;
    const auto add = [](PortfolioOperationPtr op) {
        return [op](QuotationDataServer& server) { server.addPortfolioOperation(op, true); };
    };
    const auto edit = [](const std::string& id, PortfolioOperationPtr op) {
        return [id, op](QuotationDataServer& server) { server.editPortfolioOperation(id, op, true); };
    };
    const auto addStopLoss = [](std::shared_ptr<StopLoss> order) {
        return [order](QuotationDataServer& server) { server.addStopLoss(order, true, true); };
    };
    const auto addCash = [](float value, float tax, const char* type, const char* date) {
        return [=](QuotationDataServer& server) {
            server.addCashOperation("#default", value, tax, type, date, "opis", true);
        };
    };
    const Case cases[] = {
        // Amounts: a sell is entered positive and stored negated, so no sign is taken from the caller.
        {"buy of -10", add(trade(0, -10, 10.0f, 1.0f)), bought(std::string("liczba akcji -10") + Amounts)},
        {"sell of -5", add(trade(1, -5, 10.0f, 1.0f)), sold(std::string("liczba akcji -5") + Amounts)},
        {"buy of 0", add(trade(0, 0, 10.0f, 1.0f)), bought(std::string("liczba akcji 0") + Amounts)},
        {"sell of 0", add(trade(1, 0, 10.0f, 1.0f)), sold(std::string("liczba akcji 0") + Amounts)},
        // Prices and commissions.
        {"NaN price", add(trade(0, 10, NaN, 1.0f)), bought(std::string("cena nan") + Money)},
        {"infinite price", add(trade(0, 10, Inf, 1.0f)), bought(std::string("cena inf") + Money)},
        {"minus infinite sale price", add(trade(1, 10, -Inf, 1.0f)), sold(std::string("cena -inf") + Money)},
        {"negative price", add(trade(0, 10, -1.5f, 1.0f)), bought(std::string("cena -1,5") + Money)},
        {"price beyond the limit", add(trade(0, 10, 1099511627776.0f, 1.0f)),
         bought(std::string("cena 1\u00a0099\u00a0511\u00a0627\u00a0776") + Money)},
        {"NaN commission", add(trade(1, 10, 12.0f, NaN)), sold(std::string("prowizja nan") + Money)},
        {"negative commission", add(trade(0, 10, 12.0f, -1.0f)), bought(std::string("prowizja -1") + Money)},
        {"infinite commission", add(trade(0, 10, 12.0f, Inf)), bought(std::string("prowizja inf") + Money)},
        // Dates.
        {"undated buy", add(undated(0)),
         bought(Undated)},
        {"undated sell", add(undated(1)),
         sold(Undated)},
        // Units beyond 32 bits, at the end of the history and in its middle.
        {"second buy of the most units", add(trade(0, Most, 1.0f, 0.0f, "2024-03-01", "PKNORLEN", "PKN")),
         "Nie można zapisać kupna akcji spółki \"PKNORLEN\": " + std::string(TwiceTheMost)
             + ". Operacja nie została zapisana."},
        {"one more unit before an earlier sale", add(trade(0, 1, 1.0f, 0.0f, "2024-01-02", "PKNORLEN", "PKN")),
         "Nie można zapisać kupna akcji spółki \"PKNORLEN\": w portfelu byłoby 2\u00a0147\u00a0483\u00a0648 akcji, "
         "a może ich być najwyżej 2\u00a0147\u00a0483\u00a0647. Operacja nie została zapisana."},
        // Splits.
        {"split by 10^9", add(splitOf(2, 1000000000)),
         "Nie można zapisać podziału akcji spółki \"KGHM\": w portfelu byłoby 60\u00a0000\u00a0000\u00a0000 akcji, "
         "a może ich być najwyżej 2\u00a0147\u00a0483\u00a0647. Operacja nie została zapisana."},
        {"split of the most units by 2", add(splitOf(2, 2, "PKNORLEN", "PKN")),
         "Nie można zapisać podziału akcji spółki \"PKNORLEN\": " + std::string(TwiceTheMost)
             + ". Operacja nie została zapisana."},
        {"split by 0", add(splitOf(2, 0)),
         "Nie można zapisać podziału akcji spółki \"KGHM\": stosunek 0 jest nieprawidłowy (dozwolony od 1 do "
         "2\u00a0147\u00a0483\u00a0647). Operacja nie została zapisana."},
        {"reverse split by -3", add(splitOf(3, -3)),
         "Nie można zapisać scalenia akcji spółki \"KGHM\": stosunek -3 jest nieprawidłowy (dozwolony od 1 do "
         "2\u00a0147\u00a0483\u00a0647). Operacja nie została zapisana."},
        {"undated split", add(splitOf(2, 2, "KGHM", "KGH", boost::gregorian::date(boost::date_time::not_a_date_time))),
         "Nie można zapisać podziału akcji spółki \"KGHM\": data operacji not-a-date-time jest nieprawidłowa "
         "(wymagana data w postaci RRRR-MM-DD). Operacja nie została zapisana."},
        {"split called directly by 10^9",
         [](QuotationDataServer& server) { server.divideOperationForSplit(splitOf(2, 1000000000)); },
         "Nie można zapisać podziału akcji spółki \"KGHM\": w portfelu byłoby 60\u00a0000\u00a0000\u00a0000 akcji, "
         "a może ich być najwyżej 2\u00a0147\u00a0483\u00a0647. Operacja nie została zapisana."},
        // Edits and cancellations.
        {"edit to -10", edit(kghm, trade(0, -10, 10.0f, 5.0f, "2024-01-02")),
         edited("KGHM", std::string("liczba akcji -10") + Amounts)},
        {"edit to a NaN price", edit(kghm, trade(0, 100, NaN, 5.0f, "2024-01-02")),
         edited("KGHM", std::string("cena nan") + Money)},
        {"edit to no date", edit(kghm, undated(0)),
         edited("KGHM", Undated)},
        {"edit moving a buy before the sale", edit(pkn, trade(0, Most, 1.0f, 0.0f, "2024-01-02", "PKNORLEN", "PKN")),
         edited("PKNORLEN", TwiceTheMost)},
        {"cancelling the sale between two buys of the most units",
         [pknSale](QuotationDataServer& server) { server.cancelPortfolioOperation("#default", pknSale, true); },
         "Nie można anulować tej operacji: " + std::string(TwiceTheMost) + ". Operacja nie może zostać anulowana."},
        {"moving the most units to a portfolio that holds them already",
         [](QuotationDataServer& server) { server.moveShareToPortfolio("#default", "second", "PKNORLEN", "PKN", "shrs"); },
         "Nie można przenieść spółki \"PKNORLEN\" do portfela \"second\": " + std::string(TwiceTheMost) + "."},
        // Stop losses and take profits.
        {"stop loss of 0 units", addStopLoss(stopLoss(8.0f, 0, 5.0f)),
         order("stop loss", std::string("liczba akcji 0") + Amounts)},
        {"stop loss at NaN", addStopLoss(stopLoss(NaN, 10, 5.0f)),
         order("stop loss", std::string("cena aktywacji nan") + Money)},
        {"stop loss with a negative commission", addStopLoss(stopLoss(8.0f, 10, -5.0f)),
         order("stop loss", std::string("prowizja -5") + Money)},
        {"undated stop loss", addStopLoss(stopLoss(8.0f, 10, 5.0f, boost::gregorian::date(boost::date_time::not_a_date_time))),
         order("stop loss", Undated)},
        {"take profit lowered to -3 units",
         [](QuotationDataServer& server) { server.updateTakeProfit("KGHM", "KGH", "#default", "shrs", 15.0f, -3, true); },
         order("take profit", std::string("liczba akcji -3") + Amounts)},
        {"take profit moved to infinity",
         [](QuotationDataServer& server) { server.updateTakeProfit("KGHM", "KGH", "#default", "shrs", Inf, 30, true); },
         order("take profit", std::string("cena aktywacji inf") + Money)},
        // Cash operations.
        {"unknown cash type", addCash(100.0f, 0.0f, "bonus", "2024-03-01"),
         cash("rodzaj operacji \"bonus\" jest nieprawidłowy (dozwolone: payment, payout, dividend)")},
        {"date with dots", addCash(100.0f, 0.0f, "payment", "03.01.2011"),
         cash("data \"03.01.2011\" jest nieprawidłowa (wymagana data w postaci RRRR-MM-DD)")},
        {"no such day", addCash(100.0f, 0.0f, "payment", "2011-02-30"),
         cash("data \"2011-02-30\" jest nieprawidłowa (wymagana data w postaci RRRR-MM-DD)")},
        {"empty date", addCash(100.0f, 0.0f, "payout", ""),
         cash("data \"\" jest nieprawidłowa (wymagana data w postaci RRRR-MM-DD)")},
        {"NaN value", addCash(NaN, 0.0f, "payment", "2024-03-01"),
         cash("kwota nan jest nieprawidłowa (dozwolona od 0,01 do 1\u00a0000\u00a0000\u00a0000\u00a0000)")},
        {"infinite value", addCash(Inf, 0.0f, "payment", "2024-03-01"),
         cash("kwota inf jest nieprawidłowa (dozwolona od 0,01 do 1\u00a0000\u00a0000\u00a0000\u00a0000)")},
        {"negative value", addCash(-5.0f, 0.0f, "payout", "2024-03-01"),
         cash("kwota -5 jest nieprawidłowa (dozwolona od 0,01 do 1\u00a0000\u00a0000\u00a0000\u00a0000)")},
        {"value stored as 0.00", addCash(0.004f, 0.0f, "dividend", "2024-03-01"),
         cash("kwota 0,004 jest nieprawidłowa (dozwolona od 0,01 do 1\u00a0000\u00a0000\u00a0000\u00a0000)")},
        {"tax of 250", addCash(100.0f, 250.0f, "dividend", "2024-03-01"),
         cash("stawka podatku 250 jest nieprawidłowa (dozwolona od 0 do 100)")},
        {"tax of -19", addCash(100.0f, -19.0f, "dividend", "2024-03-01"),
         cash("stawka podatku -19 jest nieprawidłowa (dozwolona od 0 do 100)")},
        {"NaN tax", addCash(100.0f, NaN, "dividend", "2024-03-01"),
         cash("stawka podatku nan jest nieprawidłowa (dozwolona od 0 do 100)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = dump();
        LogFileCapture log;
        ScopedMessageBoxRecorder boxes;
        recordEvents();
        _Posted.clear();
        c.call(*_Server);
        EXPECT_EQ(dump(), before);
        std::vector<std::string> texts;
        for (const SystemMessageBoxContent& box : boxes->boxes())
            texts.push_back(box.text);
        EXPECT_THAT(texts, ElementsAre(c.box));
        EXPECT_THAT(log.lines(), ElementsAre(HasSubstr(c.box)));
        EXPECT_THAT(_Posted, IsEmpty());
    }
}

TEST_F(PortfolioInputTest, TakesInputAtTheEdgesOfWhatIsAllowed)
{
    ScopedMessageBoxRecorder boxes;
    // A gift of shares costs nothing; a holding may reach the largest 32-bit amount exactly.
    EXPECT_FALSE(_Server->addPortfolioOperation(trade(0, 5, 0.0f, 0.0f), false).empty());
    EXPECT_FALSE(_Server->addPortfolioOperation(trade(0, Most - 65, 1.0f, 0.0f), false).empty());
    EXPECT_EQ(holding().amount, Most);
    _Server->addPortfolioOperation(splitOf(3, 1), false);
    _Server->addCashOperation("#default", 0.01f, 0.0f, "payment", "2024-03-01", "", false);
    _Server->addCashOperation("#default", 1.0f, 100.0f, "dividend", "2024-03-01", "", false);
    _Server->addCashOperation("#default", 2.0f, 19.0f, "payout", "2024-02-29", "", false);
    EXPECT_THAT(boxes->boxes(), IsEmpty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cash_operations;"), "4");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM portfolios_split_operations;"), "3"); // one per parcel held
    EXPECT_EQ(holding().amount, Most);
}
