// The export and import dialogs of the user's data: their forms, the choice they hand to the
// engine, the file, the services (our test service) and another installation's database.

#include "../support/FormCheck.h"
#include "../support/ModalDialogs.h"
#include "../support/ProgramFontScreenshot.h"

#include "../charts/ChartDatabase.h"
#include "controller/SQLiteDbController.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "controller/userdata/DataController.h"
#include "model/DataRow.h"
#include "model/DataTable.h"
#include "model/PortfolioOperation.h"
#include "network/DataDownloader.h"
#include "network/ServerManager.h"
#include "network/ServiceRequest.h"
#include "support/AccountService.h"
#include "support/MessageBoxRecorder.h"
#include "support/OptionsFolder.h"
#include "support/ProgramDatabase.h"
#include "support/TempDir.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/Clock.h"
#include "view/dialogs/ExportDataDialog.h"
#include "view/dialogs/FileChoice.h"
#include "view/dialogs/ImportDataDialog.h"
#include "view/dialogs/ImportFromDazorezDialog.h"
#include "vuz/Engine.h"
#include "vuz/events/ServiceEvents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace Dazorez;
using namespace Dazorez::Testing;
using namespace Dazorez::Testing::FormValues;
using ::testing::ElementsAre;

namespace {

const char* const DzxFilter = "Dazorez Export File (*.dzx)";
const char* const ExportTitle = "Dazorez - eksport danych";
const char* const ImportTitle = "Dazorez - Import danych";
const char* const ChartObjectsQuestion =
    "Czy chcesz usunąć obiekty (analizy techniczne) ze wszystkich wykresów przed importem danych?";
const char* const PortfolioWarning =
    " przed importem danych?\n\n(UWAGA: Zostaną usunięte również ustawione stop losty oraz take profity)";

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// The box texts as "title: text", in the order they came.
std::vector<std::string> texts(const MessageBoxRecorder& boxes)
{
    std::vector<std::string> result;
    for (const SystemMessageBoxContent& box : boxes.boxes())
        result.push_back(box.title + ": " + box.text);
    return result;
}

QFile::Permissions modeOf(const QString& path)
{
    return QFile::permissions(path) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                       | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther);
}

const std::vector<QCheckBox*> boxesOf(Ui_ExportDataDialog& d)
{
    return {d.workspaceCheckBox, d.taCheckBox, d.setsCheckBox, d.portfoliosCheckBox, d.transactionsCheckBox,
            d.portfolioTakeProfitCheckBox, d.portfolioStopLossCheckBox, d.portfolioCashCheckBox, d.alertsCheckBox,
            d.userAlertsCheckBox, d.takeProfitAlertCheckBox, d.stopLossAlertCheckBox, d.notesCheckBox};
}

const std::vector<QCheckBox*> boxesOf(Ui_ImportDataDialog& d)
{
    return {d.workspaceCheckBox, d.taCheckBox, d.setsCheckBox, d.portfoliosCheckBox, d.transactionsCheckBox,
            d.portfolioTakeProfitCheckBox, d.portfolioStopLossCheckBox, d.portfolioCashCheckBox, d.alertsCheckBox,
            d.userAlertsCheckBox, d.takeProfitAlertCheckBox, d.stopLossAlertCheckBox, d.notesCheckBox};
}

// The check-box block both forms share, under the group box.
std::vector<FormObject> checkBoxRows(const char* root)
{
    const char* g = "groupBox";
    (void)root;
    return {
        {"groupLayout", "QGridLayout", g, {}},
        {"workspaceCheckBox", "QCheckBox", g, {{"cell", "0,0"}, {"checked", true}, {"text", u("Przestrzeń robocza")}}},
        {"taCheckBox", "QCheckBox", g, {{"cell", "1,0"}, {"checked", true}, {"text", "Analiza techniczna"}}},
        {"setsCheckBox", "QCheckBox", g, {{"cell", "2,0"}, {"checked", true}, {"text", "Koszyki"}}},
        {"portfoliosLayout", "QHBoxLayout", g, {{"cell", "3,0"}}},
        {"portfoliosCheckBox", "QCheckBox", g, {{"index", 0}, {"checked", true}, {"text", "Portfele"}}},
        {"transactionsCheckBox", "QCheckBox", g, {{"index", 1}, {"checked", true}, {"text", "Historia transakcji"}}},
        {"portfolioTakeProfitCheckBox", "QCheckBox", g, {{"index", 2}, {"checked", true}, {"text", "Take profit"}}},
        {"portfolioStopLossCheckBox", "QCheckBox", g, {{"index", 3}, {"checked", true}, {"text", "Stop Loss"}}},
        {"portfolioCashCheckBox", "QCheckBox", g, {{"index", 4}, {"checked", true}, {"text", u("Gotówka")}}},
        {"alertsLayout", "QHBoxLayout", g, {{"cell", "4,0"}}},
        {"alertsCheckBox", "QCheckBox", g, {{"index", 0}, {"checked", true}, {"text", "Alerty"}}},
        {"userAlertsCheckBox", "QCheckBox", g, {{"index", 1}, {"checked", true}, {"text", u("Użytkownika")}}},
        {"takeProfitAlertCheckBox", "QCheckBox", g, {{"index", 2}, {"checked", true}, {"text", "Take profit"}}},
        {"stopLossAlertCheckBox", "QCheckBox", g, {{"index", 3}, {"checked", true}, {"text", "Stop Loss"}}},
        {"notesCheckBox", "QCheckBox", g, {{"cell", "5,0"}, {"checked", true}, {"text", "Notatki"}}},
    };
}

// The program's database and options, a fixed clock (local 2013-05-17 18:30:05) and recorded boxes.
class UserDataDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_Dir.isValid());
        openOptionsInTemporaryFolder();
        _Server = &test::chartDatabase();
        _Server->query(__LINE__, "INSERT INTO shares( name, ticker ) SELECT 'UDKGHM', 'UDK' WHERE NOT EXISTS( "
                                 "SELECT 1 FROM shares WHERE name = 'UDKGHM' );");
        const boost::posix_time::ptime wanted(boost::gregorian::date(2013, 5, 17),
                                              boost::posix_time::time_duration(18, 30, 5));
        Clock::setUniversalTime(wanted);
        Clock::setUniversalTime(wanted + (wanted - Clock::localTime()));
        clearUserData();
    }
    void TearDown() override
    {
        setFileChooser({});
        ImportDataDialog::setDownloadDisplay({});
        ImportFromDazorezDialog::setFolderChooser({});
        Clock::useSystemTime();
        clearUserData();
        Vuz::Engine::instance()->processMessages();
    }

    // What these tests store goes again: the test portfolios and sets, their lists, drawings and
    // notes.
    void clearUserData()
    {
        // The database's own portfolios ("#default", the broker's) stay: the tests of the broker
        // page find them as every database has them.
        const DataTablePtr portfolios = _Server->getPortfolios();
        for (int i = 0; i < portfolios->size(); ++i) {
            const std::string name = (*portfolios->row(i))["name"];
            if (name.rfind('#', 0) != 0)
                _Server->removePortfolio(name);
        }
        DataController::instance()->clearPortfolio("#default", true, true, true);
        _Server->query(__LINE__, "DELETE FROM user_marker_ctrl_points; DELETE FROM user_marker_parameters; "
                                 "DELETE FROM user_markers; DELETE FROM users_notes;");
        for (const char* set : {"Banki UD", "Nowy koszyk UD"}) {
            const std::string name = _Server->setNameByDisplayName(set);
            if (!name.empty())
                _Server->deleteSet(name);
        }
    }
    // The column "n" of the first row.
    std::string scalar(const std::string& statement)
    {
        const DataTablePtr rows = _Server->query(__LINE__, statement);
        return rows->size() ? (*rows->row(0))["n"] : std::string();
    }
    int count(const std::string& table) { return std::stoi(scalar("SELECT COUNT(*) AS n FROM " + table + ";")); }
    void answerFile(const QString& path)
    {
        setFileChooser([this, path](QWidget* parent, const FileRequest& request) {
            _Requests.push_back(request);
            _RequestParents.push_back(parent);
            return FileChoice{path, u(DzxFilter)};
        });
    }
    QString path(const char* name) const { return QString::fromStdString(_Dir.path()) + "/" + u(name); }
    // Runs the import with each progress step slowed by stepMs, so that the close of the shown
    // dialog 100 ms in comes in the middle of it; whether the import was under way then.
    static bool closedDuringTheImport(ImportDataDialog& dialog, int stepMs, const std::function<void()>& import)
    {
        DataController::instance()->setProgressObserver(
            [stepMs](int, int) { std::this_thread::sleep_for(std::chrono::milliseconds(stepMs)); });
        dialog.show();
        bool closedWhileImporting = false;
        QTimer::singleShot(100, &dialog, [&dialog, &closedWhileImporting] {
            closedWhileImporting = dialog.progressBar->isVisible();
            dialog.reject();
        });
        import();
        DataController::instance()->setProgressObserver(nullptr);
        return closedWhileImporting;
    }
    // Another installation's database in the folder: this program's schema, with the share UDKGHM
    // under another id (900) and the statements run on it; its UTF-8 path.
    std::string otherInstallation(const QString& folder, const std::string& statements)
    {
        EXPECT_TRUE(QDir().mkpath(folder));
        const std::string other = (folder + "/database.dat").toUtf8().toStdString();
        _Server->query(__LINE__, "VACUUM INTO ?;", {other});
        SQLiteDbController otherDatabase(other);
        otherDatabase.query(__LINE__, "DELETE FROM shares WHERE name = 'UDKGHM';"
                                      "INSERT INTO shares( id, name, ticker ) VALUES( 900, 'UDKGHM', 'UDK' );"
                                      + statements);
        return other;
    }

    TempDir _Dir;
    QuotationDataServer* _Server = nullptr;
    ScopedMessageBoxRecorder _Boxes;
    std::vector<FileRequest> _Requests;
    std::vector<QWidget*> _RequestParents;
};

