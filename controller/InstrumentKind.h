#pragma once

#include "model/DataTable.h"
#include "vuz/Message.h"

#include <array>
#include <string>

namespace Dazorez {

class QuotationData;
class QuotationDataServer;
class QuotationRecord;

// One of the kinds of instrument the database stores, each with its source code: the five with an
// end-of-day history (shares, indices, NewConnect shares, ETFs, futures) and the four that have
// current quotations only (world indices, currencies, NBP average rates, investment funds).
// Everything that differs between them (the code stored in the database and the workspace, the
// instrument list's name, the tables, the data server's calls) is read from here, so that a change
// to a kind touches this one place. Pension funds have no source code and no row.
class InstrumentKind
{
public:
    // The first five are the kinds with an end-of-day history, in the instrument list's order.
    enum Id { Shares, Indices, NcShares, Etfs, Futures, WorldIndices, Currencies, AvgNbp, InvestmentFunds };
    // The broker account an order for an instrument of the kind must go to. The values are the
    // broker's own account types, so that an account's type compares with them as it stands.
    enum BrokerAccount { NoBrokerAccount = 0, SharesAccount = 1, DerivativesAccount = 2 };
    struct Row;

    // The kinds with an end-of-day history, in the order the instrument list's filter offers them.
    static const std::array<InstrumentKind, 5>& all();
    // Every kind, in the order of Id.
    static const std::array<InstrumentKind, 9>& every();
    static InstrumentKind of(Id id);
    // A kind with an end-of-day history; nullptr for any other code or name: the lists of the
    // other kinds (currencies, funds, world indices) must not be treated as one of these.
    static const InstrumentKind* fromSource(const std::string& source);
    // Any kind the database stores; nullptr for a code that is none of them.
    static const InstrumentKind* fromAnySource(const std::string& source);
    static const InstrumentKind* fromListName(const std::string& listName);
    // The kind of a security the broker names (an order, an execution): looked up by name alone,
    // archived instruments included, among the kinds traded at the broker in the table's order.
    // A name found nowhere counts as a share, the broker's commonest security.
    static InstrumentKind ofBrokerSecurity(QuotationDataServer& db, const std::string& name);

    Id id() const;
    // "shrs", "inds", "ncon", "etf", "futr"; "widx", "curr", "anbp", "ifun".
    const std::string& source() const;
    // The kind keeps end-of-day rows (eodTable()); the calls below that read or write them, and
    // the instrument list's names and words, are for such kinds only.
    bool hasEodHistory() const;
    // The instrument list's filter entry: "Akcje", "Indeksy", "NewConnect", "ETF", "Kontrakty".
    const std::string& listName() const;
    // The kind's word in the download dialog's caption: "Akcje", "Indeksy", "NewConnect", "Etf",
    // "Kontrakty".
    const std::string& downloadCaption() const;
    // The kind's word in the service's end-of-day paths: "share", "index", "nc_share", "etf", "futures".
    const std::string& serviceWord() const;

    // Shares and NewConnect shares are told apart by a ticker as well as a name.
    bool hasTicker() const;
    // The quotation tables show a volume and a turnover (the others show empty cells there).
    bool hasVolume() const;
    // Portfolio operations, orders and alerts can name an instrument of the kind.
    bool inPortfolios() const;
    // The instrument list offers listed and archived instruments apart.
    bool hasArchive() const;
    // Companies publish news (and the charts show its icons).
    bool hasCompanyNews() const;
    // Dividends, splits, issuances and calls are stored by the company's name, which instruments
    // of the kind bear.
    bool hasCorporateActions() const;
    // The broker's client library sends current-quotation snapshots of the kind's instruments.
    bool hasBrokerQuotes() const;
    // A longer history is asked for before the oldest stored bar; ETFs and futures ask for
    // everything up to their newest bar instead.
    bool historyBeforeOldestBar() const;
    // The services' corrections of stored end-of-day rows exist for shares, NewConnect shares and
    // indices only.
    bool takesEodFixes() const;

    // Database tables: the instruments, their end-of-day rows, their intraday (current quotation)
    // rows, and the column by which both quotation tables refer to the instrument.
    const std::string& table() const;
    const std::string& eodTable() const;
    const std::string& intradayTable() const;
    const std::string& idColumn() const;
    // The columns of an end-of-day series read from eodTable(), under the names the series' tables
    // give them (the NewConnect id column is renamed on the way).
    const std::string& seriesColumns() const;
    // Futures' bars carry an open interest beside the volume.
    bool hasOpenInterest() const;

