#include "view/dialogs/AutoBackupDialog.h"

#include "controller/userdata/DataController.h"
#include "platform/SystemMessageBox.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/Clock.h"
#include "utilities/OwnerOnlyFile.h"
#include "view/dialogs/BackupFolder.h"
#include "view/dialogs/DialogBoxes.h"

#include <QDir>
#include <QSaveFile>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <cstdio>

namespace Dazorez {

namespace {

void storeOption(ApplicationOptions& options, const std::string& key, const std::string& value)
{
    options.set(key, value);
    options.save(key);
}

void rememberAnswer(bool backUp)
{
    const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
    storeOption(*options, Option::ShowAutobackupDialog, "0");
    storeOption(*options, Option::SaveAutobackup, backUp ? "1" : "0");
}

// "dz_kopia_bezpieczenstwa_yyyy_MM_dd__hh_mm_ss.dzx" at the program's local time.
std::string backupFileName()
{
    const boost::posix_time::ptime now = Clock::localTime();
    const boost::gregorian::date day = now.date();
    const boost::posix_time::time_duration time = now.time_of_day();
    char name[96];
    std::snprintf(name, sizeof name, "dz_kopia_bezpieczenstwa_%04d_%02d_%02d__%02d_%02d_%02d.dzx",
                  static_cast<int>(day.year()), static_cast<int>(day.month()), static_cast<int>(day.day()),
                  static_cast<int>(time.hours()), static_cast<int>(time.minutes()),
                  static_cast<int>(time.seconds()));
    return name;
}

} // namespace

AutoBackupDialog::AutoBackupDialog(QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    connect(yesPushButton, &QPushButton::clicked, this, &AutoBackupDialog::yesClicked);
    connect(noPushButton, &QPushButton::clicked, this, &AutoBackupDialog::noClicked);
    connect(browsePushButton, &QPushButton::clicked, this, &AutoBackupDialog::browseClicked);
    // An option stored empty (the settings dialog may leave it so) reads as no folder rather than
    // as an error in the middle of closing the program.
    pathLineEdit->setText(QString::fromStdString(ApplicationOptions::instance()->textOrEmpty(Option::AutobackupDir)));
}

void AutoBackupDialog::yesClicked()
{
    const QString typed = pathLineEdit->text();
    if (typed.isEmpty() || !QDir(typed).exists()) {
        showDialogError("Dazorez - Błąd podczas tworzenia kopii bezpieczeństwa", "Wybrany katalog nie istnieje.");
        return;
    }
    if (rememberCheckBox->isChecked())
        rememberAnswer(true);
    const std::string folder = storedBackupFolder(typed);
    storeOption(*ApplicationOptions::instance(), Option::AutobackupDir, folder);

    // Written to a side file and renamed over the target only when complete: a failed write
    // leaves no truncated backup behind.
    QSaveFile file(QString::fromStdString(folder + backupFileName()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || !restrictToOwner(file)) {
        showDialogError("Dazorez - Błąd zapisu podczas tworzenia kopii bezpieczeństwa",
                        "Nie można zapisać pliku z kopią bezpieczeństwa.");
        return;
    }
    const QString document = DataController::instance()->exportUserData(UserDataSections::all(), 4).first;
    file.write(document.toUtf8());
    if (!file.commit()) {
        showDialogError("Dazorez - Błąd zapisu podczas tworzenia kopii bezpieczeństwa",
                        "Nie można zapisać pliku z kopią bezpieczeństwa.");
        return;
    }
    accept();
}

void AutoBackupDialog::noClicked()
{
    if (rememberCheckBox->isChecked())
        rememberAnswer(false);
    reject();
}

void AutoBackupDialog::browseClicked()
{
    const QString chosen = chooseBackupFolder(this);
    if (!chosen.isEmpty())
        pathLineEdit->setText(chosen);
}

} // namespace Dazorez
