#include "view/menutabs/PortfolioTab.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "model/PortfolioOperation.h"
#include "model/StopLoss.h"
#include "model/TakeProfit.h"
#include "model/Workspace.h"
#include "model/gui/QwtData.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/ApplicationStatus.h"
#include "utilities/Clock.h"
#include "view/charts/CandlestickItem.h"
#include "view/charts/LineItem.h"
#include "view/charts/OHLCItem.h"
#include "view/charts/StockChart.h"
#include "view/dialogs/AddStopLossDialog.h"
#include "view/dialogs/AddTakeProfitDialog.h"
#include "view/dialogs/AddToPortfolioDialog.h"
#include "view/dialogs/CancelPortfolioOperationDialog.h"
#include "view/dialogs/CashOperationDialog.h"
#include "view/dialogs/ConvertAllotmentCertDialog.h"
#include "view/dialogs/ConvertRightIssueDialog.h"
#include "view/dialogs/DividendOperationDialog.h"
#include "view/dialogs/EditPortfoliosListDialog.h"
#include "view/dialogs/EditSetsListDialog.h"
#include "view/dialogs/ExportPortfolioDialog.h"
#include "view/dialogs/ImportPortfolioDialog.h"
#include "view/dialogs/MoveToPortfolioDialog.h"
#include "view/dialogs/RemoveFromPortfolioDialog.h"
#include "view/dialogs/RemoveStopLossDialog.h"
#include "view/dialogs/RemoveTakeProfitDialog.h"
#include "view/dialogs/SplitDialog.h"
#include "view/menutabs/PortfolioHistories.h"
#include "view/menutabs/PortfolioWindowHooks.h"
#include "view/menutabs/RememberedPortfolio.h"
#include "vuz/Engine.h"

#include "../charts/ChartDatabase.h"
#include "support/MessageBoxRecorder.h"
#include "../support/ModalDialogs.h"
#include "../support/Screenshot.h"
#include "support/TempDir.h"

#include "ui_PortfolioPage.h"

#include <QWindow>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <gtest/gtest.h>

#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

// The page with its tab on the program's database, two portfolios of its own and two shares.
// Boxes are answered by a recorder; the page's icons are read from a program folder of its own.
class PortfolioTabTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        _Folder = new TempDir();
        QDir().mkpath(QString::fromStdString(_Folder->file("data/images")));
        const QDir images(QStringLiteral(DZ_TEST_SOURCE_DIR "/../resources/data/images"));
        for (const QString& file : images.entryList({"*.png"}))
            QFile::copy(images.filePath(file), QString::fromStdString(_Folder->file("data/images/" + file.toStdString())));
    }
    static void TearDownTestSuite()
    {
        delete _Folder;
        _Folder = nullptr;
    }

    void SetUp() override
    {
        _Server = &test::chartDatabase();
        // The holdings are valued with the program's default rates.
        const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
        options->set("commission", "0.39");
        options->set("min_commission", "5");
        options->set("tax", "19");
        _InFolder = std::make_unique<ScopedCurrentDir>(_Folder->path());
        _Server->query(__LINE__, "INSERT INTO shares( name, ticker ) SELECT 'PTSTALFA', 'PTA' "
                                 "WHERE NOT EXISTS( SELECT 1 FROM shares WHERE name = 'PTSTALFA' );"
                                 "INSERT INTO shares( name, ticker ) SELECT 'PTSTBETA', 'PTB' "
                                 "WHERE NOT EXISTS( SELECT 1 FROM shares WHERE name = 'PTSTBETA' );");
        _First = _Server->addPortfolio("Portfel testowy A", "");
        _Second = _Server->addPortfolio("Portfel testowy B", "");
        ASSERT_FALSE(_First.empty());
        ASSERT_FALSE(_Second.empty());

        _Window = new QWidget();
        PortfolioWindowHooks hooks;
        hooks.window = [this] { return _Window; };
        hooks.setInstrumentToMove = [this](const std::string& name, const std::string& ticker,
                                           const std::string& source) {
            _WindowCalls.push_back("setInstrumentToMove(" + name + "," + ticker + "," + source + ")");
        };
        hooks.moveToPortfolio = [this] { _WindowCalls.push_back("moveToPortfolio"); };
        hooks.runImportPortfolioDialog = [this] { _WindowCalls.push_back("import"); };
        hooks.runExportPortfolioDialog = [this] { _WindowCalls.push_back("export"); };
        setPortfolioWindowHooks(hooks);

        buildTab();
        choose(_First);
    }

    // The page as the main window builds it, after the store's start-up announcement.
    void buildTab()
    {
        _Tab = new PortfolioTab();
        _Page.setupUi(_Tab);
        _Tab->setPage(&_Page);
        _Tab->initialize();
        _Server->publishPortfoliosListChanged();
        deliver();
    }

    void TearDown() override
    {
        delete _Tab;
        delete _Window;
        setPortfolioWindowHooks(PortfolioWindowHooks());
        for (const std::string& portfolio : {_First, _Second})
            if (!portfolio.empty())
                _Server->removePortfolio(portfolio);
        Clock::useSystemTime();
        deliver();
        _InFolder.reset();
    }

    static void deliver()
    {
        for (int pass = 0; pass < 5; ++pass)
            Vuz::Engine::instance()->processMessages();
    }

    void choose(const std::string& portfolio)
    {
        QComboBox& combo = *_Page.portfolioListComboBox;
        combo.setCurrentIndex(combo.findData(QString::fromStdString(portfolio)));
        ASSERT_EQ(portfolio, _Tab->currentPortfolio());
    }

    std::string buy(const std::string& portfolio, const std::string& name, int amount, float price,
                    const std::string& date = "2024-03-01")
    {
        return _Server->addPortfolioOperation(
            std::make_shared<PortfolioOperation>(PortfolioOperation::Buy, portfolio, name, name == "PTSTALFA" ? "PTA" : "PTB",
                                                 price, amount, 0.0f, "", boost::gregorian::from_simple_string(date),
                                                 "shrs"),
            true);
    }

    // "amount|price" of the stored operations of an instrument in a portfolio.
    std::vector<std::string> operations(const std::string& portfolio, const std::string& name = "PTSTALFA")
    {
        std::vector<std::string> result;
        const DataTablePtr rows = _Server->getShareOperations(name, name == "PTSTALFA" ? "PTA" : "PTB", portfolio, "shrs");
        for (int i = 0; i < rows->size(); ++i)
            result.push_back((*rows->row(i))["amount"] + "|" + (*rows->row(i))["price"]);
        return result;
    }

    // "amount@limit" of the instrument's stop losses or take profits, empty for none.
    std::string order(bool stopLoss, const std::string& portfolio)
    {
        const DataTablePtr rows = stopLoss ? _Server->getStopLossList("PTSTALFA", "PTA", portfolio, "shrs")
                                           : _Server->getTakeProfitList("PTSTALFA", "PTA", portfolio, "shrs");
        std::string result;
        for (int i = 0; i < rows->size(); ++i)
            result += (result.empty() ? "" : ";") + (*rows->row(i))["amount"] + "@" + (*rows->row(i))["activation_limit"];
        return result;
    }

    void addOrder(bool stopLoss, const std::string& portfolio, int amount, float limit)
    {
        const boost::gregorian::date day = boost::gregorian::from_simple_string("2024-03-02");
        if (stopLoss)
            _Server->addStopLoss(std::make_shared<StopLoss>(portfolio, "PTSTALFA", "PTA", limit, amount, 0.0f, day,
                                                            "shrs", true, false, false, "", false),
                                 true, true);
        else
            _Server->addTakeProfit(std::make_shared<TakeProfit>(portfolio, "PTSTALFA", "PTA", limit, amount, 0.0f,
                                                                day, "shrs", true, false, false, "", false),
                                   true, true);
    }

    // Switches cash handling on as the user does: the first-payment dialog that opens is answered
    // with the value and OK, or cancelled for none. Returns the dialog's title, empty if none opened.
    QString switchCashOn(const char* payment)
    {
        QString title;
        whenOpen<CashOperationDialog>([&title, payment](CashOperationDialog& dialog) {
            title = dialog.windowTitle();
            if (!payment) {
                dialog.cancelPushButton->click();
                return;
            }
            dialog.valueLineEdit->setText(payment);
            dialog.okPushButton->click();
            // A refused value leaves the dialog open; closing it keeps the test from hanging.
            if (dialog.isVisible())
                dialog.reject();
        });
        _Page.turnOnCashSupportCheckBox->setChecked(true);
        return title;
    }

    bool cashHistoryShown() const
    {
        const QTabWidget& pages = *_Page.defaultPortfolioSummaryTabWidget;
        const int index = pages.indexOf(_Page.cashOperationsLogTab);
        return index >= 0 && pages.tabText(index) == QString::fromUtf8("Historia Finansowa");
    }

    std::vector<std::string> comboEntries() const
    {
        std::vector<std::string> entries;
        const QComboBox& combo = *_Page.portfolioListComboBox;
        for (int i = 0; i < combo.count(); ++i)
            entries.push_back(combo.itemText(i).toStdString() + "=" + combo.itemData(i).toString().toStdString());
        return entries;
    }

    static TempDir* _Folder;
    std::unique_ptr<ScopedCurrentDir> _InFolder;
    QuotationDataServer* _Server = nullptr;
    std::string _First;
    std::string _Second;
    QWidget* _Window = nullptr;
    PortfolioTab* _Tab = nullptr;
    Ui::PortfolioPage _Page;
    std::vector<std::string> _WindowCalls;
    ScopedMessageBoxRecorder _Boxes;
};

TempDir* PortfolioTabTest::_Folder = nullptr;

bool sameImage(const QIcon& icon, const QString& file)
{

    // Pixmaps hold premultiplied colours; compare in that form.
    const QImage expected = QImage(file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return !icon.isNull() && !expected.isNull()
           && icon.pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) == expected;
}

TEST_F(PortfolioTabTest, InitializeTakesThePageOver)
{
    EXPECT_TRUE(sameImage(_Page.profitPortfolioHelpPushButton->icon(), "data/images/help_icon.png"));
    QStringList tabs;
    for (int i = 0; i < _Page.defaultPortfolioSummaryTabWidget->count(); ++i)
        tabs << _Page.defaultPortfolioSummaryTabWidget->tabText(i);
    EXPECT_EQ(QStringList({"Wycena", "Wykresy", "Take Profit", "Stop Loss", "Historia Transakcji", "Historia Operacji"}),
              tabs);
    // Taken out, not deleted.
    EXPECT_TRUE(_Page.portfolioStatisticsTab->findChild<QLabel*>("label_133"));
    EXPECT_TRUE(_Page.cashOperationsLogTab->findChild<QTableWidget*>("cashOperationsTableWidget"));
    EXPECT_TRUE(_Page.convertRIPushButton->isHidden());
    EXPECT_TRUE(_Page.convertAllotmentCertPushButton->isHidden());
    EXPECT_FALSE(_Page.splitPushButton->isHidden());
    for (QPushButton* button : {_Page.portfolioTaLinePlotPushButton, _Page.portfolioTaCandlestickPlotPushButton,
                                _Page.portfolioTaOhlcPlotPushButton, _Page.portfolioExpandXAxisPushButton,
                                _Page.portfolioContractXAxisPushButton})
        EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();

    // The dialogs of the page, each once, with the main window as parent.
    const QDialog* dialogs[] = {_Tab->addTakeProfitDialog(),    _Tab->removeTakeProfitDialog(),
                                _Tab->addStopLossDialog(),      _Tab->removeStopLossDialog(),
                                _Tab->cashOperationDialog(),    _Tab->dividendOperationDialog(),
                                _Tab->convertRightIssueDialog(), _Tab->convertAllotmentCertDialog(),
                                _Tab->addToPortfolioDialog(),   _Tab->removeFromPortfolioDialog()};
    for (const QDialog* dialog : dialogs) {
        ASSERT_TRUE(dialog);
        EXPECT_EQ(_Window, dialog->parentWidget()) << dialog->metaObject()->className();
        EXPECT_EQ(1, _Window->findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly)
                         .count(const_cast<QDialog*>(dialog)));
    }
}

TEST_F(PortfolioTabTest, PortfolioListFollowsTheStoredList)
{
    std::vector<std::string> entries = comboEntries();
    // The program's own portfolios first, each group by display name.
    ASSERT_GE(entries.size(), 4u);
    EXPECT_EQ(QString::fromUtf8("Bossa - Akcje=#bossa_shares").toStdString(), entries[0]);
    EXPECT_EQ(QString::fromUtf8("Domyślny=#default").toStdString(), entries[1]);
    const auto at = [this](const std::string& portfolio) {
        return _Page.portfolioListComboBox->findData(QString::fromStdString(portfolio));
    };
    const int place = at(_First);
    EXPECT_EQ("Portfel testowy A=" + _First, entries[place]);
    EXPECT_EQ(place + 1, at(_Second));

    _Server->renamePortfolio("Portfel testowy A", "Portfel po zmianie");
    deliver();
    EXPECT_EQ(place, at(_First));
    EXPECT_EQ("Portfel po zmianie", _Page.portfolioListComboBox->itemText(place).toStdString());

    const std::string third = _Server->addPortfolio("AAA pierwszy alfabetycznie", "");
    deliver();
    EXPECT_EQ(_Page.portfolioListComboBox->count() - 1, at(third)) << "a new portfolio goes to the end";
    _Server->removePortfolio(third);
    deliver();
    EXPECT_EQ(-1, at(third));
}

