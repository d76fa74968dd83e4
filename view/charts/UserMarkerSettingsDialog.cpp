#include "view/charts/UserMarkerSettingsDialog.h"

#include "ui_NoteSettingsDialog.h"
#include "ui_UserMarkerSettingsDialog.h"
#include "view/charts/StockChart.h"
#include "view/charts/UserMarker.h"

#include <qwt_plot.h>
#include <qwt_plot_item.h>

#include <QCloseEvent>
#include <QColorDialog>
#include <QCoreApplication>
#include <QKeyEvent>

namespace Dazorez {
namespace Charts {

namespace {

const Qt::PenStyle LineStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine};

int styleIndex(Qt::PenStyle style)
{
    for (int i = 0; i < 3; ++i)
        if (LineStyles[i] == style)
            return i;
    return 0;
}

QPen markerPen(const UserMarker& marker)
{
    QPen pen;
    for (int i = 0; i < marker.getParamNumber(); ++i) {
        const QString value = QString::fromStdString(marker.getParamValue(i));
        if (marker.getParamName(i) == "color")
            pen.setColor(QColor(value));
        else if (marker.getParamName(i) == "width")
            pen.setWidthF(value.toDouble());
        else if (marker.getParamName(i) == "style")
            pen.setStyle(static_cast<Qt::PenStyle>(value.toInt()));
    }
    return pen;
}

} // namespace

UserMarkerSettingsDialog::UserMarkerSettingsDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
}

UserMarkerSettingsDialog::~UserMarkerSettingsDialog() = default;

void UserMarkerSettingsDialog::setUserMarker(UserMarker* marker)
{
    _Marker = marker;
}

void UserMarkerSettingsDialog::keyPressEvent(QKeyEvent* e)
{
    if (_Chart)
        QCoreApplication::sendEvent(_Chart, e);
    // Escape acts on its release, below; the dialog's own Escape would close it without the chart.
    if (e->key() != Qt::Key_Escape)
        QDialog::keyPressEvent(e);
}

void UserMarkerSettingsDialog::keyReleaseEvent(QKeyEvent* e)
{
    if (_Chart) {
        QCoreApplication::sendEvent(_Chart, e);
        if (e->key() == Qt::Key_Escape && !e->isAutoRepeat()) {
            _Chart->closeUserMarkerSettings();
            return;
        }
    }
    QDialog::keyReleaseEvent(e);
}

void UserMarkerSettingsDialog::closeEvent(QCloseEvent* e)
{
    if (_Chart)
        _Chart->closeUserMarkerSettings();
    QDialog::closeEvent(e);
}

void UserMarkerSettingsDialog::replotMarker()
{
    if (_Marker && _Marker->plotItem()->plot())
        _Marker->plotItem()->plot()->replot();
}

void UserMarkerSettingsDialog::paintColourButton(QPushButton* button, const QColor& colour)
{
    button->setStyleSheet(QString("background-color: %1;").arg(colour.name()));
}

LineSettingsDialog::LineSettingsDialog(QWidget* parent, Qt::WindowFlags flags, const QString& title)
    : UserMarkerSettingsDialog(parent, flags)
    , _Form(new Ui::UserMarkerSettingsDialog)
{
    _Form->setupUi(this);
    setWindowTitle(title);
    connect(_Form->colourButton, &QPushButton::clicked, this, [this] {
        if (!_Marker)
            return;
        const QColor colour = QColorDialog::getColor(markerPen(*_Marker).color(), this);
        if (colour.isValid())
            applyColour(colour);
    });
    connect(_Form->widthSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this](int width) { applyWidth(width); });
    connect(_Form->styleComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { applyStyle(index); });
}

LineSettingsDialog::~LineSettingsDialog() = default;

