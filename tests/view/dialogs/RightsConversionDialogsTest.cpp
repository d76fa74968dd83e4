#include "view/dialogs/AddToPortfolioDialog.h"
#include "view/dialogs/ConvertAllotmentCertDialog.h"
#include "view/dialogs/ConvertRightIssueDialog.h"
#include "view/dialogs/RemoveFromPortfolioDialog.h"

#include "PortfolioDialogsFixture.h"

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

std::vector<std::string> items(const QListWidget& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.count(); ++i)
        names.push_back(list.item(i)->text().toStdString());
    return names;
}

class ConversionDialogTest : public PortfolioDialogsTest
{
protected:
    void SetUp() override
    {
        PortfolioDialogsTest::SetUp();
        for (const char* name : {"AB-PDA", "X-PDA", "abc-pda", "AB-PP", "A-PP", "PKDLGA"})
            ASSERT_FALSE(buy(name, 50, 1.0f, "2024-01-10").empty());
    }

    std::string writes() { return scalar("SELECT total_changes() AS v;"); }
};

} // namespace

TEST_F(ConversionDialogTest, OnlyConvertibleNamesAreListedWithTheirNamesAfterConversion)
{
    auto certificates = open<ConvertAllotmentCertDialog>(_Portfolio);
    EXPECT_EQ(std::vector<std::string>({"AB-PDA"}), items(*certificates->sharesListWidget));
    EXPECT_EQ("AB", certificates->nameAfterConversionLineEdit->text().toStdString());
    EXPECT_EQ("50", certificates->conversionAmountLineEdit->text().toStdString());

    auto rights = open<ConvertRightIssueDialog>(_Portfolio);
    EXPECT_EQ(std::vector<std::string>({"AB-PP"}), items(*rights->sharesListWidget));
    EXPECT_EQ("AB-PDA", rights->nameAfterConversionLineEdit->text().toStdString());

    struct Case
    {
        const char* name;
        bool certificate;
        bool rights;
        const char* afterCertificate;
        const char* afterRights;
    };
    const Case cases[] = {
        {"ABC-PDA", true, false, "ABC", nullptr}, {"AB-PDA", true, false, "AB", nullptr},
        {"X-PDA", false, false, nullptr, nullptr}, {"abc-pda", false, false, nullptr, nullptr},
        {"ABC-PP", false, true, nullptr, "ABC-PDA"}, {"AB-PP", false, true, nullptr, "AB-PDA"},
        {"A-PP", false, false, nullptr, nullptr},  {"ab-pp", false, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.certificate, certificates->isConvertible(c.name));
        EXPECT_EQ(c.rights, rights->isConvertible(c.name));
        if (c.afterCertificate)
            EXPECT_EQ(c.afterCertificate, certificates->nameAfterConversion(c.name));
        if (c.afterRights)
            EXPECT_EQ(c.afterRights, rights->nameAfterConversion(c.name));
    }
}

TEST_F(ConversionDialogTest, AmountIsTheHoldingOnTheDateAndRefusalsKeepTheFields)
{
    ASSERT_FALSE(sell("AB-PDA", 20, 1.5f, "2024-02-01").empty());
    auto dialog = open<ConvertAllotmentCertDialog>(_Portfolio);
    struct Case
    {
        QDate date;
        const char* amount;
        const char* name;
        std::string box;
    };
    const Case cases[] = {
        {QDate(2024, 3, 5), "30", "AB", ""},
        {QDate(2024, 1, 31), "50", "AB", ""},
        // Operations of the chosen day count.
        {QDate(2024, 1, 10), "50", "AB", ""},
        {QDate(2024, 2, 1), "30", "AB", ""},
        {QDate(2024, 1, 9), "30", "AB",
         "W wybranym portfelu nie posiadasz wybranych akcji lub nie nie występowały one w portfelu w wybranym przez "
         "ciebie dniu."},
        {QDate(2024, 3, 6), "30", "AB", "Data 2024-03-06 jest późniejsza niż dzisiejsza. Operacji z przyszłą datą nie można zapisać."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString().toStdString());
        _Boxes->clear();
        dialog->dateEdit->setDate(c.date);
        EXPECT_EQ(c.amount, dialog->conversionAmountLineEdit->text().toStdString());
        EXPECT_EQ(c.name, dialog->nameAfterConversionLineEdit->text().toStdString());
        EXPECT_EQ(c.box.empty() ? std::vector<std::string>() : std::vector<std::string>({c.box}), boxTexts());
    }
}

