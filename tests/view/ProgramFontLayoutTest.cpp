// In the program's font, the pages laid out for Windows' dialog font keep their texts whole on a
// 1280-pixel screen: the welcome page's boxes and the chart page's right-hand panel.

#include "MainWindowTestSupport.h"

#include "app/StartupRoutine.h"

#include "model/DataTable.h"
#include "model/PortfolioOperation.h"
#include "utilities/Clock.h"

#include "platform/gui/ProgramFont.h"
#include "platform/gui/ProgramStyle.h"
#include "support/Screenshot.h"
#include "support/TextInk.h"
#include "support/TempDir.h"
#include "view/dialogs/SettingsDialog.h"
#include "view/dialogs/ThrobberDialog.h"
#include "view/dialogs/UserLoginDialog.h"
#include "view/menutabs/AlertsSignalsTab.h"
#include "view/menutabs/SearchResultTableWidget.h"
#include "view/menutabs/SearchTab.h"
#include "view/menutabs/WelcomeTab.h"
#include "vuz/Engine.h"

#include "ui_PortfolioPage.h"
#include "ui_WelcomePage.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QStyle>
#include <QStyleFactory>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <memory>
#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

// The room a button leaves for its text, by the style's own measure.
int textRoom(QAbstractButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(&button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton*>(&button))
        contents = QStyle::SE_RadioButtonContents;
    int room = button.style()->subElementRect(contents, &option, &button).width();
    if (!button.icon().isNull())
        room -= button.iconSize().width();
    return room;
}

// The visible labels, buttons and group titles inside `area` that are narrower than their text
// (a label that wraps excepted) or reach past the right edge of `frame`.
std::vector<std::string> narrowTexts(QWidget& area, const QWidget& frame)
{
    const int rightEdge = frame.mapToGlobal(QPoint(frame.width(), 0)).x();
    std::vector<std::string> narrow;
    for (QWidget* widget : area.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&area))
            continue;
        bool cut = widget->mapToGlobal(QPoint(widget->width(), 0)).x() > rightEdge;
        int needed = 0;
        int room = widget->width();
        if (auto* box = qobject_cast<QGroupBox*>(widget)) {
            needed = box->fontMetrics().horizontalAdvance(box->title());
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (!label->text().isEmpty() && !label->wordWrap())
                needed = label->sizeHint().width();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            needed = button->fontMetrics().horizontalAdvance(QString(button->text()).remove(QLatin1Char('&')));
            room = textRoom(*button);
        } else {
            continue;
        }
        if (cut || room < needed)
            narrow.push_back(QString::fromLatin1("%1: %2 of %3 px").arg(widget->objectName()).arg(room).arg(needed)
                                 .toStdString());
    }
    return narrow;
}

class ProgramFontLayout : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The program's style and font, as the start-up sets them.
        _PreviousStyle = QApplication::style()->objectName();
        QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(StartupRoutine::preferredStyle)));
        _Previous = QApplication::font();
        const QString family = installProgramFontFamily();
        ASSERT_FALSE(family.isEmpty()) << "the Tahoma-compatible font of fonts-wine is not installed";
        QFont font(family);
        font.setPixelSize(11);
        QApplication::setFont(font);
    }
    void TearDown() override
    {
        QApplication::setFont(_Previous);
        QApplication::setStyle(_PreviousStyle);
        MainWindowFixture::TearDown();
    }

    QString _PreviousStyle;
    QFont _Previous;
};

