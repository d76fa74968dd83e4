#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "view/dialogs/EditPortfoliosListDialog.h"
#include "view/dialogs/EditSetsListDialog.h"
#include "view/dialogs/MoveToSetDialog.h"
#include "view/menutabs/PortfolioWindowHooks.h"
#include "view/widgets/PortfolioTableView.h"
#include "vuz/Engine.h"

#include "../charts/ChartDatabase.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>

#include <algorithm>
#include <functional>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

void deliver()
{
    for (int pass = 0; pass < 5; ++pass)
        Vuz::Engine::instance()->processMessages();
}

// One summary row with the columns getPortfolioSummary gives.
void addSummaryRow(DataTable& table, const char* name, const char* ticker, const char* source, const char* values)
{
    static const char* const numeric[] = {"day_change", "current_price", "curr_worth", "worth", "amount",
                                          "average_price", "commission", "sell_commission", "net_profit",
                                          "tax", "invest_time", "gross_profit", "percentage_profit"};
    DataRow& row = *table.addRow();
    row["name"] = name;
    row["ticker"] = ticker;
    row["source"] = source;
    const QStringList parts = QString(values).split(' ');
    for (int i = 0; i < parts.size(); ++i)
        row[numeric[i]] = parts[i].toStdString();
}

std::vector<std::string> rowTexts(const QTableWidget& table)
{
    std::vector<std::string> rows;
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table.columnCount(); ++c)
            cells << (table.item(r, c) ? table.item(r, c)->text() : "<none>");
        rows.push_back(cells.join('|').toStdString());
    }
    return rows;
}

class PortfolioTableViewTest : public ::testing::Test, private test::DatabaseFirst
{
protected:
    void TearDown() override { setPortfolioWindowHooks(PortfolioWindowHooks()); }
    PortfolioTableView _View;
};

TEST_F(PortfolioTableViewTest, StartsTrackingAndSortedByTicker)
{
    EXPECT_TRUE(_View.hasMouseTracking());
    EXPECT_EQ(Qt::CustomContextMenu, _View.contextMenuPolicy());
    EXPECT_TRUE(_View.horizontalHeader()->isSortIndicatorShown());
    EXPECT_EQ(1, _View.horizontalHeader()->sortIndicatorSection());
    EXPECT_EQ(Qt::AscendingOrder, _View.horizontalHeader()->sortIndicatorOrder());
    EXPECT_TRUE(_View.isSortingEnabled());
    for (QAction* action : {_View.addToWatchAction(), _View.removeFromWatchAction(), _View.moveToPortfolioAction(),
                            _View.plotAction(), _View.informationAction()}) {
        EXPECT_TRUE(_View.contextMenu()->actions().contains(action));
        EXPECT_FALSE(action->text().isEmpty());
    }
}

TEST_F(PortfolioTableViewTest, PositionsFillThirteenColumnsAndReplaceEarlierRows)
{
    auto two = std::make_shared<DataTable>();
    // day change, price, current worth, worth, amount, average, commission, sell commission,
    // profit, tax, days held
    addSummaryRow(*two, "PKNORLEN", "PKN", "shrs", "1.5 60 6000 5000 100 50 19.5 23.4 957.1 181.849 12");
    addSummaryRow(*two, "ATOMAN", "ATO", "ncon", "-2 3.125 312.5 300 100 3 5 5 2.5 0.475 400");
    _View.setPositions(two);
    ASSERT_EQ(13, _View.columnCount());
    QStringList headers;
    for (int c = 0; c < 13; ++c)
        headers << _View.horizontalHeaderItem(c)->text();
    EXPECT_EQ(QString::fromUtf8("Nazwa|Ticker|Zmiana dzienna|Kurs|Wartość bieżąca|Wartość zakupu|Ilość|Średnia cena|"
                                "Prowizja|Prowizja sprzedaży|Zysk|Podatek|Czas inwestycji"),
              headers.join('|'));
    // Sorted by ticker: ATO before PKN.
    EXPECT_EQ(std::vector<std::string>(
                  {"ATOMAN|ATO|-2,00%|3,13|312,50|300,00|100|3,00|5,00|5,00|2,50|0,48|400",
                   "PKNORLEN|PKN|1,50%|60,00|6\u00a0000,00|5\u00a0000,00|100|50,00|19,50|23,40|957,10|181,85|12"}),
              rowTexts(_View));
    EXPECT_EQ("ncon", _View.sourceAt(0));

    // Numbers sort by value: 957.10 above 2.50 when sorted by profit, descending.
    _View.sortItems(10, Qt::DescendingOrder);
    EXPECT_EQ("PKNORLEN", _View.nameAt(0));

    auto one = std::make_shared<DataTable>();
    addSummaryRow(*one, "KGHM", "KGH", "shrs", "0 100 1000 900 10 90 5 5 95 18.05 3");
    _View.setPositions(one);
    EXPECT_EQ(std::vector<std::string>({"KGHM|KGH|0,00%|100,00|1\u00a0000,00|900,00|10|90,00|5,00|5,00|95,00|18,05|3"}),
              rowTexts(_View));
    _View.setPositions(std::make_shared<DataTable>());
    EXPECT_EQ(0, _View.rowCount());
    EXPECT_EQ(13, _View.columnCount());
}

