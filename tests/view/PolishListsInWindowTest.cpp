// The lists of names the window's pages fill read in Polish alphabetical order (a ą b c ć d e ę f
// g h i j k l ł m n ń o ó p r s ś t u w y z ź ż), whatever the machine's locale: the chart page's
// instrument list, the information page's list of companies, the quotation table before a header
// is clicked, the search results and the set-list editor.

#include "MainWindowTestSupport.h"

#include "support/QuotationSeriesTestData.h"

#include "view/dialogs/EditSetsListDialog.h"
#include "view/menutabs/InformationTab.h"
#include "view/menutabs/QuotationTableView.h"
#include "view/menutabs/SearchResultTableWidget.h"
#include "vuz/Engine.h"
#include "vuz/events/ChangeEvents.h"

#include <QComboBox>
#include <QListWidget>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace Dazorez::Testing {
namespace {

using Strings = std::vector<std::string>;

// Worked out by hand. Byte order puts GRYF before GÓRNIK, KOOPERANT before KOŃSKIE, POZNAŃ before
// PŁOCK, WROCŁAW before WĘGLOKOKS and Ł, Ś, Ź, Ż after every Z.
const Strings PolishNames = {"GÓRNIK OKNO",    "GRYF OKNO",    "KOŃSKIE OKNO", "KOOPERANT OKNO", "LUBAWA OKNO",
                             "ŁÓDZKIE OKNO",   "PŁOCK OKNO",   "POZNAŃ OKNO",  "SYNTHOS OKNO",   "ŚWIECIE OKNO",
                             "WĘGLOKOKS OKNO", "WROCŁAW OKNO", "ZIELONA OKNO", "ŹRÓDŁO OKNO",    "ŻYWIEC OKNO"};

// Stored in reverse, so that no order of storing passes for the right one.
Strings storingOrder()
{
    return Strings(PolishNames.rbegin(), PolishNames.rend());
}

Strings ours(const Strings& shown)
{
    const std::set<std::string> known(PolishNames.begin(), PolishNames.end());
    Strings found;
    for (const std::string& name : shown)
        if (known.count(name))
            found.push_back(name);
    return found;
}

Strings listTexts(const QListWidget& list)
{
    Strings texts;
    for (int i = 0; i < list.count(); ++i)
        texts.push_back(list.item(i)->text().toStdString());
    return texts;
}

Strings columnTexts(const QTableWidget& table, int column)
{
    Strings texts;
    for (int r = 0; r < table.rowCount(); ++r)
        texts.push_back(table.item(r, column) ? table.item(r, column)->text().toStdString() : std::string());
    return texts;
}

// Shows a filter of the chart page's list as choosing it would, without reporting the change.
void chooseFilter(MainWindow& window, const char* filter)
{
    QComboBox* filters = window.shareListFilterComboBox;
    filters->blockSignals(true);
    filters->setCurrentText(QString::fromUtf8(filter));
    filters->blockSignals(false);
    QComboBox* subfilters = window.shareListSubfilterComboBox;
    subfilters->blockSignals(true);
    subfilters->clear();
    subfilters->addItem(QStringLiteral("Notowane"));
    subfilters->blockSignals(false);
}

class PolishListsInWindowTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        removeOurs();
        QuotationSeriesTestData data(*_Database);
        int n = 0;
        for (const std::string& name : storingOrder()) {
            const std::string ticker = "OK" + std::to_string(++n);
            const std::string share = data.addInstrument("shrs", name, ticker);
            data.addInstrument("ncon", name, "N" + ticker);
            data.setIntraday("shrs", share, "2024-03-04", 10, 11, 9, 10.5);
            data.addBar("shrs", share, "2024-03-04", 10, 11, 9, 10.5);
        }
        for (const char* display : {"Żurawie", "Zboża", "Ściany", "Soki", "Łódki", "Lody"})
            _Sets.push_back(_Database->createSet(display));
        _Window = std::make_unique<PageWindow>();
        _Window->passSelections = false;
        _Window->initialize(_Database, _Options);
    }

    void TearDown() override
    {
        _Window.reset();
        removeOurs();
        for (const std::string& set : _Sets)
            _Database->deleteSet(set);
        MainWindowFixture::TearDown();
    }

    void removeOurs()
    {
        for (const std::string& name : PolishNames) {
            for (const char* table : {"shares", "newconnect_shares"}) {
                const DataTablePtr ids =
                    _Database->query(__LINE__, std::string("SELECT id FROM ") + table + " WHERE name = ?;", {name});
                for (int i = 0; i < ids->size(); ++i) {
                    const std::string id = (*ids->row(i))["id"];
                    if (std::string(table) == "shares") {
                        _Database->query(__LINE__, "DELETE FROM shares_intraday_quotations WHERE idShare = ?;", {id});
                        _Database->query(__LINE__, "DELETE FROM shares_eod_quotations WHERE idShare = ?;", {id});
                    }
                    _Database->query(__LINE__, std::string("DELETE FROM ") + table + " WHERE id = ?;", {id});
                }
            }
        }
    }

    std::unique_ptr<PageWindow> _Window;
    Strings _Sets;
};

TEST_F(PolishListsInWindowTest, EveryListTheWindowFillsReadsInPolishOrder)
{
    MainWindow& w = *_Window;
    struct Case
    {
        const char* list;
        std::function<Strings()> shown;
    };
    const Case cases[] = {
        {"chart page, Akcje",
         [&] {
             chooseFilter(w, "Akcje");
             w.updateShareListWidget(nullptr);
             return listTexts(*w.sharesListWidget);
         }},
        {"chart page, NewConnect",
         [&] {
             chooseFilter(w, "NewConnect");
             w.updateNewConnectShareListWidget(nullptr);
             return listTexts(*w.sharesListWidget);
         }},
        {"Informacje o spółkach",
         [&] {
             w.informationFilterComboBox->setCurrentText(QStringLiteral("Akcje"));
             w.optionsInformationTab->onShareListChanged(nullptr);
             return listTexts(*w.informationSharesListWidget);
         }},
        {"Notowania, Akcje",
         [&] {
             // A page not shown puts its refills off until it is.
             w.optionsTabWidget->setCurrentWidget(w.optionsQuotationsTab);
             w.show();
             Vuz::Engine::instance()->postEvent(std::make_shared<EvtShareQuotationsChanged>());
             deliverQueuedInWhole();
             return columnTexts(*w.allIntQuotesTableWidget, 1);
         }},
        {"search results",
         [&] {
             w.searchResultTableWidget->setResults(
                 _Database->findInstrumentsByEodConditions("shrs", "", "date >= '2024-03-01'"));
             return columnTexts(*w.searchResultTableWidget, 1);
         }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PolishNames, ours(c.shown())) << c.list;
}

TEST_F(PolishListsInWindowTest, TheSetListEditorListsTheSetsInPolishOrder)
{
    EditSetsListDialog editor(nullptr);
    Strings shown;
    for (const std::string& text : listTexts(*editor.namesListWidget))
        for (const char* display : {"Lody", "Łódki", "Soki", "Ściany", "Zboża", "Żurawie"})
            if (text == display)
                shown.push_back(text);
    EXPECT_EQ((Strings{"Lody", "Łódki", "Soki", "Ściany", "Zboża", "Żurawie"}), shown);
}

} // namespace
} // namespace Dazorez::Testing
