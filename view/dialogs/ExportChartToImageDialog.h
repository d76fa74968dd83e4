#pragma once

#include <QDialog>

namespace Dazorez {

// The dialog in which the technical-analysis charts are saved as a picture. For now only its
// window: the page opens one and keeps it for the run.
class ExportChartToImageDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ExportChartToImageDialog(QWidget* parent);
    ~ExportChartToImageDialog() override;
};

} // namespace Dazorez
