#include "broker/BossaOrderCondition.h"

namespace Dazorez {

BossaOrderConditionOperator::BossaOrderConditionOperator(int type, BossaOrderConditionPtr first,
                                                         BossaOrderConditionPtr second)
    : _Type(type), _First(std::move(first)), _Second(std::move(second))
{
}

bool BossaOrderConditionOperator::evaluate(int x)
{
    if (_First && _Second) {
        switch (_Type) {
        case And:
            return _First->evaluate(x) && _Second->evaluate(x);
        case Or:
            return _First->evaluate(x) || _Second->evaluate(x);
        case Xor: {
            const bool first = _First->evaluate(x);
            return first != _Second->evaluate(x);
        }
        case AndNot:
            return _First->evaluate(x) && !_Second->evaluate(x);
        default:
            return false;
        }
    }
    if (_First)
        return _First->evaluate(x);
    if (_Second)
        return _Second->evaluate(x);
    return false;
}

BossaOrderConditionParamCheck::BossaOrderConditionParamCheck(std::string name, std::string source, int parameter,
                                                             int comparison, float value)
    : _Name(std::move(name)), _Source(std::move(source)), _Parameter(parameter), _Comparison(comparison), _Value(value)
{
}

bool BossaOrderConditionParamCheck::evaluate(int)
{
    return false;
}

} // namespace Dazorez
