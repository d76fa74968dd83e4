#include "view/charts/usermarkers/UserMarkerSettingsDialog.h"

#include "utilities/NumberText.h"
#include "view/charts/StockChart.h"
#include "view/charts/usermarkers/DrawingTools.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QShowEvent>
#include <QSignalBlocker>

#include <algorithm>

namespace Dazorez {

namespace {

// Every palette button's toggle goes to the dialog's colour slot.
template <class Dialog, class Form>
void connectPalette(Dialog* dialog, Form* form)
{
    QPushButton* const buttons[8] = {form->c1PushButton, form->c2PushButton, form->c3PushButton,
                                     form->c4PushButton, form->c5PushButton, form->c6PushButton,
                                     form->c7PushButton, form->c8PushButton};
    for (QPushButton* button : buttons)
        QObject::connect(button, &QPushButton::toggled, dialog, &Dialog::setColor);
}

const Qt::PenStyle StyleOfButton[3] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine};

void setStyleIcons(QPushButton* solid, QPushButton* dashes, QPushButton* dots)
{
    solid->setIcon(QIcon("data/images/line_style_solid.png"));
    dashes->setIcon(QIcon("data/images/line_style_dashes.png"));
    dots->setIcon(QIcon("data/images/line_style_dots.png"));
}

// The button of the pen's style ends checked; for another style the previous check stays.
void checkStyleButtons(QPushButton* solid, QPushButton* dashes, QPushButton* dots, Qt::PenStyle style)
{
    QPushButton* const buttons[3] = {solid, dashes, dots};
    for (int i = 0; i < 3; ++i)
        buttons[i]->setChecked(style == StyleOfButton[i]);
}

QIcon antialiasingIcon(bool on)
{
    return QIcon(on ? "data/images/antialiasing_enabled.png" : "data/images/antialiasing_disabled.png");
}

} // namespace

// ----- the base -----

UserMarkerSettingsDialog::UserMarkerSettingsDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
}

UserMarkerSettingsDialog::~UserMarkerSettingsDialog() = default;

void UserMarkerSettingsDialog::setUserMarker(Charts::UserMarker* marker)
{
    _Marker = marker;
}

Charts::UserMarker* UserMarkerSettingsDialog::getUserMarker()
{
    return _Marker;
}

QColor UserMarkerSettingsDialog::buttonColour(const QPushButton* button)
{
    return button->palette().color(QPalette::Active, QPalette::Window);
}

// The window manager writes the title in a font of its own, usually the desktop's bold, beside
// an icon and its buttons, each about as wide as the title is high; the wider of that font and the
// program's stands for it.
void UserMarkerSettingsDialog::widenToTitle()
{
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    QFont ownFont = font();
    ownFont.setBold(true);
    const QFontMetrics title(titleFont);
    const QFontMetrics own(ownFont);
    const int text = std::max(title.horizontalAdvance(windowTitle()), own.horizontalAdvance(windowTitle()));
    const int needed = text + 4 * std::max(title.height(), own.height());
    if (maximumWidth() < needed)
        setMaximumWidth(needed);
    if (minimumWidth() < needed)
        setMinimumWidth(needed);
    if (width() < needed)
        resize(needed, height());
}

void UserMarkerSettingsDialog::checkColourButton(QWidget* selectColorWidget, const QColor& colour)
{
    for (QObject* child : selectColorWidget->children()) {
        auto* button = qobject_cast<QPushButton*>(child);
        if (button && buttonColour(button) == colour) {
            button->setChecked(true);
            return;
        }
    }
}

// The dialog's own Escape and Enter handling never runs: the keys are the chart's.
void UserMarkerSettingsDialog::keyPressEvent(QKeyEvent* e)
{
    if (_Chart)
        QCoreApplication::sendEvent(_Chart, e);
}

void UserMarkerSettingsDialog::keyReleaseEvent(QKeyEvent* e)
{
    if (!_Chart)
        return;
    QCoreApplication::sendEvent(_Chart, e);
    if (e->key() != Qt::Key_Escape)
        return;
    if (auto* chart = dynamic_cast<Charts::StockChart*>(_Chart))
        chart->closeUserMarkerSettings();
}

void UserMarkerSettingsDialog::closeEvent(QCloseEvent* e)
{
    if (auto* chart = dynamic_cast<Charts::StockChart*>(_Chart))
        chart->closeUserMarkerSettings();
    QDialog::closeEvent(e);
}

