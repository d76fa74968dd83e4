// In the program's font, the pages laid out for Windows' dialog font keep their texts whole on a
// 1280-pixel screen: the welcome page's boxes and the chart page's right-hand panel.

#include "MainWindowTestSupport.h"

#include "platform/gui/ProgramFont.h"
#include "support/TempDir.h"
#include "view/menutabs/WelcomeTab.h"

#include "ui_WelcomePage.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>

#include <memory>
#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

// The visible labels, buttons and group titles inside `area` that are narrower than their text
// (a label that wraps excepted) or reach past the right edge of `frame`.
std::vector<std::string> narrowTexts(QWidget& area, const QWidget& frame)
{
    const int rightEdge = frame.mapToGlobal(QPoint(frame.width(), 0)).x();
    std::vector<std::string> narrow;
    for (QWidget* widget : area.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&area))
            continue;
        const QString name = widget->objectName();
        bool cut = widget->mapToGlobal(QPoint(widget->width(), 0)).x() > rightEdge;
        if (auto* box = qobject_cast<QGroupBox*>(widget))
            cut = cut || box->fontMetrics().horizontalAdvance(box->title()) > box->width();
        else if (auto* label = qobject_cast<QLabel*>(widget))
            cut = cut || (!label->text().isEmpty() && !label->wordWrap() && label->width() < label->sizeHint().width());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            cut = cut || (!button->text().isEmpty() && button->width() < button->sizeHint().width());
        else
            continue;
        if (cut)
            narrow.push_back(name.toStdString() + " " + QString::number(widget->width()).toStdString() + " px");
    }
    return narrow;
}

class ProgramFontLayout : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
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
        MainWindowFixture::TearDown();
    }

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
    for (QGroupBox* box : {window->Ui::WelcomePage::groupBox, window->indicesGroupBox, window->foreignIndicesGroupBox,
                           window->exchangeGroupBox, window->turnoverGroupBox, window->topBestShareGroupBox,
                           window->topWorstShareGroupBox, window->topBestTurnoverGroupBox}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_EQ(std::vector<std::string>(), narrowTexts(*box, welcomeFrame));
    }

    window->optionsTabWidget->setCurrentWidget(window->optionsTaTab);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->maximizedRightMenuWidget->isVisible());
    EXPECT_EQ(std::vector<std::string>(), narrowTexts(*window->maximizedRightMenuWidget, *window->rightMenuWidget));
    window.reset();
}

} // namespace
