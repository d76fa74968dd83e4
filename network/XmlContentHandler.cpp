#include "network/XmlContentHandler.h"


#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "controller/QuotationRecord.h"
#include "model/DataRow.h"
#include "network/ReplyItemScanner.h"
#include "network/ServiceRequest.h"
#include "vuz/events/ServiceEvents.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

QT_WARNING_DISABLE_DEPRECATED

namespace Dazorez {

namespace {

const char* const CancelledText = "Przetwarzanie przerwane";
// What the database's page cache may hold after a commit of a reply's rows: the pages just
// written are not read again, and a long reply would otherwise fill the whole cache.
constexpr std::int64_t CacheBudgetBytes = 64LL * 1024 * 1024;

using Store = XmlContentHandler::StoreFunction;

// The SAX attribute set of a stream reader's element. The items of a reply repeat the same
// attribute names: the name texts of the previous element are shared again instead of copied out
// of the document for every item.
class AttributeCopy
{
public:
    const QXmlAttributes& from(const QXmlStreamAttributes& read)
    {
        _Attributes.clear();
        if (_Names.size() < read.size())
            _Names.resize(read.size());
        for (int i = 0; i < read.size(); ++i) {
            QString& name = _Names[i];
            const QStringRef readName = read[i].qualifiedName();
            if (name != readName)
                name = readName.toString();
            _Attributes.append(name, _NoNamespace, name, read[i].value().toString());
        }
        return _Attributes;
    }

    const QXmlAttributes& from(const ReplyAttributeList& read)
    {
        _Attributes.clear();
        for (const auto& attribute : read) {
            const QString name = utf16(attribute.name);
            _Attributes.append(name, _NoNamespace, name, utf16(attribute.value));
        }
        return _Attributes;
    }

private:
    static QString utf16(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

    const QString _NoNamespace;
    QXmlAttributes _Attributes;
    QVector<QString> _Names;
};

std::string utf8(const QStringRef& text)
{
    return text.toUtf8().toStdString();
}

} // namespace

// One DzItem as the reader has it. The end-of-day stores read it as it stands in the stream, or
// as the scanner read it from the bytes; the SAX attribute set that the other stores take is
// built only for them.
class ReplyItem
{
public:
    explicit ReplyItem(const QXmlAttributes& attributes) : _Attributes(&attributes) {}
    ReplyItem(const QXmlStreamAttributes& attributes, AttributeCopy& copy) : _Stream(&attributes), _Copy(&copy) {}
    ReplyItem(const ReplyAttributeList& attributes, AttributeCopy& copy) : _List(&attributes), _Copy(&copy) {}

    const QXmlAttributes& attributes() const
    {
        if (_Attributes)
            return *_Attributes;
        return _List ? _Copy->from(*_List) : _Copy->from(*_Stream);
    }
    QuotationRecord record() const
    {
        if (_List)
            return QuotationRecord(*_List);
        return _Stream ? QuotationRecord(*_Stream) : QuotationRecord(*_Attributes);
    }

