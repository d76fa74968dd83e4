#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class DataTable;
class DataTableCompact;
typedef std::shared_ptr<DataTable> DataTablePtr;

namespace Dazorez {

class DataSource;
typedef std::shared_ptr<DataSource> DataSourcePtr;

// The end-of-day bars of one instrument: the loaders' text table plus what charts and
// indicators read fast — a date index, the prices as split-adjusted float series and dates
// past the last bar for the time axis. Readers call prepare() when isPrepared() is false.
class QuotationData
{
public:
    // Interval codes of a loaded series.
    enum Interval { Daily = -1, Weekly = -2, Monthly = -3 };

    // The instrument's corporate actions (columns type, value, date; newest first), or null
    // when there are none. Installed once by the database layer; unset, prices stay unadjusted.
    typedef std::function<DataTablePtr(const std::string& name, const std::string& ticker, const std::string& source)>
        QuotationsChangesReader;
    static void setQuotationsChangesReader(QuotationsChangesReader reader);

    QuotationData(DataTablePtr table, const std::string& name, const std::string& ticker, const std::string& source);
    virtual ~QuotationData();

    static std::shared_ptr<QuotationData> createEmpty();

    virtual int size() const;
    virtual int extendedSize() const;
    virtual DataSourcePtr getOpenSeries() const;
    virtual float open(int i) const;
    virtual DataSourcePtr getHighSeries() const;
    virtual float high(int i) const;
    virtual DataSourcePtr getLowSeries() const;
    virtual float low(int i) const;
    virtual DataSourcePtr getCloseSeries() const;
    virtual float close(int i) const;
    virtual DataSourcePtr getVolumeSeries() const;
    virtual float volume(int i) const;
    virtual float changePercent(int i) const;
    virtual const char* dateText(unsigned i) const;
    virtual const char* openText(int i) const;
    virtual const char* highText(int i) const;
    virtual const char* lowText(int i) const;
    virtual const char* closeText(int i) const;
    virtual const char* volumeText(int i) const;
    // Valid until the next call from the same thread.
    virtual const char* changePercentText(int i) const;

    bool isPrepared() const { return _Prepared; }
    void prepare();
    DataTablePtr getDataTable() const { return _Table; }
    void setDataTable(DataTablePtr table);
    // Rereads the last row, which the loader refreshes in place during a session.
    void updateLastQuotation();
    void extendDates(unsigned count, int interval);
    int indexOfDate(const std::string& date) const;
    // Bytes the series holds, counting its float series and date index as prepared, whether or
    // not it is prepared yet: what a cache of series counts against its budget.
    std::size_t memoryBytes() const;
    int indexOfExtendedDate(const std::string& date) const;

    const std::string& name() const { return _Name; }
    const std::string& ticker() const { return _Ticker; }
    const std::string& source() const { return _Source; }

private:
    typedef std::vector<std::pair<int, float>> SplitRecords;

    SplitRecords readSplitRecords() const;
    DataSourcePtr priceSeries(const char* column, const SplitRecords& records) const;
    DataSourcePtr volumeSeries() const;
    const char* cell(int i, const char* column) const;
    // The cell as a strict conversion of its text reads it (throws as that does).
    float strictCell(int i, int compactColumn, const char* column) const;
    int compactColumn(const char* column) const;
    // The compact table's numbers of the column at that position from the first row on, into
    // values; how many it wrote (0 for a plain table or no such column).
    int compactNumbers(int position, float* values) const;

    DataTablePtr _Table;
    // The table itself when it is compact: cells are then read by position, and numbers that
    // came from the database as numbers are taken without reading their text.
    DataTableCompact* _Compact = nullptr;
    // Row indices ordered by their date text (and by position among equal dates): one int per
    // bar instead of a tree node holding a copy of the date.
    std::vector<int> _DateIndex;
    std::vector<std::string> _ExtendedDates;
    DataSourcePtr _Open;
    DataSourcePtr _High;
    DataSourcePtr _Low;
    DataSourcePtr _Close;
    DataSourcePtr _Volume;
    int _LastExtensionInterval;
    std::string _Name;
    std::string _Ticker;
    std::string _Source;
    bool _Prepared;
};

typedef std::shared_ptr<QuotationData> QuotationDataPtr;

} // namespace Dazorez
