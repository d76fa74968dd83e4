// The search page in the main window: its set-up, lists and condition rows, the request read
// from the page, running a search in the background, storing the result and the wiring.

#include "../MainWindowTestSupport.h"
#include "../charts/ChartDatabase.h"
#include "support/MessageBoxRecorder.h"
#include "support/QuotationSeriesTestData.h"
#include "support/ScopedTimeZone.h"
#include "../support/Screenshot.h"

#include "model/indicators/IndicatorFactory.h"
#include "utilities/Clock.h"
#include "view/dialogs/ThrobberDialog.h"
#include "view/menutabs/IndicatorSearchParameter.h"
#include "view/menutabs/InformationTab.h"
#include "view/menutabs/SearchResultTableWidget.h"
#include "view/menutabs/SearchTab.h"
#include "vuz/Engine.h"
#include "vuz/Sender.h"
#include "vuz/events/ChangeEvents.h"
#include "vuz/events/NameEvents.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

using namespace Dazorez;
using namespace Dazorez::Testing;
using boost::gregorian::date;
using boost::posix_time::ptime;
using boost::posix_time::time_duration;

namespace {

using Lines = std::vector<std::string>;

Lines comboTexts(const QComboBox* combo)
{
    Lines texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.push_back(combo->itemText(i).toStdString());
    return texts;
}

void deliverMessages()
{
    for (int pass = 0; pass < 3; ++pass)
        Vuz::Engine::instance()->processMessages();
}

// Counts the content events of one set.
class SetContentRecorder : public Vuz::Receiver
{
public:
    explicit SetContentRecorder(std::string set) : _Set(std::move(set))
    {
        setName("TestSetContentRecorder");
        Vuz::Engine::instance()->registerReceiver(this);
        const std::string type = Vuz::messageTypeId<EvtSetContentChanged>();
        setHandler(type, this, &SetContentRecorder::onChange);
        Vuz::Engine::instance()->registerEventListener(type, this);
    }
    int count = 0;

private:
    void onChange(Vuz::MessagePtr event)
    {
        if (std::static_pointer_cast<EvtSetContentChanged>(event)->getName() == _Set)
            ++count;
    }
    std::string _Set;
};

// "SZT Seria 07" has the ticker "SZ07", "SZT Alfa" "SZTA".
std::string seriesTicker(const std::string& name)
{
    if (name.rfind("SZT Seria ", 0) == 0)
        return "SZ" + name.substr(10);
    return "SZT" + name.substr(4, 1);
}

const char* const SeriesNames[] = {"SZT Seria 01", "SZT Seria 02", "SZT Seria 03", "SZT Seria 04",
                                   "SZT Seria 05", "SZT Seria 06", "SZT Seria 07", "SZT Seria 08",
                                   "SZT Seria 09", "SZT Seria 10", "SZT Seria 11", "SZT Seria 12"};

class SearchPage : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        static const bool stored = [this] {
            QuotationSeriesTestData data(*_Database);
            // Three shares around the week of 2 March 1987, a date no other test uses.
            data.addBar("shrs", data.addInstrument("shrs", "SZT Alfa", "SZTA"), "1987-03-02", 12, 19, 11, 15, "500");
            data.addBar("shrs", data.addInstrument("shrs", "SZT Beta", "SZTB"), "1987-03-03", 12, 15, 9, 14, "800");
            data.addBar("shrs", data.addInstrument("shrs", "SZT Gamma", "SZTG"), "1987-03-06", 12, 13, 12, 12.5, "900");
            // Rising series for the indicator searches: close 10 + i on weekdays from 1 June 1987.
            for (const char* name : SeriesNames)
                data.addBars("shrs", data.addInstrument("shrs", name, seriesTicker(name)), "1987-06-01", 60);
            return true;
        }();
        (void)stored;
        _Window = std::make_unique<PageWindow>();
        _Window->initialize(_Database, _Options);
        _Options->set("offline_mode", "1");
        _Window->resize(1280, 800);
        _Tab = _Window->optionsSearchTab;
        // Whatever the computer's date, the question whether the database is current is answered
        // Yes unless a test answers itself.
        _Boxes->setDefaultAnswer(true);
    }

    void TearDown() override
    {
        _Window.reset();
        for (const std::string& set : _Sets)
            _Database->deleteSet(set);
        deliverMessages();
        MainWindowFixture::TearDown();
    }

    std::string createSet(const std::string& displayName, const std::vector<const char*>& members = {})
    {
        const std::string set = _Database->createSet(displayName);
        for (const char* name : members)
            _Database->addToSet(set, name, seriesTicker(name), "shrs", false);
        _Sets.push_back(set);
        return set;
    }

    // The page's indicator search over a set: MACD above -1000, which holds wherever it is drawn.
    void prepareIndicatorSearch(const std::string& set)
    {
        _Window->searchQueryTabWidget->setCurrentWidget(_Window->indicatorSearchTab);
        _Window->indicatorSearchFilterComboBox->setCurrentText("Koszyki");
        const int entry = _Window->indicatorSearchSubfilterComboBox->findData(QString::fromStdString(set));
        ASSERT_GE(entry, 0);
        _Window->indicatorSearchSubfilterComboBox->setCurrentIndex(entry);
        _Window->indicatorSearchComboBox->setCurrentText("MACD");
        _Window->indicatorSearchDateValueFromDateEdit->setDate(QDate(1987, 7, 1));
        _Window->indicatorSearchDateValueToDateEdit->setDate(QDate(1987, 7, 31));
        _Tab->addIndicatorGroup1SearchParam();
        _Tab->group1Params[0]->valueLineEdit->setText("-1000");
        _Window->searchDownloadDataCheckBox->setChecked(false);
    }

    void prepareSimpleSearch(const char* lower, const char* upper)
    {
        _Window->searchQueryTabWidget->setCurrentWidget(_Window->simpleSearchTab);
        _Window->searchSourceComboBox->setCurrentText("Akcje");
        _Window->searchParam1ComboBox->setCurrentText("Cena");
        _Window->searchParam1FromOperatorComboBox->setCurrentText(">=");
        _Window->searchParam1ValueFromLineEdit->setText(lower);
        _Window->searchParam1ToOperatorComboBox->setCurrentText("<=");
        _Window->searchParam1ValueToLineEdit->setText(upper);
        _Window->searchDateValueFromDateEdit->setDate(QDate(1987, 3, 2));
        _Window->searchDateValueToDateEdit->setDate(QDate(1987, 3, 4));
        _Window->searchDownloadDataCheckBox->setChecked(false);
    }

    // Runs the GUI thread until the job has returned and the page has shown its result.
    void finishSearch()
    {
        QElapsedTimer waited;
        waited.start();
        while (!_Tab->searchWatcher.isFinished() && waited.elapsed() < 30000) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        ASSERT_TRUE(_Tab->searchWatcher.isFinished());
        deliverMessages();
    }

    Lines shownNames() const
    {
        Lines names;
        const QTableWidget* table = _Window->searchResultTableWidget;
        for (int r = 0; r < table->rowCount(); ++r)
            names.push_back(table->item(r, 1)->text().toStdString());
        return names;
    }

    Lines boxTexts() const
    {
        Lines texts;
        for (const SystemMessageBoxContent& box : _Boxes->boxes())
            texts.push_back(box.text);
        return texts;
    }

    test::InImagesFolder _Images;
    ScopedMessageBoxRecorder _Boxes;
    std::unique_ptr<PageWindow> _Window;
    SearchTab* _Tab = nullptr;
    std::vector<std::string> _Sets;
};