// ----- note -----

NoteSettingsDialog::NoteSettingsDialog(QWidget* parent, Qt::WindowFlags flags)
    : UserMarkerSettingsDialog(parent, flags)
{
    setupUi(this);
    connect(boldPushButton, &QPushButton::toggled, this, &NoteSettingsDialog::boldChanged);
    connect(italicPushButton, &QPushButton::toggled, this, &NoteSettingsDialog::italicChanged);
    connect(underlinePushButton, &QPushButton::toggled, this, &NoteSettingsDialog::underlineChanged);
    connect(fontSizeSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &NoteSettingsDialog::fontSizeChaned);
    connect(noteTextEdit, &QTextEdit::textChanged, this, &NoteSettingsDialog::textChanged);
    connectPalette(this, static_cast<Ui::NoteSettingsDialog*>(this));
    connect(clearPushButton, &QPushButton::clicked, this, &NoteSettingsDialog::clearText);
    connect(multilineCheckBox, &QCheckBox::stateChanged, this, &NoteSettingsDialog::multilineChecked);
    connect(backgroundCheckBox, &QCheckBox::stateChanged, this, &NoteSettingsDialog::backgroundChecked);
    connect(borderCheckBox, &QCheckBox::stateChanged, this, &NoteSettingsDialog::borderChecked);
    _SaveTimer.setSingleShot(true);
    connect(&_SaveTimer, &QTimer::timeout, this, &NoteSettingsDialog::saveNote);

    boldPushButton->setIcon(QIcon("data/images/note_bold_icon.png"));
    italicPushButton->setIcon(QIcon("data/images/note_italic_icon.png"));
    underlinePushButton->setIcon(QIcon("data/images/note_underline_icon.png"));
    clearPushButton->setIcon(QIcon("data/images/close_button_icon.png"));
    setSizeGripEnabled(false);
    noteTextEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    noteTextEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void NoteSettingsDialog::setUserMarker(Charts::UserMarker* marker)
{
    if (_Note)
        _Note->save();
    _Note = dynamic_cast<Charts::Note*>(marker);
    if (_Note) {
        {
            const QSignalBlocker blocker(multilineCheckBox);
            multilineCheckBox->setChecked(_Note->isMultiline());
        }
        // Plain text: a note reading like markup keeps its characters.
        noteTextEdit->setPlainText(_Note->getText());
        const QSignalBlocker size(fontSizeSpinBox), bold(boldPushButton), italic(italicPushButton),
            underline(underlinePushButton), border(borderCheckBox), background(backgroundCheckBox);
        fontSizeSpinBox->setValue(_Note->getFontSize());
        boldPushButton->setChecked(_Note->isBold());
        italicPushButton->setChecked(_Note->isItalic());
        underlinePushButton->setChecked(_Note->isUnderline());
        borderCheckBox->setChecked(_Note->hasBorder());
        backgroundCheckBox->setChecked(_Note->hasBackground());
    }
    if (_Note)
        checkColourButton(selectColorWidget, _Note->getColor());
    UserMarkerSettingsDialog::setUserMarker(marker);
}

void NoteSettingsDialog::focusText()
{
    setFocus(Qt::OtherFocusReason);
    noteTextEdit->setFocus(Qt::OtherFocusReason);
}

void NoteSettingsDialog::boldChanged(bool checked)
{
    if (_Note)
        _Note->setBold(checked);
}

void NoteSettingsDialog::italicChanged(bool checked)
{
    if (_Note)
        _Note->setItalic(checked);
}

void NoteSettingsDialog::underlineChanged(bool checked)
{
    if (_Note)
        _Note->setUnderline(checked);
}

void NoteSettingsDialog::fontSizeChaned(int size)
{
    if (_Note)
        _Note->setFontSize(size);
}

void NoteSettingsDialog::backgroundChecked(int state)
{
    if (_Note)
        _Note->setBackground(state == Qt::Checked);
}

void NoteSettingsDialog::borderChecked(int state)
{
    if (_Note)
        _Note->setBorder(state == Qt::Checked);
}

// Switching multiline off joins the lines into one.
void NoteSettingsDialog::multilineChecked(int state)
{
    if (!_Note)
        return;
    if (state == Qt::Unchecked)
        noteTextEdit->setPlainText(noteTextEdit->toPlainText().remove(QRegularExpression("[\n\r]")));
    _Note->setMultiline(state == Qt::Checked);
}

// A line break typed or pasted into a single-line note ends the editing; the note keeps the
// text it had before the break.
void NoteSettingsDialog::textChanged()
{
    const QString text = noteTextEdit->toPlainText();
    if (_Note && !_Note->isMultiline() && !text.isEmpty() && text.contains(QLatin1Char('\n'))) {
        close();
        setUserMarker(nullptr);
        return;
    }
    if (!_Note || text == _Note->getText())
        return;
    _Note->setText(text);
    _SaveTimer.start(3000);
}

void NoteSettingsDialog::setColor(bool checked)
{
    if (!checked || !_Note)
        return;
    if (auto* button = qobject_cast<QPushButton*>(sender()))
        _Note->setColor(buttonColour(button));
}

void NoteSettingsDialog::saveNote()
{
    if (_Note)
        _Note->save();
}

void NoteSettingsDialog::clearText()
{
    noteTextEdit->clear();
    noteTextEdit->setFocus();
}

// A new note's placeholder text is cleared for the user's own.
void NoteSettingsDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (noteTextEdit->toPlainText() == QString::fromUtf8("Twoja notatka"))
        noteTextEdit->clear();
}