TEST_F(ProgramFontLayout, WelcomeBoxesAndTheChartPanelShowTheirTextsWholeAt1280Pixels)
{
    ScopedCurrentDir images(std::string(DZ_TEST_SOURCE_DIR) + "/../resources");
    auto window = std::make_unique<PageWindow>();
    window->initialize(_Database, _Options);
    // A maximised window on a 1280 x 800 screen, less its title bar.
    window->resize(1280, 770);
    window->show();
    window->optionsTabWidget->setCurrentWidget(window->optionsWelcomeTab);
    QCoreApplication::processEvents();

    const QWidget& welcomeFrame = *window->sessionSummaryScrollArea->viewport();
    for (QGroupBox* box : std::initializer_list<QGroupBox*>{window->Ui::WelcomePage::groupBox, window->indicesGroupBox, window->foreignIndicesGroupBox,
                           window->exchangeGroupBox, window->turnoverGroupBox, window->topBestShareGroupBox,
                           window->topWorstShareGroupBox, window->topBestTurnoverGroupBox}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_EQ(std::vector<std::string>(), narrowTexts(*box, welcomeFrame));
    }
    // The top tables show every column, captions included, inside their boxes; where the boxes
    // are wider than the room beside the news, the page scrolls to them instead of cutting them.
    for (QTableWidget* table : {window->topBestTurnoverTableWidget, window->topBestTableWidget, window->topWorstTableWidget}) {
        SCOPED_TRACE(table->objectName().toStdString());
        EXPECT_LE(table->horizontalHeader()->length(), table->viewport()->width()) << "the last column is cut";
        EXPECT_LE(table->parentWidget()->geometry().right(), window->scrollAreaWidgetContents->width());
    }
    // Nothing is reached by scrolling sideways either.
    EXPECT_LE(window->scrollAreaWidgetContents->width(), welcomeFrame.width());
    EXPECT_FALSE(window->sessionSummaryScrollArea->horizontalScrollBar()->isVisible());
    saveScreenshot(*window, "ProgramFont-welcome-1280");

    window->optionsTabWidget->setCurrentWidget(window->optionsTaTab);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->maximizedRightMenuWidget->isVisible());
    saveScreenshot(*window, "ProgramFont-chart-1280");
    EXPECT_EQ(std::vector<std::string>(), narrowTexts(*window->maximizedRightMenuWidget, *window->rightMenuWidget));
    window.reset();
}

// The search page's three kinds of search and its action row, laid out within 850 pixels.
TEST_F(ProgramFontLayout, SearchPagesShowTheirTextsWholeAt1280Pixels)
{
    ScopedCurrentDir images(std::string(DZ_TEST_SOURCE_DIR) + "/../resources");
    auto window = std::make_unique<PageWindow>();
    window->initialize(_Database, _Options);
    window->resize(1280, 770);
    window->show();
    window->optionsTabWidget->setCurrentWidget(window->optionsSearchTab);
    auto found = std::make_shared<DataTable>();
    for (const char* name : {"KGHM POLSKA MIEDŹ", "ORLEN", "PKO BP"}) {
        DataRow& row = *found->addRow();
        row["name"] = name;
        row["ticker"] = std::string(name).substr(0, 3);
        row["source"] = "shrs";
    }
    window->searchResultTableWidget->setResults(found);
    const std::pair<QWidget*, const char*> pages[] = {{window->simpleSearchTab, "ProgramFont-search-simple-1280"},
                                                      {window->indicatorSearchTab, "ProgramFont-search-indicator-1280"},
                                                      {window->candlesticksPatternsSearchTab,
                                                       "ProgramFont-search-candlestick-1280"}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.second);
        window->searchQueryTabWidget->setCurrentWidget(page.first);
        QCoreApplication::processEvents();
        EXPECT_EQ(std::vector<std::string>(), narrowTexts(*page.first, *window->searchQueryTabWidget));
        EXPECT_EQ(std::vector<std::string>(), narrowTexts(*window->widget_145, *window->searchCriteriaWidget));
        saveScreenshot(*window, page.second);
    }

    SearchTab& tab = *window->optionsSearchTab;
    tab.showThrobberDialog();
    QCoreApplication::processEvents();
    EXPECT_EQ(std::vector<std::string>(), narrowTexts(*tab.throbberDialog, *tab.throbberDialog));
    saveScreenshot(*tab.throbberDialog, "ProgramFont-search-busy");
    tab.hideThrobberDialog();
    window.reset();
}

