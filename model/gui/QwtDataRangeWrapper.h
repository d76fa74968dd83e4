#pragma once

#include "model/gui/QwtData.h"

#include <memory>

namespace Dazorez {

class DataSource;

namespace Charts {

// One float series (an indicator, its signal or histogram, the volumes) from the window's first
// bar to the series' last bar; the window's end does not limit it, the canvas clips instead.
class QwtDataRangeWrapper : public QwtData
{
public:
    explicit QwtDataRangeWrapper(std::shared_ptr<DataSource> data);
    ~QwtDataRangeWrapper() override;

    QwtData* copy() const override;
    size_t size() const override;
    double x(size_t i) const override;
    double y(size_t i) const override;

    virtual int dataSize() const;
    // b is a bar number: true for the series' last bar.
    virtual bool isLast(int b) const;
    virtual double getRangeMax() const;

    void setRange(double rangeMin, double rangeMax);
    std::shared_ptr<DataSource> getData() const;

private:
    size_t checkedIndex(size_t i) const;

    std::shared_ptr<DataSource> _Data;
    double _RangeMin = 0.0;
    double _RangeMax = 0.0;
};

} // namespace Charts
} // namespace Dazorez
