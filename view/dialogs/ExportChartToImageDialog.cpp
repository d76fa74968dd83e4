#include "view/dialogs/ExportChartToImageDialog.h"

#include "platform/gui/ProgramStyle.h"
#include "view/MainWindow.h"
#include "view/charts/IndicatorChart.h"
#include "view/charts/StockChart.h"
#include "view/charts/VolumeChart.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/dialogs/FileChoice.h"
#include "platform/SystemMessageBox.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopWidget>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <qwt_picker.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_renderer.h>
#include <qwt_text.h>
#include <qwt_text_label.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace Dazorez {

namespace {

const char* const PngFilter = "Portable Network Graphics (*.png)";
const char* const JpgFilter = "Joint Photographic Experts Group (*.jpg)";
const char* const Caption = "Wykres został stworzony za pomocą programu Dazorez (www.dazorez.pl)";

// Every preset lies inside these bounds; a size outside them is refused like one that is not a number.
constexpr int MinWidth = 320;
constexpr int MinHeight = 240;
constexpr int MaxSide = 2048;

std::function<ChartPictureCharts(const ExportChartToImageDialog&)>& chartSource()
{
    static std::function<ChartPictureCharts(const ExportChartToImageDialog&)> source;
    return source;
}

// The chart drawn into its band of the picture: the title, when there is one, on a strip of its
// own at the top (with room above the capitals' accents), the plot below. The chart's own title
// stays as it is: a title set on the chart would lay the live chart out again around it.
void renderInto(QwtPlot& plot, const QwtText& title, const QFont& titleFont, QPainter& painter, int width, int top,
                int band)
{
    QRectF plotRect(3, top, width - 6, band);
    if (!title.isEmpty()) {
        const QFontMetrics metrics(titleFont);
        const int rise = accentOverhang(titleFont);
        const int strip = std::min(band, rise + metrics.height() + 4);
        painter.save();
        painter.setFont(titleFont);
        painter.setPen(title.color().isValid() ? title.color() : plot.titleLabel()->palette().color(QPalette::Text));
        const int flags = title.renderFlags() & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter);
        painter.drawText(QRectF(plotRect.left(), top + rise + 2, plotRect.width(), metrics.height()),
                         (flags ? flags : Qt::AlignHCenter) | Qt::AlignTop | Qt::TextSingleLine, title.text());
        painter.restore();
        plotRect.setTop(top + strip);
    }
    // The renderer puts the canvas margins back all alike, at the last axis's: each gets its own
    // back here, and the live chart its layout, which the renderer leaves worked out for the picture.
    int margins[QwtPlot::axisCnt];
    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis)
        margins[axis] = plot.plotLayout()->canvasMargin(axis);
    // Every pane on the picture's white: the shade the page gives every other indicator pane on the
    // screen belongs to the window, not to the chart.
    QwtPlotRenderer renderer;
    renderer.setDiscardFlags(QwtPlotRenderer::DiscardBackground | QwtPlotRenderer::DiscardCanvasBackground
                             | QwtPlotRenderer::DiscardLegend | QwtPlotRenderer::DiscardCanvasFrame
                             | QwtPlotRenderer::DiscardTitle);
    renderer.render(&plot, &painter, plotRect);
    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis)
        plot.plotLayout()->setCanvasMargin(margins[axis], axis);
    plot.updateLayout();
}

// A chart's cursor as the user left it: the cursor line, the read-outs and the labels along the
// canvas (their places and whether they show), the pickers and the mouse pointer over the canvas.
// hideCursor() moves the line off the canvas and showCursor() shows everything, so rendering alone
// would show a cursor the user had hidden (the mouse elsewhere, a drawing tool in hand) and lose
// its bar; this puts each piece back as it was.
class ChartCursorKeeper
{
public:
    explicit ChartCursorKeeper(QwtPlot& plot) : _Plot(plot), _Pointer(plot.canvas()->cursor())
    {
        for (QwtPlotItem* item : plot.itemList(QwtPlotItem::Rtti_PlotMarker)) {
            auto* marker = static_cast<QwtPlotMarker*>(item);
            _Markers.push_back({marker, marker->isVisible(), marker->value()});
        }
        for (QwtPicker* picker : plot.canvas()->findChildren<QwtPicker*>())
            _Pickers.push_back({picker, picker->isEnabled()});
    }
    ~ChartCursorKeeper()
    {
        for (const MarkerState& state : _Markers) {
            if (state.marker->value() != state.value)
                state.marker->setValue(state.value);
            state.marker->setVisible(state.visible);
        }
        for (const PickerState& state : _Pickers)
            state.picker->setEnabled(state.enabled);
        _Plot.canvas()->setCursor(_Pointer);
    }
    ChartCursorKeeper(const ChartCursorKeeper&) = delete;
    ChartCursorKeeper& operator=(const ChartCursorKeeper&) = delete;

private:
    struct MarkerState
    {
        QwtPlotMarker* marker;
        bool visible;
        QPointF value;
    };
    struct PickerState
    {
        QwtPicker* picker;
        bool enabled;
    };
    QwtPlot& _Plot;
    QCursor _Pointer;
    std::vector<MarkerState> _Markers;
    std::vector<PickerState> _Pickers;
};