TEST_F(PortfolioTableViewTest, ContextMenuCommandsActOnTheRowOfTheMenu)
{
    QuotationDataServer& server = test::chartDatabase();
    server.query(__LINE__, "INSERT INTO shares( name, ticker ) SELECT 'PTSTWIDOK', 'PTW' "
                           "WHERE NOT EXISTS( SELECT 1 FROM shares WHERE name = 'PTSTWIDOK' );");
    server.removeFromWatchList("PTSTWIDOK", "PTW", "shrs");
    auto rows = std::make_shared<DataTable>();
    addSummaryRow(*rows, "PTSTWIDOK", "PTW", "shrs", "0 1 1 1 1 1 0 0 0 0 1");
    addSummaryRow(*rows, "ZZINNA", "ZZI", "ncon", "0 1 1 1 1 1 0 0 0 0 1");
    _View.setPositions(rows);

    std::vector<std::string> calls;
    PortfolioWindowHooks hooks;
    hooks.setInstrumentToMove = [&calls](const std::string& n, const std::string& t, const std::string& s) {
        calls.push_back("setInstrumentToMove(" + n + "," + t + "," + s + ")");
    };
    hooks.moveToPortfolio = [&calls] { calls.push_back("moveToPortfolio"); };
    setPortfolioWindowHooks(hooks);
    QSignalSpy plot(&_View, &PortfolioTableView::plotIconClicked);
    QSignalSpy information(&_View, &PortfolioTableView::goToInformationClicked);

    _View.setMenuRow(1);
    _View.moveToPortfolioAction()->trigger();
    EXPECT_EQ(std::vector<std::string>({"setInstrumentToMove(ZZINNA,ZZI,ncon)", "moveToPortfolio"}), calls);
    _View.plotAction()->trigger();
    ASSERT_EQ(1, plot.count());
    EXPECT_EQ("ZZINNA", plot[0][0].value<std::string>());
    EXPECT_EQ("ZZI", plot[0][1].value<std::string>());
    EXPECT_EQ("ncon", plot[0][2].value<std::string>());
    _View.informationAction()->trigger();
    ASSERT_EQ(1, information.count());
    EXPECT_EQ("ZZINNA", information[0][0].value<std::string>());
    EXPECT_EQ("ncon", information[0][1].value<std::string>());

    _View.setMenuRow(0);
    _View.addToWatchAction()->trigger();
    EXPECT_TRUE(server.isInWatchList("PTSTWIDOK", "PTW", "shrs"));
    _View.removeFromWatchAction()->trigger();
    EXPECT_FALSE(server.isInWatchList("PTSTWIDOK", "PTW", "shrs"));
}

// The list editors and the move-to-set dialog against the program's database.
class ListEditorsTest : public ::testing::Test, private test::DatabaseFirst
{
protected:
    void SetUp() override { _Server = &test::chartDatabase(); }