// Labels of `area` that are squeezed below their text's height or stand closer than 3 pixels to
// another label (a caption running into its value, one line onto the next).
std::vector<std::string> crowdedLabels(QWidget& area)
{
    std::vector<QLabel*> labels;
    for (QLabel* label : area.findChildren<QLabel*>())
        if (label->isVisibleTo(&area) && !label->text().isEmpty())
            labels.push_back(label);
    std::vector<std::string> crowded;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        QLabel& label = *labels[i];
        if (label.height() < label.minimumSizeHint().height())
            crowded.push_back(QString::fromLatin1("%1: %2 of %3 px high").arg(label.objectName()).arg(label.height())
                                  .arg(label.minimumSizeHint().height()).toStdString());
        const QRect shape = QRect(label.mapTo(&area, QPoint(0, 0)), label.size()).adjusted(-3, -3, 3, 3);
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            const QRect other(labels[j]->mapTo(&area, QPoint(0, 0)), labels[j]->size());
            if (shape.intersects(other))
                crowded.push_back((label.objectName() + " touches " + labels[j]->objectName()).toStdString());
        }
    }
    return crowded;
}

// Shares of the day with the market's figures, named as the test service names them, on a day of
// their own; removed again at the end.
class FilledWelcomePage : public ProgramFontLayout
{
protected:
    void SetUp() override
    {
        ProgramFontLayout::SetUp();
        const char* const shares[][2] = {{"ZAŻÓŁĆ GĘŚLĄ JAŹŃ", "ZGJ"}, {"ZIELONA GÓRA WINO", "ZGW"},
                                         {"SZCZECIN STOCZNIA", "SZS"}, {"BIAŁYSTOK MEBLE", "BSM"},
                                         {"ŁÓDZKIE ZAKŁADY", "LZK"},   {"ELBLĄG MASZYNY", "ELM"}};
        int i = 0;
        for (const auto& share : shares) {
            // Another test may have stored the same share already: it is used, and left in place.
            const std::string where = std::string(" FROM shares WHERE name = '") + share[0] + "' AND ticker = '"
                                      + share[1] + "';";
            const DataTablePtr found = _Database->query(__LINE__, "SELECT id" + where);
            std::string id;
            if (found->size() > 0) {
                id = (*found->row(0))["id"];
            } else {
                id = (*_Database->execute(__LINE__, std::string("INSERT INTO shares (name, ticker, is_archived) VALUES ('")
                                                        + share[0] + "', '" + share[1] + "', 'FALSE');")
                          ->row(0))["id"];
                _Added.push_back(id);
            }
            _Shares.push_back(id);
            // Changes of two digits both ways, prices above a thousand, turnovers near a billion.
            _Database->execute(__LINE__, "INSERT INTO shares_intraday_quotations (idShare, current_price, net_change, "
                                         "percentage_change, volume, turnover, open, high, low, date, time) VALUES ("
                                             + id + ", 1234.55, 0, " + (i % 2 ? "-" : "") + std::to_string(10 + i)
                                             + ".25, 5, 98765432" + std::to_string(i)
                                             + ", 10, 11, 9, '2031-05-07', '11:59:59');");
            ++i;
        }
    }
    void TearDown() override
    {
        for (const std::string& id : _Shares)
            _Database->execute(__LINE__, "DELETE FROM shares_intraday_quotations WHERE idShare = " + id
                                             + " AND date = '2031-05-07';");
        for (const std::string& id : _Added)
            _Database->execute(__LINE__, "DELETE FROM shares WHERE id = " + id + ";");
        ProgramFontLayout::TearDown();
    }

    std::vector<std::string> _Shares;
    std::vector<std::string> _Added;
};