// ---------------------------------------------------------------- export

TEST_F(UserDataDialogsTest, ExportFormAsDesigned)
{
    ExportDataDialog dialog;
    EXPECT_EQ(dialog.size(), QSize(446, 259));
    std::vector<FormObject> form = {
        {"ExportDataDialog", "Dazorez::ExportDataDialog", "", {{"windowTitle", "Eksportuj dane"}}},
        {"label", "QLabel", "ExportDataDialog", {{"text", "Wybierz miejsce zapisu:"}}},
        {"sourceComboBox", "QComboBox", "ExportDataDialog",
         {{"items", "Eksportuj na serwer|Eksportuj do pliku"}, {"currentIndex", 0}, {"bold", true}}},
        {"groupBox", "QGroupBox", "ExportDataDialog", {{"title", u("Elementy które mają zostać wyeksportowane")}}},
        {"throbberLabel", "QLabel", "ExportDataDialog", {{"maximumSize", size(35, Unlimited)}, {"visibleTo", false}}},
        {"throbberMsgLabel", "QLabel", "ExportDataDialog",
         {{"text", "Przetwarzanie danych..."}, {"visibleTo", false}}},
        {"exportPushButton", "QPushButton", "ExportDataDialog", {{"text", "Eksportuj"}, {"default", true}}},
        {"cancelPushButton", "QPushButton", "ExportDataDialog", {{"text", "Anuluj"}, {"default", false}}},
    };
    for (const FormObject& row : checkBoxRows("ExportDataDialog"))
        form.push_back(row);
    checkForm(dialog, form);
    for (QCheckBox* box : boxesOf(dialog))
        EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();
    dialog.show();
    saveScreenshotInProgramFont(dialog, "ExportDataDialog");
}

// A group box only disables its row: the marks come back with it.
TEST_F(UserDataDialogsTest, ExportGroupsDisableTheirRowsKeepingTheMarks)
{
    ExportDataDialog dialog;
    dialog.userAlertsCheckBox->setChecked(false);
    dialog.alertsCheckBox->setChecked(false);
    for (QCheckBox* box : {dialog.userAlertsCheckBox, dialog.takeProfitAlertCheckBox, dialog.stopLossAlertCheckBox})
        EXPECT_FALSE(box->isEnabled());
    dialog.alertsCheckBox->setChecked(true);
    EXPECT_FALSE(dialog.userAlertsCheckBox->isChecked());
    EXPECT_TRUE(dialog.takeProfitAlertCheckBox->isChecked());
    EXPECT_TRUE(dialog.stopLossAlertCheckBox->isChecked());
    dialog.portfoliosCheckBox->setChecked(false);
    for (QCheckBox* box : {dialog.transactionsCheckBox, dialog.portfolioTakeProfitCheckBox,
                           dialog.portfolioStopLossCheckBox, dialog.portfolioCashCheckBox}) {
        EXPECT_FALSE(box->isEnabled());
        EXPECT_TRUE(box->isChecked());
    }
}

TEST_F(UserDataDialogsTest, ExportWithNothingChosenWarnsAndRunsNothing)
{
    ExportDataDialog dialog;
    for (QCheckBox* box : boxesOf(dialog))
        box->setChecked(false);
    // A sub-box of an unchecked group does not count.
    dialog.transactionsCheckBox->setChecked(true);
    answerFile(path("nic.dzx"));
    dialog.sourceComboBox->setCurrentIndex(1);
    QTest::mouseClick(dialog.exportPushButton, Qt::LeftButton);
    ASSERT_EQ(_Boxes->boxes().size(), 1u);
    EXPECT_EQ(_Boxes->boxes()[0].title, ExportTitle);
    EXPECT_EQ(_Boxes->boxes()[0].text, "Nie wybrano żadnego elementu do eksportu.");
    EXPECT_EQ(_Boxes->boxes()[0].icon, SystemMessageBoxContent::Icon::Warning);
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_TRUE(_Requests.empty());
}

// The file holds the engine's document of exactly the flags the boxes give, indented by four:
// the stop losses (of portfolios and of alerts) take their place before the take profits.
TEST_F(UserDataDialogsTest, ExportToFileWritesTheChosenSectionsOwnerOnly)
{
    struct Case {
        const char* name;
        std::vector<const char*> unchecked;
        UserDataSections expected;
    };
    UserDataSections stopLossesOnly;
    stopLossesOnly.stopLosses = true;
    stopLossesOnly.stopLossAlerts = true;
    UserDataSections takeProfitsOnly;
    takeProfitsOnly.takeProfits = true;
    takeProfitsOnly.takeProfitAlerts = true;
    UserDataSections portfoliosOffAlertsOn;
    portfoliosOffAlertsOn.userAlerts = portfoliosOffAlertsOn.stopLossAlerts = portfoliosOffAlertsOn.takeProfitAlerts = true;
    UserDataSections groupWithoutRows; // "Portfele" checked with its four rows unchecked
    const std::vector<const char*> all = {"workspaceCheckBox", "taCheckBox", "setsCheckBox", "transactionsCheckBox",
                                          "portfolioCashCheckBox", "userAlertsCheckBox", "notesCheckBox"};
    auto without = [&all](std::vector<const char*> more) {
        more.insert(more.end(), all.begin(), all.end());
        return more;
    };
    const Case cases[] = {
        {"everything", {}, UserDataSections::all()},
        {"stop losses", without({"portfolioTakeProfitCheckBox", "takeProfitAlertCheckBox"}), stopLossesOnly},
        {"take profits", without({"portfolioStopLossCheckBox", "stopLossAlertCheckBox"}), takeProfitsOnly},
        {"alerts", {"workspaceCheckBox", "taCheckBox", "setsCheckBox", "portfoliosCheckBox", "notesCheckBox"},
         portfoliosOffAlertsOn},
        {"empty group", without({"portfolioTakeProfitCheckBox", "portfolioStopLossCheckBox", "alertsCheckBox"}),
         groupWithoutRows},
    };
    // Something to show in the lists whose order matters.
    const std::string portfolio = _Server->addPortfolio("Eksport UD", "");
    _Server->query(__LINE__, "INSERT INTO stop_loss_list( idPortfolio, idShare, source, activation_limit, amount, "
                             "commission, date ) SELECT p.id, s.id, 'shrs', 9, 5, 1, '2013-05-01' FROM portfolios p, "
                             "shares s WHERE p.name = ? AND s.name = 'UDKGHM';",
                   {portfolio});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _Boxes->clear();
        _Requests.clear();
        const QString file = path((std::string("eksport ") + c.name + ".dzx").c_str());
        answerFile(file);
        ExportDataDialog dialog;
        dialog.sourceComboBox->setCurrentIndex(1);
        for (const char* name : c.unchecked)
            dialog.findChild<QCheckBox*>(name)->setChecked(false);
        QTest::mouseClick(dialog.exportPushButton, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return dialog.result() == QDialog::Accepted; }, 20000));
        EXPECT_EQ(readFile(file.toStdString()),
                  DataController::instance()->exportUserData(c.expected, 4).first.toUtf8().toStdString());
        EXPECT_EQ(modeOf(file), QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_THAT(texts(*_Boxes), ElementsAre(std::string(ExportTitle) + ": Dane zostały pomyślnie wyeksportowane."));
        ASSERT_EQ(_Requests.size(), 1u);
        EXPECT_TRUE(_Requests[0].save);
        EXPECT_EQ(_Requests[0].fileName, "dz_eksport_danych_2013_05_17.dzx");
        EXPECT_EQ(_Requests[0].nameFilters, QStringList{DzxFilter});
        EXPECT_EQ(_Requests[0].defaultSuffix, "dzx");
        EXPECT_EQ(_RequestParents[0], &dialog);
        _RequestParents.clear();
    }
}

