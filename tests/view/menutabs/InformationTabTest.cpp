// The information page of the main window: the company list with its quick search, the profile
// page and the service's news pages, and the corporate-action tables.

#include "../AlertsFixture.h"
#include "../MainWindowTestSupport.h"
#include "../support/Screenshot.h"
#include "support/TempDir.h"
#include "support/TestService.h"

#include "model/PortfolioOperation.h"
#include "network/ServiceSettings.h"
#include "view/InformationTableWidget.h"
#include "view/ShareProfileWebWidget.h"
#include "view/WebPageDownloads.h"
#include "view/dialogs/DownloadTaDataOverlay.h"
#include "view/menutabs/InformationTab.h"
#include "view/menutabs/QuickSearchTaLineEdit.h"
#include "view/widgets/ShareListWidgetItem.h"
#include "vuz/Engine.h"
#include "vuz/events/ChangeEvents.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebFrame>

#include <thread>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

class InformationTabTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The window's pages read the program's database, which other tests fill too: the
        // shares of this test carry names of their own and go again at its end.
        removeShares();
        ASSERT_TRUE(_Service.start()) << _Service.errorString().toStdString();
        _Options->set("web_host", "127.0.0.1:" + std::to_string(_Service.port()));
        _Options->set(ServiceSettings::CaFileKey, _Service.caCertificatePath().toStdString());
        for (const auto& share : Shares)
            _Database->query(__LINE__, "INSERT INTO shares( name, ticker, is_archived ) VALUES( ?, ?, 'FALSE' );",
                             {std::string(share.first), std::string(share.second)});
        _Database->query(__LINE__, "INSERT INTO newconnect_shares( name, ticker, is_archived ) VALUES( ?, 'NWLK', 'FALSE' );",
                         {std::string(NewConnectShare)});
        _Database->addToWatchList("PKWOBPNEWS", "PKWO", "shrs");
        _Database->addToWatchList("PKWNORLENNEWS", "PKWN", "shrs");
        _Database->addPortfolioOperation(std::make_shared<PortfolioOperation>(PortfolioOperation::Buy, "#default",
                                                                              "PKWNORLENNEWS", "PKWN", 60.0f, 10, 0.0f,
                                                                              "", boost::gregorian::date(2013, 5, 2),
                                                                              "shrs"),
                                         false);
        _Window = initializedWindow();
        tab()->onShareListChanged(nullptr);
        _Service.clearRequests();
    }
    void TearDown() override
    {
        _Window.reset();
        removeShares();
        MainWindowFixture::TearDown();
    }

    static constexpr std::pair<const char*, const char*> Shares[] = {
        {"PKWOBPNEWS", "PKWO"},       {"PKWNORLENNEWS", "PKWN"},  {"PEKAONEWS", "PEKN"},
        {"ALIORNEWS", "ALRN"},        {"ALIORNEWS-PDA", "ALRP"},  {"BUDIMEXNEWS-PP", "BDXP"},
        {"-PP", "MPPN"},              {"ŻYWIECNEWS", "ZWCN"},     {"DOM & OGRÓD NEWS", "DOGN"}};
    static constexpr const char* NewConnectShare = "NOWA ŁĄKA NEWS";

    void removeShares()
    {
        QuotationDataServer& db = *QuotationDataServer::instance();
        for (const auto& share : Shares) {
            const std::string id = db.getShareIdByName(share.first, true);
            if (id.empty())
                continue;
            db.removeFromWatchList(share.first, share.second, "shrs");
            db.query(__LINE__, "DELETE FROM portfolios_operations WHERE idShare = ? AND source = 'shrs';", {id});
            db.query(__LINE__, "DELETE FROM shares_in_portfolios WHERE idShare = ? AND source = 'shrs';", {id});
            db.query(__LINE__, "DELETE FROM shares WHERE id = ?;", {id});
        }
        db.query(__LINE__, "DELETE FROM newconnect_shares WHERE name = ?;", {std::string(NewConnectShare)});
        for (const char* table : {"dividend_information", "split_information", "issuance_information", "call_information"})
            db.query(__LINE__, std::string("DELETE FROM ") + table + " WHERE name LIKE '%NEWS';");
    }
    static int rowOf(const QTableWidget* table, const char* name)
    {
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0) && table->item(r, 0)->text() == QString::fromUtf8(name))
                return r;
        return -1;
    }
    // The shares of this test in the list, in list order.
    QStringList ours(const QStringList& texts) const
    {
        QStringList result;
        for (const QString& text : texts)
            for (const auto& share : Shares)
                if (text == QString::fromUtf8(share.first) || text == QString::fromUtf8(NewConnectShare))
                    result << text;
        return result;
    }

    InformationTab* tab() const { return _Window->optionsInformationTab; }
    QListWidget* list() const { return _Window->informationSharesListWidget; }
    QStringList names() const
    {
        QStringList result;
        for (int i = 0; i < list()->count(); ++i)
            result << list()->item(i)->text();
        return result;
    }
    QStringList shown() const
    {
        QStringList result;
        for (int i = 0; i < list()->count(); ++i)
            if (!list()->item(i)->isHidden())
                result << list()->item(i)->text();
        return result;
    }
    QString current() const { return list()->currentItem() ? list()->currentItem()->text() : QString(); }
    QList<QByteArray> targets() const
    {
        QList<QByteArray> result;
        // Other pages of the window may load pages of the site too; these are the profile's.
        for (const RecordedRequest& request : _Service.requests())
            if (request.path == "/profile/")
                result << request.target;
        return result;
    }
    static bool eventually(const std::function<bool()>& condition, int ms = 20000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition() && clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return condition();
    }

    TestService _Service;
    std::unique_ptr<RecordingWindow> _Window;
};

