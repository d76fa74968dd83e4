// The backup question of the main window's closing: its form, the remembered answers, the folder
// and the backup file it writes.

#include "../support/FormCheck.h"
#include "../support/ModalDialogs.h"
#include "../support/Screenshot.h"

#include "../charts/ChartDatabase.h"
#include "controller/userdata/DataController.h"
#include "support/MessageBoxRecorder.h"
#include "support/OptionsFolder.h"
#include "support/TempDir.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/Clock.h"
#include "view/dialogs/AutoBackupDialog.h"
#include "view/dialogs/BackupFolder.h"

#include <QDir>
#include <QFile>
#include <QDomDocument>
#include <QTest>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const char* const MissingFolderTitle = "Dazorez - Błąd podczas tworzenia kopii bezpieczeństwa";
const char* const MissingFolderText = "Wybrany katalog nie istnieje.";
const char* const WriteErrorTitle = "Dazorez - Błąd zapisu podczas tworzenia kopii bezpieczeństwa";
const char* const WriteErrorText = "Nie można zapisać pliku z kopią bezpieczeństwa.";
// 17 May 2013 18:30:05 in the test's time zone.
const char* const BackupName = "dz_kopia_bezpieczenstwa_2013_05_17__18_30_05.dzx";

std::string option(const char* key)
{
    return ApplicationOptions::instance()->textOrEmpty(key);
}

QStringList filesIn(const std::string& folder)
{
    return QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
}

class AutoBackupDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_Dir.isValid());
        openOptionsInTemporaryFolder();
        // The document is built from the program's database and workspace.
        test::chartDatabase();
        setOptions("1", "0", "");
        // The clock runs in local time; the fixed instant is chosen so that local time reads
        // 2013-05-17 18:30:05 whatever the machine's time zone.
        const boost::posix_time::ptime wanted(boost::gregorian::date(2013, 5, 17),
                                              boost::posix_time::time_duration(18, 30, 5));
        Clock::setUniversalTime(wanted);
        Clock::setUniversalTime(wanted + (wanted - Clock::localTime()));
    }
    void TearDown() override
    {
        Clock::useSystemTime();
        setBackupFolderChooser({});
        setOptions("1", "0", "");
    }

    static void setOptions(const char* show, const char* save, const std::string& folder)
    {
        const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
        options->set("show_autobackup_dlg", show);
        options->set("save_autobackup", save);
        options->set("autobackup_dir", folder);
    }
    static std::vector<std::string> options()
    {
        return {option("show_autobackup_dlg"), option("save_autobackup"), option("autobackup_dir")};
    }

    TempDir _Dir;
    ScopedMessageBoxRecorder _Boxes;
};

TEST_F(AutoBackupDialogTest, FormAsDesigned)
{
    AutoBackupDialog dialog;
    EXPECT_EQ(dialog.size(), QSize(384, 120));
    const int left = Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter;
    checkForm(dialog, {
        {"AutoBackupDialog", "Dazorez::AutoBackupDialog", "",
         {{"windowTitle", QString::fromUtf8("Dazorez - Kopia bezpieczeństwa")}, {"layout", "gridLayout"}}},
        {"gridLayout", "QGridLayout", "AutoBackupDialog", {}},
        {"label", "QLabel", "AutoBackupDialog",
         {{"cell", "0,0,1,4"}, {"align", left}, {"text", QString::fromUtf8("Czy chcesz utworzyć kopię bezpieczeństwa?")}}},
        {"pathLayout", "QHBoxLayout", "AutoBackupDialog", {{"cell", "1,0,1,4"}}},
        {"label_2", "QLabel", "AutoBackupDialog", {{"index", 0}, {"text", QString::fromUtf8("Ścieżka:")}}},
        {"pathLineEdit", "QLineEdit", "AutoBackupDialog", {{"index", 1}, {"text", ""}}},
        {"browsePushButton", "QPushButton", "AutoBackupDialog", {{"index", 2}, {"text", "Wybierz"}}},
        {"rememberCheckBox", "QCheckBox", "AutoBackupDialog",
         {{"cell", "2,0,1,4"}, {"checked", false}, {"text", "Zapamietaj wybór i nie pytaj ponownie."}}},
        {"yesPushButton", "QPushButton", "AutoBackupDialog", {{"cell", "3,2"}, {"default", true}, {"text", "Tak"}}},
        {"noPushButton", "QPushButton", "AutoBackupDialog", {{"cell", "3,3"}, {"default", false}, {"text", "Nie"}}},
    });
    dialog.show();
    saveScreenshot(dialog, "AutoBackupDialog");
}

