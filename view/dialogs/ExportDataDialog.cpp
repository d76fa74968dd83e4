#include "view/dialogs/ExportDataDialog.h"

#include "network/DataDownloader.h"
#include "platform/SystemMessageBox.h"
#include "utilities/Clock.h"
#include "utilities/OwnerOnlyFile.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/dialogs/FileChoice.h"
#include "view/dialogs/UserDataSectionsForm.h"

#include <QFutureWatcher>
#include <QMovie>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <cstdio>
#include <stdexcept>

namespace Dazorez {

namespace {

const char* const Title = "Dazorez - eksport danych";
const char* const UploadPath = "/dazorez/service/api/export_user_data.php";

// "dz_eksport_danych_yyyy_MM_dd.dzx" at the program's local date.
QString proposedFileName()
{
    const boost::gregorian::date day = Clock::localTime().date();
    char name[64];
    std::snprintf(name, sizeof name, "dz_eksport_danych_%04d_%02d_%02d.dzx", static_cast<int>(day.year()),
                  static_cast<int>(day.month()), static_cast<int>(day.day()));
    return QString::fromLatin1(name);
}

// The first line of a reply, short enough for a box.
std::string replyExcerpt(const std::string& reply)
{
    std::string line = reply.substr(0, reply.find_first_of("\r\n"));
    if (line.size() > 200)
        line = line.substr(0, 200) + "...";
    return line;
}

} // namespace

const char* const ExportDataDialog::ServerTarget = "Eksportuj na serwer";
const char* const ExportDataDialog::FileTarget = "Eksportuj do pliku";

ExportDataDialog::ExportDataDialog(QWidget* parent)
    : QDialog(parent)
    , _Watcher(std::make_unique<QFutureWatcher<Result>>())
{
    setupUi(this);
    connect(exportPushButton, &QPushButton::clicked, this, &ExportDataDialog::exportClicked);
    connect(_Watcher.get(), &QFutureWatcher<Result>::finished, this, &ExportDataDialog::exportFinished);
    _Throbber = new QMovie(QStringLiteral("data/images/red_small_throbber.gif"), QByteArray(), this);
    throbberLabel->setMovie(_Throbber);
    _Throbber->start();
    throbberLabel->hide();
    throbberMsgLabel->hide();
}

ExportDataDialog::~ExportDataDialog()
{
    // The job reports to this dialog; a dialog going while it runs would leave it nowhere.
    _Watcher->waitForFinished();
}

ExportDataDialog::Target ExportDataDialog::currentTarget() const
{
    const QString text = sourceComboBox->currentText();
    if (text == QString::fromUtf8(ServerTarget))
        return Target::Server;
    if (text == QString::fromUtf8(FileTarget))
        return Target::File;
    return Target::None;
}

UserDataSections ExportDataDialog::chosenSections() const
{
    return sectionsChosenIn(*this);
}

void ExportDataDialog::exportClicked()
{
    // The sub-boxes of the two groups do not count on their own.
    const bool any = workspaceCheckBox->isChecked() || taCheckBox->isChecked() || setsCheckBox->isChecked()
                     || portfoliosCheckBox->isChecked() || alertsCheckBox->isChecked() || notesCheckBox->isChecked();
    if (!any) {
        showDialogWarning(Title, "Nie wybrano żadnego elementu do eksportu.");
        return;
    }
    _Target = currentTarget();
    _Sections = chosenSections();
    _JobError.clear();
    _Working = true;
    throbberLabel->show();
    throbberMsgLabel->show();
    setEnabled(false);
    _Watcher->setFuture(QtConcurrent::run([this]() -> Result {
        try {
            return buildExportData();
        } catch (const std::exception& error) {
            _JobError = error.what();
        } catch (...) {
            _JobError = "Nieznany błąd podczas eksportu danych.";
        }
        return Result();
    }));
}

ExportDataDialog::Result ExportDataDialog::buildExportData()
{
    int indent = 0;
    if (_Target == Target::Server)
        indent = 0;
    else if (_Target == Target::File)
        indent = 4;
    else
        return Result(QString(), 0);
    return DataController::instance()->exportUserData(_Sections, indent);
}

void ExportDataDialog::exportFinished()
{
    const Result result = _Watcher->result();
    bool done = false;
    if (!_JobError.empty()) {
        showExportError(_JobError);
    } else if (_Target == Target::Server) {
        try {
            done = sendToServer(result.first);
        } catch (const std::exception& error) {
            showExportError(error.what());
        }
    } else if (_Target == Target::File) {
        done = saveToFile(result.first);
    }
    throbberLabel->hide();
    throbberMsgLabel->hide();
    setEnabled(true);
    _Working = false;
    if (!done)
        return;
    showDialogInformation(Title, "Dane zostały pomyślnie wyeksportowane.");
    accept();
}

bool ExportDataDialog::saveToFile(const QString& text)
{
    FileRequest request;
    request.save = true;
    request.nameFilters = QStringList{QStringLiteral("Dazorez Export File (*.dzx)")};
    request.defaultSuffix = QStringLiteral("dzx");
    request.fileName = proposedFileName();
    const FileChoice choice = chooseFile(this, request);
    if (choice.path.isEmpty())
        return false;
    // Written beside the old file and put in its place only when complete.
    QSaveFile file(choice.path);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Text) && restrictToOwner(file);
    if (written) {
        const QByteArray bytes = text.toUtf8();
        written = file.write(bytes) == bytes.size() && file.commit();
    }
    if (!written) {
        showFileWriteFailure();
    }
    return written;
}

bool ExportDataDialog::sendToServer(const QString& text)
{
    // The request carries only the identification query: no login or password digest of its own
    // goes into the address.
    const std::string reply = DataDownloader::instance()->httpsPost(UploadPath, text.toUtf8().toStdString(),
                                                                   "application/json", false);
    const std::string answer = QString::fromUtf8(reply.c_str()).trimmed().toStdString();
    if (answer == "OK")
        return true;
    throw std::runtime_error(answer.empty() ? std::string("Serwer nie przyjął eksportowanych danych.")
                                            : "Serwer nie przyjął eksportowanych danych: " + replyExcerpt(answer));
}

void ExportDataDialog::reject()
{
    if (_Working)
        return;
    QDialog::reject();
}

void ExportDataDialog::showExportError(const std::string& text)
{
    showDialogError(Title, systemErrorText("Eksport danych nie powiódł się.", text));
}

} // namespace Dazorez
