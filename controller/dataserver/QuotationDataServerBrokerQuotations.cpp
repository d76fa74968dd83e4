// Live quotation snapshots of the broker's library, written into the intraday rows of shares and
// NewConnect shares that the service downloads also write.

#include "controller/dataserver/QuotationDataServer.h"

#include "broker/NolSecurityInfo.h"
#include "controller/InstrumentKind.h"
#include "controller/QuotationRecord.h"
#include "controller/SQLiteDbController.h"
#include "utilities/WarsawTime.h"
#include "vuz/events/ServiceEvents.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace Dazorez {

namespace {

std::string twoDecimals(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// A new row from a snapshot without a reference price has no percentage change to show; the
// column stays empty rather than holding "nan" or "inf".
std::string percentageChange(float last, float reference)
{
    const float change = (last - reference) / reference * 100.0f;
    return std::isfinite(change) ? twoDecimals(change) : std::string();
}

boost::posix_time::time_duration durationOrThrow(const std::string& text)
{
    boost::posix_time::time_duration duration;
    if (!readDuration(text, duration))
        throw std::runtime_error("Broker quotation: unreadable time '" + text + "'");
    return duration;
}

} // namespace

void QuotationDataServer::onNolSecurityInfoChanged(Vuz::MessagePtr message)
{
    const auto* event = dynamic_cast<const EvtNolSecurityInfoChanged*>(message.get());
    if (!event || !event->getSecurityInfo())
        return;
    const NolSecurityInfo& info = *event->getSecurityInfo();
    const std::string& name = info.getName();

    // Kinds are tried in the table's order, so a name of an active share is never looked up
    // among NewConnect shares.
    const InstrumentKind* kind = nullptr;
    std::string id;
    for (const InstrumentKind& candidate : InstrumentKind::all()) {
        if (!candidate.hasBrokerQuotes())
            continue;
        id = getKindInstrumentId(candidate, name, std::string(), false);
        if (!id.empty()) {
            kind = &candidate;
            break;
        }
    }
    if (!kind)
        return;
    const std::string ticker =
        quotationValue(__LINE__, "SELECT ticker FROM " + kind->table() + " WHERE name = ?", {name}, "ticker");
    const std::string rowLookup =
        "SELECT * FROM " + kind->intradayTable() + " WHERE " + kind->idColumn() + " = ?;";

    const DataTablePtr stored = _Connection->query(__LINE__, rowLookup, {idParameter(id)});
    if (stored->size() == 0) {
        if (info.getTurnover() > 0.0f) {
            const BoundStatement insert = buildInsertQueryForNolUpdate(kind->source(), id, info);
            _Connection->query(__LINE__, insert.sql, insert.params);
        }
    } else {
        const std::uint32_t quoted = NolSecurityInfo::LastPrice | NolSecurityInfo::Volume | NolSecurityInfo::Turnover |
                                     NolSecurityInfo::Open | NolSecurityInfo::High | NolSecurityInfo::Low;
        if (info.fieldMask() & quoted) {
            const BoundStatement update = buildUpdateQueryForNolUpdate(kind->source(), stored, info);
            _Connection->query(__LINE__, update.sql, update.params);
        }
    }

    kind->publishQuotationChanged(*this, name, ticker);
}

QuotationDataServer::BoundStatement QuotationDataServer::buildInsertQueryForNolUpdate(const std::string& kind,
                                                                                      const std::string& instrumentId,
                                                                                      const NolSecurityInfo& info)
{
    BoundStatement statement;
    const char* const columns =
        "current_price, net_change, percentage_change, volume, turnover, open, high, low, date, time ) "
        "VALUES( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? );";
    const InstrumentKind* quoted = InstrumentKind::fromSource(kind);
    if (!quoted || !quoted->hasBrokerQuotes())
        throw std::runtime_error("buildInsertQueryForNolUpdate: no source");
    statement.sql = "INSERT INTO " + quoted->intradayTable() + "( " + quoted->idColumn() + ", " + columns;

    // A snapshot at the weekend belongs to Friday's session.
    boost::gregorian::date day = warsawNow().date();
    if (day.day_of_week() == boost::date_time::Saturday)
        day -= boost::gregorian::days(1);
    else if (day.day_of_week() == boost::date_time::Sunday)
        day -= boost::gregorian::days(2);

    const float last = info.getLastPrice();
    const float reference = info.getReferencePrice();
    statement.params = {idParameter(instrumentId),
                        twoDecimals(last),
                        twoDecimals(std::fabs(last - reference)),
                        percentageChange(last, reference),
                        SqlValue(info.getVolume()),
                        twoDecimals(info.getTurnover()),
                        twoDecimals(info.getOpen()),
                        twoDecimals(info.getHigh()),
                        twoDecimals(info.getLow()),
                        boost::gregorian::to_iso_extended_string(day),
                        info.getTime()};
    return statement;
}

QuotationDataServer::BoundStatement QuotationDataServer::buildUpdateQueryForNolUpdate(const std::string& kind,
                                                                                      const DataTablePtr& storedRow,
                                                                                      const NolSecurityInfo& info)
{
    BoundStatement statement;
    const InstrumentKind* quoted = InstrumentKind::fromSource(kind);
    if (!quoted || !quoted->hasBrokerQuotes())
        throw std::runtime_error("buildUpdateQueryForNolUpdate: no source");
    statement.sql = "UPDATE " + quoted->intradayTable() + " SET ";

    const DataRow& row = *storedRow->row(0);
    const std::string& storedTimeText = row["time"];
    const boost::posix_time::time_duration storedTime = durationOrThrow(storedTimeText);
    const std::string& timeText = info.getTime().empty() ? storedTimeText : info.getTime();
    const boost::posix_time::time_duration newTime = durationOrThrow(timeText);

    // Later in the day than the stored row: the same session goes on. Not later on a trading
    // day: a new session has begun.
    const boost::gregorian::date today = warsawNow().date();
    const std::string date = (storedTime < newTime || isExchangeHoliday(today))
                                 ? row["date"]
                                 : boost::gregorian::to_iso_extended_string(today);

    const float last = info.getLastPrice();
    const float reference = info.getReferencePrice();
    const bool changes = info.hasField(NolSecurityInfo::LastPrice) && info.hasField(NolSecurityInfo::ReferencePrice);
    auto assign = [&statement](bool present, const char* column, SqlValue value) {
        if (!present)
            return;
        statement.sql += column;
        statement.sql += " = ?, ";
        statement.params.push_back(std::move(value));
    };
    assign(info.hasField(NolSecurityInfo::LastPrice), "current_price", twoDecimals(last));
    assign(changes, "net_change", twoDecimals(std::fabs(last - reference)));
    assign(changes, "percentage_change", twoDecimals((last - reference) / reference * 100.0f));
    assign(info.hasField(NolSecurityInfo::Volume), "volume", SqlValue(info.getVolume()));
    assign(info.hasField(NolSecurityInfo::Turnover), "turnover", twoDecimals(info.getTurnover()));
    assign(info.hasField(NolSecurityInfo::Open), "open", twoDecimals(info.getOpen()));
    assign(info.hasField(NolSecurityInfo::High), "high", twoDecimals(info.getHigh()));
    assign(info.hasField(NolSecurityInfo::Low), "low", twoDecimals(info.getLow()));
    statement.sql += "date = ?, time = ? WHERE id = ?;";
    statement.params.push_back(date);
    statement.params.push_back(timeText);
    statement.params.push_back(idParameter(row["id"]));
    return statement;
}

} // namespace Dazorez
