#pragma once

namespace Dazorez {

class ApplicationOptions;
class Workspace;

// What closing the main window does, from the workspace's change flag and the remembered answers.
struct ClosingSteps
{
    // A changed workspace: ask, or save without asking when autosave was chosen.
    bool askSaveWorkspace = false;
    bool saveWorkspace = false;
    // The backup: ask, or write it without asking when the user chose to.
    bool askBackup = false;
    bool writeBackup = false;
};

ClosingSteps closingSteps(Workspace& workspace, const ApplicationOptions& options);

} // namespace Dazorez