// Filled with the day's figures, the welcome page shows every box whole with no sideways scrolling
// on a 1280 x 800, a 1600 x 1000 and a 1920 x 1080 screen.
TEST_F(FilledWelcomePage, FitsTheScreenWithoutScrollingSideways)
{
    ScopedCurrentDir images(std::string(DZ_TEST_SOURCE_DIR) + "/../resources");
    // Noon in Warsaw on that Wednesday, during the session.
    FixedClockScope clock(boost::posix_time::time_from_string("2031-05-07 10:00:00"));
    auto window = std::make_unique<PageWindow>();
    window->initialize(_Database, _Options);
    window->optionsTabWidget->setCurrentWidget(window->optionsWelcomeTab);
    WelcomeTab& welcome = *window->optionsWelcomeTab;
    // Beside the 505-pixel news the dashboard has about 750, 1070 and 1390 pixels; three columns of
    // these boxes, the first a third of the room, need about 1080, 1190 and 1290.
    const struct
    {
        QSize size; // a maximised window, less its title bar
        bool threeColumns;
        const char* picture;
    } screens[] = {{QSize(1280, 770), false, "ProgramFont-welcome-filled-1280"},
                   {QSize(1600, 970), false, "ProgramFont-welcome-filled-1600"},
                   {QSize(1920, 1050), true, "ProgramFont-welcome-filled-1920"}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.picture);
        window->resize(screen.size);
        window->show();
        QCoreApplication::processEvents();
        welcome.updateSessionCountdown();
        welcome.fillSessionStatistics(nullptr);
        QCoreApplication::processEvents();
        // The best of the day is up 14.25%.
        ASSERT_EQ(QString::fromUtf8("ŁÓDZKIE ZAKŁADY (LZK)"), window->topBestTableWidget->item(1, 0)->text());
        EXPECT_EQ(505, window->newsTabWidget->width());

        // The best shares beside the most traded ones, or under them.
        const QRect turnover = window->topBestTurnoverGroupBox->geometry();
        const QRect best = window->topBestShareGroupBox->geometry();
        if (screen.threeColumns)
            EXPECT_EQ(turnover.top(), best.top());
        else
            EXPECT_EQ(turnover.left(), best.left());
        EXPECT_EQ(!screen.threeColumns, welcome.bestSharesBelow());

        QWidget& frame = *window->sessionSummaryScrollArea->viewport();
        EXPECT_LE(window->scrollAreaWidgetContents->width(), frame.width());
        EXPECT_FALSE(window->sessionSummaryScrollArea->horizontalScrollBar()->isVisible());
        for (QGroupBox* box : std::initializer_list<QGroupBox*>{window->Ui::WelcomePage::groupBox, window->indicesGroupBox,
                               window->foreignIndicesGroupBox, window->exchangeGroupBox, window->turnoverGroupBox, window->topBestShareGroupBox,
                               window->topWorstShareGroupBox, window->topBestTurnoverGroupBox}) {
            SCOPED_TRACE(box->objectName().toStdString());
            EXPECT_TRUE(box->isVisibleTo(window.get()));
            EXPECT_EQ(std::vector<std::string>(), narrowTexts(*box, frame));
        }
        for (QTableWidget* table : {window->topBestTurnoverTableWidget, window->topBestTableWidget, window->topWorstTableWidget}) {
            SCOPED_TRACE(table->objectName().toStdString());
            EXPECT_LE(table->horizontalHeader()->length(), table->viewport()->width()) << "the last column is cut";
            EXPECT_LE(table->verticalHeader()->length(), table->viewport()->height()) << "the last row is cut";
            EXPECT_LE(table->mapTo(&frame, QPoint(table->width(), 0)).x(), frame.width());
        }
        saveScreenshot(*window, screen.picture);
    }
    window.reset();
}

