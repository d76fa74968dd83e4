#pragma once

#include "model/indicators/IndicatorParam.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Dazorez {

class Indicator;
class QuotationData;
typedef std::shared_ptr<Indicator> IndicatorPtr;
typedef std::shared_ptr<QuotationData> QuotationDataPtr;

// How to build one keyed indicator and how the indicator charts show it.
struct IndicatorDescription
{
    // The creation function with the registered defaults bound to it.
    std::function<IndicatorPtr(QuotationDataPtr)> _Creator;
    std::vector<IndicatorParam> _DefaultParams;
    // "y_axis_value_precision", "signal", "signal2", "histogram", "overbought_level",
    // "oversold_level", "y_min", "y_max", "histogram_color".
    std::map<std::string, std::string> _Settings;
};

// The user's own default parameters of an indicator, kept by the workspace. The workspace
// lives in the GUI layer, so it hands itself to the factory through this interface.
class IndicatorUserDefaults
{
public:
    virtual ~IndicatorUserDefaults();
    virtual bool hasIndicatorDefaultParams(const std::string& indicatorName) const = 0;
    // The stored text of parameter index (0 to 2); asked only after hasIndicatorDefaultParams.
    virtual std::string getIndicatorDefaultParam(const std::string& indicatorName, int index) const = 0;
};

// The registry of the indicators offered to the user by key.
class IndicatorFactory
{
public:
    // Registers every indicator of the program: the registry is complete as soon as it exists,
    // whatever the order of static initialisation and whichever object files a program links.
    IndicatorFactory();
    ~IndicatorFactory();

    static std::shared_ptr<IndicatorFactory> instance();

    // A key registered already keeps its first description.
    void registerIndicator(const std::string& indicatorName, const IndicatorDescription& description);
    // Keys in byte-wise order.
    std::vector<std::string> getIndicatorList() const;

    // Built with the registered defaults; callers apply their own values with setParam.
    IndicatorPtr createIndicator(const std::string& indicatorName, QuotationDataPtr data) const;
    int getParamNumber(const std::string& indicatorName) const;
    // The user's default from the workspace when it has one for the key, else the registered
    // (or last set) default; empty text or 0 for an index past the indicator's parameters.
    // getParamValue lets boost::bad_lexical_cast (a std::bad_cast) through for a stored text
    // that is not a number.
    std::string getParamString(const std::string& indicatorName, int index) const;
    float getParamValue(const std::string& indicatorName, int index) const;
    void setParamValue(const std::string& indicatorName, int index, float value);
    // A name the indicator lacks gives the empty text and is kept with it.
    std::string getSetting(const std::string& indicatorName, const std::string& name);

    // Installed by the workspace; null (the default) means no user defaults.
    void setUserDefaults(std::shared_ptr<const IndicatorUserDefaults> userDefaults);

private:
    typedef std::map<std::string, IndicatorDescription> IndicatorList;

    // The description under the key; an unregistered key breaks the callers' contract.
    // The caller holds _Mutex.
    IndicatorList::iterator find(const std::string& indicatorName);
    IndicatorList::const_iterator find(const std::string& indicatorName) const;
    // The user's stored text of parameter index, or false when the workspace has none for the key.
    bool userDefault(const std::string& indicatorName, int index, std::string& text) const;

    IndicatorList _IndicatorList;
    std::shared_ptr<const IndicatorUserDefaults> _UserDefaults;
    // The search's worker thread creates indicators while the GUI thread may edit defaults.
    mutable std::mutex _Mutex;
};

// Adds one description to the factory's instance (for registrations outside the built-in list).
class IndicatorRegistrar
{
public:
    IndicatorRegistrar(const std::string& indicatorName, const IndicatorDescription& description);
};

// The built-in registrations, run by the factory's constructor.
void registerBuiltInIndicators(IndicatorFactory& factory);

} // namespace Dazorez
