#pragma once

#include "app/StartupRoutine.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "model/Workspace.h"
#include "platform/gui/AlertSound.h"
#include "platform/gui/ProgramFont.h"
#include "platform/gui/ProgramStyle.h"
#include "utilities/Clock.h"
#include "vuz/Engine.h"

#include "charts/ChartDatabase.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStyle>
#include <QStyleFactory>
#include <QDir>
#include <QFile>

#include <memory>
#include <string>
#include <vector>

namespace Dazorez::Testing {

// The program's style (its own over the preferred base style) and 11-pixel font, as the start-up
// sets them, for the pictures a person looks at; the toolkit's defaults stay where the font files
// are missing.
class ProgramLook
{
public:
    ProgramLook() : _Style(QApplication::style()->objectName()), _Font(QApplication::font())
    {
        QApplication::setStyle(
            new ProgramStyle(QStyleFactory::create(QString::fromLatin1(StartupRoutine::preferredStyle))));
        const QString family = installProgramFontFamily();
        if (!family.isEmpty()) {
            QFont font(family);
            font.setPixelSize(11);
            QApplication::setFont(font);
        }
    }
    ~ProgramLook()
    {
        QApplication::setFont(_Font);
        QApplication::setStyle(_Style);
    }
    ProgramLook(const ProgramLook&) = delete;
    ProgramLook& operator=(const ProgramLook&) = delete;

    // Keeps what is shown on the screen for DZ_SCREENSHOT_HOLD_MS milliseconds, so that a picture
    // of the whole X screen can be taken while a test runs under Xvfb; nothing when it is unset.
    static void hold()
    {
        const int ms = qEnvironmentVariableIntValue("DZ_SCREENSHOT_HOLD_MS");
        QElapsedTimer clock;
        clock.start();
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        while (clock.elapsed() < ms);
    }

private:
    QString _Style;
    QFont _Font;
};

// What the alerts page announced, in order: "sound" for each sound started, "box:" and the text
// for each box.
struct AnnouncementLog
{
    std::vector<std::string> entries;
};

class RecordingSoundPlayer : public AlertSoundPlayer
{
public:
    explicit RecordingSoundPlayer(std::shared_ptr<AnnouncementLog> log) : _Log(std::move(log)) {}
    void play() override { _Log->entries.push_back("sound"); }

private:
    std::shared_ptr<AnnouncementLog> _Log;
};

// Records the boxes as MessageBoxRecorder does and writes them into the same log as the sounds.
class OrderedBoxRecorder : public MessageBoxRecorder
{
public:
    explicit OrderedBoxRecorder(std::shared_ptr<AnnouncementLog> log) : _Log(std::move(log)) {}
    bool present(const SystemMessageBoxContent& box) override
    {
        _Log->entries.push_back("box:" + box.text);
        return MessageBoxRecorder::present(box);
    }

private:
    std::shared_ptr<AnnouncementLog> _Log;
};

// The alerts on the program's database: instruments with names of the test's own (two shares,
// an archived share, a NewConnect share, an ETF and a futures contract), two portfolios made for
// each test, the clock at 10:00 in Warsaw on 5 March 2024 and a monotonic clock the test drives,
// every box answered by a recorder and every sound recorded. The pictures are read from the
// program's data folder, as beside the executable.
class AlertsTest : public ::testing::Test
{
protected:
    static constexpr const char* Today = "2024-03-05";

