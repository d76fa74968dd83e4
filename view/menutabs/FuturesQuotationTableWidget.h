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

namespace Dazorez {

// The quotation table of one kind of futures contracts on the quotations page. The page's form
// places it; the quotation tab fills it.
class FuturesQuotationTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    explicit FuturesQuotationTableWidget(QWidget* parent);
    ~FuturesQuotationTableWidget() override;

    // Shows the query result by position, with a plot-icon column in front; an empty result
    // changes nothing. Throws on a text that is not a number or a date.
    void fillTable(DataTablePtr table);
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
    InstrumentMenu _Menu;
    std::string _SelectedName;

private:
    QIcon _PlotIcon;
};

} // namespace Dazorez
