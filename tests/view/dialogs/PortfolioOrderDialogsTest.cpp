#include "model/StopLoss.h"
#include "model/TakeProfit.h"
#include "view/dialogs/AddStopLossDialog.h"
#include "view/dialogs/AddTakeProfitDialog.h"
#include "view/dialogs/AlertDownloadAllEodReminderDialog.h"
#include "view/dialogs/ProfitEstimate.h"
#include "view/dialogs/RemoveStopLossDialog.h"
#include "view/dialogs/RemoveTakeProfitDialog.h"
#include "vuz/events/NameEvents.h"

#include "PortfolioDialogsFixture.h"

#include <algorithm>
#include <limits>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const std::string NoQuotation =
    "Nie było notowań w podanym dniu dla wybranej spółki lub nie są jeszcze ściągniete najnowsze notowania - "
    "poczekaj kilka minut aż zostaną one automatycznie pobrane (notowania są dostępne około godziny 18:15 po "
    "zakończeniu sesji).";
const std::string Tail = "</span></p></body></html>";

std::string prefix()
{
    return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">"
           "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">p, li { white-space: "
           "pre-wrap; }</style></head><body style=\" font-family:'MS Shell Dlg 2'; font-weight:400; "
           "font-style:normal;\"><p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
           "-qt-block-indent:0; text-indent:0px;\">";
}

std::string amountMarkup(const char* colour, const char* number)
{
    return prefix() + "<span style=\"font-weight:600; color:" + colour + ";\">" + number + Tail;
}

std::string percentMarkup(const char* colour, const std::string& shown)
{
    return prefix() + "<span style=\"color:" + colour + ";\">" + shown + Tail;
}

struct Labels
{
    std::string profitBeforeTax, percentBeforeTax, profit, percent;
    bool operator==(const Labels& o) const
    {
        return profitBeforeTax == o.profitBeforeTax && percentBeforeTax == o.percentBeforeTax && profit == o.profit
               && percent == o.percent;
    }
    bool operator!=(const Labels& o) const { return !(*this == o); }
};

std::ostream& operator<<(std::ostream& out, const Labels& l)
{
    return out << "\n" << l.profitBeforeTax << "\n" << l.percentBeforeTax << "\n" << l.profit << "\n" << l.percent;
}

template <class Dialog>
Labels labelsOf(const Dialog& dialog)
{
    for (QLabel* label : {dialog.profitBeforeTaxLabel, dialog.percentProfitBeforeTaxLabel, dialog.profitLabel,
                          dialog.percentProfitLabel})
        EXPECT_EQ(Qt::RichText, label->textFormat());
    return {dialog.profitBeforeTaxLabel->text().toStdString(), dialog.percentProfitBeforeTaxLabel->text().toStdString(),
            dialog.profitLabel->text().toStdString(), dialog.percentProfitLabel->text().toStdString()};
}

Labels zeroSummary()
{
    return {amountMarkup("#000000", "0.0"), prefix() + "<span style=\" color:#000000;\">0.0%" + Tail,
            amountMarkup("#000000", "0.0"), percentMarkup("#000000", "0.0%")};
}

class AddOrderDialogTest : public PortfolioDialogsTest
{
protected:
    void SetUp() override
    {
        PortfolioDialogsTest::SetUp();
        ASSERT_FALSE(buy("PKDLGA", 100, 10.0f, "2024-01-02").empty());
        eod("PKDLGA", "2024-03-04", "12.30", "13.00", "11.50");
    }

    // A take profit at 14 (not reached), 100 units, 0.39 % with a minimum of 5, dated 4 March.
    template <class Dialog>
    void fill(Dialog& dialog, const char* price = "14", const char* amount = "100")
    {
        dialog.dateEdit->setDate(QDate(2024, 3, 4));
        dialog.priceLineEdit->setText(price);
        dialog.amountLineEdit->setText(amount);
    }

    std::string storedOrder(const char* table)
    {
        return scalar(std::string("SELECT printf( '%.2f', activation_limit ) || '|' || amount || '|' || "
                                  "printf( '%.2f', commission ) || '|' || date || '|' || notes AS v FROM ")
                      + table + " WHERE idPortfolio = ( SELECT id FROM portfolios WHERE name = '" + _Portfolio + "' );");
    }

    std::string storedAlert()
    {
        return scalar("SELECT type || '|' || expression || '|' || action || '|' || is_activated || '|' || date AS v "
                      "FROM alerts WHERE idPortfolio = ( SELECT id FROM portfolios WHERE name = '"
                      + _Portfolio + "' );");
    }
};

} // namespace

