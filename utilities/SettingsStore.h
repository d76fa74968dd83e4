#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Dazorez {

// Where the program's options are kept between runs. The options themselves live in memory
// (ApplicationOptions); this is only the file they are read from and written to, one key at a
// time.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    // Every stored option as (key, value).
    virtual std::vector<std::pair<std::string, std::string>> readAll() = 0;
    // Replaces the key's value, or adds the key.
    virtual void write(const std::string& key, const std::string& value) = 0;
    // Writes each (key, value) as write() does, in order, all of them or none: a file store
    // commits them at once instead of once per key.
    virtual void writeAll(const std::vector<std::pair<std::string, std::string>>& options)
    {
        for (const auto& option : options)
            write(option.first, option.second);
    }
    virtual void erase(const std::string& key) = 0;
};

// The settings file at filePath. Defined by the data layer, which owns every database file, so
// that nothing here depends on how a database is opened.
std::unique_ptr<SettingsStore> openSettingsStore(const std::string& filePath);

} // namespace Dazorez
