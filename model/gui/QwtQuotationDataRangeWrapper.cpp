#include "model/gui/QwtQuotationDataRangeWrapper.h"

#include "model/gui/RangeWindow.h"
#include "utilities/Assertion.h"

#include <algorithm>
#include <cstdint>

namespace Dazorez {
namespace Charts {

QwtQuotationDataRangeWrapper::QwtQuotationDataRangeWrapper(std::shared_ptr<QuotationData> data)
    : QwtQuotationData(std::move(data))
{
    DZ_ASSERT(_Data, "data && \"Data pointer cannot be null.\"", "model/gui/QwtQuotationDataRangeWrapper");
}

QwtData* QwtQuotationDataRangeWrapper::copy() const
{
    return new QwtQuotationDataRangeWrapper(_Data);
}

size_t QwtQuotationDataRangeWrapper::size() const
{
    if (isWholeSeries(_RangeMin, _RangeMax))
        return static_cast<size_t>(rows());
    const int64_t last = std::min(static_cast<int64_t>(_RangeMax), static_cast<int64_t>(rows()) - 1);
    return pointsAfter(last - static_cast<int64_t>(_RangeMin));
}

int QwtQuotationDataRangeWrapper::checkedBar(size_t i) const
{
    DZ_ASSERT(i < size(), "i >= 0 && i < size() && \"Parameter out of range.\"",
              "model/gui/QwtQuotationDataRangeWrapper");
    const int64_t bar = static_cast<int64_t>(_RangeMin) + static_cast<int64_t>(i);
    DZ_ASSERT(bar < rows(), "i >= 0 && i < _Data->size() && \"Parameter out of range.\"",
              "model/gui/QwtQuotationDataRangeWrapper");
    return static_cast<int>(bar);
}

double QwtQuotationDataRangeWrapper::getRangeMax() const
{
    return _RangeMin + static_cast<double>(size()) - 1.0;
}

double QwtQuotationDataRangeWrapper::getRangeMin() const
{
    return _RangeMin;
}

int QwtQuotationDataRangeWrapper::dataSize() const
{
    return rows();
}

void QwtQuotationDataRangeWrapper::setRange(double rangeMin, double rangeMax)
{
    checkRange(rangeMin, rangeMax, "model/gui/QwtQuotationDataRangeWrapper");
    _RangeMin = rangeMin;
    _RangeMax = rangeMax;
}

} // namespace Charts
} // namespace Dazorez