// ---- Set-up of the page ----

TEST_F(SearchPage, InitialisationRemovesTheQueryLanguagePageAndHidesUnusedFields)
{
    QTabWidget* pages = _Window->searchQueryTabWidget;
    EXPECT_EQ(3, pages->count());
    EXPECT_EQ(-1, pages->indexOf(_Window->dzsqlSearchTab));
    for (QWidget* hidden : std::initializer_list<QWidget*>{_Window->patternsSearchSubfilterLabel,
                                                           _Window->patternsSearchSubfilterComboBox,
                                                           _Window->searchChooseIndexLabel, _Window->searchIndexComboBox,
                                                           _Window->searchChooseSectorLabel, _Window->searchSectorComboBox})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    for (QPushButton* help : {_Window->simpleSearchHelpPushButton, _Window->searchByIndicatorHelpPushButton,
                              _Window->searchCandlesticksPatternsHelpPushButton})
        EXPECT_FALSE(help->icon().isNull()) << help->objectName().toStdString();
    // Nothing in the window built at start-up has made its calendar yet: each date's is made
    // when first opened, starting its weeks on Monday.
    EXPECT_TRUE(_Window->findChildren<QCalendarWidget*>().isEmpty());
    for (QDateEdit* edit : {_Window->searchDateValueFromDateEdit, _Window->searchDateValueToDateEdit,
                            _Window->patternSearchDateValueFromDateEdit, _Window->patternSearchDateValueToDateEdit,
                            _Window->indicatorSearchDateValueFromDateEdit, _Window->indicatorSearchDateValueToDateEdit})
        EXPECT_EQ(Qt::Monday, edit->calendarWidget()->firstDayOfWeek()) << edit->objectName().toStdString();
    EXPECT_FALSE(_Window->indicatorSearchSubfilterComboBox->isHidden());
    EXPECT_EQ("Notowane", _Window->indicatorSearchSubfilterComboBox->itemText(0).toStdString());
}

// 265 in the form, less 120, and the indicator and candlestick pages taller by 151 and 29, in the
// form's own font of 11 pixels; in a larger one the criteria take what their texts need.
TEST_F(SearchPage, CriteriaHeightFollowsTheCurrentPage)
{
    EXPECT_EQ(145, _Tab->criteriaBaseHeight);
    const QFont previous = QApplication::font();
    struct Case
    {
        int fontPixels;
        QWidget* page;
        int maximum;
    };
    const Case cases[] = {{11, _Window->indicatorSearchTab, 296},
                          {11, _Window->candlesticksPatternsSearchTab, 174},
                          {11, _Window->simpleSearchTab, 145},
                          {16, _Window->indicatorSearchTab, QWIDGETSIZE_MAX},
                          {16, _Window->candlesticksPatternsSearchTab, QWIDGETSIZE_MAX},
                          {16, _Window->simpleSearchTab, QWIDGETSIZE_MAX}};
    for (const Case& c : cases) {
        QFont font = previous;
        font.setPixelSize(c.fontPixels);
        QApplication::setFont(font);
        _Window->searchQueryTabWidget->setCurrentWidget(c.page);
        EXPECT_EQ(c.maximum, _Window->searchCriteriaWidget->maximumHeight())
            << c.page->objectName().toStdString() << " at " << c.fontPixels << " px";
    }
    QApplication::setFont(previous);
}

TEST_F(SearchPage, DefaultDatesComeFromTheNewestShareDate)
{
    struct Case
    {
        const char* latest;
        QDate simple, patternFrom, indicatorFrom;
    };
    const Case cases[] = {
        {"2011-03-04", QDate(2011, 3, 4), QDate(2011, 3, 2), QDate(2011, 2, 27)},
        {"2012-03-01", QDate(2012, 3, 1), QDate(2012, 2, 28), QDate(2012, 2, 25)},
        {"2013-01-03", QDate(2013, 1, 3), QDate(2013, 1, 1), QDate(2012, 12, 29)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latest);
        _Tab->setDefaultDates(c.latest);
        EXPECT_EQ(c.simple, _Window->searchDateValueFromDateEdit->date());
        EXPECT_EQ(c.simple, _Window->searchDateValueToDateEdit->date());
        EXPECT_EQ(c.patternFrom, _Window->patternSearchDateValueFromDateEdit->date());
        EXPECT_EQ(c.simple, _Window->patternSearchDateValueToDateEdit->date());
        EXPECT_EQ(c.indicatorFrom, _Window->indicatorSearchDateValueFromDateEdit->date());
        EXPECT_EQ(c.simple, _Window->indicatorSearchDateValueToDateEdit->date());
    }
    // Without a date the edits keep what they show.
    for (const char* none : {"", "04-03-2011"}) {
        _Tab->setDefaultDates(none);
        EXPECT_EQ(QDate(2013, 1, 3), _Window->searchDateValueFromDateEdit->date()) << none;
        EXPECT_EQ(QDate(2012, 12, 29), _Window->indicatorSearchDateValueFromDateEdit->date()) << none;
    }
}

// The newest session is looked up over every stored bar: the page does it when it is first
// shown, not while the window is built; until then the fields show what the form shows.
TEST_F(SearchPage, DefaultDatesAreReadWhenThePageIsFirstShown)
{
    // The form alone first (one page listens at a time), then the page built anew.
    _Window.reset();
    QDate formFrom;
    {
        const PageWindow formOnly;
        formFrom = formOnly.searchDateValueFromDateEdit->date();
    }
    _Window = std::make_unique<PageWindow>();
    _Window->initialize(_Database, _Options);
    _Window->resize(1280, 800);
    // The newest share bar as the database itself tells it.
    const std::string newest =
        (*_Database->query(__LINE__, "SELECT MAX(date) AS newest FROM shares_eod_quotations;")->row(0))["newest"];
    const QDate latest = QDate::fromString(QString::fromStdString(newest), Qt::ISODate);
    ASSERT_TRUE(latest.isValid()) << newest;
    ASSERT_NE(formFrom, latest);

    // Built, with the share quotations announced, but the page not yet shown.
    _Database->publishShareQuotationsChanged();
    deliverMessages();
    EXPECT_EQ(formFrom, _Window->searchDateValueFromDateEdit->date());

    _Window->show();
    _Window->optionsTabWidget->setCurrentWidget(_Window->optionsSearchTab);
    EXPECT_EQ(latest, _Window->searchDateValueFromDateEdit->date());
    EXPECT_EQ(latest, _Window->searchDateValueToDateEdit->date());
    EXPECT_EQ(latest.addDays(-2), _Window->patternSearchDateValueFromDateEdit->date());
    EXPECT_EQ(latest.addDays(-5), _Window->indicatorSearchDateValueFromDateEdit->date());
    EXPECT_EQ(latest, _Window->indicatorSearchDateValueToDateEdit->date());
}

