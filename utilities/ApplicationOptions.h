#pragma once

#include "utilities/OptionKeys.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Dazorez {

class SettingsStore;

// The program's settings: every option a text under a text key, read from the table "options"
// of ./data/settings.dat by load(), read and changed in memory afterwards, and written back one
// key at a time by save(). Used from the GUI, network, update and download threads: every
// operation holds the store's lock, and reading never adds a key.
class ApplicationOptions
{
public:
    static std::shared_ptr<ApplicationOptions> instance();

    // Opens ./data/settings.dat (relative to the working directory, the program's folder).
    ApplicationOptions();
    explicit ApplicationOptions(const std::string& filePath);
    ~ApplicationOptions();
    ApplicationOptions(const ApplicationOptions&) = delete;
    ApplicationOptions& operator=(const ApplicationOptions&) = delete;

    // Reads the whole table, then stores each missing default at once.
    void load();
    bool contains(const std::string& key) const;
    // In memory only; save() writes it.
    void set(const std::string& key, const std::string& value);
    void save(const std::string& key);
    // Takes the option out of the store and of the settings file at once.
    void remove(const std::string& key);
    // T is int, bool ("1"/"0"), float or std::string. A missing or empty value, or a text that
    // does not convert (no trimming), throws std::runtime_error.
    template <class T>
    T get(const std::string& key) const;
    // The option's text as stored; empty when the option is missing. For callers to which a
    // missing option and an empty one mean the same.
    std::string textOrEmpty(const std::string& key) const;

    // The typed reading and writing of a key of the table: get() as above, set() in memory, a
    // bool as "1" or "0", a number in the C locale's digits.
    template <class T>
    T get(OptionKey<T> key) const
    {
        return get<T>(std::string(key.name));
    }
    template <class T>
    void set(OptionKey<T> key, T value)
    {
        set(std::string(key.name), optionText(value));
    }

    // The settings file's structure needs no update; kept as the start-up's step.
    void upgradeSchema();
    // Called as each thread that uses the store begins; nothing to do per thread.
    void threadStartHook();

private:
    static std::string optionText(bool value) { return value ? "1" : "0"; }
    static std::string optionText(int value) { return std::to_string(value); }
    static std::string optionText(const std::string& value) { return value; }
    void saveLocked(const std::string& key);
    std::string valueForGetter(const std::string& key) const;

    std::unique_ptr<SettingsStore> _Store;
    mutable std::mutex _Mutex;
    std::map<std::string, std::string> _Options;
};

template <>
std::string ApplicationOptions::get<std::string>(const std::string& key) const;

} // namespace Dazorez
