#include "model/gui/QwtQuotationData.h"

#include "model/QuotationData.h"
#include "utilities/Assertion.h"

#include <cstdint>

namespace Dazorez {
namespace Charts {

QwtQuotationData::QwtQuotationData(std::shared_ptr<QuotationData> data)
    : _Data(std::move(data))
{
}

QwtQuotationData::~QwtQuotationData() = default;

QwtData* QwtQuotationData::copy() const
{
    return new QwtQuotationData(_Data);
}

int QwtQuotationData::rows() const
{
    return _Data ? _Data->size() : 0;
}

size_t QwtQuotationData::size() const
{
    return static_cast<size_t>(rows());
}

int QwtQuotationData::checkedBar(size_t i) const
{
    DZ_ASSERT(i < static_cast<size_t>(rows()), "i >= 0 && i < _Data->size() && \"Parameter out of range.\"",
              "model/gui/QwtQuotationData");
    return static_cast<int>(i);
}

double QwtQuotationData::x(size_t i) const
{
    return checkedBar(i);
}

double QwtQuotationData::y(size_t i) const
{
    return close(i);
}

bool QwtQuotationData::isLast(int b) const
{
    return rows() > 0 && b == rows() - 1;
}

double QwtQuotationData::open(size_t i) const
{
    return _Data->open(checkedBar(i));
}

double QwtQuotationData::low(size_t i) const
{
    return _Data->low(checkedBar(i));
}

double QwtQuotationData::high(size_t i) const
{
    return _Data->high(checkedBar(i));
}

double QwtQuotationData::close(size_t i) const
{
    return _Data->close(checkedBar(i));
}

const char* QwtQuotationData::date(size_t i) const
{
    return _Data->dateText(static_cast<unsigned>(checkedBar(i)));
}

double QwtQuotationData::getRangeMax() const
{
    // Unsigned 32-bit on purpose: an empty series answers 4294967295, as the charts expect.
    return static_cast<double>(static_cast<uint32_t>(size() - 1));
}

double QwtQuotationData::getRangeMin() const
{
    return 0.0;
}

std::shared_ptr<QuotationData> QwtQuotationData::getData() const
{
    return _Data;
}

} // namespace Charts
} // namespace Dazorez