// A click into a date field leaves the cursor in a section without selecting it; digits typed
// there are taken all the same, day, month and year in turn.
TEST_F(SearchPage, DatesTypedAfterAClickAreTaken)
{
    _Window->show();
    _Window->optionsTabWidget->setCurrentWidget(_Window->optionsSearchTab);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(_Window.get()));
    for (QDateEdit* edit : {_Window->searchDateValueFromDateEdit, _Window->patternSearchDateValueToDateEdit,
                            _Window->indicatorSearchDateValueFromDateEdit}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        for (QWidget* page = edit; page; page = page->parentWidget())
            if (_Window->searchQueryTabWidget->indexOf(page) >= 0)
                _Window->searchQueryTabWidget->setCurrentWidget(page);
        edit->setDate(QDate(2000, 1, 1));
        QLineEdit* text = edit->findChild<QLineEdit*>();
        ASSERT_NE(text, nullptr);
        // Into the day: the left edge of the text.
        QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, QPoint(4, text->height() / 2));
        QTest::qWait(50);
        QTest::keyClicks(edit, "15122026");
        EXPECT_EQ(edit->date(), QDate(2026, 12, 15));
    }
}

// A database without any share quotation has no session yet (its newest session time reads as
// 1 January 1970): the dates keep what the form shows until the first quotations come.
TEST_F(SearchPage, DatesOfADatabaseWithoutQuotationsWaitForTheFirstSession)
{
    // The pages of this test are made anew (one page listens at a time): first the form alone,
    // then a page over the emptied tables.
    _Window.reset();
    QDate formFrom;
    QDate formIndicatorTo;
    {
        const PageWindow formOnly;
        formFrom = formOnly.searchDateValueFromDateEdit->date();
        formIndicatorTo = formOnly.indicatorSearchDateValueToDateEdit->date();
    }
    ASSERT_NE(QDate(1970, 1, 1), formFrom);

    _Database->beginTransaction();
    _Database->query(__LINE__, "DELETE FROM shares_eod_quotations;");
    _Database->query(__LINE__, "DELETE FROM shares_intraday_quotations;");
    _Window = std::make_unique<PageWindow>();
    _Window->initialize(_Database, _Options);
    const QDate simpleFrom = _Window->searchDateValueFromDateEdit->date();
    const QDate indicatorTo = _Window->indicatorSearchDateValueToDateEdit->date();
    _Database->rollbackTransaction();

    EXPECT_EQ(formFrom, simpleFrom);
    EXPECT_EQ(formIndicatorTo, indicatorTo);
}

// Dates typed as the fields show them, with their dashes, or with dots or slashes, or with a
// one-digit day or month closed by its separator, are taken as typed.
TEST_F(SearchPage, DatesTypedWithSeparatorsAreTaken)
{
    _Window->show();
    _Window->optionsTabWidget->setCurrentWidget(_Window->optionsSearchTab);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(_Window.get()));
    struct Typed
    {
        const char* keys;
        QDate date;
    };
    const Typed cases[] = {
        {"15-12-2026", QDate(2026, 12, 15)}, {"15.12.2026", QDate(2026, 12, 15)}, {"03/04/2025", QDate(2025, 4, 3)},
        {"5-6-2024", QDate(2024, 6, 5)},     {"5-12-2023", QDate(2023, 12, 5)},   {"28-2-2022", QDate(2022, 2, 28)},
    };
    for (QDateEdit* edit : {_Window->searchDateValueToDateEdit, _Window->patternSearchDateValueFromDateEdit,
                            _Window->indicatorSearchDateValueToDateEdit}) {
        for (const Typed& typed : cases) {
            SCOPED_TRACE(edit->objectName().toStdString() + " " + typed.keys);
            for (QWidget* page = edit; page; page = page->parentWidget())
                if (_Window->searchQueryTabWidget->indexOf(page) >= 0)
                    _Window->searchQueryTabWidget->setCurrentWidget(page);
            // Into the day, as a click there leaves it.
            edit->setFocus();
            edit->setDate(QDate(2000, 1, 1));
            edit->setSelectedSection(QDateTimeEdit::DaySection);
            QTest::keyClicks(edit, QString::fromLatin1(typed.keys));
            EXPECT_EQ(edit->date(), typed.date) << edit->text().toStdString();
            // Left, the field shows the date in the program's format.
            edit->clearFocus();
            QCoreApplication::processEvents();
            EXPECT_EQ(typed.date.toString(QStringLiteral("dd-MM-yyyy")), edit->text());
        }
    }
}

// Ctrl+A, then a date typed: the date replaces the whole text.
TEST_F(SearchPage, DateTypedAfterSelectingAllReplacesTheField)
{
    _Window->show();
    _Window->optionsTabWidget->setCurrentWidget(_Window->optionsSearchTab);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(_Window.get()));
    QDateEdit* edit = _Window->searchDateValueToDateEdit;
    for (QWidget* page = edit; page; page = page->parentWidget())
        if (_Window->searchQueryTabWidget->indexOf(page) >= 0)
            _Window->searchQueryTabWidget->setCurrentWidget(page);
    for (const char* keys : {"15-12-2026", "5.6.2024"}) {
        SCOPED_TRACE(keys);
        edit->setFocus();
        edit->setDate(QDate(2000, 1, 1));
        edit->setSelectedSection(QDateTimeEdit::YearSection);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QString::fromLatin1(keys));
        EXPECT_EQ(std::string(keys) == "5.6.2024" ? QDate(2024, 6, 5) : QDate(2026, 12, 15), edit->date())
            << edit->text().toStdString();
    }
}

