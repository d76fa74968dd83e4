#pragma once

#include "model/DataTable.h"
#include "view/menutabs/InstrumentMenu.h"

#include <QIcon>
#include <QPoint>
#include <QString>
#include <QTableWidget>

#include <string>
#include <vector>

class QAction;
class QMenu;
class QSignalMapper;
class QTableWidgetItem;
class QuotationTableWidgetItem;

namespace Dazorez {

// A quotation table of the quotations page: one row per instrument of a market or of a
// portfolio, set or subfilter, with the instrument's latest intraday quotation. Prices and
// changes are coloured by the sign of the change, the rest turns grey once the quotation is no
// longer current. The page's form places it; the quotation tab fills it.
class QuotationTableView : public QTableWidget
{
    Q_OBJECT
public:
    explicit QuotationTableView(QWidget* parent);
    ~QuotationTableView() override;

    // Shows the instruments in the given order with their quotations. `market` is "shrs",
    // "ncon", "etf", "curr" or "anbp" for a market table; empty for a portfolio, set or subfilter
    // table, whose instruments then name their kind in a "source" column.
    void updateRow(DataTablePtr instruments, const std::string& market);
    void fillRow(int row, bool withPlotColumn, std::string market);

    // Rewrites the row of one share ("shrs") or NewConnect share ("ncon") with its stored
    // quotation, unless the row already shows a later one of the same day.
    void updateSingleQuotation(std::string name, std::string ticker, std::string source);
    void updateQuotationRow(int row, const DataRow* quotation, std::string source);
    void setCellColor(QTableWidgetItem* cell, std::string column, std::string date, std::string percentageChange);
    void setCellNumber(QTableWidgetItem* cell, double value);
    void setCellInteger(QTableWidgetItem* cell, long long value);
    void setCellText(QTableWidgetItem* cell, const char* text);

    // Shows the rows whose name or ticker starts with the text, ignoring case.
    void filterTable(const QString& text);

signals:
    void plotIconClicked(std::string name, std::string ticker, std::string source);
    void goToInformationClicked(std::string name, std::string source);

public slots:
    void quotationTableContextMenu(QPoint position);
    void goToTechnicalAnalysis(bool checked);
    void goToInformation(bool checked);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

    DataTablePtr _TableData;
    InstrumentMenu _Menu;
    // The menu's mappers of the groups to add the instrument to.
    QSignalMapper*& _AddToSetMapper = _Menu.addToSetMapper;
    QSignalMapper*& _AddToPortfolioMapper = _Menu.addToPortfolioMapper;
    std::string _SelectedName;
    std::string _SelectedTicker;
    std::string _SelectedSource;

private:
    QuotationTableWidgetItem* cellAt(int row, int column, const std::string& name);
    void fitToContents();

    // The data column behind each table column of the current fill (without the plot column),
    // fixed from the widest row before any row is filled.
    std::vector<std::string> _ColumnNames;
    QIcon _PlotIcon;
    // A fill made while the table was hidden left its sizes to be measured when it is shown.
    bool _FitPending = false;
};

} // namespace Dazorez