TEST_F(InformationTabTest, ThePageShowsTheNewsTheCompaniesAndTheAgencyInThisOrder)
{
    QTabWidget* pages = _Window->informationTabWidget;
    ASSERT_EQ(3, pages->count());
    EXPECT_EQ(QString::fromUtf8("Wiadomości"), pages->tabText(0));
    EXPECT_EQ(QString::fromUtf8("Informacje o spółkach"), pages->tabText(1));
    EXPECT_EQ(QStringLiteral("@PAPBiznes"), pages->tabText(2));
    EXPECT_EQ(_Window->sharesInformationTab, pages->widget(1));
    EXPECT_EQ(0, pages->currentIndex());
    // The corporate-action tables are out of view but alive.
    EXPECT_EQ(-1, pages->indexOf(_Window->dividendTab));
    EXPECT_EQ(_Window->dividendTab, _Window->dividendInformationTableWidget->parentWidget());
    EXPECT_TRUE(_Window->shareInformationProgressBar->isHidden());
    const QWebSettings* web = _Window->shareInformationWebView->settings();
    EXPECT_TRUE(web->testAttribute(QWebSettings::JavascriptEnabled));
    EXPECT_FALSE(web->testAttribute(QWebSettings::JavaEnabled));
    EXPECT_FALSE(web->testAttribute(QWebSettings::PluginsEnabled));
    EXPECT_FALSE(web->testAttribute(QWebSettings::DeveloperExtrasEnabled));
}

TEST_F(InformationTabTest, WithoutASelectionTheProfileAsksToChooseACompany)
{
    EXPECT_TRUE(_Window->shareInformationWebView->page()->mainFrame()->toHtml().contains(
        QString::fromUtf8("<center><h1>Wybierz spółkę z listy po lewej aby zobaczyć informację</h1></center>")));
    EXPECT_EQ(QString(), current());
}