// The page's dialogs are made when first used, not with the page. One made after the stored list
// changed lists the portfolios where one made with the page would have: the renamed one in its
// place, the new one at the end (not where its name sorts), and it is the same dialog next time.
TEST_F(PortfolioTabTest, DialogsMadeOnFirstUseListThePortfoliosAsThePageDoes)
{
    EXPECT_TRUE(_Window->findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly).isEmpty())
        << "no dialog is made before it is used";
    const int firstPlace = _Page.portfolioListComboBox->findData(QString::fromStdString(_First));
    const int secondPlace = _Page.portfolioListComboBox->findData(QString::fromStdString(_Second));
    _Server->renamePortfolio("Portfel testowy A", "Zmieniony portfel A");
    const std::string third = _Server->addPortfolio("AAA pierwszy alfabetycznie", "");
    // Gone again whatever the test finds; a second removal finds nothing.
    const std::shared_ptr<void> removeThird(nullptr, [this, third](void*) { _Server->removePortfolio(third); });
    deliver();

    const auto entriesOf = [](const QComboBox& combo) {
        std::vector<std::string> entries;
        for (int i = 0; i < combo.count(); ++i)
            entries.push_back(combo.itemText(i).toStdString() + "=" + combo.itemData(i).toString().toStdString());
        return entries;
    };
    _Page.addTakeProfitPushButton->click();
    AddTakeProfitDialog* dialog = _Tab->addTakeProfitDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(_Window, dialog->parentWidget());
    const std::vector<std::string> entries =
        entriesOf(*dialog->findChild<QComboBox*>(QStringLiteral("currentPortfolioComboBox")));
    ASSERT_GE(entries.size(), 5u);
    EXPECT_EQ("Zmieniony portfel A=" + _First, entries[firstPlace]) << "renamed in its place";
    EXPECT_EQ("Portfel testowy B=" + _Second, entries[secondPlace]);
    EXPECT_EQ("AAA pierwszy alfabetycznie=" + third, entries.back()) << "a new portfolio goes to the end";
    EXPECT_EQ(_First, dialog->currentPortfolio());
    dialog->reject();

    _Page.addTakeProfitPushButton->click();
    EXPECT_EQ(dialog, _Tab->addTakeProfitDialog()) << "the same dialog on its second use";
    EXPECT_TRUE(dialog->isVisible());
    dialog->reject();
    EXPECT_EQ(1, _Window->findChildren<AddTakeProfitDialog*>(QString(), Qt::FindDirectChildrenOnly).count());

    // One made later still follows the list from then on.
    RemoveFromPortfolioDialog& remove = *_Tab->removeFromPortfolioDialog();
    EXPECT_EQ(entries, entriesOf(*remove.currentPortfolioComboBox));
    _Server->removePortfolio(third);
    deliver();
    EXPECT_EQ(-1, remove.currentPortfolioComboBox->findData(QString::fromStdString(third)));
}

TEST_F(PortfolioTabTest, PositionsFollowTheContentEvents)
{
    ASSERT_EQ(0, _Page.sharesInPortfolioTableWidget->rowCount());
    ASSERT_FALSE(buy(_First, "PTSTALFA", 10, 20.0f).empty());
    ASSERT_FALSE(buy(_Second, "PTSTBETA", 5, 8.0f).empty());
    deliver();
    auto& table = *_Page.sharesInPortfolioTableWidget;
    ASSERT_EQ(1, table.rowCount()) << "only the chosen portfolio's holdings";
    EXPECT_EQ("PTSTALFA", table.nameAt(0));
    EXPECT_EQ("10", table.item(0, 6)->text().toStdString());
    EXPECT_EQ(QString::fromUtf8("200,00 zł"), _Page.portfolioWorthLabel->text());

    choose(_Second);
    ASSERT_EQ(1, table.rowCount());
    EXPECT_EQ("PTSTBETA", table.nameAt(0));

    // A holding stored without an event shows with the next quotation event.
    _Server->addPortfolioOperation(std::make_shared<PortfolioOperation>(
                                       PortfolioOperation::Buy, _Second, "PTSTALFA", "PTA", 1.0f, 3, 0.0f, "",
                                       boost::gregorian::from_simple_string("2024-03-01"), "shrs"),
                                   false);
    EXPECT_EQ(1, table.rowCount());
    _Server->publishShareQuotationsChanged();
    _Server->publishSingleShareQuotationChanged("PTSTALFA", "PTA");
    deliver();
    QCoreApplication::processEvents();
    EXPECT_EQ(2, table.rowCount());

    // Turning to another sub-page reads the portfolio again.
    _Server->addPortfolioOperation(std::make_shared<PortfolioOperation>(
                                       PortfolioOperation::Buy, _Second, "PTSTBETA", "PTB", 1.0f, 4, 0.0f, "",
                                       boost::gregorian::from_simple_string("2024-03-02"), "shrs"),
                                   false);
    _Page.defaultPortfolioSummaryTabWidget->setCurrentIndex(1);
    EXPECT_EQ("9", table.item(table.nameAt(0) == "PTSTBETA" ? 0 : 1, 6)->text().toStdString());
}

TEST_F(PortfolioTabTest, CashSwitchIsStoredPerPortfolio)
{
    ASSERT_FALSE(switchCashOn("100").isEmpty());
    EXPECT_TRUE(_Server->getPortfolioUseCash(_First));
    EXPECT_FALSE(_Server->getPortfolioUseCash(_Second));
    EXPECT_EQ(QString::fromUtf8("100,00 zł"), _Page.freeCashLabel->text());
    EXPECT_TRUE(cashHistoryShown());
    choose(_Second);
    EXPECT_FALSE(_Page.turnOnCashSupportCheckBox->isChecked());
    EXPECT_FALSE(_Page.cashOperationsWidget->isEnabled());
    EXPECT_FALSE(cashHistoryShown());
    // Coming back to a portfolio that keeps cash asks for no payment again.
    choose(_First);
    EXPECT_FALSE(_Tab->cashOperationDialog()->isVisible());
    EXPECT_TRUE(_Page.turnOnCashSupportCheckBox->isChecked());
    EXPECT_TRUE(_Page.cashOperationsWidget->isEnabled());
    EXPECT_TRUE(cashHistoryShown());
    EXPECT_EQ(1, _Server->getCashOperations(_First)->size());
    _Page.turnOnCashSupportCheckBox->setChecked(false);
    EXPECT_FALSE(_Server->getPortfolioUseCash(_First));
    EXPECT_FALSE(cashHistoryShown());
    EXPECT_EQ(QString("-"), _Page.freeCashLabel->text());
}

TEST_F(PortfolioTabTest, SwitchingCashOnAsksForTheFirstPayment)
{
    // A portfolio with a buy: the first payment is dated no later than the first trade.
    ASSERT_FALSE(buy(_First, "PTSTALFA", 10, 20.0f, "2024-02-01").empty());
    deliver();
    bool initial = false;
    int type = -1;
    std::string portfolio;
    whenOpen<CashOperationDialog>([&](CashOperationDialog& dialog) {
        initial = dialog.initialPayment();
        type = dialog.operationType();
        portfolio = dialog.currentPortfolio();
        EXPECT_EQ(QString::fromUtf8("Dazorez - Początkowa wpłata"), dialog.windowTitle());
        EXPECT_EQ(QDate(2024, 2, 1), dialog.paymantDateEdit->date());
        dialog.valueLineEdit->setText("1250.50");
        dialog.okPushButton->click();
    });
    _Page.turnOnCashSupportCheckBox->setChecked(true);
    deliver();

    EXPECT_TRUE(initial);
    EXPECT_EQ(0, type);
    EXPECT_EQ(_First, portfolio);
    EXPECT_TRUE(_Boxes->boxes().empty());
    const DataTablePtr stored = _Server->getCashOperations(_First);
    ASSERT_EQ(1, stored->size());
    EXPECT_EQ("payment", (*stored->row(0))["type"]);
    EXPECT_EQ("2024-02-01", (*stored->row(0))["date"]);
    EXPECT_DOUBLE_EQ(1250.5, std::stod((*stored->row(0))["value"]));
    EXPECT_EQ("Początkowa wpłata.", (*stored->row(0))["description"]);
    EXPECT_TRUE(_Server->getPortfolioUseCash(_First));
    EXPECT_FALSE(_Server->getPortfolioUseCash(_Second));
    EXPECT_TRUE(_Page.turnOnCashSupportCheckBox->isChecked());
    EXPECT_TRUE(_Page.cashOperationsWidget->isEnabled());
    EXPECT_TRUE(cashHistoryShown());
    // The buy of 10 x 20, stored without commission, is paid from the cash: 1250.50 - 200.
    EXPECT_FLOAT_EQ(1050.5f, _Tab->cashBalance());
    EXPECT_EQ(QString::fromUtf8("1\u00a0050,50 zł"), _Page.freeCashLabel->text());
}

TEST_F(PortfolioTabTest, CancelledFirstPaymentLeavesCashOff)
{
    const QSignalSpy toggles(_Page.turnOnCashSupportCheckBox, &QCheckBox::toggled);
    EXPECT_EQ(QString::fromUtf8("Dazorez - Początkowa wpłata"), switchCashOn(nullptr));
    deliver();
    QCoreApplication::processEvents();

    // The switch went back without a second signal, so without a second dialog.
    EXPECT_EQ(1, toggles.count());
    EXPECT_FALSE(_Tab->cashOperationDialog()->isVisible());
    EXPECT_EQ(nullptr, QApplication::activeModalWidget());
    EXPECT_FALSE(_Page.turnOnCashSupportCheckBox->isChecked());
    EXPECT_FALSE(_Page.cashOperationsWidget->isEnabled());
    EXPECT_FALSE(_Page.paymentPushButton->isEnabled());
    EXPECT_FALSE(_Server->getPortfolioUseCash(_First));
    EXPECT_EQ(0, _Server->getCashOperations(_First)->size());
    EXPECT_FALSE(cashHistoryShown());
    EXPECT_EQ(QString("-"), _Page.freeCashLabel->text());
}

TEST_F(PortfolioTabTest, ChartButtonsDriveTheValueChart)
{
    const Charts::StockChart& chart = *_Page.portfolioChartWidget;
    _Page.portfolioZoomStepLineEdit->setText("5");
    struct Step
    {
        QPushButton* button;
        const char* userWidth; // typed before the click, for the U button
        int plotType;          // -1: not a chart-kind button
        int range;             // expected range after the click; 0: not a range change
    };
    const Step steps[] = {
        {_Page.portfolioTaCandlestickPlotPushButton, nullptr, 1, 0},
        {_Page.portfolioTaOhlcPlotPushButton, nullptr, 2, 0},
        {_Page.portfolioTaLinePlotPushButton, nullptr, 0, 0},
        {_Page.portfolioW4PushButton, nullptr, -1, 20},
        {_Page.portfolioExpandXAxisPushButton, nullptr, -1, 25},
        {_Page.portfolioExpandXAxisPushButton, nullptr, -1, 30},
        {_Page.portfolioContractXAxisPushButton, nullptr, -1, 25},
        {_Page.portfolioM3PushButton, nullptr, -1, 65},
        {_Page.portfolioM6PushButton, nullptr, -1, 130},
        {_Page.portfolioY1PushButton, nullptr, -1, 260},
        {_Page.portfolioY2PushButton, nullptr, -1, 520},
        {_Page.portfolioY3PushButton, nullptr, -1, 780},
        {_Page.portfolioY5PushButton, nullptr, -1, 1300},
        {_Page.portfolioAPushButton, nullptr, -1, -1},
        {_Page.portfolioUPushButton, "33", -1, 33},
        {_Page.portfolioW4PushButton, nullptr, -1, 20},
        {_Page.portfolioUPushButton, "bez liczby", -1, 20},
    };
    for (const Step& step : steps) {
        if (step.userWidth)
            _Page.portfolioUserScaleWidthLineEdit->setText(step.userWidth);
        step.button->click();
        const std::string name = step.button->objectName().toStdString();
        if (step.plotType >= 0)
            EXPECT_EQ(step.plotType, chart.getPlotType()) << name;
        if (step.range != 0)
            EXPECT_EQ(step.range, chart.getXAxisRange()) << name;
    }
}

