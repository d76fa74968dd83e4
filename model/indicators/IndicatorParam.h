#pragma once

#include <memory>
#include <vector>

namespace Dazorez {

class IndicatorParamListInterface;

// The value behind a parameter: either a plain float or "entry index of that list".
// Immutable once made, so sharing it between indicators is safe.
class IndicatorParamContent
{
public:
    explicit IndicatorParamContent(float value);
    IndicatorParamContent(const IndicatorParamListInterface* list, int index);
    virtual ~IndicatorParamContent();

    virtual float value() const;

private:
    float _Value;
    const IndicatorParamListInterface* _List;
    int _Index;
};

// A parameter of an indicator. Copies share their content, so an indicator built over another
// sees the same value as its source until one of them replaces the entry.
class IndicatorParam
{
public:
    IndicatorParam(float value);
    virtual ~IndicatorParam();

    virtual float value() const;
    virtual bool operator!=(const IndicatorParam& other) const;
    virtual bool operator==(const IndicatorParam& other) const;

protected:
    explicit IndicatorParam(std::shared_ptr<const IndicatorParamContent> content);

private:
    std::shared_ptr<const IndicatorParamContent> _Content;
};

// Follows entry index of a list at every read. A composite hands these to its sub-indicators,
// so a change of its own parameter reaches them without copying. The list is not owned: the
// composite owns both the list and the readers.
class IndicatorParamPlaceholder : public IndicatorParam
{
public:
    IndicatorParamPlaceholder(IndicatorParamListInterface* list, int index);
};

class IndicatorParamListInterface
{
public:
    virtual ~IndicatorParamListInterface();
    virtual const IndicatorParam& at(int i) const = 0;
    virtual IndicatorParam& at(int i) = 0;
    virtual void add(const IndicatorParam& param) = 0;
    virtual int size() const = 0;
};

class IndicatorParamList : public IndicatorParamListInterface
{
public:
    ~IndicatorParamList() override;
    // No bounds check here: callers check through Indicator::getParam or setParam.
    const IndicatorParam& at(int i) const override { return _Params[i]; }
    IndicatorParam& at(int i) override { return _Params[i]; }
    void add(const IndicatorParam& param) override;
    int size() const override { return static_cast<int>(_Params.size()); }

private:
    std::vector<IndicatorParam> _Params;
};

} // namespace Dazorez
