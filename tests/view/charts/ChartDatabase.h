#pragma once

#include "support/QuotationSeriesTestData.h"
#include "support/TempDir.h"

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

// The items read their images relative to the working directory, as the program does beside
// its data folder.
struct InImagesFolder
{
    // The options and the database are opened before the folder changes: opened from the images'
    // folder, the options would be read from a file there for the rest of the test program.
    DatabaseFirst opened;
    Testing::ScopedCurrentDir folder{std::string(DZ_TEST_SOURCE_DIR) + "/../resources"};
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