TEST_F(AddOrderDialogTest, EachCheckRefusesWithItsOwnTextAndOnlyTheFirstFailureIsReported)
{
    struct Case
    {
        const char* what;
        std::function<void(AddTakeProfitDialog&)> prepare;
        std::string box;
    };
    const Case cases[] = {
        {"every item hidden", [](AddTakeProfitDialog& d) { d.quickSearchTextLineEdit->setText("Q"); d.priceLineEdit->setText("x"); },
         "Nie wybrano żadnej spółki."},
        {"limit 0", [](AddTakeProfitDialog& d) { d.priceLineEdit->setText("0"); d.amountLineEdit->setText("x"); }, "Niepoprawna cena."},
        {"negative limit", [](AddTakeProfitDialog& d) { d.priceLineEdit->setText("-1"); }, "Niepoprawna cena."},
        {"limit no number", [](AddTakeProfitDialog& d) { d.priceLineEdit->setText("abc"); }, "Niepoprawna cena."},
        {"amount -5", [](AddTakeProfitDialog& d) { d.amountLineEdit->setText("-5"); d.minimumCommissionLineEdit->clear(); },
         "Niepoprawna ilość akcji."},
        {"amount 1.5", [](AddTakeProfitDialog& d) { d.amountLineEdit->setText("1.5"); }, "Niepoprawna ilość akcji."},
        {"empty amount", [](AddTakeProfitDialog& d) { d.amountLineEdit->clear(); }, "Niepoprawna ilość akcji."},
        {"empty minimum commission", [](AddTakeProfitDialog& d) {
             d.minimumCommissionLineEdit->clear();
             d.commissionLineEdit->setText("x");
         }, "Niepoprawna wartość minimalnej prowizji."},
        {"commission no number", [](AddTakeProfitDialog& d) { d.commissionLineEdit->setText("x"); }, "Niepoprawna wartość prowizji."},
        {"tomorrow", [](AddTakeProfitDialog& d) { d.dateEdit->setDate(QDate(2024, 3, 6)); },
         "Data 2024-03-06 jest późniejsza niż dzisiejsza. Operacji z przyszłą datą nie można zapisać."},
        {"no quotation on the day", [](AddTakeProfitDialog& d) { d.dateEdit->setDate(QDate(2024, 3, 1)); }, NoQuotation},
        {"more than held", [](AddTakeProfitDialog& d) { d.amountLineEdit->setText("101"); },
         "W wybranym portfelu nie posiadasz wystarczającej liczby akcji aby zrealizować tą transakcję lub nie było ich "
         "w portfelu w określonym przez ciebie dniu."},
    };
    auto dialog = open<AddTakeProfitDialog>(_Portfolio);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _Boxes->clear();
        dialog->clearInputs();
        dialog->setStandardOperationType(true);
        fill(*dialog);
        c.prepare(*dialog);
        dialog->addButtonClicked();
        EXPECT_EQ(std::vector<std::string>({c.box}), boxTexts());
        EXPECT_EQ("", storedOrder("take_profit_list"));
    }
}

TEST_F(AddOrderDialogTest, SharesBoughtAfterTheDateDoNotCount)
{
    ASSERT_FALSE(buy("PKDLGB", 100, 10.0f, "2024-03-05").empty());
    eod("PKDLGB", "2024-03-04", "10");
    deliver();
    auto dialog = open<AddStopLossDialog>(_Portfolio);
    dialog->sharesListWidget->setCurrentRow(1);
    fill(*dialog, "9", "10");
    dialog->addButtonClicked();
    ASSERT_EQ(1u, boxTexts().size());
    EXPECT_EQ(0u, boxTexts()[0].find("W wybranym portfelu nie posiadasz wystarczającej"));
}

TEST_F(AddOrderDialogTest, SecondOrderOfTheSameKindIsRefusedWhileTheOtherKindIsFree)
{
    auto takeProfit = open<AddTakeProfitDialog>(_Portfolio);
    fill(*takeProfit);
    takeProfit->addButtonClicked();
    ASSERT_TRUE(boxTexts().empty());
    takeProfit->addButtonClicked();
    EXPECT_EQ(std::vector<std::string>({"Dla wybranej spółki w tym portfelu jest już ustawiony take profit."}), boxTexts());

    _Boxes->clear();
    auto stopLoss = open<AddStopLossDialog>(_Portfolio);
    fill(*stopLoss, "9");
    stopLoss->addButtonClicked();
    EXPECT_TRUE(boxTexts().empty());
    stopLoss->addButtonClicked();
    EXPECT_EQ(std::vector<std::string>({"Dla wybranej spółki w tym portfelu jest już ustawiony stop loss."}), boxTexts());
}

