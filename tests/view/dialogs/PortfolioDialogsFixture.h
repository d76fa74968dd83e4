#pragma once

#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "model/PortfolioOperation.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/Clock.h"
#include "view/menutabs/PortfolioWindowHooks.h"
#include "vuz/Engine.h"

#include "../charts/ChartDatabase.h"
#include "support/MessageBoxRecorder.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLocale>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Dazorez::Testing {

// The portfolio dialogs on the program's database: two portfolios of the test's own, shares
// with names of their own, the clock at 10:00 in Warsaw on 5 March 2024, the options at the
// program's defaults, numbers formatted as in Poland and every box answered by a recorder.
class PortfolioDialogsTest : public ::testing::Test
{
protected:
    static constexpr const char* Today = "2024-03-05";

    void SetUp() override
    {
        _Server = &test::chartDatabase();
        // A test may try another locale; the next one starts in the program's.
        _Locale = QLocale();
        Clock::setUniversalTime(boost::posix_time::time_from_string("2024-03-05 09:00:00"));
        const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
        options->set("commission", "0.39");
        options->set("min_commission", "5");
        options->set("daytrading_commission", "0.2");
        options->set("min_daytrading_commission", "5");
        options->set("tax", "19");
        options->set("download_eod", "all");
        options->remove("alert_download_all_eod_reminder");
        options->remove("dialog_ad_url");
        for (const char* name : Shares)
            _Server->query(__LINE__, std::string("INSERT INTO shares( name, ticker ) SELECT '") + name + "', '"
                                         + tickerOf(name) + "' WHERE NOT EXISTS( SELECT 1 FROM shares WHERE name = '"
                                         + name + "' );");
        clearQuotations();
        _Portfolio = _Server->addPortfolio("Portfel dialogów", "");
        _Other = _Server->addPortfolio("Drugi portfel dialogów", "");
        ASSERT_FALSE(_Portfolio.empty());
        ASSERT_FALSE(_Other.empty());
        PortfolioWindowHooks hooks;
        hooks.downloadSelectedEod = [this](const std::string& name, const std::string&, const std::string&) {
            _Downloads.push_back(name);
            if (_OnDownload)
                _OnDownload(name);
        };
        hooks.showHelp = [this](const QString& topic, const QString& section) {
            _Help.push_back((topic + "|" + section).toStdString());
        };
        setPortfolioWindowHooks(hooks);
    }

    void TearDown() override
    {
        setPortfolioWindowHooks(PortfolioWindowHooks());
        for (const std::string& portfolio : {_Portfolio, _Other}) {
            if (portfolio.empty())
                continue;
            _Server->query(__LINE__, "DELETE FROM alerts WHERE idPortfolio = ( SELECT id FROM portfolios WHERE name = '"
                                         + portfolio + "' );");
            _Server->removePortfolio(portfolio);
        }
        clearQuotations();
        Clock::useSystemTime();
        deliver();
        QLocale::setDefault(_Locale);
    }

    static void deliver()
    {
        for (int pass = 0; pass < 5; ++pass)
            Vuz::Engine::instance()->processMessages();
    }

    // The dialog built as the portfolio tab builds it, after the store's start-up announcement.
    template <class Dialog>
    std::unique_ptr<Dialog> open(const std::string& portfolio)
    {
        auto dialog = std::make_unique<Dialog>(nullptr);
        _Server->publishPortfoliosListChanged();
        deliver();
        dialog->selectPortfolio(portfolio);
        return dialog;
    }

    std::string buy(const std::string& name, int amount, float price, const std::string& date,
                    const std::string& portfolio = std::string(), float commission = 0.0f)
    {
        return trade(PortfolioOperation::Buy, name, amount, price, date, portfolio, commission);
    }
    std::string sell(const std::string& name, int amount, float price, const std::string& date,
                     const std::string& portfolio = std::string(), float commission = 0.0f)
    {
        return trade(PortfolioOperation::Sell, name, amount, price, date, portfolio, commission);
    }

    void eod(const std::string& name, const std::string& date, const char* close, const char* high = "0",
             const char* low = "0")
    {
        _Server->query(__LINE__, "INSERT INTO shares_eod_quotations( idShare, date, open, high, low, close, volume ) "
                                 "SELECT id, '" + date + "', " + close + ", " + high + ", " + low + ", " + close
                                     + ", 100 FROM shares WHERE name = '" + name + "';");
    }

    void intraday(const std::string& name, const std::string& date, const char* price)
    {
        _Server->query(__LINE__, "INSERT INTO shares_intraday_quotations( idShare, current_price, net_change, "
                                 "percentage_change, date, time, high, low ) SELECT id, "
                                     + std::string(price) + ", 0, 0, '" + date + "', '10:00:00', " + price + ", " + price
                                     + " FROM shares WHERE name = '" + name + "';");
    }

    // The column "v" of the statement's first row.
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

    static const char* tickerOf(const std::string& name)
    {
        for (std::size_t i = 0; i < std::size(Shares); ++i)
            if (name == Shares[i])
                return Tickers[i];
        return "";
    }

    static constexpr const char* Shares[] = {"PKDLGA", "PKDLGB", "PZDLG", "PZDLGX", "AB-PDA", "X-PDA", "abc-pda", "AB-PP", "A-PP"};
    static constexpr const char* Tickers[] = {"PKA", "PKB", "PZD", "PZX", "ABD", "XPD", "ABC", "ABP", "APP"};

    QuotationDataServer* _Server = nullptr;
    QLocale _Locale;
    std::string _Portfolio;
    std::string _Other;
    ScopedMessageBoxRecorder _Boxes;
    std::vector<std::string> _Downloads;
    std::vector<std::string> _Help;
    std::function<void(const std::string&)> _OnDownload;

private:
    std::string trade(int type, const std::string& name, int amount, float price, const std::string& date,
                      const std::string& portfolio, float commission)
    {
        return _Server->addPortfolioOperation(
            std::make_shared<PortfolioOperation>(type, portfolio.empty() ? _Portfolio : portfolio, name, tickerOf(name),
                                                 price, amount, commission, "",
                                                 boost::gregorian::from_simple_string(date), "shrs"),
            true);
    }

    void clearQuotations()
    {
        std::string names;
        for (const char* name : Shares)
            names += std::string(names.empty() ? "" : ", ") + "'" + name + "'";
        for (const char* table : {"shares_eod_quotations", "shares_intraday_quotations"})
            _Server->query(__LINE__, std::string("DELETE FROM ") + table
                                         + " WHERE idShare IN ( SELECT id FROM shares WHERE name IN ( " + names + " ) );");
    }
};

// Answers every modal dialog of the class that opens while it lives (a way into exec()); the
// dialog is closed with the given result and counted.
template <class Dialog>
class ModalAnswerer
{
public:
    explicit ModalAnswerer(int result = QDialog::Rejected)
    {
        QObject::connect(&_Timer, &QTimer::timeout, [this, result] {
            if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
                ++_Count;
                dialog->done(result);
            }
        });
        _Timer.start(5);
    }
    int count() const { return _Count; }

private:
    QTimer _Timer;
    int _Count = 0;
};

} // namespace Dazorez::Testing
