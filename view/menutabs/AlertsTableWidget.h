#pragma once

#include "model/DataTable.h"

#include <QTableWidget>

#include <string>
#include <vector>

class QBrush;
class QSignalMapper;

namespace Dazorez {

// The alerts of one portfolio: the instrument, market, type, date, condition and note of each,
// the row coloured by the alert's type, a plot icon that brings the instrument up and buttons
// to edit, set up a similar alert or delete. The table only emits; the page and the main window
// act.
class AlertsTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    explicit AlertsTableWidget(QWidget* parent = nullptr);
    ~AlertsTableWidget() override;

    // Shows the rows of an alert list (name, ticker, source, type, date, expression, notes,
    // action, id), with an "Edytuj" column for waiting alerts or an "Ustaw podobny" column for
    // fired ones, and "Usuń" in both.
    void fillTable(DataTablePtr alerts, bool editColumn, bool similarColumn);

signals:
    void plotIconClicked(std::string name, std::string ticker, std::string source);
    void removeAlert(std::string alertId);
    void editAlert(std::string alertId);
    void similarAlert(std::string alertId);

public slots:
    void removeAlertOperation(QWidget* button);
    void editAlertOperation(QWidget* button);
    void similarAlertOperation(QWidget* button);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Returns the width the column's buttons need.
    int fillButtonColumn(int column, const QString& text, QSignalMapper* mapper);
    void fillDataColumn(int column, const std::string& name, const std::vector<QBrush>& colours);

    DataTablePtr _Alerts;
    int _SortColumn = 1;
    Qt::SortOrder _SortOrder = Qt::AscendingOrder;
    QSignalMapper* _RemoveMapper;
    QSignalMapper* _EditMapper;
    QSignalMapper* _SimilarMapper;
};

} // namespace Dazorez
