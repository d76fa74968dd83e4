#include "model/QuotationData.h"

#include "model/DataRow.h"
#include "model/DataTable.h"
#include "model/DataTableCompact.h"
#include "model/indicators/DataSourceBasic.h"
#include "utilities/Clock.h"
#include "utilities/LogManager.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace Dazorez {

namespace {

const char* const kSource = "model/QuotationData";

QuotationData::QuotationsChangesReader& changesReader()
{
    static QuotationData::QuotationsChangesReader reader;
    return reader;
}

// The whole text must be a number; "NULL" of an SQL NULL is not.
float strictFloat(const char* text)
{
    return boost::lexical_cast<float>(text);
}

// Leading blanks skipped, the longest number read, the rest ignored.
float leadingFloat(const std::string& text)
{
    try {
        return std::stof(text);
    } catch (const std::out_of_range&) {
        throw std::out_of_range("stof argument out of range");
    } catch (const std::invalid_argument&) {
        throw std::invalid_argument("invalid stof argument");
    }
}

boost::gregorian::date parseDate(const char* text)
{
    return boost::gregorian::from_simple_string(text);
}

const DataSource& checkedSeries(const DataSourcePtr& series)
{
    DZ_ASSERT(series, "series && \"QuotationData is not prepared\"", kSource);
    return *series;
}

} // namespace

void QuotationData::setQuotationsChangesReader(QuotationsChangesReader reader)
{
    changesReader() = std::move(reader);
}

QuotationData::QuotationData(DataTablePtr table, const std::string& name, const std::string& ticker,
                             const std::string& source)
    : _Table(std::move(table))
    , _LastExtensionInterval(0)
    , _Name(name)
    , _Ticker(ticker)
    , _Source(source)
    , _Prepared(false)
{
    _Compact = dynamic_cast<DataTableCompact*>(_Table.get());
}

QuotationData::~QuotationData() = default;

std::shared_ptr<QuotationData> QuotationData::createEmpty()
{
    return std::make_shared<QuotationData>(std::make_shared<DataTable>(), std::string(), std::string(), std::string());
}

int QuotationData::size() const
{
    return _Table ? _Table->size() : 0;
}

int QuotationData::extendedSize() const
{
    return size() + static_cast<int>(_ExtendedDates.size());
}

DataSourcePtr QuotationData::getOpenSeries() const { return _Open; }
DataSourcePtr QuotationData::getHighSeries() const { return _High; }
DataSourcePtr QuotationData::getLowSeries() const { return _Low; }
DataSourcePtr QuotationData::getCloseSeries() const { return _Close; }
DataSourcePtr QuotationData::getVolumeSeries() const { return _Volume; }

float QuotationData::open(int i) const { return checkedSeries(_Open).at(i); }
float QuotationData::high(int i) const { return checkedSeries(_High).at(i); }
float QuotationData::low(int i) const { return checkedSeries(_Low).at(i); }
float QuotationData::close(int i) const { return checkedSeries(_Close).at(i); }
float QuotationData::volume(int i) const { return checkedSeries(_Volume).at(i); }

// A previous close of 0 (a bar without trading stored as zeros) gives no change rather than an
// infinite or not-a-number percentage.
static double changeRatio(float close, float previousClose)
{
    return previousClose == 0.0f ? 0.0 : (static_cast<double>(close) / previousClose - 1.0) * 100.0;
}

float QuotationData::changePercent(int i) const
{
    if (i == 0)
        return 0.0f;
    return static_cast<float>(changeRatio(close(i), close(i - 1)));
}

const char* QuotationData::cell(int i, const char* column) const
{
    if (_Compact) {
        const int position = _Compact->columnIndex(column);
        return position < 0 ? "" : _Compact->text(i, position);
    }
    return _Table->row(i)->get(std::string(column));
}

int QuotationData::compactColumn(const char* column) const
{
    return _Compact ? _Compact->columnIndex(column) : -1;
}

float QuotationData::strictCell(int i, int position, const char* column) const
{
    if (position >= 0) {
        float value;
        if (_Compact->number(i, position, value))
            return value;
        return strictFloat(_Compact->text(i, position));
    }
    return strictFloat(cell(i, column));
}

const char* QuotationData::dateText(unsigned i) const
{
    const unsigned rows = static_cast<unsigned>(size());
    if (i < rows)
        return cell(static_cast<int>(i), "date");
    if (_ExtendedDates.empty())
        return "";
    const std::size_t past = i - rows;
    return past < _ExtendedDates.size() ? _ExtendedDates[past].c_str() : _ExtendedDates.back().c_str();
}

