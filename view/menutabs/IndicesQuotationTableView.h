#pragma once

#include "model/DataTable.h"
#include "view/menutabs/InstrumentMenu.h"

#include <QIcon>
#include <QPoint>
#include <QString>
#include <QTableWidget>

#include <string>

class QAction;
class QMenu;
class QSignalMapper;

// The quotation table of the Polish indices (with a plot-icon column) and of the world indices
// (without one) on the quotations page. The page's form places it; the quotation tab fills it.
class IndicesQuotationTableView : public QTableWidget
{
    Q_OBJECT
public:
    explicit IndicesQuotationTableView(QWidget* parent);
    ~IndicesQuotationTableView() override;

    // Shows the query result by position; an empty result changes nothing. Throws on a text that
    // is not a number or a date, the empty date and percentage change included.
    void fillTable(DataTablePtr table, bool showPlotIcon);
    // Shows the rows whose name starts with the text, ignoring case.
    void filterTable(const QString& text);

signals:
    void plotIconClicked(std::string name, std::string ticker, std::string source);

public slots:
    void quotationTableContextMenu(QPoint position);
    void goToTechnicalAnalysis(bool checked);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    DataTablePtr _TableData;
    bool _ShowPlotIcon = false;
    Dazorez::InstrumentMenu _Menu;
    std::string _SelectedName;

private:
    QIcon _PlotIcon;
};
