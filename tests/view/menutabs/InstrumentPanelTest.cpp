// The instrument list of the chart page on a real database: what each filter lists, the marks of
// the chosen portfolio and set, the jump to one instrument and loading the selection into the
// charts.

#include "../MainWindowTestSupport.h"
#include "../charts/ChartDatabase.h"
#include "support/QuotationSeriesTestData.h"
#include "support/TempDir.h"

#include "model/Workspace.h"
#include "view/charts/IndicatorChart.h"
#include "view/charts/StockChart.h"
#include "view/charts/VolumeChart.h"
#include "view/menutabs/TechnicalAnalysisTab.h"
#include "view/widgets/ShareListWidgetItem.h"
#include "view/widgets/ShareTaTabWidget.h"
#include "vuz/Engine.h"
#include "vuz/events/NameEvents.h"

#include <qwt_plot.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

class InstrumentPanel : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        _Data = std::make_unique<QuotationSeriesTestData>(*_Database);
        _Window = std::make_unique<PageWindow>();
        // Selections are counted; they load the charts only when a test says so.
        _Window->passSelections = false;
        _Window->initialize(_Database, _Options);
    }

    // Shows a filter as the page would, without reporting the change.
    void filter(const char* text, const char* subfilter = nullptr, const char* data = nullptr)
    {
        QComboBox* filters = _Window->shareListFilterComboBox;
        filters->blockSignals(true);
        filters->setCurrentText(QString::fromUtf8(text));
        filters->blockSignals(false);
        QComboBox* subfilters = _Window->shareListSubfilterComboBox;
        subfilters->blockSignals(true);
        subfilters->clear();
        if (subfilter)
            subfilters->addItem(QString::fromUtf8(subfilter), data ? QVariant(QString::fromUtf8(data)) : QVariant());
        subfilters->blockSignals(false);
    }

    ShareListWidgetItem* item(const std::string& name) const
    {
        const QList<QListWidgetItem*> found =
            _Window->sharesListWidget->findItems(QString::fromStdString(name), Qt::MatchExactly);
        return found.isEmpty() ? nullptr : static_cast<ShareListWidgetItem*>(found.first());
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> all;
        for (int i = 0; i < _Window->sharesListWidget->count(); ++i)
            all.push_back(_Window->sharesListWidget->item(i)->text().toStdString());
        return all;
    }

    std::string current() const
    {
        QListWidgetItem* item = _Window->sharesListWidget->currentItem();
        return item ? item->text().toStdString() : "<none>";
    }

    static DataTablePtr table(const std::vector<std::vector<std::string>>& rows)
    {
        auto data = std::make_shared<DataTable>();
        for (const auto& values : rows) {
            DataRow* row = data->addRow();
            (*row)["name"] = values.at(0);
            (*row)["ticker"] = values.size() > 1 ? values[1] : "";
            (*row)["source"] = values.size() > 2 ? values[2] : "shrs";
        }
        return data;
    }

    std::unique_ptr<QuotationSeriesTestData> _Data;
    std::unique_ptr<PageWindow> _Window;
};

TEST_F(InstrumentPanel, EachFilterAndSubfilterListsItsInstruments)
{
    _Data->addInstrument("shrs", "PANEL SHARE", "PSH");
    _Data->addInstrument("shrs", "PANEL OLD SHARE", "POS", true);
    _Data->addInstrument("ncon", "PANEL NC", "PNC");
    _Data->addInstrument("ncon", "PANEL OLD NC", "PON", true);
    _Data->addInstrument("inds", "PANEL INDEX");
    _Data->addInstrument("etf", "PANEL ETF");
    _Data->addInstrument("futr", "PANEL FW20", "");
    _Data->addInstrument("futr", "PANEL OLD FW20", "", true);

    struct Case {
        const char* filter;
        const char* subfilter;
        const char* data;
        void (MainWindow::*fill)(DataTablePtr);
        const char* listed;
        const char* notListed;
        const char* ticker;
        const char* toolTip;
        const char* source;
    };
    const Case cases[] = {
        {"Akcje", "Notowane", nullptr, &MainWindow::updateShareListWidget, "PANEL SHARE", "PANEL OLD SHARE", "PSH",
         "PANEL SHARE (PSH)", "shrs"},
        {"Akcje", "Archiwalne", nullptr, &MainWindow::updateShareListWidget, "PANEL OLD SHARE", "PANEL SHARE", "POS",
         "PANEL OLD SHARE (POS)", "shrs"},
        {"NewConnect", "Notowane", nullptr, &MainWindow::updateNewConnectShareListWidget, "PANEL NC", "PANEL OLD NC",
         "PNC", "PANEL NC (PNC)", "ncon"},
        {"NewConnect", "Archiwalne", nullptr, &MainWindow::updateNewConnectShareListWidget, "PANEL OLD NC", "PANEL NC",
         "PON", "PANEL OLD NC (PON)", "ncon"},
        {"Indeksy", nullptr, nullptr, &MainWindow::updateIndicesListWidget, "PANEL INDEX", "PANEL SHARE", "",
         "PANEL INDEX", "inds"},
        {"ETF", nullptr, nullptr, &MainWindow::updateEtfListWidget, "PANEL ETF", "PANEL INDEX", "", "PANEL ETF", "etf"},
        {"Kontrakty", "Notowane", nullptr, &MainWindow::updateFuturesListWidget, "PANEL FW20", "PANEL OLD FW20", "",
         "PANEL FW20", "futr"},
        {"Kontrakty", "Archiwalne", nullptr, &MainWindow::updateFuturesListWidget, "PANEL OLD FW20", "PANEL FW20", "",
         "PANEL OLD FW20", "futr"},
        // The test's contracts are index futures.
        {"Kontrakty", "Indeksy", "indx", &MainWindow::updateFuturesListWidget, "PANEL FW20", "PANEL SHARE", "",
         "PANEL FW20", "futr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " / " + (c.subfilter ? c.subfilter : "-"));
        filter(c.filter, c.subfilter, c.data);
        (_Window.get()->*c.fill)(nullptr);
        ASSERT_NE(item(c.listed), nullptr);
        EXPECT_EQ(item(c.notListed), nullptr);
        EXPECT_EQ(item(c.listed)->ticker, c.ticker);
        EXPECT_EQ(item(c.listed)->source, c.source);
        EXPECT_EQ(item(c.listed)->toolTip().toStdString(), c.toolTip);
        EXPECT_EQ(_Window->currentShareListSource(), c.source);
    }

    // Futures of another group, and a filler of a kind that is not shown, leave the list alone.
    filter("Kontrakty", "Akcje", "shar");
    _Window->updateFuturesListWidget(nullptr);
    EXPECT_EQ(item("PANEL FW20"), nullptr);
    filter("ETF");
    _Window->updateEtfListWidget(nullptr);
    const std::vector<std::string> etfs = names();
    _Window->updateShareListWidget(table({{"SHOULD NOT", "SN"}}), true);
    _Window->updateIndicesListWidget(table({{"SHOULD NOT"}}));
    EXPECT_EQ(names(), etfs);
}

TEST_F(InstrumentPanel, ARebuildKeepsTheCurrentItemByTextWithoutASelectionChange)
{
    filter("Akcje");
    _Window->updateShareListWidget(table({{"ALFA", "ALF"}, {"BETA", "BET"}, {"GAMMA", "GAM"}}));
    // The page's set-up loads the list's instrument for its volume, indicator and quotation
    // switches too: count from here.
    const int atStart = static_cast<int>(_Window->selections.size());
    _Window->sharesListWidget->setCurrentRow(1);
    const int before = static_cast<int>(_Window->selections.size());
    EXPECT_EQ(before, atStart + 1);

    _Window->updateShareListWidget(table({{"GAMMA", "GAM"}, {"DELTA", "DEL"}, {"beta", "BET"}}));
    EXPECT_EQ(names(), (std::vector<std::string>{"GAMMA", "DELTA", "beta"}));
    // Found again whatever the letter case; no new selection is reported.
    EXPECT_EQ(current(), "beta");
    EXPECT_EQ(static_cast<int>(_Window->selections.size()), before);

    _Window->updateShareListWidget(table({{"OMEGA", "OMG"}}));
    EXPECT_EQ(current(), "<none>");
    EXPECT_EQ(static_cast<int>(_Window->selections.size()), before);
}

TEST_F(InstrumentPanel, MarksGiveColoursAndPicturesThePortfolioFirst)
{
    ScopedCurrentDir images(std::string(DZ_TEST_SOURCE_DIR) + "/../resources");
    filter("Akcje");
    _Window->updateShareListWidget(table({{"ALFA"}, {"BETA"}, {"GAMMA"}, {"DELTA"}}));
    _Window->markPortfolioItems(table({{"alfa"}, {"BETA"}, {"NOT LISTED"}}));
    _Window->markSetItems("#watch", table({{"BETA"}, {"GAMMA"}}));

    const QImage portfolio = QIcon("data/images/portfolio_icon.png").pixmap(16, 16).toImage();
    const QImage watch = QIcon("data/images/watchlist_icon.png").pixmap(16, 16).toImage();
    const QImage set = QIcon("data/images/set_icon.png").pixmap(16, 16).toImage();
    ASSERT_FALSE(portfolio.isNull());
    struct Case {
        const char* name;
        int marks;
        QColor background;
        const QImage* icon;
    };
    const Case marked[] = {
        {"ALFA", 1, QColor(200, 255, 200), &portfolio},
        {"BETA", 1 | 4, QColor(200, 255, 200), &portfolio},
        {"GAMMA", 4, QColor(200, 230, 255), &watch},
        {"DELTA", 0, QColor(255, 255, 255), nullptr},
    };
    for (const Case& c : marked) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(item(c.name)->highlight, c.marks);
        EXPECT_EQ(item(c.name)->background().color(), c.background);
        if (c.icon)
            EXPECT_EQ(item(c.name)->icon().pixmap(16, 16).toImage(), *c.icon);
        else
            EXPECT_TRUE(item(c.name)->icon().isNull());
    }

    // Another set replaces the watch-list marks; the portfolio marks stay.
    _Window->markSetItems("user3", table({{"DELTA"}}));
    EXPECT_EQ(item("GAMMA")->highlight, 0);
    EXPECT_EQ(item("BETA")->highlight, 1);
    EXPECT_EQ(item("DELTA")->highlight, 2);
    EXPECT_EQ(item("DELTA")->background().color(), QColor(200, 230, 255));
    EXPECT_EQ(item("DELTA")->icon().pixmap(16, 16).toImage(), set);
    EXPECT_EQ(item("GAMMA")->background().color(), QColor(255, 255, 255));
}

TEST_F(InstrumentPanel, ARebuildMarksTheChosenPortfolioAndSetWhateverTheLetterCase)
{
    const std::string held = _Data->addInstrument("shrs", "ŻYWIEC ŁÓDŹ", "ZYL");
    _Data->addInstrument("shrs", "KAPPA MARK", "KPM");
    _Data->addInstrument("shrs", "ŚWIT MARK", "SWM");
    const std::string portfolio = _Database->addPortfolio("Znaczone", "user72");
    _Database->execute(__LINE__,
                       "INSERT INTO shares_in_portfolios (idPortfolio, idShare, amount, source) VALUES (?, ?, 10, 'shrs');",
                       {_Database->getPortfolioId(portfolio), held});
    const std::string set = _Database->createSet("Znaczony koszyk");
    _Database->addToSet(set, "KAPPA MARK", "KPM", "shrs", false);
    _Database->addToSet(set, "ŚWIT MARK", "SWM", "shrs", false);
    for (auto* combo : {_Window->taMarkPortfolioComboBox, _Window->taMarkSetComboBox}) {
        combo->blockSignals(true);
        const std::string& data = combo == _Window->taMarkPortfolioComboBox ? portfolio : set;
        combo->addItem("chosen", QString::fromStdString(data));
        combo->setCurrentIndex(combo->count() - 1);
        combo->blockSignals(false);
    }
    filter("Akcje");

    _Window->updateShareListWidget(table({{"żywiec łódź"}, {"kappa mark"}, {"Kappa Mark"}, {"świt MARK"},
                                          {"ŻYWIEC"}, {"KAPPA MAR"}, {"OTHER"}}),
                                   true);

    // Each marked name marks its first item only; a name that is only part of one is no member.
    const std::pair<int, int> highlights[] = {{0, 1}, {1, 2}, {2, 0}, {3, 2}, {4, 0}, {5, 0}, {6, 0}};
    for (const auto& h : highlights)
        EXPECT_EQ(static_cast<ShareListWidgetItem*>(_Window->sharesListWidget->item(h.first))->highlight, h.second)
            << h.first;
    EXPECT_EQ(_Window->sharesListWidget->item(0)->toolTip(), QString::fromUtf8("żywiec łódź ()"));
    _Database->removePortfolio(portfolio);
    _Database->deleteSet(set);
}

// A buy into one portfolio while another, empty one is chosen to mark leaves the list unmarked;
// a change of the chosen one shows at once.
TEST_F(InstrumentPanel, MarksFollowOnlyTheChosenPortfolioWhenAnotherChanges)
{
    const std::string held = _Data->addInstrument("shrs", "MARK HELD", "MKH");
    _Data->addInstrument("shrs", "MARK OTHER", "MKO");
    const std::string chosen = _Database->addPortfolio("Znaczony pusty", "");
    const std::string other = _Database->addPortfolio("Inny portfel", "");
    ASSERT_FALSE(chosen.empty());
    ASSERT_FALSE(other.empty());
    QComboBox* marks = _Window->taMarkPortfolioComboBox;
    marks->blockSignals(true);
    marks->addItem("Znaczony pusty", QString::fromStdString(chosen));
    marks->setCurrentIndex(marks->count() - 1);
    marks->blockSignals(false);
    filter("Akcje");
    _Window->updateShareListWidget(table({{"MARK HELD"}, {"MARK OTHER"}}), true);

    const auto hold = [this, &held](const std::string& portfolio) {
        _Database->execute(__LINE__,
                           "INSERT INTO shares_in_portfolios (idPortfolio, idShare, amount, source) "
                           "VALUES (?, ?, 10, 'shrs');",
                           {_Database->getPortfolioId(portfolio), held});
        Vuz::Engine::instance()->postEvent(Vuz::makeMessage<EvtPortfolioContentChanged>(portfolio));
        Vuz::Engine::instance()->processMessages();
    };
    hold(other);
    EXPECT_EQ(item("MARK HELD")->highlight, 0) << "held only by a portfolio not chosen to mark";
    EXPECT_EQ(item("MARK HELD")->background().color(), QColor(255, 255, 255));
    hold(chosen);
    EXPECT_EQ(item("MARK HELD")->highlight, 1);
    EXPECT_EQ(item("MARK HELD")->background().color(), QColor(200, 255, 200));
    EXPECT_EQ(item("MARK OTHER")->highlight, 0);
    _Database->removePortfolio(chosen);
    _Database->removePortfolio(other);
}

// With set A chosen to mark, a change of set B leaves the marks on A's members; a change of A
// shows at once, and so does a member of A joining the watch list (its picture turns), while the
// watch list's other members stay unmarked.
TEST_F(InstrumentPanel, SetMarksFollowOnlyTheChosenSetWhenAnotherChanges)
{
    _Data->addInstrument("shrs", "SET MARK A", "SMA");
    _Data->addInstrument("shrs", "SET MARK B", "SMB");
    _Data->addInstrument("shrs", "SET MARK NEW", "SMN");
    _Data->addInstrument("shrs", "SET MARK WATCHED", "SMW");
    const std::string chosen = _Database->createSet("Znaczony A");
    const std::string other = _Database->createSet("Inny B");
    ASSERT_FALSE(chosen.empty());
    ASSERT_FALSE(other.empty());
    _Database->addToSet(chosen, "SET MARK A", "SMA", "shrs", false);
    _Database->addToSet(other, "SET MARK B", "SMB", "shrs", false);
    QComboBox* marks = _Window->taMarkSetComboBox;
    marks->blockSignals(true);
    marks->addItem("Znaczony A", QString::fromStdString(chosen));
    marks->setCurrentIndex(marks->count() - 1);
    marks->blockSignals(false);
    filter("Akcje");
    _Window->updateShareListWidget(
        table({{"SET MARK A"}, {"SET MARK B"}, {"SET MARK NEW"}, {"SET MARK WATCHED"}}), true);
    const auto deliver = [] {
        for (int pass = 0; pass < 3; ++pass)
            Vuz::Engine::instance()->processMessages();
    };
    const auto highlights = [this] {
        return std::vector<int>{item("SET MARK A")->highlight, item("SET MARK B")->highlight,
                                item("SET MARK NEW")->highlight, item("SET MARK WATCHED")->highlight};
    };
    ASSERT_EQ(highlights(), (std::vector<int>{2, 0, 0, 0}));

    _Database->addToSet(other, "SET MARK NEW", "SMN", "shrs", true);
    deliver();
    EXPECT_EQ(highlights(), (std::vector<int>{2, 0, 0, 0})) << "a change of a set not chosen to mark";
    EXPECT_EQ(item("SET MARK B")->background().color(), QColor(255, 255, 255));
    EXPECT_EQ(item("SET MARK A")->background().color(), QColor(200, 230, 255));

    _Database->addToSet(chosen, "SET MARK NEW", "SMN", "shrs", true);
    deliver();
    EXPECT_EQ(highlights(), (std::vector<int>{2, 0, 2, 0}));

    _Database->addToWatchList("SET MARK WATCHED", "SMW", "shrs");
    _Database->addToWatchList("SET MARK A", "SMA", "shrs");
    deliver();
    EXPECT_EQ(highlights(), (std::vector<int>{4, 0, 2, 0}));

    _Database->removeFromWatchList("SET MARK WATCHED", "SMW", "shrs");
    _Database->removeFromWatchList("SET MARK A", "SMA", "shrs");
    deliver();
    _Database->deleteSet(chosen);
    _Database->deleteSet(other);
}

TEST_F(InstrumentPanel, APortfolioChangeRebuildsTheListOnlyWhileThatPortfolioIsShown)
{
    // The database gives the id: one written here may already belong to a portfolio of the
    // program's database that an earlier test left.
    const std::string portfolio = _Database->addPortfolio("Panel", "");
    ASSERT_FALSE(portfolio.empty());
    filter("Portfele", "Panel", portfolio.c_str());
    _Window->sharesListWidget->clear();
    _Window->updateShareListWidget(nullptr); // not the shown kind: nothing
    _Window->sharesListWidget->addItem(new ShareListWidgetItem("LEFT OVER", "LO", "shrs"));

    const auto changed = [](const std::string& name) {
        Vuz::Engine::instance()->postEvent(Vuz::makeMessage<EvtPortfolioContentChanged>(name));
        Vuz::Engine::instance()->processMessages();
    };
    // An id the database never gives.
    changed("user-inny");
    EXPECT_EQ(names(), (std::vector<std::string>{"LEFT OVER"}));
    changed(portfolio);
    EXPECT_EQ(names(), (std::vector<std::string>{}));
    EXPECT_EQ(_Window->currentShareListSource(), "");
    _Database->removePortfolio(portfolio);
}

TEST_F(InstrumentPanel, SelectingAnInstrumentSwitchesFilterListAndPage)
{
    _Data->addInstrument("shrs", "JUMP SHARE", "JSH");
    _Data->addInstrument("shrs", "JUMP OLD", "JOL", true);
    _Data->addInstrument("ncon", "JUMP NC", "JNC");
    _Data->addInstrument("inds", "JUMP INDEX");
    _Data->addInstrument("etf", "JUMP ETF");
    _Data->addInstrument("futr", "JUMP FW20");
    _Data->addInstrument("futr", "JUMP OLD FW20", "", true);
    _Window->optionsTabWidget->setCurrentWidget(_Window->optionsWelcomeTab);

    struct Case {
        const char* name;
        const char* ticker;
        const char* source;
        const char* filter;
        const char* subfilter;
        bool subfilterShown;
        const char* selected;
    };
    const Case cases[] = {
        {"JUMP SHARE", "JSH", "shrs", "Akcje", "Notowane", true, "JUMP SHARE"},
        {"JUMP OLD", "JOL", "shrs", "Akcje", "Archiwalne", true, "JUMP OLD"},
        {"jump nc", "JNC", "ncon", "NewConnect", "Notowane", true, "JUMP NC"},
        {"JUMP INDEX", "", "inds", "Indeksy", "", false, "JUMP INDEX"},
        {"JUMP ETF", "", "etf", "ETF", "", false, "JUMP ETF"},
        {"JUMP OLD FW20", "", "futr", "Kontrakty", "Archiwalne", true, "JUMP OLD FW20"},
        {"JUMP FW20", "", "futr", "Kontrakty", "Notowane", true, "JUMP FW20"},
    };
    std::shared_ptr<Workspace> workspace = Workspace::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = static_cast<int>(_Window->selections.size());
        _Window->optionsTabWidget->setCurrentWidget(_Window->optionsWelcomeTab);
        _Window->selectShareListItem(c.name, c.ticker, c.source);
        EXPECT_EQ(_Window->shareListFilterComboBox->currentText().toStdString(), c.filter);
        if (c.subfilterShown)
            EXPECT_EQ(_Window->shareListSubfilterComboBox->currentText().toStdString(), c.subfilter);
        EXPECT_EQ(_Window->shareListSubfilterComboBox->isHidden(), !c.subfilterShown);
        EXPECT_EQ(current(), c.selected);
        EXPECT_EQ(static_cast<int>(_Window->selections.size()), before + 1);
        EXPECT_EQ(workspace->getParam<std::string>("ta_selected_stock"), c.selected);
        EXPECT_EQ(workspace->getParam<std::string>("ta_selected_filter"), c.filter);
        EXPECT_EQ(_Window->optionsTabWidget->currentWidget(), _Window->optionsTaTab);
    }

    QComboBox* groups = _Window->shareListSubfilterComboBox;
    ASSERT_EQ(groups->count(), 6);
    EXPECT_EQ(groups->itemData(2, Qt::AccessibleDescriptionRole).toString(), "separator");
    const std::pair<const char*, const char*> futuresGroups[] = {{"Indeksy", "indx"}, {"Akcje", "shar"}, {"Waluty", "curn"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(groups->itemText(3 + i).toStdString(), futuresGroups[i].first);
        EXPECT_EQ(groups->itemData(3 + i).toString().toStdString(), futuresGroups[i].second);
    }

    // A name not in the list: the list shows the new filter, the page switches all the same.
    _Window->optionsTabWidget->setCurrentWidget(_Window->optionsWelcomeTab);
    _Window->selectShareListItem("NO SUCH ETF", "", "etf");
    EXPECT_EQ(_Window->shareListFilterComboBox->currentText().toStdString(), "ETF");
    EXPECT_EQ(_Window->optionsTabWidget->currentWidget(), _Window->optionsTaTab);
}

// ----- Loading the selection into the charts -----

class ChartLoading : public InstrumentPanel
{
protected:
    void SetUp() override
    {
        InstrumentPanel::SetUp();
        _Window->passSelections = true;
        // The test program's database is shared by its tests: the share is written once.
        static const bool written = [this] {
            _Data->addBars("shrs", _Data->addInstrument("shrs", "LOAD SHARE", "LSH"), "2013-01-02", 60);
            return true;
        }();
        (void)written;
        filter("Akcje", "Notowane");
        _Window->updateShareListWidget(nullptr);
    }
};

TEST_F(ChartLoading, OfflineASelectionLoadsTheEightChartsFromTheDatabase)
{
    _Options->set("offline_mode", "1");
    _Window->intervalDPushButton->setChecked(true);
    _Window->priceChartScrollBar->setMaximum(100);
    _Window->priceChartScrollBar->setValue(40);
    _Window->sharesListWidget->setCurrentItem(item("LOAD SHARE"));

    EXPECT_EQ(_Window->shareTaChart->getStockName(), "LOAD SHARE");
    EXPECT_EQ(_Window->shareTaChart->getStockTicker(), "LSH");
    EXPECT_EQ(_Window->shareTaChart->getQuotationCount(), 60);
    EXPECT_EQ(_Window->priceChartScrollBar->value(), 0);
    EXPECT_EQ(_Window->shareTaTabWidget->tabText(_Window->shareTaTabWidget->currentIndex()).toStdString(),
              "LOAD SHARE [Dzień]");
    EXPECT_EQ(Workspace::instance()->getParam<std::string>("ta_selected_stock"), "LOAD SHARE");
}

TEST_F(ChartLoading, OnlineTheChartsWaitForTheDownload)
{
    _Options->set("offline_mode", "0");
    _Window->shareTaTabWidget->setTabText(0, "before");
    _Window->sharesListWidget->setCurrentItem(item("LOAD SHARE"));
    EXPECT_EQ(_Window->shareTaChart->getStockName(), "");
    EXPECT_EQ(_Window->shareTaTabWidget->tabText(0).toStdString(), "before");
    // Without the download the charts load as the selection asks.
    _Window->shareListSelectionChanged(false);
    EXPECT_EQ(_Window->shareTaChart->getStockName(), "LOAD SHARE");
}

TEST_F(ChartLoading, AnIndexInAPortfolioViewLoadsNothingButTheRestRuns)
{
    _Options->set("offline_mode", "1");
    filter("Portfele", "x", "user5");
    _Window->sharesListWidget->clear();
    _Window->sharesListWidget->addItem(new ShareListWidgetItem("LOAD SHARE", "", "inds"));
    _Window->shareTaTabWidget->setTabText(0, "before");
    _Window->sharesListWidget->setCurrentRow(0);
    EXPECT_EQ(_Window->shareTaChart->getStockName(), "");
    EXPECT_EQ(_Window->shareTaTabWidget->tabText(0).toStdString(), "before");
    EXPECT_EQ(Workspace::instance()->getParam<std::string>("ta_selected_stock"), "LOAD SHARE");
}

TEST_F(ChartLoading, TabLabelsByInterval)
{
    const std::pair<QPushButton*, const char*> cases[] = {
        {_Window->intervalDPushButton, "ABC [Dzień]"},
        {_Window->intervalWPushButton, "ABC [Tydzień]"},
        {_Window->intervalMnPushButton, "ABC [Miesiąc]"},
        {nullptr, ""},
    };
    for (const auto& c : cases) {
        for (QPushButton* button : {_Window->intervalDPushButton, _Window->intervalWPushButton, _Window->intervalMnPushButton}) {
            // Exclusive buttons cannot all be unchecked otherwise.
            button->setAutoExclusive(false);
            button->setChecked(button == c.first);
        }
        _Window->setStockTabLabel(0, "ABC");
        EXPECT_EQ(_Window->shareTaTabWidget->tabText(0), QString::fromUtf8(c.second));
    }
}

TEST_F(ChartLoading, RangeInBarsForEveryButtonAndInterval)
{
    struct Case {
        QPushButton* button;
        int day, week, month;
    };
    PageWindow& w = *_Window;
    const Case cases[] = {
        {w.w4PushButton, 20, 4, 1},     {w.m3PushButton, 65, 13, 3},     {w.m6PushButton, 130, 26, 6},
        {w.y1PushButton, 260, 52, 12},  {w.y2PushButton, 520, 104, 24},  {w.y3PushButton, 780, 156, 36},
        {w.y5PushButton, 1300, 260, 60}, {w.aPushButton, -1, -1, -1},    {nullptr, 20, 20, 20},
    };
    const std::vector<QPushButton*> all = {w.w4PushButton, w.m3PushButton, w.m6PushButton, w.y1PushButton, w.y2PushButton,
                                           w.y3PushButton, w.y5PushButton, w.aPushButton, w.uPushButton};
    const auto checkOnly = [&](QPushButton* checked) {
        for (QPushButton* button : all) {
            button->blockSignals(true);
            button->setCheckable(true);
            button->setAutoExclusive(false);
            button->setChecked(button == checked);
            button->blockSignals(false);
        }
    };
    for (const Case& c : cases) {
        checkOnly(c.button);
        EXPECT_EQ(w.xAxisRangeInBars(-1), c.day);
        EXPECT_EQ(w.xAxisRangeInBars(-2), c.week);
        EXPECT_EQ(w.xAxisRangeInBars(-3), c.month);
        // Another interval skips the buttons.
        EXPECT_EQ(w.xAxisRangeInBars(5), 20);
    }
    EXPECT_EQ(w.aPushButton->text().toStdString(), "C");
    checkOnly(w.uPushButton);
    const std::pair<const char*, int> widths[] = {{"37", 37}, {"abc", 20}, {"", 20}, {"-5", 20}};
    for (const auto& width : widths) {
        w.userScaleWidthLineEdit->setText(width.first);
        EXPECT_EQ(w.xAxisRangeInBars(-2), width.second) << width.first;
    }
}

TEST_F(ChartLoading, ACursorMoveOnOneChartMovesEveryOther)
{
    _Options->set("offline_mode", "1");
    _Window->sharesListWidget->setCurrentItem(item("LOAD SHARE"));
    // The first move brings each chart onto the price chart's bars, the next one moves the cursors.
    _Window->shareIndicatorsChart3->notify(3, 12.5);
    _Window->shareIndicatorsChart3->notify(17, 12.5);
    EXPECT_DOUBLE_EQ(_Window->shareTaChart->cursorMarker()->xValue(), 17);
    EXPECT_DOUBLE_EQ(_Window->shareVolumeChart->cursorMarker()->xValue(), 17);
    for (Charts::IndicatorChart* chart : {_Window->shareIndicatorsChart1, _Window->shareIndicatorsChart2,
                                          _Window->shareIndicatorsChart4, _Window->shareIndicatorsChart5,
                                          _Window->shareIndicatorsChart6})
        EXPECT_DOUBLE_EQ(chart->cursorMarker()->xValue(), 17);
}

} // namespace

namespace {

TEST_F(ChartLoading, RightAxesTakeTheWidestExtent)
{
    QwtPlot narrow;
    QwtPlot wide;
    for (QwtPlot* plot : {&narrow, &wide})
        plot->enableAxis(QwtPlot::yRight);
    narrow.setAxisScale(QwtPlot::yRight, 0, 5);
    wide.setAxisScale(QwtPlot::yRight, 0, 123456789);
    for (QwtPlot* plot : {&narrow, &wide})
        plot->updateAxes();
    // The extents the axes need on their own, measured before the alignment.
    const double narrowExtent = narrow.axisWidget(QwtPlot::yRight)->scaleDraw()->extent(narrow.axisWidget(QwtPlot::yRight)->font());
    const double wideExtent = wide.axisWidget(QwtPlot::yRight)->scaleDraw()->extent(wide.axisWidget(QwtPlot::yRight)->font());
    ASSERT_LT(narrowExtent, wideExtent);

    narrow.axisWidget(QwtPlot::yRight)->scaleDraw()->setMinimumExtent(500);
    _Window->alignChartAxisExtents({&narrow, &wide});
    EXPECT_DOUBLE_EQ(narrow.axisWidget(QwtPlot::yRight)->scaleDraw()->minimumExtent(), wideExtent);
    EXPECT_DOUBLE_EQ(wide.axisWidget(QwtPlot::yRight)->scaleDraw()->minimumExtent(), wideExtent);
}

} // namespace
