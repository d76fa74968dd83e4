#include "view/dialogs/CashOperationDialog.h"
#include "view/dialogs/DividendOperationDialog.h"

#include "PortfolioDialogsFixture.h"

#include <QCalendarWidget>
#include <QDateEdit>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

class CashDialogTest : public PortfolioDialogsTest
{
protected:
    void SetUp() override
    {
        PortfolioDialogsTest::SetUp();
        _Server->setPortfolioUseCash(_Portfolio, true);
        _Server->setPortfolioUseCash(_Other, true);
    }

    std::vector<std::string> cashRows(const std::string& portfolio)
    {
        std::vector<std::string> rows;
        const DataTablePtr table = _Server->getCashOperations(portfolio);
        for (int i = 0; i < table->size(); ++i) {
            const DataRow& row = *table->row(i);
            rows.push_back(row["date"] + "|" + row["type"] + "|" + row["value"] + "|" + row["tax"] + "|"
                           + row["description"]);
        }
        return rows;
    }

    // As the portfolio tab prepares the dialog for each of its buttons.
    void prepare(CashOperationDialog& dialog, int mode, float available = 0.0f)
    {
        dialog.setInitialPayment(mode == 2);
        dialog.selectPortfolio(_Portfolio);
        dialog.setOperationType(mode == 1 ? 1 : 0);
        if (mode == 1)
            dialog.setAvailableCash(available);
    }
};

} // namespace

TEST_F(CashDialogTest, EachModeHasItsTitleLabelsButtonAndStoredType)
{
    struct Case
    {
        int mode; // 0 payment, 1 payout, 2 initial payment
        const char* title;
        const char* valueLabel;
        const char* dateLabel;
        const char* button;
        const char* description;
        const char* stored;
    };
    const Case cases[] = {
        {1, "Dazorez - Wypłata", "Wartość wypłaty:", "Data wypłaty:", "Wypłata", "", "2024-03-05|payout|10.0|0.0|"},
        {0, "Dazorez - Wpłata", "Wartość wpłaty:", "Data wpłaty:", "Wpłata", "", "2024-03-05|payment|10.0|0.0|"},
        {2, "Dazorez - Początkowa wpłata", "Wartość wpłaty:", "Data wpłaty:", "Wpłata", "Początkowa wpłata.",
         "2024-03-05|payment|10.0|0.0|Początkowa wpłata."},
        {0, "Dazorez - Wpłata", "Wartość wpłaty:", "Data wpłaty:", "Wpłata", "", "2024-03-05|payment|10.0|0.0|"},
    };
    auto dialog = open<CashOperationDialog>(_Portfolio);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        _Server->removePortfolioCashOperations(_Portfolio);
        dialog->valueLineEdit->setText("99");
        dialog->descriptionLineEdit->setText("stary opis");
        dialog->paymantDateEdit->setDate(QDate(2024, 1, 1));
        if (c.mode == 2)
            dialog->paymantDateEdit->setDate(QDate(2024, 3, 5));
        prepare(*dialog, c.mode, 100.0f);
        EXPECT_EQ(QString::fromUtf8(c.title), dialog->windowTitle());
        EXPECT_EQ(QString::fromUtf8(c.valueLabel), dialog->valueLabel->text());
        EXPECT_EQ(QString::fromUtf8(c.dateLabel), dialog->dateLabel->text());
        EXPECT_EQ(QString::fromUtf8(c.button), dialog->okPushButton->text());
        EXPECT_EQ(QString::fromUtf8(c.description), dialog->descriptionLineEdit->text());
        EXPECT_TRUE(dialog->valueLineEdit->text().isEmpty());
        EXPECT_EQ(QDate(2024, 3, 5), dialog->paymantDateEdit->date());
        dialog->valueLineEdit->setText("10");
        dialog->okClicked();
        EXPECT_TRUE(boxTexts().empty());
        EXPECT_EQ(QDialog::Accepted, dialog->result());
        EXPECT_EQ(std::vector<std::string>({c.stored}), cashRows(_Portfolio));
    }
}

