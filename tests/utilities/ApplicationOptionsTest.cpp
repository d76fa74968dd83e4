#include "utilities/ApplicationOptions.h"

#include "controller/SQLiteDbController.h"
#include "utilities/DzException.h"
#include "utilities/LogManager.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>

#include <fstream>
#include <stdexcept>
#include <thread>

using namespace Dazorez;

namespace {

class ApplicationOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_Dir.isValid());
        _LogPath = _Dir.filePath("log.txt").toStdString();
        LogManager::instance()->init(_LogPath);
        _File = _Dir.filePath("settings.dat").toStdString();
        file().query(__LINE__, "CREATE TABLE options (name TEXT, value TEXT);");
    }
    void TearDown() override { LogManager::instance()->init("/dev/null"); }

    SQLiteDbController& file()
    {
        if (!_Raw)
            _Raw.reset(new SQLiteDbController(_File));
        return *_Raw;
    }
    void store(const std::string& name, const std::string& value)
    {
        file().execute(__LINE__, "INSERT INTO options (name, value) VALUES (?, ?);", {name, value});
    }
    std::vector<std::pair<std::string, std::string>> rows()
    {
        DataTablePtr t = file().query(__LINE__, "SELECT name, value FROM options ORDER BY rowid;");
        std::vector<std::pair<std::string, std::string>> out;
        for (int i = 0; i < t->size(); ++i)
            out.emplace_back((*t->row(i))["name"], (*t->row(i))["value"]);
        return out;
    }
    std::unique_ptr<ApplicationOptions> loaded()
    {
        std::unique_ptr<ApplicationOptions> options(new ApplicationOptions(_File));
        options->load();
        return options;
    }
    static std::string thrownText(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "(nothing thrown)";
    }

    QTemporaryDir _Dir;
    std::string _LogPath;
    std::string _File;
    std::unique_ptr<SQLiteDbController> _Raw;
};

TEST_F(ApplicationOptionsTest, FirstLoadStoresTheDefaultsInOrderAndTheNextLoadStoresNothing)
{
    auto options = loaded();
    const auto stored = rows();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"data_refresh_time", "60"},        {"enable_antialiasing", "1"},
        {"ta_hide_cursor_while_editing", "1"}, {"commission", "0.39"},
        {"min_commission", "5"},             {"daytrading_commission", "0.2"},
        {"min_daytrading_commission", "5"},  {"futures_commission", "9.90"},
        {"futures_daytrading_commission", "7"}, {"tax", "19"},
        {"font_size", "11"},                 {"series_cache_size", "256"},
    };
    ASSERT_EQ(stored.size(), 13u);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(stored[i], expected[i]) << i;
    EXPECT_EQ(stored[12].first, "workspace_dir");
    const std::string workspace = stored[12].second;
    const std::string tail = "/Velmora Development/Dazorez Varezavu Edition/";
    ASSERT_GT(workspace.size(), tail.size());
    EXPECT_EQ(workspace.substr(workspace.size() - tail.size()), tail);
    EXPECT_EQ(workspace.find('\\'), std::string::npos);
    EXPECT_EQ(options->get<std::string>("workspace_dir"), workspace);

    options.reset();
    auto again = loaded();
    EXPECT_EQ(rows().size(), 13u);
    EXPECT_EQ(again->get<int>("font_size"), 11);
}

