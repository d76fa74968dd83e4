#pragma once

#include "controller/AlertAction.h"

#include <string>

namespace Dazorez {

// An alert that an evaluation has just marked activated: what the alerts tab needs to show it and
// to act on it.
struct FiredAlert
{
    std::string id;
    std::string name;      // the instrument's name
    std::string source;    // "shrs", "ncon", "etf" or "futr"
    std::string portfolio; // internal name, as the evaluation was given it
    AlertAction action;
    std::string expression;
};

} // namespace Dazorez