// ----- rectangle -----

RectangleSettingsDialog::RectangleSettingsDialog(QWidget* parent, Qt::WindowFlags flags)
    : UserMarkerSettingsDialog(parent, flags)
{
    setupUi(this);
    connect(transparencySpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &RectangleSettingsDialog::transparencyChanged);
    connect(showBordersCheckBox, &QCheckBox::toggled, this, &RectangleSettingsDialog::setShowBorder);
    connectPalette(this, static_cast<Ui::RectangleSettingsDialog*>(this));
}

void RectangleSettingsDialog::setUserMarker(Charts::UserMarker* marker)
{
    _Rectangle = dynamic_cast<Charts::Rectangle*>(marker);
    if (_Rectangle) {
        const QColor colour = _Rectangle->getColor();
        {
            const QSignalBlocker blocker(transparencySpinBox);
            transparencySpinBox->setValue(static_cast<int>((1.0 - colour.alphaF()) * 100.0));
        }
        {
            const QSignalBlocker blocker(showBordersCheckBox);
            showBordersCheckBox->setChecked(_Rectangle->hasBorder());
        }
        QColor opaque = colour;
        opaque.setAlpha(255);
        checkColourButton(selectColorWidget, opaque);
    }
    UserMarkerSettingsDialog::setUserMarker(marker);
}

void RectangleSettingsDialog::transparencyChanged(int transparency)
{
    if (!_Rectangle)
        return;
    QColor colour = _Rectangle->getColor();
    colour.setAlphaF((100 - transparency) / 100.0);
    _Rectangle->setColor(colour);
}

// A new colour keeps the rectangle's transparency.
void RectangleSettingsDialog::setColor(bool checked)
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!checked || !_Rectangle || !button)
        return;
    QColor colour = buttonColour(button);
    colour.setAlphaF(_Rectangle->getColor().alphaF());
    _Rectangle->setColor(colour);
}

void RectangleSettingsDialog::setShowBorder(bool checked)
{
    if (_Rectangle)
        _Rectangle->setBorder(checked);
}

// ----- Fibonacci -----

FibonacciSettingsDialog::FibonacciSettingsDialog(QWidget* parent, Qt::WindowFlags flags)
    : UserMarkerSettingsDialog(parent, flags)
{
}

void FibonacciSettingsDialog::setFibonacciMarker(Charts::FibonacciMarker* marker)
{
    _Fibonacci = marker;
}

void FibonacciSettingsDialog::lineWidthChanged(int width)
{
    if (_Fibonacci)
        _Fibonacci->setLineWidth(width);
}

void FibonacciSettingsDialog::setColor(bool checked)
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (checked && _Fibonacci && button)
        _Fibonacci->setColor(buttonColour(button));
}

FibonacciRetracementSettingsDialog::FibonacciRetracementSettingsDialog(QWidget* parent, Qt::WindowFlags flags)
    : FibonacciSettingsDialog(parent, flags)
{
    setupUi(this);
    connect(lineWidthSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &FibonacciRetracementSettingsDialog::lineWidthChanged);
    connectPalette(this, static_cast<Ui::FibonacciRetracementSettingsDialog*>(this));
    // Not resizable in width; 292 pixels unless this platform's font needs more for the palette.
    ensurePolished();
    const int width = qMax(292, minimumSizeHint().width());
    setMinimumWidth(width);
    setMaximumWidth(width);
}

