#include "view/dialogs/AddAlertDialog.h"
#include "model/PortfolioOperation.h"
#include "view/dialogs/EditAlertDialog.h"
#include "view/menutabs/PortfolioWindowHooks.h"
#include "view/widgets/ShareListWidgetItem.h"
#include "vuz/events/ChangeEvents.h"

#include "../AlertsFixture.h"
#include "../support/FormCheck.h"
#include "../support/Screenshot.h"
#include "../support/TextInk.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <QCalendarWidget>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>

using namespace Dazorez;
using namespace Dazorez::Testing;
using namespace Dazorez::Testing::FormValues;

namespace {

const char* const BadValue = "Niepoprawna wartość parametru.";
const char* const ActivatedQuestion =
    "Alert o podanych parametrach zostanie od razu aktywowany.\n\nCzy na pewno chcesz go dodać z podanymi parametrami?";
const char* const TypeQuestion = "Alert jest typu stop loss lub take profit. Po jego edycji jego typ zostanie zmieniony "
                                 "na typ użytkownika.\n\nCzy na pewno chcesz kontynuować edycję?";
const int RightCentre = Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter;
const QString HtmlOf = "<html><head/><body><p>%1</p></body></html>";

// The tree both alert dialogs share; the add dialog adds its group choosers and quick search.
std::vector<FormObject> dialogObjects(bool add)
{
    const char* root = add ? "AddAlertDialog" : "EditAlertDialog";
    std::vector<FormObject> o = {
        {root, add ? "Dazorez::AddAlertDialog" : "Dazorez::EditAlertDialog", "",
         {{"windowTitle", add ? "Dazorez - Dodaj alert" : "Dazorez - Edytuj alert"}, {"layout", "verticalLayout_2"}}},
        {"verticalLayout_2", "QVBoxLayout", root, {{"spacing", 2}, {"margins", "0,3,0,0"}}},
        {"widget_5", "QWidget", root, {{"index", 0}, {"layout", "horizontalLayout"}}},
        {"horizontalLayout", "QHBoxLayout", "widget_5", {}},
        {"label_10", "QLabel", "widget_5", {{"index", 1}, {"text", "Dodaj do portfela:"}}},
        {"currentPortfolioComboBox", "QComboBox", "widget_5", {{"index", 2}, {"enabled", add}}},
        {"widget_4", "QWidget", root, {{"index", 1}, {"layout", "gridLayout_3"}}},
        {"gridLayout_3", "QGridLayout", "widget_4", {{"vSpacing", 0}, {"margins", "9,0,9,9"}}},
        {"widget_3", "QWidget", "widget_4", {{"cell", "0,0,5,1"}, {"maximumSize", size(135, Unlimited)}, {"layout", "verticalLayout"}}},
        {"verticalLayout", "QVBoxLayout", "widget_3", {{"spacing", 2}, {"margins", NoMargins}}},
        {"label", "QLabel", "widget_3", {{"index", add ? 2 : 0}, {"text", "Wybierz walor:"}}},
        {"sharesListWidget", "QListWidget", "widget_3",
         {{"index", add ? 3 : 1}, {"minimumSize", size(120, 0)},
          {"toolTip", utf8("Wybierz walor który ma zostać kupiony do portfela.")},
          {"whatsThis", utf8("Lista walorów z wyżej wybranej grupy.")}}},
        {"widget_2", "QWidget", "widget_4", {{"cell", "0,1"}, {"layout", "gridLayout_2"}}},
        {"gridLayout_2", "QGridLayout", "widget_2", {{"vSpacing", 3}, {"margins", "0,3,0,3"}}},
        {"dateEdit", "QDateEdit", "widget_2", {{"cell", "0,0,1,2"}, {"bold", true}, {"displayFormat", "dd-MM-yyyy"}, {"calendarPopup", true}}},
        {"getPricePushButton", "QPushButton", "widget_2", {{"cell", "0,2"}, {"text", utf8("Pobierz cenę")}}},
        {"widget", "QWidget", "widget_4", {{"cell", "1,1"}, {"styleSheet", ""}, {"layout", "gridLayout"}}},
        {"gridLayout", "QGridLayout", "widget", {}},
        {"label_6", "QLabel", "widget", {{"cell", "0,0,1,2"}, {"bold", true}, {"minimumSize", size(109, 0)}, {"text", HtmlOf.arg("Aktywuj gdy")}}},
        {"alertParam1ComboBox", "QComboBox", "widget", {{"cell", "0,2"}, {"items", "Cena"}}},
        {"alertParam1OperatorComboBox", "QComboBox", "widget",
         {{"cell", "0,3"}, {"bold", true}, {"maximumSize", size(40, Unlimited)}, {"items", ">|>=|<|<="},
          {"sizeAdjustPolicy", int(QComboBox::AdjustToContents)}}},
        {"alertParam1ValueLineEdit", "QLineEdit", "widget", {{"cell", "0,4"}, {"minimumSize", size(80, 0)}, {"maximumSize", size(80, Unlimited)}}},
        {"label_4", "QLabel", "widget", {{"cell", "1,0"}, {"bold", true}, {"text", HtmlOf.arg("Aktywny od")}}},
        {"alertActiveFromDateEdit", "QDateEdit", "widget", {{"cell", "1,2,1,3"}, {"bold", true}, {"displayFormat", "dd-MM-yyyy"}, {"calendarPopup", true}}},
        {"alertActiveToLabel", "QLabel", "widget", {{"cell", "2,0"}, {"bold", true}, {"text", HtmlOf.arg("Aktywny do")}, {"visibleTo", false}}},
        {"alertActiveToDateEdit", "QDateEdit", "widget",
         {{"cell", "2,2,1,3"}, {"bold", true}, {"displayFormat", "dd-MM-yyyy"}, {"calendarPopup", true}, {"visibleTo", false}}},
        {"noteWidget", "QWidget", "widget_4", {{"cell", "2,1"}, {"layout", "verticalLayout_3"}}},
        {"verticalLayout_3", "QVBoxLayout", "noteWidget", {{"spacing", 3}}},
        {"line", "QFrame", "noteWidget", {{"index", 0}, {"frame", QString("%1,%2").arg(QFrame::HLine).arg(QFrame::Sunken)}}},
        {"widget_6", "QWidget", "noteWidget", {{"index", 1}, {"layout", "gridLayout_5"}}},
        {"gridLayout_5", "QGridLayout", "widget_6", {}},
        {"label_13", "QLabel", "widget_6", {{"cell", "0,0,1,2"}, {"bold", true}, {"text", HtmlOf.arg(utf8("Wybierz akcję po aktywacji alertu"))}}},
        {"dialogAlertCheckBox", "QCheckBox", "widget_6", {{"cell", "1,0"}, {"checked", false}, {"text", utf8("Pokaż okno z komunikatem")}}},
        {"soundAlertCheckBox", "QCheckBox", "widget_6", {{"cell", "1,1"}, {"checked", false}, {"text", utf8("Sygnał dźwiekowy")}}},
        {"label_11", "QLabel", "noteWidget", {{"index", 2}, {"text", "Notatka:"}}},
        {"noteTextEdit", "QTextEdit", "noteWidget", {{"index", 3}, {"maximumSize", size(Unlimited, 80)}}},
    };
    if (add) {
        o.push_back({"addPushButton", "QPushButton", "widget_4", {{"cell", "4,1"}, {"text", utf8("Utwórz alert")}}});
        o.push_back({"shareListFilterComboBox", "QComboBox", "widget_3",
                     {{"index", 0}, {"bold", true}, {"items", "Akcje|NewConnect|ETF|Kontrakty|Obserwowane|Portfel"},
                      {"toolTip", utf8("Wybierz grupę walorów z której mają zostać one wypisane w liście poniżej.")},
                      {"whatsThis", utf8("Opcja umożliwiająca wybór grupy walorów z której mają zostać one wyświetlone.")}}});
        o.push_back({"shareListSubfilterComboBox", "QComboBox", "widget_3", {{"index", 1}, {"items", "Notowane|Archiwalne"}}});
        o.push_back({"quickSearchGroupBox", "QGroupBox", "widget_3", {{"index", 4}, {"title", "Szybkie szukanie:"}, {"layout", "gridLayout_4"}}});
        o.push_back({"gridLayout_4", "QGridLayout", "quickSearchGroupBox", {{"spacing", 3}, {"margins", "5,0,5,5"}}});
        o.push_back({"label_2", "QLabel", "quickSearchGroupBox", {{"cell", "0,0"}, {"text", utf8("Podaj nazwę waloru:")}}});
        o.push_back({"quickSearchTextLineEdit", "QLineEdit", "quickSearchGroupBox",
                     {{"cell", "1,0,1,2"}, {"maximumSize", size(150, Unlimited)},
                      {"toolTip", utf8("Podaj początkowy fragment nazwy waloru aby przefiltrować listę. Pole nie musi być "
                                       "zaznaczone wystarczy zacząć wpisywać nazwę waloru.")},
                      {"whatsThis", utf8("Pole umożliwiające filtrowanie listy walorów.")}}});
    } else {
        o.push_back({"editPushButton", "QPushButton", "widget_4", {{"cell", "4,1"}, {"text", "Edytuj alert"}}});
    }
    return o;
}

// The listed widgets in the order the keyboard focus chain reaches them from the first one.
std::vector<QWidget*> tabOrder(const std::vector<QWidget*>& widgets)
{
    std::vector<QWidget*> order;
    QWidget* w = widgets.front();
    for (int step = 0; step < 1000 && order.size() < widgets.size(); ++step, w = w->nextInFocusChain()) {
        if (std::find(widgets.begin(), widgets.end(), w) != widgets.end()
            && std::find(order.begin(), order.end(), w) == order.end())
            order.push_back(w);
    }
    return order;
}

class AlertDialogs : public AlertsTest
{
protected:
    void SetUp() override
    {
        AlertsTest::SetUp();
        PortfolioWindowHooks hooks;
        hooks.downloadSelectedEod = [this](const std::string& name, const std::string&, const std::string&) {
            _Downloads.push_back(name);
        };
        setPortfolioWindowHooks(hooks);
    }
    void TearDown() override
    {
        setPortfolioWindowHooks(PortfolioWindowHooks());
        AlertsTest::TearDown();
    }