// A replaced file that others could read is readable by its owner only afterwards.
TEST_F(UserDataDialogsTest, ExportReplacesAReadableFileWithAnOwnerOnlyOne)
{
    const QString file = path("stary.dzx");
    writeFile(file.toStdString(), "stare");
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    answerFile(file);
    ExportDataDialog dialog;
    dialog.sourceComboBox->setCurrentIndex(1);
    QTest::mouseClick(dialog.exportPushButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&dialog] { return dialog.result() == QDialog::Accepted; }, 20000));
    EXPECT_EQ(modeOf(file), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(readFile(file.toStdString()).rfind("<?xml", 0), 0u);
}

TEST_F(UserDataDialogsTest, ExportToFileCancelledOrUnwritableLeavesTheDialogOpen)
{
    struct Case {
        const char* name;
        QString file;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"cancelled", QString(), {}},
        {"no folder", path("brak/eksport.dzx"), {"Błąd zapisy: Nie można zapisać pliku."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _Boxes->clear();
        answerFile(c.file);
        ExportDataDialog dialog;
        dialog.sourceComboBox->setCurrentIndex(1);
        dialog.show();
        QTest::mouseClick(dialog.exportPushButton, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !_Requests.empty(); }, 20000));
        QTest::qWait(50);
        EXPECT_EQ(texts(*_Boxes), c.boxes);
        EXPECT_TRUE(dialog.isEnabled());
        EXPECT_FALSE(dialog.throbberLabel->isVisible());
        EXPECT_FALSE(dialog.throbberMsgLabel->isVisible());
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), 0);
        _Requests.clear();
    }
    EXPECT_FALSE(QFileInfo::exists(path("brak")));
}

// While the document is built the dialog takes no input and shows the throbber.
TEST_F(UserDataDialogsTest, ExportDisablesTheDialogWhileTheJobRuns)
{
    bool disabledWhileAsked = false;
    bool throbberWhileAsked = false;
    ExportDataDialog dialog;
    setFileChooser([&](QWidget*, const FileRequest&) {
        disabledWhileAsked = !dialog.isEnabled();
        throbberWhileAsked = dialog.throbberMsgLabel->isVisible();
        return FileChoice();
    });
    dialog.sourceComboBox->setCurrentIndex(1);
    dialog.show();
    QTest::mouseClick(dialog.exportPushButton, Qt::LeftButton);
    EXPECT_FALSE(dialog.isEnabled());
    EXPECT_TRUE(dialog.throbberLabel->isVisible());
    // Closing is refused until the job is done.
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&dialog] { return dialog.isEnabled(); }, 20000));
    EXPECT_TRUE(disabledWhileAsked);
    EXPECT_TRUE(throbberWhileAsked);
}

// ---------------------------------------------------------------- the services

// Our test service with an account logged in: the identification query of its session.
class UserDataServiceTest : public UserDataDialogsTest
{
protected:
    static void SetUpTestSuite()
    {
        _Service = std::make_unique<TestService>();
        ASSERT_TRUE(_Service->start()) << _Service->errorString().toStdString();
    }
    static void TearDownTestSuite() { _Service.reset(); }
    void SetUp() override
    {
        UserDataDialogsTest::SetUp();
        ASSERT_TRUE(_Service && _Service->isRunning());
        ASSERT_TRUE(_Service->clearFailures());
        ASSERT_TRUE(_Service->clearRequests());
        _Sid = _Service->addAccount("ewa@x.pl", "tajne", "Ewa").toStdString();
        ASSERT_FALSE(_Sid.empty());
        _Downloader = programDownloader();
        _Downloader->setServers(std::make_shared<ServerManager>(accountServiceSettings(*_Service, 1, true)));
        DataDownloader::Timing timing;
        timing.getWaitMs = 10000;
        timing.postWaitMs = 10000;
        timing.retryPauseMs = 100;
        _Downloader->setTiming(timing);
        _Identity = ServiceIdentity{"ewa@x.pl", _Sid};
        _Downloader->setIdentityProvider([this] { return _Identity; });
        ImportDataDialog::setDownloadDisplay([this](bool shown) { _Display.push_back(shown); });
    }
    void TearDown() override
    {
        _Downloader->setIdentityProvider(nullptr);
        _Downloader->setServers(ServerManager::instance());
        _Downloader->setTiming(DataDownloader::Timing());
        _Downloader.reset();
        UserDataDialogsTest::TearDown();
    }
    std::vector<RecordedRequest> requestsTo(const char* file) const
    {
        std::vector<RecordedRequest> found;
        for (const RecordedRequest& request : _Service->requests())
            if (request.path == QByteArray("/dazorez/service/api/") + file)
                found.push_back(request);
        return found;
    }
    bool upload(ExportDataDialog& dialog)
    {
        QTest::mouseClick(dialog.exportPushButton, Qt::LeftButton);
        return QTest::qWaitFor([&dialog] { return dialog.isEnabled(); }, 30000);
    }

    static std::unique_ptr<TestService> _Service;
    std::shared_ptr<DataDownloader> _Downloader;
    std::string _Sid;
    ServiceIdentity _Identity;
    std::vector<bool> _Display;
};

std::unique_ptr<TestService> UserDataServiceTest::_Service;

// The upload carries the identification query alone (one "?", no password digest), the content
// type the services expect and the document without indentation; "OK" is success.
TEST_F(UserDataServiceTest, UploadSendsTheDocumentOnTheSession)
{
    _Server->saveUserNote("#default", "notatka", "", "Zażółć gęślą jaźń");
    ExportDataDialog dialog;
    dialog.workspaceCheckBox->setChecked(false);
    ASSERT_TRUE(upload(dialog));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_THAT(texts(*_Boxes), ElementsAre(std::string(ExportTitle) + ": Dane zostały pomyślnie wyeksportowane."));
    const std::vector<RecordedRequest> sent = requestsTo("export_user_data.php");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].target.toStdString(),
              "/dazorez/service/api/export_user_data.php?user_login=ewa%40x.pl&sid=" + _Sid);
    EXPECT_NE(sent[0].raw.indexOf("\r\nContent-Type: application/json\r\n"), -1) << sent[0].raw.toStdString();
    UserDataSections chosen = UserDataSections::all();
    chosen.workspace = false;
    const QString expected = DataController::instance()->exportUserData(chosen, 0).first;
    EXPECT_EQ(sent[0].body.toStdString(), expected.toUtf8().toStdString());
    EXPECT_EQ(expected.indexOf("\n "), -1);
    // The services give it back to the same account.
    const QByteArray stored = TestService::bodyOf(_Service->get(
        QByteArray("/dazorez/service/api/get_exported_user_data.php?user_login=ewa%40x.pl&sid=") + _Sid.c_str()));
    EXPECT_EQ(stored.toStdString(), expected.toUtf8().toStdString());
}

// No success without the services' "OK": the error box, and the dialog back to its choice.
TEST_F(UserDataServiceTest, AFailedUploadShowsTheErrorAndReturnsToTheChoice)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"error page", [] { _Service->setFailure("/dazorez/service/api/export_user_data.php", TestService::ErrorPage, 1); }},
        {"unknown session", [this] { _Identity = ServiceIdentity{"ewa@x.pl", "0000"}; }},
        {"no connection", [this] {
             ServiceSettings closed = accountServiceSettings(*_Service, 1, true);
             closed.port = 1; // nothing listens there
             _Downloader->setServers(std::make_shared<ServerManager>(closed));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _Boxes->clear();
        c.arrange();
        ExportDataDialog dialog;
        dialog.show();
        ASSERT_TRUE(upload(dialog));
        const std::vector<SystemMessageBoxContent> boxes = _Boxes->boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, ExportTitle);
        EXPECT_EQ(boxes[0].icon, SystemMessageBoxContent::Icon::Error);
        EXPECT_FALSE(boxes[0].text.empty());
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.throbberLabel->isVisible());
        _Service->clearFailures();
        _Identity = ServiceIdentity{"ewa@x.pl", _Sid};
        _Downloader->setServers(std::make_shared<ServerManager>(accountServiceSettings(*_Service, 1, true)));
    }
}

