#include "model/InformationSet.h"

#include "model/Stock.h"

#include <stdexcept>

namespace Dazorez {

InformationSet::InformationSet(const std::shared_ptr<Stock>& stock)
    : _Stock(stock)
{
}

InformationSet::~InformationSet() = default;

void InformationSet::requestUpdate()
{
    throw std::runtime_error("Not implemented: model/InformationSet.cpp");
}

} // namespace Dazorez
