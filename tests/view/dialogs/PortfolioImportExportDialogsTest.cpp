// The portfolio file's export and import dialogs, the import report and the rename of an
// instrument name the database lacks, on the program's database in a temporary folder.

#include "../support/FormCheck.h"
#include "../support/ModalDialogs.h"
#include "../support/ProgramFontScreenshot.h"

#include "../charts/ChartDatabase.h"
#include "ImportPortfolioDialogChecks.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "model/DataTable.h"
#include "model/PortfolioOperation.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"
#include "controller/userdata/DataController.h"
#include "model/Workspace.h"
#include "view/dialogs/ExportPortfolioDialog.h"
#include "view/dialogs/FileChoice.h"
#include "view/dialogs/ImportPortfolioDialog.h"
#include "view/dialogs/ImportPortfolioRaportDialog.h"
#include "view/dialogs/ImportPortfolioRenameDialog.h"
#include "vuz/Engine.h"

#include <QDomDocument>
#include <QFile>
#include <QTextDocumentFragment>
#include <QTextStream>

#include <boost/date_time/gregorian/gregorian.hpp>

#include <gtest/gtest.h>

using namespace Dazorez;
using namespace Dazorez::Testing;
using namespace Dazorez::Testing::FormValues;

namespace {

const char* const DzxFilter = "Dazorez Export File (*.dzx)";

std::string readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

void writeFile(const QString& path, const std::string& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

class PortfolioFileDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_Dir.isValid());
        _Server = &test::chartDatabase();
        for (const char* name : {"IMEXALFA", "IMEXBETA"})
            _Server->query(__LINE__, std::string("INSERT INTO shares( name, ticker ) SELECT '") + name + "', '"
                                         + std::string(name).substr(4, 3) + "' WHERE NOT EXISTS( SELECT 1 FROM shares "
                                         "WHERE name = '" + name + "' );");
        // A portfolio another test chose would be opened first: the dialogs start from no choice.
        Workspace::instance()->removeParam("portfolio_selected_portfolio");
        _Portfolio = _Server->addPortfolio("Portfel wymiany", "");
        ASSERT_FALSE(_Portfolio.empty());
        (*_Boxes).setDefaultAnswer(true);
    }
    void TearDown() override
    {
        setFileChooser({});
        for (const std::string& portfolio : _Server->getPortfolioName("Portfel wymiany").empty()
                                                ? std::vector<std::string>()
                                                : std::vector<std::string>{_Server->getPortfolioName("Portfel wymiany")})
            _Server->removePortfolio(portfolio);
        for (const std::string& extra : _Extra)
            if (!_Server->getPortfolioName(extra).empty())
                _Server->removePortfolio(_Server->getPortfolioName(extra));
        Vuz::Engine::instance()->processMessages();
    }

    void buy(int type, int amount, float price, float commission, const char* date, const char* name = "IMEXALFA")
    {
        _Server->addPortfolioOperation(
            std::make_shared<PortfolioOperation>(type, _Portfolio, name, std::string(name).substr(4, 3), price, amount,
                                                 commission, "", boost::gregorian::from_simple_string(date), "shrs"),
            false);
    }
    std::vector<std::string> operations(const char* name = "IMEXALFA")
    {
        std::vector<std::string> result;
        const DataTablePtr rows = _Server->getShareOperations(name, std::string(name).substr(4, 3), _Portfolio, "shrs");
        for (int i = 0; i < rows->size(); ++i) {
            const DataRow& row = *rows->row(i);
            result.push_back(row["amount"] + "|" + row["price"] + "|" + row["commission"] + "|" + row["date"].substr(0, 10));
        }
        return result;
    }
    std::vector<std::string> cash()
    {
        std::vector<std::string> result;
        const DataTablePtr rows = _Server->getCashOperations(_Portfolio);
        for (int i = 0; i < rows->size(); ++i) {
            const DataRow& row = *rows->row(i);
            result.push_back(row["type"] + "|" + row["value"] + "|" + row["date"].substr(0, 10));
        }
        return result;
    }
    // The next file question answers with this file under this filter and records the request.
    void answerFile(const QString& path, const QString& filter)
    {
        setFileChooser([this, path, filter](QWidget*, const FileRequest& request) {
            _Requests.push_back(request);
            return FileChoice{path, filter};
        });
    }
    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> texts;
        for (const SystemMessageBoxContent& box : (*_Boxes).boxes())
            texts.push_back(box.title + ": " + box.text);
        return texts;
    }
    QString path(const char* name) const { return QString::fromStdString(_Dir.path()) + "/" + name; }
    static void choosePortfolio(ImportPortfolioDialog& dialog, const std::string& portfolio)
    {
        dialog.portfolioListComboBox->setCurrentIndex(
            dialog.portfolioListComboBox->findData(QString::fromStdString(portfolio)));
    }

    TempDir _Dir;
    QuotationDataServer* _Server = nullptr;
    std::string _Portfolio;
    std::vector<std::string> _Extra;
    std::vector<FileRequest> _Requests;
    ScopedMessageBoxRecorder _Boxes;
};

