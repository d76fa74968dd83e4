#pragma once

#include "model/gui/QwtData.h"

#include <cstdint>
#include <memory>

namespace Dazorez {

class DataSource;

namespace Charts {

// Two series drawn together (the two spans of the Ichimoku cloud): y is the first one's value.
class QwtDoubleData : public QwtData
{
public:
    QwtDoubleData(std::shared_ptr<DataSource> data1, std::shared_ptr<DataSource> data2);
    ~QwtDoubleData() override;

    QwtData* copy() const override;
    size_t size() const override;
    double x(size_t i) const override;
    double y(size_t i) const override;

    virtual bool isLast(int b) const;
    virtual double value1(size_t i) const;
    virtual double value2(size_t i) const;
    virtual double getRangeMax() const;
    virtual double getRangeMin() const;
    virtual std::shared_ptr<DataSource> getData1() const;
    virtual std::shared_ptr<DataSource> getData2() const;

protected:
    size_t commonSize() const;
    double valueOf1(int64_t j) const;
    double valueOf2(int64_t j) const;

    std::shared_ptr<DataSource> _Data1;
    std::shared_ptr<DataSource> _Data2;
};

} // namespace Charts
} // namespace Dazorez
