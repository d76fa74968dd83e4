// The portfolio import as the program runs it: the portfolio page's "Importuj portfel" opens the
// import dialog over the main window, which asks whether to reset a portfolio holding operations
// and has the portfolio page confirm it.

#include "../MainWindowTestSupport.h"
#include "../support/ModalDialogs.h"
#include "../support/Screenshot.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "model/DataTable.h"
#include "model/PortfolioOperation.h"
#include "model/StopLoss.h"
#include "model/TakeProfit.h"
#include "support/FreshProcess.h"
#include "support/MessageBoxRecorder.h"
#include "utilities/ApplicationOptions.h"
#include "view/dialogs/FileChoice.h"
#include "view/dialogs/ImportPortfolioDialog.h"
#include "view/menutabs/PortfolioTab.h"
#include "view/widgets/PortfolioTableView.h"
#include "vuz/Engine.h"

#include <QFile>

#include <boost/date_time/gregorian/gregorian.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Dazorez;
using namespace Dazorez::Testing;
using ::testing::ElementsAre;

namespace {

const char* const DisplayName = "Portfel z akcjami";

class PortfolioImportThroughWindowTest : public MainWindowFixture
{
protected:
    // A portfolio holding two shares (one of them with quotes and an ampersand in its name), cash,
    // a stop loss and a take profit, each with its alert.
    std::string fillPortfolio()
    {
        _Database->query(__LINE__,
                         "INSERT INTO shares( name, ticker ) SELECT 'BUDOMEX', 'BDX' WHERE NOT EXISTS( "
                         "SELECT 1 FROM shares WHERE name = 'BUDOMEX' );"
                         "INSERT INTO shares( name, ticker ) SELECT 'DOM & \"OGRÓD\"', 'DOG' WHERE NOT "
                         "EXISTS( SELECT 1 FROM shares WHERE ticker = 'DOG' );");
        const std::string portfolio = _Database->addPortfolio(DisplayName, "");
        const auto trade = [&](int type, const char* name, const char* ticker, double price, int amount,
                               const char* date, const char* notes) {
            EXPECT_FALSE(_Database
                             ->addPortfolioOperation(std::make_shared<PortfolioOperation>(
                                                         type, portfolio, name, ticker, price, amount, 5.0, notes,
                                                         boost::gregorian::from_simple_string(date), "shrs"),
                                                     false)
                             .empty());
        };
        _Database->setPortfolioUseCash(portfolio, true);
        _Database->addCashOperation(portfolio, 10000.0, 0.0, "payment", "2024-03-01", "wpłata", false);
        trade(PortfolioOperation::Buy, "BUDOMEX", "BDX", 12.40, 30, "2024-03-04", "pierwszy");
        trade(PortfolioOperation::Sell, "BUDOMEX", "BDX", 13.10, 5, "2024-03-11", "");
        trade(PortfolioOperation::Buy, "DOM & \"OGRÓD\"", "DOG", 7.15, 200, "2024-03-05", "");
        _Database->addCashOperation(portfolio, 42.5, 19.0, "dividend", "2024-04-02", "dywidenda", false);
        _Database->addStopLoss(std::make_shared<StopLoss>(portfolio, "BUDOMEX", "BDX", 11.0, 25, 5.0,
                                                          boost::gregorian::date(2024, 3, 12), "shrs", false, false,
                                                          false, "sl", false),
                               true, false);
        _Database->addTakeProfit(std::make_shared<TakeProfit>(portfolio, "DOM & \"OGRÓD\"", "DOG", 9.5, 200, 5.0,
                                                              boost::gregorian::date(2024, 3, 12), "shrs", false, false,
                                                              false, "tp", false),
                                 true, false);
        return portfolio;
    }

    // Every row the portfolio owns, table by table.
    std::vector<std::vector<std::string>> stored(const std::string& portfolio)
    {
        std::vector<std::vector<std::string>> tables;
        const std::string pid = _Database->getPortfolioId(portfolio);
        for (const char* statement :
             {"SELECT idShare, price, amount, commission, notes, date, source FROM portfolios_operations WHERE "
              "idPortfolio = ? ORDER BY id;",
              "SELECT idShare, amount, average_price, commission, first_operation FROM shares_in_portfolios WHERE "
              "idPortfolio = ? ORDER BY id;",
              "SELECT date, type, value, tax, description FROM cash_operations WHERE idPortfolio = ? ORDER BY id;",
              "SELECT idShare, activation_limit, amount, commission, date, notes, idAlert FROM stop_loss_list WHERE "
              "idPortfolio = ?;",
              "SELECT idShare, activation_limit, amount, commission, date, notes, idAlert FROM take_profit_list WHERE "
              "idPortfolio = ?;",
              "SELECT id, type, expression FROM alerts WHERE idPortfolio = ? ORDER BY id;",
              "SELECT use_cash FROM portfolios WHERE id = ?;"}) {
            std::vector<std::string> rows;
            const DataTablePtr table = _Database->query(__LINE__, statement, {pid});
            for (int i = 0; i < table->size(); ++i) {
                DataRow& row = *table->row(i);
                std::string text;
                for (int c = 0; c < row.columnCount(); ++c)
                    text += (c ? "|" : "") + row[c];
                rows.push_back(text);
            }
            tables.push_back(rows);
        }
        return tables;
    }

