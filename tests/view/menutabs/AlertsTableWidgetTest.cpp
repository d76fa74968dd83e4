#include "view/menutabs/AlertsTableWidget.h"

#include "view/InformationTableWidget.h"
#include "view/TableWidgetButton.h"

#include "../AlertsFixture.h"
#include "../support/Screenshot.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTest>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const char* const ButtonStyle = "background-color: rgb(220, 220, 220); border: 2px solid #000000; border-radius: 4px;";

class AlertsTable : public AlertsTest
{
protected:
    // The program's own font, for which the form gives its sizes.
    void SetUp() override
    {
        AlertsTest::SetUp();
        QFont font = _Previous;
        font.setPixelSize(11);
        QApplication::setFont(font);
    }
    void TearDown() override
    {
        QApplication::setFont(_Previous);
        AlertsTest::TearDown();
    }
    const QFont _Previous = QApplication::font();

    // Every emitted signal as "signal:arguments".
    void listen()
    {
        QObject::connect(&_Table, &AlertsTableWidget::removeAlert, [this](std::string id) { _Emitted.push_back("remove:" + id); });
        QObject::connect(&_Table, &AlertsTableWidget::editAlert, [this](std::string id) { _Emitted.push_back("edit:" + id); });
        QObject::connect(&_Table, &AlertsTableWidget::similarAlert,
                         [this](std::string id) { _Emitted.push_back("similar:" + id); });
        QObject::connect(&_Table, &AlertsTableWidget::plotIconClicked, [this](std::string n, std::string t, std::string s) {
            _Emitted.push_back("plot:" + n + "|" + t + "|" + s);
        });
    }
    std::vector<std::string> _Emitted;

    QStringList headers() const
    {
        QStringList texts;
        for (int c = 0; c < _Table.columnCount(); ++c)
            texts << (_Table.horizontalHeaderItem(c) ? _Table.horizontalHeaderItem(c)->text() : "<none>");
        return texts;
    }
    QStringList row(int r) const
    {
        QStringList texts;
        for (int c = 1; c < _Table.columnCount(); ++c)
            texts << (_Table.item(r, c) ? _Table.item(r, c)->text() : "[" + button(r, c)->text() + "]");
        return texts;
    }
    TableWidgetButton* button(int r, int c) const
    {
        QWidget* cell = _Table.cellWidget(r, c);
        return cell ? cell->findChild<TableWidgetButton*>() : nullptr;
    }
    int rowOf(const QString& name) const
    {
        for (int r = 0; r < _Table.rowCount(); ++r)
            if (_Table.item(r, 1)->text() == name)
                return r;
        return -1;
    }
    void fillPending(const std::string& portfolio) { _Table.fillTable(_Server->getPendingAlerts(portfolio), true, false); }

    AlertsTableWidget _Table;
};

TEST_F(AlertsTable, ConstructedSortedByNameAscending)
{
    EXPECT_EQ(1, _Table.horizontalHeader()->sortIndicatorSection());
    EXPECT_EQ(Qt::AscendingOrder, _Table.horizontalHeader()->sortIndicatorOrder());
    EXPECT_TRUE(_Table.horizontalHeader()->isSortIndicatorShown());
    EXPECT_TRUE(_Table.isSortingEnabled());
}

