#include "model/gui/QwtDoubleDataRangeWrapper.h"

#include "model/indicators/DataSourceBasic.h"
#include "utilities/Assertion.h"

#include <algorithm>

namespace Dazorez {
namespace Charts {

QwtDoubleDataRangeWrapper::QwtDoubleDataRangeWrapper(std::shared_ptr<DataSource> data1,
                                                     std::shared_ptr<DataSource> data2)
    : QwtDoubleData(std::move(data1), std::move(data2))
{
}

QwtData* QwtDoubleDataRangeWrapper::copy() const
{
    return new QwtDoubleDataRangeWrapper(_Data1, _Data2);
}

size_t QwtDoubleDataRangeWrapper::size() const
{
    return commonSize();
}

size_t QwtDoubleDataRangeWrapper::checkedIndex(size_t i) const
{
    DZ_ASSERT(i < size(), "i >= 0 && i < size() && \"Parameter out of range.\"",
              "model/gui/QwtDoubleDataRangeWrapper");
    return i;
}

double QwtDoubleDataRangeWrapper::x(size_t i) const
{
    const int64_t first = std::max<int64_t>(static_cast<int64_t>(_RangeMin),
                                            std::max(_Data1->offset(), _Data2->offset()));
    return static_cast<double>(static_cast<int64_t>(checkedIndex(i)) + first);
}

double QwtDoubleDataRangeWrapper::y(size_t i) const
{
    return value1(i);
}

double QwtDoubleDataRangeWrapper::value1(size_t i) const
{
    const int64_t shift = std::max(_Data2->offset() - _Data1->offset(), 0);
    return valueOf1(static_cast<int64_t>(checkedIndex(i)) + shift);
}

double QwtDoubleDataRangeWrapper::value2(size_t i) const
{
    const int64_t shift = std::max(_Data1->offset() - _Data2->offset(), 0);
    return valueOf2(static_cast<int64_t>(checkedIndex(i)) + shift);
}

double QwtDoubleDataRangeWrapper::getRangeMax() const
{
    return _RangeMin + static_cast<double>(size()) - 1.0;
}

double QwtDoubleDataRangeWrapper::getRangeMin() const
{
    return _RangeMin;
}

int QwtDoubleDataRangeWrapper::dataSize() const
{
    return static_cast<int>(QwtDoubleData::size());
}

} // namespace Charts
} // namespace Dazorez
