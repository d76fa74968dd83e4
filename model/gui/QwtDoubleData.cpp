#include "model/gui/QwtDoubleData.h"

#include "model/indicators/DataSourceBasic.h"
#include "utilities/Assertion.h"

#include <algorithm>
#include <cstdint>

namespace Dazorez {
namespace Charts {

QwtDoubleData::QwtDoubleData(std::shared_ptr<DataSource> data1, std::shared_ptr<DataSource> data2)
    : _Data1(std::move(data1))
    , _Data2(std::move(data2))
{
    DZ_ASSERT(_Data1 && _Data2, "data1 && data2 && \"Data pointer cannot be null.\"", "model/gui/QwtDoubleData");
}

QwtDoubleData::~QwtDoubleData() = default;

QwtData* QwtDoubleData::copy() const
{
    return new QwtDoubleData(_Data1, _Data2);
}

size_t QwtDoubleData::commonSize() const
{
    return static_cast<size_t>(std::max(0, std::min(_Data1->size(), _Data2->size())));
}

size_t QwtDoubleData::size() const
{
    return commonSize();
}

double QwtDoubleData::x(size_t i) const
{
    DZ_ASSERT(i < size(), "i >= 0 && i < size() && \"Parameter out of range.\"", "model/gui/QwtDoubleData");
    return static_cast<double>(i);
}

double QwtDoubleData::y(size_t i) const
{
    return value1(i);
}

bool QwtDoubleData::isLast(int b) const
{
    return _Data1->size() > 0 && _Data2->size() > 0 && static_cast<size_t>(b) + 1 == commonSize();
}

double QwtDoubleData::valueOf1(int64_t j) const
{
    DZ_ASSERT(j >= 0 && j < _Data1->size(), "i >= 0 && i < _Data1->size() && \"Parameter out of range.\"",
              "model/gui/QwtDoubleData");
    return _Data1->at(static_cast<int>(j));
}

double QwtDoubleData::valueOf2(int64_t j) const
{
    DZ_ASSERT(j >= 0 && j < _Data2->size(), "i >= 0 && i < _Data2->size() && \"Parameter out of range.\"",
              "model/gui/QwtDoubleData");
    return _Data2->at(static_cast<int>(j));
}

double QwtDoubleData::value1(size_t i) const
{
    return valueOf1(static_cast<int64_t>(i));
}

double QwtDoubleData::value2(size_t i) const
{
    return valueOf2(static_cast<int64_t>(i));
}

double QwtDoubleData::getRangeMax() const
{
    return static_cast<double>(static_cast<uint32_t>(size() - 1));
}

double QwtDoubleData::getRangeMin() const
{
    return 0.0;
}

std::shared_ptr<DataSource> QwtDoubleData::getData1() const
{
    return _Data1;
}

std::shared_ptr<DataSource> QwtDoubleData::getData2() const
{
    return _Data2;
}

} // namespace Charts
} // namespace Dazorez
