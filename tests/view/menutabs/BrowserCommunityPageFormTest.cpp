// The forms of the browser page and of the community page, as the main window's form builds them
// before their page classes run.

#include "view/menutabs/BrowserTab.h"
#include "view/menutabs/CommunityTab.h"

#include "../support/FormCheck.h"
#include "../support/Screenshot.h"

#include "ui_BrowserPage.h"
#include "ui_CommunityPage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QStyle>
#include <QTest>

using namespace Dazorez;
using namespace Dazorez::Testing;
using namespace Dazorez::Testing::FormValues;

namespace {

struct Shortcut
{
    const char* name;
    const char* text;
    const char* toolTip; // null: none
};

struct ToolBoxPage
{
    const char* page;
    const char* holder; // the widget that holds the buttons' layout
    const char* itemText;
    int minimumHeight;
    std::vector<Shortcut> buttons;
};

const QString PortalTip = utf8("Strona główna portalu ");

const std::vector<ToolBoxPage>& toolBoxPages()
{
    static const std::vector<ToolBoxPage> pages = {
        {"dazorezPage", "dazorezPage", "Dazorez", 50,
         {{"dzHomePageToolButton", "Strona domowa", "Strona domowa programu Dazorez"},
          {"dzHelpToolButton", "Pomoc", "Centrum pomocy programu Dazorez"},
          {"dzManualToolButton", "Obsługa programu", "Nauka obsugi programu Dazorez"},
          {"dzEducationToolButton", "Edukacja", "Centrum edukacji o rynkach kapitałowych"},
          {"dzIndicatorsToolButton", "Wskaźniki", "Opis wskaźników które znajdują się w programie Dazorez"},
          {"dzForumToolButton", "Forum", "Forum użytkowników programu Dazorez"},
          {"dzSearchToolButton", "Wyszukiwarka", nullptr}}},
        {"brokerDealerPage", "scrollAreaWidgetContents_4", "Domy maklerskie", 35,
         {{"aliorBrokerToolButton", "Alior Bank S.A.", nullptr},
          {"amerBrokerToolButton", "Amer Brokers S.A.", nullptr},
          {"bphBrokerToolButton", "Bank BPH S.A.", nullptr},
          {"pekaoBrokerToolButton", "CDM Pekao S.A", nullptr},
          {"bossaBrokerToolButton", "DM Banku Ochrony\n środowiska S.A. ", nullptr},
          {"bzwbkBrokerToolButton", "DM BZ WBK S.A. ", nullptr},
          {"idmBrokerToolButton", "DM IDM S.A.", nullptr},
          {"eMaklerBrokerToolButton", "eMakler (mBank)", nullptr},
          {"ingBrokerToolButton", "ING Securities S.A. ", nullptr},
          {"kbcBrokerToolButton", "KBC Securities N.V.", nullptr},
          {"millenniumBrokerToolButton", "Millennium\nDom Maklerski S.A. ", nullptr},
          {"pkoBrokerToolButton", "PKO Bank Polski S.A. ", nullptr}}},
        {"stockExchangeHomePagePortalsPage", "stockExchangeHomePagePortalsPage", "Giełda", 50,
         {{"gpwHomePageToolButton", "GPW", "Strona główna Giełdy Papierwów Wartościowych w Warszawie"},
          {"newConnectHomePageToolButton", "NewConnect", "Strona główna rynku NewConnect"}}},
        {"stockExchangePortalsPage", "stockExchangePortalsPage", "Portale giełdowe", 50,
         {{"debiutyNcHomePageToolButton", "DebiutyNC.pl", nullptr},
          {"finwebHomePageToolButton", "Finweb.pl", nullptr},
          {"gpwInfoStrefaHomePageToolButton", "GPWInfoStrefa.pl", "Strona główna portalu GPWInfoStrefa.pl"},
          {"parkietHomePageToolButton", "Parkiet.com", "Strona główna portalu Parkiet.com"},
          {"stooqHomePageToolButton", "Stooq.pl", nullptr}}},
        {"bisnesPortalsPage", "bisnesPortalsPage", "Portale biznesowe", 50,
         {{"bankierHomePageToolButton", "Bankier.pl", "Strona główna portalu Bankier.pl"},
          {"biznesPapHomePageToolButton", "Biznes PAP", nullptr},
          {"moneyHomePageToolButton", "Money.pl", "Strona główna portalu Money.pl"},
          {"pbHomePageToolButton", "Puls Biznesu", nullptr}}},
    };
    return pages;
}

// A layout margin left to the style's default for a widget inside the page.
int defaultMargin(const QWidget& page, QStyle::PixelMetric metric)
{
    const QWidget* inside = page.findChild<QWidget*>("stockExchangePortalsPage");
    return page.style()->pixelMetric(metric, nullptr, inside);
}

std::vector<FormObject> browserObjects(const QWidget& page)
{
    const Settings navigation = {{"mouseTracking", true}, {"text", ""}};
    std::vector<FormObject> o = {
        {"optionsBrowserTab", "Dazorez::BrowserTab", "", {{"layout", "gridLayout_7"}, {"mouseTracking", true}}},
        {"gridLayout_7", "QGridLayout", "optionsBrowserTab", {{"margins", "0,3,3,0"}}},
        {"splitter_3", "QSplitter", "optionsBrowserTab", {{"cell", "0,0"}, {"orientation", int(Qt::Horizontal)}}},
        {"toolBox", "QToolBox", "splitter_3",
         {{"minimumSize", size(150, 0)}, {"maximumSize", size(140, Unlimited)}, {"mouseTracking", true}, {"currentIndex", 0}, {"count", 5}}},
        {"dazorezPage", "QWidget", "toolBox", {{"layout", "verticalLayout_2"}, {"mouseTracking", true}}},
        {"verticalLayout_2", "QVBoxLayout", "dazorezPage", {}},
        {"brokerDealerPage", "QWidget", "toolBox", {{"layout", "gridLayout_31"}, {"mouseTracking", false}}},
        {"gridLayout_31", "QGridLayout", "brokerDealerPage", {{"margins", NoMargins}}},
        {"scrollArea_3", "QScrollArea", "brokerDealerPage",
         {{"cell", "0,0"}, {"horizontalScrollBarPolicy", int(Qt::ScrollBarAlwaysOff)}, {"widgetResizable", true}}},
        {"scrollAreaWidgetContents_4", "QWidget", "scrollArea_3", {{"layout", "verticalLayout_5"}}},
        {"verticalLayout_5", "QVBoxLayout", "scrollAreaWidgetContents_4", {}},
        {"stockExchangeHomePagePortalsPage", "QWidget", "toolBox", {{"layout", "verticalLayout_3"}, {"mouseTracking", true}}},
        {"verticalLayout_3", "QVBoxLayout", "stockExchangeHomePagePortalsPage",
         {{"margins", QString("6,%1,6,%2")
                          .arg(defaultMargin(page, QStyle::PM_LayoutTopMargin))
                          .arg(defaultMargin(page, QStyle::PM_LayoutBottomMargin))}}},
        {"stockExchangePortalsPage", "QWidget", "toolBox", {{"layout", "verticalLayout_132"}, {"mouseTracking", false}}},
        {"verticalLayout_132", "QVBoxLayout", "stockExchangePortalsPage",
         {{"margins", QString("6,%1,6,%2")
                          .arg(defaultMargin(page, QStyle::PM_LayoutTopMargin))
                          .arg(defaultMargin(page, QStyle::PM_LayoutBottomMargin))}}},
        {"bisnesPortalsPage", "QWidget", "toolBox", {{"layout", "verticalLayout_131"}, {"mouseTracking", false}}},
        {"verticalLayout_131", "QVBoxLayout", "bisnesPortalsPage", {}},
        {"widget_4", "QWidget", "splitter_3", {{"layout", "gridLayout_6"}}},
        {"gridLayout_6", "QGridLayout", "widget_4", {{"vSpacing", 1}, {"margins", NoMargins}}},
        {"horizontalLayout", "QHBoxLayout", "widget_4", {{"cell", "0,0"}}},
        {"browserBackwardToolButton", "QToolButton", "widget_4", with(navigation, {{"index", 0}, {"toolTip", "Cofnij"}})},
        {"browserForwardToolButton", "QToolButton", "widget_4", with(navigation, {{"index", 1}, {"toolTip", utf8("Przejdź dalej")}})},
        {"browserRefreshToolButton", "QToolButton", "widget_4", with(navigation, {{"index", 2}, {"toolTip", utf8("Przeładuj stronę")}})},
        {"horizontalLayout_2", "QHBoxLayout", "widget_4", {{"cell", "0,1"}}},
        {"urlLineEdit", "QLineEdit", "widget_4", {{"index", 0}, {"text", ""}}},
        {"browserGoToolButton", "QToolButton", "widget_4",
         with(navigation, {{"index", 1}, {"toolTip", utf8("Przejdź do wybranej strony")}})},
        {"browserTabWidget", "BrowserTabWidget", "widget_4",
         {{"cell", "1,0,1,2"}, {"mouseTracking", false}, {"tabShape", int(QTabWidget::Rounded)}, {"elideMode", int(Qt::ElideRight)},
          {"documentMode", false}, {"tabsClosable", true}, {"movable", false}, {"currentIndex", 0}, {"tabs", "+"}}},
        {"addNewTab", "QWidget", "browserTabWidget", {{"tabText", "+"}}},
    };
    for (const ToolBoxPage& box : toolBoxPages()) {
        int index = 0;
        for (const Shortcut& button : box.buttons) {
            Settings settings = {{"index", index++},
                                 {"text", utf8(button.text)},
                                 {"toolTip", button.toolTip ? utf8(button.toolTip) : QString()},
                                 {"sizePolicy", policy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding)},
                                 {"minimumSize", size(0, box.minimumHeight)},
                                 {"maximumSize", size(Unlimited, 50)},
                                 {"mouseTracking", true}};
            o.push_back({button.name, "QToolButton", box.holder, settings});
        }
    }
    return o;
}

