// The window's commands on one instrument against the program's database, and its kept dialogs.

#include "MainWindowTestSupport.h"
#include "support/ModalDialogs.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "view/dialogs/MoveToPortfolioDialog.h"
#include "view/dialogs/MoveToSetDialog.h"
#include "view/menutabs/PortfolioTab.h"
#include "vuz/Engine.h"
#include "vuz/Receiver.h"
#include "vuz/events/NameEvents.h"

#include <gtest/gtest.h>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

class SetChanges : public Vuz::Receiver
{
public:
    SetChanges()
    {
        setName("MembershipSlotsTestSetChanges");
        Vuz::Engine::instance()->registerReceiver(this);
        setHandler(Vuz::messageTypeId<EvtSetContentChanged>(), this, &SetChanges::onChange);
        Vuz::Engine::instance()->registerEventListener(Vuz::messageTypeId<EvtSetContentChanged>(), this);
    }
    std::vector<std::string> sets;

private:
    void onChange(Vuz::MessagePtr event)
    {
        sets.push_back(std::static_pointer_cast<EvtSetContentChanged>(event)->getName());
    }
};

class MembershipSlotsTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        for (const char* row : {"'MBTSTA', 'MBA'", "'MBTSTB', 'MBB'"})
            _Database->query(__LINE__, std::string("INSERT INTO shares( name, ticker ) SELECT ") + row
                                           + " WHERE NOT EXISTS( SELECT 1 FROM shares WHERE ticker = "
                                           + std::string(row).substr(std::string(row).find(',') + 2) + " );");
        _Database->removeFromWatchList("MBTSTA", "MBA", "shrs");
    }
};

TEST_F(MembershipSlotsTest, WatchListSetsAndTheMoveDialog)
{
    std::unique_ptr<RecordingWindow> window = initializedWindow();
    window->setInstrumentToMove("MBTSTA", "MBA", "shrs");
    window->addToWatch(false);
    EXPECT_TRUE(_Database->isInWatchList("MBTSTA", "MBA", "shrs"));
    EXPECT_FALSE(_Database->isInWatchList("MBTSTB", "MBB", "shrs"));
    window->removeFromWatch(false);
    EXPECT_FALSE(_Database->isInWatchList("MBTSTA", "MBA", "shrs"));

    const std::string set = _Database->createSet("Koszyk próbny " + std::to_string(reinterpret_cast<quintptr>(this)));
    SetChanges changes;
    Vuz::Engine::instance()->processMessages();
    changes.sets.clear();
    window->addToSet(QString::fromStdString(set));
    EXPECT_TRUE(_Database->isInSet(set, "MBTSTA", "MBA", "shrs"));
    Vuz::Engine::instance()->processMessages();
    EXPECT_EQ(changes.sets, std::vector<std::string>{set});
    window->removeFromSet(QString::fromStdString(set));
    EXPECT_FALSE(_Database->isInSet(set, "MBTSTA", "MBA", "shrs"));
    _Database->deleteSet(set);

    window->moveToSet();
    window->setInstrumentToMove("MBTSTB", "MBB", "shrs");
    window->moveToSet();
    const QList<MoveToSetDialog*> dialogs = window->findChildren<MoveToSetDialog*>();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0]->stockName(), "MBTSTB");
    EXPECT_EQ(dialogs[0]->stockTicker(), "MBB");
    EXPECT_TRUE(dialogs[0]->isModal());
    dialogs[0]->hide();

    // A portfolio table's move goes through the portfolio page's dialog with the stored instrument.
    window->setInstrumentToMove("MBTSTA", "MBA", "shrs");
    std::vector<std::string> moved;
    whenOpen<MoveToPortfolioDialog>([&moved](MoveToPortfolioDialog& dialog) {
        moved = {dialog.stockName(), dialog.stockTicker(), dialog.stockSource()};
        dialog.reject();
    });
    window->moveToPortfolio();
    EXPECT_EQ(moved, (std::vector<std::string>{"MBTSTA", "MBA", "shrs"}));
}

} // namespace

#include "view/dialogs/FeedbackDialog.h"

#include <QComboBox>
#include <QTextEdit>

namespace {

TEST_F(MembershipSlotsTest, OneFeedbackDialogForBugReportsAndSuggestions)
{
    std::unique_ptr<RecordingWindow> window = initializedWindow();
    window->MainWindow::showSendBugReportDialog(std::string("Wykres się nie odświeża"));
    window->MainWindow::showSendSuggestionDialog();
    const QList<FeedbackDialog*> dialogs = window->findChildren<FeedbackDialog*>();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0]->subjectComboBox->currentIndex(), 1);
    EXPECT_EQ(dialogs[0]->messageTextEdit->toPlainText(), QString::fromUtf8("Wykres się nie odświeża"));
    EXPECT_TRUE(dialogs[0]->isModal());
    window->MainWindow::showSendBugReportDialog();
    EXPECT_EQ(window->findChildren<FeedbackDialog*>().size(), 1);
    EXPECT_EQ(dialogs[0]->subjectComboBox->currentIndex(), 0);
    EXPECT_TRUE(dialogs[0]->messageTextEdit->toPlainText().isEmpty());
    dialogs[0]->hide();
}

} // namespace
