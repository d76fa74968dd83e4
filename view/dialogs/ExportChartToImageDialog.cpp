#include "view/dialogs/ExportChartToImageDialog.h"

namespace Dazorez {

ExportChartToImageDialog::ExportChartToImageDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8("Eksportuj wykres do pliku"));
    setFixedWidth(348);
    resize(348, 164);
}

ExportChartToImageDialog::~ExportChartToImageDialog() = default;

} // namespace Dazorez