// The download of the session's last document goes through the questions and the import thread,
// with the main window's download dialog around the request.
TEST_F(UserDataServiceTest, ImportFromTheServicesTakesTheSessionsDocument)
{
    const std::string document = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Dazorez version=\"x\"><UserNotes "
                                 "number=\"1\"><Note name=\"z serwera\" tag=\"\">Zażółć</Note></UserNotes></Dazorez>";
    ASSERT_EQ(QByteArray::fromStdString(_Downloader->httpsPost("/dazorez/service/api/export_user_data.php", document,
                                                               "application/json", false))
                  .trimmed(),
              "OK");
    ASSERT_TRUE(_Service->clearRequests());
    _Boxes->setDefaultAnswer(true);
    ImportDataDialog dialog;
    QTest::mouseClick(dialog.importPushButton, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(_Server->getUserNote("#default", "z serwera", ""), "Zażółć");
    EXPECT_THAT(texts(*_Boxes), ElementsAre(std::string(ImportTitle) + ": " + ChartObjectsQuestion,
                                            std::string(ImportTitle) + ": Czy chcesz usunąć wszystkie alerty przed importem danych?",
                                            std::string(ImportTitle) + ": Czy chcesz usunąć notatki przed importem danych?",
                                            std::string(ImportTitle) + ": Dane zostały pomyślnie zaimportowane"));
    EXPECT_THAT(_Display, ElementsAre(true, false));
    const std::vector<RecordedRequest> asked = requestsTo("get_exported_user_data.php");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].method, "GET");
    EXPECT_EQ(asked[0].target.toStdString(),
              "/dazorez/service/api/get_exported_user_data.php?user_login=ewa%40x.pl&sid=" + _Sid);
}

// A refused session gets no document: the reply is no user-data document and nothing is asked.
// A request that fails shows only its own box.
TEST_F(UserDataServiceTest, ImportFromTheServicesWithoutADocumentChangesNothing)
{
    _Server->saveUserNote("#default", "zostaje", "", "x");
    _Identity = ServiceIdentity{"ewa@x.pl", "0000"};
    {
        ImportDataDialog dialog;
        QTest::mouseClick(dialog.importPushButton, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_THAT(texts(*_Boxes),
                    ElementsAre(std::string(ImportTitle) + ": Wczytany plik jest niepoprawnie sformatowany."));
        EXPECT_TRUE(dialog.importPushButton->isEnabled());
    }
    _Boxes->clear();
    ServiceSettings closed = accountServiceSettings(*_Service, 1, true);
    closed.port = 1;
    _Downloader->setServers(std::make_shared<ServerManager>(closed));
    {
        ImportDataDialog dialog;
        QTest::mouseClick(dialog.importPushButton, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), 0);
        const std::vector<SystemMessageBoxContent> boxes = _Boxes->boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, SystemMessageBox::criticalContent("x").title);
        EXPECT_EQ(boxes[0].icon, SystemMessageBoxContent::Icon::Error);
    }
    EXPECT_THAT(_Display, ElementsAre(true, false, true, false));
    EXPECT_EQ(_Server->getUserNote("#default", "zostaje", ""), "x");
}

// ---------------------------------------------------------------- import

TEST_F(UserDataDialogsTest, ImportFormAsDesigned)
{
    ImportDataDialog dialog;
    EXPECT_EQ(dialog.size(), QSize(446, 273));
    EXPECT_EQ(dialog.maximumHeight(), 273);
    std::vector<FormObject> form = {
        {"ImportDataDialog", "Dazorez::ImportDataDialog", "", {{"windowTitle", "Importuj dane"}}},
        {"label", "QLabel", "ImportDataDialog", {{"text", u("Wybierz źródło danych do importu")}}},
        {"sourceComboBox", "QComboBox", "ImportDataDialog",
         {{"items", "Importuj z serwera|Importuj z pliku|Importuj z programu Dazorez"},
          {"currentIndex", 0},
          {"weight", 75}}},
        {"groupBox", "QGroupBox", "ImportDataDialog", {{"title", u("Elementy które mają zostać zaimportowane")}}},
        {"progressBar", "QProgressBar", "ImportDataDialog", {{"value", 0}, {"visibleTo", false}}},
        {"importPushButton", "QPushButton", "ImportDataDialog", {{"text", "Importuj"}, {"default", true}}},
        {"cancelPushButton", "QPushButton", "ImportDataDialog", {{"text", "Anuluj"}, {"default", false}}},
    };
    for (const FormObject& row : checkBoxRows("ImportDataDialog"))
        form.push_back(row);
    checkForm(dialog, form);
    EXPECT_EQ(dialog.progressBar->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    dialog.show();
    saveScreenshotInProgramFont(dialog, "ImportDataDialog");
    QTest::mouseClick(dialog.cancelPushButton, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(UserDataDialogsTest, ImportProgressShowsOnlyItsOwnStep)
{
    struct Case {
        int current, total;
        const char* step;
        int shown;
    };
    const Case cases[] = {
        {50, 200, "ImportXmlData", 25},
        {2, 3, "ImportXmlData", 66},
        {5, 0, "ImportXmlData", 66},
        {1, 2, "ParseXmlData", 66},
        {600, 600, "ImportXmlData", 100},
    };
    ImportDataDialog dialog;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << "/" << c.total << " " << c.step);
        dialog.onProgressChanged(std::make_shared<EvtProgressChanged>(c.current, c.total, c.step));
        EXPECT_EQ(dialog.progressBar->value(), c.shown);
    }
    // Through the engine, as the import thread posts it.
    Vuz::Engine::instance()->postEvent(std::make_shared<EvtProgressChanged>(1, 4, "ImportXmlData"));
    Vuz::Engine::instance()->processMessages();
    EXPECT_EQ(dialog.progressBar->value(), 25);
}

class UserDataImportFileTest : public UserDataDialogsTest
{
protected:
    void SetUp() override
    {
        UserDataDialogsTest::SetUp();
        // A drawing and an alert of the user's, which the questions may remove.
        _Server->query(__LINE__, "INSERT INTO user_markers( idShare, source, owner, type, interval ) "
                                 "SELECT id, 'shrs', -1, 'line', 1 FROM shares WHERE name = 'UDKGHM';");
        _Stored = _Server->addPortfolio("Stary UD", "");
        addOperation(_Stored, 10, "2013-01-02");
        _Server->saveUserNote("#default", "stara", "", "notatka");
    }

    void addOperation(const std::string& portfolio, int amount, const char* date)
    {
        _Server->query(__LINE__, "INSERT INTO portfolios_operations( idPortfolio, idShare, price, amount, commission, "
                                 "notes, date, source ) SELECT p.id, s.id, 10, ?, 1, '', ?, 'shrs' FROM portfolios p, "
                                 "shares s WHERE p.name = ? AND s.name = 'UDKGHM';",
                       {amount, date, portfolio});
    }
    std::vector<std::string> operations(const std::string& portfolio)
    {
        std::vector<std::string> result;
        const DataTablePtr rows = _Server->query(
            __LINE__, "SELECT o.amount AS amount, substr(o.date, 1, 10) AS day FROM portfolios_operations o JOIN "
                      "portfolios p ON p.id = o.idPortfolio WHERE p.name = ? ORDER BY o.date;",
            {portfolio});
        for (int i = 0; i < rows->size(); ++i)
            result.push_back((*rows->row(i))["amount"] + "@" + (*rows->row(i))["day"]);
        return result;
    }
    static QString transaction(int amount, const char* date)
    {
        return QString("<Transaction stock_name=\"UDKGHM\" stock_ticker=\"UDK\" stock_type=\"shrs\" price=\"10\" "
                       "amount=\"%1\" commission=\"1\" notes=\"\" date=\"%2\"/>")
            .arg(amount)
            .arg(date);
    }
    static QString document(const QString& stored, const QString& fresh)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Dazorez version=\"x\">"
               "<Sets number=\"2\"><Set name=\"Nowy koszyk UD\" number=\"0\"/></Sets>"
               "<Portfolios number=\"2\"><Portfolio name=\"Stary UD\" use_cash=\"0\"><Transactions number=\"1\">"
               + stored + "</Transactions></Portfolio><Portfolio name=\"Nowy UD\" use_cash=\"0\"><Transactions "
               "number=\"1\">" + fresh + "</Transactions></Portfolio></Portfolios>"
               "<UserNotes number=\"1\"><Note name=\"nowa\" tag=\"\">Zażółć</Note></UserNotes></Dazorez>";
    }
    // Writes the text into a file of a folder with Polish letters and has the dialog import it.
    void importFile(ImportDataDialog& dialog, const QString& text)
    {
        const QString folder = path("Dokumenty źródłowe");
        QDir().mkpath(folder);
        const QString file = folder + u("/kopia żółta.dzx");
        writeFile(file.toStdString(), text.toUtf8().toStdString());
        answerFile(file);
        dialog.sourceComboBox->setCurrentIndex(1);
        QTest::mouseClick(dialog.importPushButton, Qt::LeftButton);
    }

    std::string _Stored;
};

