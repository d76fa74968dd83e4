#pragma once

#include "ui_ImportDataDialog.h"
#include "vuz/Receiver.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace Dazorez {

class ImportDataThread;
struct UserDataPreparation;
struct UserDataSections;

// Brings saved user data back: from the services, a user-data file or another installation's
// database. It first asks which old data to delete, then runs the import on an ImportDataThread
// while it keeps the window alive and shows the progress ("ImportXmlData" events); the deletions
// and the target portfolios and sets the document needs are made by the import, in its own
// transaction, so that an import refused, stopped or failed changes nothing. The main window runs
// one per menu call.
class ImportDataDialog : public QDialog, public Ui_ImportDataDialog, public Vuz::Receiver
{
    Q_OBJECT
public:
    enum class Outcome { Completed, NotADocument, Failed };

    static const char* const ServerSource; // "Importuj z serwera"
    static const char* const FileSource;   // "Importuj z pliku"
    static const char* const OtherInstallationSource; // "Importuj z programu Dazorez"

    explicit ImportDataDialog(QWidget* parent = nullptr);
    ~ImportDataDialog() override;

    // The common road of the services and the file: the questions, the targets, the import
    // thread. Nothing is asked or deleted for a text that is no user-data document.
    Outcome importXmlText(const QString& text);
    // The road of another installation's database file (UTF-8 path): the two questions, then the
    // copy on an import thread. True when it ran to its end; a failure is shown by the thread.
    bool importDatabase(const std::string& path);
    // The internal name of the target of a document's portfolio (set) of that display name: the
    // stored namesake, to be emptied by the import when the user agrees; empty when the import is
    // to make it. The choice goes into the preparation of the next import.
    std::string askClearPortfolio(const std::string& displayName);
    std::string askClearSet(const std::string& displayName);
    void onProgressChanged(Vuz::MessagePtr message);

    // The main window's download-progress dialog shown (true) and hidden (false) around the
    // request to the services; tests replace it (an empty function restores the main window's).
    static void setDownloadDisplay(std::function<void(bool shown)> display);

public slots:
    void importClicked();

public:
    // While an import runs, closing the dialog stops it: nothing of it is kept.
    void reject() override;

private:
    UserDataSections chosenSections() const;
    void importFromServer();
    void importFromFile();
    void importFromOtherInstallation();
    void finishXmlImport(Outcome outcome);
    // Runs the import thread while the window stays alive; true when the import ran to its end.
    bool runImport(ImportDataThread& thread);

    ImportDataThread* _Thread = nullptr;
    bool _CancelRequested = false;
    std::unique_ptr<UserDataPreparation> _Preparation; // of the document's import being asked about
};

} // namespace Dazorez