    void SetUp() override
    {
        _Server = &test::chartDatabase();
        Clock::setUniversalTime(boost::posix_time::time_from_string("2024-03-05 09:00:00"));
        MonotonicClock::drive();
        _Saved = SystemMessageBox::setPresenter(_Boxes);
        setAlertSoundPlayerFactory([log = _Log] { return std::make_unique<RecordingSoundPlayer>(log); });
        _PreviousDir = QDir::currentPath();
        QDir::setCurrent(QStringLiteral(DZ_TEST_SOURCE_DIR "/../resources"));

        const std::pair<const char*, const char*> shares[] = {{"ALRTALFA", "ALA"}, {"ALRTBETA", "ALB"}};
        for (const auto& share : shares)
            _Server->query(__LINE__, std::string("INSERT INTO shares( name, ticker, is_archived ) SELECT '") + share.first
                                         + "', '" + share.second + "', 'FALSE' WHERE NOT EXISTS( SELECT 1 FROM shares "
                                         "WHERE name = '" + share.first + "' );");
        _Server->query(__LINE__, "INSERT INTO shares( name, ticker, is_archived ) SELECT 'ALRTARCH', 'ALR', 'TRUE' "
                                 "WHERE NOT EXISTS( SELECT 1 FROM shares WHERE name = 'ALRTARCH' );");
        _Server->query(__LINE__, "INSERT INTO newconnect_shares( name, ticker, is_archived ) SELECT 'ALRTNEWC', 'ANC', "
                                 "'FALSE' WHERE NOT EXISTS( SELECT 1 FROM newconnect_shares WHERE name = 'ALRTNEWC' );");
        _Server->query(__LINE__, "INSERT INTO etf( name, is_archived ) SELECT 'ALRTETF', 'FALSE' "
                                 "WHERE NOT EXISTS( SELECT 1 FROM etf WHERE name = 'ALRTETF' );");
        _Server->query(__LINE__, "INSERT INTO futures( name, type, is_archived ) SELECT 'ALRTFW20', 'indx', 'FALSE' "
                                 "WHERE NOT EXISTS( SELECT 1 FROM futures WHERE name = 'ALRTFW20' );");
        clearQuotations();
        // A portfolio another test chose would be opened first: the pages start from no choice.
        Workspace::instance()->removeParam("portfolio_selected_portfolio");
        _Portfolio = _Server->addPortfolio("Alerty testowe", "");
        _Other = _Server->addPortfolio("Alerty drugie", "");
        ASSERT_FALSE(_Portfolio.empty());
        ASSERT_FALSE(_Other.empty());
    }

    void TearDown() override
    {
        for (const std::string& portfolio : {_Portfolio, _Other}) {
            if (portfolio.empty())
                continue;
            _Server->query(__LINE__, "DELETE FROM alerts WHERE idPortfolio = ( SELECT id FROM portfolios WHERE name = '"
                                         + portfolio + "' );");
            _Server->removePortfolio(portfolio);
        }
        for (const auto& instrument : Instruments)
            _Server->removeFromWatchList(instrument.name, instrument.ticker, instrument.source);
        clearQuotations();
        deliver();
        setAlertSoundPlayerFactory(AlertSoundPlayerFactory());
        SystemMessageBox::setPresenter(_Saved);
        MonotonicClock::useSystemTime();
        Clock::useSystemTime();
        QDir::setCurrent(_PreviousDir);
    }

    static void deliver()
    {
        for (int pass = 0; pass < 5; ++pass)
            Vuz::Engine::instance()->processMessages();
        QCoreApplication::processEvents();
    }

    std::string alert(const std::string& portfolio, const std::string& name, const std::string& type,
                      const std::string& expression, const std::string& action = "info_dialog;sound",
                      const std::string& notes = "", const std::string& date = "2024-03-01", bool activated = false)
    {
        const Instrument& i = instrument(name);
        return _Server->addAlert(portfolio, name, i.ticker, i.source, type, date, expression,
                                 action.find("info_dialog") != std::string::npos,
                                 action.find("sound") != std::string::npos, false, false, notes, activated);
    }

    // One intraday row of the day with its high and low, as a refresh would store it.
    void intraday(const std::string& name, const char* high, const char* low, const std::string& date = Today)
    {
        const Intraday& t = intradayTable(instrument(name).source);
        _Server->query(__LINE__, std::string("INSERT INTO ") + t.table + "( " + t.id + ", current_price, date, time, high, "
                                     "low ) SELECT id, " + high + ", '" + date + "', '10:00:00', " + high + ", " + low
                                     + " FROM " + t.instruments + " WHERE name = '" + name + "';");
    }

    void eod(const std::string& name, const std::string& date, const char* close, const char* high, const char* low)
    {
        const Intraday& t = eodTable(instrument(name).source);
        _Server->query(__LINE__, std::string("INSERT INTO ") + t.table + "( " + t.id + ", date, open, high, low, close, "
                                     "volume ) SELECT id, '" + date + "', " + close + ", " + high + ", " + low + ", "
                                     + close + ", 100 FROM " + t.instruments + " WHERE name = '" + name + "';");
    }