TEST_F(CashDialogTest, ValueChecksUseTheWordingOfTheMode)
{
    struct Case
    {
        int mode;
        const char* value;
        std::string box;
    };
    const Case cases[] = {
        {0, "-1", "Niepoprawna wartość wpłaty."},  {0, "abc", "Niepoprawna wartość wpłaty."},
        {1, "-1", "Niepoprawna wartość wypłaty."}, {1, "", "Niepoprawna wartość wypłaty."},
        {1, "250,51", "Niewystarczająca ilość środków w portfelu.\n\n(Dostępne środki: 250,50 zł)"},
    };
    auto dialog = open<CashOperationDialog>(_Portfolio);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        _Boxes->clear();
        prepare(*dialog, c.mode, 250.5f);
        dialog->valueLineEdit->setText(c.value);
        dialog->okClicked();
        EXPECT_EQ(std::vector<std::string>({c.box}), boxTexts());
        EXPECT_EQ(c.value, dialog->valueLineEdit->text().toStdString());
        EXPECT_TRUE(cashRows(_Portfolio).empty());
    }
    // The whole available cash can be paid out.
    _Boxes->clear();
    prepare(*dialog, 1, 250.5f);
    dialog->valueLineEdit->setText("250,50");
    dialog->okClicked();
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_EQ(std::vector<std::string>({"2024-03-05|payout|250.5|0.0|"}), cashRows(_Portfolio));
}

TEST_F(CashDialogTest, DescriptionOfUpTo128CharactersIsStoredUnchanged)
{
    // 128 characters with quotes, a semicolon and Polish letters.
    QString description = QString::fromUtf8("Wpłata 'zaległa'; \"premia\" -- żółć ");
    while (description.size() < 128)
        description += QChar('x');
    ASSERT_EQ(128, description.size());
    auto dialog = open<CashOperationDialog>(_Portfolio);
    prepare(*dialog, 0);
    dialog->valueLineEdit->setText("5");
    dialog->descriptionLineEdit->setText(description + "y");
    dialog->okClicked();
    EXPECT_EQ(std::vector<std::string>({"Maksymalna długość opisu to 128 znaków"}), boxTexts());
    EXPECT_TRUE(cashRows(_Portfolio).empty());

    dialog->descriptionLineEdit->setText(description);
    dialog->okClicked();
    EXPECT_EQ(std::vector<std::string>({"2024-03-05|payment|5.0|0.0|" + description.toStdString()}),
              cashRows(_Portfolio));
}

