// The technical-analysis charts saved as a picture: the dialog's form, the bands of the picture,
// the refused sizes, the file names and formats and the preview window.

#include "../support/FormCheck.h"
#include "../support/ProgramFontScreenshot.h"

#include "../charts/ChartDatabase.h"
#include "../charts/ChartPainting.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"
#include "model/Information.h"
#include "model/InformationSet.h"
#include "model/Stock.h"
#include "model/gui/QwtQuotationDataRangeWrapper.h"
#include "utilities/ApplicationOptions.h"
#include "view/charts/ChartCursorWiring.h"
#include "view/charts/ChartParts.h"
#include "view/charts/IndicatorChart.h"
#include "view/charts/InformationItem.h"
#include "view/charts/PlotPicker.h"
#include "view/charts/StockChart.h"
#include "view/charts/TimeAxisAlignment.h"
#include "view/charts/VolumeChart.h"
#include "view/dialogs/ExportChartToImageDialog.h"
#include "view/dialogs/FileChoice.h"

#include <qwt_picker.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_div.h>

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QScreen>
#include <QVBoxLayout>

#include <qwt_text.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Testing;
using namespace Dazorez::Testing::FormValues;

namespace {

const char* const Png = "Portable Network Graphics (*.png)";
const char* const Jpg = "Joint Photographic Experts Group (*.jpg)";

class ExportChartToImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_Dir.isValid());
        // The charts read their settings from the program's database.
        test::chartDatabase();
        _PriceChart = std::make_unique<Charts::StockChart>();
        _VolumeChart = std::make_unique<Charts::VolumeChart>();
        _IndicatorChart = std::make_unique<Charts::IndicatorChart>();
        _PriceChart->resize(600, 200);
        _VolumeChart->resize(600, 100);
        _IndicatorChart->resize(600, 100);
        ExportChartToImageDialog::setChartSource([this](const ExportChartToImageDialog& dialog) {
            ChartPictureCharts charts;
            charts.price = _PriceChart.get();
            if (dialog.volumeCheckBox->isChecked())
                charts.volume = _VolumeChart.get();
            if (dialog.indicatorCheckBox->isChecked())
                charts.indicators.push_back(_IndicatorChart.get());
            return charts;
        });
    }
    void TearDown() override
    {
        ExportChartToImageDialog::setChartSource({});
        setFileChooser({});
    }
    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> texts;
        for (const SystemMessageBoxContent& box : (*_Boxes).boxes())
            texts.push_back(box.title + ": " + box.text);
        return texts;
    }
    static bool rowWhite(const QImage& image, int y, int from, int to)
    {
        for (int x = from; x <= to; ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
        return true;
    }
    static bool bandDrawn(const QImage& image, int top, int bottom)
    {
        for (int y = top; y <= bottom; ++y)
            if (!rowWhite(image, y, 0, image.width() - 1))
                return true;
        return false;
    }

    TempDir _Dir;
    ScopedMessageBoxRecorder _Boxes;
    std::unique_ptr<Charts::StockChart> _PriceChart;
    std::unique_ptr<Charts::VolumeChart> _VolumeChart;
    std::unique_ptr<Charts::IndicatorChart> _IndicatorChart;

};