TEST_F(AddOrderDialogTest, PercentageCommissionOfTheWorthNeverFallsBelowTheMinimum)
{
    struct Case
    {
        const char* price;
        const char* amount;
        const char* stored;
    };
    // 0.39 % of 14 x 1000 = 14000 is 54.60; of 14 x 100 = 1400 it is 5.46; of 14 x 50 = 700
    // it is 2.73, raised to the minimum 5.
    const Case cases[] = {{"14", "1000", "14.00|1000|54.60|2024-03-04|"}, {"14", "100", "14.00|100|5.46|2024-03-04|"},
                          {"14", "50", "14.00|50|5.00|2024-03-04|"}};
    ASSERT_FALSE(buy("PKDLGA", 900, 10.0f, "2024-01-03").empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        _Server->removeTakeProfit("PKDLGA", "PKA", _Portfolio, "shrs", true, false);
        auto dialog = open<AddTakeProfitDialog>(_Portfolio);
        fill(*dialog, c.price, c.amount);
        dialog->addButtonClicked();
        EXPECT_TRUE(boxTexts().empty());
        EXPECT_EQ(c.stored, storedOrder("take_profit_list"));
    }
    // The rule itself: 0.39 % of 10000 is 39, of 1000 it is 3.9, raised to 5.
    EXPECT_FLOAT_EQ(39.0f, PortfolioDialogFrame::effectiveCommission(0.39f, true, 10000.0f, 5.0f));
    EXPECT_FLOAT_EQ(5.0f, PortfolioDialogFrame::effectiveCommission(0.39f, true, 1000.0f, 5.0f));
    EXPECT_FLOAT_EQ(12.0f, PortfolioDialogFrame::effectiveCommission(12.0f, false, 1000.0f, 5.0f));
}

TEST_F(AddOrderDialogTest, StoredRecordAndAlertCarryTheKindLimitAndActionsInOrder)
{
    struct Case
    {
        bool takeProfit;
        const char* table;
        const char* alert;
    };
    const Case cases[] = {{true, "take_profit_list", "tp|price >= 12.50|info_dialog;sound|FALSE|2024-03-04"},
                          {false, "stop_loss_list", "sl|price <= 12.50|info_dialog;sound|FALSE|2024-03-04"}};
    // Since the 4th the high stayed below 12.50 and the low above it: neither limit was reached.
    _Server->query(__LINE__, "UPDATE shares_eod_quotations SET high = 12.4, low = 12.6 WHERE idShare = "
                             "( SELECT id FROM shares WHERE name = 'PKDLGA' );");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        std::unique_ptr<AddPortfolioOrderDialog> dialog;
        if (c.takeProfit)
            dialog = open<AddTakeProfitDialog>(_Portfolio);
        else
            dialog = open<AddStopLossDialog>(_Portfolio);
        dialog->findChild<QDateEdit*>("dateEdit")->setDate(QDate(2024, 3, 4));
        dialog->findChild<QLineEdit*>("priceLineEdit")->setText("12,5");
        dialog->findChild<QLineEdit*>("amountLineEdit")->setText("100");
        dialog->findChild<QCheckBox*>("dialogAlertCheckBox")->setChecked(true);
        dialog->findChild<QCheckBox*>("soundAlertCheckBox")->setChecked(true);
        dialog->findChild<QPlainTextEdit*>("noteTextEdit")->setPlainText(QString::fromUtf8("zysk 'pół'; \"x\""));
        dialog->addButtonClicked();
        EXPECT_TRUE(boxTexts().empty());
        EXPECT_EQ(QDialog::Accepted, dialog->result());
        EXPECT_EQ(std::string("12.50|100|5.00|2024-03-04|zysk 'pół'; \"x\""), storedOrder(c.table));
        EXPECT_EQ(c.alert, storedAlert());
        _Server->query(__LINE__, "DELETE FROM alerts WHERE idPortfolio = ( SELECT id FROM portfolios WHERE name = '"
                                     + _Portfolio + "' );");
    }
}

