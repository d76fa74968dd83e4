#pragma once

#include "ui_ExportChartToImageDialog.h"

#include <QDialog>
#include <QPixmap>

#include <functional>
#include <vector>

namespace Dazorez {

namespace Charts {
class IndicatorChart;
class StockChart;
class VolumeChart;
} // namespace Charts

// The charts that go into a picture, top to bottom: the price chart always, the volume chart when
// given, then the indicator charts given.
struct ChartPictureCharts
{
    Charts::StockChart* price = nullptr;
    Charts::VolumeChart* volume = nullptr;
    std::vector<Charts::IndicatorChart*> indicators;
};

// Saves what the technical-analysis charts show as a PNG or JPG picture of a chosen size: each
// chart in a band of its own, in proportion to its height on the screen, and a caption line.
class ExportChartToImageDialog : public QDialog, public Ui_ExportChartToImageDialog
{
    Q_OBJECT
public:
    explicit ExportChartToImageDialog(QWidget* parent);
    ~ExportChartToImageDialog() override;

    // The picture of w x h pixels; nothing drawn but white (and false) when no chart is included
    // or every included chart is 0 pixels high. Every chart gets its title and cursor back.
    static bool composePicture(const ChartPictureCharts& charts, int width, int height, QPixmap& picture);

    // The size chosen in the dialog; 0 for a text that is not a whole number.
    int pictureWidth() const;
    int pictureHeight() const;

    // Test seam: the charts of the picture come from here instead of the main window.
    static void setChartSource(std::function<ChartPictureCharts(const ExportChartToImageDialog&)> source);

public slots:
    void exportChart();
    void previewChart();
    void resolutionSelected(int index);

private:
    ChartPictureCharts includedCharts() const;
    bool sizeAccepted(bool preview) const;
};

} // namespace Dazorez
