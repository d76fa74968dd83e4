// The dialog of the securities that NOL3 streams without delay: its form, the groups and subfilters
// on the left, their colours, the quick search and the keys, the moves with their limit of 100,
// saving, and the stored list read back whenever it changes.

#include "view/dialogs/UpdateStocksListDialog.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "model/Stock.h"
#include "view/widgets/ShareListWidgetItem.h"
#include "vuz/Engine.h"
#include "vuz/Receiver.h"
#include "vuz/events/ChangeEvents.h"

#include "../support/FormCheck.h"
#include "support/MessageBoxRecorder.h"
#include "support/ProgramDatabase.h"
#include "../support/Screenshot.h"
#include "support/TempDir.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

const char* const Duplicate = "Wybrany walor jest już na liście aktualizowanych spółek.";
const char* const OverLimit = "Przekroczono limit walorów obsługiwanych przez NOL3.";
const char* const NoneChosen = "Nie wybrano żadnej spółki.";

// "name|ticker|source" of an item.
std::string entryOf(const QListWidgetItem* item)
{
    const auto* share = static_cast<const ShareListWidgetItem*>(item);
    return share->text().toStdString() + "|" + share->ticker + "|" + share->source;
}

std::vector<std::string> entries(const QListWidget& list)
{
    std::vector<std::string> all;
    for (int i = 0; i < list.count(); ++i)
        all.push_back(entryOf(list.item(i)));
    return all;
}

std::vector<std::string> visibleNames(const QListWidget& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.count(); ++i)
        if (!list.item(i)->isHidden())
            names.push_back(list.item(i)->text().toStdString());
    return names;
}

std::string currentName(const QListWidget& list)
{
    return list.currentItem() ? list.currentItem()->text().toStdString() : "<none>";
}

// The texts of a combo box, a separator written "---", and the data of each item after "=".
std::vector<std::string> comboItems(const QComboBox& box)
{
    std::vector<std::string> items;
    for (int i = 0; i < box.count(); ++i) {
        if (box.itemData(i, Qt::AccessibleDescriptionRole).toString() == "separator") {
            items.push_back("---");
            continue;
        }
        std::string item = box.itemText(i).toStdString();
        if (box.itemData(i).isValid())
            item += "=" + box.itemData(i).toString().toStdString();
        items.push_back(item);
    }
    return items;
}

std::string numbered(const char* stem, int number)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", number);
    return std::string(stem) + digits;
}

// Counts the announcements of a changed stored list, as the broker page would hear them.
class StoredListListener : public Vuz::Receiver
{
public:
    StoredListListener()
    {
        setName("TestStoredUpdateListListener");
        Vuz::Engine::instance()->registerReceiver(this);
        const std::string type = Vuz::messageTypeId<EvtBossaUpdateStocksListChanged>();
        setHandler(type, this, &StoredListListener::onChanged);
        Vuz::Engine::instance()->registerEventListener(type, this);
    }
    int heard = 0;

private:
    void onChanged(Vuz::MessagePtr) { ++heard; }
};

class UpdateStocksListDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _Server = programDatabase();
        _Server->setBossaUpdateStocksList({});
        deliver();
    }

    void TearDown() override
    {
        _Dialog.reset();
        for (const std::string& set : _Sets) {
            _Server->execute(__LINE__, "DELETE FROM shares_in_set WHERE idSharesSet IN ( SELECT id FROM shares_set "
                                       "WHERE name = ? );", {set});
            _Server->execute(__LINE__, "DELETE FROM shares_set WHERE name = ?;", {set});
        }
        for (const std::string& portfolio : _Portfolios) {
            _Server->execute(__LINE__, "DELETE FROM shares_in_portfolios WHERE idPortfolio IN ( SELECT id FROM "
                                       "portfolios WHERE name = ? );", {portfolio});
            _Server->execute(__LINE__, "DELETE FROM portfolios WHERE name = ?;", {portfolio});
        }
        for (const std::string& subfilter : _Subfilters) {
            _Server->execute(__LINE__, "DELETE FROM shares_in_subfilter WHERE idSubfilter IN ( SELECT id FROM "
                                       "subfilters WHERE name = ? );", {subfilter});
            _Server->execute(__LINE__, "DELETE FROM subfilters WHERE name = ?;", {subfilter});
        }
        for (const auto& [table, name] : _Instruments) {
            // Memberships a test made by hand (the watch list) go with the instrument.
            for (const char* memberships : {"shares_in_set", "shares_in_portfolios"})
                _Server->execute(__LINE__, std::string("DELETE FROM ") + memberships + " WHERE source = ? AND idShare IN "
                                           "( SELECT id FROM " + table + " WHERE name = ? );",
                                 {sourceOf(table), name});
            _Server->execute(__LINE__, "DELETE FROM " + table + " WHERE name = ?;", {name});
        }
        _Server->setBossaUpdateStocksList({});
        deliver();
    }

    static void deliver()
    {
        for (int pass = 0; pass < 5; ++pass)
            Vuz::Engine::instance()->processMessages();
    }

    static std::string sourceOf(const std::string& table)
    {
        return table == "shares" ? "shrs" : table == "newconnect_shares" ? "ncon" : "etf";
    }

    // Built as the broker page builds it, then the start-up announcement of the stored list.
    UpdateStocksListDialog& open()
    {
        // One dialog at a time holds the receiver's name.
        _Dialog.reset();
        _Dialog = std::make_unique<UpdateStocksListDialog>();
        _Server->publishBossaUpdateStocksListChanged();
        deliver();
        return *_Dialog;
    }
    // Opened as the broker page's button opens it: the stored list is read when it is shown.
    UpdateStocksListDialog& openShown()
    {
        UpdateStocksListDialog& dialog = open();
        dialog.show();
        return dialog;
    }

    void instrument(const std::string& table, const std::string& name, const std::string& ticker, bool archived)
    {
        const std::string flag = archived ? "TRUE" : "FALSE";
        if (table == "etf")
            _Server->execute(__LINE__, "INSERT INTO etf( name, is_archived ) VALUES( ?, ? );", {name, flag});
        else
            _Server->execute(__LINE__, "INSERT INTO " + table + "( name, ticker, is_archived ) VALUES( ?, ?, ? );",
                             {name, ticker, flag});
        _Instruments.emplace_back(table, name);
    }
    void share(const std::string& name, const std::string& ticker, bool archived = false)
    {
        instrument("shares", name, ticker, archived);
    }

    // A set of the user's own, or one of the program's when the name begins with "#".
    void set(const std::string& name, const std::string& displayName,
             const std::vector<std::pair<std::string, std::string>>& members = {})
    {
        _Server->execute(__LINE__, "INSERT INTO shares_set( name, display_name, owner ) VALUES( ?, ?, -1 );",
                         {name, displayName});
        _Sets.push_back(name);
        for (const auto& [member, source] : members)
            _Server->addToSet(name, member, tickerOf(member, source), source, false);
    }

    void portfolio(const std::string& name, const std::string& displayName,
                   const std::vector<std::pair<std::string, std::string>>& held = {})
    {
        _Server->execute(__LINE__, "INSERT INTO portfolios( name, display_name, owner ) VALUES( ?, ?, -1 );",
                         {name, displayName});
        _Portfolios.push_back(name);
        for (const auto& [member, source] : held) {
            const std::string table = source == "shrs" ? std::string("shares")
                                      : source == "ncon" ? std::string("newconnect_shares")
                                                         : std::string("etf");
            _Server->execute(__LINE__,
                             "INSERT INTO shares_in_portfolios( idPortfolio, idShare, amount, average_price, "
                             "commission, first_operation, source ) SELECT p.id, s.id, 10, 1.0, 0, '2024-01-02', ? "
                             "FROM portfolios AS p, " + table + " AS s WHERE p.name = ? AND s.name = ?;",
                             {source, name, member});
        }
    }

    void subfilter(const std::string& name, const std::string& source, const std::vector<std::string>& members)
    {
        _Server->execute(__LINE__, "INSERT INTO subfilters( name, source ) VALUES( ?, ? );", {name, source});
        _Subfilters.push_back(name);
        for (const std::string& member : members)
            _Server->execute(__LINE__, "INSERT INTO shares_in_subfilter( idSubfilter, idShare ) SELECT f.id, s.id "
                                       "FROM subfilters AS f, shares AS s WHERE f.name = ? AND s.name = ?;",
                             {name, member});
    }

    std::string tickerOf(const std::string& name, const std::string& source)
    {
        if (source != "shrs" && source != "ncon")
            return std::string();
        const DataTablePtr rows = _Server->query(
            __LINE__, std::string("SELECT ticker FROM ") + (source == "shrs" ? "shares" : "newconnect_shares")
                          + " WHERE name = ?;",
            {name});
        return rows->size() > 0 ? (*rows->row(0))["ticker"] : std::string();
    }

    // Stores count entries named stem + a three-digit number, as ETFs (no ticker to look up).
    void storeList(const char* stem, int count)
    {
        std::vector<std::shared_ptr<Stock>> stocks;
        for (int i = 1; i <= count; ++i)
            stocks.push_back(std::make_shared<Stock>("", numbered(stem, i), "", "etf"));
        _Server->setBossaUpdateStocksList(stocks);
        deliver();
    }

    // name|ticker|shrs of the listed shares, read from the table apart from the dialog.
    // "name|ticker|shrs" of every listed share of the process's database, whatever earlier tests
    // stored there, sorted by bytes: the dialog's own order is checked on names a test chose.
    std::vector<std::string> listedShares()
    {
        std::vector<std::string> entries;
        const DataTablePtr rows =
            _Server->query(__LINE__, "SELECT name, ticker FROM shares WHERE is_archived = 'FALSE';");
        for (int i = 0; i < rows->size(); ++i)
            entries.push_back((*rows->row(i))["name"] + "|" + (*rows->row(i))["ticker"] + "|shrs");
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    static std::vector<std::string> sorted(std::vector<std::string> entries)
    {
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    // name|source of the stored rows, in the table's order of names.
    std::vector<std::string> stored()
    {
        std::vector<std::string> rows;
        const DataTablePtr table = _Server->query(__LINE__, "SELECT name, source FROM bossa_update_stocks_list "
                                                            "ORDER BY name;");
        for (int i = 0; i < table->size(); ++i)
            rows.push_back((*table->row(i))["name"] + "|" + (*table->row(i))["source"]);
        return rows;
    }

    void choose(const char* group, const char* subfilterText = nullptr)
    {
        _Dialog->shareListFilterComboBox->setCurrentText(u(group));
        if (subfilterText) {
            const int index = _Dialog->shareListSubfilterComboBox->findText(u(subfilterText));
            ASSERT_GE(index, 0) << subfilterText;
            _Dialog->shareListSubfilterComboBox->setCurrentIndex(index);
        }
    }

    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> texts;
        for (const SystemMessageBoxContent& box : _Boxes->boxes()) {
            EXPECT_EQ("Dazorez", box.title);
            EXPECT_EQ(SystemMessageBoxContent::Buttons::Ok, box.buttons);
            texts.push_back(box.text);
        }
        return texts;
    }

    std::shared_ptr<QuotationDataServer> _Server;
    std::unique_ptr<UpdateStocksListDialog> _Dialog;
    ScopedMessageBoxRecorder _Boxes;
    std::vector<std::pair<std::string, std::string>> _Instruments;
    std::vector<std::string> _Sets;
    std::vector<std::string> _Portfolios;
    std::vector<std::string> _Subfilters;
};

} // namespace