TEST_F(AddOrderDialogTest, LimitAlreadyReachedIsStoredActivatedOnlyAfterYes)
{
    auto dialog = open<AddTakeProfitDialog>(_Portfolio);
    // The high of the 4th was 13.
    fill(*dialog, "12.8");
    _Boxes->answerNext(false);
    dialog->addButtonClicked();
    ASSERT_EQ(1u, _Boxes->boxes().size());
    EXPECT_EQ("Dazorez - Dodaj take profit", _Boxes->boxes()[0].title);
    EXPECT_EQ("Take profit o podanych parametrach zostanie od razu aktywowany.\n\nCzy na pewno chcesz go dodać z "
              "podanymi parametrami?",
              _Boxes->boxes()[0].text);
    EXPECT_EQ(SystemMessageBoxContent::Buttons::YesNo, _Boxes->boxes()[0].buttons);
    EXPECT_EQ(SystemMessageBoxContent::DefaultButton::No, _Boxes->boxes()[0].defaultButton);
    EXPECT_EQ("", storedOrder("take_profit_list"));
    EXPECT_EQ("12.8", dialog->priceLineEdit->text());

    _Boxes->answerNext(true);
    dialog->addButtonClicked();
    EXPECT_EQ("12.80|100|5.00|2024-03-04|", storedOrder("take_profit_list"));
    EXPECT_EQ("tp|price >= 12.80||TRUE|2024-03-04", storedAlert());

    _Boxes->clear();
    auto stopLoss = open<AddStopLossDialog>(_Portfolio);
    fill(*stopLoss, "11.6");
    _Boxes->answerNext(false);
    stopLoss->addButtonClicked();
    ASSERT_EQ(1u, _Boxes->boxes().size());
    EXPECT_EQ("Dazorez - Dodaj stop loss", _Boxes->boxes()[0].title);
    EXPECT_EQ(0u, _Boxes->boxes()[0].text.find("Stop loss o podanych parametrach zostanie od razu aktywowany."));
}

TEST_F(AddOrderDialogTest, ReminderShowsOnlyWhenNeitherOptionSilencesIt)
{
    struct Case
    {
        const char* downloadEod; // nullptr: absent
        bool reminderOptionPresent;
        int shown;
    };
    const Case cases[] = {{"all", false, 0}, {"selected", true, 0}, {"selected", false, 1}, {nullptr, false, 1},
                          {"all", true, 0}};
    const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.downloadEod ? c.downloadEod : "(absent)") + (c.reminderOptionPresent ? " +" : " -"));
        _Server->removeTakeProfit("PKDLGA", "PKA", _Portfolio, "shrs", true, false);
        if (c.downloadEod)
            options->set("download_eod", c.downloadEod);
        else
            options->remove("download_eod");
        if (c.reminderOptionPresent)
            options->set("alert_download_all_eod_reminder", "1");
        else
            options->remove("alert_download_all_eod_reminder");
        auto dialog = open<AddTakeProfitDialog>(_Portfolio);
        fill(*dialog);
        ModalAnswerer<AlertDownloadAllEodReminderDialog> reminder;
        dialog->addButtonClicked();
        EXPECT_EQ(c.shown, reminder.count());
        // Whatever the reminder's answer, the take profit is stored.
        EXPECT_EQ("14.00|100|5.46|2024-03-04|", storedOrder("take_profit_list"));
    }
    options->remove("alert_download_all_eod_reminder");
    options->set("download_eod", "all");
}

