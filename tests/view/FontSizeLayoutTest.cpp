// At every font size the settings offer (11 to 16 pixels) and on a 1280 x 800 screen: the chart
// page's read-out keeps its figures whole inside the canvas, the portfolio page fits the window,
// the ruler's labels stay inside the chart and the broker import's rename dialog keeps the accents
// of the names it shows.

#include "MainWindowTestSupport.h"
#include "support/QuotationSeriesTestData.h"

#include "app/StartupRoutine.h"
#include "model/PortfolioOperation.h"
#include "model/Workspace.h"
#include "platform/gui/ProgramFont.h"
#include "platform/gui/ProgramStyle.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"
#include "support/TextInk.h"
#include "view/charts/StockChart.h"
#include "view/charts/usermarkers/Ruler.h"
#include "view/dialogs/ImportPortfolioRenameDialog.h"
#include "view/menutabs/PortfolioTab.h"
#include "vuz/Engine.h"

#include <qwt_plot_canvas.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_div.h>
#include <qwt_scale_map.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTest>

#include <boost/date_time/gregorian/gregorian.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

// A maximised window on a 1280 x 800 screen, less its title bar.
const QSize Screen(1280, 770);

const char* const DearShare = "FONT DEAR";
const int DearBars = 120;

std::string weekday(int n)
{
    QDate date(2024, 1, 1); // a Monday
    date = date.addDays(n / 5 * 7 + n % 5);
    return date.toString("yyyy-MM-dd").toStdString();
}

// The program's style and its font at the size the settings chose, as the start-up sets them
// (the style's watch of windows follows the font in place when a window is made).
class FontSizeLayout : public MainWindowFixture, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        _PreviousStyle = QApplication::style()->objectName();
        _PreviousFont = QApplication::font();
        const QString family = installProgramFontFamily();
        ASSERT_FALSE(family.isEmpty()) << "the Tahoma-compatible font of fonts-wine is not installed";
        QFont font(family);
        font.setPixelSize(GetParam());
        QApplication::setFont(font);
        QApplication::setStyle(
            new ProgramStyle(QStyleFactory::create(QString::fromLatin1(StartupRoutine::preferredStyle))));
    }
    void TearDown() override
    {
        _Window.reset();
        QApplication::setFont(_PreviousFont);
        QApplication::setStyle(_PreviousStyle);
        MainWindowFixture::TearDown();
    }

    // The chart page of a window on the screen, the dear share shown.
    void showChartPage()
    {
        _Options->set("offline_mode", "1");
        QuotationSeriesTestData data(*_Database);
        // The test program's database is shared by its tests: the share is written once.
        static const bool written = [&data] {
            const std::string id = data.addInstrument("shrs", DearShare, "FDR");
            for (int i = 0; i < DearBars - 2; ++i)
                data.addBar("shrs", id, weekday(i), 12000 + i, 12100 + i, 11900 + i, 12050 + i,
                            std::to_string(900000 + i * 1000));
            // Five-digit prices and a nine-digit volume, the longest figures of the market (ones the
            // series' single precision holds exactly); the newest close 1 % above the one before.
            data.addBar("shrs", id, weekday(DearBars - 2), 12450, 12550, 12400, 12500, "1000000");
            data.addBar("shrs", id, weekday(DearBars - 1), 12345.5, 12899.5, 12001.5, 12625, "123456784");
            return true;
        }();
        (void)written;
        _Window = chartPageWindow(Screen, {{DearShare, "FDR"}});
        _Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(_Window.get()));
        const QList<QListWidgetItem*> found = _Window->sharesListWidget->findItems(DearShare, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty());
        _Window->sharesListWidget->setCurrentItem(found.first());
        for (int pass = 0; pass < 5; ++pass)
            QApplication::processEvents();
        ASSERT_EQ(chart().getStockName(), DearShare);
    }

    Charts::StockChart& chart() const { return *_Window->shareTaChart; }

    // The canvas pixel of a bar and a price.
    QPoint pixel(double bar, double price) const
    {
        return QPoint(chart().transform(QwtPlot::xBottom, bar), chart().transform(QwtPlot::yRight, price));
    }

    // Where a label marker's text stands on the canvas: right of and below its point, a spacing
    // apart, in the canvas's font.
    QRect textOnCanvas(const QwtPlotMarker& marker) const
    {
        const QPoint at = pixel(marker.xValue(), marker.yValue());
        const QSize size = marker.label().textSize(chart().canvas()->font()).toSize();
        return QRect(at + QPoint(marker.spacing(), marker.spacing()), size);
    }

    std::unique_ptr<PageWindow> _Window;
    QString _PreviousStyle;
    QFont _PreviousFont;
};