// Waiting alerts get "Edytuj", fired ones "Ustaw podobny"; "Notatki" comes after the buttons and
// the action and the id are not shown.
TEST_F(AlertsTable, ColumnsHeadersAndWidths)
{
    alert(_Portfolio, "ALRTALFA", "user", "price >= 12.50", "sound", "krótka");
    for (const bool fired : {false, true}) {
        SCOPED_TRACE(fired);
        _Table.fillTable(_Server->getPendingAlerts(_Portfolio), !fired, fired);
        const QString button = fired ? "Ustaw podobny" : "Edytuj";
        EXPECT_EQ((QStringList{"", "Nazwa", "Ticker", "Rynek", "Typ", "Data", "Warunek", "", "", "Notatki"}), headers());
        EXPECT_EQ((QStringList{"ALRTALFA", "ALA", "GPW", QString::fromUtf8("Użytkownika"), "2024-03-01",
                               "cena >= 12,50", "[" + button + "]", QString::fromUtf8("[Usuń]"),
                               QString::fromUtf8("krótka")}),
                  row(0));
        EXPECT_EQ(23, _Table.columnWidth(0));
        EXPECT_EQ(fired ? 100 : 70, _Table.columnWidth(7));
        EXPECT_EQ(70, _Table.columnWidth(8));
        // A data column is as wide as its widest text, header included, plus 20.
        for (int c : {1, 2, 3, 4, 5, 6, 9}) {
            const int widest = std::max(InformationTableWidget::itemTextWidth(_Table.horizontalHeaderItem(c)),
                                        InformationTableWidget::itemTextWidth(_Table.item(0, c)));
            EXPECT_EQ(widest + 20, _Table.columnWidth(c)) << c;
        }
    }
}

TEST_F(AlertsTable, EmptyListKeepsOnlyThePlotColumn)
{
    alert(_Portfolio, "ALRTALFA", "user", "price >= 12.50");
    fillPending(_Portfolio);
    ASSERT_EQ(10, _Table.columnCount());
    fillPending(_Other);
    EXPECT_EQ(1, _Table.columnCount());
    EXPECT_EQ(0, _Table.rowCount());
    EXPECT_EQ(QStringList{""}, headers());
    EXPECT_EQ(23, _Table.columnWidth(0));
}

// Market and type in words, the row coloured by the type, the condition in Polish.
TEST_F(AlertsTable, CellTextsAndRowColours)
{
    alert(_Portfolio, "ALRTALFA", "sl", "price <= 9.80");
    alert(_Portfolio, "ALRTNEWC", "tp", "price >= 1.25");
    alert(_Portfolio, "ALRTETF", "user", "price > 40.00");
    alert(_Portfolio, "ALRTFW20", "user", "price < 2400.00");
    fillPending(_Portfolio);
    struct Case
    {
        const char* name;
        const char* ticker;
        const char* market;
        const char* type;
        const char* condition;
        QColor colour;
    };
    const Case cases[] = {
        {"ALRTALFA", "ALA", "GPW", "Stop Loss", "cena <= 9,80", QColor(255, 230, 230)},
        {"ALRTNEWC", "ANC", "NewConnect", "Take Profit", "cena >= 1,25", QColor(230, 255, 230)},
        {"ALRTETF", "", "GPW", "Użytkownika", "cena > 40,00", QColor(230, 230, 255)},
        {"ALRTFW20", "", "GPW", "Użytkownika", "cena < 2\u00a0400,00", QColor(230, 230, 255)},
    };
    ASSERT_EQ(4, _Table.rowCount());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int r = rowOf(c.name);
        ASSERT_GE(r, 0);
        EXPECT_EQ(c.ticker, _Table.item(r, 2)->text());
        EXPECT_EQ(c.market, _Table.item(r, 3)->text());
        EXPECT_EQ(QString::fromUtf8(c.type), _Table.item(r, 4)->text());
        EXPECT_EQ(c.condition, _Table.item(r, 6)->text());
        for (int col : {0, 1, 2, 3, 4, 5, 6, 9}) {
            EXPECT_EQ(c.colour, _Table.item(r, col)->background().color()) << col;
            EXPECT_EQ(Qt::ItemIsEnabled, _Table.item(r, col)->flags()) << col;
        }
        EXPECT_EQ(75, _Table.item(r, 1)->font().weight());
        EXPECT_EQ(int(Qt::AlignLeft | Qt::AlignVCenter), _Table.item(r, 1)->textAlignment());
        EXPECT_EQ(int(Qt::AlignLeft | Qt::AlignVCenter), _Table.item(r, 9)->textAlignment());
        EXPECT_EQ(int(Qt::AlignCenter), _Table.item(r, 5)->textAlignment());
        EXPECT_EQ(QString::fromUtf8("Przejdź do analizy technicznej ") + c.name, _Table.item(r, 0)->toolTip());
        EXPECT_FALSE(_Table.item(r, 0)->icon().isNull());
    }
}

