#include "TechnicalAnalysisTabFixture.h"

#include "view/menutabs/QuickSearchTaLineEdit.h"
#include "view/widgets/ShareListWidgetItem.h"

#include "support/QuotationSeriesTestData.h"

#include <QSignalSpy>
#include <QTimer>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

class ShareListPanelTest : public TechnicalAnalysisTabFixture
{
protected:
    void fill(const QStringList& names)
    {
        w().sharesListWidget->clear();
        for (const QString& name : names)
            w().sharesListWidget->addItem(new ShareListWidgetItem(name, "T", "shrs"));
    }
    QStringList shown() const
    {
        QStringList names;
        for (int row = 0; row < w().sharesListWidget->count(); ++row)
            if (!w().sharesListWidget->item(row)->isHidden())
                names << w().sharesListWidget->item(row)->text();
        return names;
    }
    void choose(const char* filter)
    {
        w().shareListFilterComboBox->setCurrentIndex(w().shareListFilterComboBox->findText(QString::fromUtf8(filter)));
    }
    void addInstrument(const std::string& source, const std::string& name, const std::string& ticker)
    {
        if (_Database->getInstrumentId(name, ticker, source, true).empty())
            QuotationSeriesTestData(*_Database).addInstrument(source, name, ticker);
    }
};

TEST_F(ShareListPanelTest, EachKindBuildsItsSubfiltersAndAsksForItsList)
{
    start();
    choose("Kontrakty");
    const QComboBox& sub = *w().shareListSubfilterComboBox;
    EXPECT_EQ((QStringList{"Notowane", "Archiwalne", "", "Indeksy", "Akcje", "Waluty"}), itemTexts(sub));
    EXPECT_EQ("separator", sub.itemData(2, Qt::AccessibleDescriptionRole).toString());
    EXPECT_EQ((QStringList{"indx", "shar", "curn"}),
              (QStringList{sub.itemData(3).toString(), sub.itemData(4).toString(), sub.itemData(5).toString()}));
    EXPECT_EQ(1, w().futuresLists);
    EXPECT_EQ("Kontrakty", _Workspace->getParam<std::string>("ta_selected_filter"));
    EXPECT_EQ("Notowane", _Workspace->getParam<std::string>("ta_selected_subfilter"));

    w().shareListSubfilterComboBox->setCurrentIndex(4);
    EXPECT_EQ(2, w().futuresLists);
    EXPECT_EQ("Akcje", _Workspace->getParam<std::string>("ta_selected_subfilter"));

    choose("Indeksy");
    EXPECT_TRUE(sub.isHidden());
    EXPECT_EQ(1u, w().indices.size());
    // Hidden, the combo keeps its items; its text is still stored.
    EXPECT_EQ("Akcje", _Workspace->getParam<std::string>("ta_selected_subfilter"));
    choose("ETF");
    EXPECT_TRUE(sub.isHidden());
    EXPECT_EQ(1, w().etfLists);
    choose("NewConnect");
    EXPECT_FALSE(sub.isHidden());
    EXPECT_EQ((QStringList{"Notowane", "Archiwalne"}), itemTexts(sub));
    EXPECT_EQ(1, w().newConnectLists);
    const int shareLists = w().shareLists;
    choose("Akcje");
    EXPECT_EQ(shareLists + 1, w().shareLists);
    EXPECT_TRUE(w().sharesListWidget->hasFocus() || !w().isVisible());
}

TEST_F(ShareListPanelTest, AtMostThreeBuiltInPortfoliosAndTwoBuiltInSets)
{
    _Database->query(__LINE__, "INSERT INTO portfolios( name, display_name, owner ) VALUES( '#t1', 'Alfa', -1 ), "
                               "( '#t2', 'Beta', -1 );");
    _Database->query(__LINE__, "INSERT INTO shares_set( name, display_name, owner ) VALUES( '#t3', 'Alfa', -1 );");
    const std::string portfolio = _Database->addPortfolio("Akcje długie", "");
    const std::string set = _Database->createSet("Banki");
    start();
    choose("Portfele");
    const QStringList portfolios = itemTexts(*w().shareListSubfilterComboBox);
    choose("Koszyki");
    const QStringList sets = itemTexts(*w().shareListSubfilterComboBox);
    _Database->query(__LINE__, "DELETE FROM portfolios WHERE name IN ( '#t1', '#t2' );");
    _Database->query(__LINE__, "DELETE FROM shares_set WHERE name = '#t3';");
    _Database->removePortfolio(portfolio);
    _Database->deleteSet(set);

    EXPECT_EQ((QStringList{"Alfa", "Beta", "Bossa - Akcje", QString::fromUtf8("Akcje długie")}), portfolios);
    EXPECT_EQ((QStringList{"Alfa", "Obserwowane", "Banki"}), sets);
}