// The read-out of the newest bar (the one the page shows before the mouse comes) and of the bar
// under the cursor holds every figure whole, each with its caption on one line, and every line
// inside the canvas; the overlays' values stand under it, not over it.
TEST_P(FontSizeLayout, ChartReadOutKeepsEveryFigureInsideTheCanvas)
{
    // The first exponential average of ten bars alone over the prices, and the read-out shown,
    // whatever an earlier window of this process left in the workspace the page restores.
    const std::shared_ptr<Workspace> workspace = Workspace::instance();
    for (const char* overlay : {"ta_bol", "ta_donchian", "ta_ema2", "ta_ema3", "ta_sma1", "ta_sma2", "ta_sma3",
                                "ta_ama1", "ta_ama2", "ta_ama3"})
        workspace->setOverlayParams(overlay, "20", "0", false);
    workspace->setOverlayParams("ta_ema1", "10", "0", true);
    showChartPage();
    ASSERT_TRUE(_Window->ema1CheckBox->isChecked());
    _Window->ichimokuCheckBox->setChecked(false);
    _Window->informationCheckBox->setChecked(true);
    QApplication::processEvents();
    const QString nbsp(QChar(0x00a0));
    const QStringList figures = {QString::fromStdString(weekday(DearBars - 1)),
                                 "Otwarcie: 12" + nbsp + "345,50",
                                 "Max: 12" + nbsp + "899,50",
                                 "Min: 12" + nbsp + "001,50",
                                 QString::fromUtf8("Zamknięcie: 12") + nbsp + "625,00 (1,00%)",
                                 "Wolumen: 123" + nbsp + "456" + nbsp + "784"};
    const QwtPlotMarker& readOut = *chart().infoMarker();
    const QFontMetrics metrics(chart().canvas()->font());
    const QRect canvas = chart().canvas()->contentsRect();
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const QStringList lines = readOut.label().text().split(QLatin1Char('\n'));
        for (const QString& figure : figures) {
            const bool whole = std::any_of(lines.begin(), lines.end(),
                                           [&figure](const QString& line) { return line.contains(figure); });
            EXPECT_TRUE(whole) << figure.toStdString() << " in " << readOut.label().text().toStdString();
        }
        const QRect text = textOnCanvas(readOut);
        EXPECT_TRUE(canvas.contains(text))
            << "read-out " << text.left() << ".." << text.right() << " of " << canvas.right();
        for (const QString& line : lines)
            EXPECT_LE(text.left() + metrics.horizontalAdvance(line) - 1, canvas.right()) << line.toStdString();
        return text;
    };
    check("newest bar");

    // The cursor on the newest bar, as the mouse puts it, with the first average's value.
    const QwtScaleDiv& prices = chart().axisScaleDiv(QwtPlot::yRight);
    chart().updateCursor(pixel(DearBars - 1, (prices.lowerBound() + prices.upperBound()) / 2));
    const QRect text = check("cursor");
    int shown = 0;
    for (const Charts::StockChart::ValueLabel& value : chart().valueLabels()) {
        if (!value.label->isVisible() || value.label->label().isEmpty())
            continue;
        ++shown;
        const QRect valueText = textOnCanvas(*value.label);
        EXPECT_GE(valueText.top(), text.bottom() + 1) << value.label->label().text().toStdString();
    }
    EXPECT_EQ(shown, 1) << "the first exponential average's value";
    if (GetParam() == 16)
        saveScreenshot(*_Window, "FontSize16-chart");
}

