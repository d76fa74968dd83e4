// The calendar a date edit drops down starts its weeks on Monday, and is made only when needed.

#include "../support/Screenshot.h"
#include "view/widgets/MondayCalendar.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLocale>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using namespace Dazorez;

namespace {

// An American locale starts its weeks on Sunday: a calendar left to its defaults shows that.
class MondayCalendar : public ::testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(American); }
    void TearDown() override { QLocale::setDefault(_Previous); }

    // A date edit in the American locale, with a pop-up calendar.
    std::unique_ptr<QDateEdit> americanEdit()
    {
        auto edit = std::make_unique<QDateEdit>(QDate(2024, 3, 5));
        edit->setLocale(American);
        edit->setCalendarPopup(true);
        return edit;
    }

    const QLocale American{QLocale::English, QLocale::UnitedStates};

private:
    const QLocale _Previous;
};

TEST_F(MondayCalendar, AnAmericanCalendarStartsOnSundayByDefault)
{
    ASSERT_EQ(Qt::Sunday, American.firstDayOfWeek());
    auto edit = americanEdit();
    EXPECT_EQ(Qt::Sunday, edit->calendarWidget()->firstDayOfWeek());
}

// However the calendar comes to be made, it is not made before, and starts on Monday from then.
TEST_F(MondayCalendar, TheCalendarIsMadeWhenFirstNeededAndStartsOnMonday)
{
    struct Case
    {
        const char* how;
        std::function<void(QDateEdit&)> open;
        bool shown;
    };
    const Case cases[] = {
        {"asked for", [](QDateEdit& edit) { edit.calendarWidget(); }, false},
        // On the arrow at the right end.
        {"click", [](QDateEdit& edit) { QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(edit.width() - 6, 12)); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        auto edit = americanEdit();
        edit->resize(120, 24);
        startWeeksOnMonday(*edit);
        edit->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(edit.get()));
        EXPECT_TRUE(edit->findChildren<QCalendarWidget*>().isEmpty());

        c.open(*edit);
        const QList<QCalendarWidget*> calendars = edit->findChildren<QCalendarWidget*>();
        ASSERT_EQ(1, calendars.size());
        QCalendarWidget* calendar = calendars.front();
        EXPECT_EQ(c.shown, calendar->isVisible());
        EXPECT_EQ(Qt::Monday, calendar->firstDayOfWeek());
        EXPECT_EQ(QDate(2024, 3, 5), calendar->selectedDate());
        EXPECT_EQ(American, calendar->locale());
        EXPECT_EQ(calendar, edit->calendarWidget());
        if (c.shown)
            Testing::saveScreenshot(*calendar->window(), QStringLiteral("MondayCalendar-%1").arg(&c - cases));
        calendar->window()->hide();
    }
}

// A calendar made before is set up at once; two edits each get their own.
TEST_F(MondayCalendar, ACalendarAlreadyMadeIsSetUpAtOnce)
{
    auto made = americanEdit();
    QCalendarWidget* calendar = made->calendarWidget();
    auto later = americanEdit();
    startWeeksOnMonday(*made);
    startWeeksOnMonday(*later);
    EXPECT_EQ(Qt::Monday, calendar->firstDayOfWeek());
    EXPECT_EQ(Qt::Monday, later->calendarWidget()->firstDayOfWeek());
    EXPECT_NE(calendar, later->calendarWidget());
}

} // namespace