TEST_F(ShareListPanelTest, ASetShownAsTheListCarriesItsMarks)
{
    addInstrument("shrs", "KGHM", "KGH");
    addInstrument("shrs", "PKN ORLEN", "PKN");
    _Database->clearSet("#watch");
    _Database->addToWatchList("PKN ORLEN", "PKN", "shrs");
    _Database->addToWatchList("KGHM", "KGH", "shrs");
    const std::string set = _Database->createSet("Surowce");
    _Database->addToSet(set, "KGHM", "KGH", "shrs", true);
    start();
    deliver(); // the marking lists
    w().shareListFilterComboBox->setCurrentIndex(6); // "Koszyki": the first set, the watch list

    QListWidget& list = *w().sharesListWidget;
    ASSERT_EQ(2, list.count());
    EXPECT_EQ("KGHM", list.item(0)->text().toStdString());
    EXPECT_EQ(0, list.currentRow());
    EXPECT_EQ(4, static_cast<ShareListWidgetItem*>(list.item(1))->highlight);
    EXPECT_EQ(QColor(200, 230, 255), list.item(1)->background().color());
    EXPECT_EQ("Obserwowane", w().taMarkSetComboBox->currentText());
    EXPECT_EQ("Obserwowane", _Workspace->getParam<std::string>("ta_selected_subfilter"));
    EXPECT_EQ("KGHM", _Workspace->getParam<std::string>("ta_selected_stock"));

    list.setCurrentRow(1);
    w().shareListSubfilterComboBox->setCurrentIndex(w().shareListSubfilterComboBox->findText("Surowce"));
    ASSERT_EQ(1, list.count());
    EXPECT_EQ(2, static_cast<ShareListWidgetItem*>(list.item(0))->highlight);
    EXPECT_EQ("Surowce", w().taMarkSetComboBox->currentText());

    // Without selecting: the list is refilled, nothing is made current, nothing is stored.
    _Workspace->setParam("ta_selected_subfilter", "before");
    tab().shareListFilterChange(0, false, false);
    EXPECT_EQ(1, list.count());
    EXPECT_EQ(nullptr, list.currentItem());
    EXPECT_EQ("before", _Workspace->getParam<std::string>("ta_selected_subfilter"));

    // The watch list marked over a plain list of shares.
    fill({"kghm", "Orlen", "PKN ORLEN"});
    w().taMarkSetComboBox->setCurrentIndex(0);
    EXPECT_EQ(4, static_cast<ShareListWidgetItem*>(list.item(0))->highlight) << "names compared ignoring case";
    EXPECT_EQ(0, static_cast<ShareListWidgetItem*>(list.item(1))->highlight);
    EXPECT_EQ(4, static_cast<ShareListWidgetItem*>(list.item(2))->highlight);
    EXPECT_EQ(QColor(255, 255, 255), list.item(1)->background().color());
    _Database->deleteSet(set);
    _Database->clearSet("#watch");
}

// A deleted set takes its marks with it at once: no item keeps the basket of a set that is gone.
TEST_F(ShareListPanelTest, DeletingTheMarkedSetClearsItsMarks)
{
    addInstrument("shrs", "KGHM", "KGH");
    _Database->clearSet("#watch");
    const std::string set = _Database->createSet("Surowce");
    _Database->addToSet(set, "KGHM", "KGH", "shrs", true);
    // The set after it in the chooser, holding the same share, takes its place there for a moment.
    const std::string next = _Database->createSet("Zboża");
    _Database->addToSet(next, "KGHM", "KGH", "shrs", true);
    start();
    deliver();
    fill({"KGHM", "PKN ORLEN"});
    QListWidget& list = *w().sharesListWidget;
    w().taMarkSetComboBox->setCurrentIndex(w().taMarkSetComboBox->findText("Surowce"));
    ASSERT_EQ(2, static_cast<ShareListWidgetItem*>(list.item(0))->highlight);

    _Database->deleteSet(set);
    deliver();
    EXPECT_EQ(-1, w().taMarkSetComboBox->findText("Surowce"));
    EXPECT_EQ(0, static_cast<ShareListWidgetItem*>(list.item(0))->highlight);
    EXPECT_EQ(QColor(255, 255, 255), list.item(0)->background().color());
    _Database->deleteSet(next);
}