TEST_F(UpdateStocksListDialogTest, FormAsDesigned)
{
    using namespace FormValues;
    UpdateStocksListDialog& dialog = open();
    EXPECT_EQ(QSize(444, 452), dialog.size());
    const std::vector<FormObject> objects = {
        {"UpdateStocksListDialog", "Dazorez::UpdateStocksListDialog", "",
         {{"windowTitle", u("Dazorez - Lista aktualizowanych walorów")}, {"layout", "gridLayout_2"}}},
        {"gridLayout_2", "QGridLayout", "UpdateStocksListDialog", {}},
        {"label_5", "QLabel", "UpdateStocksListDialog",
         {{"cell", "0,0,1,3"},
          {"wordWrap", true},
          {"text", u("Wybierz z listy po lewej i przenieś na listę po prawej walory które mają być aktualizowane bez "
                     "opóźnień przez program NOL3. Program NOL3 może aktualizować maksymalnie 100 walorów naraz.")}}},
        {"widget_3", "QWidget", "UpdateStocksListDialog",
         {{"cell", "1,0"}, {"maximumSize", size(170, Unlimited)}, {"layout", "verticalLayout"}}},
        {"verticalLayout", "QVBoxLayout", "widget_3", {{"spacing", 2}, {"margins", NoMargins}}},
        {"shareListFilterComboBox", "QComboBox", "widget_3",
         {{"index", 0},
          {"bold", true},
          {"items", u("Akcje|NewConnect|ETF|Portfele|Koszyki")},
          {"toolTip", u("Wybierz grupę walorów z której mają zostać one wypisane w liście poniżej.")},
          {"whatsThis", u("Grupy walorów z której mają zostać one wyświetlone.")}}},
        {"shareListSubfilterComboBox", "QComboBox", "widget_3",
         {{"index", 1}, {"whatsThis", u("Podfiltr grupy walorów.")}}},
        {"label", "QLabel", "widget_3", {{"index", 2}, {"text", u("Wybierz walor:")}}},
        {"sharesListWidget", "QListWidget", "widget_3",
         {{"index", 3},
          {"minimumSize", size(120, 0)},
          {"toolTip", u("Wybierz walor który ma zostać kupiony do portfela.")},
          {"whatsThis", u("Lista walorów z wyżej wybranej grupy.")}}},
        {"quickSearchGroupBox", "QGroupBox", "widget_3",
         {{"index", 4}, {"title", u("Szybkie szukanie:")}, {"layout", "gridLayout_4"}}},
        {"gridLayout_4", "QGridLayout", "quickSearchGroupBox",
         {{"margins", "5,0,5,5"}, {"hSpacing", 3}, {"vSpacing", 3}}},
        {"label_2", "QLabel", "quickSearchGroupBox", {{"cell", "0,0"}, {"text", u("Podaj nazwę waloru:")}}},
        {"quickSearchTextLineEdit", "QLineEdit", "quickSearchGroupBox",
         {{"cell", "1,0,1,2"},
          {"maximumSize", size(150, Unlimited)},
          {"toolTip", u("Podaj początkowy fragment nazwy waloru aby przefiltrować listę. Pole nie musi być "
                        "zaznaczone wystarczy zacząć wpisywać nazwę waloru.")},
          {"whatsThis", u("Pole umożliwiające filtrowanie listy walorów.")}}},
        {"widget_4", "QWidget", "UpdateStocksListDialog", {{"cell", "1,1"}, {"layout", "verticalLayout_2"}}},
        {"verticalLayout_2", "QVBoxLayout", "widget_4", {}},
        {"moveRightSelectedPushButton", "QPushButton", "widget_4", {{"index", 1}, {"text", u("Wybrany >")}}},
        {"moveRightAllPushButton", "QPushButton", "widget_4", {{"index", 2}, {"text", u("Wszystkie >>")}}},
        {"widget_2", "QWidget", "widget_4", {{"index", 3}, {"minimumSize", size(0, 50)}}},
        {"moveLeftSelectedPushButton", "QPushButton", "widget_4", {{"index", 4}, {"text", u("< Wybrany")}}},
        {"moveLeftAllPushButton", "QPushButton", "widget_4", {{"index", 5}, {"text", u("<< Wszystkie")}}},
        {"widget", "QWidget", "UpdateStocksListDialog", {{"cell", "1,2"}, {"layout", "gridLayout"}}},
        {"gridLayout", "QGridLayout", "widget", {{"margins", NoMargins}}},
        {"label_3", "QLabel", "widget", {{"cell", "0,0,1,3"}, {"text", u("Lista aktualizowanych walorów:")}}},
        {"updateStocksListWidget", "QListWidget", "widget",
         {{"cell", "1,0,1,3"}, {"whatsThis", u("Lista walorów, które będą aktualizowane bez opóźnień przez NOL3.")}}},
        {"label_4", "QLabel", "widget", {{"cell", "2,0"}, {"text", u("Limit NOL3:")}}},
        // The form's "TextLabel" is replaced at once.
        {"nol3LimitLabel", "QLabel", "widget", {{"cell", "2,1"}, {"bold", true}, {"text", u("0/100")}}},
        {"autoAddCheckBox", "QCheckBox", "UpdateStocksListDialog",
         {{"cell", "2,0,1,2"},
          {"text", u("Automatycznie dodawaj walory z portfeli i koszyków")},
          {"checked", true},
          {"enabled", false}}},
        {"savePushButton", "QPushButton", "UpdateStocksListDialog", {{"cell", "2,2"}, {"text", u("Zapisz")}}},
    };
    checkForm(dialog, objects);
    EXPECT_EQ(std::vector<std::string>(), unlistedObjects(dialog, objects));

    // The spacers that push the move buttons to the middle and the texts to the left.
    EXPECT_NE(nullptr, dialog.verticalLayout_2->itemAt(0)->spacerItem());
    EXPECT_NE(nullptr, dialog.verticalLayout_2->itemAt(6)->spacerItem());
    const QSpacerItem* besideCount = dialog.gridLayout->itemAtPosition(2, 2)->spacerItem();
    ASSERT_NE(nullptr, besideCount);
    EXPECT_EQ(QSizePolicy::Expanding, besideCount->sizePolicy().horizontalPolicy());
    const QSpacerItem* besideCaption = dialog.gridLayout_4->itemAtPosition(0, 1)->spacerItem();
    ASSERT_NE(nullptr, besideCaption);
    EXPECT_EQ(QSizePolicy::Expanding, besideCaption->sizePolicy().horizontalPolicy());

    // A chosen row stays readable when the list has no focus: the program's selection colours,
    // none of the lists' own.
    for (QListWidget* list : {dialog.sharesListWidget, dialog.updateStocksListWidget}) {
        const QPalette palette = list->palette();
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            EXPECT_FALSE(palette.isBrushSet(group, QPalette::Highlight)) << list->objectName().toStdString();
        EXPECT_FALSE(palette.isBrushSet(QPalette::Inactive, QPalette::HighlightedText));
    }

    dialog.show();
    saveScreenshot(dialog, "UpdateStocksListDialog");
}

TEST_F(UpdateStocksListDialogTest, StartsOnListedSharesWithTheFirstCurrent)
{
    share("UPDA LISTED", "UPDAL");
    share("UPDA ARCHIVED", "UPDAA", true);
    UpdateStocksListDialog& dialog = open();
    EXPECT_EQ("Akcje", dialog.shareListFilterComboBox->currentText().toStdString());
    EXPECT_EQ("Notowane", dialog.shareListSubfilterComboBox->currentText().toStdString());
    EXPECT_FALSE(dialog.shareListSubfilterComboBox->isHidden());

    const std::vector<std::string> expected = listedShares();
    EXPECT_EQ(expected, sorted(entries(*dialog.sharesListWidget)));
    EXPECT_NE(expected.end(), std::find(expected.begin(), expected.end(), "UPDA LISTED|UPDAL|shrs"));
    EXPECT_EQ(0, dialog.sharesListWidget->currentRow());
    EXPECT_EQ(0, dialog.updateStocksListWidget->count());
    EXPECT_EQ("0/100", dialog.nol3LimitLabel->text().toStdString());
}

// The broker page makes the dialog once, before the first download has stored anything: a group
// that was empty then is read again when the dialog is shown.
TEST_F(UpdateStocksListDialogTest, AGroupShownEmptyIsReadAgainWhenTheDialogIsShown)
{
    share("UPDL LATE", "UPDLL");
    set("updl_late", "UPDL PÓŹNY");
    UpdateStocksListDialog& dialog = open();
    choose("Koszyki", "UPDL PÓŹNY");
    ASSERT_EQ(0, dialog.sharesListWidget->count());

    // Stored with no event, as a download stores its lists.
    _Server->addToSet("updl_late", "UPDL LATE", "UPDLL", "shrs", false);
    dialog.show();
    EXPECT_EQ((std::vector<std::string>{"UPDL LATE|UPDLL|shrs"}), entries(*dialog.sharesListWidget));
    EXPECT_EQ("UPDL PÓŹNY", dialog.shareListSubfilterComboBox->currentText().toStdString());
    dialog.hide();
}