TEST_F(SearchPage, IndicatorListIsTheFactorysAndAChoiceSetsItsParameters)
{
    const std::vector<std::string> keys = IndicatorFactory::instance()->getIndicatorList();
    const Lines listed = comboTexts(_Window->indicatorSearchComboBox);
    EXPECT_EQ(Lines(keys.begin(), keys.end()), listed);
    EXPECT_EQ(0, _Window->indicatorSearchComboBox->currentIndex());

    struct Case
    {
        const char* key;
        const char* params[3];
    };
    const Case cases[] = {{"MACD", {"12", "26", "9"}}, {"RSI", {"14", "", ""}}, {"DMI", {"14", "14", ""}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        _Window->indicatorSearchComboBox->setCurrentText(c.key);
        EXPECT_EQ(c.params[0], _Window->indicatorSearchParam1LineEdit->text().toStdString());
        EXPECT_EQ(c.params[1], _Window->indicatorSearchParam2LineEdit->text().toStdString());
        EXPECT_EQ(c.params[2], _Window->indicatorSearchParam3LineEdit->text().toStdString());
    }
}

TEST_F(SearchPage, SubfilterListFollowsTheFilter)
{
    QComboBox* filter = _Window->indicatorSearchFilterComboBox;
    QComboBox* sub = _Window->indicatorSearchSubfilterComboBox;

    filter->setCurrentText("Kontrakty");
    EXPECT_EQ((Lines{"Notowane", "", "Indeksy", "Akcje", "Waluty"}), comboTexts(sub));
    EXPECT_FALSE(sub->itemData(0).isValid());
    EXPECT_EQ("indx", sub->itemData(2).toString().toStdString());
    EXPECT_EQ("shar", sub->itemData(3).toString().toStdString());
    EXPECT_EQ("curn", sub->itemData(4).toString().toStdString());

    filter->setCurrentText("ETF");
    EXPECT_TRUE(sub->isHidden());
    EXPECT_TRUE(_Window->indicatorSearchSubfilterLabel->isHidden());
    EXPECT_EQ(5, sub->count()) << "the list stays as it was";

    filter->setCurrentText("NewConnect");
    EXPECT_FALSE(sub->isHidden());
    EXPECT_EQ((Lines{"Notowane"}), comboTexts(sub));
}

// Only the first two of the program's own sets by display name are offered to search in, while
// the list to store into holds every set.
TEST_F(SearchPage, SetListsTakeTwoSpecialSetsForSearchingAndAllForStoring)
{
    const char* special[][2] = {{"#szt1", "!SZT A"}, {"#szt2", "!SZT B"}, {"#szt3", "!SZT C"}};
    for (const auto& s : special) {
        _Database->query(__LINE__, "INSERT INTO shares_set( name, display_name, owner ) VALUES( ?, ?, -1 );", {s[0], s[1]});
        _Sets.push_back(s[0]);
    }
    const std::string own = createSet("SZT Własny");
    Vuz::Sender().postEvent(Vuz::makeMessage<EvtSetsListChanged>());
    deliverMessages();

    _Window->indicatorSearchFilterComboBox->setCurrentText("Koszyki");
    const Lines search = comboTexts(_Window->indicatorSearchSubfilterComboBox);
    ASSERT_GE(search.size(), 3u);
    EXPECT_EQ("!SZT A", search[0]);
    EXPECT_EQ("!SZT B", search[1]);
    EXPECT_EQ(search.end(), std::find(search.begin(), search.end(), "!SZT C"));
    EXPECT_EQ(search.end(), std::find(search.begin(), search.end(), "Obserwowane"));
    EXPECT_NE(search.end(), std::find(search.begin(), search.end(), "SZT Własny"));
    EXPECT_EQ(own, _Window->indicatorSearchSubfilterComboBox->itemData(int(std::find(search.begin(), search.end(), "SZT Własny") - search.begin()))
                       .toString()
                       .toStdString());

    const Lines store = comboTexts(_Window->searchResultSetComboBox);
    for (const char* name : {"!SZT A", "!SZT B", "!SZT C", "Obserwowane", "SZT Własny"})
        EXPECT_NE(store.end(), std::find(store.begin(), store.end(), name)) << name;
    // The program's own sets come first, each part by display name.
    EXPECT_EQ("!SZT A", store[0]);
    QComboBox* combo = _Window->searchResultSetComboBox;
    int firstOwn = 0;
    while (firstOwn < combo->count() && combo->itemData(firstOwn).toString().startsWith('#'))
        ++firstOwn;
    for (int i = firstOwn; i < combo->count(); ++i)
        EXPECT_FALSE(combo->itemData(i).toString().startsWith('#')) << combo->itemText(i).toStdString();
}

TEST_F(SearchPage, StoreListFollowsRenamedAndDeletedSets)
{
    const std::string first = createSet("SZT Koszyk 1");
    const std::string second = createSet("SZT Koszyk 2");
    Vuz::Sender().postEvent(Vuz::makeMessage<EvtSetsListChanged>());
    deliverMessages();
    QComboBox* combo = _Window->searchResultSetComboBox;
    const int position = combo->findData(QString::fromStdString(first));
    ASSERT_GE(position, 0);
    combo->setCurrentIndex(position);

    _Database->renameSet("SZT Koszyk 1", "SZT Koszyk 1a");
    Vuz::Sender().postEvent(Vuz::makeMessage<EvtSetsListChanged>());
    deliverMessages();
    EXPECT_EQ(position, combo->findData(QString::fromStdString(first))) << "keeps its place";
    EXPECT_EQ("SZT Koszyk 1a", combo->itemText(position).toStdString());
    EXPECT_EQ(-1, combo->currentIndex()) << "the selection was looked up by the old text";

    combo->setCurrentIndex(combo->findData(QString::fromStdString(second)));
    _Database->deleteSet(second);
    Vuz::Sender().postEvent(Vuz::makeMessage<EvtSetsListChanged>());
    deliverMessages();
    EXPECT_EQ(-1, combo->findData(QString::fromStdString(second)));
    EXPECT_EQ(-1, combo->currentIndex());
    EXPECT_EQ(0u, _Tab->setNames.count(second));
}

// ---- Condition rows ----

TEST_F(SearchPage, AGroupTakesThreeRowsAndRefusesAFourth)
{
    _Window->indicatorSearchComboBox->setCurrentText("MACD");
    for (int i = 0; i < 3; ++i)
        _Window->addSearchGroup1ParameterPushButton->click();
    EXPECT_TRUE(_Boxes->boxes().empty());
    _Window->addSearchGroup1ParameterPushButton->click();
    ASSERT_EQ(3u, _Tab->group1Params.size());
    ASSERT_EQ(1u, _Boxes->boxes().size());
    const SystemMessageBoxContent box = _Boxes->boxes().front();
    EXPECT_EQ("Dazorez", box.title);
    EXPECT_EQ("Grupa może zawierać maksymalnie 3 parametry", box.text);
    EXPECT_EQ(SystemMessageBoxContent::Icon::Error, box.icon);
    EXPECT_EQ(SystemMessageBoxContent::Buttons::Ok, box.buttons);

    _Window->addSearchGroup2ParameterPushButton->click();
    EXPECT_EQ(1u, _Tab->group2Params.size()) << "the second group counts on its own";
    // Rows stack above the spacer, in the order added.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(_Tab->group1Params[i], _Tab->group1Layout->itemAt(i)->widget());
    EXPECT_NE(nullptr, _Tab->group1Layout->itemAt(3)->spacerItem());
    EXPECT_EQ(_Window->group1ParametersWidget, _Tab->group1Params[0]->parentWidget());

    IndicatorSearchParameter* first = _Tab->group1Params[0];
    IndicatorSearchParameter* last = _Tab->group1Params[2];
    _Tab->group1Params[1]->closePushButton->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ((std::vector<IndicatorSearchParameter*>{first, last}), _Tab->group1Params);
    EXPECT_EQ(first, _Tab->group1Layout->itemAt(0)->widget());
    EXPECT_EQ(last, _Tab->group1Layout->itemAt(1)->widget());

    _Window->indicatorSearchComboBox->setCurrentText("RSI");
    EXPECT_TRUE(_Tab->group1Params.empty());
    EXPECT_TRUE(_Tab->group2Params.empty());
    EXPECT_EQ(1, _Tab->group1Layout->count());
}

TEST_F(SearchPage, ConditionRowOffersTheComponentsTheIndicatorDraws)
{
    struct Case
    {
        const char* key;
        Lines left;
    };
    const Case cases[] = {
        {"MACD", {"Wskaźnik", "Sygnał", "Histogram"}},
        {"RSI", {"Wskaźnik"}},
        {"DMI", {"Wskaźnik", "Sygnał", "Sygnał2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        IndicatorSearchParameter row;
        row.setIndicator(c.key);
        EXPECT_EQ(c.left, comboTexts(row.indicatorComponentComboBox));
        Lines right = {"Wartość"};
        right.insert(right.end(), c.left.begin(), c.left.end());
        EXPECT_EQ(right, comboTexts(row.indicatorComponent2ComboBox));
        EXPECT_EQ(0, row.indicatorComponentComboBox->currentIndex());
        EXPECT_EQ(">", row.operatorComboBox->currentText().toStdString());
        EXPECT_EQ("", row.valueLineEdit->text().toStdString());
    }
}

TEST_F(SearchPage, OperatorAndComponentNumbersComeFromTheTexts)
{
    IndicatorSearchParameter row;
    row.setIndicator("MACD");
    const std::pair<int, int> operators[] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}, {4, 4}};
    for (const auto& op : operators) {
        row.operatorComboBox->setCurrentIndex(op.first);
        EXPECT_EQ(op.second, IndicatorSearchParameter::operatorIndex(row.operatorComboBox))
            << row.operatorComboBox->currentText().toStdString();
    }
    // "Wartość", "Wskaźnik", "Sygnał", "Histogram" on the right of MACD.
    const std::pair<int, int> components[] = {{0, 4}, {1, 0}, {2, 1}, {3, 3}};
    for (const auto& component : components) {
        row.indicatorComponent2ComboBox->setCurrentIndex(component.first);
        EXPECT_EQ(component.second, IndicatorSearchParameter::componentIndex(row.indicatorComponent2ComboBox))
            << row.indicatorComponent2ComboBox->currentText().toStdString();
    }
}

TEST_F(SearchPage, ConditionRowReadsItsConstantOnlyWhenItIsCompared)
{
    IndicatorSearchParameter row;
    row.setIndicator("MACD");
    row.show();
    row.operatorComboBox->setCurrentIndex(2); // ">="
    row.valueLineEdit->setText("12.5");
    IndicatorSearch::QueryParamPtr param = row.createQueryParam();
    ASSERT_NE(nullptr, param);
    EXPECT_EQ(0, param->leftComponent);
    EXPECT_EQ(1, param->comparison);
    EXPECT_EQ(4, param->rightComponent);
    EXPECT_FLOAT_EQ(12.5f, param->constant);

    // Another component on the right: the hidden field is not read, whatever it holds.
    row.valueLineEdit->setText("abc");
    row.indicatorComponent2ComboBox->setCurrentText("Sygnał");
    EXPECT_TRUE(row.valueLineEdit->isHidden());
    param = row.createQueryParam();
    ASSERT_NE(nullptr, param);
    EXPECT_EQ(1, param->rightComponent);
    EXPECT_FLOAT_EQ(0.0f, param->constant);
    row.indicatorComponent2ComboBox->setCurrentText("Wartość");
    EXPECT_FALSE(row.valueLineEdit->isHidden());
    EXPECT_EQ("abc", row.valueLineEdit->text().toStdString());

    // An empty constant is refused through the main window's error box.
    row.valueLineEdit->clear();
    EXPECT_EQ(nullptr, row.createQueryParam());
    deliverMessages();
    ASSERT_EQ(1u, _Boxes->boxes().size());
    EXPECT_EQ("Dazorez - Szukaj", _Boxes->boxes()[0].title);
    EXPECT_EQ("Niepoprawna wartość parametru.", _Boxes->boxes()[0].text);
}

// ---- The request read from the page ----

TEST_F(SearchPage, SimplePageReadsIntoItsRequest)
{
    _Window->searchSourceComboBox->setCurrentText("NewConnect");
    _Window->searchParam1ComboBox->setCurrentText("Wolumen");
    _Window->searchParam1FromOperatorComboBox->setCurrentText(">");
    _Window->searchParam1ValueFromLineEdit->setText("1000");
    _Window->searchParam1ToOperatorComboBox->setCurrentText("<=");
    _Window->searchParam1ValueToLineEdit->setText(" 2000");
    _Window->searchDateValueFromDateEdit->setDate(QDate(2011, 3, 1));
    _Window->searchDateValueToDateEdit->setDate(QDate(2011, 3, 4));
    const Search::SimpleSearchRequest r = _Tab->simpleSearchRequest();
    EXPECT_EQ("NewConnect", r.market);
    EXPECT_EQ("Wolumen", r.field);
    EXPECT_EQ(">", r.lowerOperator);
    EXPECT_EQ("1000", r.lowerBound);
    EXPECT_EQ("<=", r.upperOperator);
    EXPECT_EQ(" 2000", r.upperBound);
    EXPECT_EQ(date(2011, 3, 1), r.firstDate);
    EXPECT_EQ(date(2011, 3, 4), r.lastDate);
}

TEST_F(SearchPage, IndicatorPageReadsIntoItsRequestWithItsRows)
{
    _Window->indicatorSearchFilterComboBox->setCurrentText("Kontrakty");
    _Window->indicatorSearchSubfilterComboBox->setCurrentText("Waluty");
    _Window->indicatorSearchIntervalComboBox->setCurrentText(QString::fromUtf8("Miesiąc"));
    _Window->indicatorSearchComboBox->setCurrentText("MACD");
    _Window->indicatorSearchParam2LineEdit->setText("30");
    _Window->indicatorSearchDateValueFromDateEdit->setDate(QDate(2012, 5, 7));
    _Window->indicatorSearchDateValueToDateEdit->setDate(QDate(2012, 5, 11));
    _Window->indicatorSearchGroup1RepeatLineEdit->setText("2");
    _Window->indicatorSearchGroup2RepeatLineEdit->setText("x");
    _Tab->addIndicatorGroup1SearchParam();
    _Tab->addIndicatorGroup1SearchParam();
    _Tab->addIndicatorGroup2SearchParam();
    IndicatorSearchParameter* a = _Tab->group1Params[0];
    a->indicatorComponentComboBox->setCurrentText("Histogram");
    a->operatorComboBox->setCurrentText("<");
    a->valueLineEdit->setText("-0.5");
    IndicatorSearchParameter* b = _Tab->group1Params[1];
    b->operatorComboBox->setCurrentText("=");
    b->indicatorComponent2ComboBox->setCurrentText("Sygnał");
    b->valueLineEdit->setText("7");
    _Tab->group2Params[0]->valueLineEdit->setText("3");

    const Search::IndicatorSearchRequest r = _Tab->indicatorSearchRequest();
    EXPECT_EQ("Kontrakty", r.market);
    EXPECT_EQ("Waluty", r.subfilterText);
    EXPECT_EQ("curn", r.subfilterData);
    EXPECT_EQ(-3, r.interval);
    EXPECT_EQ("MACD", r.indicator);
    EXPECT_EQ("12", r.params[0]);
    EXPECT_EQ("30", r.params[1]);
    EXPECT_EQ("9", r.params[2]);
    EXPECT_EQ(date(2012, 5, 7), r.from);
    EXPECT_EQ(date(2012, 5, 11), r.to);
    EXPECT_EQ("2", r.group1Repetitions);
    EXPECT_EQ("x", r.group2Repetitions);
    ASSERT_EQ(2u, r.group1.size());
    EXPECT_EQ(3, r.group1[0].leftComponent);
    EXPECT_EQ(2, r.group1[0].comparison);
    EXPECT_EQ(4, r.group1[0].rightComponent);
    EXPECT_EQ("-0.5", r.group1[0].valueText);
    EXPECT_EQ(0, r.group1[1].leftComponent);
    EXPECT_EQ(4, r.group1[1].comparison);
    EXPECT_EQ(1, r.group1[1].rightComponent);
    EXPECT_EQ("", r.group1[1].valueText) << "a hidden constant is not part of the row";
    ASSERT_EQ(1u, r.group2.size());
    EXPECT_EQ("3", r.group2[0].valueText);

    // The portfolios carry their internal name.
    _Window->indicatorSearchFilterComboBox->setCurrentText("Portfele");
    const int main = _Window->indicatorSearchSubfilterComboBox->findData("#default");
    ASSERT_GE(main, 0);
    _Window->indicatorSearchSubfilterComboBox->setCurrentIndex(main);
    _Window->indicatorSearchIntervalComboBox->setCurrentIndex(1);
    const Search::IndicatorSearchRequest p = _Tab->indicatorSearchRequest();
    EXPECT_EQ("Portfele", p.market);
    EXPECT_EQ("#default", p.subfilterData);
    EXPECT_EQ(-2, p.interval);
}

TEST_F(SearchPage, CandlestickPageReadsIntoItsRequest)
{
    _Window->patternsSearchSourceComboBox->setCurrentText("Kontrakty");
    _Window->candlesticksIntervalComboBox->setCurrentIndex(0);
    _Window->patternSearchDateValueFromDateEdit->setDate(QDate(2010, 1, 4));
    _Window->patternSearchDateValueToDateEdit->setDate(QDate(2010, 1, 8));
    _Window->darkCloudCoverRadioButton->setChecked(true);
    const Search::CandlestickSearchRequest r = _Tab->candlestickSearchRequest();
    EXPECT_EQ("Kontrakty", r.market);
    EXPECT_EQ(-1, r.interval);
    EXPECT_EQ(date(2010, 1, 4), r.from);
    EXPECT_EQ(date(2010, 1, 8), r.to);
    EXPECT_EQ(Search::PatternChoice::DarkCloudCover, r.pattern);
}

// Were several buttons checked, the first in the order hammer, piercing, bullish engulfing,
// morning star, shooting star, dark cloud, bearish engulfing, evening star would count.
TEST_F(SearchPage, PatternButtonsCountInTheirPriorityOrder)
{
    QRadioButton* const all[] = {_Window->hammerPatternRadioButton, _Window->shootingStarRadioButton,
                                 _Window->piercingPatternRadioButton, _Window->darkCloudCoverRadioButton,
                                 _Window->engulfingBullishPatternRadioButton, _Window->engulfingBearishPatternRadioButton,
                                 _Window->morningStarPatternRadioButton, _Window->eveningStarPatternRadioButton};
    for (QRadioButton* button : all) {
        button->setAutoExclusive(false);
        button->setChecked(false);
    }
    using P = Search::PatternChoice;
    struct Case
    {
        std::vector<QRadioButton*> checked;
        P expected;
    };
    const Case cases[] = {
        {{}, P::None},
        {{_Window->eveningStarPatternRadioButton, _Window->engulfingBearishPatternRadioButton}, P::EngulfingBearish},
        {{_Window->shootingStarRadioButton, _Window->morningStarPatternRadioButton}, P::MorningStar},
        {{_Window->shootingStarRadioButton, _Window->piercingPatternRadioButton}, P::Piercing},
        {{_Window->darkCloudCoverRadioButton, _Window->shootingStarRadioButton}, P::ShootingStar},
        {{_Window->eveningStarPatternRadioButton, _Window->hammerPatternRadioButton}, P::Hammer},
        {{_Window->engulfingBullishPatternRadioButton, _Window->darkCloudCoverRadioButton}, P::EngulfingBullish},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index++);
        for (QRadioButton* button : all)
            button->setChecked(false);
        for (QRadioButton* button : c.checked)
            button->setChecked(true);
        EXPECT_EQ(c.expected, _Tab->selectedPattern());
        std::vector<CandlesticksPatterns::PatternPtr> patterns;
        _Tab->createSelectedPatterns(patterns);
        EXPECT_EQ(c.expected == P::None ? 0u : 1u, patterns.size());
    }
}

