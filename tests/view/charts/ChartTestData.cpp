#include "ChartTestData.h"

#include "model/DataRow.h"
#include "model/DataTable.h"
#include "view/charts/StockChart.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <string>

namespace Dazorez {
namespace test {

std::shared_ptr<QuotationData> quotations(const std::vector<Bar>& bars)
{
    auto table = std::make_shared<DataTable>();
    boost::gregorian::date day(2011, 1, 1);
    for (const Bar& bar : bars) {
        DataRow* row = table->addRow();
        (*row)["date"] = boost::gregorian::to_iso_extended_string(day);
        (*row)["open"] = std::to_string(bar.open);
        (*row)["high"] = std::to_string(bar.high);
        (*row)["low"] = std::to_string(bar.low);
        (*row)["close"] = std::to_string(bar.close);
        (*row)["volume"] = "1000";
        day += boost::gregorian::days(1);
    }
    auto data = std::make_shared<QuotationData>(table, "TEST", "TST", "shrs");
    data->prepare();
    return data;
}

std::shared_ptr<QuotationData> datedQuotations(const std::vector<std::string>& dates, std::vector<float> highs)
{
    auto table = std::make_shared<DataTable>();
    highs.resize(dates.size(), 0.0f);
    for (size_t i = 0; i < dates.size(); ++i) {
        DataRow* row = table->addRow();
        (*row)["date"] = dates[i];
        (*row)["open"] = "10";
        (*row)["high"] = std::to_string(20 + highs[i]);
        (*row)["low"] = "5";
        (*row)["close"] = "10";
        (*row)["volume"] = "1000";
    }
    auto data = std::make_shared<QuotationData>(table, "MARKS", "MRK", "shrs");
    data->prepare();
    return data;
}

void configureEveryOverlay(Charts::StockChart& chart)
{
    using Charts::StockChart;
    chart.setIchimokuParam1(9, false);
    chart.setIchimokuParam2(26, false);
    chart.setIchimokuParam3(52, false);
    chart.setBollingerPeriod(20, false);
    chart.setDonchianPeriod(20, false);
    int period = 5;
    for (auto setter : {&StockChart::setEma1Period, &StockChart::setEma2Period, &StockChart::setEma3Period,
                        &StockChart::setSma1Period, &StockChart::setSma2Period, &StockChart::setSma3Period,
                        &StockChart::setAma1Period, &StockChart::setAma2Period, &StockChart::setAma3Period})
        (chart.*setter)(period++, false);
}

std::shared_ptr<QuotationData> flatQuotations(int count)
{
    return quotations(std::vector<Bar>(static_cast<size_t>(count), Bar{50, 55, 45, 50}));
}

OffsetSeries::OffsetSeries(int size, int offset, float first)
    : DataSource(size)
    , _Offset(offset)
{
    for (int j = 0; j < size; ++j)
        at(j) = first + static_cast<float>(j);
}

std::shared_ptr<OffsetSeries> series(const std::vector<float>& values, int offset)
{
    auto result = std::make_shared<OffsetSeries>(static_cast<int>(values.size()), offset);
    for (size_t j = 0; j < values.size(); ++j)
        result->at(static_cast<int>(j)) = values[j];
    return result;
}

} // namespace test
} // namespace Dazorez
