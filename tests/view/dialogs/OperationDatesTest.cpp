#include "view/dialogs/AddStopLossDialog.h"
#include "view/dialogs/AddTakeProfitDialog.h"
#include "view/dialogs/AddToPortfolioDialog.h"
#include "view/dialogs/CashOperationDialog.h"
#include "view/dialogs/DividendOperationDialog.h"
#include "view/dialogs/RemoveFromPortfolioDialog.h"
#include "view/dialogs/SplitDialog.h"

#include "PortfolioDialogsFixture.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

// Every dialog that stores an operation of a portfolio, filled so that OK would store it.
class OperationDatesTest : public PortfolioDialogsTest
{
protected:
    void SetUp() override
    {
        PortfolioDialogsTest::SetUp();
        _Server->setPortfolioUseCash(_Portfolio, true);
        ASSERT_TRUE(_Server->addCashOperation(_Portfolio, 10000.0f, 0.0f, "payment", "2024-02-01", "", true));
        ASSERT_FALSE(buy("PKDLGA", 100, 10.0f, "2024-03-01").empty());
    }

    struct Filled
    {
        std::unique_ptr<PortfolioDialogFrame> dialog;
        QDateEdit* date;
    };

    template <class Dialog>
    Filled openFilled(const char* dateField)
    {
        std::unique_ptr<Dialog> dialog = open<Dialog>(_Portfolio);
        deliver();
        if (auto* list = dialog->template findChild<QListWidget*>("sharesListWidget")) {
            const QList<QListWidgetItem*> items = list->findItems("PKDLGA", Qt::MatchExactly);
            if (!items.isEmpty())
                list->setCurrentItem(items.first());
        }
        for (const char* field : {"priceLineEdit", "valueLineEdit"})
            if (auto* edit = dialog->template findChild<QLineEdit*>(field))
                edit->setText("12");
        if (auto* amount = dialog->template findChild<QLineEdit*>("amountLineEdit"))
            amount->setText("10");
        QDateEdit* date = dialog->template findChild<QDateEdit*>(dateField);
        return {std::move(dialog), date};
    }

    Filled openKind(int kind)
    {
        switch (kind) {
        case 0:
            return openFilled<AddToPortfolioDialog>("operationDateEdit");
        case 1:
            return openFilled<RemoveFromPortfolioDialog>("operationDateEdit");
        case 2:
            return openFilled<SplitDialog>("dateEdit");
        case 3:
            return openFilled<CashOperationDialog>("paymantDateEdit");
        case 4:
            return openFilled<DividendOperationDialog>("paymantDateEdit");
        case 5:
            return openFilled<AddTakeProfitDialog>("dateEdit");
        default:
            return openFilled<AddStopLossDialog>("dateEdit");
        }
    }

    // The button that stores what the dialog holds.
    static QPushButton& storeButton(const Filled& filled)
    {
        auto* button = filled.dialog->findChild<QPushButton*>("okPushButton");
        return button ? *button : *filled.dialog->findChild<QPushButton*>("addPushButton");
    }

    // Trades, splits and cash rows of the portfolio, all counted.
    int storedRecords()
    {
        const std::string orders = _Server
                                       ->query(__LINE__,
                                               "SELECT ( SELECT COUNT(*) FROM take_profit_list WHERE idPortfolio = p.id ) "
                                               "+ ( SELECT COUNT(*) FROM stop_loss_list WHERE idPortfolio = p.id ) AS n "
                                               "FROM portfolios p WHERE p.name = ?;",
                                               {_Portfolio})
                                       ->row(0)
                                       ->operator[]("n");
        return _Server->getPortfolioOperationCount(_Portfolio) + _Server->getSplitOperations(_Portfolio)->size()
            + _Server->getCashOperations(_Portfolio)->size() + std::stoi(orders);
    }

    static constexpr const char* Names[] = {"buy", "sell", "split", "cash", "dividend", "take profit", "stop loss"};
};

} // namespace

TEST_F(OperationDatesTest, ADateAfterTodayIsRefusedNamingItAndNothingIsStored)
{
    for (int kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(Names[kind]);
        Clock::setUniversalTime(boost::posix_time::time_from_string("2024-03-05 09:00:00"));
        Filled filled = openKind(kind);
        ASSERT_NE(filled.date, nullptr);
        filled.date->setDate(QDate(2024, 3, 5));
        // Midnight passed backwards: the field still holds what was today when it was filled.
        Clock::setUniversalTime(boost::posix_time::time_from_string("2024-03-04 09:00:00"));
        const int before = storedRecords();
        _Boxes->clear();
        filled.dialog->findChild<QPushButton*>("okPushButton")->click();
        deliver();
        EXPECT_EQ(storedRecords(), before);
        ASSERT_EQ(_Boxes->boxes().size(), 1u);
        EXPECT_NE(_Boxes->boxes().front().text.find("2024-03-05"), std::string::npos) << _Boxes->boxes().front().text;
        EXPECT_NE(_Boxes->boxes().front().text.find("przyszłą datą"), std::string::npos);
        EXPECT_EQ(filled.dialog->result(), QDialog::Rejected);
    }
}