TEST_F(UserDataImportFileTest, QuestionsComeInDocumentOrderAndTheAnswersCount)
{
    const int nextId = std::stoi(scalar("SELECT MAX(id) AS n FROM portfolios;")) + 1;
    // Yes to the drawings, No to the stored portfolio, Yes to the alerts and the notes.
    _Boxes->answerNext(true);
    _Boxes->answerNext(false);
    _Boxes->answerNext(true);
    _Boxes->answerNext(true);
    ImportDataDialog dialog;
    importFile(dialog, document(transaction(5, "2013-02-01"), transaction(7, "2013-03-01")));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const std::vector<SystemMessageBoxContent> boxes = _Boxes->boxes();
    EXPECT_THAT(texts(*_Boxes),
                ElementsAre(std::string(ImportTitle) + ": " + ChartObjectsQuestion,
                            std::string(ImportTitle) + ": Czy chcesz usunąć zawartość portfela: \"Stary UD\"" + PortfolioWarning,
                            std::string(ImportTitle) + ": Czy chcesz usunąć wszystkie alerty przed importem danych?",
                            std::string(ImportTitle) + ": Czy chcesz usunąć notatki przed importem danych?",
                            std::string(ImportTitle) + ": Dane zostały pomyślnie zaimportowane"));
    for (std::size_t i = 0; i + 1 < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].buttons, SystemMessageBoxContent::Buttons::YesNo);
        EXPECT_EQ(boxes[i].defaultButton, SystemMessageBoxContent::DefaultButton::Yes);
    }
    // The file's request: open mode, its filter and the hint in the name field.
    ASSERT_EQ(_Requests.size(), 1u);
    EXPECT_FALSE(_Requests[0].save);
    EXPECT_EQ(_Requests[0].nameFilters, QStringList{DzxFilter});
    EXPECT_EQ(_Requests[0].fileName, u("wybierz plik który ma zostać zaimportowany"));

    EXPECT_EQ(count("user_markers"), 0);
    // No keeps the stored operation beside the imported one; the portfolio without a namesake
    // was made as "user" and the next id before the import filled it.
    EXPECT_THAT(operations(_Stored), ElementsAre("10@2013-01-02", "5@2013-02-01"));
    EXPECT_EQ(_Server->getPortfolioName("Nowy UD"), "user" + std::to_string(nextId));
    EXPECT_THAT(operations("user" + std::to_string(nextId)), ElementsAre("7@2013-03-01"));
    EXPECT_FALSE(_Server->setNameByDisplayName("Nowy koszyk UD").empty());
    // Yes to the notes took the old ones.
    EXPECT_EQ(_Server->getUserNote("#default", "stara", ""), "");
    EXPECT_EQ(_Server->getUserNote("#default", "nowa", ""), "Zażółć");
}

TEST_F(UserDataImportFileTest, YesEmptiesTheStoredPortfolioBeforeTheImport)
{
    _Server->query(__LINE__, "INSERT INTO stop_loss_list( idPortfolio, idShare, source, activation_limit, amount, "
                             "commission, date ) SELECT p.id, s.id, 'shrs', 9, 5, 1, '2013-05-01' FROM portfolios p, "
                             "shares s WHERE p.name = ? AND s.name = 'UDKGHM';",
                   {_Stored});
    _Boxes->setDefaultAnswer(true);
    ImportDataDialog dialog;
    importFile(dialog, document(transaction(5, "2013-02-01"), transaction(7, "2013-03-01")));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_THAT(operations(_Stored), ElementsAre("5@2013-02-01"));
    EXPECT_EQ(count("stop_loss_list"), 0);
}

// A set of the document with a stored namesake is asked about; with "Koszyki" cleared no set is
// asked about or made.
TEST_F(UserDataImportFileTest, SetsAreAskedAboutOnlyWithTheirBox)
{
    const std::string stored = _Server->createSet("Banki UD");
    ASSERT_FALSE(stored.empty());
    _Server->addToSet(stored, "UDKGHM", "UDK", "shrs", false);
    const QString text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Dazorez version=\"x\"><Sets number=\"2\">"
                         "<Set name=\"Banki UD\" number=\"0\"/><Set name=\"Nowy koszyk UD\" number=\"0\"/></Sets></Dazorez>";
    {
        ImportDataDialog dialog;
        dialog.setsCheckBox->setChecked(false);
        importFile(dialog, text);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        for (const std::string& box : texts(*_Boxes))
            EXPECT_EQ(box.find("koszyka"), std::string::npos) << box;
        EXPECT_EQ(_Server->setNameByDisplayName("Nowy koszyk UD"), "");
    }
    _Boxes->clear();
    _Boxes->setDefaultAnswer(false);
    _Boxes->answerNext(false); // the drawings
    _Boxes->answerNext(true);  // empty "Banki UD"
    ImportDataDialog dialog;
    importFile(dialog, text);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const std::vector<std::string> shown = texts(*_Boxes);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[1], std::string(ImportTitle) + ": Czy chcesz usunąć zawartość koszyka: \"Banki UD\" przed importem danych?");
    EXPECT_EQ(std::stoi(scalar("SELECT COUNT(*) AS n FROM shares_in_set m JOIN shares_set s ON s.id = m.idSharesSet "
                               "WHERE s.name = '" + stored + "';")),
              0);
    EXPECT_NE(_Server->setNameByDisplayName("Nowy koszyk UD"), "");
}

// Every box off: no question, the eleven flags all false, nothing stored, and still success.
TEST_F(UserDataImportFileTest, NothingChosenAsksNothingAndStoresNothing)
{
    const int portfolios = count("portfolios");
    ImportDataDialog dialog;
    for (QCheckBox* box : boxesOf(dialog))
        box->setChecked(false);
    importFile(dialog, document(transaction(5, "2013-02-01"), transaction(7, "2013-03-01")));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_THAT(texts(*_Boxes), ElementsAre(std::string(ImportTitle) + ": Dane zostały pomyślnie zaimportowane"));
    EXPECT_EQ(count("portfolios"), portfolios);
    EXPECT_THAT(operations(_Stored), ElementsAre("10@2013-01-02"));
    EXPECT_EQ(count("user_markers"), 1);
    EXPECT_EQ(_Server->getUserNote("#default", "nowa", ""), "");
}

// "Portfele" cleared with "Historia transakcji" left checked: the document's operations stay out.
TEST_F(UserDataImportFileTest, TransactionsNeedTheirGroupOnTheDocumentRoads)
{
    _Boxes->setDefaultAnswer(false);
    ImportDataDialog dialog;
    dialog.portfoliosCheckBox->setChecked(false);
    ASSERT_TRUE(dialog.transactionsCheckBox->isChecked());
    importFile(dialog, document(transaction(5, "2013-02-01"), transaction(7, "2013-03-01")));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_THAT(operations(_Stored), ElementsAre("10@2013-01-02"));
    EXPECT_EQ(_Server->getPortfolioName("Nowy UD"), "");
}

// Not a user-data document: one notice, and nothing asked or deleted.
TEST_F(UserDataImportFileTest, AWrongRootDeletesNothing)
{
    ImportDataDialog dialog;
    _Boxes->setDefaultAnswer(true);
    importFile(dialog, QString(document(transaction(5, "2013-02-01"), transaction(7, "2013-03-01")))
                           .replace("Dazorez", "Dazorex"));
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_THAT(texts(*_Boxes), ElementsAre(std::string(ImportTitle) + ": Wczytany plik jest niepoprawnie sformatowany."));
    EXPECT_EQ(count("user_markers"), 1);
    EXPECT_EQ(_Server->getUserNote("#default", "stara", ""), "notatka");
    EXPECT_TRUE(dialog.importPushButton->isEnabled());
    EXPECT_TRUE(dialog.cancelPushButton->isEnabled());
}

// A bad date in the middle: the thread's own error box, no success, nothing of the document kept.
TEST_F(UserDataImportFileTest, ARefusedDocumentKeepsNothingOfIt)
{
    _Boxes->setDefaultAnswer(false);
    ImportDataDialog dialog;
    importFile(dialog, document(transaction(5, "2013-02-01") + transaction(6, "31-12-2013"),
                                transaction(7, "2013-03-01")));
    EXPECT_EQ(dialog.result(), 0);
    const std::vector<SystemMessageBoxContent> boxes = _Boxes->boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().title, SystemMessageBox::criticalContent("x").title);
    EXPECT_EQ(boxes.back().text.rfind("Błąd podczas importu danych.\n\nNiepoprawna data \"31-12-2013\"", 0), 0u)
        << boxes.back().text;
    for (const SystemMessageBoxContent& box : boxes)
        EXPECT_EQ(box.text.find("pomyślnie"), std::string::npos);
    EXPECT_THAT(operations(_Stored), ElementsAre("10@2013-01-02"));
    EXPECT_EQ(_Server->getUserNote("#default", "nowa", ""), "");
    EXPECT_FALSE(_Server->isTransactionOpen());
    EXPECT_TRUE(dialog.importPushButton->isEnabled());
}

