#pragma once

// The synthetic quotations of the indicator benchmarks: a seeded random walk held directly in
// float series, so that a million bars need no text table. Header only (see BenchSupport.h).

#include "model/QuotationData.h"
#include "model/indicators/DataSourceBasic.h"

#include <algorithm>
#include <map>
#include <memory>
#include <random>

namespace DzBench {

class SeriesQuotations : public Dazorez::QuotationData
{
public:
    explicit SeriesQuotations(int bars)
        : QuotationData(DataTablePtr(), "BENCH", "BNC", "shrs")
        , _Open(std::make_shared<Dazorez::DataSource>(bars))
        , _High(std::make_shared<Dazorez::DataSource>(bars))
        , _Low(std::make_shared<Dazorez::DataSource>(bars))
        , _Close(std::make_shared<Dazorez::DataSource>(bars))
        , _Volume(std::make_shared<Dazorez::DataSource>(bars))
    {
        std::mt19937 random(42);
        std::uniform_real_distribution<float> step(-1.0f, 1.0f);
        float price = 100.0f;
        for (int i = 0; i < bars; ++i) {
            const float open = price;
            price = std::max(1.0f, price + step(random));
            _Open->at(i) = open;
            _Close->at(i) = price;
            _High->at(i) = std::max(open, price) + 0.5f;
            _Low->at(i) = std::min(open, price) - 0.5f;
            _Volume->at(i) = 10000.0f + 1000.0f * step(random);
        }
    }
    int size() const override { return _Close->size(); }
    Dazorez::DataSourcePtr getOpenSeries() const override { return _Open; }
    Dazorez::DataSourcePtr getHighSeries() const override { return _High; }
    Dazorez::DataSourcePtr getLowSeries() const override { return _Low; }
    Dazorez::DataSourcePtr getCloseSeries() const override { return _Close; }
    Dazorez::DataSourcePtr getVolumeSeries() const override { return _Volume; }
    float open(int i) const override { return _Open->at(i); }
    float high(int i) const override { return _High->at(i); }
    float low(int i) const override { return _Low->at(i); }
    float close(int i) const override { return _Close->at(i); }
    float volume(int i) const override { return _Volume->at(i); }

private:
    Dazorez::DataSourcePtr _Open, _High, _Low, _Close, _Volume;
};

// The quotations of that many bars, made once per run.
inline Dazorez::QuotationDataPtr quotations(int bars)
{
    static std::map<int, Dazorez::QuotationDataPtr> cache;
    Dazorez::QuotationDataPtr& data = cache[bars];
    if (!data)
        data = std::make_shared<SeriesQuotations>(bars);
    return data;
}

} // namespace DzBench
