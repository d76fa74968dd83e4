#pragma once

#include "utilities/Assertion.h"

// The contract checks of the indicator classes report their condition exactly as written.
#define DZ_INDICATOR_ASSERT(condition, source) DZ_ASSERT(condition, #condition, source)