// ---- Is the database current? ----

TEST(SearchDatabaseCurrent, AsksByTheGapAndTheExchangesCalendar)
{
    struct Case
    {
        const char* latest;
        date today;
        ptime warsaw;
        bool asks;
        const char* why;
    };
    const auto at = [](date day, int h, int m, int s) { return ptime(day, time_duration(h, m, s)); };
    const date tue(2013, 3, 5), wed(2013, 3, 6), fri(2013, 3, 8), sat(2013, 3, 9), sun(2013, 3, 10),
        mon(2013, 3, 11);
    const Case cases[] = {
        {"2013-03-06", wed, at(wed, 20, 0, 0), false, "the newest date is today"},
        {"2013-03-05", wed, at(wed, 17, 50, 0), false, "one day old at exactly 17:50:00"},
        {"2013-03-05", wed, at(wed, 17, 50, 1), true, "one day old after 17:50:00"},
        {"2013-03-08", mon, at(mon, 17, 49, 59), false, "Friday's on Monday before the close"},
        {"2013-03-08", mon, at(mon, 17, 50, 1), true, "Friday's on Monday after the close"},
        {"2013-03-08", sat, at(sat, 12, 0, 0), false, "Friday's on Saturday"},
        {"2013-03-08", sun, at(sun, 12, 0, 0), false, "Friday's on Sunday"},
        {"2013-03-06", fri, at(fri, 12, 0, 0), false, "two days on a weekday"},
        {"2013-03-06", sat, at(sat, 12, 0, 0), true, "the same gap seen on a Saturday"},
        {"2013-03-05", sun, at(sun, 12, 0, 0), true, "three days seen on a Sunday"},
        {"2013-03-06", sun, at(sun, 12, 0, 0), false, "two days seen on a Sunday"},
        {"2013-03-07", mon, at(mon, 9, 0, 0), true, "four days on a Monday, any time"},
        {"", mon, at(mon, 9, 0, 0), true, "no date on a Monday"},
        {"", sat, at(sat, 9, 0, 0), true, "no date on a Saturday"},
        {"", sun, at(sun, 9, 0, 0), true, "no date on a Sunday"},
        {"", tue, at(tue, 20, 0, 0), false, "no date on a Tuesday evening"},
        {"2013-03-01", tue, at(tue, 9, 0, 0), false, "a week old on a Tuesday morning"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.asks, SearchTab::isDatabaseOutdated(c.latest, c.today, c.warsaw)) << c.why;
}

// Futures give no date: the question comes on Mondays, and the simple search's market decides
// even while another page is shown.
TEST_F(SearchPage, DatabaseCheckReadsTheSimpleSearchsMarket)
{
    ScopedTimeZone utc("UTC");
    _Window->searchSourceComboBox->setCurrentText("Kontrakty");
    _Window->searchQueryTabWidget->setCurrentWidget(_Window->indicatorSearchTab);
    _Window->indicatorSearchFilterComboBox->setCurrentText("Akcje");
    {
        FixedClockScope tuesday(ptime(date(2013, 3, 12), time_duration(10, 0, 0)));
        EXPECT_TRUE(_Tab->checkDatabaseCurrent());
        EXPECT_TRUE(_Boxes->boxes().empty());
    }
    FixedClockScope monday(ptime(date(2013, 3, 11), time_duration(10, 0, 0)));
    _Boxes->answerNext(false);
    EXPECT_FALSE(_Tab->checkDatabaseCurrent());
    _Boxes->answerNext(true);
    EXPECT_TRUE(_Tab->checkDatabaseCurrent());
    ASSERT_EQ(2u, _Boxes->boxes().size());
    const SystemMessageBoxContent box = _Boxes->boxes()[0];
    EXPECT_EQ("Dazorez - Szukaj", box.title);
    EXPECT_EQ("Prawdopodobnie baza danych nie jest aktualna. Czy na pewno chcesz kontynuować bez pobierania danych?",
              box.text);
    EXPECT_EQ(SystemMessageBoxContent::Buttons::YesNo, box.buttons);
    EXPECT_EQ(SystemMessageBoxContent::DefaultButton::No, box.defaultButton);
}

// ---- Running a search ----

TEST_F(SearchPage, SimpleSearchRunsInTheBackgroundAndShowsItsResult)
{
    _Boxes->setDefaultAnswer(true);
    prepareSimpleSearch("10", "20");
    _Window->searchPushButton->click();
    ASSERT_NE(nullptr, _Tab->throbberDialog);
    EXPECT_TRUE(_Tab->throbberDialog->isVisible());
    finishSearch();
    EXPECT_FALSE(_Tab->throbberDialog->isVisible());
    // Low 11 and high 19 lie within 10 … 20; the other share's low 9 does not, the third is later.
    EXPECT_EQ((Lines{"SZT Alfa"}), shownNames());
    EXPECT_EQ("SZTA", _Window->searchResultTableWidget->item(0, 2)->text().toStdString());
    for (const std::string& text : boxTexts())
        EXPECT_NE("Brak walorów spełniających określone warunki.", text);
}

TEST_F(SearchPage, EmptyResultIsAnnouncedOnlyWithoutAValidationMessage)
{
    _Boxes->setDefaultAnswer(true);
    prepareSimpleSearch("100", "200");
    _Window->searchPushButton->click();
    finishSearch();
    Lines texts = boxTexts();
    EXPECT_EQ(1, std::count(texts.begin(), texts.end(), "Brak walorów spełniających określone warunki."));
    EXPECT_EQ(0, _Window->searchResultTableWidget->rowCount());

    _Boxes->clear();
    prepareSimpleSearch("abc", "200");
    _Window->searchPushButton->click();
    finishSearch();
    texts = boxTexts();
    EXPECT_EQ(1, std::count(texts.begin(), texts.end(), "Niepoprawna wartość parametru."));
    EXPECT_EQ(0, std::count(texts.begin(), texts.end(), "Brak walorów spełniających określone warunki."));
}

// With the download switch on and the answer No the search starts at once: no download and no
// check of the database.
TEST_F(SearchPage, DownloadQuestionAnsweredNoStartsTheSearchAtOnce)
{
    ScopedTimeZone utc("UTC");
    FixedClockScope monday(ptime(date(2013, 3, 11), time_duration(10, 0, 0)));
    std::vector<std::string> started;
    _Tab->eodDownloadTasks = {[&started](const std::string& kind) {
                                  started.push_back(kind);
                                  return std::string("task");
                              },
                              [](const std::string&) { return true; }, [](const std::string&) { return 1; }};
    prepareSimpleSearch("10", "20");
    _Window->searchSourceComboBox->setCurrentText("Kontrakty");
    _Window->searchDownloadDataCheckBox->setChecked(true);
    _Boxes->answerNext(false);
    _Window->searchPushButton->click();
    finishSearch();
    ASSERT_GE(_Boxes->boxes().size(), 1u);
    const SystemMessageBoxContent question = _Boxes->boxes()[0];
    EXPECT_EQ("Dazorez - Szukaj", question.title);
    EXPECT_EQ("Pobieranie danych może potrwać nawet kilka minut, w zależności od szybkości twojego komputera/łącza "
              "internetowego oraz ostatniej aktualizacji danych. Czy na pewno chcesz kontynuować?",
              question.text);
    EXPECT_EQ(SystemMessageBoxContent::DefaultButton::Yes, question.defaultButton);
    EXPECT_TRUE(started.empty());
    const Lines texts = boxTexts();
    EXPECT_EQ(texts.end(), std::find(texts.begin(), texts.end(),
                                     "Prawdopodobnie baza danych nie jest aktualna. Czy na pewno chcesz kontynuować bez "
                                     "pobierania danych?"));
    EXPECT_TRUE(_Tab->searchState->resultTable != nullptr) << "the search ran";
}

TEST_F(SearchPage, DownloadQuestionAnsweredYesDownloadsTheCurrentPagesMarket)
{
    std::vector<std::string> started;
    _Tab->eodDownloadTasks = {[&started](const std::string& kind) {
                                  started.push_back(kind);
                                  return std::string("task");
                              },
                              [](const std::string&) { return true; }, [](const std::string&) { return 1; }};
    struct Case
    {
        QWidget* page;
        QComboBox* market;
        const char* text;
        const char* kind;
    };
    const std::string set = createSet("SZT Pobieranie", {"SZT Seria 01"});
    const Case cases[] = {
        {_Window->simpleSearchTab, _Window->searchSourceComboBox, "NewConnect", "ncon"},
        {_Window->candlesticksPatternsSearchTab, _Window->patternsSearchSourceComboBox, "Kontrakty", "futr"},
        {_Window->indicatorSearchTab, _Window->indicatorSearchFilterComboBox, "ETF", "etf"},
        {_Window->indicatorSearchTab, _Window->indicatorSearchFilterComboBox, "Koszyki", ""},
    };
    _Boxes->setDefaultAnswer(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        _Window->searchQueryTabWidget->setCurrentWidget(c.page);
        c.market->setCurrentText(c.text);
        _Window->searchDownloadDataCheckBox->setChecked(true);
        _Window->searchPushButton->click();
        finishSearch();
    }
    EXPECT_EQ((Lines{"ncon", "futr", "etf", ""}), started);
}

TEST_F(SearchPage, IndicatorSearchShowsProgressAndFindsEverySeriesOfTheSet)
{
    const std::string set = createSet("SZT Serie", std::vector<const char*>(std::begin(SeriesNames), std::end(SeriesNames)));
    _Window->show();
    prepareIndicatorSearch(set);
    _Boxes->setDefaultAnswer(true);
    _Window->searchPushButton->click();

    ThrobberDialog* busy = _Tab->throbberDialog;
    ASSERT_NE(nullptr, busy);
    EXPECT_TRUE(busy->isVisible());
    EXPECT_TRUE(busy->isModal());
    EXPECT_TRUE(busy->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ("Wyszukiwanie...", busy->titleLabel->text().toStdString());
    EXPECT_EQ("Przerwij", busy->cancelPushButton->text().toStdString());
    EXPECT_TRUE(Vuz::Engine::instance()->isRegistered("SearchThrobber"));
    saveScreenshot(*busy, "SearchPage-busy");

    finishSearch();
    EXPECT_EQ(12, busy->progressBar->maximum());
    EXPECT_EQ(12, busy->progressBar->value());
    EXPECT_EQ(Lines(std::begin(SeriesNames), std::end(SeriesNames)), shownNames());
    saveScreenshot(*_Window, "SearchPage-indicatorResult");
}

// Cancel stops the job after the instrument in hand: one progress message, at most one hit.
TEST_F(SearchPage, CancelStopsTheJobAfterTheInstrumentInHand)
{
    const std::string set = createSet("SZT Przerwane", std::vector<const char*>(std::begin(SeriesNames), std::end(SeriesNames)));
    prepareIndicatorSearch(set);
    {
        // The job waits for the series lock at its first instrument until the user has cancelled.
        auto held = _Database->lockQuotationSeries();
        _Window->searchPushButton->click();
        _Tab->throbberDialog->cancelPushButton->click();
    }
    finishSearch();
    EXPECT_EQ(1, _Tab->throbberDialog->progressBar->value());
    EXPECT_EQ(12, _Tab->throbberDialog->progressBar->maximum());
    ASSERT_NE(nullptr, _Tab->searchState->resultTable);
    EXPECT_LE(_Tab->searchState->resultTable->size(), 1);
    EXPECT_LE(shownNames().size(), 1u);
}

TEST_F(SearchPage, ValidationErrorOfTheIndicatorSearchIsShownWithoutTheEmptyResultBox)
{
    const std::string set = createSet("SZT Błędne", {"SZT Seria 01"});
    prepareIndicatorSearch(set);
    _Window->indicatorSearchParam1LineEdit->setText("1");
    _Boxes->setDefaultAnswer(true);
    _Window->searchPushButton->click();
    finishSearch();
    const Lines texts = boxTexts();
    EXPECT_EQ(1, std::count(texts.begin(), texts.end(),
                            "Niepoprawna wartość pierwszego parametru wskaźnika. Minimalna wartośc paramentru to 2."));
    EXPECT_EQ(0, std::count(texts.begin(), texts.end(), "Brak walorów spełniających określone warunki."));
}

// ---- Storing the last result in a set ----

TEST_F(SearchPage, StoringAppendsOrReplacesAndAnnouncesOnce)
{
    const std::string set = createSet("SZT Wyniki", {"SZT Gamma", "SZT Alfa"});
    Vuz::Sender().postEvent(Vuz::makeMessage<EvtSetsListChanged>());
    deliverMessages();
    QComboBox* combo = _Window->searchResultSetComboBox;
    combo->setCurrentIndex(combo->findData(QString::fromStdString(set)));
    auto result = std::make_shared<DataTable>();
    for (const char* name : {"SZT Alfa", "SZT Beta"}) {
        DataRow& row = *result->addRow();
        row["name"] = name;
        row["ticker"] = std::string(name) == "SZT Alfa" ? "SZTA" : "SZTB";
        row["source"] = "shrs";
    }
    _Tab->searchState->resultTable = result;
    const auto members = [this, &set] {
        Lines names;
        const DataTablePtr content = _Database->getSetContent(set);
        for (int r = 0; r < content->size(); ++r)
            names.push_back((*content->row(r))["name"]);
        std::sort(names.begin(), names.end());
        return names;
    };

    {
        SetContentRecorder events(set);
        _Boxes->answerNext(false);
        _Window->saveToSetPushButton->click();
        deliverMessages();
        EXPECT_EQ((Lines{"SZT Alfa", "SZT Beta", "SZT Gamma"}), members()) << "appended, nothing twice";
        EXPECT_EQ(1, events.count);
        ASSERT_EQ(1u, _Boxes->boxes().size());
        EXPECT_EQ("Dazorez - Szukaj", _Boxes->boxes()[0].title);
        EXPECT_EQ("Czy chcesz wyczyścić koszyk \"SZT Wyniki\" przed zapisem?", _Boxes->boxes()[0].text);
        EXPECT_EQ(SystemMessageBoxContent::DefaultButton::Yes, _Boxes->boxes()[0].defaultButton);
    }
    {
        SetContentRecorder events(set);
        _Boxes->answerNext(true);
        _Window->saveToSetPushButton->click();
        deliverMessages();
        EXPECT_EQ((Lines{"SZT Alfa", "SZT Beta"}), members()) << "emptied first";
        EXPECT_EQ(2, events.count) << "once by the clearing, once by the store";
    }
}

TEST_F(SearchPage, StoringWithoutAResultIsRefused)
{
    const std::string set = createSet("SZT Pusty", {"SZT Alfa"});
    Vuz::Sender().postEvent(Vuz::makeMessage<EvtSetsListChanged>());
    deliverMessages();
    _Window->searchResultSetComboBox->setCurrentIndex(_Window->searchResultSetComboBox->findData(QString::fromStdString(set)));
    for (const DataTablePtr& result : {DataTablePtr(), std::make_shared<DataTable>()}) {
        _Boxes->clear();
        _Tab->searchState->resultTable = result;
        _Window->saveToSetPushButton->click();
        ASSERT_EQ(1u, _Boxes->boxes().size());
        EXPECT_EQ("Dazorez", _Boxes->boxes()[0].title);
        EXPECT_EQ("Wynik wyszukiwania nie posiada żadnych walorów.", _Boxes->boxes()[0].text);
        EXPECT_EQ(1, _Database->getSetContent(set)->size());
    }
}

// ---- Wiring to the window ----

TEST_F(SearchPage, HelpButtonsOpenTheirTopics)
{
    for (QPushButton* button : {_Window->simpleSearchHelpPushButton, _Window->searchByIndicatorHelpPushButton,
                                _Window->searchCandlesticksPatternsHelpPushButton})
        button->click();
    EXPECT_EQ((std::vector<std::string>{"search_simple|", "search_indicators|", "search_candlesticks|"}),
              _Window->helpTopics);
}

TEST_F(SearchPage, ResultTableOpensTheChartAndTheInformationPage)
{
    _Window.reset();
    std::unique_ptr<RecordingWindow> window = initializedWindow();
    window->resize(1280, 800);
    window->show();
    auto result = std::make_shared<DataTable>();
    DataRow& row = *result->addRow();
    row["name"] = "SZT Alfa";
    row["ticker"] = "SZTA";
    row["source"] = "shrs";
    SearchResultTableWidget* table = window->searchResultTableWidget;
    table->setResults(result);
    window->optionsTabWidget->setCurrentWidget(window->optionsSearchTab);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(0, 0)).center());
    const auto& calls = window->calls;
    EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "selectShareListItem SZT Alfa|SZTA|shrs"));

    emit table->goToInformationClicked("SZT Alfa", "shrs");
    EXPECT_EQ(window->optionsInformationTab, window->optionsTabWidget->currentWidget());
}