std::vector<FormObject> communityObjects()
{
    return {
        {"optionsCommunityTab", "Dazorez::CommunityTab", "", {{"layout", "gridLayout_36"}}},
        {"gridLayout_36", "QGridLayout", "optionsCommunityTab", {{"margins", NoMargins}, {"hSpacing", 0}, {"vSpacing", 0}}},
        {"communityTabs", "QTabWidget", "optionsCommunityTab",
         {{"cell", "0,0"}, {"tabPosition", int(QTabWidget::North)}, {"currentIndex", 0}, {"tabs", "Czat"}}},
        {"communityChatTab", "QWidget", "communityTabs", {{"layout", "verticalLayout_6"}, {"tabText", "Czat"}}},
        {"verticalLayout_6", "QVBoxLayout", "communityChatTab", {{"margins", NoMargins}, {"spacing", 0}}},
        {"chatLogInWidget", "QWidget", "communityChatTab", {{"index", 0}, {"layout", "gridLayout_37"}, {"visibleTo", true}}},
        {"gridLayout_37", "QGridLayout", "chatLogInWidget", {}},
        {"widget_13", "QWidget", "chatLogInWidget", {{"cell", "1,1"}, {"maximumSize", size(300, 150)}, {"layout", "verticalLayout_7"}}},
        {"verticalLayout_7", "QVBoxLayout", "widget_13", {}},
        {"label_10", "QLabel", "widget_13",
         {{"index", 0}, {"pointSize", 9}, {"bold", false}, {"weight", 50}, {"text", "Podaj nick (pseudonim):"}}},
        {"chatNickLineEdit", "QLineEdit", "widget_13", {{"index", 1}, {"minimumSize", size(200, 0)}, {"text", ""}}},
        {"chatLoginErrorLabel", "QLabel", "widget_13", {{"index", 2}, {"bold", true}, {"wordWrap", true}, {"text", "TextLabel"}}},
        {"connectChatPushButton", "QPushButton", "widget_13",
         {{"index", 3}, {"pointSize", 10}, {"bold", true}, {"weight", 75}, {"text", utf8("Dołącz do czata")}}},
        {"chatWidget", "QWidget", "communityChatTab", {{"index", 1}, {"layout", "gridLayout_38"}, {"visibleTo", true}}},
        {"gridLayout_38", "QGridLayout", "chatWidget", {}},
        {"widget_14", "QWidget", "chatWidget", {{"cell", "0,0,1,2"}, {"layout", "horizontalLayout_11"}}},
        {"horizontalLayout_11", "QHBoxLayout", "widget_14", {{"margins", NoMargins}}},
        {"label_13", "QLabel", "widget_14", {{"index", 0}, {"text", utf8("Twój nick:")}}},
        {"chatNickLabel", "QLabel", "widget_14", {{"index", 1}, {"bold", true}, {"text", "TextLabel"}}},
        {"label_14", "QLabel", "widget_14", {{"index", 3}, {"text", utf8("Ilość uczestników czata:")}}},
        {"chatUserNumberLabel", "QLabel", "widget_14", {{"index", 4}, {"bold", true}, {"text", "TextLabel"}}},
        {"splitter_5", "QSplitter", "chatWidget",
         {{"cell", "1,0,1,2"}, {"sizePolicy", policy(QSizePolicy::Expanding, QSizePolicy::Expanding)}, {"orientation", int(Qt::Horizontal)}}},
        {"chatMessageTableWidget", "QTableWidget", "splitter_5",
         {{"columnCount", 2}, {"rowCount", 0}, {"headers", "<none>|<none>"}, {"alternatingRowColors", true},
          {"selectionMode", int(QAbstractItemView::NoSelection)}, {"showGrid", false}, {"gridStyle", int(Qt::NoPen)},
          {"cornerButtonEnabled", false}, {"verticalHeaderVisible", false}, {"verticalHeaderHighlight", false}}},
        {"chatUsersListWidget", "QListWidget", "splitter_5",
         {{"maximumSize", size(140, Unlimited)}, {"selectionMode", int(QAbstractItemView::NoSelection)}}},
        {"chatMessageLineEdit", "QLineEdit", "chatWidget", {{"cell", "2,0"}, {"text", ""}}},
        {"sendChatMessagePushButton", "QPushButton", "chatWidget",
         {{"cell", "2,1"}, {"autoDefault", true}, {"default", true}, {"text", utf8("Wyślij")}}},
    };
}

