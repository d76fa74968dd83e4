// Every field of the portfolio dialogs where a number is typed takes it in the Polish form
// ("11,50", "1 234,50" with a blank or a no-break space between the thousands) and with a point
// ("11.50"), stores the same number either way, and refuses anything else with the refusal that
// names its field.

#include "view/dialogs/AddStopLossDialog.h"
#include "view/dialogs/AddTakeProfitDialog.h"
#include "view/dialogs/AddToPortfolioDialog.h"
#include "view/dialogs/CashOperationDialog.h"
#include "view/dialogs/DividendOperationDialog.h"

#include "PortfolioDialogsFixture.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

class TypedNumbersTest : public PortfolioDialogsTest
{
protected:
    void SetUp() override
    {
        PortfolioDialogsTest::SetUp();
        // Trades and orders go to the first portfolio, cash to the other, which keeps cash.
        _Server->setPortfolioUseCash(_Other, true);
        eod("PKDLGA", "2024-03-04", "12.30", "12.40", "12.20");
        // A limit the quotations reached is stored once the question is answered.
        _Boxes->setDefaultAnswer(true);
    }

    // The number a case stored in the table, to the grosz; empty when it stored nothing.
    std::string stored(const std::string& column, const std::string& table)
    {
        return scalar("SELECT printf( '%.2f', " + column + " ) AS v FROM " + table
                      + " WHERE date > '2024-01-02' AND idPortfolio IN ( SELECT id FROM portfolios WHERE name IN ( '"
                      + _Portfolio + "', '" + _Other + "' ) ) ORDER BY id DESC LIMIT 1;");
    }

    // The portfolios as they were before a case: the test's buy only, no cash, no orders.
    void forget()
    {
        _Server->removePortfolioOperations(_Portfolio);
        ASSERT_FALSE(buy("PKDLGA", 100, 10.0f, "2024-01-02").empty());
        _Server->removePortfolioCashOperations(_Other);
        for (const char* table : {"stop_loss_list", "take_profit_list", "alerts"})
            _Server->query(__LINE__,
                           std::string("DELETE FROM ") + table
                               + " WHERE idPortfolio = ( SELECT id FROM portfolios WHERE name = '" + _Portfolio
                               + "' );");
        _Boxes->clear();
    }
};

// One field: how the test types a value into it and stores it, where the number lands, and the
// refusal of a value that is no number.
struct FieldKind
{
    const char* name;
    std::function<void(TypedNumbersTest&, const QString&)> typeAndStore;
    const char* column;
    const char* table;
    const char* refusal;
};

} // namespace

TEST_F(TypedNumbersTest, EachFieldTakesThePolishFormAndThePointAndRefusesTheRest)
{
    auto trade = std::make_shared<AddToPortfolioDialog>(nullptr);
    auto cash = std::make_shared<CashOperationDialog>(nullptr);
    auto dividend = std::make_shared<DividendOperationDialog>(nullptr);
    auto stopLoss = std::make_shared<AddStopLossDialog>(nullptr);
    auto takeProfit = std::make_shared<AddTakeProfitDialog>(nullptr);
    _Server->publishPortfoliosListChanged();
    deliver();
    const std::string portfolio = _Portfolio;
    const std::string other = _Other;
    const auto tradeWith = [trade, portfolio](const QString& price, const QString& commission) {
        trade->selectPortfolio(portfolio);
        trade->setStock("PKDLGA", "PKA", "shrs");
        trade->operationDateEdit->setDate(QDate(2024, 3, 4));
        trade->priceLineEdit->setText(price);
        trade->amountLineEdit->setText("10");
        trade->commissionLineEdit->setText(commission);
        trade->okPushButton->click();
    };
    const auto dividendWith = [dividend, other](const QString& value, const QString& tax) {
        dividend->selectPortfolio(other);
        dividend->grossRadioButton->setChecked(true);
        dividend->valueLineEdit->setText(value);
        dividend->taxLineEdit->setText(tax);
        dividend->okClicked();
    };
    const auto orderWith = [portfolio](AddPortfolioOrderDialog& dialog, const QString& limit) {
        dialog.selectPortfolio(portfolio);
        dialog.findChild<QDateEdit*>("dateEdit")->setDate(QDate(2024, 3, 4));
        dialog.findChild<QLineEdit*>("priceLineEdit")->setText(limit);
        dialog.findChild<QLineEdit*>("amountLineEdit")->setText("100");
        dialog.addButtonClicked();
    };
    const FieldKind kinds[] = {
        {"buy: price", [&](TypedNumbersTest&, const QString& v) { tradeWith(v, "1"); }, "price",
         "portfolios_operations", "Podaj cenę większą od zera."},
        {"buy: commission", [&](TypedNumbersTest&, const QString& v) { tradeWith("10", v); }, "commission",
         "portfolios_operations", "Podaj poprawną prowizję (0 lub więcej)."},
        {"cash payment",
         [&](TypedNumbersTest&, const QString& v) {
             cash->setInitialPayment(false);
             cash->selectPortfolio(other);
             cash->setOperationType(0);
             cash->valueLineEdit->setText(v);
             cash->okClicked();
         },
         "value", "cash_operations", "Niepoprawna wartość wpłaty."},
        {"dividend: value", [&](TypedNumbersTest&, const QString& v) { dividendWith(v, "19"); }, "value",
         "cash_operations", "Niepoprawna wartość wpłaty."},
        {"dividend: tax", [&](TypedNumbersTest&, const QString& v) { dividendWith("100", v); }, "tax",
         "cash_operations", "Niepoprawna wartość podatku."},
        {"stop loss: limit", [&](TypedNumbersTest&, const QString& v) { orderWith(*stopLoss, v); }, "activation_limit",
         "stop_loss_list", "Niepoprawna cena."},
        {"take profit: limit", [&](TypedNumbersTest&, const QString& v) { orderWith(*takeProfit, v); },
         "activation_limit", "take_profit_list", "Niepoprawna cena."},
    };
    // The tax field takes a rate of at most 100: the typed figures are rates there too.
    struct Typed
    {
        const char* text;
        const char* stored; // nullptr: refused
        const char* storedTax;
    };
    const Typed typed[] = {
        {"11,50", "11.50", "11.50"},           {"11.50", "11.50", "11.50"},    {"1 234,50", "1234.50", nullptr},
        {"1\u00a0234,50", "1234.50", nullptr}, {"12,75", "12.75", "12.75"},    {"abc", nullptr, nullptr},
        {"11,50 zł", nullptr, nullptr},        {"1.234,50", nullptr, nullptr},
    };
    for (const FieldKind& kind : kinds) {
        for (const Typed& t : typed) {
            SCOPED_TRACE(std::string(kind.name) + ": " + t.text);
            forget();
            if (HasFatalFailure())
                return;
            const bool tax = std::string(kind.column) == "tax";
            const char* expected = tax ? t.storedTax : t.stored;
            kind.typeAndStore(*this, QString::fromUtf8(t.text));
            if (expected) {
                EXPECT_EQ(expected, stored(kind.column, kind.table));
            } else {
                EXPECT_EQ(std::vector<std::string>({kind.refusal}), boxTexts());
                EXPECT_EQ("", stored(kind.column, kind.table));
            }
        }
    }
}