TEST_F(ExportChartToImageTest, FormStartsAtTheDefaultPreset)
{
    ExportChartToImageDialog dialog(nullptr);
    checkForm(dialog, {
        {"ExportChartToImageDialog", "Dazorez::ExportChartToImageDialog", "",
         {{"windowTitle", "Eksportuj wykres do pliku"}, {"minimumSize", size(348, 131)}, {"maximumSize", size(348, 231)}}},
        {"resolutionComboBox", "QComboBox", "ExportChartToImageDialog",
         {{"items", QString::fromUtf8("(Podaj własną)|1024x600|1024x768|1280x800|1280x1024|1360x768|1366x768|1440x900|"
                                      "1600x900|1680x1050|1920x1080")},
          {"currentIndex", 2}}},
        {"userResolutionWidget", "QWidget", "ExportChartToImageDialog", {{"visibleTo", false}}},
        {"widthLineEdit", "QLineEdit", "userResolutionWidget", {{"text", "1024"}}},
        {"heightLineEdit", "QLineEdit", "userResolutionWidget", {{"text", "768"}}},
        {"plotCheckBox", "QCheckBox", "widget", {{"text", "Wykres"}, {"checked", true}, {"enabled", false}}},
        {"volumeCheckBox", "QCheckBox", "widget", {{"text", "Wolumen"}, {"checked", true}}},
        {"indicatorCheckBox", "QCheckBox", "widget", {{"text", QString::fromUtf8("Wskaźnik")}, {"checked", true}}},
        {"previewPushButton", "QPushButton", "ExportChartToImageDialog", {{"text", QString::fromUtf8("Podgląd")}}},
        {"exportPushButton", "QPushButton", "ExportChartToImageDialog", {{"text", "Eksportuj"}}},
        {"cancelPushButton", "QPushButton", "ExportChartToImageDialog", {{"text", "Anuluj"}}},
    });
    EXPECT_EQ(164, dialog.height());
    saveScreenshotInProgramFont(dialog, "ExportChartToImageDialog");
    dialog.resolutionComboBox->setCurrentIndex(0);
    EXPECT_FALSE(dialog.userResolutionWidget->isHidden());
    dialog.resolutionComboBox->setCurrentIndex(5);
    EXPECT_TRUE(dialog.userResolutionWidget->isHidden());
    EXPECT_EQ(1360, dialog.pictureWidth());
    EXPECT_EQ(768, dialog.pictureHeight());
}