// A date that is no date, or one the calendar lacks: the box names it and where it stands, in
// Polish and without the type of an error; nothing of the document is kept and the dialog's
// buttons come back.
TEST_F(UserDataImportFileTest, ABadDateIsRefusedNamingItAndWhereItStands)
{
    _Boxes->setDefaultAnswer(false);
    for (const char* bad : {"0999-01-04", "x2011-01-04", "2011-13-04", "2011-02-30"}) {
        SCOPED_TRACE(bad);
        _Boxes->clear();
        ImportDataDialog dialog;
        // The declaration alone on line 1, the rest of the document on line 2.
        importFile(dialog, document(transaction(5, "2013-02-01") + transaction(6, bad), transaction(7, "2013-03-01")));
        EXPECT_EQ(dialog.result(), 0);
        const std::vector<SystemMessageBoxContent> boxes = _Boxes->boxes();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().title, SystemMessageBox::criticalContent("x").title);
        EXPECT_EQ(boxes.back().text, std::string("Błąd podczas importu danych.\n\nNiepoprawna data \"") + bad
                                         + "\" (portfel \"Stary UD\", transakcja nr 2, linia 2). Import został "
                                           "przerwany, nic z niego nie zostało zapisane.");
        EXPECT_THAT(operations(_Stored), ElementsAre("10@2013-01-02"));
        EXPECT_TRUE(_Server->getPortfolioName("Nowy UD").empty()
                    || operations(_Server->getPortfolioName("Nowy UD")).empty());
        EXPECT_EQ(_Server->getUserNote("#default", "nowa", ""), "");
        EXPECT_FALSE(_Server->isTransactionOpen());
        EXPECT_TRUE(dialog.importPushButton->isEnabled());
        EXPECT_TRUE(dialog.cancelPushButton->isEnabled());
    }
}

// Yes to every question, then a date the calendar lacks in the document: the drawings, the stored
// portfolio with its stop loss, the set, the alerts and the notes are all still there, and neither
// the document's new portfolio nor its new set was made.
TEST_F(UserDataImportFileTest, ARefusedDocumentAfterYesToEveryQuestionTakesNothingAway)
{
    _Server->query(__LINE__,
                   "INSERT INTO stop_loss_list( idPortfolio, idShare, source, activation_limit, amount, "
                   "commission, date ) SELECT p.id, s.id, 'shrs', 9, 5, 1, '2013-05-01' FROM portfolios p, "
                   "shares s WHERE p.name = ? AND s.name = 'UDKGHM';",
                   {_Stored});
    _Server->addAlert(_Stored, "UDKGHM", "UDK", "shrs", "user", "2013-05-02", "price >= 20.00", true, false, false,
                      false, "", false);
    const std::string set = _Server->createSet("Banki UD");
    _Server->addToSet(set, "UDKGHM", "UDK", "shrs", false);
    const QString text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Dazorez version=\"x\">"
                         "<Portfolios number=\"2\"><Portfolio name=\"Stary UD\" use_cash=\"0\"><Transactions "
                         "number=\"2\">"
        + transaction(5, "2013-02-01") + transaction(6, "0999-01-04")
        + "</Transactions></Portfolio><Portfolio name=\"Nowy UD\" use_cash=\"0\"/></Portfolios>"
          "<Sets number=\"2\"><Set name=\"Banki UD\" number=\"0\"/><Set name=\"Nowy koszyk UD\" "
          "number=\"0\"/></Sets>"
          "<UserNotes number=\"1\"><Note name=\"nowa\" tag=\"\">Zażółć</Note></UserNotes></Dazorez>";
    const int portfolios = count("portfolios");
    const int alerts = count("alerts");
    ASSERT_GT(alerts, 0);
    _Boxes->setDefaultAnswer(true);
    ImportDataDialog dialog;
    importFile(dialog, text);
    EXPECT_EQ(dialog.result(), 0);
    const std::vector<std::string> shown = texts(*_Boxes);
    EXPECT_THAT(shown,
                ElementsAre(std::string(ImportTitle) + ": " + ChartObjectsQuestion,
                            std::string(ImportTitle) + ": Czy chcesz usunąć zawartość portfela: \"Stary UD\""
                                + PortfolioWarning,
                            std::string(ImportTitle)
                                + ": Czy chcesz usunąć zawartość koszyka: \"Banki UD\" "
                                  "przed importem danych?",
                            std::string(ImportTitle) + ": Czy chcesz usunąć wszystkie alerty przed importem danych?",
                            std::string(ImportTitle) + ": Czy chcesz usunąć notatki przed importem danych?",
                            ::testing::HasSubstr("Niepoprawna data \"0999-01-04\"")));
    EXPECT_EQ(count("user_markers"), 1);
    EXPECT_THAT(operations(_Stored), ElementsAre("10@2013-01-02"));
    EXPECT_EQ(count("stop_loss_list"), 1);
    EXPECT_EQ(count("alerts"), alerts);
    EXPECT_EQ(std::stoi(scalar("SELECT COUNT(*) AS n FROM shares_in_set WHERE idSharesSet = ( SELECT id FROM "
                               "shares_set WHERE name = '"
                               + set + "' );")),
              1);
    EXPECT_EQ(_Server->getUserNote("#default", "stara", ""), "notatka");
    EXPECT_EQ(count("portfolios"), portfolios);
    EXPECT_EQ(_Server->getPortfolioName("Nowy UD"), "");
    EXPECT_EQ(_Server->setNameByDisplayName("Nowy koszyk UD"), "");
    EXPECT_FALSE(_Server->isTransactionOpen());
}

// Closing the dialog while the import runs stops it: nothing of the document is kept.
TEST_F(UserDataImportFileTest, ClosingDuringTheImportKeepsNothingOfIt)
{
    QString many;
    for (int day = 1; day <= 28; ++day)
        many += transaction(1, QString("2013-02-%1").arg(day, 2, 10, QChar('0')).toUtf8().constData());
    _Boxes->setDefaultAnswer(false);
    ImportDataDialog dialog;
    EXPECT_TRUE(closedDuringTheImport(
        dialog, 20, [&] { importFile(dialog, document(many, transaction(7, "2013-03-01"))); }));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    // The questions before the import, and neither an error nor a success afterwards.
    for (const SystemMessageBoxContent& box : _Boxes->boxes())
        EXPECT_EQ(box.buttons, SystemMessageBoxContent::Buttons::YesNo) << box.text;
    EXPECT_THAT(operations(_Stored), ElementsAre("10@2013-01-02"));
    EXPECT_EQ(_Server->getUserNote("#default", "nowa", ""), "");
    EXPECT_FALSE(_Server->isTransactionOpen());
}

TEST_F(UserDataImportFileTest, ACancelledOrUnreadableFileChangesNothing)
{
    ImportDataDialog dialog;
    answerFile(QString());
    dialog.sourceComboBox->setCurrentIndex(1);
    QTest::mouseClick(dialog.importPushButton, Qt::LeftButton);
    EXPECT_TRUE(_Boxes->boxes().empty());
    answerFile(path("brak.dzx"));
    QTest::mouseClick(dialog.importPushButton, Qt::LeftButton);
    EXPECT_THAT(texts(*_Boxes), ElementsAre("Błąd odczytu: Nie można otworzyć pliku."));
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(dialog.importPushButton->isEnabled());
    EXPECT_EQ(count("user_markers"), 1);
}

// ---------------------------------------------------------------- another installation