const char* QuotationData::openText(int i) const { return cell(i, "open"); }
const char* QuotationData::highText(int i) const { return cell(i, "high"); }
const char* QuotationData::lowText(int i) const { return cell(i, "low"); }
const char* QuotationData::closeText(int i) const { return cell(i, "close"); }
const char* QuotationData::volumeText(int i) const { return cell(i, "volume"); }

const char* QuotationData::changePercentText(int i) const
{
    // One text per thread: a screener thread and the GUI must not overwrite each other's.
    thread_local std::string text;
    if (i == 0) {
        text = "0.0%";
    } else {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.2f%%", changeRatio(close(i), close(i - 1)));
        text = buffer;
    }
    return text.c_str();
}

void QuotationData::setDataTable(DataTablePtr table)
{
    if (table == _Table)
        return;
    _Table = std::move(table);
    _Compact = dynamic_cast<DataTableCompact*>(_Table.get());
    _Prepared = false;
}

void QuotationData::prepare()
{
    const int rows = size();
    std::vector<const char*> dates(static_cast<std::size_t>(rows));
    const int dateColumn = compactColumn("date");
    for (int i = 0; i < rows; ++i)
        dates[static_cast<std::size_t>(i)] = dateColumn >= 0 ? _Compact->text(i, dateColumn) : cell(i, "date");
    _DateIndex.resize(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i)
        _DateIndex[static_cast<std::size_t>(i)] = i;
    // Bars come in date order, so the index is usually the rows in order; otherwise it is sorted,
    // equal dates keeping their order so that the first row of a date is the one found.
    bool ordered = true;
    for (int i = 1; i < rows && ordered; ++i)
        ordered = std::strcmp(dates[static_cast<std::size_t>(i - 1)], dates[static_cast<std::size_t>(i)]) <= 0;
    if (!ordered) {
        std::stable_sort(_DateIndex.begin(), _DateIndex.end(), [&dates](int a, int b) {
            return std::strcmp(dates[static_cast<std::size_t>(a)], dates[static_cast<std::size_t>(b)]) < 0;
        });
    }
    _DateIndex.shrink_to_fit();

    const SplitRecords records = readSplitRecords();
    _Open = priceSeries("open", records);
    _High = priceSeries("high", records);
    _Low = priceSeries("low", records);
    _Close = priceSeries("close", records);
    _Volume = volumeSeries();
    _Prepared = true;
}

QuotationData::SplitRecords QuotationData::readSplitRecords() const
{
    SplitRecords records;
    const QuotationsChangesReader& reader = changesReader();
    const DataTablePtr changes = reader ? reader(_Name, _Ticker, _Source) : DataTablePtr();
    if (!changes)
        return records;

    // Newest first: each applied change multiplies everything older than it as well.
    float running = 1.0f;
    for (int i = 0; i < changes->size(); ++i) {
        const DataRow* change = changes->row(i);
        const std::string type = change->get(std::string("type"));
        const std::string date = change->get(std::string("date"));
        const float value = leadingFloat(change->get(std::string("value")));
        const int row = indexOfDate(date);
        if (row < 0)
            continue; // a change on a day without a bar is not applied at all
        // A value of 0 would make every older price infinite (a split) or zero (any other
        // change, and then every percentage change not-a-number): such a record is a mistake
        // in the data, so it is left out and said so.
        const float factor = type == "split" ? 1.0f / value : value;
        if (value == 0.0f || !std::isfinite(factor) || factor == 0.0f) {
            LogManager::instance()->log("QuotationData: change '" + type + "' of " + _Name + " on " + date
                                        + " with value " + change->get(std::string("value")) + " skipped");
            continue;
        }
        running *= factor;
        records.emplace_back(row, running);
    }
    std::reverse(records.begin(), records.end());
    if (!records.empty())
        records.emplace_back(size() - 1, 1.0f);
    return records;
}

int QuotationData::compactNumbers(int position, float* values) const
{
    return position >= 0 ? _Compact->numbers(position, values, size()) : 0;
}

DataSourcePtr QuotationData::priceSeries(const char* column, const SplitRecords& records) const
{
    const int rows = size();
    auto series = std::make_shared<DataSource>(rows);
    float* values = series->storage();
    const int position = compactColumn(column);
    // A compact table gives its numbers in one pass; from the first cell that is no number on,
    // each cell goes its own way.
    for (int i = compactNumbers(position, values); i < rows; ++i)
        values[i] = strictCell(i, position, column);
    if (records.empty())
        return series;
    std::size_t current = 0;
    for (int i = 0; i < rows; ++i) {
        values[i] *= records[current].second;
        if (i >= records[current].first && current + 1 < records.size())
            ++current;
    }
    return series;
}

