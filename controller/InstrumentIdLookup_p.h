#pragma once

#include <string>

namespace Dazorez {

class SQLiteDbController;

// The instrument-id look-ups that sets, subfilters and chart drawings need, until the data
// server's own look-ups (getInstrumentId and the per-kind forms) are in the program; then these
// callers switch to those and this file goes. Only the five kinds that sets, subfilters and
// drawings hold are known here: any other code finds nothing.
namespace InstrumentIdLookup {

// getInstrumentId: shares and NewConnect shares by name and ticker (with an empty ticker by name,
// active rows only unless includeArchived), indices and ETFs by name, futures by name with
// archived contracts always included.
std::string instrumentId(SQLiteDbController& connection, const std::string& name, const std::string& ticker,
                         const std::string& source, bool includeArchived);

// The per-kind look-ups: getShareId / getNcShareId (name and ticker, only the name when the
// ticker is empty, archived rows included), getIndexId, getEtfId, getFutureId (archived included).
std::string instrumentIdByKind(SQLiteDbController& connection, const std::string& name,
                               const std::string& ticker, const std::string& source);

} // namespace InstrumentIdLookup
} // namespace Dazorez
