// The indicators offered to the user by key, with their defaults and display settings.
// One table, called from the factory's constructor: a static registrar per file would depend on
// the order of static initialisation and vanish from programs whose linker drops the file.

#include "model/indicators/IndicatorFactory.h"

#include "model/indicators/Indicator.h"
#include "model/indicators/complex/ADXIndicator.h"
#include "model/indicators/complex/ATRIndicator.h"
#include "model/indicators/complex/AccumulationDistributionIndicator.h"
#include "model/indicators/complex/BOSIndicator.h"
#include "model/indicators/complex/BearPowerIndicator.h"
#include "model/indicators/complex/BullPowerIndicator.h"
#include "model/indicators/complex/CCIIndicator.h"
#include "model/indicators/complex/CMOIndicator.h"
#include "model/indicators/complex/ChOIndicator.h"
#include "model/indicators/complex/DMIIndicator.h"
#include "model/indicators/complex/EMVIndicator.h"
#include "model/indicators/complex/MFIndicator.h"
#include "model/indicators/complex/MTM1Indicator.h"
#include "model/indicators/complex/MTM2Indicator.h"
#include "model/indicators/complex/MacdIndicator.h"
#include "model/indicators/complex/NVIIndicator.h"
#include "model/indicators/complex/OBVIndicator.h"
#include "model/indicators/complex/POSIndicator.h"
#include "model/indicators/complex/PVIIndicator.h"
#include "model/indicators/complex/PVTIndicator.h"
#include "model/indicators/complex/ROCIndicator.h"
#include "model/indicators/complex/RSIIndicator.h"
#include "model/indicators/complex/STSIndicator.h"
#include "model/indicators/complex/TRDIndicator.h"
#include "model/indicators/complex/TRIXIndicator.h"
#include "model/indicators/complex/UltimateIndicator.h"
#include "model/indicators/complex/VLTIndicator.h"
#include "model/indicators/complex/VOSIndicator.h"
#include "model/indicators/complex/WilliamsPercentRangeIndicator.h"

#include <utility>

