#pragma once

#include "model/DataRow.h"
#include "model/DataTable.h"
#include "model/QuotationData.h"
#include "model/indicators/DataSourceBasic.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Dazorez {
namespace test {

// A plain series that starts at a chosen bar, as an indicator's output would.
class SeriesAt : public DataSource
{
public:
    SeriesAt(const std::vector<float>& values, int offset)
        : DataSource(static_cast<int>(values.size()))
        , _Offset(offset)
    {
        for (int i = 0; i < size(); ++i)
            at(i) = values[i];
    }
    int offset() const override { return _Offset; }

private:
    int _Offset;
};

inline DataSourcePtr series(const std::vector<float>& values, int offset = 0)
{
    return std::make_shared<SeriesAt>(values, offset);
}

inline std::vector<float> valuesOf(const DataSource& source)
{
    std::vector<float> values;
    for (int i = 0; i < source.size(); ++i)
        values.push_back(source.at(i));
    return values;
}

// Same length and every value within tolerance (exact for values that floats hold exactly).
inline void expectValues(const DataSource& source, const std::vector<float>& expected, double tolerance = 1e-9)
{
    ASSERT_EQ(source.size(), static_cast<int>(expected.size()));
    for (int i = 0; i < source.size(); ++i)
        EXPECT_NEAR(source.at(i), expected[i], tolerance) << "at index " << i;
}

struct Bar
{
    float open;
    float high;
    float low;
    float close;
    float volume;
};

inline std::string number(float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// A loaded series over a table built in memory, one weekday per bar from 2011-01-03.
inline QuotationDataPtr quotations(const std::vector<Bar>& bars)
{
    auto table = std::make_shared<DataTable>();
    int day = 3;
    int month = 1;
    for (const Bar& bar : bars) {
        DataRow* row = table->addRow();
        char date[32];
        std::snprintf(date, sizeof date, "2011-%02d-%02d", month, day);
        (*row)["date"] = date;
        (*row)["open"] = number(bar.open);
        (*row)["high"] = number(bar.high);
        (*row)["low"] = number(bar.low);
        (*row)["close"] = number(bar.close);
        (*row)["volume"] = number(bar.volume);
        if (++day > 28) {
            day = 1;
            ++month;
        }
    }
    auto data = std::make_shared<QuotationData>(table, "TEST", "TST", "shrs");
    data->prepare();
    return data;
}

// Bars with only the close set (open, high and low equal to it).
inline QuotationDataPtr closes(const std::vector<float>& values)
{
    std::vector<Bar> bars;
    for (float v : values)
        bars.push_back({v, v, v, v, 1000.0f});
    return quotations(bars);
}

} // namespace test
} // namespace Dazorez
