#pragma once

// The synthetic quotations of the indicator benchmarks: a seeded random walk held directly in
// float series, so that a million bars need no text table. Header only (see BenchSupport.h).

#include "model/QuotationData.h"
#include "model/indicators/DataSourceBasic.h"

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace DzBench {

class SeriesQuotations : public Dazorez::QuotationData
{
public:
    // seed: another seed gives another walk of the same kind.
    explicit SeriesQuotations(int bars, unsigned seed = 42)
        : QuotationData(DataTablePtr(), "BENCH", "BNC", "shrs")
        , _Open(std::make_shared<Dazorez::DataSource>(bars))
        , _High(std::make_shared<Dazorez::DataSource>(bars))
        , _Low(std::make_shared<Dazorez::DataSource>(bars))
        , _Close(std::make_shared<Dazorez::DataSource>(bars))
        , _Volume(std::make_shared<Dazorez::DataSource>(bars))
    {
        std::mt19937 random(seed);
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

// Quotations of that many bars in as many different walks as hold `total` bars together (one
// at least), made once per run. A benchmark that compares lengths takes them in turn: a short
// series used over and over stays in the processor's caches, and its ups and downs are learnt by
// the branch predictor, which a long one never is. In turn, each length reads the same bytes per
// bar from the same distance, and only what the code does per bar can differ.
inline const std::vector<Dazorez::QuotationDataPtr>& quotationsInTurn(int bars, int total)
{
    static std::map<int, std::vector<Dazorez::QuotationDataPtr>> cache;
    std::vector<Dazorez::QuotationDataPtr>& series = cache[bars];
    if (series.empty()) {
        const int count = bars > 0 ? std::max(1, total / bars) : 1;
        series.push_back(quotations(bars));
        for (int k = 1; k < count; ++k)
            series.push_back(std::make_shared<SeriesQuotations>(bars, 42u + static_cast<unsigned>(k)));
    }
    return series;
}

} // namespace DzBench
