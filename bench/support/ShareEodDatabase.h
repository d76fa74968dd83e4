#pragma once

// A database file of shares and their daily bars for the benchmarks that load series through the
// program, built once per run into a temporary folder. Header only (see BenchSupport.h).

#include "controller/dataserver/QuotationDataServer.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <sqlite3.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace DzBench {

inline std::string shareName(int i)
{
    return "SHARE" + std::to_string(i);
}

inline std::string shareTicker(int i)
{
    return "T" + std::to_string(i);
}

// The dates of count sessions from first on: every weekday.
inline std::vector<std::string> sessionDates(boost::gregorian::date first, int count)
{
    std::vector<std::string> dates;
    for (boost::gregorian::date day = first; static_cast<int>(dates.size()) < count; day += boost::gregorian::days(1)) {
        if (day.day_of_week() != boost::gregorian::Saturday && day.day_of_week() != boost::gregorian::Sunday)
            dates.push_back(boost::gregorian::to_iso_extended_string(day));
    }
    return dates;
}

// How the rows lie in the file: one instrument's whole history after another (a first download, a
// whole-history update), or session after session with every instrument's bar of the day (the
// daily updates), which scatters one instrument's bars over as many pages as it has sessions.
enum class Layout { ByInstrument, ByDate };

// The program's schema, then shares 1 … instruments (named by shareName and shareTicker), each
// with bars weekdays from 1995-01-02 on, written through one prepared insert in one transaction.
// A bar's close is close(share, bar); open, high and low lie 0.05, 0.1 and 0.1 around it.
class ShareEodDatabase
{
public:
    ShareEodDatabase(int instruments, int bars, const std::function<double(int share, int bar)>& close,
                     Layout layout = Layout::ByInstrument)
        : _Path(_Dir.filePath("database.dat").toStdString())
    {
        {
            Dazorez::QuotationDataServer server(_Path, Dazorez::QuotationDataServer::Lifetime::Scoped);
            server.setPragmas();
            server.createSchema();
        }
        sqlite3* db = nullptr;
        sqlite3_open_v2(_Path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = OFF; BEGIN;", nullptr, nullptr, nullptr);
        sqlite3_stmt* share = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO shares (id, name, ticker) VALUES (?, ?, ?);", -1, &share, nullptr);
        sqlite3_stmt* bar = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO shares_eod_quotations (idShare, date, open, high, low, close, volume) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?);",
                           -1, &bar, nullptr);
        const std::vector<std::string> dates = sessionDates(boost::gregorian::date(1995, 1, 2), bars);
        for (int i = 1; i <= instruments; ++i) {
            sqlite3_bind_int(share, 1, i);
            sqlite3_bind_text(share, 2, shareName(i).c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(share, 3, shareTicker(i).c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(share);
            sqlite3_reset(share);
        }
        const auto store = [&](int i, int b) {
            const double price = close(i, b);
            sqlite3_bind_int(bar, 1, i);
            sqlite3_bind_text(bar, 2, dates[b].c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_double(bar, 3, price - 0.05);
            sqlite3_bind_double(bar, 4, price + 0.1);
            sqlite3_bind_double(bar, 5, price - 0.1);
            sqlite3_bind_double(bar, 6, price);
            sqlite3_bind_int64(bar, 7, 1000 + b);
            sqlite3_step(bar);
            sqlite3_reset(bar);
        };
        if (layout == Layout::ByInstrument) {
            for (int i = 1; i <= instruments; ++i)
                for (int b = 0; b < bars; ++b)
                    store(i, b);
        } else {
            for (int b = 0; b < bars; ++b)
                for (int i = 1; i <= instruments; ++i)
                    store(i, b);
        }
        sqlite3_finalize(share);
        sqlite3_finalize(bar);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    const std::string& path() const { return _Path; }

    // A server of the program's own on the file, with its pragmas.
    std::unique_ptr<Dazorez::QuotationDataServer> openServer() const
    {
        auto server = std::make_unique<Dazorez::QuotationDataServer>(
            _Path, Dazorez::QuotationDataServer::Lifetime::Scoped);
        server->setPragmas();
        return server;
    }

private:
    QTemporaryDir _Dir;
    std::string _Path;
};

} // namespace DzBench