TEST_F(PortfolioTabTest, BuyDialogStoresOneOperationWhenConfirmed)
{
    // 10:00 in Warsaw on 5 March 2024, whose close is stored.
    Clock::setUniversalTime(boost::posix_time::time_from_string("2024-03-05 09:00:00"));
    _Server->query(__LINE__, "DELETE FROM shares_eod_quotations WHERE idShare = "
                             "( SELECT id FROM shares WHERE name = 'PTSTALFA' );"
                             "INSERT INTO shares_eod_quotations( idShare, date, open, high, low, close, volume ) "
                             "SELECT id, '2024-03-05', 12, 13, 11, 12.34, 100 FROM shares WHERE name = 'PTSTALFA';");
    struct Case
    {
        bool fetchPrice;
        bool confirm;
        const char* typedPrice; // nullptr: keep what the dialog shows
        const char* shownPrice;
        std::vector<std::string> stored;
    };
    const Case cases[] = {
        {true, true, nullptr, "12,34", {"10|12.34"}},
        {false, true, "10,5", "", {"10|10.5"}},
        {true, false, nullptr, "12,34", {}},
    };
    for (const Case& c : cases) {
        const std::string portfolio = _Server->addPortfolio("Zakupy", "");
        deliver();
        _Page.updatePortfolioChartLabel->hide();
        QString shown;
        QString chosen;
        whenOpen<AddToPortfolioDialog>([&](AddToPortfolioDialog& dialog) {
            shown = dialog.priceLineEdit->text();
            chosen = dialog.sharesListWidget->currentItem() ? dialog.sharesListWidget->currentItem()->text() : "";
            EXPECT_EQ(portfolio, dialog.currentPortfolio());
            EXPECT_EQ(QDate(2024, 3, 5), dialog.operationDateEdit->date());
            if (c.typedPrice)
                dialog.priceLineEdit->setText(c.typedPrice);
            dialog.amountLineEdit->setText("10");
            (c.confirm ? dialog.okPushButton : dialog.cancelPushButton)->click();
        });
        std::vector<std::string> posted;
        _Server->setPostedEventObserver([&posted](const Vuz::Message& event) { posted.push_back(event.getTypeName()); });
        _Tab->showAddToPortfolioDialogFor(portfolio, "PTSTALFA", "PTA", "shrs", c.fetchPrice);
        _Server->setPostedEventObserver(nullptr);
        deliver();
        const DataTablePtr holding = _Server->computeAveragePrice("PTSTALFA", "PTA", portfolio, "shrs");
        EXPECT_EQ(c.confirm ? 1 : 0, holding->size());
        if (c.confirm)
            EXPECT_EQ("10", (*holding->row(0))["amount"]);
        EXPECT_EQ(c.confirm, std::count(posted.begin(), posted.end(), "EvtPortfolioContentChanged") == 1);
        EXPECT_EQ(c.shownPrice, shown.toStdString());
        EXPECT_EQ("PTSTALFA", chosen.toStdString());
        EXPECT_EQ(c.stored, operations(portfolio));
        EXPECT_EQ(c.confirm, !_Page.updatePortfolioChartLabel->isHidden());
        EXPECT_TRUE(ApplicationStatus::instance()->userActivity());
        _Server->removePortfolio(portfolio);
    }
}

TEST_F(PortfolioTabTest, TradeDialogRefusesIncompleteInput)
{
    ASSERT_FALSE(buy(_First, "PTSTALFA", 10, 20.0f).empty());
    deliver();
    struct Case
    {
        const char* price;
        const char* amount;
        const char* commission;
        const char* box;
    };
    const Case cases[] = {
        {"0", "5", "", "Podaj cenę większą od zera."},
        {"-3", "5", "", "Podaj cenę większą od zera."},
        {"", "5", "", "Podaj cenę większą od zera."},
        {"12", "0", "", "Podaj liczbę akcji (co najmniej 1)."},
        {"12", "2,5", "", "Podaj liczbę akcji (co najmniej 1)."},
        {"12", "5", "-1", "Podaj poprawną prowizję (0 lub więcej)."},
    };
    for (const Case& c : cases) {
        _Boxes->clear();
        bool stillOpen = false;
        whenOpen<RemoveFromPortfolioDialog>([&](RemoveFromPortfolioDialog& dialog) {
            dialog.priceLineEdit->setText(c.price);
            dialog.amountLineEdit->setText(c.amount);
            dialog.commissionLineEdit->setText(c.commission);
            dialog.okPushButton->click();
            stillOpen = dialog.isVisible();
            dialog.cancelPushButton->click();
        });
        _Tab->showRemoveFromPortfolioDialogFor(_First, "PTSTALFA", "PTA", "shrs", false);
        EXPECT_TRUE(stillOpen) << c.box;
        const std::vector<SystemMessageBoxContent> boxes = _Boxes->boxes();
        ASSERT_EQ(1u, boxes.size()) << c.box;
        EXPECT_EQ("Dazorez", boxes[0].title);
        EXPECT_EQ(c.box, boxes[0].text);
        EXPECT_EQ(std::vector<std::string>({"10|20.0"}), operations(_First)) << c.box;
    }
}

TEST_F(PortfolioTabTest, SaleLowersOrRemovesInstructionsItNoLongerCovers)
{
    struct Case
    {
        int sold;
        int stopLoss;
        int takeProfit;
        const char* stopLossAfter;
        const char* takeProfitAfter;
    };
    const Case cases[] = {
        {50, 100, 30, "50@15.0", "30@30.0"}, // the stop loss covered 100 of the 50 left
        {50, 40, 80, "40@15.0", "50@30.0"},
        {100, 100, 30, "", ""},               // nothing left: both go
        {20, 80, 80, "80@15.0", "80@30.0"},   // 80 left, both still covered
    };
    for (const Case& c : cases) {
        const std::string portfolio = _Server->addPortfolio("Sprzedaż", "");
        deliver();
        ASSERT_FALSE(buy(portfolio, "PTSTALFA", 100, 20.0f).empty());
        addOrder(true, portfolio, c.stopLoss, 15.0f);
        addOrder(false, portfolio, c.takeProfit, 30.0f);
        deliver();
        whenOpen<RemoveFromPortfolioDialog>([&](RemoveFromPortfolioDialog& dialog) {
            dialog.priceLineEdit->setText("25");
            dialog.amountLineEdit->setText(QString::number(c.sold));
            dialog.okPushButton->click();
        });
        _Tab->showRemoveFromPortfolioDialogFor(portfolio, "PTSTALFA", "PTA", "shrs", false);
        deliver();
        EXPECT_EQ(2u, operations(portfolio).size());
        EXPECT_EQ(c.stopLossAfter, order(true, portfolio)) << c.sold;
        EXPECT_EQ(c.takeProfitAfter, order(false, portfolio)) << c.sold;
        _Server->removePortfolio(portfolio);
    }
}

TEST_F(PortfolioTabTest, MoveToPortfolioTakesOperationsInstructionsAndAlerts)
{
    ASSERT_FALSE(buy(_First, "PTSTALFA", 100, 20.0f).empty());
    ASSERT_FALSE(buy(_First, "PTSTALFA", 20, 22.0f, "2024-03-04").empty());
    addOrder(true, _First, 100, 15.0f);
    addOrder(false, _First, 60, 30.0f);
    deliver();
    QString shown;
    whenOpen<MoveToPortfolioDialog>([&](MoveToPortfolioDialog& dialog) {
        shown = dialog.instrumentLabel->text();
        EXPECT_EQ(_First, dialog.fromComboBox->currentData().toString().toStdString());
        EXPECT_EQ(-1, dialog.toComboBox->findData(QString::fromStdString(_First))) << "not into itself";
        dialog.toComboBox->setCurrentIndex(dialog.toComboBox->findData(QString::fromStdString(_Second)));
        dialog.movePushButton->click();
    });
    _Tab->showMoveToPortfolioDialogFor("PTSTALFA", "PTA", "shrs");
    deliver();
    EXPECT_EQ("PTSTALFA (PTA)", shown.toStdString());
    EXPECT_EQ(std::vector<std::string>(), operations(_First));
    EXPECT_EQ(std::vector<std::string>({"100|20.0", "20|22.0"}), operations(_Second));
    EXPECT_EQ("", order(true, _First));
    EXPECT_EQ("100@15.0", order(true, _Second));
    EXPECT_EQ("60@30.0", order(false, _Second));
    const std::string alerts = "SELECT COUNT(*) AS n FROM alerts WHERE idPortfolio = ( SELECT id FROM portfolios WHERE name = ? );";
    EXPECT_EQ("2", (*_Server->query(__LINE__, alerts, {_Second})->row(0))["n"]);
    EXPECT_EQ("0", (*_Server->query(__LINE__, alerts, {_First})->row(0))["n"]);
    EXPECT_EQ(0, _Page.sharesInPortfolioTableWidget->rowCount());
}

TEST_F(PortfolioTabTest, ResetAsksThenEmptiesThatPortfolioOnly)
{
    const auto fill = [this](const std::string& portfolio) {
        ASSERT_FALSE(buy(portfolio, "PTSTALFA", 100, 20.0f).empty());
        addOrder(true, portfolio, 100, 15.0f);
        addOrder(false, portfolio, 100, 30.0f);
        _Server->addCashOperation(portfolio, 5000.0f, 0.0f, "payment", "2024-02-01", "", true);
    };
    fill(_First);
    fill(_Second);
    deliver();
    const auto contents = [this](const std::string& portfolio) {
        return std::to_string(operations(portfolio).size()) + "/" + order(true, portfolio) + "/"
               + order(false, portfolio) + "/" + std::to_string(_Server->getCashOperations(portfolio)->size());
    };
    struct Case
    {
        const char* argument; // "" the current portfolio (the first), "second" the other one
        bool yes;
        const char* firstAfter;
        const char* secondAfter;
        QMessageBox::StandardButton answer;
    };
    const Case cases[] = {
        {"", false, "1/100@15.0/100@30.0/1", "1/100@15.0/100@30.0/1", QMessageBox::No},
        {"second", true, "1/100@15.0/100@30.0/1", "0///0", QMessageBox::Yes},
        {"", true, "0///0", "0///0", QMessageBox::Yes},
    };
    for (const Case& c : cases) {
        _Boxes->clear();
        _Boxes->answerNext(c.yes);
        const bool second = std::string(c.argument) == "second";
        EXPECT_EQ(c.answer, _Tab->resetPortfolio(second ? _Second : std::string()));
        const std::vector<SystemMessageBoxContent> boxes = _Boxes->boxes();
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ("Dazorez", boxes[0].title);
        EXPECT_EQ(SystemMessageBoxContent::Buttons::YesNo, boxes[0].buttons);
        EXPECT_EQ(std::string("Czy na pewno zresetować portfel o nazwie \"") + (second ? "Portfel testowy B" : "Portfel testowy A")
                      + "\"?\nJeśli portfel zostanie zresetowany utracisz bezpowrotnie wszystkie dane o wykonanych "
                        "operacjach oraz umieszczone w portfelu stoplossty/take profity.",
                  boxes[0].text);
        EXPECT_EQ(c.firstAfter, contents(_First));
        EXPECT_EQ(c.secondAfter, contents(_Second));
    }
}

TEST_F(PortfolioTabTest, OpeningSlotsPrepareTheirDialogs)
{
    ASSERT_FALSE(switchCashOn("750").isEmpty());
    deliver();
    _Tab->refresh();
    ASSERT_FLOAT_EQ(750.0f, _Tab->cashBalance());

    // Dialogs that return at once: open, modal, for the page's portfolio.
    struct Modeless
    {
        QPushButton* button;
        PortfolioDialogFrame* dialog;
    };
    const Modeless modeless[] = {
        {_Page.addTakeProfitPushButton, _Tab->addTakeProfitDialog()},
        {_Page.removeTakeProfitPushButton, _Tab->removeTakeProfitDialog()},
        {_Page.addStopLossPushButton, _Tab->addStopLossDialog()},
        {_Page.removeStopLossPushButton, _Tab->removeStopLossDialog()},
    };
    for (const Modeless& m : modeless) {
        m.button->click();
        EXPECT_TRUE(m.dialog->isVisible()) << m.dialog->metaObject()->className();
        EXPECT_TRUE(m.dialog->isModal());
        EXPECT_EQ(_First, m.dialog->currentPortfolio());
        m.dialog->reject();
    }

    // Dialogs run modally: the slot returns when they are closed.
    struct Modal
    {
        QPushButton* button;
        PortfolioDialogFrame* dialog;
        int operationType; // the cash dialog only
        float availableCash;
    };
    const Modal modal[] = {
        {_Page.paymentPushButton, _Tab->cashOperationDialog(), 0, 0.0f},
        {_Page.payoutPushButton, _Tab->cashOperationDialog(), 1, 750.0f},
        {_Page.dividendPushButton, _Tab->dividendOperationDialog(), -1, 0.0f},
        {_Page.convertRIPushButton, _Tab->convertRightIssueDialog(), -1, 0.0f},
        {_Page.convertAllotmentCertPushButton, _Tab->convertAllotmentCertDialog(), -1, 0.0f},
    };
    _Tab->cashOperationDialog()->setAvailableCash(0.0f);
    for (const Modal& m : modal) {
        std::string portfolio = "<not opened>";
        whenOpen<PortfolioDialogFrame>([&](PortfolioDialogFrame& dialog) {
            EXPECT_EQ(m.dialog, &dialog);
            portfolio = dialog.currentPortfolio();
            dialog.reject();
        });
        m.button->click();
        EXPECT_EQ(_First, portfolio) << m.dialog->metaObject()->className();
        if (m.operationType >= 0) {
            EXPECT_EQ(m.operationType, _Tab->cashOperationDialog()->operationType());
            EXPECT_FALSE(_Tab->cashOperationDialog()->initialPayment());
            EXPECT_FLOAT_EQ(m.availableCash, _Tab->cashOperationDialog()->availableCash());
        }
    }

    // The import and export are the window's; the list editor returns while it is still open.
    _Page.importPortfolioPushButton->click();
    _Page.exportPortfolioPushButton->click();
    EXPECT_EQ(std::vector<std::string>({"import", "export"}), _WindowCalls);
    _Page.editPortfoliosListPushButton->click();
    EXPECT_TRUE(_Tab->portfoliosListEditor()->isVisible());
    EXPECT_TRUE(_Tab->portfoliosListEditor()->isModal());
    _Tab->portfoliosListEditor()->reject();
    EXPECT_TRUE(ApplicationStatus::instance()->userActivity());
}

