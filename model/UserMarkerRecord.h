#pragma once

#include <QPointF>

#include <string>
#include <vector>

namespace Dazorez {

// A chart drawing as the database keeps it: its kind, the instrument and interval it belongs to,
// its control points (a date and a price each) and its named parameters. The chart's drawing
// objects fill one to store themselves and take the database id back from it.
class UserMarkerRecord
{
public:
    // The kinds as the chart numbers them.
    enum Kind {
        VerticalLine = 1,
        HorizontalLine = 2,
        TrendLine = 3,
        FibonacciRetracement = 4,
        FibonacciTimeZone = 5,
        Rectangle = 6,
        Note = 7,
        Ruler = 8,
        Arrow = 9
    };

    UserMarkerRecord(int type, std::string stockName, std::string stockTicker, std::string stockType);

    // The key stored in user_markers.type ("trend", "fibo_ret", ...); empty for an unknown kind.
    static std::string typeKey(int type);

    // The chart interval: -1 daily, -2 weekly, -3 monthly.
    int interval = -1;

    int getType() const { return _Type; }
    const std::string& getStockName() const { return _StockName; }
    const std::string& getStockTicker() const { return _StockTicker; }
    // The instrument's source code: shrs, ncon, inds, etf or futr.
    const std::string& getStockType() const { return _StockType; }

    // Empty while the drawing is not stored.
    const std::string& getDataBaseId() const { return _DataBaseId; }
    void setDataBaseId(const std::string& id) { _DataBaseId = id; }

    // Three points for the two-ended kinds, whose middle point (index 1) follows from the ends and
    // is not stored; one point for the others.
    int getCtrlPointNumber() const { return static_cast<int>(_Points.size()); }
    bool isCtrlPointStored(int index) const;
    // x is the bar index, y the price. The index must be below getCtrlPointNumber().
    QPointF getCtrlPoint(int index) const { return _Points.at(index).point; }
    // The date of the bar under the point, "1989-01-01".
    const std::string& getCtrlPointDate(int index) const { return _Points.at(index).date; }
    void setCtrlPoint(int index, const QPointF& point, const std::string& date);

    int getParamNumber() const { return static_cast<int>(_Params.size()); }
    const std::string& getParamName(int index) const { return _Params.at(index).first; }
    const std::string& getParamValue(int index) const { return _Params.at(index).second; }
    // Replaces the value of a parameter of that name, or adds the parameter at the end.
    void setParam(const std::string& name, const std::string& value);

private:
    struct ControlPoint
    {
        QPointF point;
        std::string date;
    };

    int _Type;
    std::string _StockName;
    std::string _StockTicker;
    std::string _StockType;
    std::string _DataBaseId;
    std::vector<ControlPoint> _Points;
    std::vector<std::pair<std::string, std::string>> _Params;
};

} // namespace Dazorez