TEST_F(AutoBackupDialogTest, StoredFolderFillsThePath)
{
    setOptions("1", "0", "/home/ewa/kopie zapasowe/");
    AutoBackupDialog dialog;
    EXPECT_EQ(dialog.pathLineEdit->text(), "/home/ewa/kopie zapasowe/");
    EXPECT_FALSE(dialog.rememberCheckBox->isChecked());
}

// Yes writes the backup and stores the folder; the remembered answer goes into the two options.
TEST_F(AutoBackupDialogTest, AnswersStoreOptionsAndWriteTheBackup)
{
    struct Case {
        bool yes;
        bool remember;
        const char* show;
        const char* save;
        bool written;
        int result;
    };
    const Case cases[] = {
        {true, false, "1", "0", true, QDialog::Accepted},
        {true, true, "0", "1", true, QDialog::Accepted},
        {false, false, "1", "0", false, QDialog::Rejected},
        {false, true, "0", "0", false, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.yes << c.remember);
        TempDir folder;
        setOptions("1", c.yes ? "0" : "1", "");
        AutoBackupDialog dialog;
        dialog.pathLineEdit->setText(QString::fromStdString(folder.path()));
        dialog.rememberCheckBox->setChecked(c.remember);
        QTest::mouseClick(c.yes ? dialog.yesPushButton : dialog.noPushButton, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), c.result);
        // "No" leaves the folder as it was; without remembering it leaves save_autobackup too.
        const std::string save = c.yes || c.remember ? c.save : "1";
        const std::string stored = c.yes ? folder.path() + "/" : "";
        EXPECT_EQ(options(), (std::vector<std::string>{c.show, save, stored}));
        EXPECT_EQ(filesIn(folder.path()), c.written ? QStringList{BackupName} : QStringList{});
        EXPECT_TRUE(_Boxes->boxes().empty());
    }
}

TEST_F(AutoBackupDialogTest, BackupIsTheWholeUserDataDocument)
{
    AutoBackupDialog dialog;
    dialog.pathLineEdit->setText(QString::fromStdString(_Dir.path()));
    dialog.yesClicked();
    const std::string written = readFile(_Dir.file(BackupName));
    const QString expected = DataController::instance()->exportUserData(UserDataSections::all(), 4).first;
    EXPECT_EQ(written, expected.toUtf8().toStdString());
    // UTF-8 without a byte-order mark, indented by four.
    EXPECT_EQ(written.rfind("<?xml", 0), 0u);
    EXPECT_NE(written.find("\n    <Workspace"), std::string::npos);
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QString::fromUtf8(written.c_str(), static_cast<int>(written.size()))));
    EXPECT_EQ(document.documentElement().tagName(), "Dazorez");
    QStringList sections;
    for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        sections << e.tagName();
    EXPECT_EQ(sections, (QStringList{"Workspace", "TechnicalAnalisis", "Sets", "Portfolios", "Alerts", "UserNotes"}));
}

TEST_F(AutoBackupDialogTest, FolderGetsOneTrailingSlash)
{
    const std::string folder = _Dir.path();
    for (const std::string& typed : {folder, folder + "/"}) {
        SCOPED_TRACE(typed);
        QDir(QString::fromStdString(folder)).removeRecursively();
        QDir().mkpath(QString::fromStdString(folder));
        AutoBackupDialog dialog;
        dialog.pathLineEdit->setText(QString::fromStdString(typed));
        dialog.yesClicked();
        EXPECT_EQ(option("autobackup_dir"), folder + "/");
        EXPECT_FALSE(readFile(folder + "/" + BackupName).empty());
    }
}