    static std::vector<std::string> shown(const NameListEditorDialog& editor)
    {
        std::vector<std::string> names;
        for (int i = 0; i < editor.namesListWidget->count(); ++i)
            names.push_back(editor.namesListWidget->item(i)->text().toStdString());
        return names;
    }
    static bool holds(const std::vector<std::string>& names, const std::string& name)
    {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    static void choose(NameListEditorDialog& editor, const std::string& displayName)
    {
        const auto found = editor.namesListWidget->findItems(QString::fromStdString(displayName), Qt::MatchExactly);
        ASSERT_EQ(1, found.size()) << displayName;
        editor.namesListWidget->setCurrentItem(found.first());
    }

    QuotationDataServer* _Server = nullptr;
    ScopedMessageBoxRecorder _Boxes;
};

TEST_F(ListEditorsTest, PortfolioListEditorAddsRenamesAndRemoves)
{
    EditPortfoliosListDialog editor;
    std::vector<std::string> posted;
    _Server->setPostedEventObserver([&posted](const Vuz::Message& event) { posted.push_back(event.getTypeName()); });
    editor.nameLineEdit->setText("Emerytura");
    editor.addPushButton->click();
    deliver();
    const std::string name = _Server->getPortfolioName("Emerytura");
    ASSERT_FALSE(name.empty());
    EXPECT_TRUE(holds(shown(editor), "Emerytura"));

    choose(editor, "Emerytura");
    editor.nameLineEdit->setText("Emerytura IKE");
    editor.renamePushButton->click();
    deliver();
    EXPECT_EQ("Emerytura IKE", _Server->getPortfolioDisplayName(name));
    EXPECT_TRUE(holds(shown(editor), "Emerytura IKE"));
    EXPECT_FALSE(holds(shown(editor), "Emerytura"));

    _Boxes->answerNext(false);
    choose(editor, "Emerytura IKE");
    editor.removePushButton->click();
    EXPECT_FALSE(_Server->getPortfolioId(name).empty()) << "No keeps it";
    _Boxes->answerNext(true);
    editor.removePushButton->click();
    deliver();
    EXPECT_TRUE(_Server->getPortfolioId(name).empty());
    EXPECT_FALSE(holds(shown(editor), "Emerytura IKE"));
    _Server->setPostedEventObserver(nullptr);
    EXPECT_EQ(3, std::count(posted.begin(), posted.end(), "EvtPortfoliosListChanged"));
    const std::vector<SystemMessageBoxContent> boxes = _Boxes->boxes();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ("Czy na pewno usunąć portfel \"Emerytura IKE\"? Wszystkie jego operacje zostaną usunięte.",
              boxes[0].text);
}

TEST_F(ListEditorsTest, EditorsRefuseEmptyTakenAndProgramNames)
{
    EditSetsListDialog editor;
    struct Case
    {
        const char* chosen; // display name chosen in the list first; nullptr for none
        const char* typed;
        QPushButton* Ui::NameListEditorForm::*button;
        const char* box;
    };
    const std::string setName = _Server->createSet("Banki");
    deliver();
    std::string watchDisplay;
    const DataTablePtr sets = _Server->getSets();
    for (int i = 0; i < sets->size(); ++i)
        if ((*sets->row(i))["name"] == "#watch")
            watchDisplay = (*sets->row(i))["display_name"];
    const Case cases[] = {
        {nullptr, "   ", &Ui::NameListEditorForm::addPushButton, "Podaj nazwę."},
        {nullptr, "Banki", &Ui::NameListEditorForm::addPushButton, "Nazwa \"Banki\" jest już używana."},
        {"Banki", "Banki", &Ui::NameListEditorForm::renamePushButton, "Nazwa \"Banki\" jest już używana."},
        {watchDisplay.c_str(), "Obserwowane 2", &Ui::NameListEditorForm::renamePushButton,
         "Tej pozycji nie można zmienić ani usunąć."},
        {watchDisplay.c_str(), "", &Ui::NameListEditorForm::removePushButton, "Tej pozycji nie można zmienić ani usunąć."},
    };
    const int before = _Server->getSets()->size();
    for (const Case& c : cases) {
        _Boxes->clear();
        if (c.chosen)
            choose(editor, c.chosen);
        editor.nameLineEdit->setText(c.typed);
        (editor.*c.button)->click();
        const std::vector<SystemMessageBoxContent> boxes = _Boxes->boxes();
        ASSERT_EQ(1u, boxes.size()) << c.box;
        EXPECT_EQ(c.box, boxes[0].text);
        EXPECT_EQ("Dazorez", boxes[0].title);
    }
    EXPECT_EQ(before, _Server->getSets()->size());
    _Server->deleteSet(setName);
    deliver();
}

// The names' columns hold 16 characters: a longer name is refused with the limit named, and
// nothing is stored; 16 characters, Polish letters among them, are taken.
TEST_F(ListEditorsTest, EditorsRefuseNamesLongerThanTheirColumn)
{
    const std::string longest = "Zażółć gęślą 123"; // 16 characters, 22 bytes
    ASSERT_EQ(16, QString::fromStdString(longest).size());
    const std::string tooLong = "Zażółć gęślą 1234";
    const std::string huge(10000, 'x');
    EditSetsListDialog sets;
    EditPortfoliosListDialog portfolios;
    const std::string setName = _Server->createSet("Do zmiany");
    const std::string portfolioName = _Server->addPortfolio("Do zmiany", "");
    deliver();
    struct Editor
    {
        NameListEditorDialog* editor;
        std::function<int()> count;
        std::function<std::string()> shownName;
    };
    const Editor editors[] = {
        {&sets, [this] { return _Server->getSets()->size(); },
         [this, &setName] {
             const DataTablePtr rows = _Server->getSets();
             for (int i = 0; i < rows->size(); ++i)
                 if ((*rows->row(i))["name"] == setName)
                     return (*rows->row(i))["display_name"];
             return std::string();
         }},
        {&portfolios, [this] { return _Server->getPortfolios()->size(); },
         [this, &portfolioName] { return _Server->getPortfolioDisplayName(portfolioName); }},
    };
    for (const Editor& e : editors) {
        SCOPED_TRACE(e.editor->metaObject()->className());
        const int before = e.count();
        for (const std::string& typed : {tooLong, huge}) {
            for (QPushButton* button : {e.editor->addPushButton, e.editor->renamePushButton}) {
                _Boxes->clear();
                choose(*e.editor, "Do zmiany");
                e.editor->nameLineEdit->setText(QString::fromStdString(typed));
                button->click();
                deliver();
                EXPECT_EQ(std::vector<std::string>{"Nazwa może mieć najwyżej 16 znaków."}, [&] {
                    std::vector<std::string> texts;
                    for (const SystemMessageBoxContent& box : _Boxes->boxes())
                        texts.push_back(box.text);
                    return texts;
                }());
                EXPECT_EQ(before, e.count());
                EXPECT_EQ("Do zmiany", e.shownName());
            }
        }
        _Boxes->clear();
        choose(*e.editor, "Do zmiany");
        e.editor->nameLineEdit->setText(QString::fromStdString(longest));
        e.editor->renamePushButton->click();
        deliver();
        EXPECT_TRUE(_Boxes->boxes().empty());
        EXPECT_EQ(longest, e.shownName());
    }
    _Server->deleteSet(setName);
    _Server->removePortfolio(portfolioName);
    deliver();
}

TEST_F(ListEditorsTest, SetListEditorAddsRenamesAndRemoves)
{
    EditSetsListDialog editor;
    // The program calls a set "koszyk" wherever it names one.
    EXPECT_EQ("Edytuj listę koszyków", editor.windowTitle().toStdString());
    EXPECT_EQ("Koszyki:", editor.namesLabel->text().toStdString());
    std::vector<std::string> posted;
    _Server->setPostedEventObserver([&posted](const Vuz::Message& event) { posted.push_back(event.getTypeName()); });
    editor.nameLineEdit->setText("Surowce");
    editor.addPushButton->click();
    deliver();
    EXPECT_TRUE(holds(shown(editor), "Surowce"));
    choose(editor, "Surowce");
    editor.nameLineEdit->setText("Surowce i paliwa");
    editor.renamePushButton->click();
    deliver();
    EXPECT_TRUE(holds(shown(editor), "Surowce i paliwa"));
    _Boxes->answerNext(true);
    choose(editor, "Surowce i paliwa");
    editor.removePushButton->click();
    deliver();
    EXPECT_FALSE(holds(shown(editor), "Surowce i paliwa"));
    const std::vector<SystemMessageBoxContent> boxes = _Boxes->boxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Czy na pewno usunąć koszyk \"Surowce i paliwa\"?", boxes[0].text);
    _Server->setPostedEventObserver(nullptr);
    EXPECT_EQ(3, std::count(posted.begin(), posted.end(), "EvtSetsListChanged"));
    const DataTablePtr sets = _Server->getSets();
    for (int i = 0; i < sets->size(); ++i)
        EXPECT_NE("Surowce i paliwa", (*sets->row(i))["display_name"]);
}

