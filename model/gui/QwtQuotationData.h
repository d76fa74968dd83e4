#pragma once

#include "model/gui/QwtData.h"

#include <memory>

namespace Dazorez {

class QuotationData;

namespace Charts {

// A quotation series as points: x the bar number, y the close.
class QwtQuotationData : public QwtData
{
public:
    explicit QwtQuotationData(std::shared_ptr<QuotationData> data);
    ~QwtQuotationData() override;

    QwtData* copy() const override;
    size_t size() const override;
    double x(size_t i) const override;
    double y(size_t i) const override;

    // b is a bar number, not an index: true for the newest bar of the series.
    virtual bool isLast(int b) const;
    virtual double open(size_t i) const;
    virtual double low(size_t i) const;
    virtual double high(size_t i) const;
    virtual double close(size_t i) const;
    virtual const char* date(size_t i) const;
    virtual double getRangeMax() const;
    virtual double getRangeMin() const;
    virtual std::shared_ptr<QuotationData> getData() const;

protected:
    int rows() const;
    // The bar read at index i of this adapter.
    virtual int checkedBar(size_t i) const;

    std::shared_ptr<QuotationData> _Data;
};

} // namespace Charts
} // namespace Dazorez