// With the newest bar at the canvas's right edge, a ruler drawn up to it, and one drawn up to the
// top of the price axis, keep both their labels, boxes and all, inside the canvas.
TEST_P(FontSizeLayout, RulerLabelsStayInsideTheChart)
{
    showChartPage();
    // Three months of the share's half year, the newest bar at the canvas's right edge.
    _Window->m3PushButton->setChecked(true);
    _Window->rightMarginPushButton->setChecked(false);
    QApplication::processEvents();
    chart().replot();
    double first = 0;
    double last = 0;
    chart().getVisibleInterval(first, last);
    const QwtInterval axis = chart().axisInterval(QwtPlot::yRight);
    const struct
    {
        const char* name;
        QPointF from;
        QPointF to;
        QPoint edge; // where the second end lies: 1 at the right or top edge, 0 anywhere
    } rulers[] = {
        {"to the newest bar",
         {(first + last) / 2, axis.minValue() + 0.3 * axis.width()},
         {last, axis.minValue() + 0.6 * axis.width()},
         {1, 0}},
        {"to the top",
         {first + 0.6 * (last - first), axis.minValue() + 0.5 * axis.width()},
         {first + 0.7 * (last - first), axis.maxValue()},
         {0, 1}},
    };
    const QRect canvas = chart().canvas()->contentsRect();
    const int pad = 300;
    for (const auto& drawn : rulers) {
        SCOPED_TRACE(drawn.name);
        chart().removeAllUserMarkers();
        chart().setTool(9);
        for (const auto& step :
             {std::make_pair(QEvent::MouseButtonPress, drawn.from), std::make_pair(QEvent::MouseMove, drawn.to),
              std::make_pair(QEvent::MouseButtonRelease, drawn.to)}) {
            QMouseEvent e(step.first, pixel(step.second.x(), step.second.y()), Qt::LeftButton,
                          step.first == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(chart().canvas(), &e);
        }
        chart().setTool(0);
        ASSERT_EQ(chart().userMarkers().size(), 1u);
        auto* ruler = dynamic_cast<Charts::Ruler*>(chart().userMarkers().front());
        ASSERT_NE(ruler, nullptr);
        // Its handles, drawn on its ends while it is selected, are not its labels.
        ruler->setSelected(false);
        const QPoint end = pixel(ruler->getCtrlPoint(2).x(), ruler->getCtrlPoint(2).y());
        if (drawn.edge.x())
            EXPECT_GE(end.x(), canvas.right() - 40) << "near the right edge";
        if (drawn.edge.y())
            EXPECT_LE(end.y(), canvas.top() + 40) << "near the top edge";

        // Drawn on a picture larger than the canvas, without the canvas's clipping: every pixel
        // of it lies inside the canvas's place.
        QImage picture(canvas.size() + QSize(2 * pad, 2 * pad), QImage::Format_RGB32);
        picture.fill(Qt::white);
        {
            QPainter painter(&picture);
            painter.translate(pad - canvas.left(), pad - canvas.top());
            painter.setFont(chart().canvas()->font());
            ruler->draw(&painter, chart().canvasMap(QwtPlot::xBottom), chart().canvasMap(QwtPlot::yRight),
                        QRectF(canvas));
        }
        const QRect inside(pad, pad, canvas.width(), canvas.height());
        int outside = 0;
        int drawnPixels = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) != qRgb(255, 255, 255)) {
                    ++drawnPixels;
                    outside += inside.contains(x, y) ? 0 : 1;
                }
        EXPECT_GT(drawnPixels, 200) << "the line and two labels";
        EXPECT_EQ(outside, 0) << "pixels past the canvas's edges";
        if (GetParam() == 16)
            saveScreenshot(*_Window,
                           QStringLiteral("FontSize16-ruler-") + QString::fromLatin1(drawn.name).replace(' ', '-'));
    }
    chart().removeAllUserMarkers();
}