// After "Dodaj" and "Zmień nazwę" the entry the name box names is the current one, so the next
// rename or removal acts on it, not on the entry chosen before.
TEST_F(ListEditorsTest, EditorsKeepTheAddedOrRenamedEntryCurrent)
{
    EditSetsListDialog sets;
    EditPortfoliosListDialog portfolios;
    const std::string set = _Server->createSet("Banki");
    const std::string portfolio = _Server->addPortfolio("Emerytura", std::string());
    deliver();
    for (NameListEditorDialog* editor : std::initializer_list<NameListEditorDialog*>{&sets, &portfolios}) {
        choose(*editor, editor == &sets ? "Banki" : "Emerytura");
        editor->nameLineEdit->setText("Zwykły");
        editor->addPushButton->click();
        deliver();
        ASSERT_NE(editor->namesListWidget->currentItem(), nullptr);
        EXPECT_EQ(editor->namesListWidget->currentItem()->text().toStdString(), "Zwykły");
        EXPECT_EQ(editor->nameLineEdit->text().toStdString(), "Zwykły");

        editor->nameLineEdit->setText("Zwykły 2");
        editor->renamePushButton->click();
        deliver();
        ASSERT_NE(editor->namesListWidget->currentItem(), nullptr);
        EXPECT_EQ(editor->namesListWidget->currentItem()->text().toStdString(), "Zwykły 2");
        EXPECT_TRUE(holds(shown(*editor), editor == &sets ? "Banki" : "Emerytura")) << "the first stays";

        _Boxes->answerNext(true);
        editor->removePushButton->click();
        deliver();
        EXPECT_FALSE(holds(shown(*editor), "Zwykły 2"));
        EXPECT_TRUE(holds(shown(*editor), editor == &sets ? "Banki" : "Emerytura"));
    }
    _Server->deleteSet(set);
    _Server->removePortfolio(portfolio);
    deliver();
}