TEST_F(PortfolioTabTest, QuickSearchNarrowsTheInstrumentList)
{
    _Server->query(__LINE__, "INSERT INTO shares( name, ticker ) SELECT n, t FROM ( SELECT 'PKSZUKAJ' AS n, 'PKS' AS t "
                             "UNION ALL SELECT 'PKNSZUKAJ', 'PKN' UNION ALL SELECT 'XSZUKAJ', 'XSZ' ) "
                             "WHERE NOT EXISTS( SELECT 1 FROM shares WHERE name = n );");
    const std::pair<const char*, const char*> held[] = {{"PKSZUKAJ", "PKS"}, {"PKNSZUKAJ", "PKN"}, {"XSZUKAJ", "XSZ"}};
    for (const auto& instrument : held)
        ASSERT_FALSE(_Server
                         ->addPortfolioOperation(
                             std::make_shared<PortfolioOperation>(PortfolioOperation::Buy, _First, instrument.first,
                                                                  instrument.second, 10.0f, 1, 0.0f, "",
                                                                  boost::gregorian::from_simple_string("2024-03-01"),
                                                                  "shrs"),
                             true)
                         .empty());
    deliver();
    RemoveFromPortfolioDialog& dialog = *_Tab->removeFromPortfolioDialog();
    dialog.selectPortfolio(_Second);
    dialog.selectPortfolio(_First);
    ASSERT_EQ(3, dialog.sharesListWidget->count()); // ordered by name: PKNSZUKAJ, PKSZUKAJ, XSZUKAJ
    struct Case
    {
        const char* typed;
        const char* visible; // the items left visible, "|"-joined
        int currentRow;
    };
    const Case cases[] = {
        {"pk", "PKNSZUKAJ|PKSZUKAJ", 0},
        {"pks", "PKSZUKAJ", 1},
        {"XSZUKAJ", "XSZUKAJ", 0}, // the whole name: kept visible, but row 0 is made current
        {"(", "PKNSZUKAJ|PKSZUKAJ|XSZUKAJ", 0},
        {"", "PKNSZUKAJ|PKSZUKAJ|XSZUKAJ", 0},
        {"q", "", 0},
    };
    for (const Case& c : cases) {
        dialog.quickSearchTextLineEdit->setText(c.typed);
        QStringList visible;
        for (int i = 0; i < dialog.sharesListWidget->count(); ++i)
            if (!dialog.sharesListWidget->item(i)->isHidden())
                visible << dialog.sharesListWidget->item(i)->text();
        EXPECT_EQ(QString(c.visible), visible.join('|')) << c.typed;
        EXPECT_EQ(c.currentRow, dialog.sharesListWidget->currentRow()) << c.typed;
    }
    // With every item hidden nothing is chosen, although a hidden item is current.
    _Boxes->clear();
    dialog.priceLineEdit->setText("10");
    dialog.amountLineEdit->setText("1");
    dialog.store();
    ASSERT_EQ(1u, _Boxes->boxes().size());
    EXPECT_EQ("Nie wybrano żadnej spółki.", _Boxes->boxes()[0].text);
    EXPECT_EQ(3, _Server->getPortfolioOperationCount(_First));
}

TEST_F(PortfolioTabTest, PicturesOfThePageAndItsDialogs)
{
    ASSERT_FALSE(buy(_First, "PTSTALFA", 100, 20.0f).empty());
    ASSERT_FALSE(buy(_First, "PTSTBETA", 250, 8.4f, "2024-02-12").empty());
    _Server->query(__LINE__, "DELETE FROM shares_intraday_quotations WHERE idShare IN "
                             "( SELECT id FROM shares WHERE name IN ( 'PTSTALFA', 'PTSTBETA' ) );"
                             "INSERT INTO shares_intraday_quotations( idShare, current_price, net_change, "
                             "percentage_change, date, time ) SELECT id, CASE name WHEN 'PTSTALFA' THEN 23.5 ELSE 7.9 END, "
                             "0, CASE name WHEN 'PTSTALFA' THEN 1.25 ELSE -0.63 END, '2024-03-05', '12:00:00' "
                             "FROM shares WHERE name IN ( 'PTSTALFA', 'PTSTBETA' );");
    addOrder(true, _First, 100, 18.0f);
    deliver();
    _Tab->resize(1180, 760);
    _Tab->show();
    QApplication::processEvents();
    ASSERT_EQ(2, _Page.sharesInPortfolioTableWidget->rowCount());
    // 100 x 23.50 + 250 x 7.90 now, 100 x 20 + 250 x 8.40 paid. Before tax, less the sale commission
    // of 0.39% (at least 5 zł), rows to the grosz: 350 - 9.165 = 340.83 and -125 - 7.7025 = -132.70;
    // after 19% tax on the gain: 340.835 x 0.81 = 276.08, the loss untaxed.
    EXPECT_EQ(QString::fromUtf8("4\u00a0325,00 zł"), _Page.portfolioPriceWorthLabel->text());
    EXPECT_EQ(QString::fromUtf8("4\u00a0100,00 zł"), _Page.portfolioWorthLabel->text());
    EXPECT_EQ(QString::fromUtf8("208,13 zł / 143,38 zł"), _Page.portfolioProfitLabel->text());
    saveScreenshot(*_Tab, "PortfolioPage");

    whenOpen<AddToPortfolioDialog>([](AddToPortfolioDialog& dialog) {
        dialog.amountLineEdit->setText("50");
        saveScreenshot(dialog, "AddToPortfolioDialog");
        dialog.reject();
    });
    _Tab->showAddToPortfolioDialogFor(_First, "PTSTBETA", "PTB", "shrs", false);
    whenOpen<RemoveFromPortfolioDialog>([](RemoveFromPortfolioDialog& dialog) {
        dialog.priceLineEdit->setText("23,50");
        saveScreenshot(dialog, "RemoveFromPortfolioDialog");
        dialog.reject();
    });
    _Tab->showRemoveFromPortfolioDialogFor(_First, "PTSTALFA", "PTA", "shrs", false);
    whenOpen<MoveToPortfolioDialog>([](MoveToPortfolioDialog& dialog) {
        saveScreenshot(dialog, "MoveToPortfolioDialog");
        dialog.reject();
    });
    _Tab->showMoveToPortfolioDialogFor("PTSTALFA", "PTA", "shrs");
    _Tab->editPortfoliosListDialog();
    QApplication::processEvents();
    saveScreenshot(*_Tab->portfoliosListEditor(), "EditPortfoliosListDialog");
    _Tab->portfoliosListEditor()->reject();
    EditSetsListDialog sets;
    sets.show();
    QApplication::processEvents();
    saveScreenshot(sets, "EditSetsListDialog");
}

// The window manager keeps a dialog above the window it belongs to: the list of portfolios opened
// from the import dialog belongs to that dialog while it is shown (else the main window was lifted
// over the import), and to the main window when opened from it; the import and export dialogs
// belong to the main window.
TEST_F(PortfolioTabTest, ADialogOpenedFromAnotherBelongsToItsOpener)
{
    _Window->show();
    EditPortfoliosListDialog& editor = *_Tab->portfoliosListEditor();
    {
        QDialog opener(_Window);
        opener.open();
        QApplication::processEvents();
        _Tab->editPortfoliosListDialog();
        ASSERT_TRUE(editor.windowHandle());
        EXPECT_EQ(opener.windowHandle(), editor.windowHandle()->transientParent());
        editor.reject();
        opener.reject();
    }
    _Tab->editPortfoliosListDialog();
    EXPECT_EQ(_Window->windowHandle(), editor.windowHandle()->transientParent());
    editor.reject();

    const PortfolioWindowHooks kept = portfolioWindowHooks();
    PortfolioWindowHooks plain = kept;
    plain.runImportPortfolioDialog = nullptr;
    plain.runExportPortfolioDialog = nullptr;
    setPortfolioWindowHooks(plain);
    std::vector<QWidget*> parents;
    whenOpen<ImportPortfolioDialog>([&parents](ImportPortfolioDialog& dialog) {
        parents.push_back(dialog.parentWidget());
        dialog.reject();
    });
    _Tab->showImportPortfolioDialog();
    whenOpen<ExportPortfolioDialog>([&parents](ExportPortfolioDialog& dialog) {
        parents.push_back(dialog.parentWidget());
        dialog.reject();
    });
    _Tab->showExportPortfolioDialog();
    setPortfolioWindowHooks(kept);
    EXPECT_EQ(std::vector<QWidget*>({_Window, _Window}), parents);
}

} // namespace

namespace {

// Under a real display a picture of the whole screen too: the command named by
// DZ_ROOT_SCREENSHOT_COMMAND gets the picture's name.
void screenPicture(QWidget& dialog, const QString& name)
{
    QApplication::processEvents();
    saveScreenshot(dialog, name);
    const QString command = QString::fromLocal8Bit(qgetenv("DZ_ROOT_SCREENSHOT_COMMAND"));
    if (!command.isEmpty())
        QProcess::execute("/bin/sh", {"-c", command + " " + name});
}

} // namespace

TEST_F(PortfolioTabTest, EveryPortfolioDialogOpensFromItsButtonForAPicture)
{
    _Server->query(__LINE__, "INSERT INTO shares( name, ticker ) SELECT 'PTST-PDA', 'PTD' "
                             "WHERE NOT EXISTS( SELECT 1 FROM shares WHERE name = 'PTST-PDA' );"
                             "INSERT INTO shares( name, ticker ) SELECT 'PTST-PP', 'PTP' "
                             "WHERE NOT EXISTS( SELECT 1 FROM shares WHERE name = 'PTST-PP' );");
    ASSERT_FALSE(buy(_First, "PTSTALFA", 100, 20.0f, "2024-02-01").empty());
    ASSERT_FALSE(buy(_First, "PTSTBETA", 250, 8.4f, "2024-02-12").empty());
    for (const char* name : {"PTST-PDA", "PTST-PP"})
        ASSERT_FALSE(_Server
                         ->addPortfolioOperation(std::make_shared<PortfolioOperation>(
                                                     PortfolioOperation::Buy, _First, name,
                                                     name == std::string("PTST-PDA") ? "PTD" : "PTP", 1.5f, 40, 0.0f,
                                                     "", boost::gregorian::from_simple_string("2024-02-20"), "shrs"),
                                                 true)
                         .empty());
    addOrder(false, _First, 100, 24.5f);
    addOrder(true, _First, 100, 18.0f);
    QString initialTitle;
    whenOpen<CashOperationDialog>([&initialTitle](CashOperationDialog& dialog) {
        initialTitle = dialog.windowTitle();
        dialog.valueLineEdit->setText("10000");
        screenPicture(dialog, "CashOperationDialog-initial");
        dialog.okPushButton->click();
    });
    _Page.turnOnCashSupportCheckBox->setChecked(true);
    EXPECT_EQ(QString::fromUtf8("Dazorez - Początkowa wpłata"), initialTitle);
    EXPECT_TRUE(_Server->getPortfolioUseCash(_First));
    deliver();

    struct Modeless
    {
        QPushButton* button;
        PortfolioDialogFrame* dialog;
        const char* title;
    };
    const Modeless modeless[] = {
        {_Page.addTakeProfitPushButton, _Tab->addTakeProfitDialog(), "Dazorez - Dodaj take profit"},
        {_Page.removeTakeProfitPushButton, _Tab->removeTakeProfitDialog(), "Dazorez - Usuń take profit"},
        {_Page.addStopLossPushButton, _Tab->addStopLossDialog(), "Dazorez - Dodaj stop loss"},
        {_Page.removeStopLossPushButton, _Tab->removeStopLossDialog(), "Dazorez - Usuń stop loss"},
    };
    for (const Modeless& m : modeless) {
        m.button->click();
        ASSERT_TRUE(m.dialog->isVisible()) << m.title;
        EXPECT_EQ(QString::fromUtf8(m.title), m.dialog->windowTitle());
        screenPicture(*m.dialog, QString::fromLatin1(m.dialog->metaObject()->className()).remove("Dazorez::"));
        m.dialog->reject();
    }

    struct Modal
    {
        QPushButton* button;
        const char* title;
        const char* picture;
    };
    const Modal modal[] = {
        {_Page.paymentPushButton, "Dazorez - Wpłata", "CashOperationDialog-payment"},
        {_Page.payoutPushButton, "Dazorez - Wypłata", "CashOperationDialog-payout"},
        {_Page.dividendPushButton, "Dazorez - Dywidenda", "DividendOperationDialog"},
        {_Page.convertRIPushButton, "Dazorez - Konwertuj Prawa Poboru", "ConvertRightIssueDialog"},
        {_Page.convertAllotmentCertPushButton, "Dazorez - Konwertuj Prawa Do Akcji", "ConvertAllotmentCertDialog"},
    };
    for (const Modal& m : modal) {
        QString title;
        whenOpen<PortfolioDialogFrame>([&](PortfolioDialogFrame& dialog) {
            title = dialog.windowTitle();
            screenPicture(dialog, m.picture);
            dialog.reject();
        });
        m.button->click();
        EXPECT_EQ(QString::fromUtf8(m.title), title);
    }
    for (const SystemMessageBoxContent& box : _Boxes->boxes())
        ADD_FAILURE() << box.text;
}