// The spin box is not blocked: a width out of its range comes back to the marker as the bound.
void FibonacciRetracementSettingsDialog::setUserMarker(Charts::UserMarker* marker)
{
    auto* fibonacci = dynamic_cast<Charts::FibonacciRetracement*>(marker);
    setFibonacciMarker(fibonacci);
    if (fibonacci) {
        lineWidthSpinBox->setValue(fibonacci->getLineWidth());
        checkColourButton(selectColorWidget, fibonacci->getColor());
    }
    UserMarkerSettingsDialog::setUserMarker(marker);
}

FibonacciTimeZoneSettingsDialog::FibonacciTimeZoneSettingsDialog(QWidget* parent, Qt::WindowFlags flags)
    : FibonacciSettingsDialog(parent, flags)
{
    setupUi(this);
    connect(lineWidthSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &FibonacciTimeZoneSettingsDialog::lineWidthChanged);
    connectPalette(this, static_cast<Ui::FibonacciTimeZoneSettingsDialog*>(this));
}

void FibonacciTimeZoneSettingsDialog::setUserMarker(Charts::UserMarker* marker)
{
    auto* fibonacci = dynamic_cast<Charts::FibonacciTimeZone*>(marker);
    setFibonacciMarker(fibonacci);
    if (fibonacci) {
        lineWidthSpinBox->setValue(fibonacci->getLineWidth());
        checkColourButton(selectColorWidget, fibonacci->getColor());
    }
    UserMarkerSettingsDialog::setUserMarker(marker);
}

// ----- lines -----

namespace {

template <class Dialog>
void connectStyles(Dialog* dialog)
{
    QObject::connect(dialog->lineWidthSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), dialog,
                     &Dialog::lineWidthChanged);
    connectPalette(dialog, dialog);
    QObject::connect(dialog->solidPushButton, &QPushButton::toggled, dialog, &Dialog::setSolid);
    QObject::connect(dialog->dashesPushButton, &QPushButton::toggled, dialog, &Dialog::setDashes);
    QObject::connect(dialog->dotsPushButton, &QPushButton::toggled, dialog, &Dialog::setDots);
    setStyleIcons(dialog->solidPushButton, dialog->dashesPushButton, dialog->dotsPushButton);
}

// The widgets are not blocked: a changed one gives the same value back to the line.
template <class Form>
void showPen(Form* form, const QPen& pen)
{
    form->lineWidthSpinBox->setValue(pen.width());
    checkStyleButtons(form->solidPushButton, form->dashesPushButton, form->dotsPushButton, pen.style());
}

} // namespace

PenSettingsDialog::PenSettingsDialog(QWidget* parent, Qt::WindowFlags flags)
    : UserMarkerSettingsDialog(parent, flags)
{
}

void PenSettingsDialog::changePen(const std::function<void(QPen&)>& change)
{
    if (!hasLine())
        return;
    QPen pen = linePen();
    change(pen);
    setLinePen(pen);
}

void PenSettingsDialog::lineWidthChanged(int width)
{
    changePen([width](QPen& pen) { pen.setWidth(width); });
}

void PenSettingsDialog::setSolid(bool checked)
{
    if (checked)
        changePen([](QPen& pen) { pen.setStyle(Qt::SolidLine); });
}

void PenSettingsDialog::setDashes(bool checked)
{
    if (checked)
        changePen([](QPen& pen) { pen.setStyle(Qt::DashLine); });
}

void PenSettingsDialog::setDots(bool checked)
{
    if (checked)
        changePen([](QPen& pen) { pen.setStyle(Qt::DotLine); });
}

void PenSettingsDialog::setColor(bool checked)
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (checked && button) {
        const QColor colour = buttonColour(button);
        changePen([colour](QPen& pen) { pen.setColor(colour); });
    }
}

