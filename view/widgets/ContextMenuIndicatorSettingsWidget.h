#pragma once

#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLineEdit;

namespace Dazorez {

namespace Charts {
class IndicatorChart;
}

// The indicator and its three parameters of one indicator chart, edited in
// place inside the chart's context menu. A change is applied at once, closes
// the menu and is kept in the workspace.
class ContextMenuIndicatorSettingsWidget : public QWidget {
    Q_OBJECT
public:
    explicit ContextMenuIndicatorSettingsWidget(QWidget* parent = nullptr);
    ~ContextMenuIndicatorSettingsWidget() override;

    // Binds the widget to a chart and shows the chart's indicator and parameters.
    void setIndicatorChart(Charts::IndicatorChart* chart);

    QComboBox* indicatorComboBox() const { return _IndicatorComboBox; }
    QLineEdit* paramLineEdit(int n) const;

public slots:
    void indicatorChanged(const QString& text);
    void param1Changed();
    void param2Changed();
    void param3Changed();

private:
    void paramChanged(int n);
    void closeMenuAndSave();

    QHBoxLayout* _Layout;
    QComboBox* _IndicatorComboBox;
    QLineEdit* _Param1LineEdit;
    QLineEdit* _Param2LineEdit;
    QLineEdit* _Param3LineEdit;
    // Not owned.
    Charts::IndicatorChart* _IndicatorChart = nullptr;
};

} // namespace Dazorez
