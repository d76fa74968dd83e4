#include "utilities/ApplicationOptions.h"

#include "utilities/Directories.h"
#include "utilities/SettingsStore.h"
#include "utilities/Singleton.h"
#include "utilities/TypeName.h"

#include <boost/lexical_cast.hpp>

#include <QDir>
#include <QStandardPaths>

#include <stdexcept>
#include <typeinfo>
#include <utility>

namespace Dazorez {

namespace {

const char* const kSettingsFile = "./data/settings.dat";
const char* const kWorkspaceFolder = "/Velmora Development/Dazorez Varezavu Edition/";

std::string missingText(const std::string& key)
{
    return "Application option: \"" + key + "\" doesn't exist.";
}

} // namespace

const std::vector<OptionDefault>& optionDefaults()
{
    static const std::vector<OptionDefault> defaults = {
        {Option::DataRefreshTime.name, "60"},
        {Option::EnableAntialiasing.name, "1"},
        {Option::TaHideCursorWhileEditing.name, "1"},
        {Option::Commission.name, "0.39"},
        {Option::MinCommission.name, "5"},
        {Option::DaytradingCommission.name, "0.2"},
        {Option::MinDaytradingCommission.name, "5"},
        {Option::FuturesCommission.name, "9.90"},
        {Option::FuturesDaytradingCommission.name, "7"},
        {Option::Tax.name, "19"},
        {Option::FontSize.name, "11"},
        {Option::SeriesCacheSize.name, "256"},
    };
    return defaults;
}

std::shared_ptr<ApplicationOptions> ApplicationOptions::instance()
{
    return serviceInstance<ApplicationOptions>();
}

ApplicationOptions::ApplicationOptions() : ApplicationOptions(kSettingsFile) {}

ApplicationOptions::ApplicationOptions(const std::string& filePath)
    : _Store(openSettingsStore(filePath))
{
}

ApplicationOptions::~ApplicationOptions() = default;

void ApplicationOptions::load()
{
    std::lock_guard<std::mutex> lock(_Mutex);
    for (auto& option : _Store->readAll())
        _Options[option.first] = std::move(option.second);
    std::vector<std::pair<std::string, std::string>> missingDefaults;
    for (const auto& option : optionDefaults()) {
        if (_Options.find(option.key) == _Options.end()) {
            _Options[option.key] = option.value;
            missingDefaults.emplace_back(option.key, option.value);
        }
    }
    _Store->writeAll(missingDefaults);
    if (_Options.find(Option::WorkspaceDir) == _Options.end()) {
        const std::string documents = documentsFolder();
        if (documents.empty())
            throw std::runtime_error("Cannot aquire User Document Folder");
        _Options[Option::WorkspaceDir] = documents + kWorkspaceFolder;
        saveLocked(Option::WorkspaceDir);
    }
}

bool ApplicationOptions::contains(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Options.find(key) != _Options.end();
}

void ApplicationOptions::set(const std::string& key, const std::string& value)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _Options[key] = value;
}

void ApplicationOptions::remove(const std::string& key)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _Options.erase(key);
    _Store->erase(key);
}

void ApplicationOptions::save(const std::string& key)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    saveLocked(key);
}

void ApplicationOptions::saveLocked(const std::string& key)
{
    const auto it = _Options.find(key);
    if (it == _Options.end())
        throw std::runtime_error(missingText(key));
    _Store->write(key, it->second);
}

std::string ApplicationOptions::valueForGetter(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    const auto it = _Options.find(key);
    if (it == _Options.end() || it->second.empty())
        throw std::runtime_error(missingText(key));
    return it->second;
}

std::string ApplicationOptions::textOrEmpty(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    const auto it = _Options.find(key);
    return it == _Options.end() ? std::string() : it->second;
}

template <class T>
T ApplicationOptions::get(const std::string& key) const
{
    const std::string value = valueForGetter(key);
    try {
        return boost::lexical_cast<T>(value);
    } catch (const boost::bad_lexical_cast& e) {
        throw std::runtime_error("Application option: \"" + key + "\" bad cast to " +
                                 demangledTypeName(typeid(T)) + " - " + e.what() + ".");
    }
}

template <>
std::string ApplicationOptions::get<std::string>(const std::string& key) const
{
    return valueForGetter(key);
}

template int ApplicationOptions::get<int>(const std::string&) const;
template bool ApplicationOptions::get<bool>(const std::string&) const;
template float ApplicationOptions::get<float>(const std::string&) const;

void ApplicationOptions::upgradeSchema() {}

void ApplicationOptions::threadStartHook() {}

} // namespace Dazorez
