#include "model/UserMarkerRecord.h"

#include <utility>

namespace Dazorez {

namespace {

bool hasDerivedMiddlePoint(int type)
{
    switch (type) {
    case UserMarkerRecord::TrendLine:
    case UserMarkerRecord::FibonacciRetracement:
    case UserMarkerRecord::FibonacciTimeZone:
    case UserMarkerRecord::Rectangle:
    case UserMarkerRecord::Ruler:
        return true;
    default:
        return false;
    }
}

} // namespace

UserMarkerRecord::UserMarkerRecord(int type, std::string stockName, std::string stockTicker, std::string stockType)
    : _Type(type)
    , _StockName(std::move(stockName))
    , _StockTicker(std::move(stockTicker))
    , _StockType(std::move(stockType))
    , _Points(hasDerivedMiddlePoint(type) ? 3 : 1)
{
}

std::string UserMarkerRecord::typeKey(int type)
{
    switch (type) {
    case VerticalLine: return "vline";
    case HorizontalLine: return "hline";
    case TrendLine: return "trend";
    case FibonacciRetracement: return "fibo_ret";
    case FibonacciTimeZone: return "fibo_tz";
    case Rectangle: return "rect";
    case Note: return "note";
    case Ruler: return "ruler";
    case Arrow: return "arrow";
    default: return std::string();
    }
}

bool UserMarkerRecord::isCtrlPointStored(int index) const
{
    return !(hasDerivedMiddlePoint(_Type) && index == 1);
}

void UserMarkerRecord::setCtrlPoint(int index, const QPointF& point, const std::string& date)
{
    _Points.at(index) = ControlPoint{point, date};
}

void UserMarkerRecord::setParam(const std::string& name, const std::string& value)
{
    for (auto& param : _Params) {
        if (param.first == name) {
            param.second = value;
            return;
        }
    }
    _Params.emplace_back(name, value);
}

} // namespace Dazorez
