#pragma once

#include "model/gui/QwtDoubleData.h"

namespace Dazorez {
namespace Charts {

// Two series that end at the same bar but start at different bars (their offsets), lined up
// from their first common bar.
class QwtDoubleDataRangeWrapper : public QwtDoubleData
{
public:
    QwtDoubleDataRangeWrapper(std::shared_ptr<DataSource> data1, std::shared_ptr<DataSource> data2);

    QwtData* copy() const override;
    size_t size() const override;
    double x(size_t i) const override;
    double y(size_t i) const override;
    double value1(size_t i) const override;
    double value2(size_t i) const override;
    double getRangeMax() const override;
    double getRangeMin() const override;
    virtual int dataSize() const;

private:
    size_t checkedIndex(size_t i) const;

    // Nothing sets a window on this adapter; it stays [0, 0].
    double _RangeMin = 0.0;
    double _RangeMax = 0.0;
};

} // namespace Charts
} // namespace Dazorez