    // The list stores take the item as a row of UTF-8 texts by attribute name.
    DataRow row() const
    {
        DataRow row;
        if (_List) {
            for (const auto& attribute : *_List)
                row[std::string(attribute.name)] = std::string(attribute.value);
        } else if (_Stream) {
            for (const QXmlStreamAttribute& attribute : *_Stream)
                row[utf8(attribute.qualifiedName())] = utf8(attribute.value());
        } else {
            for (int i = 0; i < _Attributes->count(); ++i)
                row[_Attributes->qName(i).toUtf8().toStdString()] = _Attributes->value(i).toUtf8().toStdString();
        }
        return row;
    }

private:
    const QXmlAttributes* _Attributes = nullptr;
    const QXmlStreamAttributes* _Stream = nullptr;
    const ReplyAttributeList* _List = nullptr;
    AttributeCopy* _Copy = nullptr;
};

namespace {

template <void (QuotationDataServer::*Method)(const QXmlAttributes&)>
bool byAttributes(QuotationDataServer& database, const ReplyItem& item, const XmlContentHandler&)
{
    (database.*Method)(item.attributes());
    return true;
}

template <void (QuotationDataServer::*Method)(const DataRow&)>
bool byRow(QuotationDataServer& database, const ReplyItem& item, const XmlContentHandler&)
{
    (database.*Method)(item.row());
    return true;
}

template <void (QuotationDataServer::*Method)(const QuotationRecord&)>
bool byRecord(QuotationDataServer& database, const ReplyItem& item, const XmlContentHandler&)
{
    (database.*Method)(item.record());
    return true;
}

// The fixes of a list build on one another and db_fix_number records the last one applied: after
// a fix that failed, the later ones wait for the next run, which asks from the failed one on.
bool fixListItem(QuotationDataServer& database, const ReplyItem& item, const XmlContentHandler&)
{
    return database.applyDatabaseFix(item.attributes());
}

// Fix data rewrites existing end-of-day rows of the kind the block names; other kinds are left alone.
bool fixData(QuotationDataServer& database, const ReplyItem& item, const XmlContentHandler& handler)
{
    if (const InstrumentKind* kind = InstrumentKind::fromSource(handler.blockSource()))
        kind->fixEodQuotation(database, item.record());
    return true;
}

const std::map<std::string, Store>& storeTable()
{
    using Q = QuotationDataServer;
    static const std::map<std::string, Store> table = {
        {"get_database_fix_list", &fixListItem},
        {"get_database_fix_data", &fixData},
        {"get_quotations_changes", &byAttributes<&Q::storeQuotationsChange>},
        {"get_shares_list", &byRow<&Q::storeShareListEntry>},
        {"get_newconnect_shares_list", &byRow<&Q::storeNcShareListEntry>},
        {"get_indices_list", &byRow<&Q::storeIndexListEntry>},
        {"get_futures_list", &byRow<&Q::storeFuturesListEntry>},
        {"get_world_indices_list", &byRow<&Q::storeWorldIndexListEntry>},
        {"get_investment_funds_list", &byRow<&Q::storeInvestmentFundListEntry>},
        {"get_pension_funds_list", &byRow<&Q::storePensionFundListEntry>},
        {"get_etf_list", &byRow<&Q::storeEtfListEntry>},
        {"get_currency_list", &byRow<&Q::storeCurrencyListEntry>},
        {"get_avg_nbp_list", &byRow<&Q::storeAvgNbpListEntry>},
        {"get_subfilters_list", &byRow<&Q::storeSubfilterListEntry>},
        {"get_archived_shares_list", &byRow<&Q::storeArchivedShareListEntry>},
        {"get_archived_newconnect_shares_list", &byRow<&Q::storeArchivedNcShareListEntry>},
        {"get_archived_futures_list", &byRow<&Q::storeArchivedFuturesListEntry>},
        {"get_archived_etf_list", &byRow<&Q::storeArchivedEtfListEntry>},
        {"get_shares_quotations_since", &byAttributes<&Q::storeShareIntradayQuotation>},
        {"get_newconnect_shares_quotations_since", &byAttributes<&Q::storeNcShareIntradayQuotation>},
        {"get_indices_quotations_since", &byAttributes<&Q::storeIndexIntradayQuotation>},
        {"get_futures_quotations_since", &byAttributes<&Q::storeFuturesIntradayQuotation>},
        {"get_world_indices_quotations_since", &byAttributes<&Q::storeWorldIndexIntradayQuotation>},
        {"get_etf_quotations_since", &byAttributes<&Q::storeEtfIntradayQuotation>},
        {"get_currency_quotations_since", &byAttributes<&Q::storeCurrencyIntradayQuotation>},
        {"get_avg_nbp_quotations_since", &byAttributes<&Q::storeAvgNbpIntradayQuotation>},
        {"get_investment_funds_quotations_since", &byAttributes<&Q::storeInvestmentFundIntradayQuotation>},
        {"get_pension_funds_quotations_since", &byAttributes<&Q::storePensionFundIntradayQuotation>},
        {"get_shares_in_subfilter", &byAttributes<&Q::storeSubfilterMember>},
        {"get_dividend_information_since", &byAttributes<&Q::storeDividendInformation>},
        {"get_split_information_since", &byAttributes<&Q::storeSplitInformation>},
        {"get_issuance_information_since", &byAttributes<&Q::storeIssuanceInformation>},
        {"get_call_information_since", &byAttributes<&Q::storeCallInformation>},
        {"get_selected_share_eod_since", &byRecord<&Q::storeShareEodQuotation>},
        {"get_selected_share_eod_range", &byRecord<&Q::storeShareEodQuotation>},
        {"get_selected_nc_share_eod_since", &byRecord<&Q::storeNcShareEodQuotation>},
        {"get_selected_nc_share_eod_range", &byRecord<&Q::storeNcShareEodQuotation>},
        {"get_selected_index_eod_since", &byRecord<&Q::storeIndexEodQuotation>},
        {"get_selected_index_eod_range", &byRecord<&Q::storeIndexEodQuotation>},
        {"get_selected_etf_eod_since", &byRecord<&Q::storeEtfEodQuotation>},
        {"get_selected_etf_eod_range", &byRecord<&Q::storeEtfEodQuotation>},
        {"get_selected_futures_eod_since", &byRecord<&Q::storeFuturesEodQuotation>},
        {"get_selected_futures_eod_range", &byRecord<&Q::storeFuturesEodQuotation>},
    };
    return table;
}

std::int32_t numberAttribute(const QXmlAttributes& attributes, const char* name)
{
    bool ok = false;
    const int value = attributes.value(QLatin1String(name)).toInt(&ok);
    return ok ? value : 0;
}

std::string textAttribute(const QXmlAttributes& attributes, const char* name)
{
    return attributes.value(QLatin1String(name)).toUtf8().toStdString();
}

// Rows between two commits: many at the start of a long reply, falling towards one around row
// 1900, then growing again; a step of zero counts as one.
std::int64_t progressStep(std::int32_t n, std::int32_t total)
{
    const double raw = (1.0 - static_cast<double>(n) / 1800.0 + 1.0 / 18.0) * 0.1 * static_cast<double>(total);
    const std::int64_t step = std::llabs(static_cast<std::int64_t>(std::trunc(raw)));
    return step == 0 ? 1 : step;
}

// The blocks that replace what a table holds, and how each empties it before its rows come.
using Preparation = void (*)(QuotationDataServer&, const XmlContentHandler&);

const std::map<std::string, Preparation>& preparationTable()
{
    using Q = QuotationDataServer;
    using H = XmlContentHandler;
    static const std::map<std::string, Preparation> table = {
        {"get_pension_funds_list", [](Q& database, const H&) { database.clearPensionFunds(); }},
        {"get_shares_in_subfilter",
         [](Q& database, const H& handler) { database.clearSubfilter(handler.blockParam1(), handler.blockParam2()); }},
        {"get_dividend_information_since", [](Q& database, const H&) { database.clearDividendInformation(); }},
        {"get_split_information_since", [](Q& database, const H&) { database.clearSplitInformation(); }},
        {"get_issuance_information_since", [](Q& database, const H&) { database.clearIssuanceInformation(); }},
        {"get_call_information_since", [](Q& database, const H&) { database.clearCallInformation(); }},
    };
    return table;
}

// A block that replaces a table, or that fills the history before the oldest stored bar:
// committed in part, the first leaves a list short, the second a gap that the next range request
// (it ends at the oldest stored bar) never asks for again.
bool landsWhole(const std::string& functionName)
{
    if (preparationTable().count(functionName) != 0)
        return true;
    static const std::string range = "_eod_range";
    return functionName.size() > range.size()
           && functionName.compare(functionName.size() - range.size(), range.size(), range) == 0
           && storeTable().count(functionName) != 0;
}

} // namespace

// The stream reader of a reply fed in pieces, and what it shares from one element to the next.
namespace {

// Whether the first bytes of a document are enough to tell if it declares its encoding: a
// byte-order mark, anything but a declaration, or a declaration up to its closing "?>".
bool headIsDecidable(const QByteArray& head)
{
    static const QByteArray opening("<?xml");
    static const QByteArray marks[] = {QByteArray("\xEF\xBB\xBF"), QByteArray("\xFF\xFE"), QByteArray("\xFE\xFF")};
    for (const QByteArray& mark : marks) {
        if (head.startsWith(mark))
            return true;
        if (mark.startsWith(head))
            return false; // could still become a byte-order mark
    }
    if (!opening.startsWith(head.left(opening.size())))
        return true; // no declaration
    if (head.size() <= opening.size())
        return false; // the character after "<?xml" tells a declaration from another instruction
    return head.contains("?>") || head.size() > 4096;
}

} // namespace

struct XmlContentHandler::Stream
{
    QXmlStreamReader reader;
    AttributeCopy copy;
    // The element name is shared like the attribute names (AttributeCopy).
    QString element;
    const QString noNamespace;
    int depth = 0;
    bool documentEnded = false;
    // The first bytes, until they show whether the document declares its encoding.
    QByteArray head;
    bool headDone = false;
    // While set, the rows are read straight from the bytes (ReplyItemScanner) and the reader is
    // handed only the rest; the bytes not yet read or handed on wait in pending.
    bool scanning = false;
    ReplyEncoding encoding = ReplyEncoding::Utf8;
    QByteArray pending;
    // A document that declares UTF-8 has every byte the reader gets checked first (handToReader).
    bool checkUtf8 = false;
    Utf8Check utf8;
    // Rows read from the bytes wait here, in order, until they are stored a run at a time: the
    // scanning of a run and the storing of a run each keep their own code and data warm, where
    // taking turns row by row would make each evict the other's. The lists keep their storage
    // from one run to the next.
    std::vector<std::unique_ptr<ReplyAttributeList>> rows;
    // Line breaks the reader did not see, for the line its error names.
    int linesScanned = 0;

