#pragma once

#include <QWidget>

namespace Dazorez {

// The alerts page: the active and the fired alerts.
class AlertsSignalsTab : public QWidget
{
    Q_OBJECT
public:
    explicit AlertsSignalsTab(QWidget* parent = nullptr);
    ~AlertsSignalsTab() override;

    // Connects the alert tables and the page's controls; once, after the main window's form exists.
    void initialize();
};

} // namespace Dazorez