class BrowserPageForm : public ::testing::Test
{
protected:
    BrowserPageForm() { _Page.setupUi(_Tab); }
    ~BrowserPageForm() override { delete _Tab; }

    BrowserTab* _Tab = new BrowserTab();
    Ui::BrowserPage _Page;
};

class CommunityPageForm : public ::testing::Test
{
protected:
    CommunityPageForm() { _Page.setupUi(_Tab); }
    ~CommunityPageForm() override { delete _Tab; }

    CommunityTab* _Tab = new CommunityTab();
    Ui::CommunityPage _Page;
};

} // namespace

TEST_F(BrowserPageForm, EveryObjectOfThePageIsBuiltAsDescribed)
{
    const std::vector<FormObject> objects = browserObjects(*_Tab);
    checkForm(*_Tab, objects);
    EXPECT_EQ(std::vector<std::string>(), unlistedObjects(*_Tab, objects));
}

TEST_F(BrowserPageForm, ToolBoxSectionsInOrderWithTheirSpacers)
{
    struct Spacer
    {
        int height; // 0: the section ends with its last button
    };
    const Spacer spacers[] = {{199}, {0}, {367}, {312}, {312}};
    const std::vector<ToolBoxPage>& pages = toolBoxPages();
    ASSERT_EQ(int(pages.size()), _Page.toolBox->count());
    EXPECT_EQ(_Page.dazorezPage, _Page.toolBox->currentWidget());
    for (int i = 0; i < _Page.toolBox->count(); ++i) {
        SCOPED_TRACE(pages[i].page);
        EXPECT_EQ(QString(pages[i].page), _Page.toolBox->widget(i)->objectName());
        EXPECT_EQ(utf8(pages[i].itemText), _Page.toolBox->itemText(i));
        QWidget* holder = _Tab->findChild<QWidget*>(pages[i].holder);
        ASSERT_NE(nullptr, holder);
        QLayout* layout = holder->layout();
        const int buttons = int(pages[i].buttons.size());
        QSpacerItem* spacer = layout->count() > buttons ? layout->itemAt(buttons)->spacerItem() : nullptr;
        if (spacers[i].height == 0) {
            EXPECT_EQ(buttons, layout->count());
            continue;
        }
        ASSERT_EQ(buttons + 1, layout->count());
        ASSERT_NE(nullptr, spacer);
        EXPECT_EQ(QSize(20, spacers[i].height), spacer->sizeHint());
        EXPECT_EQ(QSizePolicy::Minimum, spacer->sizePolicy().horizontalPolicy());
        EXPECT_EQ(QSizePolicy::Expanding, spacer->sizePolicy().verticalPolicy());
    }
    EXPECT_EQ(_Page.toolBox, _Page.splitter_3->widget(0));
    EXPECT_EQ(_Page.widget_4, _Page.splitter_3->widget(1));
    // The broker section scrolls up and down only.
    EXPECT_EQ(Qt::ScrollBarAsNeeded, _Page.scrollArea_3->verticalScrollBarPolicy());
}

