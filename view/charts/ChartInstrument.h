#pragma once

#include "controller/InstrumentKind.h"

#include <memory>
#include <optional>
#include <string>

namespace Dazorez {

class QuotationData;

namespace Charts {

// The instrument a chart shows and how its series is read from the database.
struct ChartInstrument
{
    // One of the kinds with an end-of-day history; None while the chart shows nothing.
    using Kind = std::optional<InstrumentKind::Id>;
    static constexpr std::nullopt_t None = std::nullopt;

    Kind kind = None;
    std::string name;
    // Shares and NewConnect shares only.
    std::string ticker;

    // Not for None.
    InstrumentKind instrumentKind() const;
    // The series of the interval, prepared; an already prepared one gets its session bar
    // reread when refresh is set and the session quotation is included.
    std::shared_ptr<QuotationData> loadSeries(bool includeQuotation, int interval, bool refresh = true) const;
    // The count of end-of-day bars, with one more for a session quotation newer than them when
    // withSession is set.
    int endOfDayBars(bool withSession) const;
    // The newest bar of a series read with the session quotation is the session's own.
    bool hasSessionQuotation() const { return endOfDayBars(false) < endOfDayBars(true); }
};

// The data setters that the charts under the price chart share: each names the instrument and
// loads it through load().
class InstrumentSetters
{
public:
    virtual ~InstrumentSetters() = default;

    void setShareData(std::string name, std::string ticker) { load(InstrumentKind::Shares, name, ticker); }
    void setIndexData(std::string name) { load(InstrumentKind::Indices, name, std::string()); }
    void setNewConnectData(std::string name, std::string ticker) { load(InstrumentKind::NcShares, name, ticker); }
    void setEtfData(std::string name) { load(InstrumentKind::Etfs, name, std::string()); }
    void setFuturesData(std::string name) { load(InstrumentKind::Futures, name, std::string()); }
    // Reloads the instrument shown in another interval.
    void changeInterval(int interval)
    {
        _Interval = interval;
        if (_Instrument.kind != ChartInstrument::None)
            load(_Instrument.kind, _Instrument.name, _Instrument.ticker);
    }

protected:
    virtual void load(ChartInstrument::Kind kind, const std::string& name, const std::string& ticker) = 0;

    ChartInstrument _Instrument;
    int _Interval = -1;
};

} // namespace Charts
} // namespace Dazorez