// A date past today typed as a user types it, into each kind of date field (year first, day
// first with dots, day first with dashes), stays as typed and is refused by the button naming it;
// nothing is stored. Typed two ways: Ctrl+A and the whole date, and the year section alone.
TEST_F(OperationDatesTest, ATypedDateAfterTodayStaysAsTypedAndIsRefusedNamingIt)
{
    struct Way
    {
        const char* what;
        bool wholeText; // else the year section alone, the day and month kept
        const char* keys[3]; // for yyyy-MM-dd, dd.MM.yyyy, dd-MM-yyyy
        QDate typed;
        const char* named;
    };
    const Way ways[] = {
        {"Ctrl+A and the date", true, {"2025-01-15", "15.01.2025", "15-01-2025"}, QDate(2025, 1, 15), "2025-01-15"},
        {"the year section", false, {"2027", "2027", "2027"}, QDate(2027, 3, 4), "2027-03-04"},
    };
    for (int kind = 0; kind < 7; ++kind) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(Names[kind]) + ", " + way.what);
            Filled filled = openKind(kind);
            ASSERT_NE(filled.date, nullptr);
            filled.dialog->show();
            QDateEdit& field = *filled.date;
            field.setDate(QDate(2024, 3, 4));
            field.setFocus();
            const QString format = field.displayFormat();
            const int form = format.startsWith(QLatin1String("yyyy")) ? 0 : format.contains(QLatin1Char('.')) ? 1 : 2;
            if (way.wholeText) {
                QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
            } else {
                field.setCurrentSection(QDateTimeEdit::YearSection);
                field.setSelectedSection(QDateTimeEdit::YearSection);
            }
            QTest::keyClicks(&field, QString::fromLatin1(way.keys[form]));
            EXPECT_EQ(way.typed, field.date()) << field.text().toStdString();

            const int before = storedRecords();
            _Boxes->clear();
            storeButton(filled).click();
            deliver();
            EXPECT_EQ(storedRecords(), before);
            ASSERT_EQ(_Boxes->boxes().size(), 1u);
            EXPECT_EQ(std::string("Data ") + way.named
                          + " jest późniejsza niż dzisiejsza. Operacji z przyszłą datą nie można zapisać.",
                      _Boxes->boxes().front().text);
            EXPECT_NE(filled.dialog->result(), QDialog::Accepted);
            // Refused, not rewritten: the field still holds the typed date for a correction.
            EXPECT_EQ(way.typed, field.date());
            filled.dialog->hide();
        }
    }
}

// The calendar of the field opens with today as its last day, whatever the field holds.
TEST_F(OperationDatesTest, TheCalendarStopsAtTheTodayOfItsOpening)
{
    for (int kind : {0, 2, 5}) {
        SCOPED_TRACE(Names[kind]);
        Filled filled = openKind(kind);
        QDateEdit& field = *filled.date;
        ASSERT_TRUE(field.calendarPopup());
        filled.dialog->show();
        field.setDate(QDate(2024, 3, 1));
        // Opened a day later than the dialog was built.
        Clock::setUniversalTime(boost::posix_time::time_from_string("2024-03-06 09:00:00"));
        // A click on the field's arrow, at its right end.
        QTest::mouseClick(&field, Qt::LeftButton, Qt::NoModifier, QPoint(field.width() - 4, field.height() / 2));
        QCalendarWidget* calendar = field.calendarWidget();
        ASSERT_NE(calendar, nullptr);
        EXPECT_TRUE(calendar->isVisible());
        EXPECT_EQ(QDate(2024, 3, 6), calendar->maximumDate());
        calendar->window()->hide();
        EXPECT_EQ(QDate(2024, 3, 1), field.date());
        filled.dialog->hide();
    }
}

TEST_F(OperationDatesTest, TodayIsStillAccepted)
{
    for (int kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(Names[kind]);
        Filled filled = openKind(kind);
        filled.date->setDate(QDate(2024, 3, 5));
        const int before = storedRecords();
        _Boxes->clear();
        filled.dialog->findChild<QPushButton*>("okPushButton")->click();
        deliver();
        // A split also divides the operations before it: more than one row may come.
        EXPECT_GT(storedRecords(), before) << (_Boxes->boxes().empty() ? "" : _Boxes->boxes().front().text);
        EXPECT_TRUE(_Boxes->boxes().empty());
        EXPECT_EQ(filled.dialog->result(), QDialog::Accepted);
    }
}