TEST_F(UserDataDialogsTest, ChoosingAnInstallationFormAndDetectedRows)
{
    ScopedOptionsAbsent absent({"other_installations"});
    ApplicationOptions::instance()->set("other_installations",
                                        "Dazorez Vizerize Edition\t/opt/vizerize\nbez folderu\t\n\t/bez/nazwy\n"
                                        "Dazorez Magnus Edition\t/home/ewa/Dazorez Magnus");
    ImportFromDazorezDialog dialog;
    EXPECT_EQ(dialog.size(), QSize(343, 190));
    checkForm(dialog, {
        {"ImportFromDazorezDialog", "Dazorez::ImportFromDazorezDialog", "", {{"windowTitle", "Importuj z Dazorez"}}},
        {"gridLayout", "QGridLayout", "ImportFromDazorezDialog", {}},
        {"label", "QLabel", "ImportFromDazorezDialog",
         {{"cell", "0,0,1,3"}, {"text", u("Wybierz jedną z wykrytych kopii lub wyszukaj ją ręcznie")}}},
        {"detectedTableWidget", "QTableWidget", "ImportFromDazorezDialog",
         {{"cell", "1,0,1,3"}, {"headers", u("Nazwa|Ścieżka")}, {"verticalHeaderVisible", false}}},
        {"label_2", "QLabel", "ImportFromDazorezDialog",
         {{"cell", "2,0,1,3"}, {"text", u("Ścieżka kopii programu z której ma zostać dokonany import:")}}},
        {"pathLineEdit", "QLineEdit", "ImportFromDazorezDialog", {{"cell", "3,0,1,2"}, {"text", ""}}},
        {"browsePushButton", "QPushButton", "ImportFromDazorezDialog", {{"cell", "3,2,2,1"}, {"text", u("Przeglądaj...")}}},
        {"importPushButton", "QPushButton", "ImportFromDazorezDialog",
         {{"cell", "5,1"}, {"text", "Importuj"}, {"default", true}}},
        {"cancelPushButton", "QPushButton", "ImportFromDazorezDialog", {{"cell", "5,2"}, {"text", "Anuluj"}}},
    });
    EXPECT_EQ(dialog.detectedTableWidget->selectionBehavior(), QAbstractItemView::SelectRows);
    ASSERT_EQ(dialog.detectedTableWidget->rowCount(), 2);
    EXPECT_EQ(dialog.detectedTableWidget->item(0, 0)->text(), "Dazorez Vizerize Edition");
    EXPECT_EQ(dialog.detectedTableWidget->item(0, 1)->text(), "/opt/vizerize");
    EXPECT_EQ(dialog.detectedTableWidget->item(1, 1)->text(), "/home/ewa/Dazorez Magnus");
    EXPECT_FALSE(dialog.detectedTableWidget->verticalHeader()->highlightSections());
    EXPECT_FALSE(dialog.detectedTableWidget->horizontalHeader()->highlightSections());
    // A picked row replaces what was typed; browsing replaces it again, cancelled browsing not.
    dialog.pathLineEdit->setText("/wpisane");
    dialog.detectedTableWidget->selectRow(1);
    EXPECT_EQ(dialog.pathLineEdit->text(), "/home/ewa/Dazorez Magnus");
    QString answer = "/media/pendrive/Dazorez";
    QWidget* askedBy = nullptr;
    ImportFromDazorezDialog::setFolderChooser([&](QWidget* parent) {
        askedBy = parent;
        return answer;
    });
    QTest::mouseClick(dialog.browsePushButton, Qt::LeftButton);
    EXPECT_EQ(askedBy, &dialog);
    EXPECT_EQ(dialog.pathLineEdit->text(), "/media/pendrive/Dazorez");
    answer.clear();
    QTest::mouseClick(dialog.browsePushButton, Qt::LeftButton);
    EXPECT_EQ(dialog.pathLineEdit->text(), "/media/pendrive/Dazorez");
    dialog.show();
    saveScreenshotInProgramFont(dialog, "ImportFromDazorezDialog");
}

TEST_F(UserDataDialogsTest, TheInstallationPathLeadsToItsDatabaseFile)
{
    const QString root = path("a");
    for (const char* file : {"V/data/database.dat", "V/Data/data/database.dat", "mydata/V/database.dat"}) {
        QDir().mkpath(QFileInfo(root + "/" + file).path());
        writeFile((root + "/" + file).toStdString(), "x");
    }
    const char* const Empty = "Import danych: Niepoprawna ścieżka do programu Dazorez.";
    const char* const Missing = "Import danych: Nie można odnaleźć bazy w podanej lokalizacji.";
    struct Case {
        QString typed;
        QString result;
        const char* box;
    };
    const Case cases[] = {
        {"", "", Empty},
        {root + "/V", root + "/V/data/database.dat", nullptr},
        {root + "/V/", root + "/V/data/database.dat", nullptr},
        {root + "/V/data", root + "/V/data/database.dat", nullptr},
        {root + "/V/Data/", root + "/V/Data/data/database.dat", nullptr},
        {root + "/mydata/V", root + "/mydata/V/database.dat", nullptr},
        {root + "/V/data/database.dat", root + "/V/data/database.dat", nullptr},
        {root + "/V/database.dat", "", Missing},
        {root + "/W", "", Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        _Boxes->clear();
        ImportFromDazorezDialog dialog;
        dialog.pathLineEdit->setText(c.typed);
        QTest::mouseClick(dialog.importPushButton, Qt::LeftButton);
        EXPECT_EQ(dialog.databasePath(), c.result);
        EXPECT_EQ(dialog.result(), c.result.isEmpty() ? 0 : int(QDialog::Accepted));
        EXPECT_EQ(dialog.pathLineEdit->text(), c.typed);
        EXPECT_EQ(texts(*_Boxes), c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
    }
}

// The third road: the two questions whatever the boxes say, then the copy into "#default" with
// the boxes each on its own.
TEST_F(UserDataDialogsTest, ImportFromAnotherInstallationCopiesIntoDefault)
{
    // The other installation: this program's schema, the same share under another id.
    const QString folder = path("Stara instalacja żółw/data");
    otherInstallation(folder, "DELETE FROM portfolios_operations; DELETE FROM stop_loss_list; DELETE FROM user_markers;"
                              "INSERT INTO portfolios_operations( idPortfolio, idShare, price, amount, commission, "
                              "notes, date, source ) VALUES( 1, 900, 10, 300, 1, '', '2013-01-02', 'shrs' ),"
                              " ( 1, 900, 12, -100, 1, '', '2013-02-02', 'shrs' );"
                              "INSERT INTO stop_loss_list( idPortfolio, idShare, source, activation_limit, amount, "
                              "commission, date ) VALUES( 1, 900, 'shrs', 8, 100, 1, '2013-03-01' );");
    _Server->query(__LINE__, "INSERT INTO user_markers( idShare, source, owner, type, interval ) "
                             "SELECT id, 'shrs', -1, 'line', 1 FROM shares WHERE name = 'UDKGHM';");
    whenOpen<ImportFromDazorezDialog>([folder](ImportFromDazorezDialog& chooser) {
        chooser.pathLineEdit->setText(QFileInfo(folder).path());
        QTest::mouseClick(chooser.importPushButton, Qt::LeftButton);
    });
    _Boxes->answerNext(true);  // empty "Domyślny"
    _Boxes->answerNext(false); // keep the drawings
    ImportDataDialog dialog;
    for (QCheckBox* box : boxesOf(dialog))
        box->setChecked(false);
    // "Portfele" plays no part here: the operations come with "Historia transakcji" alone.
    dialog.transactionsCheckBox->setChecked(true);
    dialog.portfolioStopLossCheckBox->setChecked(true);
    dialog.sourceComboBox->setCurrentIndex(2);
    QTest::mouseClick(dialog.importPushButton, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_THAT(texts(*_Boxes),
                ElementsAre(std::string(ImportTitle) + ": Czy chcesz usunąć zawartość portfela: \"Domyślny\"" + PortfolioWarning,
                            std::string(ImportTitle) + ": " + ChartObjectsQuestion,
                            std::string(ImportTitle) + ": Dane zostały pomyślnie zaimportowane"));
    const DataTablePtr rows = _Server->query(
        __LINE__, "SELECT o.amount AS amount FROM portfolios_operations o JOIN portfolios p ON p.id = o.idPortfolio "
                  "WHERE p.name = '#default' ORDER BY o.date;");
    ASSERT_EQ(rows->size(), 2);
    EXPECT_EQ((*rows->row(0))["amount"], "300");
    EXPECT_EQ((*rows->row(1))["amount"], "-100"); // -100 there: a sell of 100 here
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM stop_loss_list sl JOIN portfolios p ON p.id = sl.idPortfolio "
                     "WHERE p.name = '#default';"),
              "1");
    EXPECT_EQ(count("user_markers"), 1);
}

// The other file is read on the import thread, through the dialog's own road: a file holding a view
// under a program table's name (here one without end) is refused with the import's error box, and
// closing the dialog during a copy stops it; in both, nothing of the file is kept.
TEST_F(UserDataDialogsTest, AnotherInstallationsHostileFileIsRefusedAndACloseStopsTheCopy)
{
    const std::string other = otherInstallation(
        path("Wroga instalacja/data"), "DELETE FROM portfolios_operations; INSERT INTO portfolios_operations( "
                                       "idPortfolio, idShare, price, amount, commission, notes, date, source ) "
                                       "VALUES( 1, 900, 10, 300, 1, '', '2013-01-02', 'shrs' );");
    const auto operationsInDefault = [this] {
        return scalar("SELECT COUNT(*) AS n FROM portfolios_operations o JOIN portfolios p ON p.id = o.idPortfolio "
                      "WHERE p.name = '#default';");
    };
    ASSERT_EQ("0", operationsInDefault());

    _Boxes->setDefaultAnswer(false);
    {
        ImportDataDialog dialog;
        EXPECT_TRUE(closedDuringTheImport(dialog, 300, [&] { EXPECT_FALSE(dialog.importDatabase(other)); }));
    }
    DataController::instance()->setProgressObserver(nullptr);
    EXPECT_EQ("0", operationsInDefault());
    for (const SystemMessageBoxContent& box : _Boxes->boxes())
        EXPECT_EQ(box.buttons, SystemMessageBoxContent::Buttons::YesNo) << box.text;

    {
        SQLiteDbController otherDatabase(other);
        otherDatabase.query(__LINE__, "DROP TABLE newconnect_shares; CREATE VIEW newconnect_shares AS WITH RECURSIVE "
                                      "n( i ) AS ( SELECT 1 UNION ALL SELECT i + 1 FROM n ) SELECT i AS id, "
                                      "'X' AS name, 'X' AS ticker FROM n;");
    }
    _Boxes->clear();
    ImportDataDialog dialog;
    EXPECT_FALSE(dialog.importDatabase(other));
    EXPECT_EQ("0", operationsInDefault());
    const std::vector<std::string> shown = texts(*_Boxes);
    ASSERT_EQ(3u, shown.size());
    EXPECT_NE(std::string::npos, shown[2].find("Błąd podczas importu danych. Spróbuj ponownie."));
    EXPECT_NE(std::string::npos, shown[2].find("\"newconnect_shares\" nie jest zwykłą tabelą."));
    EXPECT_FALSE(_Server->isTransactionOpen());
}

// A bad date in a row of the other database, of any list: the box names it, its table and row,
// in Polish; nothing of the other database is kept and the dialog's buttons come back.
TEST_F(UserDataDialogsTest, AnotherInstallationsBadDateIsRefusedNamingItAndWhereItStands)
{
    const auto operationsInDefault = [this] {
        return scalar("SELECT ( SELECT COUNT(*) FROM portfolios_operations o JOIN portfolios p ON p.id = o.idPortfolio "
                      "WHERE p.name = '#default' ) + ( SELECT COUNT(*) FROM take_profit_list t JOIN portfolios p ON "
                      "p.id = t.idPortfolio WHERE p.name = '#default' ) AS n;");
    };
    struct Case
    {
        const char* table;
        const char* rows; // the second row, of id 72, carries the bad date
    };
    const Case cases[] = {
        {"portfolios_operations",
         "INSERT INTO portfolios_operations( id, idPortfolio, idShare, price, amount, commission, notes, date, "
         "source ) VALUES( 71, 1, 900, 10, 300, 1, '', '2013-01-02', 'shrs' ), "
         "( 72, 1, 900, 10, 5, 1, '', '%1', 'shrs' );"},
        {"take_profit_list",
         "INSERT INTO take_profit_list( id, idPortfolio, idShare, source, activation_limit, amount, commission, "
         "date ) VALUES( 71, 1, 900, 'shrs', 12, 100, 1, '2013-03-01' ), ( 72, 1, 900, 'shrs', 13, 50, 1, '%1' );"},
    };
    _Boxes->setDefaultAnswer(false);
    int made = 0;
    for (const Case& c : cases) {
        for (const char* bad : {"0999-01-04", "x2011-01-04", "2011-13-04", "2011-02-30"}) {
            SCOPED_TRACE(std::string(c.table) + " " + bad);
            const std::string other = otherInstallation(
                path(("Inna instalacja " + std::to_string(++made) + "/data").c_str()),
                "DELETE FROM portfolios_operations; DELETE FROM take_profit_list; DELETE FROM stop_loss_list; "
                    + QString::fromLatin1(c.rows).arg(QString::fromLatin1(bad)).toStdString());
            _Boxes->clear();
            ImportDataDialog dialog;
            EXPECT_FALSE(dialog.importDatabase(other));
            EXPECT_EQ("0", operationsInDefault());
            const std::vector<SystemMessageBoxContent> boxes = _Boxes->boxes();
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes.back().title, SystemMessageBox::criticalContent("x").title);
            EXPECT_EQ(boxes.back().text, std::string("Błąd podczas importu danych.\n\nNiepoprawna data \"") + bad
                                             + "\" (baza danych innej instalacji, tabela \"" + c.table
                                             + "\", wiersz 72). Import został przerwany, nic z niego nie zostało "
                                               "zapisane.");
            EXPECT_FALSE(_Server->isTransactionOpen());
        }
    }
    // Through the dialog's own road: after the box its buttons are back.
    const std::string other = otherInstallation(
        path("Inna instalacja przez okno/data"),
        "DELETE FROM portfolios_operations; DELETE FROM take_profit_list; DELETE FROM stop_loss_list; "
            + QString::fromLatin1(cases[1].rows).arg(QStringLiteral("2011-13-04")).toStdString());
    whenOpen<ImportFromDazorezDialog>([other](ImportFromDazorezDialog& chooser) {
        chooser.pathLineEdit->setText(QString::fromStdString(other));
        QTest::mouseClick(chooser.importPushButton, Qt::LeftButton);
    });
    _Boxes->clear();
    ImportDataDialog dialog;
    dialog.sourceComboBox->setCurrentIndex(2);
    QTest::mouseClick(dialog.importPushButton, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), 0);
    ASSERT_FALSE(_Boxes->boxes().empty());
    EXPECT_NE(_Boxes->boxes().back().text.find("Niepoprawna data \"2011-13-04\""), std::string::npos);
    EXPECT_EQ("0", operationsInDefault());
    EXPECT_TRUE(dialog.importPushButton->isEnabled());
    EXPECT_TRUE(dialog.cancelPushButton->isEnabled());
    EXPECT_TRUE(dialog.progressBar->isHidden());
}