TEST_F(AddOrderDialogTest, PriceOfTheDayFallsFromTheCloseToTheDownloadToTheIntradayRow)
{
    struct Case
    {
        const char* what;
        const char* date;
        bool downloadSupplies;
        const char* intradayDate;
        std::string shown; // the price field afterwards; "" with the no-quotation box
        int downloads;
    };
    const Case cases[] = {
        {"stored close", "2024-03-04", false, nullptr, "12.3", 0},
        {"close the download brings", "2024-03-01", true, nullptr, "11.1", 1},
        {"today's intraday price", Today, false, Today, "12.9", 1},
        {"intraday row of another day", "2024-03-01", false, "2024-03-04", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _Boxes->clear();
        _Downloads.clear();
        _Server->query(__LINE__, "DELETE FROM shares_intraday_quotations WHERE idShare = "
                                 "( SELECT id FROM shares WHERE name = 'PKDLGA' );"
                                 "DELETE FROM shares_eod_quotations WHERE date = '2024-03-01' AND idShare = "
                                 "( SELECT id FROM shares WHERE name = 'PKDLGA' );");
        if (c.intradayDate)
            intraday("PKDLGA", c.intradayDate, "12.9");
        _OnDownload = [this, &c](const std::string& name) {
            if (c.downloadSupplies)
                eod(name, "2024-03-01", "11.1");
        };
        auto dialog = open<AddTakeProfitDialog>(_Portfolio);
        dialog->priceLineEdit->setText("1");
        dialog->dateEdit->setDate(QDate::fromString(c.date, "yyyy-MM-dd"));
        dialog->getPriceButtonClicked();
        EXPECT_EQ(c.downloads, static_cast<int>(_Downloads.size()));
        if (c.shown.empty()) {
            EXPECT_EQ(std::vector<std::string>({NoQuotation}), boxTexts());
            EXPECT_EQ("1", dialog->priceLineEdit->text().toStdString());
        } else {
            EXPECT_TRUE(boxTexts().empty());
            EXPECT_EQ(c.shown, dialog->priceLineEdit->text().toStdString());
        }
    }
    _OnDownload = nullptr;
}

TEST_F(AddOrderDialogTest, AmountButtonTakesTheHoldingOfTheDay)
{
    ASSERT_FALSE(sell("PKDLGA", 40, 12.0f, "2024-02-01").empty());
    auto dialog = open<AddTakeProfitDialog>(_Portfolio);
    dialog->dateEdit->setDate(QDate(2024, 1, 31));
    dialog->getAmountButtonClicked();
    EXPECT_EQ("100", dialog->amountLineEdit->text());
    dialog->dateEdit->setDate(QDate(2024, 2, 1));
    dialog->getAmountButtonClicked();
    EXPECT_EQ("60", dialog->amountLineEdit->text());
    dialog->dateEdit->setDate(QDate(2024, 1, 1));
    dialog->getAmountButtonClicked();
    EXPECT_EQ("60", dialog->amountLineEdit->text());
    EXPECT_EQ(std::vector<std::string>({"W wybranym portfelu nie posiadasz wybranych akcji lub nie nie występowały one "
                                        "w portfelu w wybranym przez ciebie dniu."}),
              boxTexts());
}

TEST_F(AddOrderDialogTest, InputsReadBeforeTheDownloadAreStoredEvenWhenARefillClearsThem)
{
    _Server->query(__LINE__, "DELETE FROM shares_eod_quotations WHERE idShare = "
                             "( SELECT id FROM shares WHERE name = 'PKDLGA' );");
    auto dialog = open<AddTakeProfitDialog>(_Portfolio);
    // While the download's dialog runs, a change of the portfolio refills the list and clears the inputs.
    _OnDownload = [this](const std::string& name) {
        eod(name, "2024-03-04", "12.30", "13.00", "11.50");
        _Server->publishPortfolioContentChanged(_Portfolio);
        deliver();
    };
    fill(*dialog);
    dialog->addButtonClicked();
    _OnDownload = nullptr;
    EXPECT_TRUE(dialog->priceLineEdit->text().isEmpty());
    EXPECT_EQ("14.00|100|5.46|2024-03-04|", storedOrder("take_profit_list"));
}

TEST_F(AddOrderDialogTest, DaytradingAndStandardPutTheirDefaultsInTheLocaleForm)
{
    auto dialog = open<AddTakeProfitDialog>(_Portfolio);
    EXPECT_EQ("0,39", dialog->commissionLineEdit->text());
    EXPECT_EQ("5,00", dialog->minimumCommissionLineEdit->text());
    dialog->intradayOperationTypeRadioButton->setChecked(true);
    EXPECT_EQ("0,20", dialog->commissionLineEdit->text());
    EXPECT_EQ("5,00", dialog->minimumCommissionLineEdit->text());
    dialog->standardOperationTypeRadioButton->setChecked(true);
    EXPECT_EQ("0,39", dialog->commissionLineEdit->text());
}

TEST_F(AddOrderDialogTest, WorthIsWrittenWithSixSignificantDigits)
{
    struct Case
    {
        const char* amount;
        const char* price;
        const char* worth;
    };
    const Case cases[] = {{"7", "1.234567", "8.64197"}, {"100", "12,5", "1250"}, {"100", "12.5", "1250"},
                          {"1 000", "1 234,5", "1.2345e+06"}, {"250000", "10", "2.5e+06"}};
    auto dialog = open<AddTakeProfitDialog>(_Portfolio);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worth);
        dialog->amountLineEdit->setText(c.amount);
        dialog->priceLineEdit->setText(c.price);
        EXPECT_EQ(c.worth, dialog->worthLineEdit->text().toStdString());
    }
    // Not an integer: the worth keeps its text and the summary returns to zero.
    dialog->amountLineEdit->setText("1,5");
    EXPECT_EQ("2.5e+06", dialog->worthLineEdit->text().toStdString());
    EXPECT_EQ(zeroSummary(), labelsOf(*dialog));
}

