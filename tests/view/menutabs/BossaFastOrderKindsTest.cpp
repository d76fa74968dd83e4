// The fast-orders page by kind of instrument: the group chooser lists the group's listed
// instruments and adds them to a set under their own kind, and a one-click order goes only to the
// account its instrument's kind trades on.

#include "BossaOrdersFixture.h"

#include "model/DataRow.h"
#include "model/DataTable.h"
#include "view/TableWidgetButton.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const char* const FastOrdersCleanUp =
    "DELETE FROM shares_in_set WHERE idSharesSet IN ( SELECT id FROM shares_set WHERE name = '#fast_orders' );";

class BossaFastOrderKindsTest : public BossaOrdersFixture
{
protected:
    void instrument(const std::string& table, const std::string& name, const std::string& ticker, bool archived)
    {
        _Database->execute(__LINE__, "INSERT INTO " + table + "( name, ticker, is_archived ) VALUES( ?, ?, ? );",
                           {name, ticker, archived ? "TRUE" : "FALSE"});
        cleanUpAfter("DELETE FROM " + table + " WHERE name = '" + name + "';");
    }

    void future(const std::string& name)
    {
        _Database->execute(__LINE__, "INSERT INTO futures( name, type, is_archived ) VALUES( ?, 'FW20', 'FALSE' );",
                           {name});
        cleanUpAfter("DELETE FROM futures WHERE name = '" + name + "';");
    }

    std::vector<std::string> values() const
    {
        std::vector<std::string> items;
        const QComboBox& box = *_Page->fastOrdersValueComboBox;
        for (int i = 0; i < box.count(); ++i)
            items.push_back(box.itemText(i).toStdString() + "=" + box.itemData(i).toString().toStdString());
        return items;
    }

    std::vector<std::string> fastOrdersContent() const
    {
        std::vector<std::string> members;
        const DataTablePtr content = _Database->getFastOrdersContent();
        for (int i = 0; i < content->size(); ++i) {
            const DataRow& row = *content->row(i);
            members.push_back(row["name"] + "=" + row["source"]);
        }
        return members;
    }

    // The button of the row whose name cell holds the name.
    TableWidgetButton* button(const QString& name, int column) const
    {
        QTableWidget* table = _Page->fastOrdersTableWidget;
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 0) && table->item(row, 0)->text() == name) {
                QWidget* holder = table->cellWidget(row, column);
                return holder ? holder->findChild<TableWidgetButton*>() : nullptr;
            }
        return nullptr;
    }
};

TEST_F(BossaFastOrderKindsTest, GroupListsItsListedInstrumentsAndAddsThemUnderItsKind)
{
    struct Case
    {
        const char* group;
        const char* otherGroup;
        const char* table;
        const char* otherTable;
        const char* source;
    } cases[] = {
        {"Akcje", "NewConnect", "shares", "newconnect_shares", "shrs"},
        {"NewConnect", "Akcje", "newconnect_shares", "shares", "ncon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        TearDown();
        SetUp();
        // Names of this test's own: the program's database holds the instruments of other tests.
        instrument(c.table, "KIND ALFA", "KAL", false);
        instrument(c.table, "KIND STARA", "KST", true);
        instrument(c.otherTable, "KIND INNA", "KIN", false);
        cleanUpAfter(FastOrdersCleanUp);
        _Page->fastOrdersGroupComboBox->setCurrentText(c.otherGroup);
        _Page->fastOrdersGroupComboBox->setCurrentText(c.group);

        const std::vector<std::string> listed = values();
        const auto lists = [&listed](const char* value) {
            return std::find(listed.begin(), listed.end(), value) != listed.end();
        };
        EXPECT_TRUE(lists("KIND ALFA=KAL"));
        EXPECT_FALSE(lists("KIND STARA=KST")) << "archived";
        EXPECT_FALSE(lists("KIND INNA=KIN")) << "of the other kind";

        _Page->fastOrdersSetComboBox->setCurrentText("Szybkie zlecenia");
        _Page->fastOrdersValueComboBox->setCurrentIndex(_Page->fastOrdersValueComboBox->findText("KIND ALFA"));
        _Page->fastOrdersAddToSetPushButton->click();
        deliver();
        EXPECT_EQ(fastOrdersContent(), std::vector<std::string>{std::string("KIND ALFA=") + c.source});
    }
}

// The check of the account comes before any price or quantity is read, so a member on the right
// account goes on to those and never meets an account refusal.
TEST_F(BossaFastOrderKindsTest, OneClickOrderGoesOnlyToTheAccountOfItsKind)
{
    struct Case
    {
        const char* source;
        const char* account;
        bool sell;
        const char* refusal; // empty: no refusal about the account
    } cases[] = {
        {"ncon", FuturesAccountNumber, false, "Na aktualnie wybranym koncie BOSSA nie można kupić akcji."},
        {"ncon", FuturesAccountNumber, true, "Na aktualnie wybranym koncie BOSSA nie można sprzedać akcji."},
        {"ncon", SharesAccountNumber, false, ""},
        {"futr", SharesAccountNumber, false,
         "Na aktualnie wybranym koncie BOSSA nie można kupić instrumentów pochodnych."},
        {"futr", SharesAccountNumber, true,
         "Na aktualnie wybranym koncie BOSSA nie można sprzedać instrumentów pochodnych."},
        {"futr", FuturesAccountNumber, false, ""},
        {"futr", FuturesAccountNumber, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + (c.sell ? " sell on " : " buy on ") + c.account);
        TearDown();
        SetUp();
        const bool futures = std::string(c.source) == "futr";
        if (futures)
            future("WEKTOR");
        else
            instrument("newconnect_shares", "WEKTOR", "NCX", false);
        fastOrdersMember("WEKTOR", futures ? "" : "NCX", c.source);
        _Page->fastOrdersSetComboBox->setCurrentText("Szybkie zlecenia");
        _Tab->updateFastOrdersList();
        chooseAccount(c.account);
        TableWidgetButton* clicked = button("WEKTOR", c.sell ? 10 : 16);
        ASSERT_NE(clicked, nullptr);

        broker().acceptNextOrder();
        clicked->click();

        std::vector<std::string> accountRefusals;
        for (const auto& box : _Boxes->boxes())
            if (box.text.find("Na aktualnie wybranym koncie BOSSA") != std::string::npos)
                accountRefusals.push_back(box.text);
        EXPECT_EQ(accountRefusals, c.refusal[0] ? std::vector<std::string>{c.refusal} : std::vector<std::string>{});
        if (c.refusal[0])
            EXPECT_EQ(broker().count(), 0);
        _Boxes->clear();
    }
}

} // namespace
