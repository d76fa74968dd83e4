#pragma once

#include "view/charts/ChartInterval.h"
#include "view/menutabs/InstrumentMenu.h"
#include "vuz/Message.h"
#include "vuz/Receiver.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class DataTable;
class QCheckBox;
class QAction;
class QLineEdit;
class QListWidgetItem;
class QMenu;
class QShortcut;
class QSignalMapper;
class QWidgetAction;

namespace Dazorez {

class DataController;
class DownloadTaDataOverlay;
class ExportChartToImageDialog;
class MainWindow;
class QuotationDataServer;
class Workspace;
class ContextMenuIndicatorSettingsWidget;

namespace Charts {
class IndicatorChart;
}

// Splitter sizes after an indicator chart is added, in splitter order (price, volume, indicator
// charts 1 to 6): every shown chart gets 100 and the price chart the rest, as long as that leaves
// the price chart half the frame's height and at least 200 (two thirds of a frame lower than 300);
// otherwise the price chart keeps that much and the shown charts share what is left equally. A
// shown chart gets no less than leastChartHeight: the price chart then gives way down to 200 (or
// the two thirds), and past that the sizes add up to more than the frame, which scrolls. A hidden
// indicator chart gets 0. chartHidden holds the volume chart and the six indicator charts.
std::vector<int> addedChartSizes(int frameHeight, const std::vector<bool>& chartHidden, int leastChartHeight = 0);

// The stored chart layout: the entries of hidden charts folded into the price chart's entry.
// sizes: the eight splitter entries; hidden: the volume chart and the six indicator charts.
std::vector<int> foldedChartLayout(std::vector<int> sizes, const std::vector<bool>& hidden);

// Whether a slot's parameter text is one the charts accept: a decimal integer of at least 2.
bool acceptedIndicatorParam(const QString& text, int* value);

// The technical-analysis page. Its widgets belong to the main window's form; the page wires
// them, sets them up, keeps the portfolio and set marking lists current, brings its controls back
// from the workspace and runs the instrument list, the indicator slots and the chart-object files.
class TechnicalAnalysisTab : public QWidget, public Vuz::Receiver
{
    Q_OBJECT
public:
    static const char* const ReceiverName; // "TechnicalAnalysisTab"

    explicit TechnicalAnalysisTab(QWidget* parent = nullptr);
    ~TechnicalAnalysisTab() override;

    // Once, when the main window's form around the page is complete.
    void createConnections();
    void setupWidgets();
    // Indicator slot index + 1 (0 .. 5); null for any other index.
    Charts::IndicatorChart* getIndicatorChart(int index) const;

    void onPortfoliosListChanged(Vuz::MessagePtr message);
    void onSetsListChanged(Vuz::MessagePtr message);
    void addOrUpdatePortfolio(const std::string& name, const std::string& displayName);
    void removePortfolio(const std::string& name);
    void addOrUpdateSet(const std::string& name, const std::string& displayName);
    void removeSet(const std::string& name);

    void restoreFromWorkspace();
    void restoreIndicatorSlotParams(const std::string& slotName, Charts::IndicatorChart* chart);

    void placeCloseButtons();
    void fillIndicatorsComboBox();
    // What the main window tells the page when it shows another kind of list itself.
    void setCurrentShareListFilter(const QString& filter) { _LastShareListFilter = filter; }
    void setSlotIndicator(int slotIndex, std::string indicatorName);
    void setSlotParam(int slotIndex, int paramIndex, int value);

    // The database and the workspace the page works on; the program's by default. Set before
    // createConnections.
    void setDatabase(std::shared_ptr<QuotationDataServer> database) { _Database = std::move(database); }
    void setWorkspace(std::shared_ptr<Workspace> workspace) { _Workspace = std::move(workspace); }
    // What the page asks a file dialog for.
    struct FileRequest {
        bool save = false;
        QString nameFilter;
        QString defaultSuffix;
        // The proposed name when saving, the text put into the name field when opening.
        QString fileName;
    };
    // Answers a request with a file name; an empty name is a cancel. The file dialogs by default.
    using FileChooser = std::function<QString(QWidget* parent, const FileRequest& request)>;
    void setFileChooser(FileChooser chooser) { _FileChooser = std::move(chooser); }

    ExportChartToImageDialog* exportImageDialog() const { return _ExportImageDialog; }
    // The download overlay over the page: made on first use, a child of the page, its stop button
    // wired to the window once.
    DownloadTaDataOverlay* getDownloadTaDataOverlay();
    // Null before the first show.
    DownloadTaDataOverlay* downloadOverlay() const { return _DownloadOverlay; }

public slots:
    void indicatorListSelectionChanged(int index);
    void indicatorParam1Changed(bool replot);
    void indicatorParam1Changed();
    void indicatorParam2Changed(bool replot);
    void indicatorParam2Changed();
    void indicatorParam3Changed(bool replot);
    void indicatorParam3Changed();
    void shareListFilterChange(int index, bool selectShare, bool saveWorkspace);
    void shareListFilterChange(int index, bool selectShare);
    void shareListFilterChange(int index);
    void openIndicatorHelp(QString indicatorName);
    void openIndicatorList();
    void setShareListFilter();
    void filterShareList(QString text);
    void clearQuickSearch();
    void markPortfolioChanged();
    void markPortfolioOnChartChanged();
    void markSetChanged();
    void updateIndicatorBackground();
    void addIndicator();
    void addIndicator(std::string indicatorSlotName, std::string indicatorName, bool saveSplitterPos);
    void addIndicator(std::string indicatorSlotName, std::string indicatorName);
    void closeIndicatorChart2();
    void closeIndicatorChart3();
    void closeIndicatorChart4();
    void closeIndicatorChart5();
    void closeIndicatorChart6();
    void splitterMoved();
    void exportChartToFile();
    void importChartFromFile();
    // True when the text was a chart objects document and was imported to its end; otherwise
    // every drawing stays as it was.
    bool importFromXmlStr(QString str);
    void exportChartToImage();
    void showDownloadTaDataOverlay();
    void hideDownloadTaDataOverlay();
    bool isCurrentlyAsyncDownload();