    const QString& shared(const QStringRef& name)
    {
        if (element != name)
            element = name.toString();
        return element;
    }
};

XmlContentHandler::XmlContentHandler(std::string name, QuotationDataServer& database, StopCheck stop)
    : _Database(database)
    , _Stop(std::move(stop))
    , _Name(std::move(name))
    , _Stream(std::make_unique<Stream>())
{
    // The replies use no namespaces.
    _Stream->reader.setNamespaceProcessing(false);
}

XmlContentHandler::~XmlContentHandler() = default;

bool XmlContentHandler::startElement(const QString&, const QString&, const QString& qName,
                                     const QXmlAttributes& attributes)
{
    try {
        if (qName == QLatin1String("DzItem")) {
            return itemElement(ReplyItem(attributes));
        } else if (qName == QLatin1String("DzData")) {
            _FunctionName = textAttribute(attributes, "function_name");
            _ItemNumber = numberAttribute(attributes, "item_number");
            _Source = textAttribute(attributes, "source");
            _Param1 = textAttribute(attributes, "param1");
            _Param2 = textAttribute(attributes, "param2");
            _ItemCount = 0;
            const auto store = storeTable().find(_FunctionName);
            _Store = store == storeTable().end() ? nullptr : store->second;
            _BlockHeldBack = false;
            if (_GroupMode)
                postProgress(_GroupItemCount, _GroupEntriesNumber, "GroupedParseXmlData");
            else
                postProgress(0, _ItemNumber, "ParseXmlData");
            // The emptying of what a block replaces and its rows go into the transaction that the
            // end of the reply commits, so that a reply that breaks off leaves the old rows in place.
            if (!_WholeReplyOnly && (landsWhole(_FunctionName) || (_Replacement && _Store))) {
                _WholeReplyOnly = true;
                _Database.beginTransaction();
            } else if (!_WholeReplyOnly && _ItemNumber > 0) {
                _Database.beginTransaction();
            }
            prepareBlock();
        } else if (qName == QLatin1String("DzGroupedData")) {
            _GroupMode = true;
            _GroupItemNumber = numberAttribute(attributes, "item_number");
            _GroupEntriesNumber = numberAttribute(attributes, "entries_number");
            _GroupBlocksDone = 0;
            _GroupItemCount = 0;
        }
    } catch (...) {
        _StoreFailure = std::current_exception();
        return false;
    }
    return !checkCancelled();
}

bool XmlContentHandler::endElement(const QString&, const QString&, const QString& qName)
{
    try {
        if (qName == QLatin1String("DzData")) {
            if (_GroupMode)
                postProgress(_GroupEntriesNumber, _GroupEntriesNumber, "GroupedParseXmlData");
            else
                postProgress(_ItemNumber, _ItemNumber, "ParseXmlData");
            _FunctionName.clear();
            _Store = nullptr;
            _ItemNumber = 0;
            _ItemCount = 0;
            if (!_WholeReplyOnly) {
                _Database.endTransaction();
                _Database.trimCache(CacheBudgetBytes);
            }
            if (_GroupMode) {
                ++_GroupBlocksDone;
                if (_GroupBlocksDone != _GroupItemNumber)
                    postProgress(_GroupBlocksDone, _GroupItemNumber, "ParseXmlGroupedData");
            }
        } else if (qName == QLatin1String("DzGroupedData")) {
            _GroupMode = false;
            postProgress(_GroupItemNumber, _GroupItemNumber, "ParseXmlGroupedData");
        }
    } catch (...) {
        _StoreFailure = std::current_exception();
        return false;
    }
    return true;
}

void XmlContentHandler::prepareBlock()
{
    const auto preparation = preparationTable().find(_FunctionName);
    if (preparation != preparationTable().end())
        preparation->second(_Database, *this);
}

bool XmlContentHandler::itemElement(const ReplyItem& item)
{
    try {
        storeItem(item);
    } catch (...) {
        _StoreFailure = std::current_exception();
        return false;
    }
    return !checkCancelled();
}

void XmlContentHandler::storeItem(const ReplyItem& item)
{
    if (_Store && !_BlockHeldBack) {
        if (_Replacement && !_Replaced) {
            _Replaced = true;
            _Replacement(_Database);
        }
        _BlockHeldBack = !_Store(_Database, item, *this);
    }

    ++_GroupItemCount;
    ++_ItemCount;
    const std::int32_t n = _GroupMode ? _GroupItemCount : _ItemCount;
    const std::int32_t total = _GroupMode ? _GroupEntriesNumber : _ItemNumber;
    if ((static_cast<std::int64_t>(n) + 1) % progressStep(n, total) == 0) {
        if (!_WholeReplyOnly) {
            _Database.endTransaction();
            _Database.trimCache(CacheBudgetBytes);
            _Database.beginTransaction();
        }
        postProgress(n, total, _GroupMode ? "GroupedParseXmlData" : "ParseXmlData");
    }
}

bool XmlContentHandler::checkCancelled()
{
    if (!_Cancelled && _Stop && _Stop()) {
        _Cancelled = true;
        // What is stored so far stays stored, unless it must land whole.
        if (_WholeReplyOnly)
            _Database.rollbackTransaction();
        else
            _Database.endTransaction();
    }
    return _Cancelled;
}

bool XmlContentHandler::wasCancelled() const
{
    return _Cancelled || (_Stop && _Stop());
}

QString XmlContentHandler::errorString() const
{
    if (wasCancelled())
        return QString::fromUtf8(CancelledText);
    if (!_ParseError.isEmpty())
        return _ParseError;
    return QXmlDefaultHandler::errorString();
}

bool XmlContentHandler::parse(const QByteArray& document)
{
    feed(document);
    return end();
}

bool XmlContentHandler::feed(const QByteArray& piece)
{
    if (_Stopped || _Stream->documentEnded)
        return !_Stopped;
    // Qt's stream reader drives the handler: it reads a long reply faster than the SAX reader,
    // takes the data piece by piece, decodes as the declaration says (Windows-1250 when there is
    // none), and stops at the first fault the same way. The head is held back until it shows
    // whether the document declares its encoding. In a UTF-8 or Windows-1250 document the rows
    // themselves are read straight from the bytes (readScanned), which costs a fraction of the
    // reader's work; the reader still sees every other part of the document.
    Stream& stream = *_Stream;
    if (!stream.headDone) {
        stream.head += piece;
        if (!headIsDecidable(stream.head))
            return true;
        stream.headDone = true;
        const QByteArray head = declaringWindows1250IfUndeclared(stream.head);
        stream.head.clear();
        stream.scanning = scannableEncoding(head.constData(), static_cast<std::size_t>(head.size()), stream.encoding);
        stream.checkUtf8 = stream.scanning && stream.encoding == ReplyEncoding::Utf8;
        if (stream.scanning) {
            stream.pending = head;
            readScanned();
            return !_Stopped;
        }
        handToReader(head.constData(), static_cast<std::size_t>(head.size()));
    } else if (stream.scanning) {
        stream.pending += piece;
        readScanned();
        return !_Stopped;
    } else {
        handToReader(piece.constData(), static_cast<std::size_t>(piece.size()));
    }
    return !_Stopped;
}

void XmlContentHandler::readScanned()
{
    // A row cut by a piece's end waits for the next piece; one this long is not a row the scanner
    // reads, and the reader takes it.
    constexpr std::size_t LongestPending = 1024 * 1024;
    Stream& stream = *_Stream;
    const QByteArray pending = std::move(stream.pending);
    stream.pending = QByteArray();
    const char* const data = pending.constData();
    const auto size = static_cast<std::size_t>(pending.size());
    std::size_t from = 0; // the first byte neither read nor handed on
    // Rows wait in stream.rows and are stored a run at a time; on a busy machine runs of 256 kept
    // the stores nearer a bare insert than runs of 64 did. The rows of a run are views into these
    // bytes: all are stored before the bytes go, and before the reader sees anything that follows
    // them.
    constexpr std::size_t RowsPerRun = 256;
    std::size_t scannedRows = 0; // the rows of stream.rows waiting to be stored
    auto storeWaiting = [&] {
        for (std::size_t i = 0; i < scannedRows && !_Stopped; ++i)
            _Stopped = !itemElement(ReplyItem(*stream.rows[i], stream.copy));
        scannedRows = 0;
    };
    auto handOn = [&](std::size_t upTo) {
        storeWaiting();
        if (upTo > from && !_Stopped && !stream.documentEnded)
            handToReader(data + from, upTo - from);
        from = upTo;
    };
    // Inside the document, the blanks between rows mean nothing to the reader either: the markup
    // that follows `from` after nothing but blanks, which are passed over (their line breaks
    // counted); nullptr when something else comes first.
    auto markupAfterBlanks = [&]() -> const char* {
        const char* p = data + from;
        int breaks = 0;
        for (; p < data + size && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'); ++p)
            breaks += *p == '\n';
        if (p == data + size || *p != '<')
            return nullptr;
        stream.linesScanned += breaks;
        from = static_cast<std::size_t>(p - data);
        return p;
    };
    bool waiting = false;
    while (!_Stopped && !stream.documentEnded && stream.scanning) {
        const char* open = stream.depth > 0 ? markupAfterBlanks() : nullptr;
        if (!open) {
            // What comes before the next markup goes to the reader.
            open = static_cast<const char*>(std::memchr(data + from, '<', size - from));
            if (!open)
                break;
            handOn(static_cast<std::size_t>(open - data));
            if (_Stopped || stream.documentEnded)
                break;
        }
        const auto at = static_cast<std::size_t>(open - data);
        std::size_t length = 0;
        ScanResult scanned = ScanResult::Other;
        if (stream.depth > 0) {
            if (scannedRows == stream.rows.size())
                stream.rows.push_back(std::make_unique<ReplyAttributeList>());
            int lineBreaks = 0;
            scanned = scanReplyItem(open, size - at, stream.encoding, *stream.rows[scannedRows], length, lineBreaks);
            if (scanned == ScanResult::Complete) {
                stream.linesScanned += lineBreaks;
                from = at + length;
                if (++scannedRows == RowsPerRun)
                    storeWaiting();
                continue;
            }
        }
        if (scanned != ScanResult::NeedMore)
            scanned = scanMarkup(open, size - at, length);
        if (scanned == ScanResult::NeedMore) {
            waiting = size - at < LongestPending;
            if (!waiting)
                stream.scanning = false;
            break;
        }
        if (scanned == ScanResult::Other) {
            stream.scanning = false; // from here on the reader takes everything
            break;
        }
        handOn(at + length);
    }
    storeWaiting();
    if (_Stopped || stream.documentEnded)
        return;
    if (waiting)
        stream.pending = pending.mid(static_cast<int>(from));
    else
        handOn(size);
}

void XmlContentHandler::handToReader(const char* bytes, std::size_t size)
{
    Stream& stream = *_Stream;
    // Given a byte that is no UTF-8, the reader may take it for the end of what has arrived and
    // wait for the rest for ever, while the rows after it would still be read from the bytes.
    // It is given what comes before such a byte, and the reply ends there.
    const std::size_t wellFormed = stream.checkUtf8 ? stream.utf8.wellFormed(bytes, size) : size;
    if (wellFormed > 0)
        stream.reader.addData(QByteArray(bytes, static_cast<int>(wellFormed)));
    readAvailable();
    if (wellFormed == size || _Stopped || stream.documentEnded)
        return;
    _Stopped = true;
    // The reader's own words for the fault, at the line it has reached.
    _ParseError = QStringLiteral("%1 (line %2, column %3)")
                      .arg(QCoreApplication::translate("QXmlStream", "Encountered incorrectly encoded content."))
                      .arg(stream.reader.lineNumber() + stream.linesScanned)
                      .arg(stream.reader.columnNumber());
}

void XmlContentHandler::readAvailable()
{
    Stream& stream = *_Stream;
    QXmlStreamReader& reader = stream.reader;
    while (!_Stopped && !stream.documentEnded) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            ++stream.depth;
            const QStringRef name = reader.qualifiedName();
            const QXmlStreamAttributes read = reader.attributes();
            // The rows, nearly the whole reply, go to their stores as the reader has them.
            if (name == QLatin1String("DzItem"))
                _Stopped = !itemElement(ReplyItem(read, stream.copy));
            else
                _Stopped = !startElement(stream.noNamespace, stream.shared(name), stream.element,
                                         stream.copy.from(read));
            break;
        }
        case QXmlStreamReader::EndElement: {
            // A row's end means nothing to the handler.
            const QStringRef name = reader.qualifiedName();
            if (name != QLatin1String("DzItem"))
                _Stopped = !endElement(stream.noNamespace, stream.shared(name), stream.element);
            // Whatever a server or a proxy appends after the document (a script) is not read.
            if (--stream.depth == 0)
                stream.documentEnded = true;
            break;
        }
        case QXmlStreamReader::Invalid:
            // The end of what has arrived so far; the rest comes with the next piece.
            if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
                return;
            _Stopped = true;
            break;
        case QXmlStreamReader::EndDocument:
            stream.documentEnded = true;
            break;
        default:
            break;
        }
    }
}

