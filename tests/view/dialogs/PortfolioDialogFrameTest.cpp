#include "network/ServiceSettings.h"
#include "view/SecureWebAccess.h"
#include "view/dialogs/AddAlertDialog.h"
#include "view/dialogs/AddStopLossDialog.h"
#include "view/dialogs/AddTakeProfitDialog.h"
#include "view/dialogs/AddToPortfolioDialog.h"
#include "view/dialogs/CashOperationDialog.h"
#include "view/dialogs/ConvertAllotmentCertDialog.h"
#include "view/dialogs/EditAlertDialog.h"
#include "view/dialogs/RemoveFromPortfolioDialog.h"
#include "view/dialogs/RemoveTakeProfitDialog.h"
#include "view/dialogs/SplitDialog.h"
#include "view/widgets/ShareListWidgetItem.h"
#include "vuz/events/NameEvents.h"

#include "../support/Screenshot.h"
#include "PortfolioDialogsFixture.h"
#include "support/TestService.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QWebPage>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

std::vector<std::string> comboNames(const QComboBox& combo)
{
    std::vector<std::string> names;
    for (int i = 0; i < combo.count(); ++i)
        names.push_back(combo.itemData(i).toString().toStdString());
    return names;
}

std::vector<std::string> visibleItems(const QListWidget& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.count(); ++i)
        if (!list.item(i)->isHidden())
            names.push_back(list.item(i)->text().toStdString());
    return names;
}

class PortfolioDialogFrameTest : public PortfolioDialogsTest
{
protected:
    void SetUp() override
    {
        PortfolioDialogsTest::SetUp();
        for (const char* name : {"PKDLGA", "PKDLGB", "PZDLG", "PZDLGX"})
            ASSERT_FALSE(buy(name, 10, 10.0f, "2024-01-02").empty());
    }

    using Opener = std::function<std::unique_ptr<PortfolioDialogFrame>()>;

    // Opens a fresh dialog of the class on the test's portfolio at each call, for tables of cases
    // that go through several classes one dialog at a time.
    template <class Dialog>
    Opener opener()
    {
        return [this] { return std::unique_ptr<PortfolioDialogFrame>(open<Dialog>(_Portfolio)); };
    }
};

} // namespace

TEST_F(PortfolioDialogFrameTest, FirstFillListsOwnPortfoliosFirstThenKeepsPlacesOfLaterChanges)
{
    auto dialog = open<AddTakeProfitDialog>(_Portfolio);
    // Worked out apart from the dialog: the "#" portfolios, then the others, each by display name.
    std::vector<std::string> expected;
    const DataTablePtr rows = _Server->query(
        __LINE__, "SELECT name AS v FROM portfolios ORDER BY substr( name, 1, 1 ) = '#' DESC, display_name ASC;");
    for (int i = 0; i < rows->size(); ++i)
        expected.push_back((*rows->row(i))["v"]);
    EXPECT_EQ(expected, comboNames(*dialog->currentPortfolioComboBox));

    // "AAA" would sort first, yet a later addition goes to the end.
    const std::string added = _Server->addPortfolio("AAA dialogów", "");
    _Server->renamePortfolio("Drugi portfel dialogów", "Inny portfel dialogów");
    _Server->publishPortfoliosListChanged();
    deliver();
    std::vector<std::string> afterAdding = expected;
    afterAdding.push_back(added);
    EXPECT_EQ(afterAdding, comboNames(*dialog->currentPortfolioComboBox));
    const int renamed = dialog->currentPortfolioComboBox->findData(QString::fromStdString(_Other));
    EXPECT_EQ(QString::fromUtf8("Inny portfel dialogów"), dialog->currentPortfolioComboBox->itemText(renamed));
    EXPECT_EQ("Inny portfel dialogów", dialog->portfolioNames().at(_Other));

    _Server->removePortfolio(added);
    _Server->publishPortfoliosListChanged();
    deliver();
    EXPECT_EQ(expected, comboNames(*dialog->currentPortfolioComboBox));
    EXPECT_EQ(0u, dialog->portfolioNames().count(added));
}