// The portfolio page of a portfolio with a buy, its figures written, needs no more than the window
// the screen holds, and the window keeps to the screen.
TEST_P(FontSizeLayout, PortfolioPageFitsTheScreen)
{
    for (const std::shared_ptr<ApplicationOptions>& options : {ApplicationOptions::instance(), _Options}) {
        options->set("commission", "0.39");
        options->set("min_commission", "5");
        options->set("tax", "19");
    }
    _Database->query(__LINE__,
                     "INSERT INTO shares( name, ticker ) SELECT 'FONT PORTFEL', 'FPF' "
                     "WHERE NOT EXISTS( SELECT 1 FROM shares WHERE name = 'FONT PORTFEL' );"
                     "INSERT INTO shares_intraday_quotations( idShare, current_price, net_change, "
                     "percentage_change, date, time ) SELECT id, 13301.25, -310.3, -2.35, '2024-03-05', "
                     "'12:00:00' FROM shares WHERE name = 'FONT PORTFEL';");
    const std::string portfolio = _Database->addPortfolio("Portfel emerytalny", "");
    ASSERT_FALSE(portfolio.empty());
    struct Cleanup
    {
        QuotationDataServer& database;
        std::string portfolio;
        ~Cleanup()
        {
            database.removePortfolio(portfolio);
            database.query(__LINE__,
                           "DELETE FROM shares_intraday_quotations WHERE idShare IN "
                           "( SELECT id FROM shares WHERE name = 'FONT PORTFEL' );"
                           "DELETE FROM shares WHERE name = 'FONT PORTFEL';");
            for (int pass = 0; pass < 5; ++pass)
                Vuz::Engine::instance()->processMessages();
        }
    } cleanup{*_Database, portfolio};
    ASSERT_FALSE(
        _Database
            ->addPortfolioOperation(std::make_shared<PortfolioOperation>(
                                        PortfolioOperation::Buy, portfolio, "FONT PORTFEL", "FPF", 12345.5f, 1500, 0.0f,
                                        "", boost::gregorian::from_simple_string("2024-03-01"), "shrs"),
                                    true)
            .empty());

    _Window = std::make_unique<PageWindow>();
    _Window->initialize(_Database, _Options);
    _Window->resize(Screen);
    _Window->optionsTabWidget->setCurrentWidget(_Window->optionsPortfolioTab);
    _Window->show();
    for (int pass = 0; pass < 5; ++pass)
        Vuz::Engine::instance()->processMessages();
    QComboBox& portfolios = *_Window->portfolioListComboBox;
    portfolios.setCurrentIndex(portfolios.findData(QString::fromStdString(portfolio)));
    for (int pass = 0; pass < 10; ++pass)
        QApplication::processEvents();

    PortfolioTab& page = *_Window->optionsPortfolioTab;
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_LE(page.minimumSizeHint().width(), page.width()) << "the page needs more than it has";
        EXPECT_LE(_Window->minimumSizeHint().width(), Screen.width());
        EXPECT_LE(_Window->width(), Screen.width());
        EXPECT_LE(page.mapTo(_Window.get(), QPoint(page.width(), 0)).x(), _Window->width());
        // The sub-pages end inside the page, or the page scrolls to their end.
        QWidget& pages = *_Window->defaultPortfolioSummaryTabWidget;
        const int beyond = pages.mapTo(&page, QPoint(pages.width(), 0)).x() - page.width();
        if (beyond > 0) {
            QAbstractScrollArea* scrolled = nullptr;
            for (QWidget* up = pages.parentWidget(); up && up != &page && !scrolled; up = up->parentWidget())
                scrolled = qobject_cast<QAbstractScrollArea*>(up);
            ASSERT_NE(scrolled, nullptr) << "the sub-pages reach " << beyond << " pixels past the page";
            EXPECT_TRUE(scrolled->horizontalScrollBar()->isVisible());
            EXPECT_GE(scrolled->horizontalScrollBar()->maximum(), beyond);
        }
    };
    check("results");
    if (GetParam() == 16)
        saveScreenshot(*_Window, "FontSize16-portfolio");

    // The worth chart drawn, then the portfolio changed: the charts' page tells that the chart may
    // be out of date, beside its buttons.
    _Window->defaultPortfolioSummaryTabWidget->setCurrentWidget(_Window->portfolioChartsTab);
    _Window->refreshPortfolioChartPushButton->click();
    ASSERT_FALSE(
        _Database
            ->addPortfolioOperation(std::make_shared<PortfolioOperation>(
                                        PortfolioOperation::Buy, portfolio, "FONT PORTFEL", "FPF", 12000.0f, 100, 0.0f,
                                        "", boost::gregorian::from_simple_string("2024-03-04"), "shrs"),
                                    true)
            .empty());
    for (int pass = 0; pass < 5; ++pass)
        Vuz::Engine::instance()->processMessages();
    for (int pass = 0; pass < 10; ++pass)
        QApplication::processEvents();
    ASSERT_TRUE(_Window->updatePortfolioChartLabel->isVisible());
    check("charts");
    if (GetParam() == 16)
        saveScreenshot(*_Window, "FontSize16-portfolio-charts");
}

INSTANTIATE_TEST_SUITE_P(SettingsSizes, FontSizeLayout, ::testing::Range(11, 17),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "px"; });

// The broker import asks which share an imported name stands for, both names in a 14-point bold
// font: the accents over "Ż" and "Ó" and the ogonek under "Ą" are drawn whole.
class RenameDialogAccents : public MainWindowFixture
{};

TEST_F(RenameDialogAccents, NamesKeepTheirAccents)
{
    const QFont previous = QApplication::font();
    const QString family = installProgramFontFamily();
    ASSERT_FALSE(family.isEmpty()) << "the Tahoma-compatible font of fonts-wine is not installed";
    for (int size : {11, 16}) {
        SCOPED_TRACE(size);
        QFont font(family);
        font.setPixelSize(size);
        QApplication::setFont(font);
        ImportPortfolioRenameDialog dialog;
        dialog.setOldName("ŻYWIEC ZDRÓJ");
        dialog.newStockNameLabel->setText(QString::fromUtf8("ŁĄCZNOŚĆ"));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        for (QLabel* label : {dialog.oldStockNameLabel, dialog.newStockNameLabel}) {
            SCOPED_TRACE(label->text().toStdString());
            const QColor text = label->palette().color(QPalette::WindowText);
            const QColor background = label->palette().color(QPalette::Window);
            const QImage image = label->grab().toImage();
            const int drawn = textInkIn(image, image.rect(), text, background).textRows;
            EXPECT_EQ(drawn, unclippedTextRows(label->font(), label->text(), text, background));
            const QRect ink = QFontMetrics(label->font()).boundingRect(label->text());
            EXPECT_GE(label->height(), ink.height()) << "the label is lower than the name's ink";
        }
        if (size == 16)
            saveScreenshot(dialog, "FontSize16-rename-dialog");
    }
    QApplication::setFont(previous);
}

} // namespace