TEST_F(AddOrderDialogTest, EstimateShowsProfitBeforeAndAfterTaxInTheLabelsColour)
{
    struct Case
    {
        const char* what;
        const char* price;
        const char* amount;
        const char* commission; // PLN
        const char* minimum;
        bool polish;
        Labels expected;
    };
    // 100 units bought at 10 without commission: the purchase value is 1000.
    const Case cases[] = {
        // 100 x 11 - 1000 = 100 at 10 %; after 19 % tax 81 at 8.1 %.
        {"profit, tax taken", "11", "100", "0", "0", true,
         {amountMarkup("#008000", "100,00"), percentMarkup("#008000", "(10,00%)"), amountMarkup("#008000", "81,00"),
          percentMarkup("#008000", "(8,10%)")}},
        {"the same in C", "11", "100", "0", "0", false,
         {amountMarkup("#008000", "100.00"), percentMarkup("#008000", "(10.00%)"), amountMarkup("#008000", "81.00"),
          percentMarkup("#008000", "(8.10%)")}},
        // 100 x 9 - 1000 = -100, less 5 commission: -105 at -10.5 %; no tax off a loss.
        {"loss", "9", "100", "5", "0", true,
         {amountMarkup("#ff0000", "-105,00"), percentMarkup("#ff0000", "(-10,50%)"), amountMarkup("#ff0000", "-105,00"),
          percentMarkup("#ff0000", "(-10,50%)")}},
        // A sale at 0: -1000 and no minimum commission of 5.
        {"limit 0", "0", "100", "0", "5", false,
         {amountMarkup("#ff0000", "-1000.00"), percentMarkup("#ff0000", "(-100.00%)"), amountMarkup("#ff0000", "-1000.00"),
          percentMarkup("#ff0000", "(-100.00%)")}},
        // Sold at cost: no gain, so no percentage (0 / 0) and nothing to tax: zeros in black.
        {"no gain", "10", "100", "0", "0", true,
         {amountMarkup("#000000", "0,00"), percentMarkup("#000000", "(0,00%)"), amountMarkup("#000000", "0,00"),
          percentMarkup("#000000", "(0,00%)")}},
    };
    auto dialog = open<AddTakeProfitDialog>(_Portfolio);
    dialog->valueRadioButton->setChecked(true);
    dialog->dateEdit->setDate(QDate(2024, 3, 4));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QLocale::setDefault(c.polish ? QLocale(QLocale::Polish, QLocale::Poland) : QLocale::c());
        dialog->priceLineEdit->clear();
        dialog->commissionLineEdit->setText(c.commission);
        dialog->minimumCommissionLineEdit->setText(c.minimum);
        dialog->amountLineEdit->setText(c.amount);
        dialog->priceLineEdit->setText(c.price);
        EXPECT_EQ(c.expected, labelsOf(*dialog));
    }
}

TEST_F(AddOrderDialogTest, InvalidInputReturnsTheEstimateToTheLiteralZeroSummary)
{
    struct Case
    {
        const char* what;
        std::function<void(AddTakeProfitDialog&)> change;
    };
    const Case cases[] = {
        {"amount 0", [](AddTakeProfitDialog& d) { d.amountLineEdit->setText("0"); }},
        {"more than held", [](AddTakeProfitDialog& d) { d.amountLineEdit->setText("101"); }},
        {"tomorrow", [](AddTakeProfitDialog& d) { d.dateEdit->setDate(QDate(2024, 3, 6)); d.calcWorth(); }},
        {"negative limit", [](AddTakeProfitDialog& d) { d.priceLineEdit->setText("-1"); }},
        {"empty minimum", [](AddTakeProfitDialog& d) { d.minimumCommissionLineEdit->clear(); }},
    };
    auto dialog = open<AddTakeProfitDialog>(_Portfolio);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialog->setStandardOperationType(true);
        dialog->priceLineEdit->clear();
        fill(*dialog, "11");
        ASSERT_NE(zeroSummary(), labelsOf(*dialog));
        c.change(*dialog);
        EXPECT_EQ(zeroSummary(), labelsOf(*dialog));
    }
    EXPECT_TRUE(boxTexts().empty());
}

