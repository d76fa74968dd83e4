// The broker transaction histories imported through the import portfolio dialog, with the system
// boxes recorded and the rename and report dialogs answered as a user would.

#include "../support/ModalDialogs.h"
#include "../support/ProgramFontScreenshot.h"

#include "../charts/ChartDatabase.h"
#include "ImportPortfolioDialogChecks.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "model/DataTable.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/Windows1250.h"
#include "view/dialogs/FileChoice.h"
#include "view/dialogs/ImportPortfolioDialog.h"
#include "view/dialogs/ImportPortfolioRaportDialog.h"
#include "view/dialogs/ImportPortfolioRenameDialog.h"
#include "vuz/Engine.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const char* const RightsQuestion =
    "Import portfela: W plikach generowanych przez domy maklerskie, nie ma informacji o konwersji Praw Do Akcji, "
    "Praw Poboru (PDA, PP) na akcje.\n\nCzy chcesz, aby program automatycznie zmienił wszystkie operacje "
    "przeprowadzone na PDA, PP tak jaky były one przeprowadzane na akcjach?\n(Tak - Zalecane)";
const char* const Success = "Import portfela: Portfel został zaimportowany pomyślnie.";
const char* const WithErrors =
    "Import portfela: Portfel został zaimportowany jednak podczas importu pojawiły sie błędy. Czy chcesz zobaczyć raport?";

class BrokerHistoryImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_Dir.isValid());
        _Server = &test::chartDatabase();
        for (const char* name : {"KGHM", "PKNORLEN", "ŻYWIEC"})
            _Server->query(__LINE__, std::string("INSERT INTO shares( name, ticker ) SELECT '") + name
                                         + "', 'T' WHERE NOT EXISTS( SELECT 1 FROM shares WHERE name = '" + name + "' );");
        // The names the files give for instruments the database lacks are not stored, whatever
        // another test of this program stored under them.
        for (const char* table : {"shares", "newconnect_shares"})
            for (const char* name : {"NIEZNANA", "KGHMPOLSKAMIEDŹ"})
                _Server->query(__LINE__, std::string("DELETE FROM ") + table + " WHERE name = ?;", {name});
        ApplicationOptions::instance()->set("commission", "0.39");
        ApplicationOptions::instance()->set("min_commission", "5");
        _Portfolio = _Server->addPortfolio("Portfel historii", "");
        ASSERT_FALSE(_Portfolio.empty());
        (*_Boxes).setDefaultAnswer(true);
    }
    void TearDown() override
    {
        setFileChooser({});
        _Server->removePortfolio(_Portfolio);
        Vuz::Engine::instance()->processMessages();
    }

    // Imports the file through the dialog as the user would: the file and its kind chosen, the
    // questions answered as the recorder says.
    void import(const QString& path, const QString& filter)
    {
        setFileChooser([path, filter](QWidget*, const FileRequest&) { return FileChoice{path, filter}; });
        ImportPortfolioDialog dialog;
        dialog.portfolioListComboBox->setCurrentIndex(dialog.portfolioListComboBox->findData(QString::fromStdString(_Portfolio)));
        dialog.importPortfolioPushButton->click();
        EXPECT_FALSE(_Server->isTransactionOpen());
    }
    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> texts;
        for (const SystemMessageBoxContent& box : (*_Boxes).boxes())
            texts.push_back(box.title + ": " + box.text);
        return texts;
    }
    // "NAME|amount|price|commission|date" of the portfolio's operations in storing order.
    std::vector<std::string> operations()
    {
        const DataTablePtr rows = _Server->query(
            __LINE__, "SELECT s.name AS name, o.amount AS amount, o.price AS price, o.commission AS commission, "
                      "o.date AS date FROM portfolios_operations AS o JOIN shares AS s ON s.id = o.idShare "
                      "JOIN portfolios AS p ON p.id = o.idPortfolio WHERE p.name = '" + _Portfolio + "' ORDER BY o.id;");
        std::vector<std::string> result;
        for (int i = 0; i < rows->size(); ++i) {
            const DataRow& row = *rows->row(i);
            char numbers[64];
            std::snprintf(numbers, sizeof numbers, "%.2f|%.2f", std::stod(row["price"]), std::stod(row["commission"]));
            result.push_back(row["name"] + "|" + row["amount"] + "|" + numbers + "|" + row["date"].substr(0, 10));
        }
        return result;
    }
    QString writeCp1250(const char* name, const std::string& utf8)
    {
        const QString path = QString::fromStdString(_Dir.file(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string bytes = toWindows1250(utf8);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }

    TempDir _Dir;
    QuotationDataServer* _Server = nullptr;
    std::string _Portfolio;
    ScopedMessageBoxRecorder _Boxes;
};

TEST_F(BrokerHistoryImportTest, EveryBrokersHistoryImportsThroughTheDialog)
{
    struct Case
    {
        const char* file;
        const char* filter;
        const char* firstCommission;
    };
    const Case cases[] = {
        {"alior.csv", "Alior CSV (*.csv)", "4.82"},
        {"bossa.csv", "Bossa - BOS CSV (*.csv)", "4.82"},
        {"rbroker.csv", "R-Broker - Raiffeisen Bank (*.csv)", "4.82"},
        {"pkobp.csv", "PKO BP CSV (*.csv)", "4.82"},
        {"mbank.csv", "eMakler - mBank CSV (*.csv)", "5.00"},
        {"multibank.csv", "Multibank CSV (*.csv)", "5.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        _Server->removePortfolioOperations(_Portfolio);
        (*_Boxes).clear();
        import(QString(DZ_TEST_SOURCE_DIR) + "/data/broker-histories/" + c.file, c.filter);
        EXPECT_EQ(std::vector<std::string>({std::string("KGHM|10|120.50|") + c.firstCommission + "|2024-01-10",
                                            "ŻYWIEC|3|560.00|6.55|2024-01-11", "KGHM|-4|130.00|5.00|2024-01-15",
                                            "PKNORLEN|1000|62.50|243.75|2024-01-16"}),
                  operations());
        std::vector<std::string> expected{RightsQuestion, Success};
        if (std::string(c.file) == "mbank.csv")
            expected.insert(expected.begin(),
                            "Dazorez: Historia transakcji pobrana z eMaklera (mBank) nie zawiera informacji o "
                            "prowizjach. Program wygeneruje wartość prowizji dla importowanych transakcji na podstawie "
                            "prowizji ustawionej w programie.\n\nCzy chcesz kontynuować?");
        EXPECT_EQ(expected, boxTexts());
    }
}

TEST_F(BrokerHistoryImportTest, RenamedNameImportsForTheRestAndTheReportShowsEveryLine)
{
    const QString path = writeCp1250("rename.csv", "Data;Walor;Liczba;Strona\n"
                                                   "2024-02-01;KGHM POLSKA MIEDŹ;10;K;100,00;0;3\n"
                                                   "2024-02-02;KGHM POLSKA MIEDŹ;4;S;110,00;0;2\n"
                                                   "2024-02-03;NIEZNANA;1;K;10,00;0;1\n");
    std::vector<std::string> renameAsked;
    whenOpen<ImportPortfolioRenameDialog>([&renameAsked](ImportPortfolioRenameDialog& rename) {
        renameAsked.push_back(rename.oldStockNameLabel->text().toStdString());
        const QList<QListWidgetItem*> kghm = rename.sharesListWidget->findItems("KGHM", Qt::MatchExactly);
        ASSERT_FALSE(kghm.isEmpty());
        rename.sharesListWidget->setCurrentItem(kghm.front());
        rename.useForRestOpCheckBox->setChecked(true);
        rename.renamePushButton->click();
        // The unknown name of the third line asks again; the user passes it over.
        whenOpen<ImportPortfolioRenameDialog>([&renameAsked](ImportPortfolioRenameDialog& next) {
            renameAsked.push_back(next.oldStockNameLabel->text().toStdString());
            next.ignorePushButton->click();
        });
    });
    std::vector<std::string> shown;
    whenOpen<ImportPortfolioRaportDialog>([&shown](ImportPortfolioRaportDialog& report) {
        for (int row = 0; row < report.errorsTableWidget->rowCount(); ++row)
            shown.push_back(report.errorsTableWidget->item(row, 0)->text().toStdString() + " @ "
                            + report.errorsTableWidget->item(row, 1)->text().toStdString());
        saveScreenshotInProgramFont(report, "BrokerHistoryImportReport");
        report.close();
    });
    import(path, "Bossa - BOS CSV (*.csv)");

    EXPECT_EQ(std::vector<std::string>({"KGHMPOLSKAMIEDŹ", "NIEZNANA"}), renameAsked);
    EXPECT_EQ(std::vector<std::string>({"KGHM|10|100.00|3.00|2024-02-01", "KGHM|-4|110.00|2.00|2024-02-02"}), operations());
    // Bossa takes the blanks out of a line before it reads the name.
    EXPECT_EQ(std::vector<std::string>({"UWAGA: Zmiana nazwy z KGHMPOLSKAMIEDŹ na KGHM @ 2024-02-01;KGHMPOLSKAMIEDŹ;10;K;100.00;0;3",
                                        "UWAGA: Zmiana nazwy z KGHMPOLSKAMIEDŹ na KGHM @ 2024-02-02;KGHMPOLSKAMIEDŹ;4;S;110.00;0;2",
                                        "BŁĄD!!!: Brak waloru w bazie danych @ 2024-02-03;NIEZNANA;1;K;10.00;0;1"}),
              shown);
    EXPECT_EQ(std::vector<std::string>({RightsQuestion, WithErrors}), boxTexts());
}

TEST_F(BrokerHistoryImportTest, BadLineStopsTheImportWithItsOwnBoxAlone)
{
    const QString path = writeCp1250("bad.csv", "#Data transakcji;Walor;K/S;Liczba;Kurs;Wartość\n"
                                                "2024-03-02 10:00:00;KGHM;KUPNO;10,5;100;1000\n"
                                                "2024-03-01 10:00:00;KGHM;KUPNO;2;100;1000\n");
    (*_Boxes).answerNext(true);  // the mBank notice
    (*_Boxes).answerNext(true);  // the rights question
    (*_Boxes).answerNext(true);  // the format error's box
    import(path, "eMakler - mBank CSV (*.csv)");
    // The line stored before the bad one is rolled back: the corrected file can be imported as it is.
    EXPECT_TRUE(operations().empty());
    // Nothing was imported: no word of an import with errors follows the refusal.
    const std::vector<std::string> texts = boxTexts();
    ASSERT_EQ(3u, texts.size());
    EXPECT_EQ("Błąd odczytu: Wczytany plik jest niepoprawnie sformatowany. Przerwanie importu.\n\nBłąd w linii:\n"
              "2024-03-0210:00:00;KGHM;KUPNO;10.5;100;1000",
              texts[2]);
}

// A date that is no date, or one the calendar lacks, on the second line of a history: the refusal
// names the line with its date, nothing of the file is stored, and the dialog stays open with its
// controls back.
TEST_F(BrokerHistoryImportTest, ABadDateRefusesTheFileAndTheDialogStaysUsable)
{
    ImportPortfolioDialog dialog;
    dialog.portfolioListComboBox->setCurrentIndex(
        dialog.portfolioListComboBox->findData(QString::fromStdString(_Portfolio)));
    dialog.show();
    for (const char* bad : {"0999-01-04", "x2011-01-04", "2011-13-04", "2011-02-30"}) {
        SCOPED_TRACE(bad);
        // Bossa: the first line is the header; "," is the decimal mark and blanks are dropped.
        const QString path = writeCp1250("bad-date.csv", std::string("Data;Walor;Liczba;K/S;Kurs;Wartość;Prowizja\n"
                                                                     "2024-01-10;KGHM;10;K;120,50;1205,00;4,82\n")
                                                             + bad + ";KGHM;5;K;121,00;605,00;2,36\n");
        setFileChooser([path](QWidget*, const FileRequest&) { return FileChoice{path, "Bossa - BOS CSV (*.csv)"}; });
        (*_Boxes).clear();
        dialog.importPortfolioPushButton->click();
        EXPECT_EQ(std::vector<std::string>({RightsQuestion,
                                            std::string("Błąd odczytu: Wczytany plik jest niepoprawnie sformatowany. "
                                                        "Przerwanie importu.\n\nBłąd w linii:\n")
                                                + bad + ";KGHM;5;K;121.00;605.00;2.36"}),
                  boxTexts());
        EXPECT_TRUE(operations().empty());
        EXPECT_FALSE(_Server->isTransactionOpen());
        expectReadyForAnotherImport(dialog);
    }
}

} // namespace

// The dialog's key orders are the history reader's: a date compared as text first, then the time of
// day read as a time (PKO BP takes the rest of the key, mBank 8 characters with "." for ":").
TEST(ImportPortfolioDialogLineKeys, OrderDateThenTimeOfDay)
{
    EXPECT_TRUE(ImportPortfolioDialog::compareLineKeys("2024-01-09 23:59:59", "2024-01-10 00:00:00"));
    EXPECT_TRUE(ImportPortfolioDialog::compareLineKeys("2024-01-10 09.59.59", "2024-01-10 10:00:00"));
    EXPECT_FALSE(ImportPortfolioDialog::compareLineKeys("2024-01-10 10.00.00", "2024-01-10 09:59:59"));
    EXPECT_TRUE(ImportPortfolioDialog::comparePkoLineKeys("2024-01-10 9:00:00", "2024-01-10 10:00:00"));
    EXPECT_FALSE(ImportPortfolioDialog::comparePkoLineKeys("2024-01-10 10:00:00", "2024-01-10 9:00:00"));
    EXPECT_ANY_THROW(ImportPortfolioDialog::compareLineKeys("2024-01-10", "2024-01-10 09:00:00"));
    EXPECT_ANY_THROW(ImportPortfolioDialog::comparePkoLineKeys("2024-01-10 ab:cd:ef", "2024-01-10 09:00:00"));
}
