#pragma once

#include "controller/dataserver/QuotationDataServer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace Dazorez {
namespace Testing {

// A second, independent connection to a database file: what another process would see.
class RawDatabase
{
public:
    explicit RawDatabase(const std::string& path);
    ~RawDatabase();
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // Every row of the statement, each row's values joined by "|" (NULL as "NULL").
    std::vector<std::string> rows(const std::string& statement);
    // The first value of the first row; the empty text when there is no row.
    std::string scalar(const std::string& statement);
    void exec(const std::string& statement);

private:
    sqlite3* _Db = nullptr;
};

// "EvtPortfolioContentChanged(#default)", "EvtSubfilterContentChanged(WIG20,shrs)": an event's
// class and payload in one comparable text.
std::string describeEvent(const Vuz::Message& event);

// One column of a table, top to bottom.
std::vector<std::string> column(const std::shared_ptr<const DataTable>& table, const std::string& name);

// A data server of its own on a fresh database.dat in a temporary folder, with the program's
// pragmas and a new schema.
class QuotationDataServerTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::string databasePath() const;
    // Starts recording the events the server posts, in posting order.
    void recordEvents();

    QTemporaryDir _Dir;
    std::unique_ptr<QuotationDataServer> _Server;
    std::vector<std::string> _Posted;
};

// The same, with a second connection to the database file for seeding and checking rows behind
// the server's back.
class QuotationDataServerDbTest : public QuotationDataServerTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<RawDatabase> _Db;
};

} // namespace Testing
} // namespace Dazorez