// The value labels show the chosen portfolio's figures: zeros for an empty one, and after a buy
// and a sell the worth, the expected and realised profit, the day's change and the returns.
// 100 bought at 43.34 (commission 16.90), 40 of them sold at 45.00 (7.02), a take profit at 48 and
// a stop loss at 40 on the 60 left, then a split 1 : 2, worked by hand: the 60 keep 60/100 of the
// commission (10.14) and become 120 at 21.67, bought for 2,600.40; the sale realised
// 1800.00 - 1733.60 - 6.76 - 7.02 = 52.62; the instructions cover 120 at 24.00 and 20.00. With the
// sale cancelled, all 100 become 200 at 21.67 for 4,334.00 with all of the 16.90.
TEST_F(PortfolioTabTest, SplitAfterAPartialSaleAndThatSaleCancelledShowTheHandWorkedFigures)
{
    const auto trade = [this](int type, int amount, float price, float commission, const char* date) {
        return _Server->addPortfolioOperation(
            std::make_shared<PortfolioOperation>(type, _First, "PTSTALFA", "PTA", price, amount, commission, "",
                                                 boost::gregorian::from_simple_string(date), "shrs"),
            true);
    };
    ASSERT_FALSE(trade(PortfolioOperation::Buy, 100, 43.34f, 16.90f, "2024-03-01").empty());
    const std::string sale = trade(PortfolioOperation::Sell, 40, 45.0f, 7.02f, "2024-03-01");
    ASSERT_FALSE(sale.empty());
    addOrder(false, _First, 60, 48.0f);
    addOrder(true, _First, 60, 40.0f);
    _Server->addPortfolioOperation(
        std::make_shared<PortfolioOperation>(PortfolioOperation::Split, _First, "PTSTALFA", "PTA", 2,
                                             boost::gregorian::from_simple_string("2024-03-04"), "shrs"),
        true);
    deliver();
    _Tab->resize(1280, 760);
    _Tab->show();

    // Purchase value, units, average price and commission of the one holding.
    const auto holding = [this] {
        const QTableWidget& table = *_Page.sharesInPortfolioTableWidget;
        std::string line;
        for (int column : {5, 6, 7, 8})
            line +=
                (line.empty() ? "" : "|") + (table.item(0, column) ? table.item(0, column)->text().toStdString() : "");
        return table.rowCount() == 1 ? line : "rows: " + std::to_string(table.rowCount());
    };
    // Limit and units of the one instruction of a table.
    const auto instruction = [](const QTableWidget& table) {
        if (table.rowCount() != 1)
            return "rows: " + std::to_string(table.rowCount());
        return table.item(0, 2)->text().toStdString() + "|" + table.item(0, 3)->text().toStdString();
    };
    QTabWidget& pages = *_Page.defaultPortfolioSummaryTabWidget;
    pages.setCurrentIndex(0);
    EXPECT_EQ("2\u00a0600,40|120|21,67|10,14", holding());
    EXPECT_EQ("52,62 zł", _Page.transactionProfitLabel->text().toStdString());
    screenPicture(*_Tab, "PortfolioPage-afterSplit");
    for (QWidget* tab : {_Page.takeProfitTab, _Page.stopLossTab}) {
        pages.setCurrentWidget(tab);
        screenPicture(*_Tab, "PortfolioPage-afterSplit-" + tab->objectName());
    }
    EXPECT_EQ("24,00|120", instruction(*_Page.takeProfitTableWidget));
    EXPECT_EQ("20,00|120", instruction(*_Page.stopLossTableWidget));

    _Server->cancelPortfolioOperation(_First, sale, true);
    deliver();
    pages.setCurrentIndex(0);
    EXPECT_EQ("4\u00a0334,00|200|21,67|16,90", holding());
    EXPECT_TRUE(_Boxes->boxes().empty());
    screenPicture(*_Tab, "PortfolioPage-afterCancel");
    _Tab->hide();
}

TEST_F(PortfolioTabTest, ValueLabelsShowTheChosenPortfoliosFigures)
{
    QLabel* const values[] = {_Page.portfolioDayChangeLabel, _Page.portfolioPriceWorthLabel,
                              _Page.portfolioWorthLabel,     _Page.portfolioProfitLabel,
                              _Page.portfolioTotalProfitLabel, _Page.expectedRoeLabel,
                              _Page.roeLabel,                _Page.freeCashLabel,
                              _Page.operationsProfitLabel};
    const auto shown = [&values] {
        std::vector<std::string> texts;
        for (QLabel* label : values)
            texts.push_back(label->text().toStdString());
        return texts;
    };
    EXPECT_EQ((std::vector<std::string>{"0,00 zł / 0,00 zł", "0,00 zł", "0,00 zł", "0,00 zł / 0,00 zł", "0,00 zł",
                                        "0,00% / 0,00%", "0,00% / 0,00%", "-", "0,00 zł"}),
              shown());

    _Server->query(__LINE__, "DELETE FROM shares_intraday_quotations WHERE idShare IN "
                             "( SELECT id FROM shares WHERE name = 'PTSTALFA' );"
                             "INSERT INTO shares_intraday_quotations( idShare, current_price, net_change, "
                             "percentage_change, date, time ) SELECT id, 23.5, 0.29, 1.25, '2024-03-05', '12:00:00' "
                             "FROM shares WHERE name = 'PTSTALFA';");
    ASSERT_FALSE(buy(_First, "PTSTALFA", 100, 20.0f).empty());
    deliver();
    // 100 x 23.50 now against 100 x 20 paid; the sale's commission of 0.39% is 9.165, so 340.83
    // before tax and 340.835 x 0.81 = 276.08 after. Up 0.29 today on shares held from before:
    // 100 x 0.29 = 29.00, 23.49 after tax (not 29.01 from the rounded 1.25%). Returns on the 2000
    // paid: 17.04% and 13.80%.
    EXPECT_EQ((std::vector<std::string>{"29,00 zł / 23,49 zł", "2\u00a0350,00 zł", "2\u00a0000,00 zł",
                                        "340,83 zł / 276,08 zł", "340,83 zł", "17,04% / 13,80%", "17,04% / 13,80%",
                                        "-", "0,00 zł"}),
              shown());

    ASSERT_FALSE(_Server
                     ->addPortfolioOperation(std::make_shared<PortfolioOperation>(
                                                 PortfolioOperation::Sell, _First, "PTSTALFA", "PTA", 25.0f, 40, 0.0f,
                                                 "", boost::gregorian::from_simple_string("2024-03-04"), "shrs"),
                                             true)
                     .empty());
    deliver();
    // The sale, booked without a commission, realised 40 x 5 = 200, 162 after tax. The 60 left:
    // 1410 now, 1200 paid, 210 less the coming sale's 5.499 commission = 204.50 and 165.65 after
    // tax; today 60 x 0.29 = 17.40, 14.09 after tax. Returns on 1200: 204.50 -> 17.04%,
    // 165.65 -> 13.80%; with the sale 404.50 -> 33.71% and 327.65 -> 27.30%.
    EXPECT_EQ((std::vector<std::string>{"17,40 zł / 14,09 zł", "1\u00a0410,00 zł", "1\u00a0200,00 zł",
                                        "204,50 zł / 165,65 zł", "404,50 zł", "17,04% / 13,80%", "33,71% / 27,30%",
                                        "-", "200,00 zł"}),
              shown());

    // The other portfolio is empty.
    choose(_Second);
    EXPECT_EQ("0,00 zł", _Page.portfolioTotalProfitLabel->text().toStdString());
    EXPECT_EQ("0,00% / 0,00%", _Page.roeLabel->text().toStdString());
}

namespace {

// A portfolio of two buys, a sale, a split and cash operations, with sessions of both shares,
// worked by hand:
//   2024-01-02 payment 2000 ("Start")
//   2024-01-10 buy PTSTALFA 100 at 10.00, commission 5
//   2024-02-05 buy PTSTBETA 50 at 20.00, commission 5
//   2024-02-20 sell PTSTALFA 40 at 12.00, commission 3 (realises 40 x 12 - 400 - 2 - 3 = 75, the
//              40 sold carrying 40/100 of the buy's commission)
//   2024-03-01 split of PTSTALFA 1 : 2: the 60 still held become 120 at 5.00, a row of their own
//              dated like the buy with their 3.00 of the commission; the buy keeps the 40 sold
//              and 2.00
//   2024-03-15 dividend 100 with 19% tax
class PortfolioHistoryTest : public PortfolioTabTest
{
protected:
    void SetUp() override
    {
        PortfolioTabTest::SetUp();
        clearSessions();
        trade(PortfolioOperation::Buy, "PTSTALFA", 100, 10.0f, 5.0f, "2024-01-10");
        trade(PortfolioOperation::Buy, "PTSTBETA", 50, 20.0f, 5.0f, "2024-02-05");
        trade(PortfolioOperation::Sell, "PTSTALFA", 40, 12.0f, 3.0f, "2024-02-20");
        _Server->addPortfolioOperation(std::make_shared<PortfolioOperation>(
                                           PortfolioOperation::Split, _First, "PTSTALFA", "PTA", 2,
                                           boost::gregorian::from_simple_string("2024-03-01"), "shrs"),
                                       true);
        _Server->setPortfolioUseCash(_First, true);
        _Server->addCashOperation(_First, 2000.0f, 0.0f, "payment", "2024-01-02", "Start", true);
        _Server->addCashOperation(_First, 100.0f, 19.0f, "dividend", "2024-03-15", "Dywidenda PTSTBETA", true);
        deliver();
        // Chosen again, so that the page reads the cash switch.
        choose(_Second);
        choose(_First);
        deliver();
    }
    void TearDown() override
    {
        clearSessions();
        PortfolioTabTest::TearDown();
    }

    std::string trade(int type, const char* name, int amount, float price, float commission, const char* date,
                      const std::string& portfolio = std::string())
    {
        return _Server->addPortfolioOperation(
            std::make_shared<PortfolioOperation>(type, portfolio.empty() ? _First : portfolio, name,
                                                 std::string(name) == "PTSTALFA" ? "PTA" : "PTB", price, amount,
                                                 commission, "", boost::gregorian::from_simple_string(date), "shrs"),
            true);
    }

    void session(const char* name, const char* date, const char* close)
    {
        _Server->query(__LINE__, std::string("INSERT INTO shares_eod_quotations( idShare, date, open, high, low, "
                                             "close, volume ) SELECT id, '") + date + "', " + close + ", " + close
                                     + ", " + close + ", " + close + ", 100 FROM shares WHERE name = '" + name + "';");
    }

    void clearSessions()
    {
        for (const char* table : {"shares_eod_quotations", "shares_intraday_quotations"})
            _Server->query(__LINE__, std::string("DELETE FROM ") + table
                                         + " WHERE idShare IN ( SELECT id FROM shares WHERE name IN "
                                           "( 'PTSTALFA', 'PTSTBETA' ) );");
    }

