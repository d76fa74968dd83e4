#pragma once

#include <memory>
#include <string>

namespace Dazorez {

// A node of the condition tree that decides when a conditional order is due.
class BossaOrderCondition
{
public:
    virtual ~BossaOrderCondition() = default;
    // The argument is handed unchanged to every node of the tree.
    virtual bool evaluate(int x) = 0;
};

typedef std::shared_ptr<BossaOrderCondition> BossaOrderConditionPtr;

// Two conditions joined: 0 AND, 1 OR, 2 XOR, 3 AND NOT; any other type is false. AND and AND NOT
// skip the second operand when the first is false, OR when it is true. With one operand the
// operator is that operand; with none it is false.
class BossaOrderConditionOperator : public BossaOrderCondition
{
public:
    enum Type { And = 0, Or = 1, Xor = 2, AndNot = 3 };

    BossaOrderConditionOperator(int type, BossaOrderConditionPtr first, BossaOrderConditionPtr second);
    bool evaluate(int x) override;

    int type() const { return _Type; }
    const BossaOrderConditionPtr& first() const { return _First; }
    const BossaOrderConditionPtr& second() const { return _Second; }

private:
    int _Type;
    BossaOrderConditionPtr _First;
    BossaOrderConditionPtr _Second;
};

// A test of a market parameter of one security. Conditional orders are kept but never sent, so
// the test never holds.
class BossaOrderConditionParamCheck : public BossaOrderCondition
{
public:
    BossaOrderConditionParamCheck(std::string name, std::string source, int parameter, int comparison, float value);
    bool evaluate(int x) override;

    const std::string& name() const { return _Name; }
    const std::string& source() const { return _Source; }
    int parameter() const { return _Parameter; }
    int comparison() const { return _Comparison; }
    float value() const { return _Value; }

private:
    std::string _Name;
    std::string _Source;
    int _Parameter;
    int _Comparison;
    float _Value;
};

} // namespace Dazorez
