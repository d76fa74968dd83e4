#include "model/indicators/Indicator.h"

#include <cmath>

namespace Dazorez {

Indicator::Indicator() = default;

Indicator::~Indicator() = default;

const float& Indicator::at(int arg) const
{
    DZ_INDICATOR_ASSERT(_IndicatorData, "model/indicators/Indicator");
    DZ_INDICATOR_ASSERT(arg >= 0 && arg < _IndicatorData->size() && "Argument out of range", "model/indicators/Indicator");
    return static_cast<const DataSource&>(*_IndicatorData).at(arg);
}

float& Indicator::at(int arg)
{
    DZ_INDICATOR_ASSERT(_IndicatorData, "model/indicators/Indicator");
    DZ_INDICATOR_ASSERT(arg >= 0 && arg < _IndicatorData->size() && "Argument out of range", "model/indicators/Indicator");
    return _IndicatorData->at(arg);
}

int Indicator::offset() const
{
    DZ_INDICATOR_ASSERT(_IndicatorData && _SourceData, "model/indicators/Indicator");
    // Assumes the output ends at the source's last bar.
    return _SourceData->offset() + _SourceData->size() - _IndicatorData->size();
}

int Indicator::size() const
{
    return _IndicatorData ? _IndicatorData->size() : 0;
}

int Indicator::capacity() const
{
    return _IndicatorData ? _IndicatorData->capacity() : 0;
}

void Indicator::setParam(int paramIdx, const IndicatorParam& param)
{
    DZ_INDICATOR_ASSERT(paramIdx >= 0 && paramIdx < _Params.size() && "Param out of range", "model/indicators/Indicator");
    if (_Params.at(paramIdx) != param) {
        _Params.at(paramIdx) = param;
        calculate(true);
    }
}

bool Indicator::hasSignal() const
{
    return _SignalData != nullptr;
}

bool Indicator::hasSignal2() const
{
    return _Signal2Data != nullptr;
}

bool Indicator::hasHistogram() const
{
    return _HistogramData != nullptr;
}

void Indicator::calculate(bool recalculate)
{
    // Composites: the output is a sub-indicator that follows our parameters through
    // placeholders; once it is current, the signal series are recomputed from it.
    if (Indicator* output = asIndicator(_IndicatorData)) {
        output->calculate(false);
        recalculate = true;
    }
    if (!recalculate)
        return;
    if (hasSignal())
        if (Indicator* signal = asIndicator(_SignalData))
            signal->calculate(true);
    if (hasSignal2())
        if (Indicator* signal2 = asIndicator(_Signal2Data))
            signal2->calculate(true);
    if (hasHistogram())
        if (Indicator* histogram = asIndicator(_HistogramData))
            histogram->calculate(true);
}

const float* Indicator::storedValues(int first, int count) const
{
    // at() forwards to the output unchanged, so its values lie where the output keeps them.
    if (!_IndicatorData)
        return nullptr;
    return Dazorez::storedValues(*_IndicatorData, first, count);
}

const float* storedValues(const DataSource& source, int first, int count)
{
    if (first < 0 || count < 0 || first > source.size() - count)
        return nullptr;
    if (const Indicator* indicator = dynamic_cast<const Indicator*>(&source))
        return indicator->storedValues(first, count);
    // A plain series answers at() from its own array (no series class outside the indicators
    // overrides it).
    return source.storage() + first;
}

float* outputValues(DataSource& output, int count)
{
    DZ_INDICATOR_ASSERT(!dynamic_cast<Indicator*>(&output) && count >= 0 && count <= output.size() && "Bad output range",
                        "model/indicators/Indicator");
    return output.storage();
}

int Indicator::toCount(float value)
{
    const float limit = static_cast<float>(1 << 30);
    if (std::isnan(value))
        return 0;
    if (value >= limit)
        return 1 << 30;
    if (value <= -limit)
        return -(1 << 30);
    return static_cast<int>(value);
}

void Indicator::addParam(const IndicatorParam& param)
{
    _Params.add(param);
    _LastParams.push_back(param.value());
}

int Indicator::addSourceParams(const DataSourcePtr& source)
{
    const Indicator* indicator = asIndicator(source);
    const int count = paramSizeOf(indicator);
    for (int i = 0; i < count; ++i)
        addParam(indicator->getParam(i));
    return count;
}

bool Indicator::ensureStorage(int requiredCapacity, bool emptyCountsAsMissing)
{
    const bool missing = !_IndicatorData
        || (emptyCountsAsMissing ? _IndicatorData->size() == 0 : _IndicatorData->capacity() == 0)
        || _IndicatorData->capacity() < requiredCapacity;
    if (!missing)
        return false;
    _IndicatorData = std::make_shared<DataSource>(requiredCapacity);
    return true;
}

bool Indicator::refreshParams(int first, int count)
{
    bool changed = false;
    for (int i = first; i < first + count; ++i) {
        const float value = _Params.at(i).value();
        if (_LastParams[i] != value) {
            _LastParams[i] = value;
            changed = true;
        }
    }
    return changed;
}

bool Indicator::updateChained(bool recalculate)
{
    bool compute = ensureStorage(_SourceData->capacity());
    Indicator* source = asIndicator(_SourceData);
    const int copied = paramSizeOf(source);
    if (copied > 0 && refreshParams(0, copied)) {
        source->calculate(false);
        // The source may have taken larger storage while recomputing.
        ensureStorage(_SourceData->capacity());
        compute = true;
    }
    if (refreshParams(copied, _Params.size() - copied))
        compute = true;
    return compute || recalculate;
}

int Indicator::compositeOffset() const
{
    DZ_INDICATOR_ASSERT(_IndicatorData, "model/indicators/Indicator");
    return _IndicatorData->offset();
}

Indicator* Indicator::asIndicator(const DataSourcePtr& source)
{
    return dynamic_cast<Indicator*>(source.get());
}

} // namespace Dazorez