    static std::vector<std::string> rows(const QTableWidget& table)
    {
        std::vector<std::string> result;
        for (int r = 0; r < table.rowCount(); ++r) {
            std::string line;
            for (int c = 0; c < table.columnCount(); ++c)
                line += (c ? "|" : "") + (table.item(r, c) ? table.item(r, c)->text().toStdString() : "<none>");
            result.push_back(line);
        }
        return result;
    }

    std::vector<std::string> turnoverFigures() const
    {
        std::vector<std::string> texts;
        for (const QLabel* label :
             {_Page.totalTurnoverForRangeLabel, _Page.buyTurnoverForRangeLabel, _Page.sellTurnoverForRangeLabel,
              _Page.totalCommissionForRangeLabel, _Page.buyCommissionForRangeLabel,
              _Page.sellCommissionForRangeLabel, _Page.percentOfProfitCommissionForRangeLabel,
              _Page.totalTaxForRangeLabel})
            texts.push_back(label->text().toStdString());
        return texts;
    }

    void noPlaceholderShown() const
    {
        for (const QLabel* label : _Tab->findChildren<QLabel*>())
            if (label->isVisible())
                EXPECT_NE("TextLabel", label->text().toStdString()) << label->objectName().toStdString();
    }

    static QStringList entries(const QComboBox& combo)
    {
        QStringList texts;
        for (int i = 0; i < combo.count(); ++i)
            texts << combo.itemText(i);
        return texts;
    }
};

} // namespace

TEST_F(PortfolioHistoryTest, HistoriesListThePortfolioNewestFirst)
{
    EXPECT_EQ((std::vector<std::string>{
                  "PTSTALFA|PTA|Sprzedaż|12,00|40|480,00|3,00|2024-02-20",
                  "PTSTBETA|PTB|Kupno|20,00|50|1\u00a0000,00|5,00|2024-02-05",
                  "PTSTALFA|PTA|Kupno|5,00|120|600,00|3,00|2024-01-10",
                  "PTSTALFA|PTA|Kupno|10,00|40|400,00|2,00|2024-01-10",
              }),
              rows(*_Page.portfolioTransactionsTableWidget));
    // The sale's 75 realised; 480 + 1000 + 600 + 400 traded; 3 + 5 + 3 + 2 paid.
    EXPECT_EQ("75,00 zł", _Page.transactionProfitLabel->text().toStdString());
    EXPECT_EQ("2\u00a0480,00 zł", _Page.transactionTurnoverLabel->text().toStdString());
    EXPECT_EQ("13,00 zł", _Page.transactionCommissionLabel->text().toStdString());

    EXPECT_EQ((std::vector<std::string>{
                  "2024-03-15|Dywidenda|100,00 zł – Dywidenda PTSTBETA",
                  "2024-03-01|Podział|PTSTALFA: 60 szt. → 120 szt.",
                  "2024-02-20|Sprzedaż|PTSTALFA: 40 szt. po 12,00 zł, prowizja 3,00 zł",
                  "2024-02-05|Kupno|PTSTBETA: 50 szt. po 20,00 zł, prowizja 5,00 zł",
                  "2024-01-10|Kupno|PTSTALFA: 120 szt. po 5,00 zł, prowizja 3,00 zł",
                  "2024-01-10|Kupno|PTSTALFA: 40 szt. po 10,00 zł, prowizja 2,00 zł",
                  "2024-01-02|Wpłata|2\u00a0000,00 zł – Start",
              }),
              rows(*_Page.portfolioOperationsTableWidget));

    const QTabWidget& pages = *_Page.defaultPortfolioSummaryTabWidget;
    ASSERT_GE(pages.indexOf(_Page.cashOperationsLogTab), 0) << "the portfolio keeps cash";
    EXPECT_EQ((std::vector<std::string>{
                  "2024-03-15|Dywidenda|100,00|19,00|Dywidenda PTSTBETA",
                  "2024-01-02|Wpłata|2\u00a0000,00|0,00|Start",
              }),
              rows(*_Page.cashOperationsTableWidget));

    // The name filter narrows the transactions and their summary; the ticker matches too.
    _Page.transactionFilterNameLineEdit->setText("ptb");
    EXPECT_EQ((std::vector<std::string>{"PTSTBETA|PTB|Kupno|20,00|50|1\u00a0000,00|5,00|2024-02-05"}),
              rows(*_Page.portfolioTransactionsTableWidget));
    EXPECT_EQ("0,00 zł", _Page.transactionProfitLabel->text().toStdString());
    EXPECT_EQ("1\u00a0000,00 zł", _Page.transactionTurnoverLabel->text().toStdString());
    _Page.transactionFilterNameLineEdit->clear();

    // Sorted by a column the rows follow it; numbers by value, not by their text.
    _Page.portfolioTransactionsTableWidget->sortByColumn(5, Qt::AscendingOrder);
    EXPECT_EQ("400,00", _Page.portfolioTransactionsTableWidget->item(0, 5)->text().toStdString());
    EXPECT_EQ("1\u00a0000,00", _Page.portfolioTransactionsTableWidget->item(3, 5)->text().toStdString());

    // Another portfolio has nothing; a new operation refills the chosen one's histories.
    choose(_Second);
    EXPECT_EQ(0, _Page.portfolioTransactionsTableWidget->rowCount());
    EXPECT_EQ(0, _Page.portfolioOperationsTableWidget->rowCount());
    EXPECT_EQ("0,00 zł", _Page.transactionTurnoverLabel->text().toStdString());
    trade(PortfolioOperation::Buy, "PTSTBETA", 7, 3.0f, 1.0f, "2024-04-02", _Second);
    deliver();
    EXPECT_EQ((std::vector<std::string>{"2024-04-02|Kupno|PTSTBETA: 7 szt. po 3,00 zł, prowizja 1,00 zł"}),
              rows(*_Page.portfolioOperationsTableWidget));
    for (const QTableWidget* table : {_Page.portfolioTransactionsTableWidget, _Page.portfolioOperationsTableWidget,
                                      _Page.cashOperationsTableWidget})
        for (int c = 0; c < table->columnCount(); ++c)
            EXPECT_FALSE(table->horizontalHeaderItem(c)->text().isEmpty());
}

// Pictures of every page of the tab, and of every page of the results box, at the window's size.
TEST_F(PortfolioHistoryTest, EveryPageShowsThePortfolioForAPicture)
{
    _Server->query(__LINE__, "INSERT INTO shares_intraday_quotations( idShare, current_price, net_change, "
                             "percentage_change, date, time ) SELECT id, 6.4, -0.1, -1.54, '2024-03-05', '12:00:00' "
                             "FROM shares WHERE name = 'PTSTALFA';");
    addOrder(true, _First, 120, 5.5f);
    addOrder(false, _First, 120, 8.0f);
    deliver();
    _Tab->resize(1280, 760);
    _Tab->show();
    QTabWidget& pages = *_Page.defaultPortfolioSummaryTabWidget;
    QTabWidget& results = *_Page.portfolioValuationStatsTabWidget;
    for (int i = 0; i < pages.count(); ++i) {
        pages.setCurrentIndex(i);
        if (pages.currentWidget() == _Page.portfolioChartsTab)
            _Page.refreshPortfolioChartPushButton->click();
        screenPicture(*_Tab, "PortfolioPage-" + pages.currentWidget()->objectName());
        noPlaceholderShown();
    }
    pages.setCurrentIndex(0);
    for (int i = 0; i < results.count(); ++i) {
        results.setCurrentIndex(i);
        screenPicture(*_Tab, "PortfolioPage-results-" + results.currentWidget()->objectName());
        noPlaceholderShown();
    }
    _Tab->hide();
}

TEST_F(PortfolioHistoryTest, TurnoverCommissionsAndTaxOfTheChosenPeriod)
{
    EXPECT_EQ(QStringList({"2024"}), entries(*_Page.portfolioTurnoverRangeYearComboBox));
    // January (buy, payment), February (buy, sale), March (dividend).
    EXPECT_EQ(QStringList({"Cały rok", "Styczeń", "Luty", "Marzec"}), entries(*_Page.portfolioTurnoverRangeMonthComboBox));

    // The whole year: bought 400 + 600 + 1000, sold 480; commissions 2 + 3 + 5 and 3. Realised
    // 75 on the sale and 100 of dividend: 175, of which the commissions are 13 / 175 = 7.43%.
    // Tax: 19% of the sale's 75 (14.25) and the dividend's 19 taken at source.
    EXPECT_EQ((std::vector<std::string>{"2\u00a0480,00 zł", "2\u00a0000,00 zł", "480,00 zł", "13,00 zł", "10,00 zł",
                                        "3,00 zł", "7,43% (175,00 zł)", "33,25 zł"}),
              turnoverFigures());

    // February: the buy of PTSTBETA and the sale only; 8 / 75 = 10.67%.
    _Page.portfolioTurnoverRangeMonthComboBox->setCurrentIndex(2);
    EXPECT_EQ((std::vector<std::string>{"1\u00a0480,00 zł", "1\u00a0000,00 zł", "480,00 zł", "8,00 zł", "5,00 zł",
                                        "3,00 zł", "10,67% (75,00 zł)", "14,25 zł"}),
              turnoverFigures());

    // January: bought only, nothing realised, so no share of a profit and no tax.
    _Page.portfolioTurnoverRangeMonthComboBox->setCurrentIndex(1);
    EXPECT_EQ((std::vector<std::string>{"1\u00a0000,00 zł", "1\u00a0000,00 zł", "0,00 zł", "5,00 zł", "5,00 zł",
                                        "0,00 zł", "- (0,00 zł)", "0,00 zł"}),
              turnoverFigures());

    // A sale at a loss in a later year: no tax on it.
    trade(PortfolioOperation::Sell, "PTSTBETA", 50, 15.0f, 2.0f, "2025-01-07");
    deliver();
    EXPECT_EQ(QStringList({"2025", "2024"}), entries(*_Page.portfolioTurnoverRangeYearComboBox));
    EXPECT_EQ("2024", _Page.portfolioTurnoverRangeYearComboBox->currentText().toStdString()) << "the choice stays";
    _Page.portfolioTurnoverRangeYearComboBox->setCurrentIndex(0);
    EXPECT_EQ(QStringList({"Cały rok", "Styczeń"}), entries(*_Page.portfolioTurnoverRangeMonthComboBox));
    // 750 - 1000 - 5 - 2 = -257.
    EXPECT_EQ((std::vector<std::string>{"750,00 zł", "0,00 zł", "750,00 zł", "2,00 zł", "0,00 zł", "2,00 zł",
                                        "- (-257,00 zł)", "0,00 zł"}),
              turnoverFigures());

    // An empty portfolio: this year, zeros everywhere.
    Clock::setUniversalTime(boost::posix_time::time_from_string("2026-06-01 10:00:00"));
    choose(_Second);
    EXPECT_EQ(QStringList({"2026"}), entries(*_Page.portfolioTurnoverRangeYearComboBox));
    EXPECT_EQ((std::vector<std::string>{"0,00 zł", "0,00 zł", "0,00 zł", "0,00 zł", "0,00 zł", "0,00 zł",
                                        "0,00% (0,00 zł)", "0,00 zł"}),
              turnoverFigures());
}

TEST_F(PortfolioHistoryTest, WorthChartFollowsTheHoldingsAndTheCash)
{
    // Sessions: PTSTALFA 10 on 10 January, 11 on 5 February, 12 on 29 February, 6.50 after the
    // split on 4 March; PTSTBETA 20, 22 and 21 on the last three.
    session("PTSTALFA", "2024-01-09", "9");
    session("PTSTALFA", "2024-01-10", "10");
    session("PTSTALFA", "2024-02-05", "11");
    session("PTSTALFA", "2024-02-29", "12");
    session("PTSTALFA", "2024-03-04", "6.5");
    session("PTSTBETA", "2024-02-05", "20");
    session("PTSTBETA", "2024-02-29", "22");
    session("PTSTBETA", "2024-03-04", "21");

    struct Day
    {
        const char* date;
        const char* holdings;
        const char* withCash;
    };
    // 10 January: the 100 bought, worth 1000; the cash 2000 - 1005.
    // 5 February: 100 x 11 + 50 x 20 = 2100; cash 995 - 1005 = -10.
    // 29 February: 60 x 12 + 50 x 22 = 1820; the sale brought 477: 467.
    // 4 March: 120 x 6.50 + 50 x 21 = 1830; cash 467.
    const Day days[] = {
        {"2024-01-10", "1000.00", "1995.00"},
        {"2024-02-05", "2100.00", "2090.00"},
        {"2024-02-29", "1820.00", "2287.00"},
        {"2024-03-04", "1830.00", "2297.00"},
    };
    for (bool cash : {false, true}) {
        const DataTablePtr bars = PortfolioHistories::worthBars(*_Server, _First, cash);
        ASSERT_EQ(4, bars->size()) << "the session before the first buy is left out";
        for (int i = 0; i < 4; ++i) {
            const DataRow& bar = *bars->row(i);
            EXPECT_EQ(days[i].date, bar["date"]);
            EXPECT_EQ(cash ? days[i].withCash : days[i].holdings, bar["close"]) << days[i].date;
            EXPECT_EQ(bar["close"], bar["open"]) << "sessions of one price";
        }
    }

    // The button draws it; the label that says it is out of date goes away until the portfolio changes.
    _Page.updatePortfolioChartLabel->show();
    _Page.refreshPortfolioChartPushButton->click();
    EXPECT_EQ(4, _Page.portfolioChartWidget->getQuotationCount());
    EXPECT_TRUE(_Page.updatePortfolioChartLabel->isHidden());
    for (QPushButton* kind : {_Page.portfolioTaCandlestickPlotPushButton, _Page.portfolioTaOhlcPlotPushButton,
                              _Page.portfolioTaLinePlotPushButton}) {
        kind->click();
        screenPicture(*_Page.portfolioChartWidget, "PortfolioWorthChart-" + kind->objectName());
    }
    trade(PortfolioOperation::Buy, "PTSTBETA", 10, 21.0f, 1.0f, "2024-03-04");
    deliver();
    EXPECT_FALSE(_Page.updatePortfolioChartLabel->isHidden());

    EXPECT_EQ(0, PortfolioHistories::worthBars(*_Server, _Second, true)->size());
}

