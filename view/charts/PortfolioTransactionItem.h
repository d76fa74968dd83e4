#pragma once

#include "view/charts/GroupedMarkItem.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class DataTable;
class QPainter;

namespace Dazorez {

namespace Charts {

class QwtQuotationDataRangeWrapper;

// One arrow of the portfolio marks: the operations of neighbouring bars that its width covers.
struct TransactionGroup
{
    std::vector<std::string> dates;
    int y = 0;
    float price = 0.0f;
    int count = 0;
    int bar = 0;
};

// The buys (arrows under the price) or the sells (arrows over it) of the marked portfolio on the
// bars of the price chart's window, with the average price and the number of operations; for the
// buys still held, a dashed cost line to the right edge. Operations dated on days without a bar
// belong to the next bar; arrows that would overlap are merged into one.
class PortfolioTransactionItem : public GroupedMarkItem<TransactionGroup>
{
public:
    explicit PortfolioTransactionItem(const QwtText& title = QwtText());
    ~PortfolioTransactionItem() override;

    // The operations' columns "date" ("YYYY-MM-DD"), "amount" (a sell's negative) and "price".
    void setData(const QwtQuotationDataRangeWrapper& data, std::shared_ptr<DataTable> operations);
    // 0 buys, anything else sells.
    void setOperationKind(int kind);
    int operationKind() const { return _Kind; }
    void setCostLinesVisible(bool visible) { _CostLines = visible; }

    int countOperationsOnDate(const std::string& date) const;
    // Amount-weighted; 0 without operations of the kind on that date.
    double averagePriceOnDate(const std::string& date) const;

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;

    // The cost lines by the bar of their buys.
    const std::map<int, TransactionGroup>& costGroups() const { return _CostGroups; }
    const QImage& arrowImage() const { return _Image; }

protected:
    virtual void drawTransaction(QPainter* painter, int x, int y, int barWidth, int count, float price) const;
    virtual void drawCostLines(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap) const;

private:
    struct DaySum
    {
        int count = 0;
        double amount = 0;
        double value = 0;
    };
    void indexOperations();
    const DaySum* daySum(const std::string& date) const;
    // Groups the points of data, handing each group to found(index of its bar, group).
    template <class Found>
    void group(const QwtQuotationData& data, const QwtScaleMap& yMap, int w, Found found) const;

    int _Kind = 0;
    std::shared_ptr<DataTable> _Operations;
    std::map<std::string, DaySum> _Days;
    bool _CostLines = false;
    mutable std::map<int, TransactionGroup> _CostGroups;
    mutable int _CostWidth = 1;
};

} // namespace Charts
} // namespace Dazorez
