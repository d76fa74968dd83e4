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
class FibonacciRetracement;
class FibonacciTimeZone;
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

class FibonacciRetracementSettingsDialog : public UserMarkerSettingsDialog,
                                           public Ui::FibonacciRetracementSettingsDialog
{
    Q_OBJECT

public:
    FibonacciRetracementSettingsDialog(QWidget* parent, Qt::WindowFlags flags);

    void setUserMarker(Charts::UserMarker* marker) override;

public slots:
    void lineWidthChanged(int width);
    void setColor(bool checked);

private:
    Charts::FibonacciRetracement* _Marker = nullptr;
};

class FibonacciTimeZoneSettingsDialog : public UserMarkerSettingsDialog, public Ui::FibonacciTimeZoneSettingsDialog
{
    Q_OBJECT

public:
    FibonacciTimeZoneSettingsDialog(QWidget* parent, Qt::WindowFlags flags);

    void setUserMarker(Charts::UserMarker* marker) override;

public slots:
    void lineWidthChanged(int width);
    void setColor(bool checked);

private:
    Charts::FibonacciTimeZone* _Marker = nullptr;
};

class TrendLineSettingsDialog : public UserMarkerSettingsDialog, public Ui::TrendLineSettingsDialog
{
    Q_OBJECT

public:
    TrendLineSettingsDialog(QWidget* parent, Qt::WindowFlags flags);

    void setUserMarker(Charts::UserMarker* marker) override;

public slots:
    void lineWidthChanged(int width);
    void setAntialiasing(bool checked);
    void setInfinityLeft(bool checked);
    void setInfinityRight(bool checked);
    void setSolid(bool checked);
    void setDashes(bool checked);
    void setDots(bool checked);
    void setColor(bool checked);

private:
    void changePen(const std::function<void(QPen&)>& change);

    Charts::TrendLine* _Line = nullptr;
};

class VerticalLineSettingsDialog : public UserMarkerSettingsDialog, public Ui::VerticalLineSettingsDialog
{
    Q_OBJECT

public:
    VerticalLineSettingsDialog(QWidget* parent, Qt::WindowFlags flags);

    void setUserMarker(Charts::UserMarker* marker) override;

public slots:
    void lineWidthChanged(int width);
    void setSolid(bool checked);
    void setDashes(bool checked);
    void setDots(bool checked);
    void setColor(bool checked);

private:
    void changePen(const std::function<void(QPen&)>& change);

    Charts::VerticalLine* _Line = nullptr;
};

class HorizontalLineSettingsDialog : public UserMarkerSettingsDialog, public Ui::HorizontalLineSettingsDialog
{
    Q_OBJECT

public:
    HorizontalLineSettingsDialog(QWidget* parent, Qt::WindowFlags flags);

    void setUserMarker(Charts::UserMarker* marker) override;

public slots:
    void valueChanged();
    void lineWidthChanged(int width);
    void setSolid(bool checked);
    void setDashes(bool checked);
    void setDots(bool checked);
    void setColor(bool checked);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void changePen(const std::function<void(QPen&)>& change);

    Charts::HorizontalLine* _Line = nullptr;
};

} // namespace Dazorez
