#pragma once

#include "ui_BossaQuotationsTab.h"

#include "utilities/Clock.h"
#include "vuz/Receiver.h"

#include <QMutex>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QLocale;
class QTableWidget;
class QTableWidgetItem;

namespace Dazorez {

class CellTextWidths;
class LiveTableCell;
class NolSecurityInfo;
class QuotationDataServer;

// The broker page's live quotations: one row per security of the list that the broker's library
// quotes without delay, filled from the library's snapshots once a second; a cell whose value
// changed stays highlighted for two seconds.
class BossaQuotationsTab : public QWidget, public Ui::BossaQuotationsTab, public Vuz::Receiver
{
    Q_OBJECT
public:
    static constexpr int HighlightMs = 2000;
    // How often highlights are looked at while any is shown: a highlight ends between 2000 and
    // 2100 ms after it began. A tab with no highlight does not look at all.
    static constexpr int HighlightCheckMs = 100;

    explicit BossaQuotationsTab(QWidget* parent = nullptr);
    ~BossaQuotationsTab() override;

    // The database whose list the rows follow; the program's own unless one is given.
    void setDatabase(std::shared_ptr<QuotationDataServer> database);

    void reloadStocksList();
    // The names the broker's library offers since the last connection: a row of any other name
    // will get no quotation, and says so.
    void setBrokerOffer(const std::set<std::string>& names);
    void clearExpiredHighlights();
    // What the snapshot event hands over; applied by the next displayNolSecurityInfo().
    void queueSecurityInfo(std::shared_ptr<NolSecurityInfo> info);
    // How many rows the display batches have looked up so far: a batch looks at every row once,
    // a second with nothing to show at none.
    std::uint64_t rowsLookedUp() const { return _RowsLookedUp; }

public slots:
    void idleFunction();
    void displayNolSecurityInfo();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The cells a batch or the end of highlights changed, told to the view as one block per kind
    // of change: each notice costs the view and the table a round of their own.
    struct ChangedBlock
    {
        void add(int row, int column);
        void tellView(QTableWidget* table, const QVector<int>& roles) const;

        int top = -1;
        int bottom = -1;
        int left = -1;
        int right = -1;
    };
    struct BatchChanges
    {
        ChangedBlock text;
        ChangedBlock background;
        ChangedBlock textAndBackground;
    };

    struct Highlight
    {
        LiveTableCell* cell;
        // Where the cell was when it was highlighted; whose resting colour it goes back to.
        int row;
        int column;
        std::int64_t started;
    };

    void onNolSecurityInfoChanged(Vuz::MessagePtr message);
    void onBossaUpdateStocksListChanged(Vuz::MessagePtr message);
    void initRow(int row, const QString& name, const QString& ticker);
    void updateRow(int row, const NolSecurityInfo& info, std::int64_t now, const QLocale& locale, BatchChanges* changes);
    LiveTableCell* cellAt(int row, int column) const;
    LiveTableCell* newValueCell(int row, int column);
    void resizeColumns();
    // Tells the rows the library will not quote; the others wait for their first snapshot.
    void markUnquotedRows();
    // Rows take the height of their cells while the table is shown; a hidden table's rows are
    // measured when it is shown next (a thousand rows cost a noticeable part of a start-up).
    void fitRowHeights();
    std::shared_ptr<QuotationDataServer> database() const;

    std::vector<std::shared_ptr<NolSecurityInfo>> _Pending;
    QMutex _PendingMutex;
    // Children of the tab, so that what the tab keeps running can be seen from outside.
    QTimer _DisplayTimer{this};
    QTimer _IdleTimer{this};
    // Oldest first: every highlight lasts as long, so they end in the order they began.
    std::deque<Highlight> _Highlights;
    std::shared_ptr<QuotationDataServer> _Database;
    std::unique_ptr<CellTextWidths> _TextWidths;
    // A batch that made cells or changed fonts measures the row heights again.
    bool _RowsChanged = false;
    std::uint64_t _RowsLookedUp = 0;
    // Unknown until the library has connected: no row is marked before.
    std::optional<QSet<QString>> _Offered;
};

} // namespace Dazorez