    // The dialog as the alerts page makes it, after the start-up announcements of the lists.
    std::unique_ptr<AddAlertDialog> addDialog(const std::string& portfolio)
    {
        auto dialog = std::make_unique<AddAlertDialog>(nullptr);
        _Server->publishPortfoliosListChanged();
        deliver();
        dialog->selectPortfolio(portfolio);
        return dialog;
    }
    std::unique_ptr<EditAlertDialog> editDialog(const std::string& portfolio, const std::string& id)
    {
        auto dialog = std::make_unique<EditAlertDialog>(nullptr);
        _Server->publishPortfoliosListChanged();
        deliver();
        dialog->selectPortfolio(portfolio);
        dialog->setAlert(id);
        return dialog;
    }

    static void chooseGroup(AddAlertDialog& dialog, const char* group)
    {
        dialog.shareListFilterComboBox->setCurrentText(QString::fromUtf8(group));
    }
    static bool choose(QListWidget& list, const char* name)
    {
        const QList<QListWidgetItem*> found = list.findItems(name, Qt::MatchExactly);
        if (found.isEmpty())
            return false;
        list.setCurrentItem(found.first());
        return true;
    }
    static QStringList listed(const QListWidget& list)
    {
        QStringList names;
        for (int i = 0; i < list.count(); ++i)
            if (QString(list.item(i)->text()).startsWith("ALRT"))
                names << list.item(i)->text();
        return names;
    }

