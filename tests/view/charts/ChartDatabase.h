#pragma once

#include "support/QuotationSeriesTestData.h"

#include <QLocale>

#include <string>

namespace Dazorez {
namespace test {

// The program's database service, opened once per test program on a fresh database in a
// temporary folder, with the options beside it. Tests give their instruments names of their own.
QuotationDataServer& chartDatabase();
Testing::QuotationSeriesTestData& chartQuotations();

// A base that opens the options and the database before a chart, built after it, reads its
// options.
struct DatabaseFirst
{
    DatabaseFirst() { chartDatabase(); }
};

// Numbers are formatted as in Poland for the object's lifetime.
class PolishLocale
{
public:
    PolishLocale() { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }
    ~PolishLocale() { QLocale::setDefault(_Saved); }
    PolishLocale(const PolishLocale&) = delete;
    PolishLocale& operator=(const PolishLocale&) = delete;

private:
    QLocale _Saved;
};

} // namespace test
} // namespace Dazorez