// The broker page's dialog, made while the program starts, reads its group when it is first shown:
// what was stored meanwhile is listed, and the dialog shows what one filled at once would.
TEST_F(UpdateStocksListDialogTest, DialogFilledWhenShownListsWhatIsStoredThen)
{
    share("UPDW EARLY", "UPDWE");
    _Dialog = std::make_unique<UpdateStocksListDialog>(nullptr, UpdateStocksListDialog::FirstFill::WhenShown);
    UpdateStocksListDialog& dialog = *_Dialog;
    _Server->setBossaUpdateStocksList({std::make_shared<Stock>("", "UPDW EARLY", "UPDWE", "shrs")});
    deliver();
    EXPECT_EQ(0, dialog.sharesListWidget->count()) << "nothing is read before the dialog is shown";

    // Stored with no event, as a download stores its lists.
    share("UPDW LATE", "UPDWL");
    dialog.show();
    const std::vector<std::string> expected = listedShares();
    const std::vector<std::string> listed = entries(*dialog.sharesListWidget);
    EXPECT_EQ(expected, sorted(listed));
    EXPECT_NE(expected.end(), std::find(expected.begin(), expected.end(), "UPDW LATE|UPDWL|shrs"));
    EXPECT_EQ("Akcje", dialog.shareListFilterComboBox->currentText().toStdString());
    EXPECT_EQ("Notowane", dialog.shareListSubfilterComboBox->currentText().toStdString());
    EXPECT_FALSE(dialog.shareListSubfilterComboBox->isHidden());
    EXPECT_EQ(0, dialog.sharesListWidget->currentRow());
    EXPECT_EQ((std::vector<std::string>{"UPDW EARLY|UPDWE|shrs"}), entries(*dialog.updateStocksListWidget));
    EXPECT_EQ("1/100", dialog.nol3LimitLabel->text().toStdString());
    dialog.hide();

    // Shown again, it keeps what it read: a list that is not empty is not read again.
    _Server->execute(__LINE__, "UPDATE shares SET is_archived = 'TRUE' WHERE name = 'UPDW LATE';");
    dialog.show();
    EXPECT_EQ(listed, entries(*dialog.sharesListWidget));
    dialog.hide();
}

TEST_F(UpdateStocksListDialogTest, SubfilterOfferedForEachGroup)
{
    share("UPDB ONE", "UPDB1");
    set("#upd_first", "Aaa wbudowany koszyk");
    set("upd_own", "Mój koszyk aktualizacji");
    portfolio("#upd_a", "Aaa wbudowany portfel");
    portfolio("#upd_b", "Aab wbudowany portfel");
    portfolio("upd_own", "Mój portfel aktualizacji");
    subfilter("UPD WIG-TEST", "shrs", {"UPDB ONE"});
    subfilter("UPD NC-TEST", "ncon", {});
    UpdateStocksListDialog& dialog = open();

    // The share subfilters after a separator, in the table's order; other kinds' are left out.
    std::vector<std::string> shares = {"Notowane", "Archiwalne"};
    const DataTablePtr subfilters = _Server->query(__LINE__, "SELECT name FROM subfilters WHERE source = 'shrs' "
                                                             "ORDER BY id;");
    if (subfilters->size() > 0)
        shares.push_back("---");
    for (int i = 0; i < subfilters->size(); ++i)
        shares.push_back((*subfilters->row(i))["name"] + "=shrs");
    EXPECT_EQ(shares, comboItems(*dialog.shareListSubfilterComboBox));
    EXPECT_EQ("UPD WIG-TEST=shrs", shares.back());

    choose("NewConnect");
    EXPECT_EQ((std::vector<std::string>{"Notowane", "Archiwalne"}), comboItems(*dialog.shareListSubfilterComboBox));

    // Sets: the program's own first, only two of them, by display name; then the user's.
    choose("Koszyki");
    const std::vector<std::string> sets = comboItems(*dialog.shareListSubfilterComboBox);
    ASSERT_GE(sets.size(), 3u);
    EXPECT_EQ("Aaa wbudowany koszyk=#upd_first", sets[0]);
    EXPECT_EQ("Obserwowane=#watch", sets[1]);
    EXPECT_EQ(sets.end(), std::find(sets.begin(), sets.end(), "Szybkie zlecenia=#fast_orders"));
    for (std::size_t i = 2; i < sets.size(); ++i)
        EXPECT_EQ(std::string::npos, sets[i].find("=#")) << sets[i];
    EXPECT_NE(sets.end(), std::find(sets.begin(), sets.end(), u("Mój koszyk aktualizacji=upd_own").toStdString()));

    // Portfolios: three of the program's own ("Bossa - Akcje" and "Domyślny" come after the two
    // added), then the user's.
    choose("Portfele");
    const std::vector<std::string> portfolios = comboItems(*dialog.shareListSubfilterComboBox);
    ASSERT_GE(portfolios.size(), 4u);
    EXPECT_EQ("Aaa wbudowany portfel=#upd_a", portfolios[0]);
    EXPECT_EQ("Aab wbudowany portfel=#upd_b", portfolios[1]);
    EXPECT_EQ("Bossa - Akcje=#bossa_shares", portfolios[2]);
    for (std::size_t i = 3; i < portfolios.size(); ++i)
        EXPECT_EQ(std::string::npos, portfolios[i].find("=#")) << portfolios[i];
    EXPECT_NE(portfolios.end(),
              std::find(portfolios.begin(), portfolios.end(), u("Mój portfel aktualizacji=upd_own").toStdString()));

    // ETF hides the box and leaves what it held; back on shares it is built again.
    choose("ETF");
    EXPECT_TRUE(dialog.shareListSubfilterComboBox->isHidden());
    EXPECT_EQ(portfolios, comboItems(*dialog.shareListSubfilterComboBox));
    choose("Akcje");
    EXPECT_FALSE(dialog.shareListSubfilterComboBox->isHidden());
    EXPECT_EQ(shares, comboItems(*dialog.shareListSubfilterComboBox));
    EXPECT_EQ(0, dialog.shareListSubfilterComboBox->currentIndex());
}

TEST_F(UpdateStocksListDialogTest, ChangingTheSubfilterKeepsItsItems)
{
    share("UPDC MEMBER", "UPDCM");
    subfilter("UPD SUB-C", "shrs", {"UPDC MEMBER"});
    UpdateStocksListDialog& dialog = open();
    const std::vector<std::string> before = comboItems(*dialog.shareListSubfilterComboBox);
    choose("Akcje", "Archiwalne");
    EXPECT_EQ(before, comboItems(*dialog.shareListSubfilterComboBox));
    choose("Akcje", "UPD SUB-C");
    EXPECT_EQ(before, comboItems(*dialog.shareListSubfilterComboBox));
    EXPECT_EQ("UPD SUB-C", dialog.shareListSubfilterComboBox->currentText().toStdString());
}