TEST_F(CashDialogTest, InitialPaymentIsNotLaterThanTheFirstTradeAndAsksBelowTheMinimum)
{
    // 100 x 10 + 5 on 1 February: the trades need 1005.
    ASSERT_FALSE(buy("PKDLGA", 100, 10.0f, "2024-02-01", _Portfolio, 5.0f).empty());
    auto dialog = open<CashOperationDialog>(_Portfolio);
    dialog->selectPortfolio(_Other);
    prepare(*dialog, 2);
    EXPECT_EQ(QDate(2024, 2, 1), dialog->paymantDateEdit->date());

    dialog->paymantDateEdit->setDate(QDate(2024, 2, 2));
    dialog->valueLineEdit->setText("2000");
    dialog->okClicked();
    ASSERT_EQ(1u, _Boxes->boxes().size());
    EXPECT_EQ("Dazorez - Wpłata", _Boxes->boxes()[0].title);
    EXPECT_EQ("Twój portfel zawiera transakcje. Pierwsza wpłata nie może mieć daty nowszej niż data pierwszej "
              "transakcji. Data pierwszej transakcji to: 2024-02-01",
              _Boxes->boxes()[0].text);

    const std::string question = "Twój portfel zawiera transakcje. Miminalna kwota potrzebna do zrealizowania "
                                 "wszystkich transakcji to: 1 005,00 zł.\n\nCzy na pewno chcesz wpłacić mniejszą "
                                 "kwotę?\n\n(Jeśli nie zostaną dokonane kolejne wpłaty nie będzie możliwe dodawanie "
                                 "kolejnych walorów do portfela.)";
    _Boxes->clear();
    dialog->paymantDateEdit->setDate(QDate(2024, 2, 1));
    dialog->valueLineEdit->setText("1000");
    _Boxes->answerNext(false);
    dialog->okClicked();
    ASSERT_EQ(1u, _Boxes->boxes().size());
    EXPECT_EQ("Dazorez - Wpłata", _Boxes->boxes()[0].title);
    // The Polish locale groups thousands with a no-break space.
    EXPECT_EQ(question, QString::fromStdString(_Boxes->boxes()[0].text).replace(QChar(0xa0), ' ').toStdString());
    EXPECT_EQ(SystemMessageBoxContent::Buttons::YesNo, _Boxes->boxes()[0].buttons);
    EXPECT_TRUE(cashRows(_Portfolio).empty());
    EXPECT_EQ("1000", dialog->valueLineEdit->text());

    _Boxes->answerNext(true);
    dialog->okClicked();
    EXPECT_EQ(std::vector<std::string>({"2024-02-01|payment|1000.0|0.0|Początkowa wpłata."}), cashRows(_Portfolio));

    // At the minimum nothing is asked.
    _Boxes->clear();
    _Server->removePortfolioCashOperations(_Portfolio);
    dialog->valueLineEdit->setText("1005");
    dialog->okClicked();
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_EQ(1u, cashRows(_Portfolio).size());
}

TEST_F(CashDialogTest, InitialPaymentOfAPortfolioWithoutTradesIsNotChecked)
{
    auto dialog = open<CashOperationDialog>(_Portfolio);
    dialog->paymantDateEdit->setDate(QDate(2024, 1, 10));
    prepare(*dialog, 2);
    EXPECT_EQ(QDate(2024, 1, 10), dialog->paymantDateEdit->date());
    dialog->valueLineEdit->setText("1");
    dialog->okClicked();
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_EQ(std::vector<std::string>({"2024-01-10|payment|1.0|0.0|Początkowa wpłata."}), cashRows(_Portfolio));
}

TEST_F(CashDialogTest, PortfolioWithoutCashHandlingIsRefusedAndThePreviousOneComesBack)
{
    _Server->setPortfolioUseCash(_Other, false);
    auto dialog = open<CashOperationDialog>(_Portfolio);
    prepare(*dialog, 0);
    QComboBox& combo = *dialog->currentPortfolioComboBox;
    combo.setCurrentIndex(combo.findData(QString::fromStdString(_Other)));
    EXPECT_EQ(std::vector<std::string>({"Wybrany portfel nie ma włączonej obsługi gotówki."}), boxTexts());
    EXPECT_EQ(_Portfolio, dialog->currentPortfolio());
    EXPECT_EQ(_Portfolio, dialog->takenPortfolio());

    // A portfolio with cash handling is taken, with its balance as the ceiling of a payout.
    _Boxes->clear();
    const std::string third = _Server->addPortfolio("Trzeci portfel dialogów", "");
    _Server->setPortfolioUseCash(third, true);
    _Server->addCashOperation(third, 300.0f, 0.0f, "payment", "2024-01-01", "", false);
    _Server->publishPortfoliosListChanged();
    deliver();
    combo.setCurrentIndex(combo.findData(QString::fromStdString(third)));
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_EQ(third, dialog->takenPortfolio());
    EXPECT_FLOAT_EQ(300.0f, dialog->availableCash());

    // The store's refill replaces the current portfolio without asking.
    _Server->removePortfolio(third);
    _Server->publishPortfoliosListChanged();
    deliver();
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_NE(third, dialog->takenPortfolio());
}