TEST_F(BrowserPageForm, ReturnInTheAddressLineClicksGo)
{
    QSignalSpy go(_Page.browserGoToolButton, &QToolButton::clicked);
    _Tab->show();
    QTest::keyClick(_Page.urlLineEdit, Qt::Key_Return);
    EXPECT_EQ(1, go.count());
}

TEST_F(BrowserPageForm, ShortcutButtonsKeepTheirHeightsAndShowTwoLineTexts)
{
    _Tab->resize(900, 700);
    _Tab->show();
    _Page.toolBox->setCurrentWidget(_Page.brokerDealerPage);
    QApplication::processEvents();
    EXPECT_LE(_Page.bossaBrokerToolButton->height(), 50);
    EXPECT_GE(_Page.bossaBrokerToolButton->height(), 35);
    // Two lines need more room than one.
    EXPECT_GT(_Page.bossaBrokerToolButton->sizeHint().height(), _Page.aliorBrokerToolButton->sizeHint().height());
    _Page.toolBox->setCurrentWidget(_Page.dazorezPage);
    QApplication::processEvents();
    EXPECT_EQ(50, _Page.dzHomePageToolButton->height());
    saveScreenshot(*_Tab, "BrowserPageForm");
}

TEST_F(CommunityPageForm, EveryObjectOfThePageIsBuiltAsDescribed)
{
    const std::vector<FormObject> objects = communityObjects();
    checkForm(*_Tab, objects);
    EXPECT_EQ(std::vector<std::string>(), unlistedObjects(*_Tab, objects));
    EXPECT_TRUE(_Page.chatMessageTableWidget->horizontalHeader()->isHidden());
    EXPECT_FALSE(_Page.chatMessageTableWidget->horizontalHeader()->highlightSections());
}