    // The page's holdings table as the user reads it.
    static std::vector<std::string> shownHoldings(MainWindow& window)
    {
        for (int pass = 0; pass < 5; ++pass)
            Vuz::Engine::instance()->processMessages();
        std::vector<std::string> rows;
        const PortfolioTableView& table = *window.sharesInPortfolioTableWidget;
        for (int r = 0; r < table.rowCount(); ++r) {
            std::string text;
            for (int c = 0; c < table.columnCount(); ++c)
                text += (c ? "|" : "") + (table.item(r, c) ? table.item(r, c)->text().toStdString() : std::string());
            rows.push_back(text);
        }
        return rows;
    }
};

// A portfolio file whose second transaction is dated 0999-01-04, imported into a portfolio that
// holds operations after "Tak" to the reset and Yes to the portfolio page's confirmation: the
// refusal's box, and every operation, holding, cash entry, stop loss, take profit and alert of the
// portfolio as it was, the page's table too.
TEST_F(PortfolioImportThroughWindowTest, ARefusedFileAfterTakAndTheConfirmationLeavesThePortfolioAsItWas)
{
    expectPassesInAFreshProcess([this] {
        ScopedMessageBoxRecorder boxes;
        // The holdings are valued with the program's default rates.
        for (const std::shared_ptr<ApplicationOptions>& options : {ApplicationOptions::instance(), _Options}) {
            options->set("commission", "0.39");
            options->set("min_commission", "5");
            options->set("tax", "19");
        }
        const std::string portfolio = fillPortfolio();
        const std::vector<std::vector<std::string>> before = stored(portfolio);
        ASSERT_EQ(before[0].size(), 3u);
        ASSERT_EQ(before[2].size(), 2u);
        ASSERT_EQ(before[3].size(), 1u);
        ASSERT_EQ(before[4].size(), 1u);
        ASSERT_EQ(before[5].size(), 2u);

        const QString file = QString::fromStdString(_Dir.path()) + "/odrzucony.dzx";
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                      "<Dazorez version=\"Dazorez Varezavu Edition 0.9.4.343\">\n"
                      "<Portfolios number=\"1\">\n"
                      "<Portfolio name=\"Portfel z akcjami\" use_cash=\"0\">\n"
                      "<Transactions number=\"2\">\n"
                      "<Transaction stock_name=\"BUDOMEX\" stock_ticker=\"BDX\" stock_type=\"shrs\" price=\"12.5\" "
                      "amount=\"10\" commission=\"5\" notes=\"\" date=\"2024-01-03\"/>\n"
                      "<Transaction stock_name=\"BUDOMEX\" stock_ticker=\"BDX\" stock_type=\"shrs\" price=\"12.5\" "
                      "amount=\"10\" commission=\"5\" notes=\"\" date=\"0999-01-04\"/>\n"
                      "</Transactions>\n</Portfolio>\n</Portfolios>\n</Dazorez>\n");
        }
        setFileChooser([file](QWidget*, const FileRequest&) {
            return FileChoice{file, QStringLiteral("Dazorez Export File (*.dzx)")};
        });

        // The window goes before the process ends, also when a check below ends the body early.
        struct Release
        {
            ~Release()
            {
                setFileChooser({});
                MainWindow::releaseInstance();
            }
        } release;
        std::shared_ptr<MainWindow> window = MainWindow::instance();
        window->initialize(_Database, _Options);
        window->resize(1280, 800);
        window->show();
        window->optionsTabWidget->setCurrentWidget(window->optionsPortfolioTab);
        // The page lists the portfolios as the store announces them.
        _Database->publishPortfoliosListChanged();
        deliverQueuedInWhole();
        window->portfolioListComboBox->setCurrentIndex(
            window->portfolioListComboBox->findData(QString::fromStdString(portfolio)));
        ASSERT_EQ(window->optionsPortfolioTab->currentPortfolio(), portfolio);
        const std::vector<std::string> shownBefore = shownHoldings(*window);
        ASSERT_EQ(shownBefore.size(), 2u);

        boxes->chooseNext(SystemMessageBoxPresenter::Answer::Yes); // "Tak": reset the portfolio first
        boxes->answerNext(true); // and the page's confirmation
        bool opened = false;
        bool openAfterTheRefusal = false;
        whenOpen<ImportPortfolioDialog>([&](ImportPortfolioDialog& dialog) {
            opened = true;
            dialog.portfolioListComboBox->setCurrentIndex(
                dialog.portfolioListComboBox->findData(QString::fromStdString(portfolio)));
            dialog.importPortfolioPushButton->click();
            openAfterTheRefusal = dialog.isVisible();
            dialog.close();
        });
        window->importPortfolioPushButton->click();
        ASSERT_TRUE(opened);
        EXPECT_TRUE(openAfterTheRefusal);

        std::vector<std::string> shown;
        for (const SystemMessageBoxContent& box : boxes->boxes())
            shown.push_back(box.title + ": " + box.text);
        EXPECT_THAT(
            shown,
            ElementsAre(::testing::StartsWith("Import operacji do portfela: Twój portfel zawiera już operacje."),
                        std::string("Dazorez: Czy na pewno zresetować portfel o nazwie \"") + DisplayName
                            + "\"?\nJeśli portfel zostanie zresetowany utracisz bezpowrotnie wszystkie dane o "
                              "wykonanych operacjach oraz umieszczone w portfelu stoplossty/take profity.",
                        std::string("Błąd importu: Niepoprawna data \"0999-01-04\" (portfel \"") + DisplayName
                            + "\", transakcja nr 2, linia 7). Import został przerwany, nic z niego nie "
                              "zostało zapisane."));
        EXPECT_EQ(stored(portfolio), before);
        EXPECT_EQ(shownHoldings(*window), shownBefore);
        EXPECT_FALSE(_Database->isTransactionOpen());
        saveScreenshot(*window, "PortfolioAfterARefusedImport");
        window->hide();
    });
}

} // namespace