TEST(ProfitEstimateMarkup, PercentageThatIsNoNumberShowsZeroAndAnInfiniteOneADash)
{
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float percentage;
        float profit;
        PercentStyle style;
        const char* colour;
        const char* shown;
    };
    const Case cases[] = {
        {inf, 100.0f, PercentStyle::Parenthesised, "#008000", "(-)"},
        {-inf, -5.0f, PercentStyle::Parenthesised, "#ff0000", "(-)"},
        {inf, 100.0f, PercentStyle::Plain, "#008000", "-"},
        {nan, 0.0f, PercentStyle::Parenthesised, "#000000", "(0.00%)"},
        {nan, -3.0f, PercentStyle::Plain, "#ff0000", "0.00%"},
        {12.345f, 1.0f, PercentStyle::Plain, "#008000", "12.35%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(percentMarkup(c.colour, c.shown), profitPercentMarkup(c.percentage, c.profit, c.style).toStdString());
    }
    QLocale::setDefault(saved);
}

namespace {

class RemoveOrderDialogTest : public PortfolioDialogsTest
{
protected:
    void SetUp() override
    {
        PortfolioDialogsTest::SetUp();
        ASSERT_FALSE(buy("PKDLGA", 100, 10.0f, "2024-01-02").empty());
        ASSERT_FALSE(buy("PKDLGB", 100, 2.0f, "2024-01-02").empty());
    }

    template <class Order>
    void store(const char* name, float limit, int amount, float commission)
    {
        const auto order = std::make_shared<Order>(_Portfolio, name, tickerOf(name), limit, amount, commission,
                                                   boost::gregorian::date(2024, 2, 1), "shrs", true, false, false,
                                                   "", false);
        if constexpr (std::is_same_v<Order, TakeProfit>)
            _Server->addTakeProfit(order, true, true);
        else
            _Server->addStopLoss(order, true, true);
    }

    int alerts()
    {
        return std::stoi(scalar("SELECT COUNT(*) AS v FROM alerts WHERE idPortfolio = ( SELECT id FROM portfolios "
                                "WHERE name = '" + _Portfolio + "' );"));
    }
};

} // namespace