// An empty or vanished folder: the error box, nothing stored or written, the dialog stays.
// The silent backup of the closing calls yesClicked on a hidden dialog and gets the same.
TEST_F(AutoBackupDialogTest, MissingFolderStoresAndWritesNothing)
{
    const std::string gone = _Dir.path() + "/usunięty";
    for (const std::string& typed : {std::string(), gone}) {
        SCOPED_TRACE(typed);
        _Boxes->clear();
        setOptions("0", "1", typed);
        AutoBackupDialog dialog;
        dialog.rememberCheckBox->setChecked(true);
        EXPECT_EQ(dialog.pathLineEdit->text().toStdString(), typed);
        dialog.yesClicked();
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_EQ(options(), (std::vector<std::string>{"0", "1", typed}));
        const auto boxes = _Boxes->boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, MissingFolderTitle);
        EXPECT_EQ(boxes[0].text, MissingFolderText);
        EXPECT_EQ(boxes[0].icon, SystemMessageBoxContent::Icon::Error);
        EXPECT_EQ(boxes[0].buttons, SystemMessageBoxContent::Buttons::Ok);
        EXPECT_TRUE(filesIn(_Dir.path()).isEmpty());
    }
}

// A backup that cannot be written leaves no file of that name behind, keeps the dialog open and
// keeps the options already stored.
TEST_F(AutoBackupDialogTest, FailedWriteLeavesNoBackup)
{
    // A folder of the backup's name stands in the way of the file.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(_Dir.file(BackupName))));
    AutoBackupDialog dialog;
    dialog.pathLineEdit->setText(QString::fromStdString(_Dir.path()));
    dialog.rememberCheckBox->setChecked(true);
    dialog.yesClicked();
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(options(), (std::vector<std::string>{"0", "1", _Dir.path() + "/"}));
    const auto boxes = _Boxes->boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, WriteErrorTitle);
    EXPECT_EQ(boxes[0].text, WriteErrorText);
    EXPECT_EQ(filesIn(_Dir.path()), QStringList{BackupName});
    EXPECT_TRUE(QFileInfo(QString::fromStdString(_Dir.file(BackupName))).isDir());
}

TEST_F(AutoBackupDialogTest, EscapeChangesNothing)
{
    setOptions("1", "0", _Dir.path() + "/");
    AutoBackupDialog dialog;
    dialog.rememberCheckBox->setChecked(true);
    whenOpen<AutoBackupDialog>([](AutoBackupDialog& open) { QTest::keyClick(&open, Qt::Key_Escape); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(options(), (std::vector<std::string>{"1", "0", _Dir.path() + "/"}));
    EXPECT_TRUE(filesIn(_Dir.path()).isEmpty());
}

TEST_F(AutoBackupDialogTest, BrowsePutsTheChosenFolderIntoThePath)
{
    QString answer = "/home/ewa/kopie";
    QWidget* askedBy = nullptr;
    setBackupFolderChooser([&](QWidget* parent) {
        askedBy = parent;
        return answer;
    });
    AutoBackupDialog dialog;
    dialog.pathLineEdit->setText("/stare");
    QTest::mouseClick(dialog.browsePushButton, Qt::LeftButton);
    EXPECT_EQ(askedBy, &dialog);
    EXPECT_EQ(dialog.pathLineEdit->text(), "/home/ewa/kopie");
    answer.clear(); // cancelled
    QTest::mouseClick(dialog.browsePushButton, Qt::LeftButton);
    EXPECT_EQ(dialog.pathLineEdit->text(), "/home/ewa/kopie");
}

} // namespace

namespace {

// The backup holds the user's portfolios and notes: readable by the owner alone, whatever the
// umask lets through.
TEST_F(AutoBackupDialogTest, BackupIsReadableByItsOwnerOnly)
{
    const mode_t previous = umask(0);
    AutoBackupDialog dialog;
    dialog.pathLineEdit->setText(QString::fromStdString(_Dir.path()));
    dialog.yesClicked();
    umask(previous);
    const QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                   | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                   | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(QString::fromStdString(_Dir.file(BackupName))) & all,
              QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace
