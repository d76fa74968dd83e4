#include "BossaPageFixture.h"

#include "broker/BossaAccount.h"
#include "platform/gui/ProgramFont.h"
#include "model/PortfolioOperation.h"
#include "view/CannotConnectToBossaNolOverlay.h"
#include "view/dialogs/UpdateStocksListDialog.h"
#include "view/menutabs/BossaQuotationsTab.h"
#include "view/widgets/PortfolioTableView.h"
#include "vuz/events/ChangeEvents.h"
#include "vuz/events/NameEvents.h"

#include "support/MessageBoxRecorder.h"
#include "../support/Screenshot.h"
#include "../support/TextInk.h"

#include <QApplication>
#include <QIcon>

#include <algorithm>
#include <cstdlib>
#include <set>

#include <boost/date_time/gregorian/gregorian.hpp>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(20, 20).toImage();
}

QImage fileIcon(const char* file)
{
    return iconImage(QIcon(QString("data/images/") + file));
}

std::vector<std::string> listTexts(const QListWidget* list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list->count(); ++i)
        texts.push_back(list->item(i)->text().toStdString());
    return texts;
}

std::vector<std::string> stockNames(const DataTablePtr& table)
{
    std::vector<std::string> names;
    for (int i = 0; i < int(table->size()); ++i)
        names.push_back((*table->row(i))["name"] + "/" + (*table->row(i))["source"]);
    return names;
}

// One account record of the library: its number and its fund texts, name and value.
struct AccountData
{
    std::string number;
    std::vector<std::pair<std::string, std::string>> funds;
};

// Hands the accounts to the library's account callback and waits until the page has them.
void injectAccounts(BrokerSimulator& simulator, const std::vector<AccountData>& accounts)
{
    std::vector<std::vector<Nol::FundsEntry>> funds(accounts.size());
    std::vector<Nol::AccountRecord> records(accounts.size());
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        for (const auto& fund : accounts[i].funds) {
            Nol::FundsEntry entry{};
            std::snprintf(entry.name, sizeof entry.name, "%s", fund.first.c_str());
            std::snprintf(entry.value, sizeof entry.value, "%s", fund.second.c_str());
            funds[i].push_back(entry);
        }
        std::snprintf(records[i].number, sizeof records[i].number, "%s", accounts[i].number.c_str());
        records[i].funds = funds[i].data();
        records[i].fundsCount = int(funds[i].size());
    }
    Nol::AccountList list{records.data(), int(records.size())};
    simulator.injectAccounts(&list);
    simulator.waitIdle();
    pumpGuiThread();
}

std::vector<std::string> chooserTexts(const QComboBox* chooser)
{
    std::vector<std::string> texts;
    for (int i = 0; i < chooser->count(); ++i)
        texts.push_back(chooser->itemText(i).toStdString());
    return texts;
}

class BossaTabTest : public BossaPageFixture
{
protected:
    // A holding of the portfolio, stored without telling anyone.
    void hold(const std::string& portfolio, const char* name, const char* ticker, int amount, bool publish = false)
    {
        auto op = std::make_shared<PortfolioOperation>(PortfolioOperation::Buy, portfolio, name, ticker, 10.0f, amount, 0.0f, "",
                                                       boost::gregorian::date(2013, 5, 6), "shrs");
        ASSERT_FALSE(_Database->addPortfolioOperation(op, publish).empty());
    }

    std::vector<std::string> shownPositions() const
    {
        std::vector<std::string> names;
        for (int row = 0; row < _Page.bossaPortfolioTableWidget->rowCount(); ++row)
            names.push_back(_Page.bossaPortfolioTableWidget->nameAt(row));
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(BossaTabTest, StartsWithTwoPagesCoveredByTheOverlay)
{
    build();
    QTabWidget* tabs = _Page.bossaTabWidget;
    ASSERT_EQ(2, tabs->count());
    EXPECT_EQ(_Page.bossaTab, tabs->widget(0));
    EXPECT_EQ("Bossa", tabs->tabText(0).toStdString());
    EXPECT_EQ(_Page.bossaQuotationsTab, tabs->widget(1));
    EXPECT_EQ("Notowania", tabs->tabText(1).toStdString());
    // The removed pages stay alive with their widgets.
    for (QWidget* removed : {static_cast<QWidget*>(_Page.bossaOrdersTab), static_cast<QWidget*>(_Page.bossaFastOrdersTab),
                             static_cast<QWidget*>(_Page.bossaOrdersStatusTab), static_cast<QWidget*>(_Page.bossaDazorezAutoTab),
                             static_cast<QWidget*>(_Page.newBossaStrategyTemplateTab)})
        EXPECT_EQ(-1, tabs->indexOf(removed));
    EXPECT_EQ(18, _Page.fastOrdersTableWidget->columnCount());
    EXPECT_TRUE(_Page.testOrderCheckBox->isHidden());

    EXPECT_EQ("", _Window->tabText(1).toStdString());
    EXPECT_EQ(QIcon("data/images/bossa_tab_icon.png").pixmap(40, 16).toImage(), _Window->tabIcon(1).pixmap(40, 16).toImage());
    EXPECT_FALSE(_Window->tabIcon(1).isNull());

    CannotConnectToBossaNolOverlay* overlay = _Tab->cannotConnectOverlay();
    ASSERT_NE(nullptr, overlay);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(_Tab->rect(), overlay->geometry());
    EXPECT_EQ(_Tab->children().last(), overlay) << "raised above the pages";
    EXPECT_EQ(QString::fromUtf8("Połącz Dazorez z Bossa Nol 3"), overlay->label->text());
    EXPECT_EQ(QString::fromUtf8("1) Włącz Bossa Nol 3"), overlay->label_2->text());
    EXPECT_EQ(QString::fromUtf8("2) Sprawdź czy jest włączona obsługa Bossa Api"), overlay->label_3->text());
    EXPECT_EQ(QString::fromUtf8("(w menu \"Narzędzia\" w Bossa Nol 3 zaznacz opcję bossaApi)"), overlay->label_4->text());
    EXPECT_EQ(QString::fromUtf8("3) Naciśnij przycisk \"Połącz\""), overlay->label_5->text());
    EXPECT_EQ(QString::fromUtf8("Połącz »"), overlay->connectPushButton->text());
    EXPECT_EQ(QString::fromUtf8("Włącz Nol 3"), overlay->windowTitle());
    EXPECT_EQ(QSize(480, 100), overlay->connectToNolIconLabel->pixmap()->size());
    EXPECT_EQ(fileIcon("connection_error_icon.png"), iconImage(_Page.nol3ConnectionStatusPushButton->icon()));
    saveScreenshot(*_Window, "BossaTab-beforeConnecting");
}

TEST_F(BossaTabTest, OverlayFollowsTheSizeOfThePage)
{
    build();
    _Window->resize(900, 600);
    pumpGuiThread();
    EXPECT_EQ(QRect(QPoint(0, 0), _Tab->size()), _Tab->cannotConnectOverlay()->geometry());
    _Window->resize(1400, 1000);
    pumpGuiThread();
    EXPECT_EQ(QRect(QPoint(0, 0), _Tab->size()), _Tab->cannotConnectOverlay()->geometry());
}

TEST_F(BossaTabTest, ConnectingClosesTheOverlayForGoodAndHandsTheListToTheFilter)
{
    _Database->setBossaUpdateStocksList({std::make_shared<Stock>("", "MAKLER ALFA", "MKA", "shrs"), std::make_shared<Stock>("", "MAKLER BETA", "MKB", "shrs")});
    build();
    connectToBroker();
    EXPECT_FALSE(_Tab->cannotConnectOverlay()->isVisible());
    EXPECT_EQ(fileIcon("connected_icon.png"), iconImage(_Page.nol3ConnectionStatusPushButton->icon()));
    const std::string filter = _Simulator.filterText();
    EXPECT_NE(std::string::npos, filter.find("MAKLER ALFA")) << filter;
    EXPECT_NE(std::string::npos, filter.find("MAKLER BETA")) << filter;
    EXPECT_EQ(std::string::npos, filter.find("MAKLER GAMMA")) << filter;
    // Nothing brings it back.
    _Window->resize(1000, 700);
    pumpGuiThread();
    EXPECT_FALSE(_Tab->cannotConnectOverlay()->isVisible());
    _Page.bossaTabWidget->setCurrentIndex(1);
    _Page.bossaTabWidget->setCurrentIndex(0);
    EXPECT_FALSE(_Tab->cannotConnectOverlay()->isVisible());
}

TEST_F(BossaTabTest, FailedConnectionTellsTheLibrarysErrorAndKeepsTheOverlay)
{
    _Simulator.setResult("Initialize", -7);
    _Simulator.setDesc(-7, "Brak po\xB3\xB9" "czenia z NOL3");
    build();
    ScopedMessageBoxRecorder boxes;
    connectToBroker();
    ASSERT_EQ(1u, boxes->boxes().size());
    const SystemMessageBoxContent box = boxes->boxes().front();
    EXPECT_EQ("Błąd połączenia", box.title);
    EXPECT_EQ("Nie udało się podłączyć do Bossa NOL3.\nBiblioteka Bossa NOL3 nie może rozpocząć pracy.\n\n"
              "Opis błędu: Initialization error (#-7): Brak połączenia z NOL3",
              box.text);
    EXPECT_EQ(SystemMessageBoxContent::Icon::Error, box.icon);
    EXPECT_EQ(SystemMessageBoxContent::Buttons::Ok, box.buttons);
    EXPECT_TRUE(_Tab->cannotConnectOverlay()->isVisible());
    EXPECT_EQ(fileIcon("connection_error_icon.png"), iconImage(_Page.nol3ConnectionStatusPushButton->icon()));

    // A later success closes it.
    _Simulator.setResult("Initialize", 0);
    connectToBroker();
    EXPECT_EQ(1u, boxes->boxes().size());
    EXPECT_FALSE(_Tab->cannotConnectOverlay()->isVisible());
}

TEST_F(BossaTabTest, StatusTextsAreShownNewestFirst)
{
    build();
    connectToBroker();
    _Simulator.injectStatus("10:00:01 Sesja: faza notowa\xF1 ci\xB9g\xB3ych.");
    _Simulator.injectStatus("10:00:02 Serwer pracuje.");
    _Simulator.waitIdle();
    pumpGuiThread();
    EXPECT_EQ((std::vector<std::string>{"10:00:02 Serwer pracuje.", "10:00:01 Sesja: faza notowań ciągłych.",
                                        "Dazorez nawiązał poprawnie połączenie z NOL3."}),
              listTexts(_Page.nol3MessagesListWidget));
}

TEST_F(BossaTabTest, SharesAccountsEnterTheChooserWithTheirFunds)
{
    build();
    connectToBroker();
    injectAccounts(_Simulator, {{"00-55-0000000601", {{"Cash", "100"}, {"CashBlocked", "25.5"}, {"SecValueSum", "0"}, {"PortfolioValue", "125.5"}}},
                                {"00-22-0000000601", {{"Cash", "7"}}}});
    EXPECT_EQ((std::vector<std::string>{"Akcje - 00-55-0000000601"}), chooserTexts(_Page.accountComboBox));
    EXPECT_EQ("00-55-0000000601", _Page.accountComboBox->itemData(0).toString().toStdString());
    EXPECT_EQ("100.00", _Page.bossaAccountCashLabel->text().toStdString());
    EXPECT_EQ("25.50", _Page.bossaAccountCashBlockedLabel->text().toStdString());
    EXPECT_EQ("0.00", _Page.bossaAccountValueWorthLabel->text().toStdString());
    EXPECT_EQ("125.50", _Page.bossaAccountPortfolioWorthLabel->text().toStdString());
    _Page.bossaTabWidget->setCurrentIndex(0);
    pumpGuiThread();
    saveScreenshot(*_Window, "BossaTab-afterConnecting");

    // The same account again adds nothing; a new one goes on top, current, and a fund it lacks shows as 0.
    injectAccounts(_Simulator, {{"00-55-0000000601", {{"Cash", "100"}}},
                                {"00-55-0000000602", {{"Cash", "1234.5"}, {"SecValueSum", "10"}, {"PortfolioValue", "1244.5"}}}});
    EXPECT_EQ((std::vector<std::string>{"Akcje - 00-55-0000000602", "Akcje - 00-55-0000000601"}), chooserTexts(_Page.accountComboBox));
    EXPECT_EQ(0, _Page.accountComboBox->currentIndex());
    // A point, no grouping: 1234.5 is shown as 1234.50.
    EXPECT_EQ("1234.50", _Page.bossaAccountCashLabel->text().toStdString());
    EXPECT_EQ("0.00", _Page.bossaAccountCashBlockedLabel->text().toStdString());
    EXPECT_EQ("1244.50", _Page.bossaAccountPortfolioWorthLabel->text().toStdString());
}

// The funds' captions are bare labels in a column: the accent of "Środki" stands whole, and each
// value stays on its caption's line.
TEST_F(BossaTabTest, TheFundCaptionsKeepTheAccentsOfTheirCapitals)
{
    const QString family = installProgramFontFamily();
    ASSERT_FALSE(family.isEmpty()) << "the Tahoma-compatible font of fonts-wine is not installed";
    const QFont previous = QApplication::font();
    QFont font(family);
    font.setPixelSize(11);
    QApplication::setFont(font);
    build();
    connectToBroker();
    injectAccounts(_Simulator, {{"00-55-0000000601", {{"Cash", "100"}, {"PortfolioValue", "100"}}}});
    _Page.bossaTabWidget->setCurrentIndex(0);
    pumpGuiThread();
    const std::pair<QLabel*, QLabel*> rows[] = {{_Page.label_74, _Page.bossaAccountCashLabel},
                                                {_Page.label_75, _Page.bossaAccountCashBlockedLabel},
                                                {_Page.label_76, _Page.bossaAccountValueWorthLabel},
                                                {_Page.label_77, _Page.bossaAccountPortfolioWorthLabel}};
    for (const auto& row : rows) {
        QLabel* caption = row.first;
        SCOPED_TRACE(caption->text().toStdString());
        const QImage image = caption->grab().toImage();
        const QColor text = caption->palette().color(QPalette::WindowText);
        const QColor background = caption->palette().color(QPalette::Window);
        EXPECT_EQ(unclippedTextRows(caption->font(), caption->text(), text, background),
                  textInkIn(image, image.rect(), text, background).textRows);
        const int captionMiddle = caption->mapTo(_Tab, caption->rect().center()).y();
        const int valueMiddle = row.second->mapTo(_Tab, row.second->rect().center()).y();
        EXPECT_LE(std::abs(captionMiddle - valueMiddle), 1);
    }
    saveScreenshot(*_Window, "BossaTab-fundCaptions");
    QApplication::setFont(previous);
}

TEST_F(BossaTabTest, EmptyChooserLeavesTheSummaryAsItWas)
{
    build();
    _Tab->accountSelectionChanged();
    EXPECT_EQ("0.0", _Page.bossaAccountCashLabel->text().toStdString());
    EXPECT_EQ("0.0", _Page.bossaAccountPortfolioWorthLabel->text().toStdString());
}

TEST_F(BossaTabTest, OrderListFilterShowsTheSecurityChooserOnlyForChosenSecurities)
{
    build();
    _Page.activeOrdersFilterComboBox->setCurrentIndex(1);
    EXPECT_FALSE(_Page.activeOrdersFilterLabel->isHidden());
    EXPECT_FALSE(_Page.activeOrderSelectShareComboBox->isHidden());
    _Page.activeOrdersFilterComboBox->setCurrentIndex(0);
    EXPECT_TRUE(_Page.activeOrdersFilterLabel->isHidden());
    EXPECT_TRUE(_Page.activeOrderSelectShareComboBox->isHidden());
}

TEST_F(BossaTabTest, UpdateListButtonShowsTheDialogModalOverTheWindow)
{
    build();
    _Page.updateStocksListPushButton->click();
    UpdateStocksListDialog* dialog = _Tab->updateStocksListDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(_Window, dialog->parentWidget());
    dialog->hide();
}

TEST_F(BossaTabTest, FirstStartSeedsTheListOnceWithEverySetAndPortfolioInstrument)
{
    const std::string setName = _Database->createSet("Makler banki");
    _Database->addToSet(setName, "MAKLER BETA", "MKB", "shrs", false);
    _Database->addToSet(setName, "MAKLER ALFA", "MKA", "shrs", false);
    hold(_Database->addPortfolio("Makler portfel", ""), "MAKLER ALFA", "MKA", 10);
    hold("#bossa_shares", "MAKLER GAMMA", "MKG", 5);
    // Options without the key: a fresh settings file.
    TempDir first;
    createSettingsFile(first.path());
    auto fresh = std::make_shared<ApplicationOptions>(first.path() + "/data/settings.dat");
    fresh->set("broker_library", DZ_NOL_LIBRARY_PATH);
    _Options = fresh;
    ASSERT_FALSE(_Options->contains("is_bossa_upd_list_init"));
    build(false);
    // The database is the test program's: other tests' sets and portfolios are seeded too.
    const std::vector<std::string> seeded = stockNames(_Database->getBossaUpdateStocksList());
    for (const char* mine : {"MAKLER ALFA/shrs", "MAKLER BETA/shrs", "MAKLER GAMMA/shrs"})
        EXPECT_EQ(1, std::count(seeded.begin(), seeded.end(), mine)) << mine;
    EXPECT_EQ(seeded.size(), std::set<std::string>(seeded.begin(), seeded.end()).size()) << "each once";
    ApplicationOptions stored(first.path() + "/data/settings.dat");
    stored.load();
    EXPECT_EQ("1", stored.textOrEmpty("is_bossa_upd_list_init"));
}

TEST_F(BossaTabTest, LaterStartDoesNotSeedAgain)
{
    hold(_Database->addPortfolio("Makler portfel", ""), "MAKLER ALFA", "MKA", 10);
    ASSERT_TRUE(_Options->contains("is_bossa_upd_list_init"));
    build(false);
    EXPECT_TRUE(_Database->getBossaUpdateStocksList()->size() == 0);
}

TEST_F(BossaTabTest, PortfolioChangeAddsItsInstrumentsAndRenewsTheFilter)
{
    _Database->setBossaUpdateStocksList({std::make_shared<Stock>("", "MAKLER BETA", "MKB", "shrs")});
    build();
    connectToBroker();
    hold(_Database->addPortfolio("Makler portfel", ""), "MAKLER GAMMA", "MKG", 10, true);
    pumpGuiThread();
    EXPECT_EQ((std::vector<std::string>{"MAKLER BETA/shrs", "MAKLER GAMMA/shrs"}), stockNames(_Database->getBossaUpdateStocksList()));
    const std::string filter = _Simulator.filterText();
    EXPECT_NE(std::string::npos, filter.find("MAKLER GAMMA")) << filter;
    EXPECT_NE(std::string::npos, filter.find("MAKLER BETA")) << filter;
}

TEST_F(BossaTabTest, SetChangeAddsItsMembers)
{
    build();
    const std::string setName = _Database->createSet("Makler paliwa");
    _Database->addToSet(setName, "MAKLER GAMMA", "MKG", "shrs", true);
    pumpGuiThread();
    EXPECT_EQ((std::vector<std::string>{"MAKLER GAMMA/shrs"}), stockNames(_Database->getBossaUpdateStocksList()));
}

TEST_F(BossaTabTest, ShareQuotationBurstRefreshesSharesPositionsOnceAtTheTick)
{
    hold("#bossa_shares", "MAKLER ALFA", "MKA", 100);
    build();
    connectToBroker();
    injectAccounts(_Simulator, {{"00-55-0000000701", {{"Cash", "1"}}}});
    EXPECT_EQ((std::vector<std::string>{"MAKLER ALFA"}), shownPositions());

    hold("#bossa_shares", "MAKLER BETA", "MKB", 5);
    for (int i = 0; i < 5; ++i) {
        _Poster.postEvent(std::make_shared<EvtShareQuotationsChanged>());
        _Poster.postEvent(std::make_shared<EvtSingleShareQuotationChanged>("MAKLER BETA", "shrs"));
        pumpGuiThread();
    }
    EXPECT_EQ((std::vector<std::string>{"MAKLER ALFA"}), shownPositions()) << "not before the tick";
    _Tab->quotationsChangedTimeout();
    EXPECT_EQ((std::vector<std::string>{"MAKLER ALFA", "MAKLER BETA"}), shownPositions());
    // The burst is spent: the next tick reads nothing.
    hold("#bossa_shares", "MAKLER GAMMA", "MKG", 5);
    _Tab->quotationsChangedTimeout();
    EXPECT_EQ((std::vector<std::string>{"MAKLER ALFA", "MAKLER BETA"}), shownPositions());
    // A futures quotation leaves a shares account alone.
    _Poster.postEvent(std::make_shared<EvtFuturesQuotationsChanged>());
    pumpGuiThread();
    EXPECT_EQ((std::vector<std::string>{"MAKLER ALFA", "MAKLER BETA"}), shownPositions());
    // A change of the broker portfolio reloads at once.
    _Poster.postEvent(std::make_shared<EvtPortfolioContentChanged>("#bossa_shares"));
    pumpGuiThread();
    EXPECT_EQ((std::vector<std::string>{"MAKLER ALFA", "MAKLER BETA", "MAKLER GAMMA"}), shownPositions());
}

TEST_F(BossaTabTest, FuturesAccountRefreshesAtOnceOnFuturesQuotationsOnly)
{
    build();
    connectToBroker();
    injectAccounts(_Simulator, {{"00-55-0000000801", {{"Cash", "1"}}}});
    // The chooser shows shares accounts only; a futures account chosen there is looked up by its name.
    _Page.accountComboBox->insertItem(0, "Kontrakty - 00-22-0000000801", "00-22-0000000801");
    injectAccounts(_Simulator, {{"00-22-0000000801", {{"Cash", "2"}}}});
    _Page.accountComboBox->setCurrentIndex(0);
    EXPECT_TRUE(shownPositions().empty());

    auto op = std::make_shared<PortfolioOperation>(PortfolioOperation::Buy, "#bossa_futures", "FMAKLER", "", 2000.0f, 1, 0.0f, "",
                                                   boost::gregorian::date(2013, 5, 6), "futr");
    ASSERT_FALSE(_Database->addPortfolioOperation(op, false).empty());
    _Poster.postEvent(std::make_shared<EvtShareQuotationsChanged>());
    pumpGuiThread();
    _Tab->quotationsChangedTimeout();
    EXPECT_TRUE(shownPositions().empty()) << "share quotations leave a futures account alone";
    _Poster.postEvent(std::make_shared<EvtFuturesQuotationsChanged>());
    pumpGuiThread();
    EXPECT_EQ((std::vector<std::string>{"FMAKLER"}), shownPositions());

    // A change of the shares portfolio reloads too, and shows the futures portfolio again.
    hold("#bossa_shares", "MAKLER BETA", "MKB", 5, true);
    pumpGuiThread();
    EXPECT_EQ((std::vector<std::string>{"FMAKLER"}), shownPositions());
}

} // namespace
