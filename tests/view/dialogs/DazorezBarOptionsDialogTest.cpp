// The ticker bar's options: the form, the lists of portfolios and sets it offers, what accepting
// and cancelling write into the workspace, and the bar reloading after the main window's menu.

#include "view/dialogs/DazorezBarOptionsDialog.h"

#include "../MainWindowTestSupport.h"
#include "../charts/ChartDatabase.h"
#include "../support/FormCheck.h"
#include "../support/ModalDialogs.h"
#include "../support/Screenshot.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/Workspace.h"
#include "utilities/Clock.h"
#include "view/widgets/DazorezBar.h"
#include "view/widgets/DazorezBarItemWidget.h"

#include <QApplication>
#include <QSpacerItem>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

std::string uniqueName(const std::string& stem)
{
    static int next = 0;
    return stem + " " + std::to_string(++next);
}

void forgetChoice()
{
    Workspace::instance()->removeParam("dazorezbar_set_type");
    Workspace::instance()->removeParam("dazorezbar_set_name");
}

struct Entry {
    QString text;
    QString data;
    bool operator==(const Entry& other) const { return text == other.text && data == other.data; }
};

std::ostream& operator<<(std::ostream& out, const Entry& entry)
{
    return out << entry.text.toStdString() << "=" << entry.data.toStdString();
}

std::vector<Entry> entries(const QComboBox& box)
{
    std::vector<Entry> shown;
    for (int i = 0; i < box.count(); ++i)
        shown.push_back({box.itemText(i), box.itemData(i).toString()});
    return shown;
}

// What the list should hold, worked out from the table itself: the rows whose name begins with
// "#" first, then the others; within each part in the order the list shows them, which the test
// checks apart for the names it made.
std::vector<Entry> expectedEntries(QuotationDataServer& database, const char* table, const std::vector<Entry>& shown)
{
    const DataTablePtr rows = database.query(__LINE__, std::string("SELECT name, display_name FROM ") + table + ";");
    std::vector<Entry> builtIn, own;
    for (int i = 0; i < rows->size(); ++i) {
        const std::string name = (*rows->row(i))["name"];
        (name[0] == '#' ? builtIn : own)
            .push_back({QString::fromStdString((*rows->row(i))["display_name"]), QString::fromStdString(name)});
    }
    const auto byPlace = [&shown](const Entry& a, const Entry& b) {
        return std::find(shown.begin(), shown.end(), a) < std::find(shown.begin(), shown.end(), b);
    };
    std::sort(builtIn.begin(), builtIn.end(), byPlace);
    std::sort(own.begin(), own.end(), byPlace);
    builtIn.insert(builtIn.end(), own.begin(), own.end());
    return builtIn;
}

// The shown texts among the given ones, in the list's order.
std::vector<QString> shownAmong(const std::vector<Entry>& shown, const std::vector<std::string>& texts)
{
    std::vector<QString> found;
    for (const Entry& entry : shown)
        if (std::find(texts.begin(), texts.end(), entry.text.toStdString()) != texts.end())
            found.push_back(entry.text);
    return found;
}

class DazorezBarOptionsDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::chartDatabase();
        _Database = QuotationDataServer::instance();
        forgetChoice();
    }
    void TearDown() override { forgetChoice(); }

    static bool choiceWritten()
    {
        return Workspace::instance()->hasParam("dazorezbar_set_type")
            || Workspace::instance()->hasParam("dazorezbar_set_name");
    }

    std::shared_ptr<QuotationDataServer> _Database;
};

} // namespace