TEST_F(ShareListPanelTest, QuickSearchHidesOtherNamesAndSelectsTheFirstAfterASecond)
{
    start();
    fill({"KGHM", "PKN ORLEN", "pko bp", "PEKAO", "PKP CARGO"});
    w().quickSearchTaTextLineEdit->setText("pk");
    EXPECT_EQ((QStringList{"PKN ORLEN", "pko bp", "PKP CARGO"}), shown());
    EXPECT_EQ(nullptr, w().sharesListWidget->currentItem()) << "not at once";
    const QTimer* pause = tab().findChild<QTimer*>("quickSearchTimer");
    ASSERT_NE(nullptr, pause);
    EXPECT_TRUE(pause->isActive());
    EXPECT_EQ(1000, pause->interval()) << "the first name is chosen a second after the last key";
    ASSERT_TRUE(QTest::qWaitFor([this] { return w().sharesListWidget->currentItem() != nullptr; }, 20000));
    EXPECT_EQ("PKN ORLEN", w().sharesListWidget->currentItem()->text().toStdString());

    w().quickSearchTaTextLineEdit->setText(".");
    EXPECT_EQ(5, shown().size());
    w().quickSearchTaTextLineEdit->setText("pkx");
    EXPECT_TRUE(shown().isEmpty());
    w().quickSearchTaTextLineEdit->setText("");
    EXPECT_EQ(5, shown().size()) << "an empty text hides nothing";
    // Not a valid pattern: nothing hidden, nothing selected.
    w().sharesListWidget->setCurrentItem(nullptr);
    QSignalSpy paused(pause, &QTimer::timeout);
    w().quickSearchTaTextLineEdit->setText("(");
    EXPECT_EQ(5, shown().size());
    ASSERT_TRUE(paused.wait(20000));
    EXPECT_EQ(nullptr, w().sharesListWidget->currentItem());
}

TEST_F(ShareListPanelTest, SearchAndClearAfterTheWindowRebuiltTheList)
{
    start();
    fill({"KGHM", "PKN ORLEN", "KRUK"});
    w().quickSearchTaTextLineEdit->setText("k");
    EXPECT_EQ((QStringList{"KGHM", "KRUK"}), shown());
    // The window fills the list anew; the hidden items are gone.
    fill({"ALIOR", "KETY", "KGHM"});
    w().quickSearchTaTextLineEdit->setText("kg");
    EXPECT_EQ((QStringList{"KGHM"}), shown());
    fill({"ALIOR", "KETY"});
    w().clearQuickSearchPushButton->click();
    EXPECT_EQ("", w().quickSearchTaTextLineEdit->text().toStdString());
    EXPECT_EQ((QStringList{"ALIOR", "KETY"}), shown());
}

TEST_F(ShareListPanelTest, ArrowKeysStepThroughTheListButNotPastItsEndsOrAHiddenItem)
{
    start();
    QuickSearchTaLineEdit& edit = *w().quickSearchTaTextLineEdit;
    QListWidget& list = *w().sharesListWidget;
    struct Case {
        const char* name;
        int items;
        int current;
        int hidden;
        Qt::Key key;
        int expected;
    };
    const std::vector<Case> cases = {
        {"down", 3, 0, -1, Qt::Key_Down, 1},         {"up", 3, 2, -1, Qt::Key_Up, 1},
        {"down on the last", 3, 2, -1, Qt::Key_Down, 2}, {"up on the first", 3, 0, -1, Qt::Key_Up, 0},
        {"down with none current", 3, -1, -1, Qt::Key_Down, 0},
        {"down, first hidden", 3, -1, 0, Qt::Key_Down, -1},
        {"down to a hidden", 3, 0, 1, Qt::Key_Down, 0}, {"up to a hidden", 3, 2, 1, Qt::Key_Up, 2},
        {"down in an empty list", 0, -1, -1, Qt::Key_Down, -1},
    };
    for (const Case& c : cases) {
        list.clear();
        for (int i = 0; i < c.items; ++i)
            list.addItem(new ShareListWidgetItem(QString("S%1").arg(i), "", "shrs"));
        list.setCurrentRow(c.current);
        if (c.hidden >= 0)
            list.item(c.hidden)->setHidden(true);
        QTest::keyRelease(&edit, c.key);
        EXPECT_EQ(c.expected, list.currentRow()) << c.name;
    }
}

} // namespace
