#pragma once

#include "support/QuotationSeriesTestData.h"

#include <string>

namespace Dazorez {
namespace test {

// The program's database service, opened once per test program on a fresh database in a
// temporary folder, with the options beside it. Tests give their instruments names of their own.
QuotationDataServer& chartDatabase();
Testing::QuotationSeriesTestData& chartQuotations();

} // namespace test
} // namespace Dazorez
