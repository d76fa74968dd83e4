#pragma once

#include "model/gui/QwtQuotationData.h"

namespace Dazorez {
namespace Charts {

// A quotation series seen through a window of bars [rangeMin, rangeMax]; [0, 0] is the whole
// series. A window over a single bar yields no point; callers guard that case.
class QwtQuotationDataRangeWrapper : public QwtQuotationData
{
public:
    explicit QwtQuotationDataRangeWrapper(std::shared_ptr<QuotationData> data);

    QwtData* copy() const override;
    size_t size() const override;
    double getRangeMax() const override;
    double getRangeMin() const override;
    // Bars of the whole series.
    virtual int dataSize() const;

    void setRange(double rangeMin, double rangeMax);

protected:
    int checkedBar(size_t i) const override;

private:
    double _RangeMin = 0.0;
    double _RangeMax = 0.0;
};

} // namespace Charts
} // namespace Dazorez
