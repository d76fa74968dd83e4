#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Dazorez {

class InitialServerConnectionThread;

// A long-running thread of the program that the start-up starts and stops at shutdown. Stopping
// asks the thread to end and waits for it; nothing is killed.
class StartupThread
{
public:
    virtual ~StartupThread() = default;
    virtual void start() = 0;
    virtual void terminate() = 0;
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

    // The option refresh_quotation; throws when it is missing or empty.
    virtual std::string refreshQuotation() = 0;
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
    std::string refreshQuotation() override;
    std::unique_ptr<InitialServerConnectionThread> createInitialDownloadThread() override;
    std::unique_ptr<StartupThread> createNetworkThread() override;
    std::unique_ptr<StartupThread> createUpdateThread() override;
    bool hasCurrentAccount() override;
};

} // namespace Dazorez