    // How the price chart is drawn and the right-hand menu's width.
    void linePlotToggled(bool isChecked);
    void candlestickPlotToggled(bool isChecked);
    void ohlcPlotToggled(bool isChecked);
    void linearScaleToggled(bool isChecked);
    void logScaleToggled(bool isChecked);
    void percentageScaleToggled(bool isChecked);
    void setRightMargin(bool rightMargin);
    void showHideTakeProfit(bool checked);
    void showHideStopLoss(bool checked);
    void showHidePriceRibbon(bool checked);
    void showHidePortfolioTransactions(bool checked);
    void ichimokuParam1Changed(bool replot);
    void ichimokuParam1Changed();
    void ichimokuParam2Changed(bool replot);
    void ichimokuParam2Changed();
    void ichimokuParam3Changed(bool replot);
    void ichimokuParam3Changed();
    void saveIchimokuParams();
    void minimizeRightMenu();
    void maximizeRightMenu();

    // Context menus: the action set is made once and shared by every menu of the page.
    void createContextMenuActions();
    void sharesListContextMenu(QPoint pos);
    void shareChartContextMenu(QPoint pos);
    void shareIndicatorChartContextMenu(QPoint pos);

public:
    // The menus, built but not run; null where no menu opens. The caller owns a menu; its
    // entries belong to the page's action set.
    QMenu* buildSharesListMenu(QListWidgetItem* item);
    QMenu* buildShareChartMenu();
    QMenu* buildIndicatorChartMenu(Charts::IndicatorChart* chart);
    ContextMenuIndicatorSettingsWidget* indicatorSettingsWidget() const;
    // Keeps the chart's indicator and parameters in the workspace under its slot, as shown.
    void saveChartSlot(Charts::IndicatorChart* chart);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isOverChart(const QPoint& pagePoint) const;
    int expandedContentsWidth() const;
    void fitExpandedRightMenu();
    void watchRightMenuContents();
    void widenListToFont();
    QWidget* slotContainer(int slot) const;
    Charts::IndicatorChart* slotChart(int slot) const;
    QWidget* slotCloseButton(int slot) const;
    bool isSlotOccupied(int slot, const QList<int>& sizes) const;
    void saveSlot(int slot, bool visible);
    void closeIndicatorChart(int slot);
    void indicatorParamChanged(int param, bool replot);
    // Parameter n (1 .. 3) of a chart, recomputed at once.
    static void setChartParam(Charts::IndicatorChart& chart, int n, int value, bool replot);

    void rebuildSubfilterCombo(const QString& filter);
    void showGroupInList(bool portfolios, bool selectShare);
    void finishFilterChange(bool saveWorkspace);

    void restoreRange(Charts::ChartInterval interval);
    void restoreSlot1();
    void restoreExtraSlot(int slot);
    void restoreOverlay(const std::string& name, QLineEdit* period, QLineEdit* displacement, QCheckBox* checkBox);
    void restoreListSelection();
    void pushRestoredStates();

    void connectDisplayControls();
    void setPlotType(int type, const char* name);
    void ichimokuParamChanged(int n, bool replot);

    // The overlay, once made, covers the whole page.
    void fitDownloadOverlay();
    void showNoInstrumentBox();
    bool importChartObjects(const QString& text);

    // The watch, set, portfolio, move and news entries for the context instrument, named as shown.
    void addMembershipEntries(QMenu& menu, const QString& shownName);

    // The instrument the last context menu was opened for.
    std::string _ContextShareName;
    std::string _ContextShareTicker;
    std::string _ContextShareSource;
    // The instrument menu's entries of the list and the chart.
    InstrumentMenu _Menu;
    QAction* _RemoveSelectedMarkersAction = nullptr;
    QWidgetAction* _ShowTakeProfitAction = nullptr;
    QWidgetAction* _ShowStopLossAction = nullptr;
    QWidgetAction* _ShowPriceRibbonAction = nullptr;
    QAction* _DownloadWholeChartAction = nullptr;
    QWidgetAction* _IndicatorSettingsAction = nullptr;
    QAction* _IndicatorHelpAction = nullptr;
    QSignalMapper* _IndicatorHelpMapper = nullptr;

    MainWindow* _MainWindow = nullptr;
    QShortcut* _IndicatorListShortcut = nullptr;
    QTimer _QuickSearchTimer;
    QString _QuickSearchPattern;
    QString _LastShareListFilter;
    ExportChartToImageDialog* _ExportImageDialog = nullptr;
    // A child of the page, made by the first show.
    DownloadTaDataOverlay* _DownloadOverlay = nullptr;
    std::map<std::string, std::string> _Portfolios;
    std::map<std::string, std::string> _Sets;

    std::shared_ptr<QuotationDataServer> _Database;
    std::shared_ptr<Workspace> _Workspace;
    FileChooser _FileChooser;
};

} // namespace Dazorez