TEST_F(PortfolioDialogFrameTest, SelectingTheCurrentPortfolioAgainDoesNotRefillTheList)
{
    auto dialog = open<AddTakeProfitDialog>(_Portfolio);
    ASSERT_EQ(4, dialog->sharesListWidget->count());
    dialog->quickSearchTextLineEdit->setText("PZ");
    dialog->selectPortfolio(_Portfolio);
    // A refill would have cleared the search.
    EXPECT_EQ("PZ", dialog->quickSearchTextLineEdit->text());
    EXPECT_EQ(2u, dialog->hiddenItems().size());

    dialog->selectPortfolio(_Other);
    EXPECT_EQ(0, dialog->sharesListWidget->count());
    EXPECT_TRUE(dialog->quickSearchTextLineEdit->text().isEmpty());
}

TEST_F(PortfolioDialogFrameTest, ContentChangeOfAnotherPortfolioLeavesTheListAlone)
{
    auto dialog = open<AddTakeProfitDialog>(_Portfolio);
    dialog->sharesListWidget->setCurrentRow(2);
    ASSERT_FALSE(buy("AB-PP", 5, 1.0f, "2024-01-02", _Other).empty());
    deliver();
    EXPECT_EQ(4, dialog->sharesListWidget->count());
    ASSERT_FALSE(buy("AB-PDA", 5, 1.0f, "2024-01-02").empty());
    deliver();
    // Refilled, the same instrument stays current.
    ASSERT_EQ(5, dialog->sharesListWidget->count());
    EXPECT_EQ("PZDLG", dialog->sharesListWidget->currentItem()->text().toStdString());
}

// The program builds its dialogs as it starts: their instrument lists are read when first opened.
TEST_F(PortfolioDialogFrameTest, ListIsFilledWhenTheDialogIsFirstOpenedNotBefore)
{
    auto chosen = std::make_unique<AddTakeProfitDialog>(nullptr);
    auto shown = std::make_unique<AddStopLossDialog>(nullptr);
    _Server->publishPortfoliosListChanged();
    deliver();
    ASSERT_GT(chosen->currentPortfolioComboBox->count(), 1);
    shown->currentPortfolioComboBox->setCurrentIndex(
        shown->currentPortfolioComboBox->findData(QString::fromStdString(_Portfolio)));
    ASSERT_EQ(_Portfolio, shown->currentPortfolio());
    ASSERT_FALSE(buy("AB-PDA", 5, 1.0f, "2024-01-02").empty());
    deliver();
    EXPECT_EQ(0, chosen->sharesListWidget->count());
    EXPECT_EQ(0, shown->sharesListWidget->count());

    chosen->selectPortfolio(_Portfolio);
    EXPECT_EQ(5, chosen->sharesListWidget->count());
    shown->show();
    EXPECT_EQ(5, shown->sharesListWidget->count());
    // Opened once, the list follows the portfolio's changes as before.
    shown->hide();
    ASSERT_FALSE(buy("X-PDA", 5, 1.0f, "2024-01-02").empty());
    deliver();
    EXPECT_EQ(6, shown->sharesListWidget->count());
}

TEST_F(PortfolioDialogFrameTest, QuickSearchHidesNamesNotBeginningWithTheText)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> visible;
        const char* current;
    };
    const std::vector<std::string> all = {"PKDLGA", "PKDLGB", "PZDLG", "PZDLGX"};
    const Case cases[] = {
        {"pk", {"PKDLGA", "PKDLGB"}, "PKDLGA"},
        {"PZDLG", {"PZDLG", "PZDLGX"}, "PZDLGX"},
        // Only itself begins with it; the item left visible is not made current.
        {"PKDLGB", {"PKDLGB"}, "PKDLGA"},
        // No valid pattern: nothing is hidden.
        {"(", all, "PKDLGA"},
        {"", all, "PKDLGA"},
        {"q", {}, "PKDLGA"},
    };
    auto dialog = open<AddTakeProfitDialog>(_Portfolio);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dialog->quickSearchTextLineEdit->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(c.visible, visibleItems(*dialog->sharesListWidget));
        ASSERT_NE(nullptr, dialog->sharesListWidget->currentItem());
        EXPECT_EQ(c.current, dialog->sharesListWidget->currentItem()->text().toStdString());
    }
}