TEST_F(AlertsTable, PolishLettersAndQuotesInNotesStayAsStored)
{
    const char* note = "Zażółć gęślą jaźń: 'kup' \"sprzedaj\"; koniec";
    _Server->query(__LINE__, "INSERT INTO shares( name, ticker, is_archived ) VALUES( 'ŁÓDŹALRT', 'ŁDŹ', 'FALSE' );");
    _Server->addAlert(_Portfolio, "ŁÓDŹALRT", "ŁDŹ", "shrs", "user", "2024-03-01", "price >= 1.00", false, true, false,
                      false, note, false);
    fillPending(_Portfolio);
    ASSERT_EQ(1, _Table.rowCount());
    EXPECT_EQ(QString::fromUtf8("ŁÓDŹALRT"), _Table.item(0, 1)->text());
    EXPECT_EQ(QString::fromUtf8("ŁDŹ"), _Table.item(0, 2)->text());
    EXPECT_EQ(QString::fromUtf8(note), _Table.item(0, 9)->text());
    _Server->query(__LINE__, "DELETE FROM alerts WHERE idShare = ( SELECT id FROM shares WHERE name = 'ŁÓDŹALRT' ) "
                             "AND source = 'shrs';");
    _Server->query(__LINE__, "DELETE FROM shares WHERE name = 'ŁÓDŹALRT';");
}

TEST_F(AlertsTable, ButtonsCarryTheirRowsAlertAfterRefillAndSorting)
{
    const std::string beta = alert(_Portfolio, "ALRTBETA", "user", "price >= 2.00", "sound", "", "2024-03-04");
    const std::string alfa = alert(_Portfolio, "ALRTALFA", "user", "price >= 1.00", "sound", "", "2024-03-02");
    const std::string etf = alert(_Portfolio, "ALRTETF", "user", "price >= 3.00", "sound", "", "2024-03-03");
    fillPending(_Portfolio);
    const auto idsShown = [this](int column) {
        std::map<QString, std::string> ids;
        for (int r = 0; r < _Table.rowCount(); ++r)
            ids[_Table.item(r, 1)->text()] = button(r, column)->properties["alertId"];
        return ids;
    };
    const std::map<QString, std::string> all = {{"ALRTALFA", alfa}, {"ALRTBETA", beta}, {"ALRTETF", etf}};
    EXPECT_EQ(all, idsShown(7));
    EXPECT_EQ(all, idsShown(8));
    EXPECT_EQ(QString(ButtonStyle), button(0, 8)->styleSheet());
    EXPECT_EQ(18, button(0, 8)->minimumHeight());
    EXPECT_EQ(18, button(0, 8)->maximumHeight());
    EXPECT_EQ(QString::fromUtf8("Usuń"), button(0, 8)->text());

    _Table.sortItems(5, Qt::DescendingOrder);
    EXPECT_EQ((QStringList{"ALRTBETA", "ALRTETF", "ALRTALFA"}),
              (QStringList{_Table.item(0, 1)->text(), _Table.item(1, 1)->text(), _Table.item(2, 1)->text()}));
    EXPECT_EQ(all, idsShown(7));

    _Server->removeAlert(etf);
    fillPending(_Portfolio);
    ASSERT_EQ(2, _Table.rowCount());
    const std::map<QString, std::string> left = {{"ALRTALFA", alfa}, {"ALRTBETA", beta}};
    EXPECT_EQ(left, idsShown(7));
    EXPECT_EQ(left, idsShown(8));

    listen();
    const int alfaRow = rowOf("ALRTALFA");
    button(alfaRow, 8)->click();
    button(alfaRow, 7)->click();
    EXPECT_EQ((std::vector<std::string>{"remove:" + alfa, "edit:" + alfa}), _Emitted);
}

