#include "model/indicators/IndicatorFactory.h"

#include "model/indicators/Indicator.h"
#include "model/indicators/IndicatorAssert.h"
#include "utilities/Singleton.h"

#include <boost/lexical_cast.hpp>

#include <locale>
#include <sstream>

namespace Dazorez {

namespace {

const char* const kFactorySource = "model/indicators/IndicatorFactory";

std::string defaultText(float value)
{
    // As a stream writes a float by default: six significant digits, no trailing zeros.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << value;
    return text.str();
}

} // namespace

IndicatorUserDefaults::~IndicatorUserDefaults() = default;

IndicatorFactory::IndicatorFactory()
{
    registerBuiltInIndicators(*this);
}

IndicatorFactory::~IndicatorFactory() = default;

std::shared_ptr<IndicatorFactory> IndicatorFactory::instance()
{
    return serviceInstance<IndicatorFactory>();
}

void IndicatorFactory::registerIndicator(const std::string& indicatorName, const IndicatorDescription& description)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _IndicatorList.insert(IndicatorList::value_type(indicatorName, description));
}

std::vector<std::string> IndicatorFactory::getIndicatorList() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    std::vector<std::string> keys;
    keys.reserve(_IndicatorList.size());
    for (const auto& entry : _IndicatorList)
        keys.push_back(entry.first);
    return keys;
}

IndicatorFactory::IndicatorList::iterator IndicatorFactory::find(const std::string& indicatorName)
{
    IndicatorList::iterator found = _IndicatorList.find(indicatorName);
    DZ_ASSERT(found != _IndicatorList.end(), "_IndicatorList.find( indicatorName ) != _IndicatorList.end()", kFactorySource);
    return found;
}

IndicatorFactory::IndicatorList::const_iterator IndicatorFactory::find(const std::string& indicatorName) const
{
    IndicatorList::const_iterator found = _IndicatorList.find(indicatorName);
    DZ_ASSERT(found != _IndicatorList.end(), "_IndicatorList.find( indicatorName ) != _IndicatorList.end()", kFactorySource);
    return found;
}

IndicatorPtr IndicatorFactory::createIndicator(const std::string& indicatorName, QuotationDataPtr data) const
{
    std::function<IndicatorPtr(QuotationDataPtr)> creator;
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        creator = find(indicatorName)->second._Creator;
    }
    // Computing may take long; it runs without the lock.
    return creator(std::move(data));
}

int IndicatorFactory::getParamNumber(const std::string& indicatorName) const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return static_cast<int>(find(indicatorName)->second._DefaultParams.size());
}

bool IndicatorFactory::userDefault(const std::string& indicatorName, int index, std::string& text) const
{
    std::shared_ptr<const IndicatorUserDefaults> userDefaults;
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        userDefaults = _UserDefaults;
    }
    // Asked without the lock: the workspace may call back into the factory.
    if (!userDefaults || !userDefaults->hasIndicatorDefaultParams(indicatorName))
        return false;
    text = userDefaults->getIndicatorDefaultParam(indicatorName, index);
    return true;
}

std::string IndicatorFactory::getParamString(const std::string& indicatorName, int index) const
{
    float registered = 0.0f;
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        const std::vector<IndicatorParam>& params = find(indicatorName)->second._DefaultParams;
        if (index < 0 || index >= static_cast<int>(params.size()))
            return std::string();
        registered = params[index].value();
    }
    std::string text;
    if (userDefault(indicatorName, index, text))
        return text;
    return defaultText(registered);
}

float IndicatorFactory::getParamValue(const std::string& indicatorName, int index) const
{
    float registered = 0.0f;
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        const std::vector<IndicatorParam>& params = find(indicatorName)->second._DefaultParams;
        if (index < 0 || index >= static_cast<int>(params.size()))
            return 0.0f;
        registered = params[index].value();
    }
    std::string text;
    if (userDefault(indicatorName, index, text))
        return boost::lexical_cast<float>(text);
    return registered;
}

void IndicatorFactory::setParamValue(const std::string& indicatorName, int index, float value)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    std::vector<IndicatorParam>& params = find(indicatorName)->second._DefaultParams;
    if (index >= 0 && index < static_cast<int>(params.size()))
        params[index] = IndicatorParam(value);
}

std::string IndicatorFactory::getSetting(const std::string& indicatorName, const std::string& name)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return find(indicatorName)->second._Settings[name];
}

void IndicatorFactory::setUserDefaults(std::shared_ptr<const IndicatorUserDefaults> userDefaults)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _UserDefaults = std::move(userDefaults);
}

IndicatorRegistrar::IndicatorRegistrar(const std::string& indicatorName, const IndicatorDescription& description)
{
    IndicatorFactory::instance()->registerIndicator(indicatorName, description);
}

} // namespace Dazorez