// Rights and allotment certificates are left out; a holding of "#default" marks 1 before the
// watch list's 4.
TEST_F(InformationTabTest, TheListLeavesRightsOutAndMarksHoldings)
{
    EXPECT_EQ(QStringList({"-PP", "ALIORNEWS", "DOM & OGRÓD NEWS", "PEKAONEWS", "PKWNORLENNEWS", "PKWOBPNEWS",
                           "ŻYWIECNEWS"})
                  .join('|'),
              ours(names()).join('|'));
    EXPECT_FALSE(names().contains("ALIORNEWS-PDA"));
    EXPECT_FALSE(names().contains("BUDIMEXNEWS-PP"));
    for (int i = 0; i < list()->count(); ++i) {
        const auto* item = dynamic_cast<ShareListWidgetItem*>(list()->item(i));
        ASSERT_TRUE(item);
        EXPECT_EQ("shrs", item->source);
        if (ours({item->text()}).isEmpty())
            continue;
        const int expected = item->text() == "PKWNORLENNEWS" ? 1 : item->text() == "PKWOBPNEWS" ? 4 : 0;
        EXPECT_EQ(expected, item->highlight) << item->text().toStdString();
    }
}

TEST_F(InformationTabTest, TypingFiltersAtOnceAndSelectsTheFirstMatchASecondLater)
{
    QTest::keyClicks(_Window->quickSearchInformationTextLineEdit, "pk");
    EXPECT_EQ(QStringList({"PKWNORLENNEWS", "PKWOBPNEWS"}), ours(shown()));
    for (const QString& name : shown())
        EXPECT_TRUE(name.startsWith("PK", Qt::CaseInsensitive)) << name.toStdString();
    EXPECT_EQ(static_cast<std::size_t>(names().size() - shown().size()), tab()->hiddenItems().size());
    EXPECT_TRUE(tab()->selectionTimer().isActive());
    EXPECT_EQ(1000, tab()->selectionTimer().interval());
    EXPECT_EQ(QString(), current());
    QSignalSpy fired(&tab()->selectionTimer(), &QTimer::timeout);
    ASSERT_TRUE(fired.wait(30000));
    ASSERT_FALSE(shown().isEmpty());
    EXPECT_EQ(shown().first(), current());
    const QByteArray profile = "/profile/?name=" + QUrl::toPercentEncoding(current()) + "&no_ads=true";
    ASSERT_TRUE(eventually([this, profile] { return targets().contains(profile); })) << profile.toStdString();

    // A parenthesis is no valid pattern: nothing is hidden. Clearing shows everything again.
    _Window->quickSearchInformationTextLineEdit->setText("(");
    EXPECT_EQ(names(), shown());
    _Window->quickSearchInformationTextLineEdit->setText("pk");
    _Window->quickSearchInformationTextLineEdit->clear();
    EXPECT_EQ(names(), shown());
    EXPECT_TRUE(tab()->hiddenItems().empty());
}

// A rebuilt list forgets what the search hid: the next keystroke works on the new items only.
TEST_F(InformationTabTest, ARebuiltListForgetsTheHiddenItems)
{
    _Window->quickSearchInformationTextLineEdit->setText("ALIORN");
    ASSERT_FALSE(tab()->hiddenItems().empty());
    tab()->onShareListChanged(nullptr);
    EXPECT_TRUE(tab()->hiddenItems().empty());
    _Window->quickSearchInformationTextLineEdit->setText("ALIORNE");
    EXPECT_EQ(QStringList({"ALIORNEWS"}), shown());
}

// On the information page a typed letter goes to its quick search.
TEST_F(InformationTabTest, TypingOnThePageGoesToItsQuickSearch)
{
    _Window->optionsTabWidget->setCurrentWidget(_Window->optionsInformationTab);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_P, Qt::ShiftModifier, QStringLiteral("P"));
    QApplication::sendEvent(_Window.get(), &press);
    EXPECT_EQ(QStringLiteral("P"), _Window->quickSearchInformationTextLineEdit->text());
    // With a modifier other than Shift the key is not a letter typed.
    QKeyEvent control(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier, QStringLiteral("k"));
    QApplication::sendEvent(_Window.get(), &control);
    EXPECT_EQ(QStringLiteral("P"), _Window->quickSearchInformationTextLineEdit->text());
}

