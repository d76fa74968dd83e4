#pragma once

#include "ui_FibonacciRetracementSettingsDialog.h"
#include "ui_FibonacciTimeZoneSettingsDialog.h"
#include "ui_HorizontalLineSettingsDialog.h"
#include "ui_NoteSettingsDialog.h"
#include "ui_RectangleSettingsDialog.h"
#include "ui_TrendLineSettingsDialog.h"
#include "ui_VerticalLineSettingsDialog.h"

#include <QDialog>
#include <QPen>
#include <QTimer>

#include <functional>

class QPushButton;

namespace Dazorez {

namespace Charts {
class FibonacciMarker;
class HorizontalLine;
class Note;
class Rectangle;
class TrendLine;
class UserMarker;
class VerticalLine;
} // namespace Charts

// A small tool window that edits one drawing's look live: every change goes to the drawing at
// once, and the chart stores the drawing when the window closes. With a chart set, the window's
// keys go to the chart.
class UserMarkerSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    UserMarkerSettingsDialog(QWidget* parent, Qt::WindowFlags flags);
    ~UserMarkerSettingsDialog() override;

    virtual void setUserMarker(Charts::UserMarker* marker);
    virtual Charts::UserMarker* getUserMarker();
    // Null detaches the window from the chart.
    void setStockChart(QWidget* chart) { _Chart = chart; }
    QWidget* getStockChart() const { return _Chart; }

    // The colour a palette button stands for.
    static QColor buttonColour(const QPushButton* button);
    // At least as wide as a title bar needs to show the whole title beside its buttons; a window
    // of a fixed width keeps a fixed one.
    void widenToTitle();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Checks the first of the palette's buttons of that colour; with none, the check stays.
    static void checkColourButton(QWidget* selectColorWidget, const QColor& colour);

private:
    Charts::UserMarker* _Marker = nullptr;
    QWidget* _Chart = nullptr;
};

class NoteSettingsDialog : public UserMarkerSettingsDialog, public Ui::NoteSettingsDialog
{
    Q_OBJECT

public:
    NoteSettingsDialog(QWidget* parent, Qt::WindowFlags flags);

    void setUserMarker(Charts::UserMarker* marker) override;
    void focusText();

public slots:
    void boldChanged(bool checked);
    void italicChanged(bool checked);
    void underlineChanged(bool checked);
    void multilineChecked(int state);
    void backgroundChecked(int state);
    void borderChecked(int state);
    void textChanged();
    void fontSizeChaned(int size);
    void setColor(bool checked);
    void saveNote();
    void clearText();

protected:
    void showEvent(QShowEvent* e) override;

private:
    Charts::Note* _Note = nullptr;
    QTimer _SaveTimer;
};

class RectangleSettingsDialog : public UserMarkerSettingsDialog, public Ui::RectangleSettingsDialog
{
    Q_OBJECT

public:
    RectangleSettingsDialog(QWidget* parent, Qt::WindowFlags flags);

    void setUserMarker(Charts::UserMarker* marker) override;

public slots:
    void transparencyChanged(int transparency);
    void setColor(bool checked);
    void setShowBorder(bool checked);

private:
    Charts::Rectangle* _Rectangle = nullptr;
};

// The two Fibonacci tools' dialogs: the levels' width and colour.
class FibonacciSettingsDialog : public UserMarkerSettingsDialog
{
    Q_OBJECT

public:
    FibonacciSettingsDialog(QWidget* parent, Qt::WindowFlags flags);

public slots:
    void lineWidthChanged(int width);
    void setColor(bool checked);

protected:
    // The marker the slots change; null for another kind.
    void setFibonacciMarker(Charts::FibonacciMarker* marker);
    Charts::FibonacciMarker* fibonacciMarker() const { return _Fibonacci; }

private:
    Charts::FibonacciMarker* _Fibonacci = nullptr;
};

class FibonacciRetracementSettingsDialog : public FibonacciSettingsDialog,
                                           public Ui::FibonacciRetracementSettingsDialog
{
    Q_OBJECT

public:
    FibonacciRetracementSettingsDialog(QWidget* parent, Qt::WindowFlags flags);

    void setUserMarker(Charts::UserMarker* marker) override;
};

class FibonacciTimeZoneSettingsDialog : public FibonacciSettingsDialog, public Ui::FibonacciTimeZoneSettingsDialog
{
    Q_OBJECT

public:
    FibonacciTimeZoneSettingsDialog(QWidget* parent, Qt::WindowFlags flags);

    void setUserMarker(Charts::UserMarker* marker) override;
};

// The line tools' dialogs: the pen's width, style and colour, changed on the line at once.
class PenSettingsDialog : public UserMarkerSettingsDialog
{
    Q_OBJECT

public:
    PenSettingsDialog(QWidget* parent, Qt::WindowFlags flags);

public slots:
    void lineWidthChanged(int width);
    void setSolid(bool checked);
    void setDashes(bool checked);
    void setDots(bool checked);
    void setColor(bool checked);

protected:
    // Whether the dialog holds a line of its kind, and that line's pen.
    virtual bool hasLine() const = 0;
    virtual QPen linePen() const = 0;
    virtual void setLinePen(const QPen& pen) = 0;

private:
    void changePen(const std::function<void(QPen&)>& change);
};

class TrendLineSettingsDialog : public PenSettingsDialog, public Ui::TrendLineSettingsDialog
{
    Q_OBJECT

public:
    TrendLineSettingsDialog(QWidget* parent, Qt::WindowFlags flags);

    void setUserMarker(Charts::UserMarker* marker) override;

public slots:
    void setAntialiasing(bool checked);
    void setInfinityLeft(bool checked);
    void setInfinityRight(bool checked);

protected:
    bool hasLine() const override { return _Line; }
    QPen linePen() const override;
    void setLinePen(const QPen& pen) override;

private:
    Charts::TrendLine* _Line = nullptr;
};

class VerticalLineSettingsDialog : public PenSettingsDialog, public Ui::VerticalLineSettingsDialog
{
    Q_OBJECT

public:
    VerticalLineSettingsDialog(QWidget* parent, Qt::WindowFlags flags);

    void setUserMarker(Charts::UserMarker* marker) override;

protected:
    bool hasLine() const override { return _Line; }
    QPen linePen() const override;
    void setLinePen(const QPen& pen) override;

private:
    Charts::VerticalLine* _Line = nullptr;
};

class HorizontalLineSettingsDialog : public PenSettingsDialog, public Ui::HorizontalLineSettingsDialog
{
    Q_OBJECT

public:
    HorizontalLineSettingsDialog(QWidget* parent, Qt::WindowFlags flags);

    void setUserMarker(Charts::UserMarker* marker) override;

public slots:
    void valueChanged();

protected:
    void showEvent(QShowEvent* e) override;
    bool hasLine() const override { return _Line; }
    QPen linePen() const override;
    void setLinePen(const QPen& pen) override;

private:
    Charts::HorizontalLine* _Line = nullptr;
};

} // namespace Dazorez