TEST_F(ListEditorsTest, MoveToSetShowsTheInstrumentAndMovesItOnConfirmation)
{
    _Server->query(__LINE__, "INSERT INTO shares( name, ticker ) SELECT 'PTSTZESTAW', 'PTZ' "
                             "WHERE NOT EXISTS( SELECT 1 FROM shares WHERE name = 'PTSTZESTAW' );");
    const std::string from = _Server->createSet("Koszyk źródłowy");
    const std::string to = _Server->createSet("Koszyk docelowy");
    _Server->addToSet(from, "PTSTZESTAW", "PTZ", "shrs", true);
    MoveToSetDialog dialog;
    EXPECT_EQ("Przenieś do innego koszyka", dialog.windowTitle().toStdString());
    dialog.setStock("PTSTZESTAW", "PTZ", "shrs");
    EXPECT_EQ("PTSTZESTAW (PTZ)", dialog.instrumentLabel->text().toStdString());
    ASSERT_EQ(1, dialog.fromComboBox->count()) << "only the sets that hold it";
    EXPECT_EQ(from, dialog.fromComboBox->currentData().toString().toStdString());
    EXPECT_EQ(-1, dialog.toComboBox->findData(QString::fromStdString(from)));
    dialog.toComboBox->setCurrentIndex(dialog.toComboBox->findData(QString::fromStdString(to)));
    dialog.movePushButton->click();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_FALSE(_Server->isInSet(from, "PTSTZESTAW", "PTZ", "shrs"));
    EXPECT_TRUE(_Server->isInSet(to, "PTSTZESTAW", "PTZ", "shrs"));
    _Server->deleteSet(from);
    _Server->deleteSet(to);
    deliver();
}

} // namespace