// Yes to emptying "Domyślny" and to removing the drawings, then a bad date in the other file: the
// portfolio, its stop loss and the drawings are still there.
TEST_F(UserDataDialogsTest, AnotherInstallationsRefusedFileAfterYesTakesNothingAway)
{
    DataController::instance()->clearPortfolio("#default", true, true, true);
    ASSERT_FALSE(_Server
                     ->addPortfolioOperation(std::make_shared<PortfolioOperation>(
                                                 PortfolioOperation::Buy, "#default", "UDKGHM", "UDK", 25.0, 40, 3.0,
                                                 "", boost::gregorian::date(2013, 1, 7), "shrs"),
                                             false)
                     .empty());
    _Server->query(__LINE__,
                   "INSERT INTO stop_loss_list( idPortfolio, idShare, source, activation_limit, amount, "
                   "commission, date ) SELECT p.id, s.id, 'shrs', 20, 40, 1, '2013-05-01' FROM portfolios p, "
                   "shares s WHERE p.name = '#default' AND s.name = 'UDKGHM';"
                   "INSERT INTO user_markers( idShare, source, owner, type, interval ) "
                   "SELECT id, 'shrs', -1, 'line', 1 FROM shares WHERE name = 'UDKGHM';");
    const auto inDefault = [this](const char* table) {
        return scalar(std::string("SELECT group_concat( t.amount ) AS n FROM ") + table
                      + " t JOIN portfolios p ON p.id = t.idPortfolio WHERE p.name = '#default';");
    };
    const std::string other = otherInstallation(
        path("Inna instalacja z Tak/data"),
        "DELETE FROM portfolios_operations; DELETE FROM stop_loss_list; DELETE FROM take_profit_list;"
        "INSERT INTO portfolios_operations( idPortfolio, idShare, price, amount, commission, notes, date, source ) "
        "VALUES( 1, 900, 10, 300, 1, '', '2013-01-02', 'shrs' ), ( 1, 900, 10, 5, 1, '', '0999-01-04', 'shrs' );");
    _Boxes->setDefaultAnswer(true);
    ImportDataDialog dialog;
    EXPECT_FALSE(dialog.importDatabase(other));
    const std::vector<std::string> shown = texts(*_Boxes);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NE(shown[2].find("Niepoprawna data \"0999-01-04\""), std::string::npos) << shown[2];
    EXPECT_EQ(inDefault("portfolios_operations"), "40");
    EXPECT_EQ(inDefault("stop_loss_list"), "40");
    EXPECT_EQ(count("user_markers"), 1);
    EXPECT_FALSE(_Server->isTransactionOpen());
}

TEST_F(UserDataDialogsTest, ACancelledInstallationChoiceChangesNothing)
{
    whenOpen<ImportFromDazorezDialog>([](ImportFromDazorezDialog& chooser) { chooser.reject(); });
    ImportDataDialog dialog;
    dialog.sourceComboBox->setCurrentIndex(2);
    QTest::mouseClick(dialog.importPushButton, Qt::LeftButton);
    EXPECT_TRUE(_Boxes->boxes().empty());
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(dialog.importPushButton->isEnabled());
}

} // namespace