TEST_F(CommunityPageForm, TheNickBoxIsCentredBySpacers)
{
    struct Cell
    {
        int row, column;
        QSize size;
        QSizePolicy::Policy horizontal, vertical;
    };
    const Cell cells[] = {
        {0, 1, QSize(20, 72), QSizePolicy::Minimum, QSizePolicy::Expanding},
        {1, 0, QSize(298, 20), QSizePolicy::Expanding, QSizePolicy::Minimum},
        {1, 2, QSize(348, 20), QSizePolicy::Expanding, QSizePolicy::Minimum},
        {2, 1, QSize(20, 72), QSizePolicy::Minimum, QSizePolicy::Expanding},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        QLayoutItem* item = _Page.gridLayout_37->itemAtPosition(c.row, c.column);
        ASSERT_NE(nullptr, item);
        QSpacerItem* spacer = item->spacerItem();
        ASSERT_NE(nullptr, spacer);
        EXPECT_EQ(c.size, spacer->sizeHint());
        EXPECT_EQ(c.horizontal, spacer->sizePolicy().horizontalPolicy());
        EXPECT_EQ(c.vertical, spacer->sizePolicy().verticalPolicy());
    }
    QSpacerItem* header = _Page.horizontalLayout_11->itemAt(2)->spacerItem();
    ASSERT_NE(nullptr, header);
    EXPECT_EQ(QSize(624, 20), header->sizeHint());
    EXPECT_EQ(QSizePolicy::Expanding, header->sizePolicy().horizontalPolicy());

    // Any page size: the box stays within 300 × 150 and in the middle of the log-in panel.
    _Page.chatWidget->hide();
    for (const QSize& pageSize : {QSize(700, 400), QSize(1400, 900)}) {
        _Tab->resize(pageSize);
        _Tab->show();
        QApplication::processEvents();
        const QRect box = _Page.widget_13->geometry();
        const QRect panel = _Page.chatLogInWidget->rect();
        EXPECT_LE(box.width(), 300);
        EXPECT_LE(box.height(), 150);
        EXPECT_NEAR(panel.center().x(), box.center().x(), 30);
        EXPECT_NEAR(panel.center().y(), box.center().y(), 5);
    }
}

TEST_F(CommunityPageForm, LoginErrorIsRedWhileEnabledAndGreyWhileDisabled)
{
    const QPalette palette = _Page.chatLoginErrorLabel->palette();
    EXPECT_EQ(QColor(255, 0, 0), palette.color(QPalette::Active, QPalette::WindowText));
    EXPECT_EQ(QColor(255, 0, 0), palette.color(QPalette::Inactive, QPalette::WindowText));
    EXPECT_EQ(QColor(120, 120, 120), palette.color(QPalette::Disabled, QPalette::WindowText));
}

TEST_F(CommunityPageForm, ReturnInTheNickAndMessageFieldsClicksTheirButtons)
{
    QSignalSpy connect(_Page.connectChatPushButton, &QPushButton::clicked);
    QSignalSpy send(_Page.sendChatMessagePushButton, &QPushButton::clicked);
    _Tab->show();
    QTest::keyClick(_Page.chatNickLineEdit, Qt::Key_Return);
    EXPECT_EQ(1, connect.count());
    EXPECT_EQ(0, send.count());
    QTest::keyClick(_Page.chatMessageLineEdit, Qt::Key_Return);
    EXPECT_EQ(1, connect.count());
    EXPECT_EQ(1, send.count());
}
