// In the program's font, the pages laid out for Windows' dialog font keep their texts whole on a
// 1280-pixel screen: the welcome page's boxes and the chart page's right-hand panel.

#include "MainWindowTestSupport.h"

#include "app/StartupRoutine.h"

#include "platform/gui/ProgramFont.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"
#include "view/dialogs/ThrobberDialog.h"
#include "view/menutabs/SearchResultTableWidget.h"
#include "view/menutabs/SearchTab.h"
#include "view/menutabs/WelcomeTab.h"

#include "ui_WelcomePage.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QStyleFactory>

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
    if (window->scrollAreaWidgetContents->width() > welcomeFrame.width())
        EXPECT_TRUE(window->sessionSummaryScrollArea->horizontalScrollBar()->isVisible());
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

} // namespace
