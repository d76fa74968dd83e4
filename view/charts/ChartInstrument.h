#pragma once

#include <memory>
#include <string>

namespace Dazorez {

class InstrumentKind;
class QuotationData;

namespace Charts {

// The instrument a chart shows and how its series is read from the database.
struct ChartInstrument
{
    // In the order of InstrumentKind::Id, after None.
    enum Kind { None, Share, Index, NewConnect, Etf, Future };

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

    void setShareData(std::string name, std::string ticker) { load(ChartInstrument::Share, name, ticker); }
    void setIndexData(std::string name) { load(ChartInstrument::Index, name, std::string()); }
    void setNewConnectData(std::string name, std::string ticker) { load(ChartInstrument::NewConnect, name, ticker); }
    void setEtfData(std::string name) { load(ChartInstrument::Etf, name, std::string()); }
    void setFuturesData(std::string name) { load(ChartInstrument::Future, name, std::string()); }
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
