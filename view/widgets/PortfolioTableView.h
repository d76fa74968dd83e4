#pragma once

#include "model/DataTable.h"

#include <QTableWidget>

#include <string>

class QAction;
class QMenu;

namespace Dazorez {

// The positions of a portfolio: one row per holding, with a context menu for the watch list,
// moving the instrument to another portfolio, its chart and its news.
class PortfolioTableView : public QTableWidget
{
    Q_OBJECT
public:
    explicit PortfolioTableView(QWidget* parent = nullptr);

    // Replaces the rows with the holdings of a portfolio summary (QuotationDataServer::getPortfolioSummary).
    void setPositions(const DataTablePtr& positions);

    // The instrument of a row: name, ticker and source code.
    std::string nameAt(int row) const;
    std::string tickerAt(int row) const;
    std::string sourceAt(int row) const;

    QMenu* contextMenu() const { return _ContextMenu; }
    QAction* addToWatchAction() const { return _AddToWatch; }
    QAction* removeFromWatchAction() const { return _RemoveFromWatch; }
    QAction* moveToPortfolioAction() const { return _MoveToPortfolio; }
    QAction* plotAction() const { return _Plot; }
    QAction* informationAction() const { return _Information; }

    // The row the context menu acts on; -1 for none.
    void setMenuRow(int row) { _MenuRow = row; }

signals:
    void plotIconClicked(const std::string& name, const std::string& ticker, const std::string& source);
    void goToInformationClicked(const std::string& name, const std::string& source);

private:
    void showContextMenu(const QPoint& position);
    void addToWatch();
    void removeFromWatch();
    void moveToPortfolio();
    void plot();
    void information();

    QMenu* _ContextMenu = nullptr;
    QAction* _AddToWatch = nullptr;
    QAction* _RemoveFromWatch = nullptr;
    QAction* _MoveToPortfolio = nullptr;
    QAction* _Plot = nullptr;
    QAction* _Information = nullptr;
    int _MenuRow = -1;
};

} // namespace Dazorez

// The instrument signals carry std::string; spies and queued connections need it known.
Q_DECLARE_METATYPE(std::string)