namespace Dazorez {

namespace {

// Binds the defaults to a creation function: every call wraps each value in a new parameter.
template <class Result, class... Params, std::size_t... I>
std::function<IndicatorPtr(QuotationDataPtr)> bindDefaults(Result (*make)(QuotationDataPtr, Params...),
                                                            std::vector<float> defaults, std::index_sequence<I...>)
{
    return [make, defaults](QuotationDataPtr data) -> IndicatorPtr {
        return make(std::move(data), IndicatorParam(defaults[I])...);
    };
}

template <class Result, class... Params>
IndicatorDescription describe(Result (*make)(QuotationDataPtr, Params...), std::vector<float> defaults,
                              std::map<std::string, std::string> settings)
{
    DZ_ASSERT(defaults.size() == sizeof...(Params), "defaults.size() == number of parameters",
              "model/indicators/IndicatorRegistry");
    IndicatorDescription description;
    description._Settings = std::move(settings);
    for (float value : defaults)
        description._DefaultParams.push_back(IndicatorParam(value));
    description._Creator = bindDefaults(make, std::move(defaults), std::index_sequence_for<Params...>());
    return description;
}

// The display settings every indicator has, then its reference lines and limits.
std::map<std::string, std::string> display(const char* precision, const char* signal, const char* signal2,
                                           const char* histogram,
                                           std::initializer_list<std::pair<const std::string, std::string>> extra = {})
{
    std::map<std::string, std::string> settings(extra);
    settings["y_axis_value_precision"] = precision;
    settings["signal"] = signal;
    settings["signal2"] = signal2;
    settings["histogram"] = histogram;
    return settings;
}

} // namespace

void registerBuiltInIndicators(IndicatorFactory& factory)
{
    auto add = [&factory](const char* key, IndicatorDescription description) {
        factory.registerIndicator(key, description);
    };

    add("%R", describe(&makeWilliamsPercentRangeIndicator, {10},
                       display("0", "0", "0", "0", {{"overbought_level", "80.0"}, {"oversold_level", "20.0"}, {"y_min", "0.0"}, {"y_max", "100.0"}})));
    add("AD", describe(&makeAccumulationDistributionIndicator, {}, display("0", "0", "0", "0")));
    add("ADX", describe(&makeADXIndicator, {14}, display("1", "0", "0", "0")));
    add("ATR", describe(&makeATRIndicator, {14}, display("2", "0", "0", "0")));
    add("BOS", describe(&makeBOSIndicator, {9},
                        display("1", "0", "0", "0", {{"overbought_level", "2.0"}, {"oversold_level", "-2.0"}})));
    add("BearPower", describe(&makeBearPowerIndicator, {13},
                              display("2", "0", "0", "1", {{"overbought_level", "0.0"}, {"histogram_color", "#ff0000"}})));
    add("BullPower", describe(&makeBullPowerIndicator, {13},
                              display("2", "0", "0", "1", {{"overbought_level", "0.0"}, {"histogram_color", "#009F00"}})));
    add("CCI", describe(&makeCCIIndicator, {14, 9},
                        display("0", "1", "0", "0", {{"overbought_level", "100.0"}, {"oversold_level", "-100.0"}})));
    add("CMO", describe(&makeCMOIndicator, {14, 9},
                        display("0", "1", "0", "0", {{"overbought_level", "50.0"}, {"oversold_level", "-50.0"}})));
    add("ChO", describe(&makeChOIndicator, {3, 10}, display("0", "0", "0", "0", {{"overbought_level", "0.0"}})));
    add("DMI", describe(&makeDMIIndicator, {14, 14}, display("0", "1", "1", "0")));
    add("EMV", describe(&makeEMVIndicator, {14}, display("3", "1", "0", "0", {{"overbought_level", "0.0"}})));
    add("MACD", describe(&makeMacdIndicator, {12, 26, 9}, display("2", "1", "0", "1", {{"overbought_level", "0.0"}})));
    add("MF", describe(&makeMFIndicator, {}, display("0", "0", "0", "0")));
    add("MTM1", describe(&makeMTM1Indicator, {5, 9}, display("2", "1", "0", "0", {{"overbought_level", "0.0"}})));
    add("MTM2", describe(&makeMTM2Indicator, {5, 9}, display("2", "1", "0", "0", {{"overbought_level", "0.0"}})));
    add("NVI", describe(&makeNVIIndicator, {10, 255}, display("2", "1", "0", "0")));
    add("OBV", describe(&makeOBVIndicator, {}, display("0", "0", "0", "0")));
    add("POS", describe(&makePOSIndicator, {5, 10, 9}, display("2", "1", "0", "0", {{"overbought_level", "0.0"}})));
    add("PVI", describe(&makePVIIndicator, {10, 255}, display("2", "1", "0", "0")));
    add("PVT", describe(&makePVTIndicator, {}, display("0", "0", "0", "0")));
    add("ROC", describe(&makeROCIndicator, {5, 9}, display("2", "1", "0", "0", {{"overbought_level", "0.0"}})));
    add("RSI", describe(&makeRSIIndicator, {14},
                        display("0", "0", "0", "0", {{"overbought_level", "70.0"}, {"oversold_level", "30.0"}, {"y_min", "0.0"}, {"y_max", "100.0"}})));
    add("STS", describe(&makeSTSIndicator, {15, 3, 5},
                        display("0", "1", "0", "0", {{"overbought_level", "80.0"}, {"oversold_level", "20.0"}, {"y_min", "0.0"}, {"y_max", "100.0"}})));
    add("TRD", describe(&makeTRDIndicator, {15}, display("2", "0", "0", "0", {{"overbought_level", "1.0"}})));
    add("TRIX", describe(&makeTRIXIndicator, {15, 9}, display("3", "1", "0", "0", {{"overbought_level", "0.0"}})));
    add("ULT", describe(&makeUltimateIndicator, {7, 14, 28},
                        display("0", "0", "0", "0", {{"overbought_level", "70.0"}, {"oversold_level", "30.0"}})));
    add("VLT", describe(&makeVLTIndicator, {10}, display("2", "0", "0", "0")));
    add("VOS", describe(&makeVOSIndicator, {5, 10, 9}, display("0", "1", "0", "0", {{"overbought_level", "0.0"}})));
}

} // namespace Dazorez
