#include "QuotationDataServerFixture.h"

#include "vuz/Engine.h"
#include "vuz/events/ChangeEvents.h"
#include "vuz/events/NameEvents.h"

#include <sqlite3.h>

#include <stdexcept>

namespace Dazorez {
namespace Testing {

RawDatabase::RawDatabase(const std::string& path)
{
    if (sqlite3_open_v2(path.c_str(), &_Db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + path);
}

RawDatabase::~RawDatabase()
{
    sqlite3_close_v2(_Db);
}

std::vector<std::string> RawDatabase::rows(const std::string& statement)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(_Db, statement.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(_Db));
    std::vector<std::string> result;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            if (c)
                row += "|";
            const unsigned char* text = sqlite3_column_text(stmt, c);
            row += text ? reinterpret_cast<const char*>(text) : "NULL";
        }
        result.push_back(row);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(_Db));
    return result;
}

std::string RawDatabase::scalar(const std::string& statement)
{
    const std::vector<std::string> all = rows(statement);
    if (all.empty())
        return std::string();
    return all.front().substr(0, all.front().find('|'));
}

void RawDatabase::exec(const std::string& statement)
{
    char* error = nullptr;
    if (sqlite3_exec(_Db, statement.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(text);
    }
}

std::string describeEvent(const Vuz::Message& event)
{
    std::string payload;
    auto name = [&payload](const auto* e) {
        if (e)
            payload = e->getName();
        return e != nullptr;
    };
    if (name(dynamic_cast<const EvtPortfolioContentChanged*>(&event))
        || name(dynamic_cast<const EvtCashOperationListChanged*>(&event))
        || name(dynamic_cast<const EvtPortfolioOperationListChanged*>(&event))
        || name(dynamic_cast<const EvtStopLossListChanged*>(&event))
        || name(dynamic_cast<const EvtTakeProfitListChanged*>(&event))
        || name(dynamic_cast<const EvtAlertsListChanged*>(&event))
        || name(dynamic_cast<const EvtSetContentChanged*>(&event))
        || name(dynamic_cast<const EvtEodShareChanged*>(&event))
        || name(dynamic_cast<const EvtEodNcShareChanged*>(&event))
        || name(dynamic_cast<const EvtEodEtfChanged*>(&event))
        || name(dynamic_cast<const EvtEodFutureChanged*>(&event))
        || name(dynamic_cast<const EvtEodIndexChanged*>(&event))) {
    } else if (auto* e = dynamic_cast<const EvtSingleShareQuotationChanged*>(&event)) {
        payload = e->getName() + "," + e->getTicker();
    } else if (auto* e = dynamic_cast<const EvtSingleNcShareQuotationChanged*>(&event)) {
        payload = e->getName() + "," + e->getTicker();
    } else if (auto* e = dynamic_cast<const EvtSubfilterContentChanged*>(&event)) {
        payload = e->getName() + "," + e->getSource();
    } else if (auto* e = dynamic_cast<const EvtUserNoteChanged*>(&event)) {
        payload = e->getName() + "," + e->getTag();
    } else {
        return event.getTypeName();
    }
    return event.getTypeName() + "(" + payload + ")";
}

std::vector<std::string> column(const std::shared_ptr<const DataTable>& table, const std::string& name)
{
    std::vector<std::string> values;
    for (int i = 0; i < table->size(); ++i)
        values.push_back((*table->row(i))[name]);
    return values;
}

void QuotationDataServerTest::SetUp()
{
    ASSERT_TRUE(_Dir.isValid());
    // Events that earlier tests left queued must not reach this test's receivers.
    Vuz::Engine::instance()->processMessages();
    _Server = std::make_unique<QuotationDataServer>(databasePath(), QuotationDataServer::Lifetime::Scoped);
    _Server->setPragmas();
    _Server->createSchema();
}

void QuotationDataServerTest::TearDown()
{
    _Server.reset();
    Vuz::Engine::instance()->processMessages();
}

std::string QuotationDataServerTest::databasePath() const
{
    return _Dir.filePath("database.dat").toStdString();
}

void QuotationDataServerTest::recordEvents()
{
    _Server->setPostedEventObserver([this](const Vuz::Message& event) { _Posted.push_back(describeEvent(event)); });
}

void QuotationDataServerDbTest::SetUp()
{
    QuotationDataServerTest::SetUp();
    _Db = std::make_unique<RawDatabase>(databasePath());
}

void QuotationDataServerDbTest::TearDown()
{
    _Db.reset();
    QuotationDataServerTest::TearDown();
}

} // namespace Testing
} // namespace Dazorez