// The missing defaults go to the file together: a write the file refuses halfway leaves none of
// them stored (the next start writes them all again) and the error reaches the caller.
TEST_F(ApplicationOptionsTest, DefaultsAreStoredAllTogetherOrNotAtAll)
{
    store("use_proxy", "1");
    file().query(__LINE__, "CREATE TRIGGER refuse_tax BEFORE INSERT ON options WHEN NEW.name = 'tax' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    EXPECT_THROW(loaded(), std::exception);
    const std::vector<std::pair<std::string, std::string>> onlyStored = {{"use_proxy", "1"}};
    EXPECT_EQ(rows(), onlyStored);

    file().query(__LINE__, "DROP TRIGGER refuse_tax;");
    auto options = loaded();
    EXPECT_EQ(rows().size(), 14u); // the stored one, twelve defaults and the workspace folder
    EXPECT_EQ(options->get<std::string>("tax"), "19");
}

TEST_F(ApplicationOptionsTest, StoredValuesWinOverDefaultsAndAnEmptyValueReadsAsMissing)
{
    store("font_size", "14");
    store("commission", "");
    store("use_proxy", "1");
    auto options = loaded();
    EXPECT_EQ(options->get<int>("font_size"), 14);
    EXPECT_TRUE(options->contains("commission"));
    EXPECT_EQ(thrownText([&] { options->get<std::string>("commission"); }),
              "Application option: \"commission\" doesn't exist.");
    EXPECT_EQ(thrownText([&] { options->get<float>("commission"); }),
              "Application option: \"commission\" doesn't exist.");
    EXPECT_EQ(rows().size(), 14u); // three stored, eleven defaults added
    EXPECT_TRUE(options->get<bool>("use_proxy"));
}

TEST_F(ApplicationOptionsTest, TypedGettersConvertOrNameTheTargetTypeInTheError)
{
    auto options = loaded();
    const std::string cast = " - bad lexical cast: source type value could not be interpreted as target.";
    options->set("flag_on", "1");
    options->set("flag_off", "0");
    options->set("flag_word", "true");
    options->set("spaced", " 14");
    EXPECT_FLOAT_EQ(options->get<float>("commission"), 0.39f);
    EXPECT_EQ(options->get<std::string>("commission"), "0.39");
    EXPECT_TRUE(options->get<bool>("flag_on"));
    EXPECT_FALSE(options->get<bool>("flag_off"));
    EXPECT_EQ(thrownText([&] { options->get<int>("commission"); }),
              "Application option: \"commission\" bad cast to int" + cast);
    EXPECT_EQ(thrownText([&] { options->get<bool>("flag_word"); }),
              "Application option: \"flag_word\" bad cast to bool" + cast);
    EXPECT_EQ(thrownText([&] { options->get<float>("flag_word"); }),
              "Application option: \"flag_word\" bad cast to float" + cast);
    EXPECT_EQ(thrownText([&] { options->get<int>("spaced"); }),
              "Application option: \"spaced\" bad cast to int" + cast);
}

TEST_F(ApplicationOptionsTest, ReadingAMissingKeyThrowsAndLeavesTheStoreAsItWas)
{
    auto options = loaded();
    EXPECT_EQ(thrownText([&] { options->get<int>("never_set"); }),
              "Application option: \"never_set\" doesn't exist.");
    EXPECT_FALSE(options->contains("never_set"));
    EXPECT_EQ(thrownText([&] { options->save("never_set"); }),
              "Application option: \"never_set\" doesn't exist.");
    EXPECT_EQ(rows().size(), 13u);
}

TEST_F(ApplicationOptionsTest, SaveUpdatesAnExistingRowOrInsertsANewOneAndSetAloneStaysInMemory)
{
    auto options = loaded();
    options->set("font_size", "13");
    options->save("font_size");
    options->set("refresh_quotation", "automatically");
    options->save("refresh_quotation");
    options->set("tax", "20"); // not saved
    EXPECT_EQ(options->get<int>("tax"), 20);

    const auto stored = rows();
    ASSERT_EQ(stored.size(), 14u);
    EXPECT_EQ(stored[10], std::make_pair(std::string("font_size"), std::string("13")));
    EXPECT_EQ(stored[13], std::make_pair(std::string("refresh_quotation"), std::string("automatically")));

    options.reset();
    auto restarted = loaded();
    EXPECT_EQ(restarted->get<int>("font_size"), 13);
    EXPECT_EQ(restarted->get<int>("tax"), 19);
}

TEST_F(ApplicationOptionsTest, ValuesAndKeysWithQuotesOrSemicolonsRoundTripAndTouchNoOtherRow)
{
    auto options = loaded();
    const std::vector<std::pair<std::string, std::string>> hostile = {
        {"proxy_user_password", "p\"a's;s\nw"},
        {"name", "\"; DELETE FROM options; --"}, // a key that is also a column name
        {"value", "x' OR '1'='1"},
        {"proxy_server", "zażółć.example"},
    };
    for (const auto& kv : hostile) {
        options->set(kv.first, kv.second);
        options->save(kv.first);
        options->save(kv.first); // the second save takes the update path
    }
    EXPECT_EQ(rows().size(), 13u + hostile.size());
    options.reset();
    auto restarted = loaded();
    for (const auto& kv : hostile)
        EXPECT_EQ(restarted->get<std::string>(kv.first), kv.second);
    EXPECT_EQ(restarted->get<int>("font_size"), 11);
    // The log saw no failed statement, so no password could have leaked there either.
    std::ifstream log(_LogPath);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(log), {}), "");
}

