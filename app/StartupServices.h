#pragma once

#include <optional>

namespace Dazorez {

// What the first stage of the start-up asks of the program's services, one call per step, so
// that the routine's order, captions and guards can be run against stand-ins. Each call reaches
// its service through the service's accessor, which creates the service on first use.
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
};

} // namespace Dazorez