int presetPart(const QString& item, bool width)
{
    const int cross = item.indexOf('x');
    if (cross < 0)
        return 0;
    bool ok = false;
    const int value = (width ? item.left(cross) : item.mid(cross + 1)).toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

ExportChartToImageDialog::ExportChartToImageDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(348, 164);
    connect(exportPushButton, &QPushButton::clicked, this, &ExportChartToImageDialog::exportChart);
    connect(previewPushButton, &QPushButton::clicked, this, &ExportChartToImageDialog::previewChart);
    connect(cancelPushButton, &QPushButton::clicked, this, &QDialog::close);
    connect(resolutionComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ExportChartToImageDialog::resolutionSelected);
    resolutionComboBox->setCurrentIndex(2);
    resolutionSelected(2);
    widthLineEdit->setText("1024");
    heightLineEdit->setText("768");
    plotCheckBox->setChecked(true);
    volumeCheckBox->setChecked(true);
    indicatorCheckBox->setChecked(true);
    plotCheckBox->setEnabled(false);
}

ExportChartToImageDialog::~ExportChartToImageDialog() = default;

void ExportChartToImageDialog::setChartSource(std::function<ChartPictureCharts(const ExportChartToImageDialog&)> source)
{
    chartSource() = std::move(source);
}

void ExportChartToImageDialog::resolutionSelected(int index)
{
    userResolutionWidget->setVisible(index == 0);
}

int ExportChartToImageDialog::pictureWidth() const
{
    if (resolutionComboBox->currentIndex() == 0) {
        bool ok = false;
        const int value = widthLineEdit->text().toInt(&ok, 10);
        return ok ? value : 0;
    }
    return presetPart(resolutionComboBox->currentText(), true);
}

int ExportChartToImageDialog::pictureHeight() const
{
    if (resolutionComboBox->currentIndex() == 0) {
        bool ok = false;
        const int value = heightLineEdit->text().toInt(&ok, 10);
        return ok ? value : 0;
    }
    return presetPart(resolutionComboBox->currentText(), false);
}

ChartPictureCharts ExportChartToImageDialog::includedCharts() const
{
    if (chartSource())
        return chartSource()(*this);
    ChartPictureCharts charts;
    const std::shared_ptr<MainWindow> window = MainWindow::instance();
    charts.price = window->shareTaChart;
    if (volumeCheckBox->isChecked())
        charts.volume = window->shareVolumeChart;
    if (indicatorCheckBox->isChecked()) {
        charts.indicators.push_back(window->shareIndicatorsChart1);
        const std::pair<QWidget*, Charts::IndicatorChart*> further[] = {
            {window->indicator2ChartWidget, window->shareIndicatorsChart2},
            {window->indicator3ChartWidget, window->shareIndicatorsChart3},
            {window->indicator4ChartWidget, window->shareIndicatorsChart4},
            {window->indicator5ChartWidget, window->shareIndicatorsChart5},
            {window->indicator6ChartWidget, window->shareIndicatorsChart6},
        };
        for (const auto& slot : further)
            if (slot.first->isVisible())
                charts.indicators.push_back(slot.second);
    }
    return charts;
}

