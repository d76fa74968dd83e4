#include "controller/SQLiteDbController.h"
#include "utilities/SettingsStore.h"

namespace Dazorez {

namespace {

// Statement numbers: the tags the error lines of the settings file carry.
enum StatementNumber {
    LoadAll = 114,
    FindRow = 86,
    UpdateRow = 91,
    InsertRow = 96,
    DeleteRow = 101,
    BeginWrites = 120,
    CommitWrites = 121,
    RollbackWrites = 122
};

// The table "options" (name, value) of an SQLite file.
class SettingsFile : public SettingsStore
{
public:
    explicit SettingsFile(const std::string& filePath) : _Connection(filePath) {}

    std::vector<std::pair<std::string, std::string>> readAll() override
    {
        const DataTablePtr rows = _Connection.query(LoadAll, "SELECT name, value FROM options;");
        std::vector<std::pair<std::string, std::string>> options;
        options.reserve(static_cast<std::size_t>(rows->size()));
        for (int i = 0; i < rows->size(); ++i) {
            const DataRow& r = *rows->row(i);
            options.emplace_back(r["name"], r["value"]);
        }
        return options;
    }

    void write(const std::string& key, const std::string& value) override
    {
        // Keys and values are bound, never pasted into the statement: a password holding quotes
        // or ";" is stored as it is, and a key named like a column stays a key.
        if (_Connection.query(FindRow, "SELECT value FROM options WHERE name = ?;", {key})->size() > 0)
            _Connection.query(UpdateRow, "UPDATE options SET value = ? WHERE name = ?;", {value, key});
        else
            _Connection.execute(InsertRow, "INSERT INTO options( name, value ) VALUES( ?, ? );", {key, value});
    }

    void writeAll(const std::vector<std::pair<std::string, std::string>>& options) override
    {
        if (options.empty())
            return;
        // One transaction: the file is synced once for all of them, not once per key.
        _Connection.execute(BeginWrites, "BEGIN;");
        try {
            for (const auto& option : options)
                write(option.first, option.second);
            _Connection.execute(CommitWrites, "COMMIT;");
        } catch (...) {
            try {
                _Connection.execute(RollbackWrites, "ROLLBACK;");
            } catch (...) {
                // Logged by the connection; SQLite drops what was not committed anyway.
            }
            throw;
        }
    }

    void erase(const std::string& key) override
    {
        _Connection.execute(DeleteRow, "DELETE FROM options WHERE name = ?;", {key});
    }

private:
    SQLiteDbController _Connection;
};

} // namespace

std::unique_ptr<SettingsStore> openSettingsStore(const std::string& filePath)
{
    return std::make_unique<SettingsFile>(filePath);
}

} // namespace Dazorez
