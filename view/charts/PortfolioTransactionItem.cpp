#include "view/charts/PortfolioTransactionItem.h"

#include "model/DataRow.h"
#include "model/DataTable.h"
#include "model/gui/QwtQuotationDataRangeWrapper.h"
#include "view/charts/BarDays.h"
#include "view/charts/ChartPixels.h"

#include <QFontMetrics>
#include <QPainter>

#include <cstdlib>

namespace Dazorez {
namespace Charts {

namespace {

constexpr int LabelPixels = 11;

QFont labelFont(const QPainter& painter)
{
    QFont font = painter.font();
    font.setWeight(75);
    font.setPixelSize(LabelPixels);
    return font;
}

std::string ownDate(const QwtQuotationData& data, size_t i)
{
    return std::string(data.date(i)).substr(0, 10);
}

} // namespace

PortfolioTransactionItem::PortfolioTransactionItem(const QwtText& title)
    : GroupedMarkItem(title, "data/images/buy_arrow.png")
{
}

PortfolioTransactionItem::~PortfolioTransactionItem() = default;

void PortfolioTransactionItem::setData(const QwtQuotationDataRangeWrapper& data, std::shared_ptr<DataTable> operations)
{
    _Operations = std::move(operations);
    indexOperations();
    _CostGroups.clear();
    takeData(data);
}

void PortfolioTransactionItem::setOperationKind(int kind)
{
    _Kind = kind;
    _Image = QImage(kind != 0 ? "data/images/sell_arrow.png" : "data/images/buy_arrow.png");
    indexOperations();
}

// The draws ask for the operations of every day they show, and a scroll redraws all of them:
// the table is summed by day once, when it is handed over.
void PortfolioTransactionItem::indexOperations()
{
    _Days.clear();
    if (!_Operations)
        return;
    for (int r = 0; r < _Operations->size(); ++r) {
        const DataRow& row = *_Operations->row(r);
        const int amount = std::atoi(row["amount"].c_str());
        if (_Kind == 0 ? amount < 1 : amount >= 0)
            continue;
        DaySum& sum = _Days[row["date"]];
        ++sum.count;
        sum.amount += amount;
        sum.value += amount * std::atof(row["price"].c_str());
    }
}

const PortfolioTransactionItem::DaySum* PortfolioTransactionItem::daySum(const std::string& date) const
{
    const auto found = _Days.find(date);
    return found == _Days.end() ? nullptr : &found->second;
}

int PortfolioTransactionItem::countOperationsOnDate(const std::string& date) const
{
    const DaySum* sum = daySum(date);
    return sum ? sum->count : 0;
}

double PortfolioTransactionItem::averagePriceOnDate(const std::string& date) const
{
    const DaySum* sum = daySum(date);
    return sum && sum->amount != 0 ? sum->value / sum->amount : 0.0;
}

template <class Found>
void PortfolioTransactionItem::group(const QwtQuotationData& data, const QwtScaleMap& yMap, int w, Found found) const
{
    const int n = static_cast<int>(data.size());
    int i = 0;
    while (i < n) {
        TransactionGroup g;
        // The operations of the days before a bar, for a group that has none on its own bar.
        double amount = 0, value = 0;
        auto collect = [&](const std::string& date, bool own) {
            const DaySum* sum = daySum(date);
            if (!sum)
                return false;
            g.count += sum->count;
            g.dates.push_back(date);
            if (!own) {
                amount += sum->amount;
                value += sum->value;
            }
            return true;
        };
        forDaysBeforeBar(data, static_cast<size_t>(i), [&](const std::string& day) { collect(day, false); });
        const std::string first = ownDate(data, static_cast<size_t>(i));
        const bool firstHasOwn = collect(first, true);
        if (g.dates.empty()) {
            ++i;
            continue;
        }
        // Operations only on the days before the bar stand at their own average, not at 0.
        g.price = static_cast<float>(firstHasOwn ? averagePriceOnDate(first) : (amount != 0 ? value / amount : 0.0));
        g.y = pixel(yMap, g.price);
        int carrier = i;
        if (w > 1) {
            for (int j = i + 1; j < n && j - i < w; ++j) {
                bool added = false;
                forDaysBeforeBar(data, static_cast<size_t>(j), [&](const std::string& day) {
                    if (collect(day, false))
                        added = true;
                });
                const std::string own = ownDate(data, static_cast<size_t>(j));
                if (collect(own, true)) {
                    added = true;
                    const double average = averagePriceOnDate(own);
                    if (_Kind == 0 && pixel(yMap, average) > g.y) {
                        g.y = pixel(yMap, average);
                        g.price = static_cast<float>(average);
                    }
                }
                if (added)
                    carrier = i + (j - i) / 2;
            }
        }
        g.bar = static_cast<int>(data.x(static_cast<size_t>(carrier)));
        found(static_cast<size_t>(carrier), std::move(g));
        i += w;
    }
}

void PortfolioTransactionItem::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                                    const QRectF& /*canvasRect*/) const
{
    const QwtQuotationData* bars = quotations();
    if (!bars)
        return;
    const int n = static_cast<int>(bars->size());
    int w = static_cast<int>(xMap.invTransform(_Image.width() - 2) - xMap.invTransform(0));
    if (w % 2 == 0)
        ++w;
    if (checkGroups(n, w, yMap))
        _CostGroups.clear();
    _CostWidth = w;

    const int spacing = barSpacing(xMap);
    if (_Dirty && _Operations && _Operations->size() > 0) {
        group(*bars, yMap, w, [&](size_t i, TransactionGroup g) {
            drawTransaction(painter, pixel(xMap, bars->x(i)), g.y, spacing, g.count, g.price);
            keepGroup(*bars, i, std::move(g));
        });
        _Dirty = false;
    } else if (!_Dirty) {
        drawKeptGroups(*bars, xMap, [&](int x, const TransactionGroup& g) {
            drawTransaction(painter, x, g.y, spacing, g.count, g.price);
        });
    }

    if (_CostLines)
        drawCostLines(painter, xMap, yMap);
}

void PortfolioTransactionItem::drawTransaction(QPainter* painter, int x, int y, int /*barWidth*/, int count,
                                               float price) const
{
    painter->save();
    painter->setFont(labelFont(*painter));
    const QFontMetrics metrics(painter->font());
    const int ps = LabelPixels;
    const QString priceText = QString("%L1").arg(static_cast<double>(price), 0, 'f', 2);
    const bool withCount = count >= 2;
    const QString countText = withCount ? QString("(%L1)").arg(count) : QString();
    const int priceWidth = metrics.horizontalAdvance(priceText);
    const int countWidth = metrics.horizontalAdvance(countText);
    const int boxHeight = withCount ? 2 * ps + 7 : ps + 3;
    const int tw = std::max(priceWidth, countWidth);
    painter->setBrush(QBrush(Qt::white));
    const int imageHeight = _Image.height();
    if (_Kind == 0) {
        painter->setPen(QColor(0, 127, 255));
        painter->drawImage(x - _Image.width() / 2, y, _Image);
        painter->drawRect(x - tw / 2 - 1, y + imageHeight + 3, priceWidth + 2, boxHeight - 1);
        painter->drawText(x - priceWidth / 2, y + imageHeight + 3 + ps, priceText);
        if (withCount)
            painter->drawText(x - countWidth / 2, y + imageHeight + 2 * ps + 6, countText);
    } else {
        painter->setPen(QColor(255, 40, 25));
        int t = y - imageHeight - 5;
        if (withCount)
            t -= ps + 3;
        painter->drawRect(x - tw / 2 - 1, t - ps, priceWidth + 2, boxHeight - 1);
        painter->drawText(x - priceWidth / 2, t, priceText);
        if (withCount)
            painter->drawText(x - countWidth / 2, y - imageHeight - 5, countText);
        painter->drawImage(x - _Image.width() / 2, y - imageHeight, _Image);
    }
    painter->restore();
}

void PortfolioTransactionItem::drawCostLines(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap) const
{
    const auto* window = dynamic_cast<const QwtQuotationData*>(data());
    if (!window)
        return;
    if (_CostGroups.empty() && _Operations && _Operations->size() > 0) {
        const QwtQuotationData whole(window->getData());
        group(whole, yMap, _CostWidth, [this](size_t, TransactionGroup g) { _CostGroups[g.bar] = std::move(g); });
    }
    painter->save();
    painter->setFont(labelFont(*painter));
    const QFontMetrics metrics(painter->font());
    const int ps = LabelPixels;
    const int right = painter->viewport().width();
    for (const auto& entry : _CostGroups) {
        const TransactionGroup& g = entry.second;
        const QString text = QString("K: %L1").arg(static_cast<double>(g.price), 0, 'f', 2);
        const int tw = metrics.horizontalAdvance(text);
        QPen pen(QColor(0, 127, 255));
        painter->setPen(pen);
        painter->setBrush(QBrush(Qt::white));
        painter->drawRect(right - 3 - tw, g.y - ps - 3, tw + 3, ps + 3);
        painter->drawText(right - 1 - tw, g.y - 3, text);
        pen.setStyle(Qt::DashLine);
        painter->setPen(pen);
        painter->drawLine(pixel(xMap, g.bar), g.y, 100000, g.y);
    }
    painter->restore();
}

} // namespace Charts
} // namespace Dazorez