TEST_F(PortfolioHistoryTest, CancelDialogCancelsTheChosenOperationAfterTheQuestion)
{
    _Page.updatePortfolioChartLabel->hide();
    // PTSTBETA's only buy, with a stop loss on it, and a sale of 20 of its units.
    _Server->addStopLoss(std::make_shared<StopLoss>(_First, "PTSTBETA", "PTB", 15.0f, 50, 0.0f,
                                                    boost::gregorian::from_simple_string("2024-02-06"), "shrs", true,
                                                    false, false, "", false),
                         true, true);
    trade(PortfolioOperation::Sell, "PTSTBETA", 20, 21.0f, 1.0f, "2024-02-10");
    deliver();
    const char* const question =
        "Czy na pewno chcesz anulować wybraną transakcję?\n\n(Operacja nie będzie mogła być cofnięta)";
    const char* const buyRow = "PTSTBETA|PTB|Kupno|20,00|50|1\u00a0000,00|5,00|2024-02-05";
    struct Step
    {
        const char* row; // the transaction chosen, as the dialog shows it
        bool answer;
        std::vector<std::string> boxes;
        int transactionsAfter;
    };
    const Step steps[] = {
        // Nothing chosen: told so.
        {nullptr, true, {"Nie wybrano transakcji do anulowania."}, 5},
        // Declined: nothing changes.
        {buyRow, false, {question}, 5},
        // Without the buy the sale would leave -20 units.
        {buyRow, true,
         {question, "Po anulowaniu tej operacji liczba akcji w portfelu byłaby ujemna. Operacja nie może zostać "
                    "anulowana."},
         5},
        {"PTSTBETA|PTB|Sprzedaż|21,00|20|420,00|1,00|2024-02-10", true, {question}, 4},
        // Now the only operation of PTSTBETA: the holding and its stop loss go with it.
        {buyRow, true, {question}, 3},
    };
    for (const Step& step : steps) {
        _Boxes->clear();
        _Boxes->setDefaultAnswer(step.answer);
        whenOpen<CancelPortfolioOperationDialog>([&](CancelPortfolioOperationDialog& dialog) {
            EXPECT_EQ(_First, dialog.currentPortfolio());
            QTableWidget& table = *dialog.operationsTableWidget;
            const std::vector<std::string> shown = rows(table);
            EXPECT_EQ(rows(*_Page.portfolioTransactionsTableWidget), shown) << "the same transactions as the page";
            if (step.row) {
                const auto found = std::find(shown.begin(), shown.end(), step.row);
                if (found == shown.end())
                    ADD_FAILURE() << step.row;
                else
                    table.selectRow(static_cast<int>(found - shown.begin()));
            }
            dialog.cancelOperationPushButton->click();
            screenPicture(dialog, "CancelPortfolioOperationDialog");
            dialog.closePushButton->click();
        });
        _Page.cancelPortfolioOperationPushButton->click();
        deliver();
        std::vector<std::string> boxes;
        for (const SystemMessageBoxContent& box : _Boxes->boxes())
            boxes.push_back(box.text);
        EXPECT_EQ(step.boxes, boxes) << (step.row ? step.row : "none");
        EXPECT_EQ(step.transactionsAfter, _Page.portfolioTransactionsTableWidget->rowCount());
    }
    EXPECT_FALSE(_Server->isInPortfolio(_First, "PTSTBETA", "PTB", "shrs"));
    EXPECT_EQ(0, _Server->getStopLossList("PTSTBETA", "PTB", _First, "shrs")->size());
    EXPECT_EQ(std::vector<std::string>({"40|10.0", "120|5.0", "-40|12.0"}), operations(_First));
    EXPECT_FALSE(_Page.updatePortfolioChartLabel->isHidden()) << "a cancellation changed the worth";
    EXPECT_EQ(6, _Page.portfolioOperationsTableWidget->rowCount()) << "the cancelled buy left the operations";
}

TEST_F(PortfolioHistoryTest, SplitDialogRecordsASplitOrAReverseSplit)
{
    const auto runSplit = [this](bool reverse, int ratio, const QDate& day, const char* name) {
        std::vector<std::string> preview;
        whenOpen<SplitDialog>([&](SplitDialog& dialog) {
            EXPECT_EQ(_First, dialog.currentPortfolio());
            QListWidget& shares = *dialog.sharesListWidget;
            const QList<QListWidgetItem*> found = shares.findItems(name, Qt::MatchExactly);
            if (found.isEmpty()) {
                ADD_FAILURE() << name << " is not offered";
                dialog.reject();
                return;
            }
            shares.setCurrentItem(found.first());
            (reverse ? dialog.resplitRadioButton : dialog.splitRadioButton)->setChecked(true);
            dialog.ratioSpinBox->setValue(ratio);
            dialog.dateEdit->setDate(day);
            preview = {dialog.heldValueLabel->text().toStdString(), dialog.afterValueLabel->text().toStdString()};
            screenPicture(dialog, "SplitDialog");
            dialog.okPushButton->click();
            if (dialog.isVisible())
                dialog.reject();
        });
        _Page.splitPushButton->click();
        deliver();
        return preview;
    };

    // A split dated before the sale is refused: the sale was made in shares of one kind or the other.
    _Boxes->clear();
    runSplit(false, 3, QDate(2024, 2, 10), "PTSTALFA");
    ASSERT_EQ(1u, _Boxes->boxes().size());
    EXPECT_EQ("W portfelu zapisano transakcje tego waloru z datą późniejszą niż data podziału/scalenia. "
              "Podział/scalenie nie może zostać zapisany.",
              _Boxes->boxes().front().text);
    EXPECT_EQ(std::vector<std::string>({"40|10.0", "120|5.0", "-40|12.0"}), operations(_First));

    // PTSTBETA's 50, reversed 1 for 4: 12.5 rounds to 13, at 1000 / 13 = 76.923..., kept whole so
    // that the 13 are still worth the 1,000.00 paid; the page shows the price to the grosz.
    _Boxes->clear();
    EXPECT_EQ(std::vector<std::string>({"50", "13"}), runSplit(true, 4, QDate(2024, 3, 10), "PTSTBETA"));
    EXPECT_TRUE(_Boxes->boxes().empty());
    EXPECT_EQ(std::vector<std::string>({"13|76.9230769230769"}), operations(_First, "PTSTBETA"));
    const std::vector<std::string> transactions = rows(*_Page.portfolioTransactionsTableWidget);
    EXPECT_NE(std::find(transactions.begin(), transactions.end(),
                        "PTSTBETA|PTB|Kupno|76,92|13|1\u00a0000,00|5,00|2024-02-05"),
              transactions.end());
    // Reversed again 1 for 30: the 13 round to nothing; the parcel is closed and nothing is held.
    EXPECT_EQ(std::vector<std::string>({"13", "0"}), runSplit(true, 30, QDate(2024, 3, 20), "PTSTBETA"));
    EXPECT_FALSE(_Server->isInPortfolio(_First, "PTSTBETA", "PTB", "shrs"));
    const std::vector<std::string> history = rows(*_Page.portfolioOperationsTableWidget);
    EXPECT_EQ("2024-03-20|Scalenie|PTSTBETA: 13 szt. → 0 szt.", history.at(0));
    EXPECT_EQ("2024-03-15|Dywidenda|100,00 zł – Dywidenda PTSTBETA", history.at(1));
    EXPECT_EQ("2024-03-10|Scalenie|PTSTBETA: 50 szt. → 13 szt.", history.at(2));
}

// The portfolio chosen last opens the next page and the portfolio file dialogs; the refills of
// the chooser on the way are not a choice.
TEST_F(PortfolioTabTest, ChosenPortfolioOpensTheNextPageAndTheFileDialogs)
{
    const std::string before = rememberedPortfolio();
    choose(_Second);
    EXPECT_EQ(_Second, rememberedPortfolio());

    // The page as the next run builds it.
    delete _Tab;
    buildTab();
    EXPECT_EQ(_Second, _Tab->currentPortfolio());
    EXPECT_EQ(_Second, rememberedPortfolio()) << "the refill chose nothing";

    ImportPortfolioDialog import;
    EXPECT_EQ(_Second, import.portfolioListComboBox->currentData().toString().toStdString());
    ExportPortfolioDialog exporting;
    EXPECT_EQ("Portfel testowy B", exporting.exportedPortfolioComboBox->currentText().toStdString());

    // A portfolio that is gone leaves the first entry current.
    const std::string gone = _Server->addPortfolio("Portfel chwilowy", "");
    deliver();
    choose(gone);
    _Server->removePortfolio(gone);
    deliver();
    ExportPortfolioDialog fallback;
    EXPECT_EQ(0, fallback.exportedPortfolioComboBox->currentIndex());
    Workspace::instance()->setParam("portfolio_selected_portfolio", before);
}

// Two years of weekday sessions of PTSTALFA (2023-01-02 to 2024-12-31): close 40 + the session's
// number modulo 10, open half a point below it, high and low a point above and below it. The second portfolio holds 100 from the first one.
class PortfolioChartTest : public PortfolioHistoryTest
{
protected:
    void SetUp() override
    {
        PortfolioHistoryTest::SetUp();
        _Server->query(__LINE__,
                       "WITH RECURSIVE d(day) AS ( SELECT date('2023-01-02') UNION ALL "
                       "SELECT date(day, '+1 day') FROM d WHERE day < '2024-12-31' ), "
                       "w(n, day) AS ( SELECT ROW_NUMBER() OVER ( ORDER BY day ) - 1, day FROM d "
                       "WHERE strftime('%w', day) NOT IN ('0', '6') ) "
                       "INSERT INTO shares_eod_quotations( idShare, date, open, high, low, close, volume ) "
                       "SELECT s.id, w.day, 39.5 + w.n % 10, 41 + w.n % 10, 39 + w.n % 10, 40 + w.n % 10, 100 "
                       "FROM w, shares s WHERE s.name = 'PTSTALFA';");
        for (boost::gregorian::day_iterator day(boost::gregorian::date(2023, 1, 2));
             *day <= boost::gregorian::date(2024, 12, 31); ++day)
            if (day->day_of_week() != boost::date_time::Saturday && day->day_of_week() != boost::date_time::Sunday)
                _Sessions.push_back(boost::gregorian::to_iso_extended_string(*day));
        choose(_Second);
        _Tab->resize(1280, 800);
        _Tab->show();
        _Page.defaultPortfolioSummaryTabWidget->setCurrentWidget(_Page.portfolioChartsTab);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        _Tab->hide();
        PortfolioHistoryTest::TearDown();
    }

    Charts::StockChart& chart() { return *_Page.portfolioChartWidget; }

    // The dates of the first and last bars plotted.
    std::string plotted() const
    {
        const Charts::StockChart& plot = *_Page.portfolioChartWidget;
        double first = 0;
        double last = 0;
        plot.getVisibleInterval(first, last);
        const QwtScaleDraw& dates = *plot.axisScaleDraw(QwtPlot::xBottom);
        return dates.label(first).text().toStdString() + " - " + dates.label(last).text().toStdString();
    }

    // Each bar is drawn centred on its place, at most a bar's spacing wide: the first and last bars
    // of the range are whole inside the plot when half a spacing lies between each and its edge.
    void expectEndBarsWhole(const std::string& what)
    {
        const Charts::StockChart& plot = *_Page.portfolioChartWidget;
        double first = 0;
        double last = 0;
        plot.getVisibleInterval(first, last);
        const QwtScaleMap map = plot.canvasMap(QwtPlot::xBottom);
        const double spacing = map.transform(first + 1) - map.transform(first);
        EXPECT_GE(map.transform(first) - map.p1(), spacing / 2 - 0.5) << what;
        EXPECT_GE(map.p2() - map.transform(last), spacing / 2 - 0.5) << what;
        // No candle or bar of a session outside the range peeks in at an edge.
        const auto bars = static_cast<size_t>(last - first + 1);
        if (plot.getPlotType() == 1)
            EXPECT_EQ(bars, plot.candlestickItem()->data()->size()) << what;
        if (plot.getPlotType() == 2)
            EXPECT_EQ(bars, plot.ohlcItem()->data()->size()) << what;
    }

