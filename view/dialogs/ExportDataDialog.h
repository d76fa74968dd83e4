#pragma once

#include "controller/userdata/DataController.h"
#include "ui_ExportDataDialog.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <string>
#include <utility>

class QMovie;
template <typename T>
class QFutureWatcher;

namespace Dazorez {

// Exports the chosen part of the user's own data into a file or to the services. The document is
// built on a thread of the global pool while the dialog, disabled, shows the throbber; the file is
// written and the upload sent on the GUI thread. The main window runs one per menu call.
class ExportDataDialog : public QDialog, public Ui_ExportDataDialog
{
    Q_OBJECT
public:
    using Result = std::pair<QString, int>;

    explicit ExportDataDialog(QWidget* parent = nullptr);
    ~ExportDataDialog() override;

    // The background job: the document of the choice taken at the click.
    Result buildExportData();
    // Asks for a file and writes the text into it, readable by its owner only; false when the
    // question was cancelled or the file could not be written (then after the error box).
    bool saveToFile(const QString& text);
    // Uploads the text; true only when the services answered "OK". Raises std::runtime_error
    // when the services cannot be reached or refuse the document.
    bool sendToServer(const QString& text);

    static const char* const ServerTarget; // "Eksportuj na serwer"
    static const char* const FileTarget;   // "Eksportuj do pliku"

public slots:
    void exportClicked();
    void exportFinished();

public:
    // Not while the job runs: it reports to this dialog.
    void reject() override;

private:
    enum class Target { None, Server, File };
    Target currentTarget() const;
    UserDataSections chosenSections() const;
    void showExportError(const std::string& text);

    std::unique_ptr<QFutureWatcher<Result>> _Watcher;
    QMovie* _Throbber = nullptr;
    // The choice taken at the click, which the job reads on its thread: the widgets stay with
    // the GUI thread.
    Target _Target = Target::None;
    UserDataSections _Sections;
    std::string _JobError;
    bool _Working = false; // from the click until the result is saved or sent
};

} // namespace Dazorez