// The result page of a portfolio with a buy shows each of its value lines whole, one under another.
TEST_F(ProgramFontLayout, PortfolioValueLinesAreReadableAt1280Pixels)
{
    ScopedCurrentDir images(std::string(DZ_TEST_SOURCE_DIR) + "/../resources");
    // The holdings are valued with the program's default rates.
    for (const std::shared_ptr<ApplicationOptions>& options : {ApplicationOptions::instance(), _Options}) {
        options->set("commission", "0.39");
        options->set("min_commission", "5");
        options->set("tax", "19");
    }
    _Database->query(__LINE__, "INSERT INTO shares( name, ticker ) SELECT 'PFLAYOUT', 'PFL' "
                               "WHERE NOT EXISTS( SELECT 1 FROM shares WHERE name = 'PFLAYOUT' );"
                               "INSERT INTO shares_intraday_quotations( idShare, current_price, net_change, "
                               "percentage_change, date, time ) SELECT id, 1301.25, -31.3, -2.35, '2024-03-05', "
                               "'12:00:00' FROM shares WHERE name = 'PFLAYOUT';");
    const std::string portfolio = _Database->addPortfolio("Portfel emerytalny", "");
    ASSERT_FALSE(portfolio.empty());
    struct Cleanup
    {
        QuotationDataServer& database;
        std::string portfolio;
        ~Cleanup()
        {
            database.removePortfolio(portfolio);
            database.query(__LINE__, "DELETE FROM shares_intraday_quotations WHERE idShare IN "
                                     "( SELECT id FROM shares WHERE name = 'PFLAYOUT' );"
                                     "DELETE FROM shares WHERE name = 'PFLAYOUT';");
            // The list and content events of the removal reach no later test's window.
            for (int pass = 0; pass < 5; ++pass)
                Vuz::Engine::instance()->processMessages();
        }
    } cleanup{*_Database, portfolio};
    ASSERT_FALSE(_Database
                     ->addPortfolioOperation(std::make_shared<PortfolioOperation>(
                                                 PortfolioOperation::Buy, portfolio, "PFLAYOUT", "PFL", 1234.5f, 1500,
                                                 0.0f, "", boost::gregorian::from_simple_string("2024-03-01"), "shrs"),
                                             true)
                     .empty());

    auto window = std::make_unique<PageWindow>();
    window->initialize(_Database, _Options);
    window->resize(1280, 770);
    window->show();
    window->optionsTabWidget->setCurrentWidget(window->optionsPortfolioTab);
    for (int pass = 0; pass < 5; ++pass)
        Vuz::Engine::instance()->processMessages();
    QComboBox& portfolios = *window->portfolioListComboBox;
    portfolios.setCurrentIndex(portfolios.findData(QString::fromStdString(portfolio)));
    // Each level of nested layouts takes the new texts' widths in a pass of its own.
    for (int pass = 0; pass < 10; ++pass)
        QCoreApplication::processEvents();
    // 1500 x 1234.50 paid: the worth by the purchase prices.
    ASSERT_EQ(QString::fromUtf8("1\u00a0851\u00a0750,00 zł"), window->portfolioWorthLabel->text());

    QWidget& results = *window->portfolioProfitTab;
    EXPECT_EQ(std::vector<std::string>(), crowdedLabels(results));
    EXPECT_EQ(std::vector<std::string>(), narrowTexts(results, results));
    saveScreenshot(*window, "ProgramFont-portfolio-1280");
    window.reset();
}

} // namespace

// The settings let the user choose a font of up to 16 pixels for the whole program (read at the
// next start): the login dialog, the search page, the alerts page and the account settings keep
// every label, button and tab caption whole at that size.
class LargestProgramFont : public ProgramFontLayout
{
protected:
    void SetUp() override
    {
        ProgramFontLayout::SetUp();
        QFont font = QApplication::font();
        font.setPixelSize(16);
        QApplication::setFont(font);
        // The program's own style over the base one, as the start-up sets it.
        QApplication::setStyle(new ProgramStyle(QStyleFactory::create(QString::fromLatin1(StartupRoutine::preferredStyle))));
    }
};