    // The portfolio's lowest and highest value in every range: cash support on without a payment,
    // 100 units bought at 45 on the first session, so the cash stays at -4500. The bars' worth is
    // 100 x the share's low 39..48 and high 41..50 less 4500: from -600 to 500, the lowest on
    // every tenth session from the first, the highest on the sessions before them.
    void holdBelowZero()
    {
        _Server->setPortfolioUseCash(_Second, true);
        trade(PortfolioOperation::Buy, "PTSTALFA", 100, 45.0f, 0.0f, "2023-01-02", _Second);
        deliver();
        // Chosen again, the page takes the portfolio's cash support.
        choose(_First);
        choose(_Second);
        ASSERT_TRUE(_Page.turnOnCashSupportCheckBox->isChecked());
    }
    static constexpr double LowestBelowZero = -600.0;
    static constexpr double HighestBelowZero = 500.0;
    static constexpr const char* LogScaleRefused =
        "Skala logarytmiczna nie może pokazać wartości równych zero ani ujemnych, a wartość portfela spadła do zera "
        "lub poniżej. Wykres pokazano w skali liniowej.";

    // What the canvas shows now, as it is on screen.
    QImage canvasPicture() const
    {
        QCoreApplication::processEvents();
        return _Page.portfolioChartWidget->canvas()->grab().toImage();
    }

    std::vector<std::string> _Sessions;
};

TEST_F(PortfolioChartTest, EachRangeKindAndScaleButtonRedrawsThePlot)
{
    trade(PortfolioOperation::Buy, "PTSTALFA", 100, 40.0f, 0.0f, "2023-01-02", _Second);
    deliver();
    const size_t last = _Sessions.size() - 1;
    const auto range = [this, last](size_t bars) { return _Sessions[last - bars] + " - " + _Sessions[last]; };

    // Drawn with the range, kind and scale the page shows when built: three months, line, LOG.
    _Page.refreshPortfolioChartPushButton->click();
    ASSERT_EQ(static_cast<int>(_Sessions.size()), chart().getQuotationCount());
    EXPECT_EQ(range(65), plotted());
    EXPECT_TRUE(chart().noDataLabel()->isHidden());
    // The worth moves between 100 x 39 and 100 x 50 in every ten sessions: the value axis holds
    // every bar, so the line stays inside the plot.
    EXPECT_DOUBLE_EQ(3900.0, chart().axisScaleDiv(QwtPlot::yRight).lowerBound());
    EXPECT_DOUBLE_EQ(5000.0, chart().axisScaleDiv(QwtPlot::yRight).upperBound());

    struct Step
    {
        QPushButton* button;
        std::string plotted; // empty: the range stays
        int plotType; // -1: the kind stays
        int scaleType; // -1: the scale stays
    };
    const Step steps[] = {
        {_Page.portfolioY1PushButton, range(260), -1, -1},
        {_Page.portfolioW4PushButton, range(20), -1, -1},
        {_Page.portfolioAPushButton, _Sessions.front() + " - " + _Sessions.back(), -1, -1},
        {_Page.portfolioM6PushButton, range(130), -1, -1},
        {_Page.portfolioTaCandlestickPlotPushButton, "", 1, -1},
        {_Page.portfolioTaOhlcPlotPushButton, "", 2, -1},
        {_Page.portfolioTaLinePlotPushButton, "", 0, -1},
        {_Page.portfolioLinearScalePushButton, "", -1, 0},
        {_Page.portfolioPercentageScalePushButton, "", -1, 2},
        {_Page.portfolioLogScalePushButton, "", -1, 1},
    };
    QImage before = canvasPicture();
    for (const Step& step : steps) {
        const std::string name = step.button->objectName().toStdString();
        const std::string plottedBefore = plotted();
        step.button->click();
        EXPECT_EQ(step.plotted.empty() ? plottedBefore : step.plotted, plotted()) << name;
        if (step.plotType >= 0) {
            EXPECT_EQ(step.plotType, chart().getPlotType()) << name;
            EXPECT_EQ(step.plotType == 0, chart().closeLine()->isVisible()) << name;
            EXPECT_EQ(step.plotType == 1, chart().candlestickItem()->isVisible()) << name;
        }
        if (step.scaleType >= 0)
            EXPECT_EQ(step.scaleType, chart().getScaleType()) << name;
        const QImage after = canvasPicture();
        EXPECT_NE(before, after) << name << " left the picture as it was";
        before = after;
    }
    // Every scale keeps every bar of the range inside the plot: M6 with the linear scale.
    _Page.portfolioLinearScalePushButton->click();
    EXPECT_DOUBLE_EQ(3900.0, chart().axisScaleDiv(QwtPlot::yRight).lowerBound());
    EXPECT_DOUBLE_EQ(5000.0, chart().axisScaleDiv(QwtPlot::yRight).upperBound());
}

TEST_F(PortfolioChartTest, AShortHistoryShowsANoticeInPlaceOfTheChart)
{
    struct Case
    {
        const char* buyDay; // nullptr: no transaction
        int sessions; // plotted
        const char* notice; // nullptr: none
    };
    const Case cases[] = {
        {nullptr, 0, "Portfel nie ma jeszcze transakcji."},
        // Bought after the last stored session, as on a day whose close is not in yet.
        {"2025-01-02", 0, "Za krótka historia portfela, by narysować wykres."},
        {"2024-12-31", 0, "Za krótka historia portfela, by narysować wykres."},
        {"2024-12-30", 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buyDay ? c.buyDay : "none");
        _Server->removePortfolioOperations(_Second);
        if (c.buyDay)
            trade(PortfolioOperation::Buy, "PTSTALFA", 100, 40.0f, 0.0f, c.buyDay, _Second);
        deliver();
        _Page.refreshPortfolioChartPushButton->click();
        EXPECT_EQ(c.sessions, chart().getQuotationCount());
        const QLabel& label = *chart().noDataLabel();
        EXPECT_EQ(c.notice == nullptr, label.isHidden());
        if (c.notice) {
            EXPECT_EQ(QString::fromUtf8(c.notice), label.text());
            EXPECT_TRUE(chart().rect().contains(label.geometry())) << "the whole notice inside the pane";
            screenPicture(*_Tab, QString("PortfolioChart-notice-") + (c.buyDay ? c.buyDay : "none"));
        }
    }
}

// A value below zero: the value axis runs from the lowest value to the highest in every range,
// kind and scale; the logarithmic scale, which cannot show it, gives way to the linear one with a
// word why; the first and last bars are whole inside the plot.
TEST_F(PortfolioChartTest, AValueBelowZeroIsOnTheAxisInEveryRangeKindAndScale)
{
    holdBelowZero();
    const size_t last = _Sessions.size() - 1;
    const auto axis = [this] {
        const QwtScaleDiv& div = chart().axisScaleDiv(QwtPlot::yRight);
        return std::make_pair(div.lowerBound(), div.upperBound());
    };
    const std::pair<double, double> expected(LowestBelowZero, HighestBelowZero);

    // The page is built with the logarithmic scale.
    ASSERT_TRUE(_Page.portfolioLogScalePushButton->isChecked());
    _Boxes->clear();
    _Page.refreshPortfolioChartPushButton->click();
    ASSERT_EQ(1u, _Boxes->boxes().size());
    EXPECT_EQ(LogScaleRefused, _Boxes->boxes().front().text);
    EXPECT_TRUE(_Page.portfolioLinearScalePushButton->isChecked());
    EXPECT_EQ(0, chart().getScaleType());
    EXPECT_EQ(_Sessions[last - 65] + " - " + _Sessions[last], plotted());
    EXPECT_EQ(expected, axis());
    // Values below zero are labelled on the axis.
    const QList<double> ticks = chart().axisScaleDiv(QwtPlot::yRight).ticks(QwtScaleDiv::MajorTick);
    ASSERT_FALSE(ticks.isEmpty());
    EXPECT_LT(ticks.front(), 0.0);
    EXPECT_TRUE(chart().axisScaleDraw(QwtPlot::yRight)->label(-500.0).text().startsWith(QStringLiteral("-500")));

    struct Range
    {
        QPushButton* button;
        size_t first; // the first session plotted
    };
    const Range ranges[] = {{_Page.portfolioW4PushButton, last - 20},
                            {_Page.portfolioM3PushButton, last - 65},
                            {_Page.portfolioY1PushButton, last - 260},
                            {_Page.portfolioAPushButton, 0}};
    QPushButton* const kinds[] = {_Page.portfolioTaLinePlotPushButton, _Page.portfolioTaCandlestickPlotPushButton,
                                  _Page.portfolioTaOhlcPlotPushButton};
    QPushButton* const scales[] = {_Page.portfolioLinearScalePushButton, _Page.portfolioPercentageScalePushButton};
    for (const Range& range : ranges) {
        range.button->click();
        for (int kind = 0; kind < 3; ++kind) {
            kinds[kind]->click();
            for (QPushButton* scale : scales) {
                scale->click();
                const std::string what = range.button->objectName().toStdString() + ", kind "
                    + std::to_string(kind) + ", " + scale->objectName().toStdString();
                EXPECT_EQ(_Sessions[range.first] + " - " + _Sessions[last], plotted()) << what;
                EXPECT_EQ(kind, chart().getPlotType()) << what;
                EXPECT_EQ(expected, axis()) << what;
                expectEndBarsWhole(what);
            }
        }
    }
    // The logarithmic scale asked for again: the same word, the linear scale again.
    _Boxes->clear();
    _Page.portfolioLogScalePushButton->click();
    ASSERT_EQ(1u, _Boxes->boxes().size());
    EXPECT_EQ(LogScaleRefused, _Boxes->boxes().front().text);
    EXPECT_TRUE(_Page.portfolioLinearScalePushButton->isChecked());
    EXPECT_FALSE(_Page.portfolioLogScalePushButton->isChecked());
    EXPECT_EQ(0, chart().getScaleType());
    EXPECT_EQ(expected, axis());
}

// Pictures of the chart page at 1280 x 800, each checked for what it is taken for: the range and
// kind the buttons chose, and a value below zero on the axis in the line and candle kinds.
TEST_F(PortfolioChartTest, ChartPageForAPicture)
{
    trade(PortfolioOperation::Buy, "PTSTALFA", 100, 40.0f, 0.0f, "2023-01-02", _Second);
    trade(PortfolioOperation::Sell, "PTSTALFA", 40, 45.0f, 0.0f, "2024-06-03", _Second);
    deliver();
    const size_t last = _Sessions.size() - 1;
    _Page.refreshPortfolioChartPushButton->click();
    EXPECT_EQ(_Sessions[last - 65] + " - " + _Sessions[last], plotted());
    EXPECT_EQ(0, chart().getPlotType());
    screenPicture(*_Tab, "PortfolioChart-M3");
    _Page.portfolioY2PushButton->click();
    EXPECT_EQ(_Sessions[last - 520] + " - " + _Sessions[last], plotted());
    screenPicture(*_Tab, "PortfolioChart-R2");
    _Page.portfolioTaCandlestickPlotPushButton->click();
    _Page.portfolioW4PushButton->click();
    EXPECT_EQ(_Sessions[last - 20] + " - " + _Sessions[last], plotted());
    EXPECT_EQ(1, chart().getPlotType());
    expectEndBarsWhole("W4 candles");
    screenPicture(*_Tab, "PortfolioChart-T4-candles");

    // Sold out and bought again, now below zero (see holdBelowZero).
    _Server->removePortfolioOperations(_Second);
    holdBelowZero();
    _Page.portfolioTaLinePlotPushButton->click();
    _Page.refreshPortfolioChartPushButton->click();
    EXPECT_DOUBLE_EQ(LowestBelowZero, chart().axisScaleDiv(QwtPlot::yRight).lowerBound());
    EXPECT_DOUBLE_EQ(HighestBelowZero, chart().axisScaleDiv(QwtPlot::yRight).upperBound());
    EXPECT_EQ(0, chart().getPlotType());
    screenPicture(*_Tab, "PortfolioChart-below-zero-line");
    _Page.portfolioTaCandlestickPlotPushButton->click();
    EXPECT_EQ(1, chart().getPlotType());
    EXPECT_DOUBLE_EQ(LowestBelowZero, chart().axisScaleDiv(QwtPlot::yRight).lowerBound());
    expectEndBarsWhole("W4 candles below zero");
    screenPicture(*_Tab, "PortfolioChart-below-zero-candles");
}