    // The market an alert's or a portfolio's instrument is traded on: "GPW" or "NewConnect".
    const std::string& marketName() const;
    // How the box of a fired alert begins: "Alert dla spółki", "Alert dla etf", "Alert dla kontraktu".
    const std::string& alertOpening() const;
    // Shares and NewConnect shares trade on a shares account, futures on a derivatives account;
    // the other kinds are not traded at the broker.
    BrokerAccount brokerAccount() const;
    // The broker's order executions name instruments of the kind (shares, NewConnect shares and
    // futures), so that a booked execution is looked up among them.
    bool tradedAtBroker() const;
    // The service's removal fixes delete instruments of the kind; ETFs, futures and world indices
    // stay.
    bool takesRemovalFix() const;
    // The service's fix that empties a kind's intraday table applies to it (not to world indices).
    bool intradayClearedByFix() const;
    // Its quotations are exchange rates, shown with more decimals (currencies).
    bool quotedAsExchangeRate() const;
    // The kind's bit in the set of kinds whose current quotations a refresh downloads; 0 for the
    // kinds no refresh downloads (NBP rates, investment funds).
    int quotationRefreshBit() const;

    // The data server's calls of the kind. Kinds without a ticker ignore `ticker`; kinds without
    // an archive ignore `includeArchived` where the server's call has no such flag.
    DataTablePtr list(QuotationDataServer& db, bool includeArchived) const;
    // The instruments still quoted, as list(db, false) gives them, for reading only: the listed
    // shares are the server's shared read (getSharedShareList), which the share lists of the
    // program fill themselves from without a read each.
    std::shared_ptr<const DataTable> listed(QuotationDataServer& db) const;
    // Only the archived instruments; nullptr for a kind that keeps no such list.
    DataTablePtr archivedList(QuotationDataServer& db) const;
    // The id of a listed instrument of that name, by name alone; an archived one gives "" (a
    // kind without an archive finds every instrument it has; world indices give "").
    std::string listedId(QuotationDataServer& db, const std::string& name) const;
    bool isArchived(QuotationDataServer& db, const std::string& name, const std::string& ticker) const;
    // The date and time of the newest current quotation stored, as the data server gives them;
    // "" for a kind without such a call (NBP rates, investment funds).
    std::string lastIntradayTime(QuotationDataServer& db) const;
    std::string firstEodDate(QuotationDataServer& db, const std::string& name, const std::string& ticker) const;
    std::string lastEodDate(QuotationDataServer& db, const std::string& name, const std::string& ticker) const;
    DataTablePtr lastEodDateRow(QuotationDataServer& db, const std::string& name, const std::string& ticker) const;
    int eodBarCount(QuotationDataServer& db, const std::string& name, const std::string& ticker,
                    bool withIntraday) const;
    DataTablePtr lastEodDates(QuotationDataServer& db, bool includeArchived) const;
    DataTablePtr countsByLastEodDate(QuotationDataServer& db, bool includeArchived) const;
    // The cached series of the interval (-1 daily, -2 weekly, -3 monthly), not yet prepared.
    std::shared_ptr<QuotationData> quotationData(QuotationDataServer& db, const std::string& name,
                                                 const std::string& ticker, bool withIntraday, int interval) const;
    // The instrument's current quotation; kinds without such a call (world indices, investment
    // funds) give nullptr.
    DataTablePtr singleQuotation(QuotationDataServer& db, const std::string& name, const std::string& ticker) const;
    // Rewrites the stored row the correction names; a kind that takes none ignores it.
    void fixEodQuotation(QuotationDataServer& db, const QuotationRecord& record) const;
    // Tells the data server's listeners that the instrument's current quotation changed; a kind
    // without broker snapshots has no such event and ignores it.
    void publishQuotationChanged(QuotationDataServer& db, const std::string& name, const std::string& ticker) const;
    // The service's fixes: removes the instrument (kinds without removal fixes ignore it), or
    // moves it to the destination, which some kinds take only among certain kinds (the kinds
    // without an end-of-day history ignore it).
    void removeByFix(QuotationDataServer& db, const std::string& name, const std::string& ticker) const;
    void moveByFix(QuotationDataServer& db, const std::string& name, const std::string& ticker,
                   const std::string& destName, const std::string& destTicker, const std::string& destSource) const;
    // Tells the data server's listeners that the instrument's end-of-day rows changed.
    void publishEodChanged(QuotationDataServer& db, const std::string& name, const std::string& ticker) const;
    // The event the main window posts when the instrument's bars changed.
    Vuz::MessagePtr eodChangedEvent(const std::string& name) const;

    bool operator==(const InstrumentKind& other) const { return _Row == other._Row; }
    bool operator!=(const InstrumentKind& other) const { return _Row != other._Row; }

private:
    explicit InstrumentKind(const Row* row) : _Row(row) {}

    const Row* _Row;
};

} // namespace Dazorez