TrendLineSettingsDialog::TrendLineSettingsDialog(QWidget* parent, Qt::WindowFlags flags)
    : PenSettingsDialog(parent, flags)
{
    setupUi(this);
    connectStyles(this);
    connect(infinityLeftPushButton, &QPushButton::toggled, this, &TrendLineSettingsDialog::setInfinityLeft);
    connect(infinityRightPushButton, &QPushButton::toggled, this, &TrendLineSettingsDialog::setInfinityRight);
    connect(antialiasingPushButton, &QPushButton::toggled, this, &TrendLineSettingsDialog::setAntialiasing);
    infinityLeftPushButton->setIcon(QIcon("data/images/infinity_left_icon.png"));
    infinityRightPushButton->setIcon(QIcon("data/images/infinity_right_icon.png"));
}

void TrendLineSettingsDialog::setUserMarker(Charts::UserMarker* marker)
{
    _Line = dynamic_cast<Charts::TrendLine*>(marker);
    if (_Line) {
        const QPen pen = _Line->pen();
        showPen(this, pen);
        antialiasingPushButton->setChecked(_Line->isAntialiasing());
        antialiasingPushButton->setIcon(antialiasingIcon(_Line->isAntialiasing()));
        infinityLeftPushButton->setChecked(_Line->isInfinityLeft());
        infinityRightPushButton->setChecked(_Line->isInfinityRight());
        checkColourButton(selectColorWidget, pen.color());
    }
    UserMarkerSettingsDialog::setUserMarker(marker);
}

QPen TrendLineSettingsDialog::linePen() const
{
    return _Line->pen();
}

void TrendLineSettingsDialog::setLinePen(const QPen& pen)
{
    _Line->setPen(pen);
}

void TrendLineSettingsDialog::setAntialiasing(bool checked)
{
    if (!_Line)
        return;
    _Line->setAntialiasing(checked);
    antialiasingPushButton->setIcon(antialiasingIcon(checked));
}

void TrendLineSettingsDialog::setInfinityLeft(bool checked)
{
    if (_Line)
        _Line->setInfinityLeft(checked);
}

void TrendLineSettingsDialog::setInfinityRight(bool checked)
{
    if (_Line)
        _Line->setInfinityRight(checked);
}

VerticalLineSettingsDialog::VerticalLineSettingsDialog(QWidget* parent, Qt::WindowFlags flags)
    : PenSettingsDialog(parent, flags)
{
    setupUi(this);
    connectStyles(this);
}

void VerticalLineSettingsDialog::setUserMarker(Charts::UserMarker* marker)
{
    _Line = dynamic_cast<Charts::VerticalLine*>(marker);
    if (_Line) {
        const QPen pen = _Line->getLinePen();
        showPen(this, pen);
        checkColourButton(selectColorWidget, pen.color());
    }
    UserMarkerSettingsDialog::setUserMarker(marker);
}

QPen VerticalLineSettingsDialog::linePen() const
{
    return _Line->getLinePen();
}

void VerticalLineSettingsDialog::setLinePen(const QPen& pen)
{
    _Line->setLinePen(pen);
}

HorizontalLineSettingsDialog::HorizontalLineSettingsDialog(QWidget* parent, Qt::WindowFlags flags)
    : PenSettingsDialog(parent, flags)
{
    setupUi(this);
    connect(valueLineEdit, &QLineEdit::editingFinished, this, &HorizontalLineSettingsDialog::valueChanged);
    connectStyles(this);
}

void HorizontalLineSettingsDialog::setUserMarker(Charts::UserMarker* marker)
{
    _Line = dynamic_cast<Charts::HorizontalLine*>(marker);
    if (_Line) {
        const QPen pen = _Line->getLinePen();
        showPen(this, pen);
        checkColourButton(selectColorWidget, pen.color());
    }
    UserMarkerSettingsDialog::setUserMarker(marker);
}

QPen HorizontalLineSettingsDialog::linePen() const
{
    return _Line->getLinePen();
}

void HorizontalLineSettingsDialog::setLinePen(const QPen& pen)
{
    _Line->setLinePen(pen);
}

void HorizontalLineSettingsDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (_Line)
        valueLineEdit->setText(shownNumber(_Line->getCtrlPoint(0).y(), 2));
}

// The typed price in the Polish form, or else with a point.
void HorizontalLineSettingsDialog::valueChanged()
{
    if (!_Line)
        return;
    double price = 0.0;
    if (!readTypedNumber(valueLineEdit->text(), price) || price == _Line->getCtrlPoint(0).y())
        return;
    _Line->setValue(static_cast<float>(price));
}

} // namespace Dazorez