// The company's profile comes from the web site with its name as one encoded value.
TEST_F(InformationTabTest, AChosenCompanyShowsItsProfilePage)
{
    QSignalSpy finished(_Window->shareInformationWebView, &QWebView::loadFinished);
    list()->setCurrentRow(names().indexOf(QString::fromUtf8("DOM & OGRÓD NEWS")));
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(QList<QByteArray>({"/profile/?name=DOM%20%26%20OGR%C3%93D%20NEWS&no_ads=true"}), targets());
    EXPECT_EQ(QString::fromUtf8("Profil spółki DOM & OGRÓD NEWS"), _Window->shareInformationWebView->title());
}

// The profile page saves what it cannot show where the user chooses; a reply that sets a cookie
// is never offered here, whatever its name.
TEST_F(InformationTabTest, TheProfilePageSavesAnOfferedFileButNoneThatSetsACookie)
{
    TempDir downloads;
    QStringList asked;
    WebPageDownloads::setSaveFileAsker([&](QWidget*, const QString& name) {
        asked << name;
        return QString::fromStdString(downloads.path()) + "/" + name;
    });
    const auto offer = [&](const char* path) {
        _Service.clearRequests();
        _Window->shareInformationWebView->load(
            QUrl(QString("https://127.0.0.1:%1%2").arg(_Service.port()).arg(path)));
        // The request first, then the offer (or none) and the transfer's end.
        EXPECT_TRUE(eventually([&] { return !_Service.requests().isEmpty(); }));
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 1500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };

    offer("/pliki/dane.csv");
    EXPECT_EQ(QStringList({"dane.csv"}), asked);
    QFile saved(QString::fromStdString(downloads.path()) + "/dane.csv");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("Plik dane.csv z serwisu testowego Dazorez.\n").repeated(64), saved.readAll());
    auto* overlay = _Window->informationWidget->findChild<DownloadFileProgressOverlay*>();
    ASSERT_NE(nullptr, overlay);
    EXPECT_TRUE(overlay->isHidden());

    // The browser page would take this document; the information page takes no reply with a cookie.
    asked.clear();
    offer("/pliki/raport.xls");
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(downloads.path()) + "/raport.xls"));
    WebPageDownloads::setSaveFileAsker({});
}

TEST_F(InformationTabTest, OpeningACompanyChoosesItsListAndShowsThePage)
{
    _Window->optionsTabWidget->setCurrentWidget(_Window->optionsQuotationsTab);
    tab()->selectShareListItem("pkwobpnews", "shrs");
    EXPECT_EQ(QStringLiteral("PKWOBPNEWS"), current());
    EXPECT_EQ(_Window->optionsInformationTab, _Window->optionsTabWidget->currentWidget());
    EXPECT_EQ(_Window->sharesInformationTab, _Window->informationTabWidget->currentWidget());

    tab()->selectShareListItem(NewConnectShare, "ncon");
    EXPECT_EQ(QStringLiteral("NewConnect"), _Window->informationFilterComboBox->currentText());
    EXPECT_TRUE(names().contains(QString::fromUtf8(NewConnectShare)));
    EXPECT_FALSE(names().contains("PKWOBPNEWS"));
    EXPECT_EQ(QString::fromUtf8(NewConnectShare), current());

    // Kinds the list does not show leave the filter without a choice and the list as it was.
    const QStringList newConnect = names();
    for (const char* source : {"inds", "etf", "futr"}) {
        SCOPED_TRACE(source);
        tab()->selectShareListItem("WIG20", source);
        EXPECT_EQ(-1, _Window->informationFilterComboBox->currentIndex());
        EXPECT_EQ(newConnect, names());
        EXPECT_EQ(0, list()->currentRow());
    }
}

