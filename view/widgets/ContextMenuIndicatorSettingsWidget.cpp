#include "view/widgets/ContextMenuIndicatorSettingsWidget.h"

#include "model/indicators/IndicatorFactory.h"
#include "view/MainWindow.h"
#include "view/charts/IndicatorChart.h"
#include "view/menutabs/TechnicalAnalysisTab.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

namespace Dazorez {

namespace {

// The chart page the chart lives on; null for a chart outside the main window.
TechnicalAnalysisTab* pageOf(Charts::IndicatorChart* chart)
{
    auto* window = qobject_cast<MainWindow*>(chart->window());
    return window ? window->getTechnicalAnalysisTab() : nullptr;
}

} // namespace

ContextMenuIndicatorSettingsWidget::ContextMenuIndicatorSettingsWidget(QWidget* parent) : QWidget(parent)
{
    _Layout = new QHBoxLayout(this);
    _Layout->setContentsMargins(3, 3, 3, 3);
    _Layout->setSpacing(3);
    _IndicatorComboBox = new QComboBox(this);
    for (const std::string& key : IndicatorFactory::instance()->getIndicatorList())
        _IndicatorComboBox->addItem(QString::fromStdString(key));
    _IndicatorComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    _IndicatorComboBox->setMinimumWidth(90);
    _Param1LineEdit = new QLineEdit(this);
    _Param2LineEdit = new QLineEdit(this);
    _Param3LineEdit = new QLineEdit(this);
    _Layout->addWidget(_IndicatorComboBox);
    for (QLineEdit* edit : {_Param1LineEdit, _Param2LineEdit, _Param3LineEdit}) {
        edit->setMaximumWidth(30);
        _Layout->addWidget(edit);
    }
    connect(_IndicatorComboBox, qOverload<const QString&>(&QComboBox::currentIndexChanged), this,
            &ContextMenuIndicatorSettingsWidget::indicatorChanged);
    connect(_Param1LineEdit, &QLineEdit::editingFinished, this, &ContextMenuIndicatorSettingsWidget::param1Changed);
    connect(_Param2LineEdit, &QLineEdit::editingFinished, this, &ContextMenuIndicatorSettingsWidget::param2Changed);
    connect(_Param3LineEdit, &QLineEdit::editingFinished, this, &ContextMenuIndicatorSettingsWidget::param3Changed);
}

ContextMenuIndicatorSettingsWidget::~ContextMenuIndicatorSettingsWidget() { delete _Layout; }

QLineEdit* ContextMenuIndicatorSettingsWidget::paramLineEdit(int n) const
{
    return n == 1 ? _Param1LineEdit : n == 2 ? _Param2LineEdit : n == 3 ? _Param3LineEdit : nullptr;
}

void ContextMenuIndicatorSettingsWidget::setIndicatorChart(Charts::IndicatorChart* chart)
{
    _IndicatorComboBox->blockSignals(true);
    _IndicatorChart = chart;
    _IndicatorComboBox->setCurrentIndex(_IndicatorComboBox->findText(QString::fromStdString(chart->getIndicatorName()),
                                                                     Qt::MatchExactly | Qt::MatchCaseSensitive));
    _IndicatorComboBox->blockSignals(false);
    const int count = chart->getParamNumber();
    for (int n = 1; n <= 3; ++n)
        paramLineEdit(n)->setText(count >= n ? QString::number(chart->getParam(n - 1)) : QString());
}

void ContextMenuIndicatorSettingsWidget::indicatorChanged(const QString& text)
{
    if (!_IndicatorChart)
        return;
    TechnicalAnalysisTab* page = pageOf(_IndicatorChart);
    // The main chart's indicator goes through the page's own list, so its
    // parameter edits follow.
    if (page && page->getIndicatorChart(0) == _IndicatorChart)
        page->setSlotIndicator(0, text.toStdString());
    else
        _IndicatorChart->setIndicator(text.toStdString());
    // Another indicator has other value labels: the charts' value axes are lined
    // up again.
    if (auto* window = qobject_cast<MainWindow*>(_IndicatorChart->window()))
        window->mouseMoved(0.0, 0.0);
    closeMenuAndSave();
}

void ContextMenuIndicatorSettingsWidget::param1Changed() { paramChanged(1); }
void ContextMenuIndicatorSettingsWidget::param2Changed() { paramChanged(2); }
void ContextMenuIndicatorSettingsWidget::param3Changed() { paramChanged(3); }

void ContextMenuIndicatorSettingsWidget::paramChanged(int n)
{
    if (!_IndicatorChart)
        return;
    int value = 0;
    if (!acceptedIndicatorParam(paramLineEdit(n)->text(), &value))
        return;
    TechnicalAnalysisTab* page = pageOf(_IndicatorChart);
    if (page && page->getIndicatorChart(0) == _IndicatorChart) {
        page->setSlotParam(0, n - 1, value);
    } else if (n == 1) {
        _IndicatorChart->setParam1(value, true, true);
    } else if (n == 2) {
        _IndicatorChart->setParam2(value, true, true);
    } else {
        _IndicatorChart->setParam3(value, true, true);
    }
    closeMenuAndSave();
}

void ContextMenuIndicatorSettingsWidget::closeMenuAndSave()
{
    if (QWidget* menu = parentWidget())
        menu->close();
    if (TechnicalAnalysisTab* page = pageOf(_IndicatorChart))
        page->saveChartSlot(_IndicatorChart);
}

} // namespace Dazorez