// Heights 200, 100, 100 on a 640 x 480 picture: p = 480 - 9 - 20 = 451; bands of 225, 112 and 112
// rows at 0, 228 and 343, 3-row gaps after each, the caption from row 461.
TEST_F(ExportChartToImageTest, BandsFollowTheChartHeights)
{
    QPixmap pixmap;
    ChartPictureCharts charts{_PriceChart.get(), _VolumeChart.get(), {_IndicatorChart.get()}};
    ASSERT_TRUE(ExportChartToImageDialog::composePicture(charts, 640, 480, pixmap));
    const QImage image = pixmap.toImage();
    ASSERT_EQ(QSize(640, 480), image.size());
    for (int y : {225, 226, 227, 340, 341, 342, 455, 456, 457, 458, 459, 460})
        EXPECT_TRUE(rowWhite(image, y, 0, 639)) << "gap row " << y;
    for (int y = 0; y < 480; ++y) {
        EXPECT_TRUE(rowWhite(image, y, 0, 2)) << "left margin, row " << y;
        ASSERT_TRUE(image.pixel(639, y) == qRgb(255, 255, 255) && image.pixel(638, y) == qRgb(255, 255, 255))
            << "right margin, row " << y;
    }
    EXPECT_TRUE(bandDrawn(image, 0, 224));
    EXPECT_TRUE(bandDrawn(image, 228, 339));
    EXPECT_TRUE(bandDrawn(image, 343, 454));
    EXPECT_TRUE(bandDrawn(image, 461, 479)) << "caption";
    // The caption ends 5 pixels before the right border (the glyph's own bearing may leave a pixel).
    int rightmost = -1;
    for (int y = 461; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                rightmost = std::max(rightmost, x);
    EXPECT_LE(rightmost, 640 - 6);
    EXPECT_GE(rightmost, 640 - 9);
    EXPECT_TRUE(_PriceChart->title().text().isEmpty());
    EXPECT_TRUE(_IndicatorChart->title().text().isEmpty());
}

// The colour most pixels of the rectangle have.
QRgb commonestColour(const QImage& image, const QRect& area)
{
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

// The page shades every other indicator pane light grey on the screen; the picture shows each
// pane on the white of a pane the page leaves white. Bands as above: the two indicator panes at
// rows 228 and 343, 112 rows each.
TEST_F(ExportChartToImageTest, ThePictureShowsEveryPaneOnWhiteWhateverThePageShadesIt)
{
    auto shadedChart = std::make_unique<Charts::IndicatorChart>();
    auto plainChart = std::make_unique<Charts::IndicatorChart>();
    Charts::IndicatorChart* shaded = shadedChart.get();
    Charts::IndicatorChart* plain = plainChart.get();
    shaded->setStyleSheet("background-color:#efefef;");
    plain->setStyleSheet("background-color:#ffffff;");
    for (Charts::IndicatorChart* chart : {shaded, plain}) {
        chart->resize(600, 100);
        chart->show();
    }
    QApplication::processEvents();
    ASSERT_EQ(100, shaded->height());
    ASSERT_EQ(100, plain->height());
    const QRect canvasArea(5, 5, 300, 50);
    ASSERT_EQ(qRgb(0xef, 0xef, 0xef), commonestColour(shaded->canvas()->grab().toImage(), canvasArea));
    ASSERT_EQ(qRgb(255, 255, 255), commonestColour(plain->canvas()->grab().toImage(), canvasArea));

    for (const bool shadedFirst : {true, false}) {
        QPixmap pixmap;
        const std::vector<Charts::IndicatorChart*> panes = shadedFirst
            ? std::vector<Charts::IndicatorChart*>{shaded, plain}
            : std::vector<Charts::IndicatorChart*>{plain, shaded};
        ASSERT_TRUE(ExportChartToImageDialog::composePicture({_PriceChart.get(), nullptr, panes}, 640, 480, pixmap));
        const QImage image = pixmap.toImage();
        const QRgb first = commonestColour(image, QRect(10, 228 + 10, 300, 50));
        const QRgb second = commonestColour(image, QRect(10, 343 + 10, 300, 50));
        const QRgb shadedBand = shadedFirst ? first : second;
        const QRgb plainBand = shadedFirst ? second : first;
        EXPECT_EQ(plainBand, shadedBand) << "shaded pane first: " << shadedFirst;
        EXPECT_EQ(qRgb(255, 255, 255), plainBand) << "shaded pane first: " << shadedFirst;
    }
    // The page's shading is left as it was.
    EXPECT_EQ(qRgb(0xef, 0xef, 0xef), commonestColour(shaded->canvas()->grab().toImage(), canvasArea));
}

TEST_F(ExportChartToImageTest, ZeroHeightChartsGiveNothing)
{
    _PriceChart->resize(600, 0);
    QPixmap pixmap;
    EXPECT_FALSE(ExportChartToImageDialog::composePicture({_PriceChart.get(), nullptr, {}}, 640, 480, pixmap));
    EXPECT_EQ(std::vector<std::string>({"Dazorez: Nie wybrano żadnego elementu do eksportu."}), boxTexts());
}

TEST_F(ExportChartToImageTest, SizesOutsideTheBoundsAreRefusedWithTheActionsText)
{
    struct Case {
        const char* width;
        const char* height;
        bool preview;
        const char* box;
    };
    const Case cases[] = {
        {"", "768", false, "Dazorez: Niepoprawna szerokość. Szerokość musi być w przedziale od 320 do 2048 pikseli."},
        {"abc", "768", true, "Dazorez: Niepoprawna szerokość. Szerokość musi być w przedziale od 320 do 1280 pikseli."},
        {"319", "768", false, "Dazorez: Niepoprawna szerokość. Szerokość musi być w przedziale od 320 do 2048 pikseli."},
        {"2049", "768", false, "Dazorez: Niepoprawna szerokość. Szerokość musi być w przedziale od 320 do 2048 pikseli."},
        {"640", "0", false, "Dazorez: Niepoprawna wysokość. Wysokość musi być w przedziale od 240 do 2048 pikseli."},
        {"640", "239", true, "Dazorez: Niepoprawna wysokość. Wysokość musi być w przedziale od 240 do 1024 pikseli."},
        {"640", "2049", true, "Dazorez: Niepoprawna wysokość. Wysokość musi być w przedziale od 240 do 1024 pikseli."},
    };
    ExportChartToImageDialog dialog(nullptr);
    dialog.resolutionComboBox->setCurrentIndex(0);
    bool asked = false;
    setFileChooser([&asked](QWidget*, const FileRequest&) {
        asked = true;
        return FileChoice();
    });
    for (const Case& c : cases) {
        (*_Boxes).clear();
        dialog.widthLineEdit->setText(c.width);
        dialog.heightLineEdit->setText(c.height);
        if (c.preview)
            dialog.previewPushButton->click();
        else
            dialog.exportPushButton->click();
        EXPECT_EQ(std::vector<std::string>({c.box}), boxTexts()) << c.width << "x" << c.height;
    }
    EXPECT_FALSE(asked);
    EXPECT_TRUE(dialog.findChildren<QDialog*>("chartPreviewDialog").isEmpty());
}

TEST_F(ExportChartToImageTest, SavedFileGetsTheFiltersExtensionAndTheSizeAsked)
{
    struct Case {
        const char* chosen;
        const char* filter;
        const char* written;
        const char* format;
    };
    const Case cases[] = {
        {"chart", Jpg, "chart.jpg", "jpeg"},
        {"chart.PNG", Png, "chart.PNG", "png"},
        {"chart.png", Jpg, "chart.png.jpg", "jpeg"},
        {"wykres", Png, "wykres.png", "png"},
    };
    for (const Case& c : cases) {
        ExportChartToImageDialog dialog(nullptr);
        dialog.resolutionComboBox->setCurrentIndex(0);
        dialog.widthLineEdit->setText("800");
        dialog.heightLineEdit->setText("600");
        const QString base = QString::fromStdString(_Dir.path()) + "/";
        std::vector<FileRequest> requests;
        setFileChooser([&](QWidget*, const FileRequest& request) {
            requests.push_back(request);
            return FileChoice{base + c.chosen, c.filter};
        });
        (*_Boxes).clear();
        dialog.exportPushButton->click();
        ASSERT_EQ(1u, requests.size());
        EXPECT_EQ(QStringList({Png, Jpg}), requests[0].nameFilters);
        QImageReader reader(base + c.written);
        EXPECT_EQ(c.format, reader.format().toStdString()) << c.written;
        EXPECT_EQ(QSize(800, 600), reader.size()) << c.written;
        EXPECT_EQ(std::vector<std::string>({"Dazorez: Eksport zakończył się powodzeniem."}), boxTexts());
        QFile::remove(base + c.written);
    }
}

// What the user sees of a chart's cursor: the line's place and whether it shows, the read-outs
// along the canvas, the picker and the mouse pointer's shape.
struct CursorLook
{
    bool visible;
    QPointF value;
    std::vector<bool> labels;
    bool picker;
    Qt::CursorShape pointer;
    qint64 pointerPicture;

    bool operator==(const CursorLook& o) const
    {
        return visible == o.visible && value == o.value && labels == o.labels && picker == o.picker
               && pointer == o.pointer && pointerPicture == o.pointerPicture;
    }
};

void PrintTo(const CursorLook& look, std::ostream* out)
{
    *out << (look.visible ? "shown" : "hidden") << " at (" << look.value.x() << ", " << look.value.y() << "), labels";
    for (bool label : look.labels)
        *out << (label ? " shown" : " hidden");
    *out << ", picker " << (look.picker ? "on" : "off") << ", pointer " << look.pointer << "/" << look.pointerPicture;
}

CursorLook lookOf(const QwtPlot& chart, const QwtPlotMarker* cursor, std::vector<const QwtPlotMarker*> labels,
                  const QwtPicker* picker)
{
    std::vector<bool> shown;
    for (const QwtPlotMarker* label : labels)
        shown.push_back(label->isVisible());
    const QCursor pointer = chart.canvas()->cursor();
    return {cursor->isVisible(), cursor->value(), shown, picker->isEnabled(), pointer.shape(), pointer.pixmap().cacheKey()};
}

CursorLook lookOf(const Charts::StockChart& chart)
{
    std::vector<const QwtPlotMarker*> labels{chart.infoMarker()};
    for (const Charts::StockChart::ValueLabel& entry : chart.valueLabels())
        labels.push_back(entry.label.get());
    return lookOf(chart, chart.cursorMarker(), labels, chart.picker());
}

CursorLook lookOf(const Charts::VolumeChart& chart)
{
    return lookOf(chart, chart.cursorMarker(), {chart.volumeLabel(), chart.smaLabel()}, chart.picker());
}

CursorLook lookOf(const Charts::IndicatorChart& chart)
{
    return lookOf(chart, chart.cursorMarker(),
                  {chart.indicatorLabel(), chart.signalLabel(), chart.signal2Label(), chart.histogramLabel()},
                  chart.picker());
}

// The picture hides every cursor while it renders; afterwards each chart shows its cursor as the
// user left it: on its bar where it was shown, hidden where the mouse had left the chart or a
// drawing tool was in hand.
TEST_F(ExportChartToImageTest, EveryChartsCursorIsAsBeforeAfterTheExport)
{
    ScopedCurrentDir images(std::string(DZ_TEST_SOURCE_DIR) + "/../resources");
    // A drawing tool in hand hides the price chart's cursor line where it stands (the option's
    // default, which another test may have changed).
    ApplicationOptions::instance()->set(Option::TaHideCursorWhileEditing, 1);
    _PriceChart->mouseMoved(30, 0);
    _PriceChart->updateToolCursor(true);
    // The mouse left the volume chart.
    _VolumeChart->mouseMoved(30, 0);
    _VolumeChart->hideCursor();
    // The indicator chart shows its cursor on bar 12.
    _IndicatorChart->mouseMoved(12, 0);

    const CursorLook price = lookOf(*_PriceChart);
    const CursorLook volume = lookOf(*_VolumeChart);
    const CursorLook indicator = lookOf(*_IndicatorChart);
    ASSERT_FALSE(price.visible);
    ASSERT_EQ(30.0, price.value.x());
    ASSERT_FALSE(volume.visible);
    ASSERT_FALSE(volume.picker);
    ASSERT_TRUE(indicator.visible);
    ASSERT_EQ(12.0, indicator.value.x());

    ExportChartToImageDialog dialog(nullptr);
    const QString path = QString::fromStdString(_Dir.path()) + "/kursor";
    setFileChooser([&](QWidget*, const FileRequest&) { return FileChoice{path, Png}; });
    dialog.exportPushButton->click();
    ASSERT_TRUE(QFile::exists(path + ".png"));

    EXPECT_EQ(price, lookOf(*_PriceChart));
    EXPECT_EQ(volume, lookOf(*_VolumeChart));
    EXPECT_EQ(indicator, lookOf(*_IndicatorChart));
    EXPECT_TRUE(_PriceChart->title().text().isEmpty());
    EXPECT_TRUE(_IndicatorChart->title().text().isEmpty());
}

TEST_F(ExportChartToImageTest, PreviewIsExactlyThePictureSizeAndCentred)
{
    ExportChartToImageDialog dialog(nullptr);
    dialog.previewPushButton->click();
    const QList<QDialog*> previews = dialog.findChildren<QDialog*>("chartPreviewDialog");
    ASSERT_EQ(1, previews.size());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(QRect((screen.width() - 1024) / 2, (screen.height() - 768) / 2, 1024, 768), previews[0]->geometry());
    EXPECT_EQ(QSize(1024, 768), previews[0]->maximumSize());
    EXPECT_TRUE(previews[0]->isModal());
    previews[0]->close();
    EXPECT_TRUE(_PriceChart->title().text().isEmpty());
}

// A price chart that shows the news of a stock of the test's own.
class NewsChart : public Charts::StockChart
{
public:
    void showNewsOf(const std::shared_ptr<Stock>& stock)
    {
        _InformationItem->setData(Charts::QwtQuotationDataRangeWrapper(_QuotationData), stock);
        setXAxisRange(_XAxisRange, false);
    }
};

// The picture is drawn from the charts as they are and leaves them so: the live charts, drawn
// again afterwards, are the same pixel for pixel, news icons and axes included, and the title's
// accents stand whole inside the picture.
TEST_F(ExportChartToImageTest, TheLiveChartsLookTheSameAfterAPicture)
{
    ScopedCurrentDir images(std::string(DZ_TEST_SOURCE_DIR) + "/../resources");
    const std::string name = "GÓRNIK OBRAZ";
    std::string id = test::chartDatabase().getInstrumentId(name, "GOB", "shrs", true);
    std::vector<std::string> dates;
    QDate day(2016, 2, 1);
    for (int i = 0; i < 120; ++i, day = day.addDays(1)) {
        while (day.dayOfWeek() > 5)
            day = day.addDays(1);
        dates.push_back(day.toString("yyyy-MM-dd").toStdString());
    }
    if (id.empty()) {
        id = test::chartQuotations().addInstrument("shrs", name, "GOB");
        test::chartDatabase().beginTransaction();
        for (int i = 0; i < 120; ++i) {
            const double close = 20 + 4 * std::sin(i / 7.0) + ((i * 5) % 7 - 3) * 0.2;
            test::chartQuotations().addBar("shrs", id, dates[i], close - 0.3, close + 0.6, close - 0.7, close,
                                           std::to_string(400000 + (i * 7919) % 300000));
        }
        test::chartDatabase().endTransaction();
    }
    auto stock = std::make_shared<Stock>(id, name, "GOB", "shrs");
    stock->setData();
    int newsId = 1;
    for (int bar : {40, 40, 75, 101})
        stock->getInformationSet()->addInformation(
            std::make_shared<Information>(stock, newsId++, "ESPI", "", "Raport", dates[bar] + " 10:00:00"), false);

    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* prices = new NewsChart;
    auto* volumes = new Charts::VolumeChart;
    auto* macd = new Charts::IndicatorChart;
    auto* rsi = new Charts::IndicatorChart;
    layout->addWidget(prices, 4);
    layout->addWidget(volumes, 1);
    layout->addWidget(macd, 1);
    layout->addWidget(rsi, 1);
    macd->setIndicator("MACD");
    rsi->setIndicator("RSI");
    // The page shades the first further indicator pane.
    rsi->setStyleSheet("background-color:#efefef;");
    Charts::wireChartCursors(*prices, *volumes, {macd, rsi});
    new Charts::TimeAxisAlignment({prices, volumes, macd, rsi});
    page.resize(900, 700);
    page.show();
    QApplication::processEvents();
    prices->setPlotType(1);
    prices->setShareData(name, "GOB");
    volumes->setShareData(name, "GOB");
    macd->setShareData(name, "GOB");
    rsi->setShareData(name, "GOB");
    prices->setInformationVisible(true);
    prices->showNewsOf(stock);
    test::showPriceRange(*prices, *volumes, {macd, rsi}, 90);
    const std::vector<QwtPlot*> charts{prices, volumes, macd, rsi};
    for (QwtPlot* chart : charts)
        chart->replot();
    QApplication::processEvents();
    const QwtScaleDiv& values = prices->axisScaleDiv(QwtPlot::yRight);
    prices->updateCursor(prices->picker()->transform(QPointF(80, (values.lowerBound() + values.upperBound()) / 2)));
    QApplication::processEvents();

    // Every chart drawn anew, as the next mouse move draws it.
    auto looks = [&] {
        QApplication::processEvents();
        for (QwtPlot* chart : charts)
            chart->replot();
        QApplication::processEvents();
        std::vector<QImage> shots;
        for (QwtPlot* chart : charts)
            shots.push_back(chart->grab().toImage());
        return shots;
    };
    std::vector<QRect> canvases;
    for (QwtPlot* chart : charts)
        canvases.push_back(chart->canvas()->geometry());
    const std::vector<QImage> before = looks();

    ExportChartToImageDialog::setChartSource([&](const ExportChartToImageDialog&) {
        return ChartPictureCharts{prices, volumes, {macd, rsi}};
    });
    QPixmap picture;
    for (const QSize size : {QSize(1280, 800), QSize(640, 480)}) {
        ASSERT_TRUE(ExportChartToImageDialog::composePicture({prices, volumes, {macd, rsi}}, size.width(),
                                                             size.height(), picture));
        if (size.width() == 1280)
            picture.save(QString(DZ_TEST_BINARY_DIR) + "/chart-picture-with-shaded-pane.png");
        QApplication::processEvents();
    }
    ExportChartToImageDialog dialog(nullptr);
    const QString path = QString::fromStdString(_Dir.path()) + "/gornik";
    setFileChooser([&](QWidget*, const FileRequest&) { return FileChoice{path, Png}; });
    dialog.exportPushButton->click();
    ASSERT_TRUE(QFile::exists(path + ".png"));
    QApplication::processEvents();

    const std::vector<QImage> after = looks();
    for (std::size_t i = 0; i < charts.size(); ++i) {
        EXPECT_EQ(canvases[i], charts[i]->canvas()->geometry()) << "chart " << i;
        ASSERT_EQ(before[i].size(), after[i].size()) << "chart " << i;
        int differing = 0;
        for (int y = 0; y < before[i].height(); ++y)
            for (int x = 0; x < before[i].width(); ++x)
                if (before[i].pixel(x, y) != after[i].pixel(x, y))
                    ++differing;
        EXPECT_EQ(0, differing) << "pixels of chart " << i << " changed by the picture";
    }
    EXPECT_TRUE(prices->title().text().isEmpty());

    // The title stands below the picture's top edge: its first two rows are white, and it is drawn.
    const QImage saved(path + ".png");
    ASSERT_EQ(QSize(1024, 768), saved.size());
    EXPECT_TRUE(rowWhite(saved, 0, 0, 1023));
    EXPECT_TRUE(rowWhite(saved, 1, 0, 1023));
    EXPECT_TRUE(bandDrawn(saved, 2, 20));
}

} // namespace
