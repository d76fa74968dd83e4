#pragma once

#include "model/DataTable.h"
#include "view/menutabs/InstrumentMenu.h"

#include <QPoint>
#include <QTableWidget>

#include <string>

class QAction;
class QMenu;
class QSignalMapper;

namespace Dazorez {

// The instruments a search found: a plot icon, the name and the ticker per row. The icon opens
// the chart; the context menu puts the instrument on the watch list, into sets or portfolios, or
// opens its chart or its company information.
class SearchResultTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    explicit SearchResultTableWidget(QWidget* parent = nullptr);
    ~SearchResultTableWidget() override;

    // Shows a search's result (columns name, ticker, source); an empty one only empties the rows.
    void setResults(DataTablePtr results);

signals:
    void plotIconClicked(const std::string& name, const std::string& ticker, const std::string& source);
    void goToInformationClicked(const std::string& name, const std::string& source);

public slots:
    void searchResultTableContextMenu(QPoint pos);
    void goToTechnicalAnalysis(bool checked);
    void goToInformation(bool checked);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The result row behind a table row (through its icon cell, so sorting does not matter);
    // -1 where there is none.
    int resultRowOf(int tableRow) const;

    DataTablePtr _ResultTable;
    InstrumentMenu _Menu;
    std::string _SelectedName;
    std::string _SelectedTicker;
    std::string _SelectedSource;
};

} // namespace Dazorez
