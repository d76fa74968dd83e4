#pragma once

#include "controller/UpdateListeners.h"
#include "utilities/ApplicationStatusListener.h"
#include "utilities/Singleton.h"
#include "view/MainWindowForm.h"
#include "view/charts/ChartInterval.h"
#include "view/charts/MouseMoved.h"
#include "view/charts/ToolsEventListener.h"
#include "vuz/Message.h"
#include "vuz/Sender.h"
#include "vuz/StaticReceiver.h"

#include <QHash>
#include <QMainWindow>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QwtPlot;
class QPushButton;
class QShortcut;
class QSignalMapper;

namespace Dazorez {

class ApplicationOptions;
class CleanUpDatabaseDialog;
class DownloadDialog;
class DownloadSelectedEodThread;
class EditSetsListDialog;
class FeedbackDialog;
class MoveToSetDialog;
class QuotationDataServer;
class DazorezBar;
class HelpDialog;
class InstrumentKind;
class LogManager;
class MessageDialog;

// The status bar's download read-out: what came in during the last second and for what; empty
// when nothing came or nothing is named.
QString downloadSpeedText(float kib, const std::string& caption);

// The program's one main window: the frame of every page, the receiver "MainWindow" of the
// message engine, and the listener through which the data layer and the connection status reach
// the window. Other threads only queue what they report; the idle pass applies it on the GUI
// thread, one entry per queue and pass.
class MainWindow : public QMainWindow,
                   public Ui::MainWindow,
                   public IndicesListUpdateListener,
                   public ApplicationStatusListener,
                   public ToolsEventListener,
                   public EodQuotationUpdateListener,
                   public EodIndexQuotationUpdateListener,
                   public EodNewConnectQuotationUpdateListener,
                   public MouseMovedListener,
                   public Vuz::StaticReceiver,
                   public Vuz::Sender,
                   public Singleton<MainWindow>
{
    Q_OBJECT
public:
    static const char* const ReceiverName; // "MainWindow"

    // The one window, built on the first call. It is destroyed by releaseInstance, which the
    // application object calls before it goes: widgets cannot outlive it.
    static std::shared_ptr<MainWindow> instance();
    static void releaseInstance();

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Registers the receiver, sets the pages up and wires the window; once, after construction.
    void initialize();
    // The same over a data server and options of its own (tests).
    void initialize(std::shared_ptr<QuotationDataServer> database, std::shared_ptr<ApplicationOptions> options);

    TechnicalAnalysisTab* getTechnicalAnalysisTab() const { return optionsTaTab; }
    PortfolioTab* getPortfolioTab() const { return optionsPortfolioTab; }
    // Starts the idle passes: the first at once, each later one 1 ms after the end of the last.
    void scheduleIdleFunction();
    void setInstrumentToMove(const std::string& name, const std::string& ticker, const std::string& source);
    // Single-instrument downloads: the busy dialog over the window, made on first use.
    DownloadDialog* getDownloadDialog();

    // Listener operations; any thread. They only queue.
    void indicesListUpdated(DataTablePtr list) override;
    void onApplicationStatus(int event) override;
    void eodQuotationUpdated(const std::string& shareName) override;
    void eodIndexQuotationUpdated(const std::string& indexName) override;
    void eodNewConnectQuotationUpdated(const std::string& shareName) override;
    // Chart operations; GUI thread.
    void toolReset(int tool) override;
    void mouseMoved(double x, double y) override;

public slots:
    // Idle pass and its single-queue steps.
    void idleFunction(bool startTimer);
    void idleFunction();
    void idleUpdateShareList(bool updateOtherList);
    void idleUpdateShareList();
    void idleUpdateIndicesList();
    void idleUpdateNewConnectList();
    void idleUpdateEtfList();
    void idleUpdateFuturesList();
    void idleUpdateEod();

    // Status bar and connection.
    void downloadSpeedStatusFunction();
    void startRefreshChatTimer(int msec);
    void stopRefreshChatTimer();
    void setPauseInformationDownload(bool checked);
    virtual void switchOfflineMode();

    // Menus and dialogs. showSettingsDialog runs the settings dialog over the window on that tab
    // (-1: the first).
    void openLink(QUrl url);
    void openIndicatorDescription(QString indicator);
    void showUpdateChangesDialog();
    virtual void showAboutDialog();
    virtual void showLogDialog();
    virtual void showCleanUpDatabaseDialog();
    virtual void showSettingsDialog(int tabIndex);
    void showSettingsDialog();
    virtual void showCreateAccountDialog();
    virtual void showExportDataDialog();
    virtual void showImportDataDialog();
    void showSendSuggestionDialog();
    void showSendBugReportDialog(std::string message);
    void showSendBugReportDialog();
    void hideDownloadDialog();
    virtual void showHelp(QString topic, QString section);
    void showHelp(QString topic);
    virtual void downloadAllTaData();
    virtual void editSetsListDialog();
    virtual void toggleDazorezBar();
    virtual void showDazorezBarOptions();
    virtual void openManual();
    virtual void openTutorial();

    // Window and tabs.
    virtual void toggleFullscreenMode();
    void optionTabChanged(int index);
    virtual void focusQuickSearch();
    virtual void undoTaOperation();

    // Downloads of single instruments.
    virtual void terminateDownloadSelectedEod();
    void showDownloadDialog(QWidget* parent, bool showAsOverlay);
    void showDownloadDialog(QWidget* parent);
    void showDownloadDialog();
    void downloadSelectedEod(std::string name, std::string ticker, std::string source, QWidget* parent);
    void downloadSelectedEod(std::string name, std::string ticker, std::string source);
    void downloadAsyncSelectedEod(std::string name, std::string ticker, std::string source, QWidget* parent);
    void downloadAsyncSelectedEod(std::string name, std::string ticker, std::string source);

    // Instrument selection.
    virtual void shareListSelectionChanged(bool downloadData);
    void shareListSelectionChanged();
    void selectStock();
    void setStockTabLabel(int index, QString stockName);
    void downloadAsyncFinished();

    // Technical-analysis tool bar.
    void setTaXAxisRange(bool checked, bool doReplot);
    void setTaXAxisRange(bool checked);
    void setTaXAxisRange();
    virtual void setTaInterval(bool checked);
    void userScaleEdited();
    void contractXAxisRange(bool checked);
    void contractXAxisRange();
    void expandXAxisRange(bool checked);
    void expandXAxisRange();
    virtual void scrollInXAxisRange();
    virtual void scrollOutXAxisRange();
    void showHideVolumen(bool checked);
    void showHideIndicator(bool checked);
    void showHideBollingerIndicator(bool checked);
    void showHideDonchianIndicator(bool checked);
    void showHideIchimokuIndicator(bool checked);
    void showHideEma1Indicator(bool checked);
    void showHideEma2Indicator(bool checked);
    void showHideEma3Indicator(bool checked);
    void showHideSma1Indicator(bool checked);
    void showHideSma2Indicator(bool checked);
    void showHideSma3Indicator(bool checked);
    void showHideAma1Indicator(bool checked);
    void showHideAma2Indicator(bool checked);
    void showHideAma3Indicator(bool checked);
    void showHideCandlesticksPatterns(bool checked);
    void showHidePortfolioTransactions(bool checked);
    void showHideHistoryPortfolioTransactions(bool checked);
    void showHideInformation(bool checked);
    void showHideUserMarkers(bool checked);
    void includeQuotationToPlot(bool checked);
    void setTimePeriodBollingerIndicator(bool replot = true);
    void setTimePeriodDonchianIndicator(bool replot = true);
    void setTimePeriodEma1Indicator(bool replot = true);
    void setTimePeriodEma2Indicator(bool replot = true);
    void setTimePeriodEma3Indicator(bool replot = true);
    void setDisplacementEma1Indicator(bool replot = true);
    void setDisplacementEma2Indicator(bool replot = true);
    void setDisplacementEma3Indicator(bool replot = true);
    void setTimePeriodSma1Indicator(bool replot = true);
    void setTimePeriodSma2Indicator(bool replot = true);
    void setTimePeriodSma3Indicator(bool replot = true);
    void setDisplacementSma1Indicator(bool replot = true);
    void setDisplacementSma2Indicator(bool replot = true);
    void setDisplacementSma3Indicator(bool replot = true);
    void setTimePeriodAma1Indicator(bool replot = true);
    void setTimePeriodAma2Indicator(bool replot = true);
    void setTimePeriodAma3Indicator(bool replot = true);
    void setDisplacementAma1Indicator(bool replot = true);
    void setDisplacementAma2Indicator(bool replot = true);
    void setDisplacementAma3Indicator(bool replot = true);
    virtual void setIchimokuIndicatorParams(bool replot);
    void setIchimokuIndicatorParams();
    // Unchecks every drawing-tool button of the full (or the minimised) tool bar but one.
    void deselectToolsButtons(QPushButton* exceptButton);
    void deselectMinToolsButtons(QPushButton* exceptButton);
    void setEditTool(bool checked);
    void setVLineTool(bool checked);
    void setHLineTool(bool checked);
    void setTrendLineTool(bool checked);
    void setFiboTool(bool checked);
    void setFiboTimeZoneTool(bool checked);
    void setRectangleTool(bool checked);
    void setNoteTool(bool checked);
    void setRulerTool(bool checked);
    void setEraserTool(bool checked);
    void setCopyTool(bool checked);
    void setArrowUpTool(bool checked);
    void setArrowDownTool(bool checked);
    void setLockTool(bool checked);

    // The full and the minimised button of each drawing tool, kinds 1 to 13 in order; the lock
    // is in neither bar's list.
    std::vector<std::pair<QPushButton*, QPushButton*>> toolButtonPairs() const;

    virtual void selectShareListItem(const std::string& name, const std::string& ticker, const std::string& source);
    // The instrument to select in the next idle pass (or once the window is shown).
    void selectShareOnIdle(std::string name);
    virtual void selectShareOnMainWindowShow(std::string name);

    // Membership of the instrument to move.
    void addToWatch(bool checked);
    void removeFromWatch(bool checked);
    void removeSelectedMarkers(bool checked);
    void addToSet(QString setName);
    void removeFromSet(QString setName);
    void moveToSet();
    void addToPortfolio(QString portfolioName);
    void removeFromPortfolio(QString portfolioName);
    void moveToPortfolio();
    void goToInformation(bool checked);
    void clearSet();
    void downloadWholeChart(bool checked);

    // Instrument list fillers.
    virtual void updateShareListWidget(DataTablePtr data, bool updateOtherList);
    void updateShareListWidget(DataTablePtr data);
    virtual void updateIndicesListWidget(DataTablePtr data);
    virtual void updateNewConnectShareListWidget(DataTablePtr data);
    virtual void updateEtfListWidget(DataTablePtr data);
    virtual void updateFuturesListWidget(DataTablePtr data);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Keys of the pages and the application-wide filter; neither consumes an event the base
    // class would see.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Watches the program's mouse moves (as an application-wide event filter) until the next one
    // off the chart area.
    void watchMovesOffCharts();

    // The chart page's range, interval and drawing-tool buttons and the range field; part of the
    // page wiring.
    void connectTaToolBar();

    // Closing: the workspace question or autosave, then the backup question or the backup.
    void runClosingSteps();
    virtual void execSaveWorkspaceDialog();
    virtual void runAutoBackup(bool ask);
    // Runs the login dialog when the user switches back to online work.
    virtual void execLoginDialog();

    // Web pages and the dialogs of the menus.
    // The address of a page of the program's web site; empty when no web site is set.
    QString makerPage(const std::string& pathAndQuery) const;
    // The service's survey and message pages, each in a modal run of its own dialog.
    virtual void execSurveyDialog(const QString& address);
    virtual void execMessageDialog(const QString& address);
    // Downloads the end-of-day data of every instrument behind its modal progress dialog.
    virtual void execEodDataDownloaderDialog();
    virtual bool execDazorezBarOptionsDialog();

    // The idle pass's steps whose widgets come with their pages: the connection status shown in
    // the status bar, the charts reloaded when the changed instrument is the selected one, and
    // the instrument selected in the list.
    virtual void setConnectionStatus(int status);
    virtual void reloadIfSelected(const std::string& name);
    virtual void selectOnIdle(const std::string& name);
    // The thread of the next single-instrument download, not started.
    virtual DownloadSelectedEodThread* createEodDownloadThread();

public:
    // Instrument list panel of the technical-analysis page.
    void markPortfolioItems(DataTablePtr content);
    void markSetItems(const std::string& setName, DataTablePtr content);
    void refreshShareListMarks();
    // The source code of the list's kind; in the portfolio and set views that of the current item
    // (empty without one).
    std::string currentShareListSource() const;
    static std::string sourceOfFilter(const QString& filter);
    // Refills the list with the instruments of the kind, as choosing its filter does.
    void updateInstrumentListWidget(const InstrumentKind& kind);

    // Instrument selection: the bars the chosen range shows in an interval (-1 day, -2 week,
    // -3 month), and the right axes of the charts given the same width.
    int xAxisRangeInBars(int interval);
    // The interval buttons, each with the interval it chooses.
    std::vector<std::pair<Charts::ChartInterval, QPushButton*>> intervalButtons() const;
    void alignChartAxisExtents(const std::vector<QwtPlot*>& plots);
    // The price, volume and six indicator charts, in this order.
    std::vector<QwtPlot*> taCharts() const;

    // Community page: the chat's refresh timer, every second while the page is shown and every
    // 15 seconds after leaving it, as long as the chat is connected.
    const QTimer& chatTimer() const { return chatRefreshTimer; }

private:
    void redirectToSearchField(QLineEdit* field, QKeyEvent* event);
    // The wiring of the welcome, quotations and technical-analysis pages and of their charts.
    void connectPages();
    void connectCharts();
    // The three comment pages of the welcome page, from the service's host.
    void loadCommentPages();
    bool taPageShown = false;
    // The books page loads its start page on its first showing only.
    bool booksPageShown = false;
    // Rebuilds the list from the rows; with marks (lower-case name -> marks), the items get
    // them and their looks.
    void fillInstrumentList(const DataTable& rows, const std::string& source, bool withTicker,
                            bool rememberSelected, const QHash<QString, int>* marks);
    void restoreCurrentItem(const QString& remembered);
    // The marks of the portfolio and the set chosen for marking, by lower-case name.
    QHash<QString, int> chosenMarks(bool portfolio, bool set);
    // Each member's mark: the watch list's when it is also on the watch list, else the set's.
    std::vector<int> setMarksOf(const DataTable& content);
    void rebuildGroupView(const DataTablePtr& content, int mark);
    void refreshPortfolioItems(const std::string& name, const DataTablePtr& content);
    void refreshSetItems(const std::string& name, const DataTablePtr& content);
    void markItems(const DataTablePtr& content, int clearMarks, int mark);
    // Shows the filter (and its sub-filter) without reporting the change; the list's signals stay
    // blocked for the rebuild that follows.
    void showFilter(const char* filter, bool withSubfilter, bool archived, bool futuresGroups);

private:
    void storeGeometry();
    void createStatusBar();
    // The window's database, or the program's before initialize.
    std::shared_ptr<QuotationDataServer> database() const;
    FeedbackDialog* feedback();
    void initializeTabs();
    void connectActions();
    void restoreCurrentTab();
    void installPortfolioWindowHooks();
    // Technical-analysis zoom: the width plus, minus and the wheel start from (false when the
    // user width is no number), and the new width applied through the "U" button.
    bool currentXAxisWidth(int& width) const;
    void applyUserWidth(int width);
    void chooseTool(int kind, bool checked);
    // Loads the list's instrument when the charts hold none, else applies the range again.
    void showChartsOrLoad();
    // Whether indicator slots 2 to 6 were showing when the indicator charts were last hidden.
    bool shownIndicatorSlots[5] = {false, false, false, false, false};

    void onShowErrorDialog(Vuz::MessagePtr message);
    void onPortfolioContentChanged(Vuz::MessagePtr event);
    void onSetContentChanged(Vuz::MessagePtr event);
    void onShareListChanged(Vuz::MessagePtr event);
    void onEnableOfflineMode(Vuz::MessagePtr event);
    void onShowSurvey(Vuz::MessagePtr event);
    void onShowMessage(Vuz::MessagePtr event);

    // Takes the first entry of a queue under the queues' lock; false when it is empty.
    template <class T>
    bool takeFirst(std::deque<T>& queue, T& entry);
    template <class T>
    void append(std::deque<T>& queue, T entry);

    struct Instrument {
        std::string name;
        std::string ticker;
        std::string source;
    };

    // Appended to by download and status threads, drained by the GUI thread: one lock for all.
    std::mutex _QueuesMutex;
    std::deque<DataTablePtr> shareListQueue;
    std::deque<DataTablePtr> indicesListQueue;
    std::deque<DataTablePtr> newConnectListQueue;
    std::deque<DataTablePtr> etfListQueue;
    std::deque<DataTablePtr> futuresListQueue;
    std::deque<int> statusQueue;
    std::deque<std::string> eodQueue;
    // Entries in all the queues above: an idle pass with nothing queued takes no lock.
    std::atomic<int> _QueuedEntries{0};

    std::vector<QPushButton*> toolsButtons;
    std::vector<QPushButton*> minToolsButtons;
    QTimer idleTimer;
    QTimer chatRefreshTimer;
    QTimer downloadSpeedTimer;
    QPushButton* connectionStatusButton = nullptr;
    QLabel* downloadSpeedLabel = nullptr;
    // The interval of the checked interval button; none while no button is checked.
    std::optional<Charts::ChartInterval> chartInterval = Charts::ChartInterval::Day;
    QSignalMapper* helpTopicMapper = nullptr;
    Instrument instrumentToMove;
    QShortcut* findShortcut = nullptr;
    QShortcut* undoShortcut = nullptr;
    int lastXAxisRangeBars = 0;
    bool fullscreen = false;
    bool wasMaximizedBeforeFullscreen = false;
    // Created by the first move to another set; a child of the window.
    MoveToSetDialog* moveToSetDialog = nullptr;
    // Kept for the run once opened; children of the window.
    FeedbackDialog* feedbackDialog = nullptr;
    CleanUpDatabaseDialog* cleanUpDatabaseDialog = nullptr;
    EditSetsListDialog* setsListDialog = nullptr;
    bool informationDownloadEnabled = true;
    std::string previousTabName;
    std::string selectOnIdleName;
    std::string selectOnShowName;
    // The first idle pass of the run has found or stored the option "is_initialized": later passes
    // need not look it up again.
    bool _IdleInitialized = false;

    std::shared_ptr<QuotationDataServer> _Database;
    std::shared_ptr<ApplicationOptions> _Options;
    // The program's log, held so that the idle pass does not look it up every time.
    std::shared_ptr<LogManager> _Log;
    bool _WatchingMovesOffCharts = false;
    bool _PortfolioHooksInstalled = false;

    // Web pages and the dialogs of the menus: kept for the run once opened, children of the
    // window; the ticker bar is a window of its own, made and destroyed by its menu entry.
    HelpDialog* helpDialog = nullptr;
    MessageDialog* updateChangesDialog = nullptr;
    // Made before the window was shown, it is shown by the window's first showing.
    bool updateChangesPending = false;
    DazorezBar* dazorezBar = nullptr;
    std::shared_ptr<ApplicationOptions> options() const;

    // Single-instrument downloads: the dialog (a child of the window), the one thread, and what
    // the background variant compares when its thread ends.
    void showDownloadOverlay();
    void finishPreviousEodDownload();
    void stopEodDownloadAtExit();
    void postEodChangeIfCountChanged(const std::string& name, const std::string& ticker, const std::string& kind,
                                     int countBefore);
    DownloadDialog* downloadDialog = nullptr;
    DownloadSelectedEodThread* eodDownloadThread = nullptr;
    Instrument asyncDownloadInstrument;
    int asyncDownloadEodCount = 0;
    bool asyncDownloadTerminated = false;

    // The background download of one instrument; with wholeHistory its whole history is fetched
    // and replaces the stored one once complete ("Aktualizuj wykres").
    void startAsyncEodDownload(const std::string& name, const std::string& ticker, const std::string& source,
                               bool wholeHistory);
};

} // namespace Dazorez