TEST_F(CashDialogTest, DividendIsStoredGrossWithItsRate)
{
    struct Case
    {
        bool net;
        const char* value;
        const char* tax;
        std::string box;
        const char* stored;
    };
    const Case cases[] = {
        {true, "81", "19", "", "2024-03-05|dividend|100.0|19.0|Dywidenda ze spółki: "},
        {false, "100", "19", "", "2024-03-05|dividend|100.0|19.0|Dywidenda ze spółki: "},
        {true, "50", "0", "", "2024-03-05|dividend|50.0|0.0|Dywidenda ze spółki: "},
        {false, "40", "100", "", "2024-03-05|dividend|40.0|100.0|Dywidenda ze spółki: "},
        {true, "40", "100", "Niepoprawna wartość podatku.", nullptr},
        {false, "40", "100,5", "Niepoprawna wartość podatku.", nullptr},
        {true, "40", "", "Niepoprawna wartość podatku.", nullptr},
        {true, "abc", "", "Niepoprawna wartość wpłaty.", nullptr},
        {true, "-1", "19", "Niepoprawna wartość wpłaty.", nullptr},
    };
    auto dialog = open<DividendOperationDialog>(_Portfolio);
    EXPECT_EQ("19", dialog->taxLineEdit->text());
    EXPECT_TRUE(dialog->netRadioButton->isChecked());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.net ? "netto " : "brutto ") + c.value + " " + c.tax);
        _Boxes->clear();
        _Server->removePortfolioCashOperations(_Portfolio);
        (c.net ? dialog->netRadioButton : dialog->grossRadioButton)->setChecked(true);
        dialog->valueLineEdit->setText(c.value);
        dialog->taxLineEdit->setText(c.tax);
        dialog->okClicked();
        if (c.stored) {
            EXPECT_TRUE(boxTexts().empty());
            EXPECT_EQ(std::vector<std::string>({c.stored}), cashRows(_Portfolio));
        } else {
            EXPECT_EQ(std::vector<std::string>({c.box}), boxTexts());
            EXPECT_TRUE(cashRows(_Portfolio).empty());
        }
    }
    // The prefix counts towards the 128 characters.
    _Boxes->clear();
    dialog->valueLineEdit->setText("10");
    dialog->taxLineEdit->setText("19");
    dialog->descriptionLineEdit->setText(QString::fromUtf8("Dywidenda ze spółki: ") + QString(108, 'x'));
    dialog->okClicked();
    EXPECT_EQ(std::vector<std::string>({"Maksymalna długość opisu to 128 znaków"}), boxTexts());
}

TEST_F(CashDialogTest, DividendDateFollowsTheFirstTradeAndHelpOpensItsPage)
{
    ASSERT_FALSE(buy("PKDLGA", 10, 10.0f, "2024-02-01").empty());
    auto dialog = open<DividendOperationDialog>(_Other);
    EXPECT_EQ(QDate(2024, 3, 5), dialog->paymantDateEdit->date());
    dialog->selectPortfolio(_Portfolio);
    EXPECT_EQ(QDate(2024, 2, 1), dialog->paymantDateEdit->date());
    dialog->valueLineEdit->setText("12");
    dialog->helpPushButton->click();
    EXPECT_EQ(std::vector<std::string>({"portfolio_dividend_dlg|"}), _Help);
    EXPECT_EQ("12", dialog->valueLineEdit->text());
}

// Whatever locale the process runs in, the payment date reads as a Polish user writes it, and
// the calendar that drops down from it names its months and days in Polish.
TEST_F(CashDialogTest, PaymentDatesReadInPolishWhateverTheProcessLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale::c());
    auto cash = open<CashOperationDialog>(_Portfolio);
    auto dividend = open<DividendOperationDialog>(_Portfolio);
    QLocale::setDefault(previous);
    for (QDateEdit* date : {cash->paymantDateEdit, dividend->paymantDateEdit}) {
        SCOPED_TRACE(date->window()->metaObject()->className());
        date->setDate(QDate(2024, 2, 1));
        EXPECT_EQ("01.02.2024", date->text().toStdString());
        EXPECT_EQ(QLocale::Polish, date->calendarWidget()->locale().language());
    }
}