// The stored corporate actions reach the four tables, also when the data layer tells them from
// the thread that downloaded them.
TEST_F(InformationTabTest, TheTablesFollowNotificationsFromAnotherThread)
{
    _Database->query(__LINE__, "INSERT INTO dividend_information( name, amount, in_dividend_date, dividend_pay_out_date, "
                               "agm_date ) VALUES( 'PKWOBPNEWS', '1 234.50', '2013-06-01', '2013-07-01', '2013-05-20' );");
    _Database->query(__LINE__, "INSERT INTO split_information( name, date, ratio ) VALUES( 'ALIORNEWS', '2099-04-01', '1:10' ), "
                               "( 'PEKAONEWS', '2099-05-01', '1:2' );");
    _Database->query(__LINE__, "INSERT INTO issuance_information( name, right_issue_date, ratio, price, quotation_date, "
                               "subscription_date, allotment_date, notes ) VALUES( 'ŻYWIECNEWS', '2013-06-10', '1:1', '12.5', "
                               "'2013-06-20', '2013-06-25', '2013-07-01', '' );");
    _Database->query(__LINE__, "INSERT INTO call_information( name, price, share_amount, payment_date, subscription_date, "
                               "notes ) VALUES( 'PEKAONEWS', '150.00', '1000', '2013-06-30', '2013-06-15', 'Wezwanie na 100%' );");
    std::thread network([this] {
        _Database->notifyDividendInformationUpdate();
        _Database->notifySplitInformationUpdate();
        _Database->notifyIssuanceInformationUpdate();
        _Database->notifyCallInformationUpdate();
    });
    network.join();
    // The fill waits for the GUI thread.
    EXPECT_EQ(-1, rowOf(_Window->callInformationTableWidget, "PEKAONEWS"));
    ASSERT_TRUE(eventually([this] { return rowOf(_Window->callInformationTableWidget, "PEKAONEWS") >= 0; }));
    QCoreApplication::processEvents();

    InformationTableWidget* dividends = _Window->dividendInformationTableWidget;
    const int dividend = rowOf(dividends, "PKWOBPNEWS");
    ASSERT_GE(dividend, 0);
    EXPECT_FLOAT_EQ(1234.5f, dividends->item(dividend, 1)->data(Qt::DisplayRole).toFloat());
    EXPECT_EQ("2013-07-01", dividends->item(dividend, 3)->text());
    InformationTableWidget* splits = _Window->splitInformationTableWidget;
    // Newest first, as the query orders them; nobody else splits in 2099.
    EXPECT_EQ(0, rowOf(splits, "PEKAONEWS"));
    EXPECT_EQ(1, rowOf(splits, "ALIORNEWS"));
    EXPECT_EQ("1:2", splits->item(0, 2)->text());
    InformationTableWidget* issues = _Window->issuanceInformationTableWidget;
    const int issue = rowOf(issues, "ŻYWIECNEWS");
    ASSERT_GE(issue, 0);
    EXPECT_FLOAT_EQ(12.5f, issues->item(issue, 3)->data(Qt::DisplayRole).toFloat());
    InformationTableWidget* calls = _Window->callInformationTableWidget;
    EXPECT_EQ(QString::fromUtf8("Wezwanie na 100%"), calls->item(rowOf(calls, "PEKAONEWS"), 5)->text());
    // The number of shares called for, in the form the user reads.
    EXPECT_EQ(QString::fromUtf8("1\u00a0000"), calls->item(rowOf(calls, "PEKAONEWS"), 2)->text());
    EXPECT_EQ(QStringLiteral("Uwagi"), calls->horizontalHeaderItem(5)->text());
}

// A look at the page as the program shows it.
TEST_F(InformationTabTest, ThePageAsShown)
{
    const ProgramLook look;
    _Window->resize(1280, 800);
    _Window->show();
    _Window->optionsTabWidget->setCurrentWidget(_Window->optionsInformationTab);
    _Window->informationTabWidget->setCurrentWidget(_Window->sharesInformationTab);
    QSignalSpy finished(_Window->shareInformationWebView, &QWebView::loadFinished);
    list()->setCurrentRow(names().indexOf("PKWOBPNEWS"));
    ASSERT_TRUE(finished.wait(20000));
    ProgramLook::hold();
    saveScreenshot(*_Window, "InformationTab");
    EXPECT_TRUE(_Window->shareInformationProgressBar->isHidden());
}

} // namespace
