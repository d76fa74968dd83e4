#pragma once

#include "model/QuotationData.h"
#include "model/indicators/DataSourceBasic.h"

#include <memory>
#include <vector>

namespace Dazorez {
namespace test {

struct Bar
{
    float open, high, low, close;
};

// A prepared series of the bars on consecutive days from 2011-01-01.
std::shared_ptr<QuotationData> quotations(const std::vector<Bar>& bars);
// count bars, each open 50, high 55, low 45, close 50.
std::shared_ptr<QuotationData> flatQuotations(int count);

// A float series whose first value belongs to bar offset; value j is first + j.
class OffsetSeries : public DataSource
{
public:
    OffsetSeries(int size, int offset, float first = 0.0f);
    int offset() const override { return _Offset; }

private:
    int _Offset;
};

std::shared_ptr<OffsetSeries> series(const std::vector<float>& values, int offset = 0);

} // namespace test
} // namespace Dazorez