TEST_F(PortfolioFileDialogsTest, ReportFormShowsTheEntriesAndSavesThemNotTheCells)
{
    ImportPortfolioRaportDialog dialog;
    checkForm(dialog, {
        {"ImportPortfolioRaportDialog", "Dazorez::ImportPortfolioRaportDialog", "",
         {{"windowTitle", QString::fromUtf8("Raport z importu do portfela")}, {"size", size(550, 350)}}},
        {"errorsTableWidget", "QTableWidget", "ImportPortfolioRaportDialog",
         {{"headers", QString::fromUtf8("Opis zdarzenia|Tekst (linia) generująca zdarzenie")},
          {"verticalHeaderVisible", false}}},
        {"savePushButton", "QPushButton", "ImportPortfolioRaportDialog", {{"text", "Zapisz raport"}}},
        {"closePushButton", "QPushButton", "ImportPortfolioRaportDialog", {{"text", "Zamknij"}}},
    });
    dialog.setReport({{"UWAGA: Konwersja PDA na Akcje", "2024-01-02;ABC-PDA;K;10"},
                      {"BŁĄD!!!: Brak waloru w bazie danych", ""}});
    ASSERT_EQ(2, dialog.errorsTableWidget->rowCount());
    EXPECT_EQ("UWAGA: Konwersja PDA na Akcje", dialog.errorsTableWidget->item(0, 0)->text().toStdString());
    EXPECT_EQ("2024-01-02;ABC-PDA;K;10", dialog.errorsTableWidget->item(0, 1)->text().toStdString());
    saveScreenshotInProgramFont(dialog, "ImportPortfolioRaportDialog");
    dialog.errorsTableWidget->item(1, 0)->setText("edited by hand");

    answerFile(path("raport.txt"), "Dokument tekstowy (*.txt)");
    dialog.savePushButton->click();
    ASSERT_EQ(1u, _Requests.size());
    EXPECT_EQ("raport_importu.txt", _Requests[0].fileName.toStdString());
    EXPECT_EQ("txt", _Requests[0].defaultSuffix.toStdString());
    EXPECT_TRUE(_Requests[0].save);
    EXPECT_EQ("UWAGA: Konwersja PDA na Akcje - 2024-01-02;ABC-PDA;K;10\nBŁĄD!!!: Brak waloru w bazie danych - \n",
              readFile(path("raport.txt")));
    EXPECT_EQ(std::vector<std::string>({"Raport z importu portfela: Raport został pomyślnie zapisany."}), boxTexts());
}

TEST_F(PortfolioFileDialogsTest, EmptyReportSavesAnEmptyFileAndAnUnwritableFileIsTold)
{
    ImportPortfolioRaportDialog dialog;
    dialog.setReport({});
    EXPECT_EQ(0, dialog.errorsTableWidget->rowCount());
    writeFile(path("old.txt"), "old content\n");
    answerFile(path("old.txt"), "");
    dialog.savePushButton->click();
    EXPECT_EQ("", readFile(path("old.txt")));

    (*_Boxes).clear();
    answerFile(path("no-such-folder/r.txt"), "");
    dialog.savePushButton->click();
    EXPECT_EQ(std::vector<std::string>({"Błąd zapisy: Nie można zapisać pliku."}), boxTexts());
}

TEST_F(PortfolioFileDialogsTest, ExportFormListsBuiltInPortfoliosFirstAndRefusesNothingTicked)
{
    const std::string other = _Server->addPortfolio("Aaa portfel", "");
    _Extra.push_back("Aaa portfel");
    ExportPortfolioDialog dialog;
    checkForm(dialog, {
        {"ExportPortfolioDialog", "Dazorez::ExportPortfolioDialog", "",
         {{"windowTitle", "Eksportuj portfel Dazorez"}, {"minimumSize", size(355, 135)}, {"maximumSize", size(355, 135)}}},
        {"transactionsCheckBox", "QCheckBox", "ExportPortfolioDialog", {{"text", "Historia transakcji"}, {"checked", true}}},
        {"portfolioTakeProfitCheckBox", "QCheckBox", "ExportPortfolioDialog", {{"text", "Take profit"}, {"checked", true}}},
        {"portfolioStopLossCheckBox", "QCheckBox", "ExportPortfolioDialog", {{"text", "Stop Loss"}, {"checked", true}}},
        {"portfolioCashCheckBox", "QCheckBox", "ExportPortfolioDialog", {{"text", QString::fromUtf8("Gotówka")}, {"checked", true}}},
        {"exportPortfolioPushButton", "QPushButton", "ExportPortfolioDialog", {{"text", "Eksportuj"}}},
        {"cancelPushButton", "QPushButton", "ExportPortfolioDialog", {{"text", "Anuluj"}}},
    });
    saveScreenshotInProgramFont(dialog, "ExportPortfolioDialog");
    // Built-in portfolios (names beginning with "#") come before "Aaa portfel", whatever the alphabet says.
    QStringList items;
    for (int i = 0; i < dialog.exportedPortfolioComboBox->count(); ++i)
        items << dialog.exportedPortfolioComboBox->itemText(i);
    const DataTablePtr all = _Server->getPortfolios();
    int builtIn = 0;
    for (int i = 0; i < all->size(); ++i)
        builtIn += (*all->row(i))["name"].rfind('#', 0) == 0;
    ASSERT_GT(builtIn, 0);
    EXPECT_EQ(builtIn, items.indexOf("Aaa portfel"));
    EXPECT_EQ(0, dialog.exportedPortfolioComboBox->currentIndex());

    for (QCheckBox* box : {dialog.transactionsCheckBox, dialog.portfolioTakeProfitCheckBox,
                           dialog.portfolioStopLossCheckBox, dialog.portfolioCashCheckBox})
        box->setChecked(false);
    answerFile(path("never.dzx"), DzxFilter);
    dialog.exportPortfolioPushButton->click();
    EXPECT_TRUE(_Requests.empty()) << "no file is asked for";
    EXPECT_EQ(std::vector<std::string>({"Eksport portfela: Nie wybrano żadnego elementu do eksportu"}), boxTexts());
    (void)other;
}

