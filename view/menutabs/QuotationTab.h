#pragma once

#include "model/DataTable.h"
#include "vuz/Message.h"
#include "vuz/Receiver.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QKeyEvent;
class QTabWidget;

namespace Dazorez {

class ApplicationOptions;
class MainWindow;
class QuotationDataServer;
class QuotationTableView;
class RefreshQuotationThread;

// The quotations page: the latest session quotations of every market, portfolio, set and share
// subfilter, one table per sub-tab. Its widgets belong to the main window's form; the page takes
// them over in initialize and refills its tables on every change event of their data, also while
// they are hidden.
class QuotationTab : public QWidget, public Vuz::Receiver
{
    Q_OBJECT
public:
    static const char* const ReceiverName; // "QuotationTab"

    explicit QuotationTab(QWidget* parent = nullptr);
    ~QuotationTab() override;

    // Registers the page's handlers, wires its controls and brings the saved market tab back;
    // once, after the main window's form exists. The first form works on the program's window,
    // database and options.
    void initialize();
    void initialize(MainWindow* window, std::shared_ptr<QuotationDataServer> database,
                    std::shared_ptr<ApplicationOptions> options);

    // The refresh threads are made here; tests hand threads of their own.
    using RefreshThreadFactory = std::function<RefreshQuotationThread*()>;
    void setRefreshThreadFactory(RefreshThreadFactory factory) { _RefreshThreadFactory = std::move(factory); }
    RefreshQuotationThread* refreshThread() const { return _RefreshThread; }

    // The table a top-level market tab shows now (the current inner page's for tabs with inner
    // pages); null for an inner tab widget without pages.
    QWidget* tableOfTab(const QString& tabText) const;

    // The sub-tabs, keyed as the database names them.
    const std::map<std::string, QWidget*>& portfolioTabs() const { return _PortfolioTabs; }
    const std::map<std::string, QWidget*>& setTabs() const { return _SetTabs; }
    const std::map<std::pair<std::string, std::string>, QWidget*>& subfilterTabs() const { return _SubfilterTabs; }
    // The quotation table of a sub-tab page.
    static QuotationTableView* tableOfPage(QWidget* page);

    // Sub-tabs of portfolios, sets and share subfilters.
    void addOrUpdatePortfolioTab(const std::string& name, const std::string& displayName);
    void addOrUpdateSetTab(const std::string& name, const std::string& displayName);
    void addOrUpdateSubfilterTab(const std::string& name, const std::string& source);
    void removeSubfilterTab(const std::string& name, const std::string& source);
    QWidget* createPortfolioTab(const std::string& displayName);
    QWidget* createSetTab(const std::string& displayName);
    QWidget* createSubfilterTab(const std::string& name, const std::string& source);

public slots:
    void filterQuotationTable(QString text);
    void quotationsTabChanged(int index);
    void refreshEveryChanged();
    void refreshQuotation();
    void terminateRefresh();
    void showSettings();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setupRefreshControls();
    void restoreSelectedTab();
    void stopRefreshThread();
    // The download dialog's cancel button stops the refresh; connected once.
    void connectRefreshCancel();
    int refreshMask() const;
    QString currentTabText() const;
    QString tabTextAt(int index) const;
    void setRefreshTimeIfCurrent(std::initializer_list<const char*> tabs, const std::function<std::string()>& time);
    QuotationTableView* createSubTable(QWidget* page);
    // The plot icon opens the instrument on the chart page, the information entry on the news page.
    void connectSubTable(QuotationTableView* table);
    QWidget* createPage(const QString& objectName);

    // Brings the portfolio or set sub-tabs in line with the stored list of groups.
    void followGroupList(std::map<std::string, QWidget*>& tabs, QTabWidget* widget, const DataTablePtr& rows,
                         int builtInLimit, void (QuotationTab::*addOrUpdate)(const std::string&, const std::string&));
    // Refills of the sub-tabs after a quotation event.
    void refillSubfilterTabs();
    void refillPortfolioTabs();
    void refillSetTabs();

    using Handler = void (QuotationTab::*)(Vuz::MessagePtr);
    // Until the page is first shown a whole-table refill waits for that showing (the program
    // starts on another page, with every quotation event of the start-up queued): true when the
    // handler was put off, to run once when the page comes up.
    bool putOffUntilShown(Handler handler);

    void onSingleShareQuotationChanged(Vuz::MessagePtr message);
    void onShareQuotationsChanged(Vuz::MessagePtr message);
    void onSingleNcShareQuotationChanged(Vuz::MessagePtr message);
    void onNcShareQuotationsChanged(Vuz::MessagePtr message);
    void onIndicesQuotationsChanged(Vuz::MessagePtr message);
    void onFuturesQuotationsChanged(Vuz::MessagePtr message);
    void onWorldIndicesQuotationsChanged(Vuz::MessagePtr message);
    void onInvestmentFundsQuotationsChanged(Vuz::MessagePtr message);
    void onPensionFundsQuotationsChanged(Vuz::MessagePtr message);
    void onEtfQuotationsChanged(Vuz::MessagePtr message);
    void onCurrencyQuotationsChanged(Vuz::MessagePtr message);
    void onAvgNbpQuotationsChanged(Vuz::MessagePtr message);
    void onPortfoliosListChanged(Vuz::MessagePtr message);
    void onPortfolioContentChanged(Vuz::MessagePtr message);
    void onSetsListChanged(Vuz::MessagePtr message);
    void onSetContentChanged(Vuz::MessagePtr message);
    void onSubfiltersListChanged(Vuz::MessagePtr message);
    void onSubfilterContentChanged(Vuz::MessagePtr message);

    MainWindow* _MainWindow = nullptr;
    int _CurrentTabIndex = 0;
    std::map<std::string, QWidget*> _PortfolioTabs;
    std::map<std::string, QWidget*> _SetTabs;
    std::map<std::pair<std::string, std::string>, QWidget*> _SubfilterTabs;
    RefreshQuotationThread* _RefreshThread = nullptr;

    std::shared_ptr<QuotationDataServer> _Database;
    std::shared_ptr<ApplicationOptions> _Options;
    RefreshThreadFactory _RefreshThreadFactory;
    // Counts the manual refreshes: the end of a refresh that was stopped or replaced must not
    // hide the dialog of a later one.
    int _RefreshNumber = 0;
    bool _ShownOnce = false;
    // The refills put off until the first showing, in the order their events came.
    std::vector<Handler> _PutOff;
};

// Which of a list's groups get a sub-tab: the first builtInLimit groups whose internal name
// begins with "#", in the list's order, then every other group. Pairs of (name, display name).
std::vector<std::pair<std::string, std::string>> groupsWithSubTabs(const DataTablePtr& rows, int builtInLimit);

} // namespace Dazorez