// In the largest font the settings offer, 16 pixels, the buttons' columns and rows widen and heighten
// past the form's 70 and 100 by 18 pixels: every button shows its whole text inside its 2-pixel
// border.
TEST_F(AlertsTable, ButtonsShowTheirWholeTextInTheLargestFont)
{
    QFont large = _Previous;
    large.setPixelSize(16);
    QApplication::setFont(large);
    alert(_Portfolio, "ALRTALFA", "user", "price >= 12.50", "sound", "krótka");
    for (const bool fired : {false, true}) {
        SCOPED_TRACE(fired);
        _Table.fillTable(_Server->getPendingAlerts(_Portfolio), !fired, fired);
        _Table.resize(1200, 300);
        _Table.show();
        QCoreApplication::processEvents();
        for (int c : {7, 8}) {
            TableWidgetButton* shown = button(0, c);
            ASSERT_TRUE(shown) << c;
            const QFontMetrics metrics(shown->font());
            EXPECT_LE(metrics.horizontalAdvance(shown->text()) + 2 * 2, shown->width()) << shown->text().toStdString();
            EXPECT_LE(metrics.height(), shown->height() - 2 * 2) << shown->text().toStdString();
        }
    }
    _Table.hide();
}

TEST_F(AlertsTable, SimilarButtonEmitsItsAlert)
{
    const std::string id = alert(_Portfolio, "ALRTALFA", "user", "price >= 1.00", "sound", "", "2024-03-01", true);
    _Table.fillTable(_Server->getActivatedAlerts(_Portfolio), false, true);
    listen();
    button(0, 7)->click();
    _Table.similarAlertOperation(nullptr);
    _Table.removeAlertOperation(nullptr);
    EXPECT_EQ(std::vector<std::string>{"similar:" + id}, _Emitted);
}

// Sorted by "Data", the plot icon still names the instrument of its own row; only the left button
// on an icon counts.
TEST_F(AlertsTable, PlotIconNamesItsRowsInstrumentInAnyOrder)
{
    alert(_Portfolio, "ALRTBETA", "user", "price >= 2.00", "sound", "", "2024-03-01");
    alert(_Portfolio, "ALRTNEWC", "user", "price >= 1.00", "sound", "", "2024-03-04");
    alert(_Portfolio, "ALRTFW20", "user", "price >= 3.00", "sound", "", "2024-03-02");
    fillPending(_Portfolio);
    _Table.resize(900, 300);
    _Table.show();
    _Table.sortItems(5, Qt::DescendingOrder);
    QCoreApplication::processEvents();
    listen();
    const struct
    {
        const char* name;
        const char* ticker;
        const char* source;
    } expected[] = {{"ALRTNEWC", "ANC", "ncon"}, {"ALRTFW20", "", "futr"}, {"ALRTBETA", "ALB", "shrs"}};
    for (int r = 0; r < 3; ++r) {
        const QPoint icon = _Table.visualItemRect(_Table.item(r, 0)).center();
        QTest::mouseClick(_Table.viewport(), Qt::LeftButton, {}, icon);
        ASSERT_EQ(size_t(r + 1), _Emitted.size());
        EXPECT_EQ(std::string("plot:") + expected[r].name + "|" + expected[r].ticker + "|" + expected[r].source, _Emitted[r]);
    }
    QTest::mouseClick(_Table.viewport(), Qt::RightButton, {}, _Table.visualItemRect(_Table.item(0, 0)).center());
    QTest::mouseClick(_Table.viewport(), Qt::LeftButton, {}, _Table.visualItemRect(_Table.item(0, 1)).center());
    EXPECT_EQ(3u, _Emitted.size());
}

} // namespace