bool ExportChartToImageDialog::composePicture(const ChartPictureCharts& charts, int width, int height,
                                              QPixmap& picture)
{
    picture = QPixmap(width, height);
    picture.fill(Qt::white);

    std::vector<QwtPlot*> plots;
    if (charts.price)
        plots.push_back(charts.price);
    if (charts.volume)
        plots.push_back(charts.volume);
    for (Charts::IndicatorChart* indicator : charts.indicators)
        plots.push_back(indicator);
    double total = 0;
    for (QwtPlot* plot : plots)
        total += plot->height();
    if (total <= 0) {
        showDialogInformation("Nie wybrano żadnego elementu do eksportu.");
        return false;
    }
    const double space = height - 3.0 * static_cast<double>(plots.size()) - 20.0;

    QPainter painter(&picture);
    int top = 0;
    auto bandOf = [&](QwtPlot& plot) { return static_cast<int>(plot.height() / total * space); };

    // Each chart's cursor is hidden while it is drawn and put back as the user left it.
    auto render = [&](QwtPlot& plot, const std::function<void(bool)>& showCursor, const QwtText& title,
                      const QFont& titleFont) {
        const int band = bandOf(plot);
        {
            const ChartCursorKeeper cursor(plot);
            showCursor(false);
            renderInto(plot, title, titleFont, painter, width, top, band);
            showCursor(true);
        }
        top += band + 3;
    };
    if (charts.price) {
        Charts::StockChart& chart = *charts.price;
        QwtText title = chart.title();
        title.setText(QString::fromStdString(chart.getStockName()));
        render(chart, [&](bool show) { show ? chart.showCursor() : chart.hideCursor(); }, title,
               title.usedFont(chart.titleLabel()->font()));
    }
    if (charts.volume) {
        Charts::VolumeChart& chart = *charts.volume;
        render(chart, [&](bool show) { show ? chart.showCursor() : chart.hideCursor(); }, QwtText(), QFont());
    }
    if (!charts.indicators.empty()) {
        // The title style of the first indicator chart, left-aligned and bold at 10 points.
        QwtText title = charts.indicators.front()->title();
        title.setRenderFlags(Qt::AlignLeft | Qt::AlignVCenter);
        QFont font = title.font();
        font.setPointSize(10);
        font.setWeight(75);
        for (Charts::IndicatorChart* chart : charts.indicators) {
            title.setText(QString::fromStdString(chart->getIndicatorName()));
            render(*chart, [&](bool show) { show ? chart->showCursor() : chart->hideCursor(); }, title, font);
        }
    }

    const QString caption = QString::fromUtf8(Caption);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(painter.font());
    const int captionWidth = metrics.horizontalAdvance(caption);
    painter.drawText(QRect(width - captionWidth - 5, top + 3, captionWidth, metrics.height()),
                     Qt::AlignLeft | Qt::AlignTop, caption);
    return true;
}

bool ExportChartToImageDialog::sizeAccepted(bool preview) const
{
    const int width = pictureWidth();
    if (width < MinWidth || width > MaxSide) {
        showDialogInformation(preview ? "Niepoprawna szerokość. Szerokość musi być w przedziale od 320 do 1280 pikseli."
                                      : "Niepoprawna szerokość. Szerokość musi być w przedziale od 320 do 2048 pikseli.");
        return false;
    }
    const int height = pictureHeight();
    if (height < MinHeight || height > MaxSide) {
        showDialogInformation(preview ? "Niepoprawna wysokość. Wysokość musi być w przedziale od 240 do 1024 pikseli."
                                      : "Niepoprawna wysokość. Wysokość musi być w przedziale od 240 do 2048 pikseli.");
        return false;
    }
    return true;
}

void ExportChartToImageDialog::previewChart()
{
    if (!sizeAccepted(true))
        return;
    const int width = pictureWidth();
    const int height = pictureHeight();
    QPixmap picture;
    if (!composePicture(includedCharts(), width, height, picture))
        return;
    auto* preview = new QDialog(this);
    preview->setObjectName("chartPreviewDialog");
    preview->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(preview);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(preview);
    label->setPixmap(picture);
    layout->addWidget(label);
    preview->setMaximumSize(width, height);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    preview->setGeometry((screen.width() - width) / 2, (screen.height() - height) / 2, width, height);
    preview->setModal(true);
    preview->show();
}

void ExportChartToImageDialog::exportChart()
{
    if (!sizeAccepted(false))
        return;
    const int width = pictureWidth();
    const int height = pictureHeight();
    const ChartPictureCharts charts = includedCharts();
    QPixmap picture;
    if (!composePicture(charts, width, height, picture))
        return;
    FileRequest request;
    request.save = true;
    request.nameFilters = QStringList{PngFilter, JpgFilter};
    request.fileName = charts.price ? QString::fromStdString(charts.price->getStockName()) : QString();
    const FileChoice choice = chooseFile(this, request);
    if (choice.path.isEmpty())
        return;
    QString path = choice.path;
    const bool jpg = choice.nameFilter == JpgFilter;
    const char* format = jpg ? "JPG" : "PNG";
    const QString extension = jpg ? ".jpg" : ".png";
    if (!path.endsWith(extension, Qt::CaseInsensitive))
        path += extension;
    if (picture.save(path, format, 85)) {
        showDialogInformation("Eksport zakończył się powodzeniem.");
        close();
    } else {
        showFileWriteFailure();
    }
}

} // namespace Dazorez