TEST_F(ConversionDialogTest, ConfirmingRecordsNothingAndNeedsAChosenInstrument)
{
    auto dialog = open<ConvertRightIssueDialog>(_Portfolio);
    dialog->newIssuePriceLineEdit->setText("12");
    dialog->conversionAmountLineEdit->setText("10");
    const std::string before = writes();
    const std::string operations = scalar("SELECT COUNT(*) AS v FROM portfolios_operations;");
    dialog->convertPushButton->click();
    EXPECT_EQ(QDialog::Accepted, dialog->result());
    EXPECT_EQ(before, writes());
    EXPECT_EQ(operations, scalar("SELECT COUNT(*) AS v FROM portfolios_operations;"));

    dialog->setResult(0);
    dialog->quickSearchTextLineEdit->setText("Q");
    dialog->convertPushButton->click();
    EXPECT_EQ(std::vector<std::string>({"Nie wybrano żadnej spółki."}), boxTexts());
    EXPECT_NE(QDialog::Accepted, dialog->result());

    _Boxes->clear();
    dialog->selectPortfolio(_Other);
    EXPECT_EQ(0, dialog->sharesListWidget->count());
    EXPECT_TRUE(dialog->conversionAmountLineEdit->text().isEmpty());
    dialog->convertPushButton->click();
    EXPECT_EQ(std::vector<std::string>({"Nie wybrano żadnej spółki."}), boxTexts());
}

namespace {

using TradeDialogTest = PortfolioDialogsTest;

} // namespace

TEST_F(TradeDialogTest, BuyAndSellProposeTheCommissionOfTheOptions)
{
    ASSERT_FALSE(buy("PKDLGA", 1000, 10.0f, "2024-01-02").empty());
    auto buyDialog = std::make_unique<AddToPortfolioDialog>(nullptr);
    auto sellDialog = open<RemoveFromPortfolioDialog>(_Portfolio);
    buyDialog->selectPortfolio(_Portfolio);
    struct Case
    {
        const char* price;
        const char* amount;
        const char* commission;
    };
    // 0.39 % of 10000 is 39; of 1000 it is 3.90, raised to the minimum 5.
    const Case cases[] = {{"100", "100", "39,00"},
                          {"10", "100", "5,00"},
                          {"12,5", "1000", "48,75"},
                          {"1 234,50", "1 000", "4\u00a0814,55"},
                          {"12.5", "1\u00a0000", "48,75"}};
    for (PortfolioTradeDialog* dialog : {static_cast<PortfolioTradeDialog*>(buyDialog.get()),
                                         static_cast<PortfolioTradeDialog*>(sellDialog.get())}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(dialog->metaObject()->className()) + " " + c.price);
            dialog->clearInputs();
            dialog->priceLineEdit->setText(c.price);
            dialog->amountLineEdit->setText(c.amount);
            EXPECT_EQ(c.commission, dialog->commissionLineEdit->text().toStdString());
        }
    }
}

TEST_F(TradeDialogTest, PriceOfTheDayFallsBackToTheDownloadAndTheIntradayRow)
{
    ASSERT_FALSE(buy("PKDLGA", 10, 10.0f, "2024-01-02").empty());
    auto dialog = open<RemoveFromPortfolioDialog>(_Portfolio);
    dialog->setStock("PKDLGA", "PKA", "shrs");
    dialog->operationDateEdit->setDate(QDate(2024, 3, 1));
    _OnDownload = [this](const std::string& name) { eod(name, "2024-03-01", "11.25"); };
    dialog->fetchPrice();
    EXPECT_EQ(std::vector<std::string>({"PKDLGA"}), _Downloads);
    EXPECT_EQ("11,25", dialog->priceLineEdit->text().toStdString());

    _OnDownload = nullptr;
    intraday("PKDLGA", Today, "12.4");
    dialog->operationDateEdit->setDate(QDate(2024, 3, 5));
    dialog->fetchPrice();
    EXPECT_EQ("12,40", dialog->priceLineEdit->text().toStdString());
    EXPECT_TRUE(boxTexts().empty());

    dialog->operationDateEdit->setDate(QDate(2024, 3, 4));
    dialog->fetchPrice();
    EXPECT_EQ("12,40", dialog->priceLineEdit->text().toStdString());
    ASSERT_EQ(1u, boxTexts().size());
    EXPECT_EQ(0u, boxTexts()[0].find("Nie było notowań w podanym dniu"));
}