// The portfolio travels out and back in: every operation and cash entry comes back as written.
// The portfolio file holds the user's operations: readable by its owner only, also where it
// replaces a file others could read.
TEST_F(PortfolioFileDialogsTest, ExportedPortfolioFileIsReadableByItsOwnerOnly)
{
    const QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                   | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                   | QFile::ExeOther;
    writeFile(path("wspolny.dzx"), "stary");
    ASSERT_TRUE(QFile::setPermissions(path("wspolny.dzx"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    for (const char* name : {"nowy.dzx", "wspolny.dzx"}) {
        SCOPED_TRACE(name);
        ExportPortfolioDialog dialog;
        answerFile(path(name), DzxFilter);
        dialog.exportPortfolioPushButton->click();
        EXPECT_EQ(QFile::permissions(path(name)) & all, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(readFile(path(name)).rfind("<?xml", 0), 0u);
    }
}

TEST_F(PortfolioFileDialogsTest, ExportedPortfolioImportsIntoAFreshPortfolioOfTheSameName)
{
    buy(PortfolioOperation::Buy, 100, 10.5f, 5.0f, "2024-01-10");
    buy(PortfolioOperation::Sell, 40, 12.25f, 5.0f, "2024-02-01");
    buy(PortfolioOperation::Buy, 7, 3.0f, 1.0f, "2024-01-15", "IMEXBETA");
    _Server->addCashOperation(_Portfolio, 2000.0f, 0.0f, "payment", "2024-01-02", "wpłata", false);

    {
        ExportPortfolioDialog dialog;
        dialog.exportedPortfolioComboBox->setCurrentText("Portfel wymiany");
        answerFile(path("portfel.dzx"), DzxFilter);
        dialog.exportPortfolioPushButton->click();
        ASSERT_EQ(1u, _Requests.size());
        EXPECT_EQ("portfel.dzx", _Requests[0].fileName.toStdString());
        EXPECT_EQ("dzx", _Requests[0].defaultSuffix.toStdString());
        EXPECT_EQ(std::vector<std::string>({"Eksport portfela: Portfel został wyeksportowany pomyślnie."}), boxTexts());
    }
    const std::string text = readFile(path("portfel.dzx"));
    EXPECT_NE(std::string::npos, text.find("Portfel wymiany"));
    EXPECT_NE(0, text.compare(0, 3, "\xEF\xBB\xBF")) << "no byte-order mark";

    // The same display name on an empty portfolio.
    _Server->removePortfolio(_Portfolio);
    _Portfolio = _Server->addPortfolio("Portfel wymiany", "");
    ASSERT_TRUE(operations().empty());
    (*_Boxes).clear();
    _Requests.clear();

    ImportPortfolioDialog dialog;
    choosePortfolio(dialog, _Portfolio);
    answerFile(path("portfel.dzx"), DzxFilter);
    dialog.importPortfolioPushButton->click();
    EXPECT_EQ(std::vector<std::string>({"100|10.5|5.0|2024-01-10", "-40|12.25|5.0|2024-02-01"}), operations());
    EXPECT_EQ(std::vector<std::string>({"7|3.0|1.0|2024-01-15"}), operations("IMEXBETA"));
    EXPECT_EQ(std::vector<std::string>({"payment|2000.0|2024-01-02"}), cash());
    EXPECT_EQ(std::vector<std::string>({"Import portfela: Portfel został zaimportowany pomyślnie."}), boxTexts());
    ASSERT_EQ(1u, _Requests.size());
    EXPECT_EQ(QStringList({DzxFilter, "Alior CSV (*.csv)", "Bossa - BOS CSV (*.csv)", "eMakler - mBank CSV (*.csv)",
                           "Multibank CSV (*.csv)", "PKO BP CSV (*.csv)", "R-Broker - Raiffeisen Bank (*.csv)"}),
              _Requests[0].nameFilters);
}

// The file carries names, not ids: a database of its own, with the instruments stored in another
// order, takes the same operations.
TEST_F(PortfolioFileDialogsTest, ExportedPortfolioFileFillsTheSamePortfolioInAFreshDatabase)
{
    buy(PortfolioOperation::Buy, 100, 10.5f, 5.0f, "2024-01-10");
    buy(PortfolioOperation::Sell, 40, 12.25f, 5.0f, "2024-02-01");
    buy(PortfolioOperation::Buy, 7, 3.0f, 1.0f, "2024-01-15", "IMEXBETA");
    {
        ExportPortfolioDialog dialog;
        dialog.exportedPortfolioComboBox->setCurrentText("Portfel wymiany");
        answerFile(path("fresh.dzx"), DzxFilter);
        dialog.exportPortfolioPushButton->click();
    }
    QFile file(path("fresh.dzx"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(&file));

    // The data server's name is free for the fresh database while this test runs.
    Vuz::Engine::instance()->releaseReceiver(_Server);
    TempDir folder;
    QuotationDataServer fresh(folder.path() + "/fresh.dat", QuotationDataServer::Lifetime::Scoped);
    fresh.createSchema();
    for (const char* name : {"ZZFIRST", "IMEXBETA", "IMEXALFA"})
        fresh.query(__LINE__, std::string("INSERT INTO shares( name, ticker ) VALUES( '") + name + "', '"
                                  + std::string(name).substr(4, 3) + "' );");
    const std::string target = fresh.addPortfolio("Portfel wymiany", "");
    DataController controller(fresh, *Workspace::instance());
    for (QDomElement section = document.documentElement().firstChildElement("Portfolios"); !section.isNull();
         section = section.nextSiblingElement("Portfolios"))
        controller.importPortfolios(section, true, true, true, true, 0, 100, 100, "Portfel wymiany");

    auto stored = [&fresh, &target](const char* name) {
        std::vector<std::string> result;
        const DataTablePtr rows = fresh.getShareOperations(name, std::string(name).substr(4, 3), target, "shrs");
        for (int i = 0; i < rows->size(); ++i) {
            const DataRow& row = *rows->row(i);
            result.push_back(row["amount"] + "|" + row["price"] + "|" + row["commission"] + "|"
                             + row["date"].substr(0, 10));
        }
        return result;
    };
    EXPECT_EQ(operations(), stored("IMEXALFA"));
    EXPECT_EQ(std::vector<std::string>({"100|10.5|5.0|2024-01-10", "-40|12.25|5.0|2024-02-01"}), stored("IMEXALFA"));
    EXPECT_EQ(std::vector<std::string>({"7|3.0|1.0|2024-01-15"}), stored("IMEXBETA"));
}

TEST_F(PortfolioFileDialogsTest, ImportFormIsShorterWithoutItsProgressBar)
{
    ImportPortfolioDialog dialog;
    checkForm(dialog, {
        {"ImportPortfolioDialog", "Dazorez::ImportPortfolioDialog", "", {{"windowTitle", "Importuj portfel Dazorez"}}},
        {"portfolioListComboBox", "QComboBox", "ImportPortfolioDialog", {}},
        {"comboBox", "QComboBox", "ImportPortfolioDialog", {{"items", "Historia transakcji"}, {"enabled", false}}},
        {"createPortfolioPushButton", "QPushButton", "ImportPortfolioDialog", {{"text", QString::fromUtf8("Utwórz portfel")}}},
        {"importPortfolioPushButton", "QPushButton", "ImportPortfolioDialog", {{"text", "Importuj"}}},
        {"cancelPushButton", "QPushButton", "ImportPortfolioDialog", {{"text", "Anuluj"}}},
        {"howToExportPushButton", "QPushButton", "widget",
         {{"text", QString::fromUtf8("Jak wyeksportować dane z domu maklerskiego?")}, {"flat", true},
          {"styleSheet", "border: 1px solid #666; border-radius: 3px; background-color: #ddffcc"}}},
        {"progressBar", "QProgressBar", "ImportPortfolioDialog", {{"visibleTo", false}}},
    });
    // The balloon of the how-to button sends the user to the import button by its label.
    const QString balloon = QTextDocumentFragment::fromHtml(dialog.howToExportPushButton->toolTip()).toPlainText();
    EXPECT_TRUE(balloon.contains(QString::fromUtf8("po naciśnięciu przycisku \"Importuj\" w oknie importu")))
        << balloon.toStdString();
    EXPECT_EQ(165, dialog.minimumHeight());
    EXPECT_EQ(165, dialog.maximumHeight());
    saveScreenshotInProgramFont(dialog, "ImportPortfolioDialog");
    dialog.showProgress();
    EXPECT_EQ(185, dialog.maximumHeight());
    EXPECT_EQ(185, dialog.minimumHeight());
    dialog.hideProgress();
    EXPECT_EQ(165, dialog.maximumHeight());
}

TEST_F(PortfolioFileDialogsTest, PortfolioComboFollowsTheStoredList)
{
    ImportPortfolioDialog dialog;
    const int before = dialog.portfolioListComboBox->count();
    const int ours = dialog.portfolioListComboBox->findData(QString::fromStdString(_Portfolio));
    ASSERT_GE(ours, 0);
    EXPECT_EQ("#", dialog.portfolioListComboBox->itemData(0).toString().left(1).toStdString());

    // "AAA" sorts first but is appended; the renamed one keeps its place under the new name.
    const std::string added = _Server->addPortfolio("AAA nowy", "");
    _Extra.push_back("AAA nowy");
    _Server->renamePortfolio("Portfel wymiany", "Portfel wymiany 2");
    _Extra.push_back("Portfel wymiany 2");
    _Server->publishPortfoliosListChanged();
    Vuz::Engine::instance()->processMessages();
    ASSERT_EQ(before + 1, dialog.portfolioListComboBox->count());
    EXPECT_EQ(QString::fromStdString(added), dialog.portfolioListComboBox->itemData(before).toString());
    EXPECT_EQ("Portfel wymiany 2", dialog.portfolioListComboBox->itemText(ours).toStdString());

    _Server->removePortfolio(added);
    _Server->publishPortfoliosListChanged();
    Vuz::Engine::instance()->processMessages();
    EXPECT_EQ(-1, dialog.portfolioListComboBox->findData(QString::fromStdString(added)));
}

TEST_F(PortfolioFileDialogsTest, ImportRefusesAMissingPortfolioAndAnUnknownFilter)
{
    writeFile(path("x.dzx"), "<?xml version=\"1.0\"?><Dazorez version=\"1\"/>");
    ImportPortfolioDialog dialog;
    dialog.portfolioListComboBox->clear();
    answerFile(path("x.dzx"), DzxFilter);
    dialog.importPortfolioPushButton->click();
    EXPECT_EQ(std::vector<std::string>({"Błąd odczytu: Wybrano niepoprawny portfel."}), boxTexts());

    (*_Boxes).clear();
    dialog.refreshPortfolioList();
    choosePortfolio(dialog, _Portfolio);
    answerFile(path("x.dzx"), "Text (*.txt)");
    dialog.importPortfolioPushButton->click();
    EXPECT_EQ(std::vector<std::string>({"Błąd importu: Wybrany niepoprawny filtr."}), boxTexts());
    EXPECT_TRUE(dialog.progressBar->isHidden());
    EXPECT_EQ(165, dialog.maximumHeight());
}

TEST_F(PortfolioFileDialogsTest, FullPortfolioAsksToResetAndCancelOrTheMBankNoticeImportNothing)
{
    buy(PortfolioOperation::Buy, 10, 2.0f, 1.0f, "2024-01-10");
    writeFile(path("h.csv"), "header\n2024-01-11;IMEXALFA;K;5;2,5;0;1\n");
    ImportPortfolioDialog dialog;
    choosePortfolio(dialog, _Portfolio);

    (*_Boxes).chooseNext(SystemMessageBoxPresenter::Answer::Cancel);
    answerFile(path("h.csv"), "Bossa - BOS CSV (*.csv)");
    dialog.importPortfolioPushButton->click();
    const std::vector<SystemMessageBoxContent> asked = (*_Boxes).boxes();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ("Import operacji do portfela", asked[0].title);
    EXPECT_EQ("Twój portfel zawiera już operacje. Przed rozpoczęciem importu można go zresetować.\n\n"
              "Wybierz \"Tak\" aby zresetować portfel.\n"
              "Wybierz \"Nie\" aby dodać zawartość pliku do portfela.\n"
              "Wybierz \"Anuluj\" aby przerwać import.",
              asked[0].text);
    EXPECT_EQ(SystemMessageBoxContent::Buttons::YesNoCancel, asked[0].buttons);
    EXPECT_EQ(SystemMessageBoxContent::DefaultButton::Cancel, asked[0].defaultButton);

    // No to the reset adds to the portfolio; No to the mBank notice stops before any reader.
    (*_Boxes).clear();
    (*_Boxes).chooseNext(SystemMessageBoxPresenter::Answer::No);
    (*_Boxes).answerNext(false);
    answerFile(path("h.csv"), "eMakler - mBank CSV (*.csv)");
    dialog.importPortfolioPushButton->click();
    const std::vector<std::string> texts = boxTexts();
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(0u, texts[1].rfind("Dazorez: Historia transakcji pobrana z eMaklera (mBank) nie zawiera", 0));
    EXPECT_EQ(std::vector<std::string>({"10|2.0|1.0|2024-01-10"}), operations());
    EXPECT_TRUE(dialog.progressBar->isHidden());
    EXPECT_TRUE(dialog.importPortfolioPushButton->isEnabled());
}

TEST_F(PortfolioFileDialogsTest, PortfolioFileReaderRefusals)
{
    ImportPortfolioDialog dialog;
    struct Case {
        const char* text;
        bool result;
        std::vector<std::string> boxes;
        std::vector<std::string> stored;
    };
    const auto portfolio = [](const char* name, const char* price) {
        return std::string("<Portfolio name=\"") + name + "\" use_cash=\"0\"><Transactions number=\"1\">"
               "<Transaction stock_name=\"IMEXALFA\" stock_ticker=\"ALF\" stock_type=\"shrs\" price=\"" + price
               + "\" amount=\"3\" commission=\"1\" notes=\"\" date=\"2024-01-05\"/></Transactions></Portfolio>";
    };
    const auto file = [](const std::string& portfolios) {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?><Dazorez version=\"1\"><Portfolios number=\"2\">"
               + portfolios + "</Portfolios></Dazorez>";
    };
    const std::string twoOthers = file(portfolio("Obcy portfel", "9") + portfolio("Drugi obcy", "8"));
    const std::string none = file("");
    const std::string mineAmongOthers = file(portfolio("Obcy portfel", "9") + portfolio("Portfel wymiany", "7"));
    const std::string otherPortfolio = file(portfolio("Obcy portfel", "9"));
    const Case cases[] = {
        {"<Dazorez><unclosed></Dazorez>", false, {"Błąd odczytu: Wczytany plik jest niepoprawnie sformatowany."}, {}},
        {"<?xml version=\"1.0\"?><Inny version=\"1\"/>", false, {}, {}},
        // Several portfolios, none of the chosen name: which one is meant is not known.
        {twoOthers.c_str(), false,
         {"Błąd importu: Wczytany plik zawiera portfele: \"Obcy portfel\", \"Drugi obcy\". Żaden z nich nie nosi "
          "nazwy wybranego portfela \"Portfel wymiany\", a nie wiadomo, który z nich zaimportować. Wybierz portfel "
          "o nazwie jednego z portfeli pliku."},
         {}},
        {none.c_str(), false, {"Błąd importu: Wczytany plik nie zawiera żadnego portfela."}, {}},
        // The one of the chosen name, the others passed over.
        {mineAmongOthers.c_str(), true, {}, {"3|7.0|1.0|2024-01-05"}},
        // The only portfolio of a file goes into the chosen one, whatever its name.
        {otherPortfolio.c_str(), true, {}, {"3|7.0|1.0|2024-01-05", "3|9.0|1.0|2024-01-05"}},
    };
    for (const Case& c : cases) {
        (*_Boxes).clear();
        writeFile(path("case.dzx"), c.text);
        QFile file(path("case.dzx"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
        EXPECT_EQ(c.result, dialog.importDzxFile(file, _Portfolio, "Portfel wymiany")) << c.text;
        EXPECT_EQ(c.boxes, boxTexts()) << c.text;
        EXPECT_EQ(c.stored, operations()) << c.text;
    }
    EXPECT_TRUE(_Server->getPortfolioName("Obcy portfel").empty()) << "no portfolio is made up";
}

// Through the dialog: a refused file leaves it open without telling of an import; a file of another
// portfolio's name is imported into the chosen one and said so.
TEST_F(PortfolioFileDialogsTest, ImportIntoTheChosenPortfolioIsToldTheTruth)
{
    const auto file = [](const std::string& portfolios) {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?><Dazorez version=\"1\"><Portfolios number=\"1\">"
               + portfolios + "</Portfolios></Dazorez>";
    };
    ImportPortfolioDialog dialog;
    choosePortfolio(dialog, _Portfolio);
    dialog.show();
    writeFile(path("none.dzx"), file(""));
    answerFile(path("none.dzx"), DzxFilter);
    dialog.importPortfolio();
    EXPECT_EQ(std::vector<std::string>({"Błąd importu: Wczytany plik nie zawiera żadnego portfela."}), boxTexts());
    EXPECT_TRUE(dialog.isVisible());

    (*_Boxes).clear();
    writeFile(path("other.dzx"),
              file("<Portfolio name=\"Eksport z innego komputera\" use_cash=\"0\"><Transactions number=\"1\">"
                   "<Transaction stock_name=\"IMEXBETA\" stock_ticker=\"BET\" stock_type=\"shrs\" price=\"4.5\" amount=\"20\" "
                   "commission=\"2\" notes=\"\" date=\"2024-02-01\"/></Transactions></Portfolio>"));
    answerFile(path("other.dzx"), DzxFilter);
    dialog.importPortfolio();
    EXPECT_EQ(std::vector<std::string>({"Import portfela: Portfel został zaimportowany pomyślnie."}), boxTexts());
    EXPECT_EQ(std::vector<std::string>({"20|4.5|2.0|2024-02-01"}), operations("IMEXBETA"));
    EXPECT_FALSE(dialog.isVisible());
}

// A portfolio file holding what the portfolio export cannot write (a control character, a
// non-character) is refused as a file the program did not write: nothing of it is stored, so no
// value is lost between an import and the next export.
TEST_F(PortfolioFileDialogsTest, PortfolioFileWithCharactersNoExportWritesIsRefusedWhole)
{
    ImportPortfolioDialog dialog;
    const auto file = [](const std::string& notes, const std::string& description) {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?><Dazorez version=\"1\"><Portfolios number=\"1\">"
               "<Portfolio name=\"Portfel wymiany\" use_cash=\"1\"><CashOperations number=\"1\"><CashOperation "
               "date=\"2024-01-04\" type=\"payment\" value=\"100\" tax=\"0\" description=\""
               + description
               + "\"/></CashOperations><Transactions number=\"1\"><Transaction stock_name=\"IMEXALFA\" "
                 "stock_ticker=\"ALF\" stock_type=\"shrs\" price=\"9\" amount=\"3\" commission=\"1\" notes=\""
               + notes + "\" date=\"2024-01-05\"/></Transactions></Portfolio></Portfolios></Dazorez>";
    };
    // The file as the export writes it is taken: the cases below differ from it only in one text.
    const std::string refused[] = {
        file("zysk&#x1;", "wpłata"),       file("zysk", "wpłata&#xFDD0;"),
        file("zysk\xEF\xBF\xBF", "wpłata"), file("zysk", "wp\xEF\xB7\xAF"),
        file("&#xFFFE;", ""),              file("zysk", "&#x1FFFF;"),
    };
    for (const std::string& text : refused) {
        SCOPED_TRACE(text);
        (*_Boxes).clear();
        writeFile(path("case.dzx"), text.c_str());
        QFile in(path("case.dzx"));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly | QIODevice::Text));
        EXPECT_FALSE(dialog.importDzxFile(in, _Portfolio, "Portfel wymiany"));
        EXPECT_EQ(std::vector<std::string>({"Błąd odczytu: Wczytany plik jest niepoprawnie sformatowany."}), boxTexts());
        EXPECT_TRUE(operations().empty());
        EXPECT_TRUE(cash().empty());
    }
    (*_Boxes).clear();
    writeFile(path("case.dzx"), file("zysk\tnotatka", "wpłata").c_str());
    QFile in(path("case.dzx"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly | QIODevice::Text));
    EXPECT_TRUE(dialog.importDzxFile(in, _Portfolio, "Portfel wymiany"));
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_EQ(std::vector<std::string>({"3|9.0|1.0|2024-01-05"}), operations());
    EXPECT_EQ(std::vector<std::string>({"payment|100.0|2024-01-04"}), cash());
}

// A file that breaks off half-way stores none of its operations, also those read before the fault.
TEST_F(PortfolioFileDialogsTest, PortfolioFileFailingHalfWayLeavesThePortfolioAsItWas)
{
    buy(PortfolioOperation::Buy, 10, 2.0f, 1.0f, "2024-01-10");
    writeFile(path("broken.dzx"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?><Dazorez version=\"1\"><Portfolios number=\"1\">"
              "<Portfolio name=\"Portfel wymiany\" use_cash=\"0\"><Transactions number=\"2\">"
              "<Transaction name=\"IMEXALFA\" ticker=\"ALF\" source=\"shrs\" price=\"9\" amount=\"3\" "
              "commission=\"1\" notes=\"\" date=\"2024-01-05\"/>"
              "<Transaction name=\"IMEXALFA\" ticker=\"ALF\" source=\"shrs\" price=\"9\" amount=\"3\" "
              "commission=\"1\" notes=\"\" date=\"2024-13-45\"/>"
              "</Transactions></Portfolio></Portfolios></Dazorez>");
    ImportPortfolioDialog dialog;
    QFile file(path("broken.dzx"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    EXPECT_FALSE(dialog.importDzxFile(file, _Portfolio, "Portfel wymiany"));
    // The first entry names no instrument (its attributes are misnamed): the store refuses it with
    // a box of its own, and the second's date ends the file.
    ASSERT_FALSE(boxTexts().empty());
    EXPECT_EQ("Błąd importu: Niepoprawna data \"2024-13-45\" (portfel \"Portfel wymiany\", transakcja nr 2, linia 1). "
              "Import został przerwany, nic z niego nie zostało zapisane.",
              boxTexts().back());
    EXPECT_FALSE(_Server->isTransactionOpen());
    EXPECT_EQ(std::vector<std::string>({"10|2.0|1.0|2024-01-10"}), operations());
}

// A date that is no date, or one the calendar lacks, in any list of a portfolio file: through the
// dialog as the user imports it, the one box naming the date and where it stands, nothing of the
// file stored, and the dialog open with its controls back for another file.
TEST_F(PortfolioFileDialogsTest, ABadDateInAPortfolioFileIsRefusedNamingItAndTheDialogStaysUsable)
{
    ImportPortfolioDialog dialog;
    choosePortfolio(dialog, _Portfolio);
    dialog.show();
    // One entry a line: the bad date's line is counted by hand below.
    const auto file = [](const char* transactionDate, const char* cashDate, const char* takeProfitDate) {
        return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"                         // 1
                           "<Dazorez version=\"1\">\n"                                                // 2
                           "<Portfolios number=\"1\">\n"                                              // 3
                           "<Portfolio name=\"Portfel wymiany\" use_cash=\"1\">\n"                    // 4
                           "<CashOperations number=\"2\">\n"                                          // 5
                           "<CashOperation date=\"2024-01-02\" type=\"payment\" value=\"500\" tax=\"0\" "
                           "description=\"\"/>\n"                                                      // 6
                           "<CashOperation date=\"")
            + cashDate + "\" type=\"payment\" value=\"100\" tax=\"0\" description=\"\"/>\n"      // 7
            + "</CashOperations>\n"                                                                  // 8
              "<Transactions number=\"2\">\n"                                                        // 9
              "<Transaction stock_name=\"IMEXALFA\" stock_ticker=\"ALF\" stock_type=\"shrs\" price=\"9\" "
              "amount=\"3\" commission=\"1\" notes=\"\" date=\"2024-01-05\"/>\n"                    // 10
              "<Transaction stock_name=\"IMEXALFA\" stock_ticker=\"ALF\" stock_type=\"shrs\" price=\"9\" "
              "amount=\"2\" commission=\"1\" notes=\"\" date=\""
            + transactionDate + "\"/>\n"                                                             // 11
            + "</Transactions>\n"                                                                    // 12
              "<TakeProfits number=\"1\">\n"                                                         // 13
              "<TakeProfit stock_name=\"IMEXALFA\" stock_ticker=\"ALF\" stock_type=\"shrs\" "
              "activation_limit=\"12\" amount=\"3\" commission=\"1\" notes=\"\" date=\""
            + takeProfitDate + "\"/>\n"                                                              // 14
            + "</TakeProfits>\n</Portfolio>\n</Portfolios>\n</Dazorez>\n";
    };
    const char* const good = "2024-01-08";
    struct Case
    {
        std::string text;
        const char* date;
        const char* place;
    };
    std::vector<Case> cases;
    for (const char* bad : {"0999-01-04", "x2011-01-04", "2011-13-04", "2011-02-30", "2011-02-28 25:61:99"}) {
        cases.push_back({file(bad, good, good), bad, "transakcja nr 2, linia 11"});
        cases.push_back({file(good, bad, good), bad, "operacja gotówkowa nr 2, linia 7"});
        cases.push_back({file(good, good, bad), bad, "take profit nr 1, linia 14"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " in " + c.place);
        (*_Boxes).clear();
        writeFile(path("bad.dzx"), c.text.c_str());
        answerFile(path("bad.dzx"), DzxFilter);
        dialog.importPortfolioPushButton->click();
        EXPECT_EQ(std::vector<std::string>({std::string("Błąd importu: Niepoprawna data \"") + c.date
                                            + "\" (portfel \"Portfel wymiany\", " + c.place
                                            + "). Import został przerwany, nic z niego nie zostało zapisane."}),
                  boxTexts());
        EXPECT_TRUE(operations().empty());
        EXPECT_TRUE(cash().empty());
        EXPECT_EQ(0, _Server->getTakeProfitTable(_Portfolio)->size());
        EXPECT_FALSE(_Server->isTransactionOpen());
        expectReadyForAnotherImport(dialog);
    }
    // The same file with its dates right goes in whole.
    (*_Boxes).clear();
    writeFile(path("good.dzx"), file(good, good, good).c_str());
    answerFile(path("good.dzx"), DzxFilter);
    dialog.importPortfolioPushButton->click();
    EXPECT_EQ(std::vector<std::string>({"Import portfela: Portfel został zaimportowany pomyślnie."}), boxTexts());
    EXPECT_EQ(std::vector<std::string>({"3|9.0|1.0|2024-01-05", "2|9.0|1.0|2024-01-08"}), operations());
}

class RenameDialogTest : public PortfolioFileDialogsTest
{
protected:
    void SetUp() override
    {
        PortfolioFileDialogsTest::SetUp();
        for (const char* name : {"PKOBP", "PKNORLEN", "PZOTEST", "ZYWIEC"})
            _Server->query(__LINE__, std::string("INSERT INTO shares( name, ticker ) SELECT '") + name + "', 'T"
                                         + std::string(name).substr(0, 2) + "' WHERE NOT EXISTS( SELECT 1 FROM shares "
                                         "WHERE name = '" + name + "' );");
        _Server->query(__LINE__, "INSERT INTO newconnect_shares( name, ticker ) SELECT 'NCIMEX', 'NCI' WHERE NOT EXISTS( "
                                 "SELECT 1 FROM newconnect_shares WHERE name = 'NCIMEX' );");
    }
    static QStringList visible(const ImportPortfolioRenameDialog& dialog)
    {
        QStringList names;
        for (int i = 0; i < dialog.sharesListWidget->count(); ++i)
            if (!dialog.sharesListWidget->item(i)->isHidden())
                names << dialog.sharesListWidget->item(i)->text();
        return names;
    }
};

TEST_F(RenameDialogTest, FormAndSuggestions)
{
    ImportPortfolioRenameDialog dialog;
    checkForm(dialog, {
        {"ImportPortfolioRenameDialog", "Dazorez::ImportPortfolioRenameDialog", "",
         {{"windowTitle", QString::fromUtf8("Importofanie portfela - zmiana nazwy spółki")}}},
        {"shareListFilterComboBox", "QComboBox", "ImportPortfolioRenameDialog", {{"items", "Akcje|NewConnect"}, {"bold", true}}},
        {"quickSearchTaTextLineEdit", "Dazorez::QuickSearchTaLineEdit", "quickSearchFrame_2",
         {{"toolTip", QString::fromUtf8("Podaj początkowy fragment nazwy waloru aby przefiltrować listę. Pole nie musi być "
                                        "zaznaczone wystarczy zacząć wpisywać nazwę waloru.")},
          {"whatsThis", QString::fromUtf8("Pole umożliwiające filtrowanie listy walorów.")}}},
        {"renamePushButton", "QPushButton", "ImportPortfolioRenameDialog", {{"text", QString::fromUtf8("Zmień nazwę")}}},
        {"ignorePushButton", "QPushButton", "ImportPortfolioRenameDialog", {{"text", "Ignoruj"}}},
        {"useForRestOpCheckBox", "QCheckBox", "ImportPortfolioRenameDialog", {{"checked", false}}},
    });
    EXPECT_EQ(QString::fromUtf8("Kliknij ten przycisk, aby wysłać informacje o błędzie do autorów programu Dazorez."),
              dialog.sendBugPushButton->toolTip());
    EXPECT_EQ("", dialog.newStockNameLabel->text().toStdString());

    // The search starts one character short: "PKOBX" finds PKOBP.
    dialog.setOldName("PKOBX");
    EXPECT_EQ("PKOBX", dialog.oldStockNameLabel->text().toStdString());
    ASSERT_NE(nullptr, dialog.sharesListWidget->currentItem());
    EXPECT_EQ("PKOBP", dialog.newStockNameLabel->text().toStdString());
    saveScreenshotInProgramFont(dialog, "ImportPortfolioRenameDialog");

    // "-NC" switches to NewConnect and drops the suffix and one more character.
    ImportPortfolioRenameDialog nc;
    nc.setOldName("NCIMEXZ-NC");
    EXPECT_EQ("NewConnect", nc.shareListFilterComboBox->currentText().toStdString());
    EXPECT_EQ("NCIMEX", nc.newStockNameLabel->text().toStdString());
    nc.renamePushButton->click();
    EXPECT_EQ(QDialog::Accepted, nc.result());
    EXPECT_EQ("NCIMEX", nc.newName());
    EXPECT_EQ("ncon", nc.source());
    EXPECT_FALSE(nc.applyToRest());
}

TEST_F(RenameDialogTest, QuickFilterKeepsWhatBeginsWithTheText)
{
    ImportPortfolioRenameDialog dialog;
    // The shared database may hold other tests' instruments too: only this test's names are
    // checked by name, and every other shown one must still begin with the text.
    const QStringList own = {"PKOBP", "PKNORLEN", "PZOTEST", "ZYWIEC"};
    const auto shownOwn = [&own](const QStringList& shown) {
        QStringList result;
        for (const QString& name : shown)
            if (own.contains(name))
                result << name;
        return result;
    };
    dialog.quickSearchTaTextLineEdit->setText("pko");
    EXPECT_EQ(QStringList({"PKOBP"}), shownOwn(visible(dialog)));
    for (const QString& name : visible(dialog))
        EXPECT_TRUE(name.startsWith("PKO", Qt::CaseInsensitive)) << name.toStdString();
    EXPECT_EQ("PKOBP", dialog.sharesListWidget->currentItem()->text().toStdString());
    // A regular-expression dot matches any character.
    dialog.quickSearchTaTextLineEdit->setText("P.O");
    EXPECT_EQ(QStringList({"PKOBP", "PZOTEST"}), shownOwn(visible(dialog)));
    for (const QString& name : visible(dialog))
        EXPECT_TRUE(name.size() >= 3 && name.startsWith('P', Qt::CaseInsensitive)
                    && name.at(2).toUpper() == 'O')
            << name.toStdString();
    // An invalid pattern hides nothing.
    dialog.quickSearchTaTextLineEdit->setText("(");
    EXPECT_EQ(dialog.sharesListWidget->count(), visible(dialog).size());
    dialog.quickSearchTaTextLineEdit->setText("");
    EXPECT_EQ(dialog.sharesListWidget->count(), visible(dialog).size());
}

TEST_F(RenameDialogTest, RenameNeedsAChoiceAndCarriesIt)
{
    ImportPortfolioRenameDialog dialog;
    dialog.sharesListWidget->setCurrentItem(nullptr);
    dialog.renamePushButton->click();
    EXPECT_EQ(std::vector<std::string>({"Import portfela: Nie wybrano, żadnej spółki z listy."}), boxTexts());
    EXPECT_NE(QDialog::Accepted, dialog.result());

    dialog.quickSearchTaTextLineEdit->setText("ZYW");
    dialog.useForRestOpCheckBox->setChecked(true);
    dialog.renamePushButton->click();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ("ZYWIEC", dialog.newName());
    EXPECT_EQ("shrs", dialog.source());
    EXPECT_TRUE(dialog.applyToRest());
}

} // namespace