TEST_F(PortfolioDialogFrameTest, SearchThatHidesEveryItemLeavesNoChosenInstrument)
{
    auto dialog = open<AddTakeProfitDialog>(_Portfolio);
    dialog->quickSearchTextLineEdit->setText("q");
    dialog->getPricePushButton->click();
    dialog->addPushButton->click();
    EXPECT_EQ(std::vector<std::string>({"Nie wybrano żadnej spółki.", "Nie wybrano żadnej spółki."}), boxTexts());
}

TEST_F(PortfolioDialogFrameTest, TypingLandsInTheQuickSearchAndEscapeDoesNotClose)
{
    auto dialogs = std::vector<std::unique_ptr<PortfolioDialogFrame>>();
    dialogs.push_back(open<AddTakeProfitDialog>(_Portfolio));
    dialogs.push_back(open<RemoveTakeProfitDialog>(_Portfolio));
    dialogs.push_back(open<ConvertAllotmentCertDialog>(_Portfolio));
    const char* const buttons[] = {"addPushButton", "removePushButton", "convertPushButton"};
    for (std::size_t i = 0; i < dialogs.size(); ++i) {
        PortfolioDialogFrame& dialog = *dialogs[i];
        SCOPED_TRACE(dialog.metaObject()->className());
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto* button = dialog.findChild<QPushButton*>(buttons[i]);
        auto* search = dialog.findChild<QLineEdit*>("quickSearchTextLineEdit");
        button->setFocus();
        QTest::keyClick(button, Qt::Key_P);
        EXPECT_EQ("p", search->text());
        EXPECT_TRUE(search->hasFocus());
        QTest::keyClick(button, Qt::Key_Escape);
        QTest::keyClick(search, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        dialog.hide();
    }
}

// Ctrl+A in a field, then typing: the text typed replaces the field's, and neither key goes to the
// quick search (whose text would filter the instrument list).
TEST_F(PortfolioDialogFrameTest, CtrlAThenTypingStaysInTheFieldWithTheFocus)
{
    const Opener buy = opener<AddToPortfolioDialog>();
    const Opener alert = opener<AddAlertDialog>();
    const Opener takeProfit = opener<AddTakeProfitDialog>();
    struct Case
    {
        const Opener& open;
        const char* field;
        const char* typed;
    };
    const Case cases[] = {
        {buy, "priceLineEdit", "7,5"},          {alert, "alertParam1ValueLineEdit", "7,5"},
        {takeProfit, "priceLineEdit", "7,5"},   {buy, "operationDateEdit", "2024-02-29"},
        {takeProfit, "dateEdit", "29-02-2024"},
    };
    for (const Case& c : cases) {
        // One dialog of a class at a time: each is a message receiver named after its class.
        const auto opened = c.open();
        PortfolioDialogFrame& dialog = *opened;
        SCOPED_TRACE(std::string(dialog.metaObject()->className()) + " " + c.field);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto* field = dialog.findChild<QWidget*>(c.field);
        auto* search = dialog.findChild<QLineEdit*>("quickSearchTextLineEdit");
        auto* list = dialog.findChild<QListWidget*>("sharesListWidget");
        ASSERT_TRUE(field && search && list);
        const std::vector<std::string> listed = visibleItems(*list);
        ASSERT_FALSE(listed.empty());
        if (auto* line = qobject_cast<QLineEdit*>(field))
            line->setText("12");
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(dialog.focusWidget(), QString::fromLatin1(c.typed));
        if (auto* line = qobject_cast<QLineEdit*>(field))
            EXPECT_EQ(c.typed, line->text().toStdString());
        if (auto* date = qobject_cast<QDateEdit*>(field))
            EXPECT_EQ(QDate(2024, 2, 29), date->date()) << date->text().toStdString();
        EXPECT_TRUE(search->text().isEmpty()) << search->text().toStdString();
        EXPECT_EQ(listed, visibleItems(*list));
        saveScreenIfAsked(QString::fromLatin1(dialog.metaObject()->className()) + "-" + c.field + "-after-ctrl-a");
        // Alt keys and a lone Shift stay too.
        QTest::keyClick(field, Qt::Key_Shift);
        QTest::keyClick(field, Qt::Key_X, Qt::AltModifier);
        EXPECT_TRUE(search->text().isEmpty());
        EXPECT_EQ(field, dialog.focusWidget());
        dialog.hide();
    }
}

TEST_F(PortfolioDialogFrameTest, NoteOfTheAddDialogKeepsItsTyping)
{
    auto dialog = open<AddTakeProfitDialog>(_Portfolio);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    dialog->noteTextEdit->setFocus();
    QTest::keyClicks(dialog->noteTextEdit, "ok");
    EXPECT_EQ("ok", dialog->noteTextEdit->toPlainText());
    EXPECT_TRUE(dialog->quickSearchTextLineEdit->text().isEmpty());
}

TEST_F(PortfolioDialogFrameTest, CashDialogKeepsTheDialogKeys)
{
    auto dialog = open<CashOperationDialog>(_Portfolio);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    QTest::keyClick(dialog->okPushButton, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
}

// A dialog with a cancel button closes on Escape wherever the focus is, the fields whose typing
// stays in them and the quick search included, and stores nothing.
TEST_F(PortfolioDialogFrameTest, EscapeCancelsTheDialogsWithACancelButtonFromAnyField)
{
    const Opener buying = opener<AddToPortfolioDialog>();
    const Opener selling = opener<RemoveFromPortfolioDialog>();
    const Opener splitting = opener<SplitDialog>();
    struct Case
    {
        const Opener& open;
        const char* field;
    };
    const Case cases[] = {
        {buying, "priceLineEdit"},       {buying, "notesTextEdit"},           {buying, "amountLineEdit"},
        {buying, "sharesListWidget"},    {buying, "quickSearchTextLineEdit"}, {buying, "okPushButton"},
        {selling, "priceLineEdit"},      {selling, "notesTextEdit"},          {splitting, "ratioSpinBox"},
        {splitting, "sharesListWidget"},
    };
    buy("PKDLGA", 10, 20.0f, "2024-03-01");
    const int stored = _Server->getPortfolioOperationCount(_Portfolio);
    for (const Case& c : cases) {
        const auto opened = c.open();
        PortfolioDialogFrame& dialog = *opened;
        SCOPED_TRACE(std::string(dialog.metaObject()->className()) + " " + c.field);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto* field = dialog.findChild<QWidget*>(c.field);
        ASSERT_NE(nullptr, field);
        if (auto* price = dialog.findChild<QLineEdit*>("priceLineEdit"))
            price->setText("12,5");
        if (auto* amount = dialog.findChild<QLineEdit*>("amountLineEdit"))
            amount->setText("3");
        dialog.setResult(-1);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(QDialog::Rejected, dialog.result());
    }
    EXPECT_EQ(stored, _Server->getPortfolioOperationCount(_Portfolio));
    EXPECT_TRUE(boxTexts().empty());
}

// Tab leaves a note field for the next field, as in a one-line field, and writes nothing into it.
TEST_F(PortfolioDialogFrameTest, TabMovesOutOfTheNoteFields)
{
    const auto noteText = [](const QWidget* field) {
        if (const auto* plain = qobject_cast<const QPlainTextEdit*>(field))
            return plain->toPlainText().toStdString();
        return qobject_cast<const QTextEdit*>(field)->toPlainText().toStdString();
    };
    using Opened = std::unique_ptr<QDialog>;
    const std::function<Opened()> opens[] = {
        [this] { return Opened(open<AddToPortfolioDialog>(_Portfolio)); },
        [this] { return Opened(open<RemoveFromPortfolioDialog>(_Portfolio)); },
        [this] { return Opened(open<AddTakeProfitDialog>(_Portfolio)); },
        [this] { return Opened(open<AddStopLossDialog>(_Portfolio)); },
        [this] { return Opened(open<AddAlertDialog>(_Portfolio)); },
        [] { return Opened(std::make_unique<EditAlertDialog>(nullptr)); },
    };
    for (const auto& openDialog : opens) {
        const Opened dialog = openDialog();
        SCOPED_TRACE(dialog->metaObject()->className());
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        QWidget* notes = dialog->findChild<QWidget*>("notesTextEdit");
        if (!notes)
            notes = dialog->findChild<QWidget*>("noteTextEdit");
        ASSERT_NE(nullptr, notes);
        notes->setFocus();
        QTest::keyClicks(notes, "ok");
        QTest::keyClick(notes, Qt::Key_Tab);
        EXPECT_EQ("ok", noteText(notes));
        EXPECT_NE(notes, dialog->focusWidget());
        EXPECT_TRUE(dialog->isVisible());
        dialog->hide();
    }
}

TEST_F(PortfolioDialogFrameTest, AdvertStripStaysHiddenAndLoadsNothingWithoutAnAddress)
{
    auto dialog = open<AddTakeProfitDialog>(_Portfolio);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    EXPECT_TRUE(dialog->advertWidget->isHidden());
    EXPECT_TRUE(dialog->advertUrl().isEmpty());
    EXPECT_TRUE(dialog->advertisementsWebView->url().isEmpty());
    dialog->hide();

    ApplicationOptions::instance()->set("dialog_ad_url", "about:blank");
    auto other = open<RemoveTakeProfitDialog>(_Portfolio);
    other->show();
    EXPECT_EQ(QUrl("about:blank"), other->advertUrl());
    EXPECT_TRUE(other->advertWidget->isHidden());
    other->hide();
}

// The buy and sell dialogs' advert (hidden, yet loaded) goes over the program's TLS settings:
// our test service's certificate is trusted only through the CA file the settings name.
TEST_F(PortfolioDialogFrameTest, TheAdvertLoadsOnlyWithTheCaTheSettingsName)
{
    TestService service;
    ASSERT_TRUE(service.start()) << service.errorString().toStdString();
    const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
    options->set("dialog_ad_url", "https://127.0.0.1:" + std::to_string(service.port()) + "/dazorez/advert.html");
    const auto loads = [](auto dialog) {
        auto* view = dialog->advertisementsWebView;
        EXPECT_NE(nullptr, qobject_cast<SecureWebAccess*>(view->page()->networkAccessManager()));
        QSignalSpy finished(view, &QWebView::loadFinished);
        dialog->show();
        EXPECT_TRUE(finished.count() > 0 || finished.wait(20000));
        dialog->hide();
        return !finished.isEmpty() && finished.first().first().toBool();
    };
    for (const bool named : {false, true}) {
        options->set(ServiceSettings::CaFileKey, named ? service.caCertificatePath().toStdString() : std::string());
        EXPECT_EQ(named, loads(open<AddTakeProfitDialog>(_Portfolio))) << "buy, CA named: " << named;
        EXPECT_EQ(named, loads(open<RemoveTakeProfitDialog>(_Portfolio))) << "sell, CA named: " << named;
    }
    options->remove(ServiceSettings::CaFileKey);
    options->remove("dialog_ad_url");
}