// The captions of a tab bar that the bar draws shorter than their text.
std::vector<std::string> cutTabCaptions(QTabWidget& tabs)
{
    std::vector<std::string> cut;
    QTabBar& bar = *tabs.tabBar();
    for (int i = 0; i < bar.count(); ++i) {
        const QString text = QString(bar.tabText(i)).remove(QLatin1Char('&'));
        if (bar.tabRect(i).width() < bar.fontMetrics().horizontalAdvance(text) || bar.tabRect(i).right() >= tabs.width())
            cut.push_back(text.toStdString());
    }
    return cut;
}

// The check boxes and radio buttons of `area` whose text loses rows of its ink (the tails of "g"
// and "y", the accents of capitals) to the button's height.
std::vector<std::string> clippedButtonTexts(QWidget& area)
{
    std::vector<std::string> clipped;
    for (QAbstractButton* button : area.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&area) || button->text().isEmpty()
            || !(qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)))
            continue;
        const QColor text = button->palette().color(QPalette::ButtonText);
        const QColor background = button->palette().color(QPalette::Window);
        const QImage image = button->grab().toImage();
        const int drawn = textInkIn(image, image.rect(), text, background).textRows;
        const int whole = unclippedTextRows(button->font(), QString(button->text()).remove(QLatin1Char('&')), text, background);
        if (drawn < whole)
            clipped.push_back(QString::fromLatin1("%1: %2 of %3 rows").arg(button->objectName()).arg(drawn).arg(whole)
                                  .toStdString());
    }
    return clipped;
}

TEST_F(LargestProgramFont, LoginSearchAlertsAndAccountSettingsShowTheirTextsWhole)
{
    ScopedCurrentDir images(std::string(DZ_TEST_SOURCE_DIR) + "/../resources");
    {
        UserLoginDialog login(nullptr);
        login.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(std::vector<std::string>(), narrowTexts(login, login));
        saveScreenshot(login, "LargestFont-login");
    }

    auto window = std::make_unique<PageWindow>();
    window->initialize(_Database, _Options);
    window->resize(1280, 770);
    window->show();
    window->optionsTabWidget->setCurrentWidget(window->optionsSearchTab);
    for (QWidget* page : {window->simpleSearchTab, window->indicatorSearchTab, window->candlesticksPatternsSearchTab}) {
        SCOPED_TRACE(page->objectName().toStdString());
        window->searchQueryTabWidget->setCurrentWidget(page);
        QCoreApplication::processEvents();
        EXPECT_EQ(std::vector<std::string>(), cutTabCaptions(*window->searchQueryTabWidget));
        EXPECT_EQ(std::vector<std::string>(), narrowTexts(*page, *window->searchQueryTabWidget));
        EXPECT_EQ(std::vector<std::string>(), clippedButtonTexts(*page));
        saveScreenshot(*window, QStringLiteral("LargestFont-") + page->objectName());
    }
    window->optionsTabWidget->setCurrentWidget(window->optionsAlertsSignalsTab);
    QCoreApplication::processEvents();
    EXPECT_EQ(std::vector<std::string>(), narrowTexts(*window->optionsAlertsSignalsTab, *window->optionsAlertsSignalsTab));
    saveScreenshot(*window, "LargestFont-alerts");
    window.reset();

    SettingsDialog settings(nullptr);
    settings.show();
    settings.settingsTabWidget->setCurrentWidget(settings.accountTab);
    QCoreApplication::processEvents();
    EXPECT_EQ(std::vector<std::string>(), cutTabCaptions(*settings.settingsTabWidget));
    EXPECT_EQ(std::vector<std::string>(), narrowTexts(*settings.accountTab, settings));
    saveScreenshot(settings, "LargestFont-account-settings");
}

// The names of the instruments that the list cuts (drawn shorter than their text, with room kept
// for a mark's picture before them, as a marked name has).
std::vector<std::string> cutListNames(QListWidget& list)
{
    std::vector<std::string> cut;
    const int margin = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    const int picture = list.iconSize().isValid() ? list.iconSize().width() : 16;
    for (int i = 0; i < list.count(); ++i) {
        QListWidgetItem* item = list.item(i);
        const int room = list.visualItemRect(item).width() - margin - picture - margin;
        if (room < list.fontMetrics().horizontalAdvance(item->text()))
            cut.push_back(item->text().toStdString());
    }
    return cut;
}