TEST_F(ApplicationOptionsTest, FileWithoutTheOptionsTableFailsTheLoadAndAddsNothing)
{
    const std::string missing = _Dir.filePath("fresh.dat").toStdString();
    ApplicationOptions options(missing);
    struct stat st {};
    ASSERT_EQ(::stat(missing.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    try {
        options.load();
        FAIL() << "loaded";
    } catch (const DzException& e) {
        EXPECT_EQ(e.code(), DzException::StatementFailed);
    }
    EXPECT_FALSE(options.contains("font_size"));
    std::ifstream log(_LogPath);
    std::string line;
    std::getline(log, line);
    EXPECT_EQ(line.substr(line.find("    ") + 4),
              "ERROR (114): query: 'SELECT name, value FROM options;' msg: no such table: options");
}

TEST_F(ApplicationOptionsTest, ManyThreadsReadAndWriteWithoutLosingAnything)
{
    auto options = loaded();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                const std::string key = "k" + std::to_string(t) + "_" + std::to_string(i % 10);
                options->set(key, std::to_string(i));
                EXPECT_GE(options->get<int>(key), 0);
                EXPECT_EQ(options->get<int>("font_size"), 11);
                if (i % 50 == 0)
                    options->save(key);
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(options->get<int>("k" + std::to_string(t) + "_9"), 199);
}

} // namespace

// The keys of the table read the defaults as their types and write their values as the file has
// always held them: a bool as "1" or "0", a number as its digits.
TEST_F(ApplicationOptionsTest, TypedKeysReadTheDefaultsAndWriteTheStoredForm)
{
    auto options = loaded();
    EXPECT_EQ(60, options->get(Option::DataRefreshTime));
    EXPECT_EQ(1, options->get(Option::EnableAntialiasing));
    EXPECT_EQ(1, options->get(Option::TaHideCursorWhileEditing));
    const std::pair<OptionKey<float>, float> costs[] = {
        {Option::Commission, 0.39f},           {Option::MinCommission, 5.0f},
        {Option::DaytradingCommission, 0.2f},  {Option::MinDaytradingCommission, 5.0f},
        {Option::FuturesCommission, 9.9f},     {Option::FuturesDaytradingCommission, 7.0f},
        {Option::Tax, 19.0f},
    };
    for (const auto& cost : costs)
        EXPECT_FLOAT_EQ(cost.second, options->get(cost.first)) << cost.first.name;
    EXPECT_EQ(11, options->get(Option::FontSize));
    EXPECT_EQ(256, options->get(Option::SeriesCacheSize));
    EXPECT_FALSE(options->contains(Option::OfflineMode));

    options->set(Option::OfflineMode, true);
    options->set(Option::UseProxy, false);
    options->set(Option::DataRefreshTime, 300);
    options->set(Option::RefreshQuotation, std::string("automatically"));
    for (const char* key : {"offline_mode", "use_proxy", "data_refresh_time", "refresh_quotation"})
        options->save(key);
    EXPECT_TRUE(options->get(Option::OfflineMode));
    EXPECT_FALSE(options->get(Option::UseProxy));

    const auto stored = rows();
    const std::vector<std::pair<std::string, std::string>> written(stored.end() - 3, stored.end());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"offline_mode", "1"}, {"use_proxy", "0"}, {"refresh_quotation", "automatically"}};
    EXPECT_EQ(expected, written);
    EXPECT_EQ(stored[0], std::make_pair(std::string("data_refresh_time"), std::string("300")));
}