void LineSettingsDialog::setUserMarker(UserMarker* marker)
{
    UserMarkerSettingsDialog::setUserMarker(marker);
    if (!marker)
        return;
    const QPen pen = markerPen(*marker);
    _Loading = true;
    paintColourButton(_Form->colourButton, pen.color());
    _Form->widthSpinBox->setValue(qMax(1, qRound(pen.widthF())));
    _Form->styleComboBox->setCurrentIndex(styleIndex(pen.style()));
    _Loading = false;
}

void LineSettingsDialog::applyColour(const QColor& colour)
{
    if (!_Marker)
        return;
    _Marker->setParam("color", colour.name(QColor::HexArgb).toStdString());
    paintColourButton(_Form->colourButton, colour);
    replotMarker();
}

void LineSettingsDialog::applyWidth(int width)
{
    if (_Loading || !_Marker)
        return;
    _Marker->setParam("width", std::to_string(width));
    replotMarker();
}

void LineSettingsDialog::applyStyle(int index)
{
    if (_Loading || !_Marker || index < 0 || index > 2)
        return;
    _Marker->setParam("style", std::to_string(static_cast<int>(LineStyles[index])));
    replotMarker();
}

TrendLineSettingsDialog::TrendLineSettingsDialog(QWidget* parent, Qt::WindowFlags flags)
    : LineSettingsDialog(parent, flags, "Linia trendu")
{
}

VerticalLineSettingsDialog::VerticalLineSettingsDialog(QWidget* parent, Qt::WindowFlags flags)
    : LineSettingsDialog(parent, flags, "Linia pionowa")
{
}

HorizontalLineSettingsDialog::HorizontalLineSettingsDialog(QWidget* parent, Qt::WindowFlags flags)
    : LineSettingsDialog(parent, flags, "Linia pozioma")
{
}

RectangleSettingsDialog::RectangleSettingsDialog(QWidget* parent, Qt::WindowFlags flags)
    : LineSettingsDialog(parent, flags, "Prostokąt")
{
}

FibonacciRetracementSettingsDialog::FibonacciRetracementSettingsDialog(QWidget* parent, Qt::WindowFlags flags)
    : LineSettingsDialog(parent, flags, "Poziomy Fibonacciego")
{
}

FibonacciTimeZoneSettingsDialog::FibonacciTimeZoneSettingsDialog(QWidget* parent, Qt::WindowFlags flags)
    : LineSettingsDialog(parent, flags, "Strefy czasowe Fibonacciego")
{
}

NoteSettingsDialog::NoteSettingsDialog(QWidget* parent, Qt::WindowFlags flags)
    : UserMarkerSettingsDialog(parent, flags)
    , _Form(new Ui::NoteSettingsDialog)
{
    _Form->setupUi(this);
    connect(_Form->textEdit, &QPlainTextEdit::textChanged, this, [this] {
        if (_Loading || !_Marker)
            return;
        if (auto* note = dynamic_cast<Note*>(_Marker))
            note->setText(_Form->textEdit->toPlainText());
    });
    connect(_Form->colourButton, &QPushButton::clicked, this, [this] {
        if (!_Marker)
            return;
        const QColor colour = QColorDialog::getColor(markerPen(*_Marker).color(), this);
        if (!colour.isValid())
            return;
        _Marker->setParam("color", colour.name(QColor::HexArgb).toStdString());
        paintColourButton(_Form->colourButton, colour);
        replotMarker();
    });
}

NoteSettingsDialog::~NoteSettingsDialog() = default;

void NoteSettingsDialog::setUserMarker(UserMarker* marker)
{
    UserMarkerSettingsDialog::setUserMarker(marker);
    auto* note = dynamic_cast<Note*>(marker);
    if (!note)
        return;
    _Loading = true;
    _Form->textEdit->setPlainText(note->text());
    paintColourButton(_Form->colourButton, markerPen(*note).color());
    _Loading = false;
}

void NoteSettingsDialog::focusText()
{
    activateWindow();
    _Form->textEdit->setFocus();
}

} // namespace Charts
} // namespace Dazorez