bool XmlContentHandler::end()
{
    const QXmlStreamReader& reader = _Stream->reader;
    if (!_Stream->pending.isEmpty()) {
        // A row or markup cut off by the end of the transfer: the reader tells what is wrong.
        const QByteArray pending = std::move(_Stream->pending);
        _Stream->pending = QByteArray();
        handToReader(pending.constData(), static_cast<std::size_t>(pending.size()));
    }
    if (!_Stream->headDone) {
        // A document shorter than its declaration's test: hand over what came.
        _Stream->headDone = true;
        if (!_Stream->head.isEmpty())
            _Stream->reader.addData(declaringWindows1250IfUndeclared(_Stream->head));
        _Stream->head.clear();
    }
    // Without a single piece the reader has not yet seen that nothing came.
    if (!_Stopped && !_Stream->documentEnded)
        readAvailable();
    // A transfer that a cancel ended before the document did ends the reply like a cancel inside it.
    if (!_Stopped && !_Stream->documentEnded && checkCancelled())
        _Stopped = true;
    const bool parsed = !_Stopped && _Stream->documentEnded;
    if (!parsed && !_Cancelled && _ParseError.isEmpty() && reader.hasError())
        _ParseError = QStringLiteral("%1 (line %2, column %3)")
                          .arg(reader.errorString())
                          .arg(reader.lineNumber() + _Stream->linesScanned)
                          .arg(reader.columnNumber());
    finish(parsed);
    rethrowStoreFailure();
    return parsed;
}

void XmlContentHandler::finish(bool parsed)
{
    if (parsed)
        _Database.endTransaction();
    else
        _Database.rollbackTransaction();
}

void XmlContentHandler::rethrowStoreFailure() const
{
    if (_StoreFailure)
        std::rethrow_exception(_StoreFailure);
}

void XmlContentHandler::postProgress(int current, int total, const char* stepName)
{
    auto* event = new EvtProgressChanged(current, total, stepName);
    Vuz::MessagePtr message = makeEvtProgressChanged(event);
    if (_ProgressObserver)
        _ProgressObserver(*event);
    postEvent(std::move(message));
}

} // namespace Dazorez
