// The figures the program formats for the user read as a Polish investor reads them on a machine
// set to C.UTF-8, as a fresh Debian machine is: the thousands apart with Qt's Polish group
// separator (a no-break space), never with the comma that is the Polish decimal mark.

#include "charts/ChartDatabase.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "support/FreshProcess.h"
#include "utilities/Clock.h"
#include "view/charts/ChartParts.h"
#include "view/charts/VolumeChart.h"
#include "view/menutabs/WelcomeTab.h"

#include "ui_WelcomePage.h"

#include <qwt_plot_marker.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <QLocale>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

// The locale variables of a fresh machine for the processes started while the object lives:
// LANG=C.UTF-8 and none of the others.
class FreshMachineLocale
{
public:
    FreshMachineLocale()
    {
        for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_MONETARY",
                                 "LC_MESSAGES", "LC_COLLATE"}) {
            if (const char* value = std::getenv(name))
                _Saved[name] = value;
            unsetenv(name);
        }
        setenv("LANG", "C.UTF-8", 1);
    }
    ~FreshMachineLocale()
    {
        unsetenv("LANG");
        for (const auto& entry : _Saved)
            setenv(entry.first.c_str(), entry.second.c_str(), 1);
    }
    FreshMachineLocale(const FreshMachineLocale&) = delete;
    FreshMachineLocale& operator=(const FreshMachineLocale&) = delete;

private:
    std::map<std::string, std::string> _Saved;
};

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// A share quoted today with the day's turnover, on a welcome page that shows today's session.
void fillWelcomePage(const std::string& turnover, QString& turnoverLabel, QString& thousandsCell)
{
    QuotationDataServer& database = test::chartDatabase();
    database.execute(__LINE__, "DELETE FROM shares_intraday_quotations;");
    const std::string id = (*database
                                 .execute(__LINE__,
                                          "INSERT INTO shares (name, ticker, is_archived) VALUES "
                                          "('OBROTOWA', 'OBR', 'FALSE');")
                                 ->row(0))["id"];
    database.execute(__LINE__,
                     "INSERT INTO shares_intraday_quotations (idShare, current_price, net_change, "
                     "percentage_change, volume, turnover, open, high, low, date, time) VALUES ("
                         + id + ", 10.5, 0, 1.5, 5, " + turnover + ", 10, 11, 9, '2014-05-07', '17:00:00');");
    // Noon in Warsaw on the session's day.
    Clock::setUniversalTime(boost::posix_time::time_from_string("2014-05-07 10:00:00"));
    Ui::WelcomePage page;
    WelcomeTab tab;
    page.setupUi(&tab);
    tab.setPage(&page, QuotationDataServer::instance());
    tab.fillSessionStatistics(nullptr);
    Clock::useSystemTime();
    turnoverLabel = page.turnoverLabel->text();
    thousandsCell = page.topBestTurnoverTableWidget->item(1, 1)->text();
}

// The chart's read-out over the newest bar of a share, the one with that volume.
QString volumeReadOut(const std::string& volume)
{
    test::chartDatabase();
    const std::string id = test::chartQuotations().addInstrument("shrs", "WOLUMENOWA", "WOL");
    test::chartQuotations().addBar("shrs", id, "2014-05-05", 10, 11, 9, 10.5, "1");
    test::chartQuotations().addBar("shrs", id, "2014-05-06", 10, 11, 9, 10.5, "1");
    test::chartQuotations().addBar("shrs", id, "2014-05-07", 10, 11, 9, 10.5, volume);
    Charts::VolumeChart chart;
    chart.resize(600, 200);
    chart.setShareData("WOLUMENOWA", "WOL");
    // Bars 1 and 2 in the window; bar 0 only feeds the average.
    chart.setXAxisRange(2, 1, 2);
    chart.mouseMoved(2, 0);
    return chart.volumeLabel()->label().text();
}

} // namespace

TEST(PolishFiguresTest, WelcomeStatisticsAndVolumeReadOutOnAMachineSetToCUtf8)
{
    FreshMachineLocale machine;
    // A process of its own, started as the program is, so that its locale is the one its start-up
    // made of the machine's, not one an earlier test left.
    expectPassesInAFreshProcess([] {
        // The machine's own locale writes numbers in English.
        ASSERT_EQ(QLocale::system().language(), QLocale::C);

        QString turnover;
        QString thousands;
        fillWelcomePage("798004465", turnover, thousands);
        EXPECT_EQ(utf8(turnover), "798\u00a0004\u00a0465 zł");
        // The turnover table counts thousands of złoty.
        EXPECT_EQ(utf8(thousands), "798\u00a0004");

        EXPECT_EQ(utf8(volumeReadOut("685698")), "Wolumen: 685\u00a0698");
    });
}