TEST_F(DazorezBarOptionsDialogTest, FormAsDesigned)
{
    using namespace FormValues;
    DazorezBarOptionsDialog dialog;
    EXPECT_EQ(dialog.size(), QSize(341, 67));
    const std::vector<FormObject> objects = {
        {"DazorezBarOptionsDialog", "Dazorez::DazorezBarOptionsDialog", "",
         {{"windowTitle", u("Opcje DazorezBar...")}, {"layout", "verticalLayout"}}},
        {"verticalLayout", "QVBoxLayout", "DazorezBarOptionsDialog", {}},
        {"widget_2", "QWidget", "DazorezBarOptionsDialog", {{"index", 0}, {"layout", "horizontalLayout_2"}}},
        {"horizontalLayout_2", "QHBoxLayout", "widget_2", {{"margins", NoMargins}}},
        {"label", "QLabel", "widget_2", {{"index", 0}, {"text", u("Wybierz grupę walorów:")}}},
        {"setTypeComboBox", "QComboBox", "widget_2", {{"index", 1}, {"items", u("Portfele|Koszyki")}, {"currentIndex", 0}}},
        {"setNameComboBox", "QComboBox", "widget_2", {{"index", 2}}},
        {"widget", "QWidget", "DazorezBarOptionsDialog", {{"index", 1}, {"layout", "horizontalLayout"}}},
        {"horizontalLayout", "QHBoxLayout", "widget", {{"margins", NoMargins}}},
        {"okPushButton", "QPushButton", "widget", {{"index", 1}, {"text", u("Ok")}}},
        {"cancelPushButton", "QPushButton", "widget", {{"index", 2}, {"text", u("Anuluj")}}},
    };
    checkForm(dialog, objects);
    EXPECT_EQ(std::vector<std::string>(), unlistedObjects(dialog, objects));
    QSpacerItem* spacer = dialog.horizontalLayout->itemAt(0)->spacerItem();
    ASSERT_NE(spacer, nullptr);
    EXPECT_EQ(spacer->sizeHint(), QSize(40, 20));
    EXPECT_EQ(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    dialog.show();
    saveScreenshot(dialog, "DazorezBarOptionsDialog");
}

TEST_F(DazorezBarOptionsDialogTest, ListsBuiltInGroupsFirstForEitherType)
{
    std::vector<std::string> portfolios, sets;
    for (const char* display : {"Zysk", "Akcje 2024", "Łódzkie"}) {
        portfolios.push_back(uniqueName(display));
        _Database->addPortfolio(portfolios.back(), "");
        sets.push_back(uniqueName(display));
        _Database->createSet(sets.back());
    }
    // Polish order, worked out by hand: Ł comes right after L, long before Z.
    const auto polishOrder = [](const std::vector<std::string>& made) {
        return std::vector<QString>{u(made[1].c_str()), u(made[2].c_str()), u(made[0].c_str())};
    };
    DazorezBarOptionsDialog dialog;
    EXPECT_EQ(dialog.setTypeComboBox->currentText(), u("Portfele"));
    std::vector<Entry> shown = entries(*dialog.setNameComboBox);
    EXPECT_EQ(shown, expectedEntries(*_Database, "portfolios", shown));
    EXPECT_EQ(shownAmong(shown, portfolios), polishOrder(portfolios));
    EXPECT_EQ(dialog.setNameComboBox->currentData().toString(), u("#default"));

    dialog.setTypeComboBox->setCurrentIndex(1);
    shown = entries(*dialog.setNameComboBox);
    EXPECT_EQ(shown, expectedEntries(*_Database, "shares_set", shown));
    EXPECT_EQ(shownAmong(shown, sets), polishOrder(sets));
    ASSERT_GE(shown.size(), 2u);
    // The watch list and the fast-order set lead, by their display names.
    std::vector<QString> firstTwo = {shown[0].data, shown[1].data};
    std::sort(firstTwo.begin(), firstTwo.end());
    EXPECT_EQ(firstTwo, (std::vector<QString>{u("#fast_orders"), u("#watch")}));

    dialog.setTypeComboBox->setCurrentIndex(0);
    shown = entries(*dialog.setNameComboBox);
    EXPECT_EQ(shown, expectedEntries(*_Database, "portfolios", shown));
    EXPECT_EQ(shownAmong(shown, portfolios), polishOrder(portfolios));
}

TEST_F(DazorezBarOptionsDialogTest, AcceptWritesTheTypeAndTheDisplayNameInUtf8)
{
    const std::string portfolio = uniqueName("Oszczędności żółwia");
    _Database->addPortfolio(portfolio, "");
    const std::string set = uniqueName("Spółki źródłowe");
    _Database->createSet(set);
    struct Case {
        int type;
        std::string display;
        const char* storedType;
    };
    for (const Case& c : {Case{1, set, "stock_set"}, Case{0, portfolio, "portfolio"}}) {
        SCOPED_TRACE(c.storedType);
        forgetChoice();
        DazorezBarOptionsDialog dialog;
        dialog.setTypeComboBox->setCurrentIndex(c.type);
        dialog.setNameComboBox->setCurrentIndex(dialog.setNameComboBox->findText(QString::fromStdString(c.display)));
        QTest::mouseClick(dialog.okPushButton, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(Workspace::instance()->getParam<std::string>("dazorezbar_set_type"), c.storedType);
        EXPECT_EQ(Workspace::instance()->getParam<std::string>("dazorezbar_set_name"), c.display);
    }
}

// The dialog opens on the group the bar shows: the default portfolio while nothing was chosen, else
// the chosen portfolio or set; accepted unchanged, it keeps that group.
TEST_F(DazorezBarOptionsDialogTest, OpensOnTheBarsOwnGroupAndKeepsItWhenAcceptedUnchanged)
{
    const std::string set = uniqueName("Pasek źródłowy");
    _Database->createSet(set);
    const std::string defaultPortfolio = _Database->getPortfolioDisplayName("#default");
    ASSERT_FALSE(defaultPortfolio.empty());
    struct Case {
        const char* type; // the stored choice; nullptr for none
        std::string display;
        const char* shownType;
        std::string shown;
    };
    for (const Case& c : {Case{nullptr, "", "Portfele", defaultPortfolio},
                          Case{"stock_set", set, "Koszyki", set},
                          Case{"portfolio", defaultPortfolio, "Portfele", defaultPortfolio}}) {
        SCOPED_TRACE(c.shown);
        forgetChoice();
        if (c.type) {
            Workspace::instance()->setParam("dazorezbar_set_type", c.type);
            Workspace::instance()->setParam("dazorezbar_set_name", c.display);
        }
        DazorezBarOptionsDialog dialog;
        EXPECT_EQ(dialog.setTypeComboBox->currentText(), u(c.shownType));
        EXPECT_EQ(dialog.setNameComboBox->currentText().toStdString(), c.shown);
        QTest::mouseClick(dialog.okPushButton, Qt::LeftButton);
        EXPECT_EQ(Workspace::instance()->getParam<std::string>("dazorezbar_set_name"), c.shown);
    }
}

TEST_F(DazorezBarOptionsDialogTest, CancelTheCloseButtonAndEscapeWriteNothing)
{
    const std::vector<std::pair<const char*, std::function<void(DazorezBarOptionsDialog&)>>> ways = {
        {"cancel", [](DazorezBarOptionsDialog& d) { QTest::mouseClick(d.cancelPushButton, Qt::LeftButton); }},
        {"close", [](DazorezBarOptionsDialog& d) { d.close(); }},
        {"escape", [](DazorezBarOptionsDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    };
    for (const auto& [way, act] : ways) {
        SCOPED_TRACE(way);
        DazorezBarOptionsDialog dialog;
        dialog.show();
        dialog.setTypeComboBox->setCurrentIndex(1);
        act(dialog);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(choiceWritten());
    }
}

class DazorezBarOptionsMenuTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        _Images.emplace();
        forgetChoice();
    }
    void TearDown() override
    {
        forgetChoice();
        MainWindowFixture::TearDown();
    }

    std::optional<test::InImagesFolder> _Images;
    DrivenMonotonicClockScope _Clock;
};

TEST_F(DazorezBarOptionsMenuTest, AcceptedOptionsReloadTheShownBarWithTheChosenSet)
{
    // A set of two shares with intraday rows, under a display name with Polish letters.
    const std::string display = uniqueName("Żółte spółki");
    const std::string set = _Database->createSet(display);
    std::vector<std::string> members;
    for (const char* stem : {"OPCJE A", "OPCJE B"}) {
        const std::string name = uniqueName(stem);
        const std::string id =
            (*_Database->execute(__LINE__, "INSERT INTO shares (name, ticker, is_archived) VALUES (?, 'OPC', 'FALSE');",
                                 {name})
                  ->row(0))["id"];
        _Database->execute(__LINE__,
                           "INSERT INTO shares_intraday_quotations (idShare, current_price, percentage_change) "
                           "VALUES (?, 5.0, 1.0);",
                           {id});
        _Database->addToSet(set, name, "OPC", "shrs", false);
        members.push_back(name);
    }
    std::unique_ptr<RecordingWindow> window = initializedWindow();
    window->MainWindow::toggleDazorezBar();
    DazorezBar* bar = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<DazorezBar*>(widget))
            bar = shown;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->setType(), "portfolio");

    whenOpen<DazorezBarOptionsDialog>([&](DazorezBarOptionsDialog& dialog) {
        dialog.setTypeComboBox->setCurrentIndex(1);
        dialog.setNameComboBox->setCurrentIndex(dialog.setNameComboBox->findText(QString::fromStdString(display)));
        dialog.okPushButton->click();
    });
    window->MainWindow::showDazorezBarOptions();
    EXPECT_EQ(bar->setType(), "stock_set");
    EXPECT_EQ(bar->setDisplayName(), display);
    std::vector<std::string> shown;
    for (const DazorezBarItemWidget* item : bar->items())
        shown.push_back(item->name());
    EXPECT_EQ(shown, members);
    window->MainWindow::toggleDazorezBar();
}
