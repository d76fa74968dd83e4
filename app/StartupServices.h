#pragma once

#include <QRect>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMainWindow;

namespace Dazorez {

class InitialServerConnectionThread;
class QuotationDataServer;

// A long-running thread of the program that the start-up starts and stops at shutdown. Stopping
// asks the thread to end and waits for it; nothing is killed.
class StartupThread
{
public:
    virtual ~StartupThread() = default;
    virtual void start() = 0;
    virtual void terminate() = 0;
};

// One announcement of the data propagation: the caption logged before it, the label of its guard,
// and the call.
struct PropagationStep
{
    std::string caption;
    std::string label;
    std::function<void()> run;
};

// Where the main window was when it last closed: "normal" with its geometry, or anything else
// (maximised, or nothing stored) for a maximised window.
struct MainWindowPlacement
{
    std::string status;
    QRect geometry;
};

// What the start-up asks of the program's services, one call per step, so that the routine's
// order, captions and guards can be run against stand-ins. Each call reaches its service through
// the service's accessor, which creates the service on first use.
class StartupServices
{
public:
    virtual ~StartupServices() = default;

    // Opens ./data/database.dat and ./data/settings.dat and configures both connections.
    virtual void configureDatabase() = 0;
    virtual void upgradeDatabaseSchema() = 0;
    virtual void upgradeSettingsSchema() = 0;
    // Reads the options and stores every missing default.
    virtual void loadSettings() = 0;
    // The font size the settings hold, if any; throws when the stored value is no whole number.
    virtual std::optional<int> storedFontSize() = 0;
    virtual void loadUserAccounts() = 0;
    virtual void loadPortfolios() = 0;
    virtual void applyProxySettings() = 0;

    // First start, account and main window.
    virtual bool hasFirstStartOption() = 0;
    virtual void runFirstStartWizard() = 0;
    virtual bool hasDefaultAccount() = 0;
    virtual void runAccountReminder() = 0;
    // No default account, or none logged in.
    virtual bool needsLogin() = 0;
    // Logs in at once for a stored automatic login, else runs the login dialog, which returns
    // only after a login (leaving it ends the process).
    virtual void runLoginDialog() = 0;
    virtual void loadWorkspace() = 0;
    // The main window, built and initialised but hidden; it stays alive after the start-up.
    virtual std::shared_ptr<QMainWindow> createMainWindow() = 0;

    // Data propagation.
    virtual void loadStockList() = 0;
    virtual int processorCount() = 0;
    virtual void startWorkers(int count) = 0;
    virtual std::vector<PropagationStep> propagationSteps() = 0;

    // Data initialisation: each applies the first queued change, if any.
    virtual void initShareList() = 0;
    virtual void initIndicesList() = 0;
    virtual void initNewConnectList() = 0;
    virtual void initEod() = 0;
    virtual void initStats() = 0;
    // One idle pass of the main window, which does not start its timer.
    virtual void propagateAllData() = 0;
    virtual void scheduleIdleFunction() = 0;
    virtual MainWindowPlacement mainWindowPlacement() = 0;

    // The option refresh_quotation; none when it is missing or empty.
    virtual std::optional<std::string> refreshQuotation() = 0;
    // The first download, not started yet and reporting to nobody.
    virtual std::unique_ptr<InitialServerConnectionThread> createInitialDownloadThread() = 0;
    // The holders of the network thread and the update thread, with no thread running yet.
    virtual std::unique_ptr<StartupThread> createNetworkThread() = 0;
    virtual std::unique_ptr<StartupThread> createUpdateThread() = 0;
    // Whether a user is logged in to the services: only then does the event loop run.
    virtual bool hasCurrentAccount() = 0;
};

// The program's own services.
class ProgramStartupServices : public StartupServices
{
public:
    void configureDatabase() override;
    void upgradeDatabaseSchema() override;
    void upgradeSettingsSchema() override;
    void loadSettings() override;
    std::optional<int> storedFontSize() override;
    void loadUserAccounts() override;
    void loadPortfolios() override;
    void applyProxySettings() override;
    bool hasFirstStartOption() override;
    void runFirstStartWizard() override;
    bool hasDefaultAccount() override;
    void runAccountReminder() override;
    bool needsLogin() override;
    void runLoginDialog() override;
    void loadWorkspace() override;
    std::shared_ptr<QMainWindow> createMainWindow() override;
    void loadStockList() override;
    int processorCount() override;
    void startWorkers(int count) override;
    std::vector<PropagationStep> propagationSteps() override;
    void initShareList() override;
    void initIndicesList() override;
    void initNewConnectList() override;
    void initEod() override;
    void initStats() override;
    void propagateAllData() override;
    void scheduleIdleFunction() override;
    MainWindowPlacement mainWindowPlacement() override;
    std::optional<std::string> refreshQuotation() override;
    std::unique_ptr<InitialServerConnectionThread> createInitialDownloadThread() override;
    std::unique_ptr<StartupThread> createNetworkThread() override;
    std::unique_ptr<StartupThread> createUpdateThread() override;
    bool hasCurrentAccount() override;
};

// The 34 announcements of the lists and quotation kinds over this data server, in their order.
std::vector<PropagationStep> propagationStepsOf(const std::function<std::shared_ptr<QuotationDataServer>()>& server);

} // namespace Dazorez
