#include "model/gui/QwtDataRangeWrapper.h"

#include "model/gui/RangeWindow.h"
#include "model/indicators/DataSourceBasic.h"
#include "utilities/Assertion.h"

#include <algorithm>
#include <cstdint>

namespace Dazorez {
namespace Charts {

QwtDataRangeWrapper::QwtDataRangeWrapper(std::shared_ptr<DataSource> data)
    : _Data(std::move(data))
{
    DZ_ASSERT(_Data, "data && \"Data pointer cannot be null.\"", "model/gui/QwtDataRangeWrapper");
}

QwtDataRangeWrapper::~QwtDataRangeWrapper() = default;

QwtData* QwtDataRangeWrapper::copy() const
{
    return new QwtDataRangeWrapper(_Data);
}

size_t QwtDataRangeWrapper::size() const
{
    if (isWholeSeries(_RangeMin, _RangeMax))
        return static_cast<size_t>(std::max(_Data->size(), 0));
    const int64_t offset = _Data->offset();
    const int64_t start = std::max(offset, static_cast<int64_t>(_RangeMin));
    return pointsAfter(offset + _Data->size() - 1 - start);
}

size_t QwtDataRangeWrapper::checkedIndex(size_t i) const
{
    DZ_ASSERT(i < size(), "i >= 0 && i < size() && \"Parameter out of range.\"", "model/gui/QwtDataRangeWrapper");
    return i;
}

double QwtDataRangeWrapper::x(size_t i) const
{
    const int64_t first = std::max<int64_t>(std::max(_Data->offset(), 0), static_cast<int64_t>(_RangeMin));
    return static_cast<double>(static_cast<int64_t>(checkedIndex(i)) + first);
}

double QwtDataRangeWrapper::y(size_t i) const
{
    const int offset = _Data->offset();
    const int64_t window = static_cast<int64_t>(_RangeMin);
    const int64_t skipped = std::max<int64_t>(offset > 0 ? window - offset : window, 0);
    // The series checks its own bounds.
    return _Data->at(static_cast<int>(static_cast<int64_t>(checkedIndex(i)) + skipped));
}

int QwtDataRangeWrapper::dataSize() const
{
    return _Data->size();
}

bool QwtDataRangeWrapper::isLast(int b) const
{
    return _Data->size() > 0 && static_cast<int64_t>(b) - _Data->offset() + 1 == _Data->size();
}

double QwtDataRangeWrapper::getRangeMax() const
{
    return _RangeMin + static_cast<double>(size()) - 1.0;
}

void QwtDataRangeWrapper::setRange(double rangeMin, double rangeMax)
{
    checkRange(rangeMin, rangeMax, "model/gui/QwtDataRangeWrapper");
    _RangeMin = rangeMin;
    _RangeMax = rangeMax;
}

std::shared_ptr<DataSource> QwtDataRangeWrapper::getData() const
{
    return _Data;
}

} // namespace Charts
} // namespace Dazorez