    // The one stored alert of the portfolio: type, date, expression, action, notes, activation.
    std::vector<std::string> storedAlerts(const std::string& portfolio)
    {
        const DataTablePtr rows = _Server->query(__LINE__, "SELECT type, date, expression, action, notes, is_activated "
                                                           "FROM alerts WHERE idPortfolio = ( SELECT id FROM portfolios "
                                                           "WHERE name = '" + portfolio + "' ) ORDER BY id;");
        std::vector<std::string> alerts;
        for (int i = 0; i < rows->size(); ++i) {
            const DataRow& r = *rows->row(i);
            alerts.push_back(r["type"] + "|" + r["date"] + "|" + r["expression"] + "|" + r["action"] + "|" + r["notes"]
                             + "|" + r["is_activated"]);
        }
        return alerts;
    }

    std::vector<std::string> _Downloads;
};

TEST_F(AlertDialogs, AddDialogFormIsBuiltAsDescribed)
{
    auto dialog = addDialog(_Portfolio);
    const std::vector<FormObject> objects = dialogObjects(true);
    checkForm(*dialog, objects);
    EXPECT_EQ(std::vector<std::string>(), unlistedObjects(*dialog, objects));
    EXPECT_EQ(QSize(451, 388), dialog->size());
    for (QDateEdit* edit : {dialog->dateEdit, dialog->alertActiveFromDateEdit, dialog->alertActiveToDateEdit})
        EXPECT_EQ(RightCentre, int(edit->alignment())) << edit->objectName().toStdString();
    // The calendars drop down from the dates are made when first opened.
    EXPECT_TRUE(dialog->findChildren<QCalendarWidget*>().isEmpty());
    EXPECT_EQ(Qt::Monday, dialog->dateEdit->calendarWidget()->firstDayOfWeek());
    EXPECT_EQ(Qt::Monday, dialog->alertActiveFromDateEdit->calendarWidget()->firstDayOfWeek());
    EXPECT_EQ(QDate(2024, 3, 5), dialog->dateEdit->date());
    EXPECT_EQ(QDate(2024, 3, 5), dialog->alertActiveFromDateEdit->date());
    // The list's selection keeps the program's readable colours (white on dark blue).
    EXPECT_FALSE(dialog->sharesListWidget->palette().isBrushSet(QPalette::Active, QPalette::Highlight));
    EXPECT_FALSE(dialog->sharesListWidget->palette().isBrushSet(QPalette::Inactive, QPalette::HighlightedText));
    const std::vector<QWidget*> expected = {dialog->currentPortfolioComboBox, dialog->shareListFilterComboBox,
                                            dialog->shareListSubfilterComboBox, dialog->sharesListWidget,
                                            dialog->quickSearchTextLineEdit, dialog->dateEdit, dialog->getPricePushButton,
                                            dialog->noteTextEdit, dialog->addPushButton};
    EXPECT_EQ(expected, tabOrder(expected));
}

TEST_F(AlertDialogs, EditDialogFormIsBuiltAsDescribed)
{
    auto dialog = std::make_unique<EditAlertDialog>(nullptr);
    const std::vector<FormObject> objects = dialogObjects(false);
    checkForm(*dialog, objects);
    EXPECT_EQ(std::vector<std::string>(), unlistedObjects(*dialog, objects));
    EXPECT_EQ(QSize(451, 388), dialog->size());
    for (QDateEdit* edit : {dialog->dateEdit, dialog->alertActiveFromDateEdit})
        EXPECT_EQ(RightCentre, int(edit->alignment())) << edit->objectName().toStdString();
    const std::vector<QWidget*> expected = {dialog->currentPortfolioComboBox, dialog->sharesListWidget, dialog->dateEdit,
                                            dialog->getPricePushButton, dialog->noteTextEdit, dialog->editPushButton};
    EXPECT_EQ(expected, tabOrder(expected));
}

// "Obserwowane" offers the watched shares and NewConnect shares only; each group lists its own
// kind with its source, and the sub-filter shows where the group has one.
TEST_F(AlertDialogs, EachGroupListsItsInstrumentsWithTheirSource)
{
    for (const char* name : {"ALRTALFA", "ALRTNEWC", "ALRTETF", "ALRTFW20"})
        _Server->addToWatchList(name, instrument(name).ticker, instrument(name).source);
    _Server->addToWatchList("WIG20", "", "inds");
    auto dialog = addDialog(_Portfolio);
    struct Case
    {
        const char* group;
        bool subfilter;
        QStringList names;
        const char* source;
    };
    const Case cases[] = {
        {"NewConnect", true, {"ALRTNEWC"}, "ncon"},
        {"ETF", false, {"ALRTETF"}, "etf"},
        {"Kontrakty", true, {"ALRTFW20"}, "futr"},
        {"Obserwowane", false, {"ALRTALFA", "ALRTNEWC"}, nullptr},
        {"Akcje", true, {"ALRTALFA", "ALRTBETA"}, "shrs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        chooseGroup(*dialog, c.group);
        EXPECT_EQ(c.subfilter, !dialog->shareListSubfilterComboBox->isHidden());
        EXPECT_EQ(c.names, listed(*dialog->sharesListWidget));
        for (int i = 0; c.source && i < dialog->sharesListWidget->count(); ++i)
            EXPECT_EQ(c.source, static_cast<ShareListWidgetItem*>(dialog->sharesListWidget->item(i))->source);
    }
    // Every item of the watch list keeps its own source there.
    chooseGroup(*dialog, "Obserwowane");
    ASSERT_TRUE(choose(*dialog->sharesListWidget, "ALRTNEWC"));
    EXPECT_EQ("ncon", static_cast<ShareListWidgetItem*>(dialog->sharesListWidget->currentItem())->source);
    _Server->removeFromWatchList("WIG20", "", "inds");
}

TEST_F(AlertDialogs, ArchivedSharesComeWithTheSubfilterAndEnteringTheGroupResetsIt)
{
    auto dialog = addDialog(_Portfolio);
    chooseGroup(*dialog, "Akcje");
    dialog->shareListSubfilterComboBox->setCurrentText("Archiwalne");
    EXPECT_EQ(QStringList{"ALRTARCH"}, listed(*dialog->sharesListWidget));
    // The same group again keeps the choice; coming from another group starts at "Notowane".
    chooseGroup(*dialog, "Akcje");
    EXPECT_EQ("Archiwalne", dialog->shareListSubfilterComboBox->currentText());
    chooseGroup(*dialog, "ETF");
    chooseGroup(*dialog, "Akcje");
    EXPECT_EQ("Notowane", dialog->shareListSubfilterComboBox->currentText());
    EXPECT_EQ((QStringList{"ALRTALFA", "ALRTBETA"}), listed(*dialog->sharesListWidget));
}

TEST_F(AlertDialogs, ChangingTheGroupClearsTheInputs)
{
    auto dialog = addDialog(_Portfolio);
    dialog->alertParam1ValueLineEdit->setText("12.50");
    dialog->noteTextEdit->setText("notatka");
    dialog->dialogAlertCheckBox->setChecked(true);
    dialog->soundAlertCheckBox->setChecked(true);
    chooseGroup(*dialog, "NewConnect");
    EXPECT_EQ("", dialog->alertParam1ValueLineEdit->text());
    EXPECT_EQ("", dialog->noteTextEdit->toPlainText());
    EXPECT_FALSE(dialog->dialogAlertCheckBox->isChecked());
    EXPECT_FALSE(dialog->soundAlertCheckBox->isChecked());
}

// The portfolio's own mark wins over the watch list's.
TEST_F(AlertDialogs, MarksTellPortfolioAndWatchListMembers)
{
    _Server->addToWatchList("ALRTALFA", "ALA", "shrs");
    _Server->addToWatchList("ALRTBETA", "ALB", "shrs");
    _Server->addPortfolioOperation(std::make_shared<PortfolioOperation>(PortfolioOperation::Buy, _Portfolio, "ALRTALFA", "ALA",
                                                                        10.0f, 5, 0.0f, "",
                                                                        boost::gregorian::date(2024, 3, 1), "shrs"),
                                   true);
    auto dialog = addDialog(_Portfolio);
    chooseGroup(*dialog, "Akcje");
    deliver();
    const struct
    {
        const char* name;
        QColor background;
        bool icon;
    } cases[] = {{"ALRTALFA", QColor(200, 255, 200), true}, {"ALRTBETA", QColor(200, 230, 255), true},
                 {"ALRTARCH", QColor(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QListWidgetItem*> found = dialog->sharesListWidget->findItems(c.name, Qt::MatchExactly);
        if (!c.background.isValid()) {
            EXPECT_TRUE(found.isEmpty());
            continue;
        }
        ASSERT_EQ(1, found.size());
        EXPECT_EQ(c.background, found.first()->background().color());
        EXPECT_EQ(c.icon, !found.first()->icon().isNull());
    }
    // A share on neither list is plain white.
    _Server->removeFromWatchList("ALRTBETA", "ALB", "shrs");
    _Server->publishWatchListChanged();
    deliver();
    const QListWidgetItem* beta = dialog->sharesListWidget->findItems("ALRTBETA", Qt::MatchExactly).first();
    EXPECT_EQ(QColor(255, 255, 255), beta->background().color());
    EXPECT_TRUE(beta->icon().isNull());
}

// The value typed is read as a single-precision number in the C form and stored with two
// decimals; anything else is refused and stores nothing.
TEST_F(AlertDialogs, ValidatesTheValueAndWritesTheCondition)
{
    struct Case
    {
        const char* typed;
        int op;
        const char* stored; // nullptr: refused
    };
    const Case cases[] = {
        {"12.5", 1, "price >= 12.50"},  {"12.50", 1, "price >= 12.50"}, {"12,5", 1, "price >= 12.50"},
        {"12.345", 0, "price > 12.35"}, {"5", 2, "price < 5.00"},       {"-3", 0, "price > -3.00"},
        {"0.294", 3, "price <= 0.29"},  {"11,50", 0, "price > 11.50"},  {"1 234,50", 1, "price >= 1234.50"},
        {"1\u00a0234,5", 1, "price >= 1234.50"},                       {"", 1, nullptr},
        {"abc", 1, nullptr},            {"1.25e1", 1, nullptr},          {"12.5zł", 1, nullptr},
        {"1,234.5", 1, nullptr},        {"1e39", 1, nullptr},
    };
    auto dialog = addDialog(_Portfolio);
    chooseGroup(*dialog, "Akcje");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        _Server->query(__LINE__, "DELETE FROM alerts WHERE idPortfolio = ( SELECT id FROM portfolios WHERE name = '"
                                     + _Portfolio + "' );");
        _Boxes->clear();
        ASSERT_TRUE(choose(*dialog->sharesListWidget, "ALRTALFA"));
        dialog->alertParam1OperatorComboBox->setCurrentIndex(c.op);
        dialog->alertParam1ValueLineEdit->setText(QString::fromUtf8(c.typed));
        dialog->addButtonClicked();
        if (c.stored) {
            EXPECT_EQ(std::vector<std::string>{"user|2024-03-05|" + std::string(c.stored) + "|||FALSE"},
                      storedAlerts(_Portfolio));
            EXPECT_TRUE(boxTexts().empty());
        } else {
            EXPECT_TRUE(storedAlerts(_Portfolio).empty());
            ASSERT_EQ(1u, _Boxes->boxes().size());
            EXPECT_EQ(BadValue, _Boxes->boxes()[0].text);
            EXPECT_EQ("Dazorez - Dodaj alert", _Boxes->boxes()[0].title);
            EXPECT_EQ(SystemMessageBoxContent::Icon::Warning, _Boxes->boxes()[0].icon);
        }
    }
}

TEST_F(AlertDialogs, StoresTheChosenActionsNoteAndDateForTheChosenPortfolio)
{
    auto dialog = addDialog(_Other);
    chooseGroup(*dialog, "ETF");
    ASSERT_TRUE(choose(*dialog->sharesListWidget, "ALRTETF"));
    dialog->alertParam1OperatorComboBox->setCurrentIndex(2);
    dialog->alertParam1ValueLineEdit->setText("7.1");
    dialog->alertActiveFromDateEdit->setDate(QDate(2024, 3, 8));
    dialog->dialogAlertCheckBox->setChecked(true);
    dialog->soundAlertCheckBox->setChecked(true);
    dialog->noteTextEdit->setPlainText(QString::fromUtf8("Zażółć 'gęślą' \"jaźń\"; koniec"));
    dialog->show();
    dialog->addButtonClicked();
    EXPECT_EQ(std::vector<std::string>{"user|2024-03-08|price < 7.10|info_dialog;sound|Zażółć 'gęślą' \"jaźń\"; koniec|FALSE"},
              storedAlerts(_Other));
    EXPECT_TRUE(storedAlerts(_Portfolio).empty());
    EXPECT_EQ(QDialog::Accepted, dialog->result());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ("etf", scalar("SELECT source AS v FROM alerts WHERE idPortfolio = ( SELECT id FROM portfolios WHERE name = '"
                            + _Other + "' );"));
}

// A condition that has already held since the active-from date is confirmed first: No stores
// nothing and keeps the inputs, Yes stores the alert as fired.
TEST_F(AlertDialogs, AlreadyHeldConditionIsConfirmed)
{
    eod("ALRTALFA", "2024-03-04", "13.00", "13.20", "12.80");
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        auto dialog = addDialog(_Portfolio);
        chooseGroup(*dialog, "Akcje");
        ASSERT_TRUE(choose(*dialog->sharesListWidget, "ALRTALFA"));
        dialog->alertParam1OperatorComboBox->setCurrentIndex(1);
        dialog->alertParam1ValueLineEdit->setText("13.1");
        dialog->alertActiveFromDateEdit->setDate(QDate(2024, 3, 1));
        _Boxes->clear();
        _Boxes->answerNext(yes);
        dialog->addButtonClicked();
        ASSERT_EQ(1u, _Boxes->boxes().size());
        EXPECT_EQ(ActivatedQuestion, _Boxes->boxes()[0].text);
        EXPECT_EQ("Dazorez - Dodaj alert", _Boxes->boxes()[0].title);
        EXPECT_EQ(SystemMessageBoxContent::Buttons::YesNo, _Boxes->boxes()[0].buttons);
        EXPECT_EQ(SystemMessageBoxContent::DefaultButton::No, _Boxes->boxes()[0].defaultButton);
        if (yes) {
            EXPECT_EQ(std::vector<std::string>{"user|2024-03-01|price >= 13.10|||TRUE"}, storedAlerts(_Portfolio));
        } else {
            EXPECT_TRUE(storedAlerts(_Portfolio).empty());
            EXPECT_EQ("13.1", dialog->alertParam1ValueLineEdit->text());
        }
    }
    // A threshold the quotations never reached asks nothing.
    auto dialog = addDialog(_Other);
    chooseGroup(*dialog, "Akcje");
    ASSERT_TRUE(choose(*dialog->sharesListWidget, "ALRTALFA"));
    dialog->alertParam1OperatorComboBox->setCurrentIndex(1);
    dialog->alertParam1ValueLineEdit->setText("13.3");
    dialog->alertActiveFromDateEdit->setDate(QDate(2024, 3, 1));
    _Boxes->clear();
    dialog->addButtonClicked();
    EXPECT_TRUE(_Boxes->boxes().empty());
    EXPECT_EQ(std::vector<std::string>{"user|2024-03-01|price >= 13.30|||FALSE"}, storedAlerts(_Other));
}

TEST_F(AlertDialogs, NoInstrumentNoAlert)
{
    auto dialog = addDialog(_Portfolio);
    chooseGroup(*dialog, "Akcje");
    dialog->alertParam1ValueLineEdit->setText("1.00");
    // Every item hidden by the quick search, though one is current.
    dialog->quickSearchTextLineEdit->setText("ZZZZZZ");
    ASSERT_NE(nullptr, dialog->sharesListWidget->currentItem());
    dialog->addButtonClicked();
    dialog->getPriceButtonClicked();
    EXPECT_EQ((std::vector<std::string>{"Nie wybrano żadnej spółki.", "Nie wybrano żadnej spółki."}), boxTexts());
    EXPECT_TRUE(storedAlerts(_Portfolio).empty());
}

// The price comes from the close; without one, after the download, from the intraday row of that
// day; a later day or no price at all is told.
TEST_F(AlertDialogs, PriceLookUp)
{
    eod("ALRTALFA", "2024-03-04", "11.35", "11.50", "11.00");
    auto dialog = addDialog(_Portfolio);
    chooseGroup(*dialog, "Akcje");
    ASSERT_TRUE(choose(*dialog->sharesListWidget, "ALRTALFA"));

    dialog->dateEdit->setDate(QDate(2024, 3, 4));
    dialog->getPriceButtonClicked();
    EXPECT_EQ("11.35", dialog->alertParam1ValueLineEdit->text());
    EXPECT_TRUE(_Downloads.empty());

    intraday("ALRTALFA", "12.05", "11.90");
    dialog->dateEdit->setDate(QDate(2024, 3, 5));
    dialog->getPriceButtonClicked();
    EXPECT_EQ("12.05", dialog->alertParam1ValueLineEdit->text());
    EXPECT_EQ(std::vector<std::string>{"ALRTALFA"}, _Downloads);

    dialog->dateEdit->setDate(QDate(2024, 3, 1));
    dialog->getPriceButtonClicked();
    dialog->dateEdit->setDate(QDate(2024, 3, 6));
    dialog->getPriceButtonClicked();
    EXPECT_EQ("12.05", dialog->alertParam1ValueLineEdit->text());
    const std::vector<std::string> texts = boxTexts();
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(0u, texts[0].find("Nie było notowań w podanym dniu dla wybranej spółki"));
    EXPECT_EQ("Data 2024-03-06 jest późniejsza niż dzisiejsza. Operacji z przyszłą datą nie można zapisać.", texts[1]);
}

// A similar alert switches to the group of the alert's kind, picks its instrument and takes its
// condition (sign included), date, actions and note; the portfolio stays the one chosen.
TEST_F(AlertDialogs, SimilarAlertPrefillsFromTheStoredOne)
{
    const std::string futures = alert(_Other, "ALRTFW20", "user", "price <= 2450.00", "sound", "FW20 ważne");
    const std::string share = alert(_Other, "ALRTBETA", "sl", "price > -3.00", "info_dialog", "", "2024-02-20");
    auto dialog = addDialog(_Portfolio);
    chooseGroup(*dialog, "Obserwowane");

    dialog->setSimilarAlert(futures);
    EXPECT_EQ("Kontrakty", dialog->shareListFilterComboBox->currentText());
    ASSERT_NE(nullptr, dialog->sharesListWidget->currentItem());
    EXPECT_EQ("ALRTFW20", dialog->sharesListWidget->currentItem()->text());
    EXPECT_EQ(3, dialog->alertParam1OperatorComboBox->currentIndex());
    EXPECT_EQ(QString::fromUtf8("2\u00a0450,00"), dialog->alertParam1ValueLineEdit->text());
    EXPECT_FALSE(dialog->dialogAlertCheckBox->isChecked());
    EXPECT_TRUE(dialog->soundAlertCheckBox->isChecked());
    EXPECT_EQ(QString::fromUtf8("FW20 ważne"), dialog->noteTextEdit->toPlainText());

    dialog->setSimilarAlert(share);
    EXPECT_EQ("Akcje", dialog->shareListFilterComboBox->currentText());
    EXPECT_EQ("Notowane", dialog->shareListSubfilterComboBox->currentText());
    EXPECT_EQ("ALRTBETA", dialog->sharesListWidget->currentItem()->text());
    EXPECT_EQ(0, dialog->alertParam1OperatorComboBox->currentIndex());
    EXPECT_EQ("-3,00", dialog->alertParam1ValueLineEdit->text());
    EXPECT_EQ(QDate(2024, 2, 20), dialog->alertActiveFromDateEdit->date());
    EXPECT_TRUE(dialog->dialogAlertCheckBox->isChecked());
    EXPECT_FALSE(dialog->soundAlertCheckBox->isChecked());
    EXPECT_EQ(QString::fromStdString(_Portfolio), dialog->currentPortfolioComboBox->currentData().toString());

    // Stored unchanged, it is a new user alert of the chosen portfolio with the same condition.
    dialog->addButtonClicked();
    EXPECT_EQ(std::vector<std::string>{"user|2024-02-20|price > -3.00|info_dialog||FALSE"}, storedAlerts(_Portfolio));
}

TEST_F(AlertDialogs, QuickSearchHidesOtherNamesAndPicksALongerOne)
{
    auto dialog = addDialog(_Portfolio);
    chooseGroup(*dialog, "Akcje");
    ASSERT_TRUE(choose(*dialog->sharesListWidget, "ALRTBETA"));
    dialog->quickSearchTextLineEdit->setText("alrta");
    EXPECT_EQ("ALRTALFA", dialog->sharesListWidget->currentItem()->text());
    EXPECT_TRUE(dialog->sharesListWidget->findItems("ALRTBETA", Qt::MatchExactly).first()->isHidden());
    // The whole name keeps the item visible but selects nothing new; "(" is no pattern at all.
    ASSERT_TRUE(choose(*dialog->sharesListWidget, "ALRTALFA"));
    dialog->quickSearchTextLineEdit->setText("ALRTBETA");
    EXPECT_FALSE(dialog->sharesListWidget->findItems("ALRTBETA", Qt::MatchExactly).first()->isHidden());
    EXPECT_EQ("ALRTALFA", dialog->sharesListWidget->currentItem()->text());
    dialog->quickSearchTextLineEdit->setText("(");
    EXPECT_EQ("ALRTALFA", dialog->sharesListWidget->currentItem()->text());
    EXPECT_FALSE(dialog->sharesListWidget->findItems("ALRTBETA", Qt::MatchExactly).first()->isHidden());
}

TEST_F(AlertDialogs, PortfolioComboListsOwnPortfoliosFirstAndFollowsChanges)
{
    auto dialog = addDialog(_Portfolio);
    QStringList names;
    for (int i = 0; i < dialog->currentPortfolioComboBox->count(); ++i)
        names << dialog->currentPortfolioComboBox->itemData(i).toString();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_TRUE(names.first().startsWith("#"));
    const int other = names.indexOf(QString::fromStdString(_Other));
    _Server->renamePortfolio("Alerty drugie", "Alerty drugie nowe");
    deliver();
    EXPECT_EQ("Alerty drugie nowe", dialog->currentPortfolioComboBox->itemText(other));
}

// The edit dialog loads the alert as stored: "<=" and 95.00 for a stop loss.
TEST_F(AlertDialogs, EditLoadsTheStoredAlert)
{
    const std::string id = alert(_Portfolio, "ALRTALFA", "sl", "price <= 95.00", "info_dialog;sound", "stop");
    auto dialog = editDialog(_Portfolio, id);
    ASSERT_EQ(1, dialog->sharesListWidget->count());
    EXPECT_EQ("ALRTALFA", dialog->sharesListWidget->currentItem()->text());
    EXPECT_EQ(3, dialog->alertParam1OperatorComboBox->currentIndex());
    EXPECT_EQ("<=", dialog->alertParam1OperatorComboBox->currentText());
    EXPECT_EQ("95,00", dialog->alertParam1ValueLineEdit->text());
    EXPECT_EQ(QDate(2024, 3, 1), dialog->alertActiveFromDateEdit->date());
    EXPECT_TRUE(dialog->dialogAlertCheckBox->isChecked());
    EXPECT_TRUE(dialog->soundAlertCheckBox->isChecked());
    EXPECT_EQ("stop", dialog->noteTextEdit->toPlainText());
    EXPECT_EQ("sl", dialog->alertType());
    EXPECT_FALSE(dialog->currentPortfolioComboBox->isEnabled());
    EXPECT_EQ(QString::fromStdString(_Portfolio), dialog->currentPortfolioComboBox->currentData().toString());

    // Another alert without "sound" leaves that box unchecked; a value without decimals loads empty.
    const std::string other = alert(_Portfolio, "ALRTBETA", "user", "price > 5", "info_dialog");
    dialog->setAlert(other);
    EXPECT_TRUE(dialog->dialogAlertCheckBox->isChecked());
    EXPECT_FALSE(dialog->soundAlertCheckBox->isChecked());
    EXPECT_EQ(0, dialog->alertParam1OperatorComboBox->currentIndex());
    EXPECT_EQ("", dialog->alertParam1ValueLineEdit->text());
}

// A stop loss or take profit becomes the user's own only after the question; No keeps it.
TEST_F(AlertDialogs, EditTurnsStopLossAndTakeProfitIntoUserAlertsAfterAsking)
{
    struct Case
    {
        const char* type;
        const char* expression;
        bool yes;
        const char* stored;
    };
    const Case cases[] = {
        {"sl", "price <= 95.00", false, "sl|2024-03-01|price <= 95.00|info_dialog;sound||FALSE"},
        {"sl", "price <= 95.00", true, "user|2024-03-01|price <= 96.00|sound||FALSE"},
        {"tp", "price >= 120.00", true, "user|2024-03-01|price <= 96.00|sound||FALSE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.yes ? " yes" : " no"));
        _Server->query(__LINE__, "DELETE FROM alerts WHERE idPortfolio = ( SELECT id FROM portfolios WHERE name = '"
                                     + _Portfolio + "' );");
        const std::string id = alert(_Portfolio, "ALRTALFA", c.type, c.expression);
        auto dialog = editDialog(_Portfolio, id);
        dialog->alertParam1OperatorComboBox->setCurrentIndex(3);
        dialog->alertParam1ValueLineEdit->setText("96");
        dialog->dialogAlertCheckBox->setChecked(false);
        _Boxes->clear();
        _Boxes->answerNext(c.yes);
        dialog->editButtonClicked();
        ASSERT_EQ(1u, _Boxes->boxes().size());
        EXPECT_EQ(TypeQuestion, _Boxes->boxes()[0].text);
        EXPECT_EQ("Dazorez - Edytuj alert", _Boxes->boxes()[0].title);
        EXPECT_EQ(std::vector<std::string>{c.stored}, storedAlerts(_Portfolio));
    }
    // A user alert is stored without asking.
    const std::string id = alert(_Other, "ALRTALFA", "user", "price > 1.00");
    auto dialog = editDialog(_Other, id);
    _Boxes->clear();
    dialog->editButtonClicked();
    EXPECT_TRUE(_Boxes->boxes().empty());
    EXPECT_EQ(std::vector<std::string>{"user|2024-03-01|price > 1.00|info_dialog;sound||FALSE"}, storedAlerts(_Other));
}

// An unchanged edit keeps a negative threshold's sign.
TEST_F(AlertDialogs, EditKeepsANegativeThreshold)
{
    const std::string id = alert(_Portfolio, "ALRTALFA", "user", "price > -3.00");
    auto dialog = editDialog(_Portfolio, id);
    EXPECT_EQ("-3,00", dialog->alertParam1ValueLineEdit->text());
    dialog->editButtonClicked();
    EXPECT_EQ(std::vector<std::string>{"user|2024-03-01|price > -3.00|info_dialog;sound||FALSE"}, storedAlerts(_Portfolio));
    EXPECT_EQ(QDialog::Accepted, dialog->result());
}

TEST_F(AlertDialogs, EditRefusesABadValueAndAsksWhenTheConditionHeld)
{
    eod("ALRTALFA", "2024-03-04", "13.00", "13.20", "12.80");
    const std::string id = alert(_Portfolio, "ALRTALFA", "user", "price > 20.00");
    auto dialog = editDialog(_Portfolio, id);
    dialog->alertParam1ValueLineEdit->setText("12;5");
    dialog->editButtonClicked();
    dialog->alertParam1ValueLineEdit->setText("12,5");
    _Boxes->answerNext(true);
    dialog->editButtonClicked();
    ASSERT_EQ(2u, _Boxes->boxes().size());
    EXPECT_EQ(BadValue, _Boxes->boxes()[0].text);
    EXPECT_EQ("Dazorez - Edytuj alert", _Boxes->boxes()[0].title);
    EXPECT_EQ(ActivatedQuestion, _Boxes->boxes()[1].text);
    EXPECT_EQ(std::vector<std::string>{"user|2024-03-01|price > 12.50|info_dialog;sound||TRUE"}, storedAlerts(_Portfolio));
}

// A share's whole name fits in the instrument list: the column widens to the widest entry. Chosen,
// it is the list's selected, current row, with the focus frame round it: the accent of its capital
// "Ó" stands whole inside that.
TEST_F(AlertDialogs, TheInstrumentListShowsLongNamesWhole)
{
    const ProgramLook look;
    const QString name = QString::fromUtf8("ALRT GÓRNIK POLSKA");
    _Server->query(__LINE__, "INSERT INTO shares( name, ticker, is_archived ) VALUES( '" + name.toStdString() +
                                 "', 'AGP', 'FALSE' );");
    {
        auto add = addDialog(_Portfolio);
        chooseGroup(*add, "Akcje");
        add->show();
        ProgramLook::hold();
        QListWidget* list = add->sharesListWidget;
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(1, found.size());
        // Beside the scroll bar, whether the list shows it (its viewport then ends at the bar) or not.
        const QScrollBar* bar = list->verticalScrollBar();
        const int room = list->viewport()->width() - (bar->isVisible() ? 0 : bar->sizeHint().width());
        EXPECT_GE(room, list->fontMetrics().horizontalAdvance(name) + list->iconSize().width() + 8);
        EXPECT_LE(add->width(), 1280);
        saveScreenshot(*add, "AddAlertDialog-longName");

        const TextInk ink = selectedCellInk(*list, list->model()->index(list->row(found.first()), 0));
        const QPalette& palette = list->palette();
        EXPECT_EQ(unclippedTextRows(list->font(), name, palette.color(QPalette::Active, QPalette::HighlightedText),
                                    palette.color(QPalette::Active, QPalette::Highlight)),
                  ink.textRows);
        EXPECT_EQ(0, ink.crossedRows) << "the focus frame runs through the name";
        saveScreenshot(*add, "AddAlertDialog-chosenInstrument");
    }
    _Server->query(__LINE__, "DELETE FROM shares WHERE name = '" + name.toStdString() + "';");
}

TEST_F(AlertDialogs, ShownUnderXvfb)
{
    const ProgramLook look;
    const std::string id = alert(_Portfolio, "ALRTALFA", "tp", "price >= 12.50", "info_dialog;sound", "Sprzedać połowę");
    _Server->addToWatchList("ALRTBETA", "ALB", "shrs");
    auto add = addDialog(_Portfolio);
    chooseGroup(*add, "Akcje");
    add->show();
    ProgramLook::hold();
    saveScreenshot(*add, "AddAlertDialog");
    add->hide();
    auto edit = editDialog(_Portfolio, id);
    edit->show();
    ProgramLook::hold();
    saveScreenshot(*edit, "EditAlertDialog");
}

} // namespace