    std::string scalar(const std::string& statement)
    {
        const DataTablePtr rows = _Server->query(__LINE__, statement);
        return rows->size() > 0 ? (*rows->row(0))["v"] : std::string();
    }

    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> texts;
        for (const SystemMessageBoxContent& box : _Boxes->boxes())
            texts.push_back(box.text);
        return texts;
    }

    struct Instrument
    {
        const char* name;
        const char* ticker;
        const char* source;
    };
    static constexpr Instrument Instruments[] = {
        {"ALRTALFA", "ALA", "shrs"}, {"ALRTBETA", "ALB", "shrs"}, {"ALRTARCH", "ALR", "shrs"},
        {"ALRTNEWC", "ANC", "ncon"}, {"ALRTETF", "", "etf"},      {"ALRTFW20", "", "futr"},
    };
    static const Instrument& instrument(const std::string& name)
    {
        for (const Instrument& i : Instruments)
            if (name == i.name)
                return i;
        ADD_FAILURE() << "no test instrument " << name;
        return Instruments[0];
    }

    QuotationDataServer* _Server = nullptr;
    std::string _Portfolio;
    std::string _Other;
    std::shared_ptr<AnnouncementLog> _Log = std::make_shared<AnnouncementLog>();
    std::shared_ptr<OrderedBoxRecorder> _Boxes = std::make_shared<OrderedBoxRecorder>(_Log);

private:
    struct Intraday
    {
        const char* table;
        const char* id;
        const char* instruments;
    };
    static const Intraday& intradayTable(const std::string& source)
    {
        static const Intraday shares{"shares_intraday_quotations", "idShare", "shares"};
        static const Intraday nc{"newconnect_intraday_quotations", "idNCShare", "newconnect_shares"};
        static const Intraday etf{"etf_intraday_quotations", "idEtf", "etf"};
        static const Intraday futures{"futures_intraday_quotations", "idFuture", "futures"};
        return source == "ncon" ? nc : source == "etf" ? etf : source == "futr" ? futures : shares;
    }
    static const Intraday& eodTable(const std::string& source)
    {
        static const Intraday shares{"shares_eod_quotations", "idShare", "shares"};
        static const Intraday nc{"newconnect_eod_quotations", "idNCShare", "newconnect_shares"};
        static const Intraday etf{"etf_eod_quotations", "idEtf", "etf"};
        static const Intraday futures{"futures_eod_quotations", "idFuture", "futures"};
        return source == "ncon" ? nc : source == "etf" ? etf : source == "futr" ? futures : shares;
    }

    void clearQuotations()
    {
        const char* statements[] = {
            "DELETE FROM shares_eod_quotations WHERE idShare IN ( SELECT id FROM shares WHERE name LIKE 'ALRT%' );",
            "DELETE FROM shares_intraday_quotations WHERE idShare IN ( SELECT id FROM shares WHERE name LIKE 'ALRT%' );",
            "DELETE FROM newconnect_intraday_quotations WHERE idNCShare IN ( SELECT id FROM newconnect_shares WHERE name "
            "LIKE 'ALRT%' );",
            "DELETE FROM etf_intraday_quotations WHERE idEtf IN ( SELECT id FROM etf WHERE name LIKE 'ALRT%' );",
            "DELETE FROM futures_intraday_quotations WHERE idFuture IN ( SELECT id FROM futures WHERE name LIKE 'ALRT%' );",
            "DELETE FROM newconnect_eod_quotations WHERE idNCShare IN ( SELECT id FROM newconnect_shares WHERE name LIKE "
            "'ALRT%' );",
            "DELETE FROM etf_eod_quotations WHERE idEtf IN ( SELECT id FROM etf WHERE name LIKE 'ALRT%' );",
            "DELETE FROM futures_eod_quotations WHERE idFuture IN ( SELECT id FROM futures WHERE name LIKE 'ALRT%' );",
        };
        for (const char* statement : statements)
            _Server->query(__LINE__, statement);
    }

    std::shared_ptr<SystemMessageBoxPresenter> _Saved;
    QString _PreviousDir;
};

} // namespace Dazorez::Testing