// The buttons of a row of widgets placed side by side by hand whose text does not fit the part of
// the room for it that the next widget of the row leaves uncovered.
std::vector<std::string> coveredButtonTexts(QWidget& row)
{
    std::vector<std::string> covered;
    const QList<QWidget*> widgets = row.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* widget : widgets) {
        auto* button = qobject_cast<QPushButton*>(widget);
        if (!button || !button->isVisibleTo(&row))
            continue;
        int visibleRight = button->geometry().right() + 1;
        for (QWidget* other : widgets)
            if (other != button && other->isVisibleTo(&row) && other->x() > button->x())
                visibleRight = std::min(visibleRight, other->x());
        const int room = textRoom(*button) - (button->geometry().right() + 1 - visibleRight);
        const int needed = button->fontMetrics().horizontalAdvance(QString(button->text()).remove(QLatin1Char('&')));
        if (room < needed)
            covered.push_back(QString::fromLatin1("%1: %2 of %3 px").arg(button->text()).arg(room).arg(needed)
                                  .toStdString());
    }
    return covered;
}

TEST_F(LargestProgramFont, ChartPageListAndPanelAndPortfolioChartButtonsShowTheirTextsWhole)
{
    ScopedCurrentDir images(std::string(DZ_TEST_SOURCE_DIR) + "/../resources");
    auto window = std::make_unique<PageWindow>();
    window->passSelections = false;
    window->initialize(_Database, _Options);
    window->resize(1280, 770);
    window->show();
    window->optionsTabWidget->setCurrentWidget(window->optionsTaTab);
    // The longest names the services give, and two the page cut.
    auto rows = std::make_shared<DataTable>();
    for (const char* name : {"ZIELONA GÓRA WINO", "SZCZECIN STOCZNIA", "ZAŻÓŁĆ GĘŚLĄ JAŹŃ", "BIAŁYSTOK MEBLE",
                             "ELBLĄG MASZYNY", "INNOWACJE PÓŁNOC", "WIG"}) {
        DataRow* row = rows->addRow();
        (*row)["name"] = name;
        (*row)["ticker"] = "XYZ";
    }
    window->shareListFilterComboBox->setCurrentText("Akcje");
    window->updateShareListWidget(rows);
    for (int pass = 0; pass < 5; ++pass)
        QCoreApplication::processEvents();
    ASSERT_TRUE(window->maximizedRightMenuWidget->isVisible());
    EXPECT_EQ(std::vector<std::string>(), cutListNames(*window->sharesListWidget));
    EXPECT_EQ(std::vector<std::string>(), narrowTexts(*window->maximizedRightMenuWidget, *window->rightMenuWidget));
    for (QWidget* row : {window->scaleButtonWidget, window->intervalButtonsWidget})
        EXPECT_EQ(std::vector<std::string>(), coveredButtonTexts(*row)) << row->objectName().toStdString();
    saveScreenshot(*window, "LargestFont-chart");

    window->optionsTabWidget->setCurrentWidget(window->optionsPortfolioTab);
    auto* pages = qobject_cast<QTabWidget*>(window->portfolioChartsTab->parentWidget()->parentWidget());
    ASSERT_NE(pages, nullptr);
    pages->setCurrentWidget(window->portfolioChartsTab);
    for (int pass = 0; pass < 5; ++pass)
        QCoreApplication::processEvents();
    EXPECT_EQ(std::vector<std::string>(), narrowTexts(*window->scaleButtonWidget_2, *window->portfolioChartsTab));
    EXPECT_EQ(std::vector<std::string>(), coveredButtonTexts(*window->scaleButtonWidget_2));
    saveScreenshot(*window, "LargestFont-portfolio-chart");
    window.reset();
}
