#pragma once

#include <QDialog>

#include <memory>

class QPushButton;

namespace Ui {
class UserMarkerSettingsDialog;
class NoteSettingsDialog;
}

namespace Dazorez {
namespace Charts {

class StockChart;
class UserMarker;

// A tool window that edits one drawing's style while the drawing stays on the chart. With a chart
// set, its keys go to the chart and its closing ends the chart's editing (which stores the
// drawing).
class UserMarkerSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    UserMarkerSettingsDialog(QWidget* parent, Qt::WindowFlags flags);
    ~UserMarkerSettingsDialog() override;

    virtual void setUserMarker(UserMarker* marker);
    UserMarker* getUserMarker() const { return _Marker; }
    void setStockChart(StockChart* chart) { _Chart = chart; }
    StockChart* getStockChart() const { return _Chart; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // A style change shows at once.
    void replotMarker();
    static void paintColourButton(QPushButton* button, const QColor& colour);

    UserMarker* _Marker = nullptr;
    StockChart* _Chart = nullptr;
};

// The pen of a line-like drawing: colour, width and line style.
class LineSettingsDialog : public UserMarkerSettingsDialog
{
    Q_OBJECT

public:
    LineSettingsDialog(QWidget* parent, Qt::WindowFlags flags, const QString& title);
    ~LineSettingsDialog() override;

    void setUserMarker(UserMarker* marker) override;
    // For the tests that drive the form.
    Ui::UserMarkerSettingsDialog* form() const { return _Form.get(); }
    void applyColour(const QColor& colour);

private:
    void applyWidth(int width);
    void applyStyle(int index);

    std::unique_ptr<Ui::UserMarkerSettingsDialog> _Form;
    bool _Loading = false;
};

class TrendLineSettingsDialog : public LineSettingsDialog
{
    Q_OBJECT
public:
    TrendLineSettingsDialog(QWidget* parent, Qt::WindowFlags flags);
};

class VerticalLineSettingsDialog : public LineSettingsDialog
{
    Q_OBJECT
public:
    VerticalLineSettingsDialog(QWidget* parent, Qt::WindowFlags flags);
};

class HorizontalLineSettingsDialog : public LineSettingsDialog
{
    Q_OBJECT
public:
    HorizontalLineSettingsDialog(QWidget* parent, Qt::WindowFlags flags);
};

class RectangleSettingsDialog : public LineSettingsDialog
{
    Q_OBJECT
public:
    RectangleSettingsDialog(QWidget* parent, Qt::WindowFlags flags);
};

class FibonacciRetracementSettingsDialog : public LineSettingsDialog
{
    Q_OBJECT
public:
    FibonacciRetracementSettingsDialog(QWidget* parent, Qt::WindowFlags flags);
};

class FibonacciTimeZoneSettingsDialog : public LineSettingsDialog
{
    Q_OBJECT
public:
    FibonacciTimeZoneSettingsDialog(QWidget* parent, Qt::WindowFlags flags);
};

// A note's text and its colour.
class NoteSettingsDialog : public UserMarkerSettingsDialog
{
    Q_OBJECT

public:
    NoteSettingsDialog(QWidget* parent, Qt::WindowFlags flags);
    ~NoteSettingsDialog() override;

    void setUserMarker(UserMarker* marker) override;
    void focusText();
    Ui::NoteSettingsDialog* form() const { return _Form.get(); }

private:
    std::unique_ptr<Ui::NoteSettingsDialog> _Form;
    bool _Loading = false;
};

} // namespace Charts
} // namespace Dazorez