TEST_F(RemoveOrderDialogTest, FieldsShowTheStoredRecord)
{
    store<TakeProfit>("PKDLGA", 10.5f, 100, 4.0f);
    store<TakeProfit>("PKDLGB", 2.35f, 13, 1.0f);
    deliver();
    auto dialog = open<RemoveTakeProfitDialog>(_Portfolio);
    ASSERT_EQ(2, dialog->sharesListWidget->count());
    // As stored, in the form the user reads; the limit with two decimals, like the prices.
    EXPECT_EQ("10,50", dialog->priceLineEdit->text());
    EXPECT_EQ("100", dialog->amountLineEdit->text());
    EXPECT_EQ("1050", dialog->worthLineEdit->text());
    EXPECT_EQ("4,0", dialog->commissionLineEdit->text());
    EXPECT_EQ("0,38", dialog->percentCommissionLineEdit->text());
    EXPECT_EQ(QDate(2024, 2, 1), dialog->dateEdit->date());
    // 100 x 10.5 - 1000 = 50, less 4: 46 at 4.6 %, after tax 37.26 at 3.726 %.
    EXPECT_EQ(Labels({amountMarkup("#008000", "46,00"), percentMarkup("#008000", "4,60%"),
                      amountMarkup("#008000", "37,26"), percentMarkup("#008000", "3,73%")}),
              labelsOf(*dialog));

    dialog->sharesListWidget->setCurrentRow(1);
    EXPECT_EQ("30.5499992", dialog->worthLineEdit->text());
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(RemoveOrderDialogTest, ShortageMessagePutsTheStoredAmountBack)
{
    store<StopLoss>("PKDLGA", 9.0f, 60, 0.0f);
    deliver();
    auto dialog = open<RemoveStopLossDialog>(_Portfolio);
    const Labels before = labelsOf(*dialog);
    dialog->amountLineEdit->setText("70");
    dialog->calcRateOfProfit();
    EXPECT_EQ(std::vector<std::string>({"W wybranym portfelu nie posiadasz wystarczającej liczby akcji aby zrealizować "
                                        "tą transakcję."}),
              boxTexts());
    EXPECT_EQ("60", dialog->amountLineEdit->text());
    EXPECT_EQ(before, labelsOf(*dialog));
}

TEST_F(RemoveOrderDialogTest, RemovalTakesTheAlertAlongAndTheListsFollow)
{
    struct Case
    {
        bool takeProfit;
        const char* remainingPrice;
    };
    for (const Case c : {Case{true, "3,00"}, Case{false, "1,00"}}) {
        SCOPED_TRACE(c.takeProfit ? "take profit" : "stop loss");
        std::unique_ptr<RemovePortfolioOrderDialog> dialog;
        if (c.takeProfit) {
            store<TakeProfit>("PKDLGA", 12.0f, 100, 5.0f);
            store<TakeProfit>("PKDLGB", 3.0f, 100, 5.0f);
            dialog = open<RemoveTakeProfitDialog>(_Portfolio);
        } else {
            store<StopLoss>("PKDLGA", 8.0f, 100, 5.0f);
            store<StopLoss>("PKDLGB", 1.0f, 100, 5.0f);
            dialog = open<RemoveStopLossDialog>(_Portfolio);
        }
        deliver();
        auto* list = dialog->findChild<QListWidget*>("sharesListWidget");
        ASSERT_EQ(2, list->count());
        ASSERT_EQ(2, alerts());
        std::vector<std::string> posted;
        _Server->setPostedEventObserver([&posted](const Vuz::Message& event) { posted.push_back(event.getTypeName()); });
        dialog->removeButtonClicked();
        _Server->setPostedEventObserver(nullptr);
        EXPECT_EQ(QDialog::Accepted, dialog->result());
        EXPECT_EQ(1, alerts());
        // The alerts tab and this dialog hear of it.
        EXPECT_EQ(1, std::count(posted.begin(), posted.end(), "EvtAlertsListChanged"));
        EXPECT_EQ(1, std::count(posted.begin(), posted.end(),
                                c.takeProfit ? "EvtTakeProfitListChanged" : "EvtStopLossListChanged"));
        deliver();
        ASSERT_EQ(1, list->count());
        EXPECT_EQ("PKDLGB", list->item(0)->text().toStdString());
        EXPECT_EQ(c.remainingPrice, dialog->findChild<QLineEdit*>("priceLineEdit")->text().toStdString());
        dialog->removeButtonClicked();
        deliver();
        EXPECT_EQ(0, list->count());
        EXPECT_EQ(0, alerts());
        dialog->removeButtonClicked();
        EXPECT_EQ(std::vector<std::string>({"Nie wybrano żadnej spółki."}), boxTexts());
        _Boxes->clear();
    }
}

TEST_F(RemoveOrderDialogTest, SelectionWithoutAStoredRecordEmptiesTheFields)
{
    store<TakeProfit>("PKDLGA", 12.0f, 100, 5.0f);
    store<TakeProfit>("PKDLGB", 3.0f, 100, 5.0f);
    deliver();
    auto dialog = open<RemoveTakeProfitDialog>(_Portfolio);
    ASSERT_EQ("12,00", dialog->priceLineEdit->text());
    // Gone from the store without the list hearing of it yet.
    _Server->query(__LINE__, "DELETE FROM take_profit_list WHERE idShare = ( SELECT id FROM shares WHERE name = 'PKDLGB' );");
    dialog->sharesListWidget->setCurrentRow(1);
    for (QLineEdit* field : {dialog->priceLineEdit, dialog->amountLineEdit, dialog->worthLineEdit,
                             dialog->commissionLineEdit, dialog->percentCommissionLineEdit})
        EXPECT_TRUE(field->text().isEmpty()) << field->objectName().toStdString();
    EXPECT_EQ(zeroSummary(), labelsOf(*dialog));
    dialog->removeButtonClicked();
    EXPECT_EQ(std::vector<std::string>({"Dla wybranej spółki w tym portfelu nie ma ustawionego take profit."}), boxTexts());
    EXPECT_NE(QDialog::Accepted, dialog->result());
}

TEST_F(RemoveOrderDialogTest, PortfolioWithoutOrdersShowsAnEmptyListAndTheZeroSummary)
{
    auto dialog = open<RemoveStopLossDialog>(_Portfolio);
    EXPECT_EQ(0, dialog->sharesListWidget->count());
    EXPECT_TRUE(dialog->priceLineEdit->text().isEmpty());
    EXPECT_TRUE(dialog->commissionLineEdit->text().isEmpty());
    EXPECT_EQ(zeroSummary(), labelsOf(*dialog));
    dialog->removeButtonClicked();
    EXPECT_EQ(std::vector<std::string>({"Nie wybrano żadnej spółki."}), boxTexts());
}