DataSourcePtr QuotationData::volumeSeries() const
{
    const int rows = size();
    auto series = std::make_shared<DataSource>(rows);
    float* values = series->storage();
    const int position = compactColumn("volume");
    for (int i = compactNumbers(position, values); i < rows; ++i) {
        try {
            values[i] = strictCell(i, position, "volume");
        } catch (const boost::bad_lexical_cast&) {
            values[i] = 0.0f;
        }
    }
    return series;
}

void QuotationData::updateLastQuotation()
{
    const int rows = size();
    if (rows == 0)
        return;
    // Only a prepared series of the same length can take the row; anything else waits for prepare().
    if (!_Prepared || !_Close || _Close->size() != rows)
        return;
    const int last = rows - 1;
    try {
        _Open->at(last) = strictFloat(cell(last, "open"));
        _High->at(last) = strictFloat(cell(last, "high"));
        _Low->at(last) = strictFloat(cell(last, "low"));
        _Close->at(last) = strictFloat(cell(last, "close"));
    } catch (const boost::bad_lexical_cast&) {
    }
    try {
        _Volume->at(last) = strictFloat(cell(last, "volume"));
    } catch (const boost::bad_lexical_cast&) {
        _Volume->at(last) = 0.0f;
    }
}

void QuotationData::extendDates(unsigned count, int interval)
{
    using namespace boost::gregorian;
    if (count == 0)
        return;
    const int rows = size();
    const date lastRow = rows > 0 ? parseDate(cell(rows - 1, "date")) : Clock::localTime().date();

    date start = lastRow;
    std::size_t first = 0;
    if (count <= _ExtendedDates.size()) {
        // Recompute the first count positions, keep the rest.
    } else if (!_ExtendedDates.empty() && interval == _LastExtensionInterval) {
        start = parseDate(_ExtendedDates.back().c_str());
        first = _ExtendedDates.size();
        _ExtendedDates.resize(count);
    } else {
        _ExtendedDates.resize(count);
    }
    _LastExtensionInterval = interval;

    switch (interval) {
    case Daily: {
        // Exchange holidays are not skipped: the axis only needs plausible dates.
        int offset = 1;
        for (std::size_t position = first; position < count; ++position) {
            while ((start + days(offset)).day_of_week() == Saturday || (start + days(offset)).day_of_week() == Sunday)
                ++offset;
            _ExtendedDates[position] = to_iso_extended_string(start + days(offset));
            ++offset;
        }
        break;
    }
    case Weekly:
        while (start.day_of_week() != Friday)
            start += days(1);
        for (std::size_t position = first; position < count; ++position)
            _ExtendedDates[position] = to_iso_extended_string(start + days(7 * static_cast<int>(position - first + 1)));
        break;
    case Monthly:
        // From a month's last day, adding months lands on the target month's last day.
        start = start.end_of_month();
        for (std::size_t position = first; position < count; ++position)
            _ExtendedDates[position] = to_iso_extended_string(start + months(static_cast<int>(position - first + 1)));
        break;
    default:
        break;
    }
}

int QuotationData::indexOfDate(const std::string& date) const
{
    const auto before = [this](int row, const std::string& wanted) {
        return wanted.compare(dateText(static_cast<unsigned>(row))) > 0;
    };
    const auto found = std::lower_bound(_DateIndex.begin(), _DateIndex.end(), date, before);
    if (found == _DateIndex.end() || date != dateText(static_cast<unsigned>(*found)))
        return -1;
    return *found;
}

std::size_t QuotationData::memoryBytes() const
{
    const std::size_t rows = static_cast<std::size_t>(size());
    std::size_t table = 0;
    if (_Compact) {
        table = _Compact->memoryBytes();
    } else if (_Table) {
        // A plain row: a map node per value (node, key and value texts) and a name per value.
        const std::size_t columns = static_cast<std::size_t>(std::max(_Table->columnCount(), 1));
        table = sizeof(DataTable) + rows * (sizeof(DataRow) + columns * 160);
    }
    std::size_t extended = 0;
    for (const std::string& date : _ExtendedDates)
        extended += sizeof(std::string) + date.capacity();
    // Five float series and the date index, as prepare() makes them.
    return sizeof(*this) + table + rows * (5 * sizeof(float) + sizeof(int)) + extended;
}

int QuotationData::indexOfExtendedDate(const std::string& date) const
{
    const auto found = std::find(_ExtendedDates.begin(), _ExtendedDates.end(), date);
    return static_cast<int>(found - _ExtendedDates.begin());
}

} // namespace Dazorez