// The job and the GUI thread read the same cached series; the page goes away mid-search.
TEST_F(SearchPage, PageDestroyedMidSearchWaitsForItsJob)
{
    const std::string set = createSet("SZT Wątki", std::vector<const char*>(std::begin(SeriesNames), std::end(SeriesNames)));
    prepareIndicatorSearch(set);
    _Window->searchPushButton->click();
    for (int round = 0; round < 3; ++round)
        for (const char* name : SeriesNames)
            EXPECT_NE(nullptr, _Database->getShareQuotationData(name, seriesTicker(name), false, -1));
    QFuture<void> job = _Tab->searchWatcher.future();
    std::shared_ptr<Search::SearchState> state = _Tab->searchState;
    _Window.reset();
    EXPECT_TRUE(job.isFinished());
    EXPECT_TRUE(state->cancelRequested);
}

// ---- Pictures ----

TEST_F(SearchPage, PagesShownInTheWindow)
{
    _Boxes->setDefaultAnswer(true);
    _Window->show();
    _Window->optionsTabWidget->setCurrentWidget(_Tab);
    prepareSimpleSearch("10", "20");
    _Window->searchPushButton->click();
    finishSearch();
    QCoreApplication::processEvents();
    saveScreenshot(*_Window, "SearchPage-simple");
    _Window->searchQueryTabWidget->setCurrentWidget(_Window->indicatorSearchTab);
    _Window->indicatorSearchComboBox->setCurrentText("MACD");
    _Tab->addIndicatorGroup1SearchParam();
    _Tab->addIndicatorGroup1SearchParam();
    _Tab->addIndicatorGroup2SearchParam();
    QCoreApplication::processEvents();
    saveScreenshot(*_Window, "SearchPage-indicator");
    _Window->searchQueryTabWidget->setCurrentWidget(_Window->candlesticksPatternsSearchTab);
    QCoreApplication::processEvents();
    saveScreenshot(*_Window, "SearchPage-candlestick");
}

} // namespace
