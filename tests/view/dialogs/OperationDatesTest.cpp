#include "view/dialogs/AddToPortfolioDialog.h"
#include "view/dialogs/CashOperationDialog.h"
#include "view/dialogs/DividendOperationDialog.h"
#include "view/dialogs/RemoveFromPortfolioDialog.h"
#include "view/dialogs/SplitDialog.h"

#include "PortfolioDialogsFixture.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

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
        default:
            return openFilled<DividendOperationDialog>("paymantDateEdit");
        }
    }

    // Trades, splits and cash rows of the portfolio, all counted.
    int storedRecords()
    {
        return _Server->getPortfolioOperationCount(_Portfolio) + _Server->getSplitOperations(_Portfolio)->size()
            + _Server->getCashOperations(_Portfolio)->size();
    }

    static constexpr const char* Names[] = {"buy", "sell", "split", "cash", "dividend"};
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

TEST_F(OperationDatesTest, TheDateFieldStopsAtTheTodayOfTheShowing)
{
    for (int kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(Names[kind]);
        Clock::setUniversalTime(boost::posix_time::time_from_string("2024-03-05 09:00:00"));
        Filled filled = openKind(kind);
        ASSERT_NE(filled.date, nullptr);
        filled.date->setDate(QDate(2024, 3, 9));
        EXPECT_EQ(filled.date->date(), QDate(2024, 3, 5));
        // Built one day, opened the next.
        Clock::setUniversalTime(boost::posix_time::time_from_string("2024-03-06 09:00:00"));
        filled.dialog->show();
        filled.date->setDate(QDate(2024, 3, 9));
        EXPECT_EQ(filled.date->date(), QDate(2024, 3, 6));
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