TEST_F(UpdateStocksListDialogTest, EachGroupListsItsInstrumentsWithTickerAndSource)
{
    share("UPDD ALFA", "UPDDA");
    share("UPDD BETA", "UPDDB");
    share("UPDD OLD", "UPDDO", true);
    instrument("newconnect_shares", "UPDD NC", "UPDDN", false);
    instrument("newconnect_shares", "UPDD NC OLD", "UPDDX", true);
    instrument("etf", "UPDD ETF", "", false);
    instrument("etf", "UPDD ETF OLD", "", true);
    subfilter("UPD SUB-D", "shrs", {"UPDD BETA", "UPDD ALFA"});
    set("upd_set_d", "Koszyk UPDD", {{"UPDD NC", "ncon"}, {"UPDD ETF", "etf"}, {"UPDD BETA", "shrs"}});
    portfolio("upd_portfolio_d", "Portfel UPDD", {{"UPDD ALFA", "shrs"}, {"UPDD ETF", "etf"}});
    UpdateStocksListDialog& dialog = open();

    struct Case
    {
        const char* group;
        const char* subfilter;
        std::vector<std::string> contains;
        std::vector<std::string> lacks;
    };
    const Case cases[] = {
        {"Akcje", "Notowane", {"UPDD ALFA|UPDDA|shrs", "UPDD BETA|UPDDB|shrs"}, {"UPDD OLD|UPDDO|shrs"}},
        {"Akcje", "Archiwalne", {"UPDD OLD|UPDDO|shrs"}, {"UPDD ALFA|UPDDA|shrs"}},
        {"NewConnect", "Notowane", {"UPDD NC|UPDDN|ncon"}, {"UPDD NC OLD|UPDDX|ncon"}},
        {"NewConnect", "Archiwalne", {"UPDD NC OLD|UPDDX|ncon"}, {"UPDD NC|UPDDN|ncon"}},
        // Archived ETFs are listed too; they have no ticker.
        {"ETF", nullptr, {"UPDD ETF||etf", "UPDD ETF OLD||etf"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " " + (c.subfilter ? c.subfilter : ""));
        choose(c.group, c.subfilter);
        const std::vector<std::string> listed = entries(*dialog.sharesListWidget);
        for (const std::string& entry : c.contains)
            EXPECT_NE(listed.end(), std::find(listed.begin(), listed.end(), entry)) << entry;
        for (const std::string& entry : c.lacks)
            EXPECT_EQ(listed.end(), std::find(listed.begin(), listed.end(), entry)) << entry;
    }

    // Groups of a chosen set of members list exactly those, by name.
    struct Exact
    {
        const char* group;
        const char* subfilter;
        std::vector<std::string> listed;
    };
    const Exact exact[] = {
        {"Akcje", "UPD SUB-D", {"UPDD ALFA|UPDDA|shrs", "UPDD BETA|UPDDB|shrs"}},
        {"Koszyki", "Koszyk UPDD", {"UPDD BETA|UPDDB|shrs", "UPDD ETF||etf", "UPDD NC|UPDDN|ncon"}},
        {"Portfele", "Portfel UPDD", {"UPDD ALFA|UPDDA|shrs", "UPDD ETF||etf"}},
    };
    for (const Exact& c : exact) {
        SCOPED_TRACE(std::string(c.group) + " " + c.subfilter);
        choose(c.group, c.subfilter);
        EXPECT_EQ(c.listed, entries(*dialog.sharesListWidget));
        EXPECT_EQ(0, dialog.sharesListWidget->currentRow());
    }
}

TEST_F(UpdateStocksListDialogTest, PortfolioAndSetMembersAreColouredElsewhereWhite)
{
    ScopedCurrentDir images(std::string(DZ_TEST_SOURCE_DIR) + "/../resources");
    const QImage portfolioIcon = QIcon("data/images/portfolio_icon.png").pixmap(16, 16).toImage();
    const QImage watchIcon = QIcon("data/images/watchlist_icon.png").pixmap(16, 16).toImage();
    ASSERT_FALSE(portfolioIcon.isNull());
    ASSERT_FALSE(watchIcon.isNull());

    share("UPDE HELD", "UPDEH");
    share("UPDE WATCHED", "UPDEW");
    set("upd_set_e", "Koszyk UPDE", {{"UPDE WATCHED", "shrs"}});
    portfolio("upd_portfolio_e", "Portfel UPDE", {{"UPDE HELD", "shrs"}});
    _Server->addToWatchList("UPDE HELD", "UPDEH", "shrs");
    UpdateStocksListDialog& dialog = open();

    struct Case
    {
        const char* group;
        const char* subfilter;
        const char* name;
        QColor background;
        const QImage* icon;
    };
    const Case cases[] = {
        {"Portfele", "Portfel UPDE", "UPDE HELD", QColor(200, 255, 200), &portfolioIcon},
        {"Koszyki", "Koszyk UPDE", "UPDE WATCHED", QColor(200, 230, 255), &watchIcon},
        // A member of the watch list in another group is not marked.
        {"Akcje", "Notowane", "UPDE HELD", QColor(255, 255, 255), nullptr},
        {"Akcje", "Notowane", "UPDE WATCHED", QColor(255, 255, 255), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " " + c.name);
        choose(c.group, c.subfilter);
        const QList<QListWidgetItem*> found = dialog.sharesListWidget->findItems(u(c.name), Qt::MatchExactly);
        ASSERT_EQ(1, found.size());
        EXPECT_EQ(Qt::SolidPattern, found.first()->background().style());
        EXPECT_EQ(c.background, found.first()->background().color());
        if (c.icon)
            EXPECT_EQ(*c.icon, found.first()->icon().pixmap(16, 16).toImage());
        else
            EXPECT_TRUE(found.first()->icon().isNull());
    }
}

TEST_F(UpdateStocksListDialogTest, QuickSearchKeepsNamesBeginningWithTheText)
{
    for (const char* name : {"AUPDQ", "PKO", "PKOUPD", "PKZUPD", "PZOUPD", "pkoupd2"})
        share(name, std::string(name).substr(0, 3) + "X");
    set("upd_set_q", "Koszyk szukania",
        {{"AUPDQ", "shrs"}, {"PKO", "shrs"}, {"PKOUPD", "shrs"}, {"PKZUPD", "shrs"}, {"PZOUPD", "shrs"},
         {"pkoupd2", "shrs"}});
    UpdateStocksListDialog& dialog = open();
    choose("Koszyki", "Koszyk szukania");
    // In Polish order: letter case comes second to the letters.
    const std::vector<std::string> all = {"AUPDQ", "PKO", "PKOUPD", "pkoupd2", "PKZUPD", "PZOUPD"};
    ASSERT_EQ(all, visibleNames(*dialog.sharesListWidget));

    struct Case
    {
        const char* text;
        std::vector<std::string> visible;
        const char* current;
    };
    const Case cases[] = {
        // "PKO" itself stays but is not made current: at least one letter must follow.
        {"pko", {"PKO", "PKOUPD", "pkoupd2"}, "PKOUPD"},
        {"PKOUPD", {"PKOUPD", "pkoupd2"}, "pkoupd2"},
        // A dot stands for any letter.
        {"P.O", {"PKO", "PKOUPD", "pkoupd2", "PZOUPD"}, "PKOUPD"},
        // No valid pattern: nothing hidden, the current item stays.
        {"(", all, "PKOUPD"},
        {"q", {}, "PKOUPD"},
        {"", all, "AUPDQ"},
    };
    dialog.sharesListWidget->setCurrentRow(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dialog.quickSearchTextLineEdit->setText(u(c.text));
        EXPECT_EQ(c.visible, visibleNames(*dialog.sharesListWidget));
        EXPECT_EQ(c.current, currentName(*dialog.sharesListWidget));
        EXPECT_EQ(all.size() - c.visible.size(), dialog.hiddenItems().size());
    }
}

TEST_F(UpdateStocksListDialogTest, ClearingTheSearchScrollsBackToTheTop)
{
    std::vector<std::pair<std::string, std::string>> members;
    for (int i = 1; i <= 80; ++i) {
        share(numbered("UPDS ", i), numbered("US", i));
        members.emplace_back(numbered("UPDS ", i), "shrs");
    }
    set("upd_set_s", "Koszyk przewijania", members);
    UpdateStocksListDialog& dialog = open();
    dialog.resize(444, 452);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    choose("Koszyki", "Koszyk przewijania");
    dialog.sharesListWidget->scrollToBottom();
    ASSERT_GT(dialog.sharesListWidget->verticalScrollBar()->value(), 0);
    // A text that matches nothing as a pattern moves no item, yet the list starts from the top.
    dialog.quickSearchTextLineEdit->setText("(");
    EXPECT_EQ(0, dialog.sharesListWidget->verticalScrollBar()->value());
    dialog.sharesListWidget->scrollToBottom();
    dialog.quickSearchTextLineEdit->setText("");
    EXPECT_EQ(0, dialog.sharesListWidget->verticalScrollBar()->value());
    EXPECT_EQ(80u, visibleNames(*dialog.sharesListWidget).size());
    EXPECT_EQ("UPDS 001", currentName(*dialog.sharesListWidget));
}

TEST_F(UpdateStocksListDialogTest, RefillEmptiesTheSearchOrKeepsTheCurrentName)
{
    share("UPDR ONE", "UPDR1");
    share("UPDR TWO", "UPDR2");
    instrument("etf", "UPDR ETF", "", false);
    set("upd_set_r1", "Koszyk R1", {{"UPDR ONE", "shrs"}, {"UPDR TWO", "shrs"}});
    set("upd_set_r2", "Koszyk R2", {{"UPDR ETF", "etf"}, {"UPDR ONE", "shrs"}, {"UPDR TWO", "shrs"}});
    UpdateStocksListDialog& dialog = open();
    choose("Koszyki", "Koszyk R1");

    // With an empty search the same name is chosen again in the new list.
    dialog.sharesListWidget->setCurrentRow(1);
    choose("Koszyki", "Koszyk R2");
    EXPECT_EQ("UPDR TWO", currentName(*dialog.sharesListWidget));

    // With a search text the field is emptied and the first item ends up current.
    dialog.quickSearchTextLineEdit->setText("UPDR T");
    ASSERT_EQ("UPDR TWO", currentName(*dialog.sharesListWidget));
    choose("Koszyki", "Koszyk R1");
    EXPECT_TRUE(dialog.quickSearchTextLineEdit->text().isEmpty());
    EXPECT_TRUE(dialog.hiddenItems().empty());
    EXPECT_EQ((std::vector<std::string>{"UPDR ONE", "UPDR TWO"}), visibleNames(*dialog.sharesListWidget));
    EXPECT_EQ("UPDR ONE", currentName(*dialog.sharesListWidget));
}

TEST_F(UpdateStocksListDialogTest, TypingGoesToTheQuickSearchAndEscapeDoesNotClose)
{
    UpdateStocksListDialog& dialog = open();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.moveRightAllPushButton->setFocus();
    QTest::keyClick(dialog.moveRightAllPushButton, Qt::Key_P);
    EXPECT_EQ("p", dialog.quickSearchTextLineEdit->text());
    EXPECT_TRUE(dialog.quickSearchTextLineEdit->hasFocus());
    QTest::keyClick(dialog.quickSearchTextLineEdit, Qt::Key_K);
    EXPECT_EQ("pk", dialog.quickSearchTextLineEdit->text());

    QSignalSpy rejected(&dialog, &QDialog::rejected);
    dialog.savePushButton->setFocus();
    QTest::keyClick(dialog.savePushButton, Qt::Key_Escape);
    QTest::keyClick(dialog.quickSearchTextLineEdit, Qt::Key_Escape);
    dialog.sharesListWidget->setFocus();
    QTest::keyClick(dialog.sharesListWidget, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(0, rejected.count());

    // A new group puts the focus back on the list, ready for the arrow keys.
    choose("NewConnect");
    EXPECT_TRUE(dialog.sharesListWidget->hasFocus());
}

TEST_F(UpdateStocksListDialogTest, MovesOneSecurityEachWayAndRefusesDuplicates)
{
    share("UPDM ONE", "UPDM1");
    share("UPDM TWO", "UPDM2");
    set("upd_set_m", "Koszyk M", {{"UPDM ONE", "shrs"}, {"UPDM TWO", "shrs"}});
    _Server->setBossaUpdateStocksList({std::make_shared<Stock>("", "UPDM TWO", "UPDM2", "shrs")});
    UpdateStocksListDialog& dialog = openShown();
    // The stored entry comes with the ticker of its share.
    EXPECT_EQ((std::vector<std::string>{"UPDM TWO|UPDM2|shrs"}), entries(*dialog.updateStocksListWidget));
    EXPECT_EQ("1/100", dialog.nol3LimitLabel->text().toStdString());
    choose("Koszyki", "Koszyk M");

    dialog.sharesListWidget->setCurrentRow(1);
    dialog.moveRightSelectedPushButton->click();
    EXPECT_EQ((std::vector<std::string>{Duplicate}), boxTexts());

    dialog.sharesListWidget->setCurrentRow(0);
    dialog.moveRightSelectedPushButton->click();
    EXPECT_EQ((std::vector<std::string>{"UPDM ONE|UPDM1|shrs", "UPDM TWO|UPDM2|shrs"}),
              entries(*dialog.updateStocksListWidget));
    EXPECT_EQ("2/100", dialog.nol3LimitLabel->text().toStdString());

    dialog.updateStocksListWidget->setCurrentRow(1);
    dialog.moveLeftSelectedPushButton->click();
    EXPECT_EQ((std::vector<std::string>{"UPDM ONE|UPDM1|shrs"}), entries(*dialog.updateStocksListWidget));
    EXPECT_EQ("1/100", dialog.nol3LimitLabel->text().toStdString());
    EXPECT_EQ(1u, dialog.workingList().size());

    // Nothing is stored until "Zapisz".
    EXPECT_EQ((std::vector<std::string>{"UPDM TWO|shrs"}), stored());
}

// The dialog is made with the broker page at start-up and stays hidden until its button is
// clicked: the stored list is read when it is shown, not at each announcement before.
TEST_F(UpdateStocksListDialogTest, StoredListIsReadWhenTheDialogIsShownNotWhileHidden)
{
    share("UPDS ONE", "UPDS1");
    share("UPDS TWO", "UPDS2");
    _Dialog = std::make_unique<UpdateStocksListDialog>();
    UpdateStocksListDialog& dialog = *_Dialog;
    _Server->setBossaUpdateStocksList({std::make_shared<Stock>("", "UPDS ONE", "UPDS1", "shrs")});
    deliver();
    EXPECT_EQ(0, dialog.updateStocksListWidget->count());
    EXPECT_TRUE(dialog.workingList().empty());

    dialog.show();
    EXPECT_EQ((std::vector<std::string>{"UPDS ONE|UPDS1|shrs"}), entries(*dialog.updateStocksListWidget));
    EXPECT_EQ("1/100", dialog.nol3LimitLabel->text().toStdString());

    // Shown, it follows each change at once.
    _Server->setBossaUpdateStocksList({std::make_shared<Stock>("", "UPDS ONE", "UPDS1", "shrs"),
                                       std::make_shared<Stock>("", "UPDS TWO", "UPDS2", "shrs")});
    deliver();
    EXPECT_EQ((std::vector<std::string>{"UPDS ONE|UPDS1|shrs", "UPDS TWO|UPDS2|shrs"}),
              entries(*dialog.updateStocksListWidget));

    // Closed again, it keeps what it showed until it is shown next.
    dialog.hide();
    _Server->setBossaUpdateStocksList({std::make_shared<Stock>("", "UPDS TWO", "UPDS2", "shrs")});
    deliver();
    EXPECT_EQ(2, dialog.updateStocksListWidget->count());
    dialog.show();
    EXPECT_EQ((std::vector<std::string>{"UPDS TWO|UPDS2|shrs"}), entries(*dialog.updateStocksListWidget));
    EXPECT_EQ("1/100", dialog.nol3LimitLabel->text().toStdString());
    EXPECT_EQ(1u, dialog.workingList().size());
}

TEST_F(UpdateStocksListDialogTest, MovesWithNothingChosenTellTheUser)
{
    set("upd_set_empty", "Pusty koszyk");
    UpdateStocksListDialog& dialog = open();
    choose("Koszyki", "Pusty koszyk");
    ASSERT_EQ(0, dialog.sharesListWidget->count());
    dialog.moveRightSelectedPushButton->click();
    dialog.moveLeftSelectedPushButton->click();
    EXPECT_EQ((std::vector<std::string>{NoneChosen, NoneChosen}), boxTexts());
    EXPECT_EQ("0/100", dialog.nol3LimitLabel->text().toStdString());
}

TEST_F(UpdateStocksListDialogTest, ACurrentItemHiddenBySearchIsStillMoved)
{
    share("UPDH ONE", "UPDH1");
    share("UPDH TWO", "UPDH2");
    set("upd_set_h", "Koszyk H", {{"UPDH ONE", "shrs"}, {"UPDH TWO", "shrs"}});
    UpdateStocksListDialog& dialog = open();
    choose("Koszyki", "Koszyk H");
    dialog.quickSearchTextLineEdit->setText("UPDH T");
    dialog.sharesListWidget->setCurrentRow(0);
    ASSERT_TRUE(dialog.sharesListWidget->item(0)->isHidden());
    dialog.moveRightSelectedPushButton->click();
    EXPECT_EQ((std::vector<std::string>{"UPDH ONE|UPDH1|shrs"}), entries(*dialog.updateStocksListWidget));
}

TEST_F(UpdateStocksListDialogTest, AllToTheRightTakesHiddenItemsAndKeepsEachOnce)
{
    share("UPDW ONE", "UPDW1");
    share("UPDW TWO", "UPDW2");
    instrument("etf", "UPDW ETF", "", false);
    set("upd_set_w", "Koszyk W", {{"UPDW ONE", "shrs"}, {"UPDW TWO", "shrs"}, {"UPDW ETF", "etf"}});
    _Server->setBossaUpdateStocksList({std::make_shared<Stock>("", "UPDW ETF", "", "etf")});
    UpdateStocksListDialog& dialog = open();
    choose("Koszyki", "Koszyk W");
    dialog.quickSearchTextLineEdit->setText("UPDW O");
    ASSERT_EQ(2u, dialog.hiddenItems().size());
    dialog.moveRightAllPushButton->click();
    EXPECT_EQ((std::vector<std::string>{"UPDW ETF||etf", "UPDW ONE|UPDW1|shrs", "UPDW TWO|UPDW2|shrs"}),
              entries(*dialog.updateStocksListWidget));
    EXPECT_EQ("3/100", dialog.nol3LimitLabel->text().toStdString());
    EXPECT_TRUE(boxTexts().empty());

    dialog.moveLeftAllPushButton->click();
    EXPECT_EQ(0, dialog.updateStocksListWidget->count());
    EXPECT_EQ("0/100", dialog.nol3LimitLabel->text().toStdString());
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(UpdateStocksListDialogTest, LimitOfOneHundredRefusesSingleAndWholeMoves)
{
    std::vector<std::pair<std::string, std::string>> fifty;
    for (int i = 1; i <= 50; ++i) {
        instrument("etf", numbered("UPDL NEW ", i), "", false);
        fifty.emplace_back(numbered("UPDL NEW ", i), "etf");
    }
    set("upd_set_l", "Koszyk limitu", fifty);

    struct Case
    {
        int storedCount;
        bool single;
        std::vector<std::string> boxes;
        int countAfter;
    };
    const Case cases[] = {
        // 60 + 50 would pass 100: nothing is added.
        {60, false, {OverLimit}, 60},
        {50, false, {}, 100},
        {49, false, {}, 99},
        {100, true, {OverLimit}, 100},
        {99, true, {}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.storedCount) + (c.single ? " single" : " all"));
        storeList("UPDL STORED ", c.storedCount);
        UpdateStocksListDialog& dialog = openShown();
        choose("Koszyki", "Koszyk limitu");
        _Boxes->clear();
        (c.single ? dialog.moveRightSelectedPushButton : dialog.moveRightAllPushButton)->click();
        EXPECT_EQ(c.boxes, boxTexts());
        EXPECT_EQ(c.countAfter, dialog.updateStocksListWidget->count());
        EXPECT_EQ(std::to_string(c.countAfter) + "/100", dialog.nol3LimitLabel->text().toStdString());
    }
}

TEST_F(UpdateStocksListDialogTest, FullListRefusesAllEvenWhenEveryItemIsOnIt)
{
    std::vector<std::pair<std::string, std::string>> members;
    std::vector<std::shared_ptr<Stock>> full;
    for (int i = 1; i <= 100; ++i) {
        instrument("etf", numbered("UPDF ", i), "", false);
        members.emplace_back(numbered("UPDF ", i), "etf");
        full.push_back(std::make_shared<Stock>("", numbered("UPDF ", i), "", "etf"));
    }
    set("upd_set_f", "Koszyk pełny", members);
    _Server->setBossaUpdateStocksList(full);
    UpdateStocksListDialog& dialog = openShown();
    choose("Koszyki", "Koszyk pełny");
    dialog.moveRightAllPushButton->click();
    EXPECT_EQ((std::vector<std::string>{OverLimit}), boxTexts());
    EXPECT_EQ(100, dialog.updateStocksListWidget->count());
}

TEST_F(UpdateStocksListDialogTest, StoredListOverTheLimitIsLoadedWholeAndTakesNoMore)
{
    storeList("UPDO STORED ", 120);
    share("UPDO NEW", "UPDON");
    set("upd_set_o", "Koszyk O", {{"UPDO NEW", "shrs"}});
    UpdateStocksListDialog& dialog = openShown();
    ASSERT_EQ(120, dialog.updateStocksListWidget->count());
    EXPECT_EQ("UPDO STORED 001||etf", entryOf(dialog.updateStocksListWidget->item(0)));
    EXPECT_EQ("UPDO STORED 120||etf", entryOf(dialog.updateStocksListWidget->item(119)));
    EXPECT_EQ("120/100", dialog.nol3LimitLabel->text().toStdString());

    choose("Koszyki", "Koszyk O");
    dialog.moveRightSelectedPushButton->click();
    dialog.moveRightAllPushButton->click();
    EXPECT_EQ((std::vector<std::string>{OverLimit, OverLimit}), boxTexts());
    EXPECT_EQ(120, dialog.updateStocksListWidget->count());

    // Taken below 100 the list accepts again.
    for (int removed = 0; removed < 21; ++removed) {
        dialog.updateStocksListWidget->setCurrentRow(0);
        dialog.moveLeftSelectedPushButton->click();
    }
    ASSERT_EQ("99/100", dialog.nol3LimitLabel->text().toStdString());
    dialog.moveRightSelectedPushButton->click();
    EXPECT_EQ("100/100", dialog.nol3LimitLabel->text().toStdString());
    EXPECT_EQ(2u, boxTexts().size());
}

TEST_F(UpdateStocksListDialogTest, SaveStoresTheWorkingListAndAnnouncesIt)
{
    share("UPDV ONE", "UPDV1");
    instrument("newconnect_shares", "UPDV NC", "UPDVN", false);
    set("upd_set_v", "Koszyk V", {{"UPDV ONE", "shrs"}, {"UPDV NC", "ncon"}});
    storeList("UPDV OLD ", 2);
    UpdateStocksListDialog& dialog = open();
    dialog.show();
    choose("Koszyki", "Koszyk V");
    dialog.moveRightAllPushButton->click();
    ASSERT_EQ("UPDV OLD 001||etf", entryOf(dialog.updateStocksListWidget->item(1)));
    dialog.updateStocksListWidget->setCurrentRow(1);
    dialog.moveLeftSelectedPushButton->click();

    StoredListListener listener;
    dialog.savePushButton->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ((std::vector<std::string>{"UPDV NC|ncon", "UPDV OLD 002|etf", "UPDV ONE|shrs"}), stored());
    deliver();
    EXPECT_EQ(1, listener.heard);
    // Read back from storage, in its order of names, with the tickers of the shares.
    EXPECT_EQ((std::vector<std::string>{"UPDV NC|UPDVN|ncon", "UPDV OLD 002||etf", "UPDV ONE|UPDV1|shrs"}),
              entries(*dialog.updateStocksListWidget));
    EXPECT_EQ("3/100", dialog.nol3LimitLabel->text().toStdString());
}

// A share and a NewConnect share whose names and tickers differ only in case are two entries:
// chosen apart, stored apart and read back apart, each with its own ticker.
TEST_F(UpdateStocksListDialogTest, NamesDifferingOnlyInCaseAreTwoEntries)
{
    share("UPDC ŻÓŁW", "UPDCZ");
    instrument("newconnect_shares", "updc żółw", "updcz", false);
    set("upd_set_c1", "Koszyk C1", {{"UPDC ŻÓŁW", "shrs"}, {"updc żółw", "ncon"}});
    set("upd_set_c2", "Koszyk C2", {{"UPDC ŻÓŁW", "shrs"}, {"updc żółw", "ncon"}});
    UpdateStocksListDialog& dialog = openShown();
    choose("Koszyki", "Koszyk C1");
    // In Polish order, the lower-case name first.
    ASSERT_EQ((std::vector<std::string>{"updc żółw|updcz|ncon", "UPDC ŻÓŁW|UPDCZ|shrs"}),
              entries(*dialog.sharesListWidget));

    // The NewConnect share chosen in one set is the one chosen in the next.
    dialog.sharesListWidget->setCurrentRow(0);
    choose("Koszyki", "Koszyk C2");
    EXPECT_EQ(0, dialog.sharesListWidget->currentRow());

    dialog.moveRightSelectedPushButton->click();
    dialog.sharesListWidget->setCurrentRow(1);
    dialog.moveRightSelectedPushButton->click();
    EXPECT_TRUE(boxTexts().empty());
    // The list being edited reads in Polish order too.
    EXPECT_EQ((std::vector<std::string>{"updc żółw|updcz|ncon", "UPDC ŻÓŁW|UPDCZ|shrs"}),
              entries(*dialog.updateStocksListWidget));
    EXPECT_EQ("2/100", dialog.nol3LimitLabel->text().toStdString());
    dialog.savePushButton->click();
    EXPECT_EQ((std::vector<std::string>{"UPDC ŻÓŁW|shrs", "updc żółw|ncon"}), stored());

    // A program started again reads both back.
    UpdateStocksListDialog& again = openShown();
    EXPECT_EQ((std::vector<std::string>{"updc żółw|updcz|ncon", "UPDC ŻÓŁW|UPDCZ|shrs"}),
              entries(*again.updateStocksListWidget));
    EXPECT_EQ("2/100", again.nol3LimitLabel->text().toStdString());
}

TEST_F(UpdateStocksListDialogTest, SavingAnEmptyListStillAnnouncesIt)
{
    storeList("UPDN OLD ", 3);
    UpdateStocksListDialog& dialog = open();
    dialog.show();
    StoredListListener listener;
    dialog.moveLeftAllPushButton->click();
    EXPECT_TRUE(boxTexts().empty());
    dialog.savePushButton->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(stored().empty());
    deliver();
    EXPECT_EQ(1, listener.heard);
    EXPECT_EQ("0/100", dialog.nol3LimitLabel->text().toStdString());
}

TEST_F(UpdateStocksListDialogTest, UnsavedChangesOutliveClosingUntilTheStoredListChanges)
{
    share("UPDU ONE", "UPDU1");
    share("UPDU TWO", "UPDU2");
    set("upd_set_u", "Koszyk U", {{"UPDU ONE", "shrs"}});
    storeList("UPDU OLD ", 1);
    UpdateStocksListDialog& dialog = open();
    dialog.show();
    choose("Koszyki", "Koszyk U");
    dialog.moveRightSelectedPushButton->click();
    dialog.close();
    dialog.show();
    EXPECT_EQ((std::vector<std::string>{"UPDU OLD 001||etf", "UPDU ONE|UPDU1|shrs"}),
              entries(*dialog.updateStocksListWidget));

    // The broker page adds a member of a changed set on its own: the stored list wins.
    _Server->addToBossaUpdateStocksList(Stock("", "UPDU TWO", "UPDU2", "shrs"));
    deliver();
    EXPECT_EQ((std::vector<std::string>{"UPDU OLD 001||etf", "UPDU TWO|UPDU2|shrs"}),
              entries(*dialog.updateStocksListWidget));
    EXPECT_EQ(2u, dialog.workingList().size());
    EXPECT_EQ("2/100", dialog.nol3LimitLabel->text().toStdString());
}

TEST_F(UpdateStocksListDialogTest, EachDialogBuildsItsOwnSubfilter)
{
    share("UPDT ONE", "UPDT1");
    open();
    UpdateStocksListDialog& second = open();
    EXPECT_EQ("Notowane", second.shareListSubfilterComboBox->currentText().toStdString());
    EXPECT_FALSE(second.sharesListWidget->findItems("UPDT ONE", Qt::MatchExactly).isEmpty());
}
