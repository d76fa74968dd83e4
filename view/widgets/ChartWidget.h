#pragma once

#include <QWidget>

namespace Dazorez {

// The page that holds the charts' frame; a class of its own so that the main window's form can
// name it.
class ChartWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ChartWidget(QWidget* parent = nullptr);
    ~ChartWidget() override;
};

} // namespace Dazorez
