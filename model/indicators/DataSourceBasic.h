#pragma once

#include "model/indicators/IndicatorAssert.h"

#include <memory>
#include <new>

namespace Dazorez {

// A series of values, one per bar, starting at bar offset(). Storage is shared, so a series
// handed to several indicators is read in place, never copied.
template <class T>
class DataSourceBasic
{
public:
    // n values, not initialised: the producer writes them.
    explicit DataSourceBasic(int n)
        : _Size(0)
        , _Capacity(0)
    {
        const int count = n > 0 ? n : 0;
        T* data = new (std::nothrow) T[count];
        DZ_INDICATOR_ASSERT(data && "Bad data pointer", "model/indicators/DataSourceBasic");
        _Values.reset(data, std::default_delete<T[]>());
        _Size = _Capacity = count;
    }

    // Takes ownership of an array of n values allocated with new[].
    DataSourceBasic(T* data, int n)
        : _Size(0)
        , _Capacity(0)
    {
        DZ_INDICATOR_ASSERT(data && "Bad data pointer", "model/indicators/DataSourceBasic");
        _Values.reset(data, std::default_delete<T[]>());
        _Size = _Capacity = n > 0 ? n : 0;
    }

    virtual ~DataSourceBasic() = default;

    virtual const T& at(int arg) const
    {
        DZ_INDICATOR_ASSERT(arg >= 0 && arg < _Size && "Argument out of range", "model/indicators/DataSourceBasic");
        return _Values.get()[arg];
    }

    virtual T& at(int arg)
    {
        DZ_INDICATOR_ASSERT(arg >= 0 && arg < _Size && "Argument out of range", "model/indicators/DataSourceBasic");
        return _Values.get()[arg];
    }

    virtual int offset() const { return 0; }

    // Only the count of valid values changes; the storage stays. A size beyond the storage
    // would let readers walk past it, so it is refused.
    virtual void setSize(int n)
    {
        DZ_INDICATOR_ASSERT(n >= 0 && n <= _Capacity && "Bad data size", "model/indicators/DataSourceBasic");
        _Size = n;
    }

    virtual int size() const { return _Size; }
    virtual int capacity() const { return _Capacity; }

    // The array behind at() of a plain series, for loops that read or write a whole range after
    // checking it once (storedValues in Indicator.h). An indicator keeps its values elsewhere.
    const T* storage() const { return _Values.get(); }
    T* storage() { return _Values.get(); }

    DataSourceBasic(const DataSourceBasic&) = delete;
    DataSourceBasic& operator=(const DataSourceBasic&) = delete;

protected:
    // An indicator keeps its values elsewhere and leaves these empty.
    DataSourceBasic()
        : _Size(0)
        , _Capacity(0)
    {
    }

    std::shared_ptr<T> _Values;
    int _Size;
    int _Capacity;
};

class DataSource : public DataSourceBasic<float>
{
public:
    using DataSourceBasic<float>::DataSourceBasic;

protected:
    DataSource() = default;
};

typedef std::shared_ptr<DataSource> DataSourcePtr;

} // namespace Dazorez
