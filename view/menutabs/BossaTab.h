#pragma once

#include "broker/BossaApiEventListener.h"
#include "utilities/Clock.h"
#include "vuz/Receiver.h"

#include <QHash>
#include <QMutex>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DataTable;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QLocale;
class QRadioButton;
class QSignalMapper;
class QTableWidgetItem;

namespace Ui {
class BossaPage;
}

namespace Dazorez {

class ApplicationOptions;
class BossaAccount;
struct BossaOrder;
class BossaOrderCondition;
class CannotConnectToBossaNolOverlay;
class CellTextWidths;
class ChangedColumns;
class Nol3Client;
class NolSecurityInfo;
class QuotationDataServer;
class UpdateStocksListDialog;

// The broker page: the link to the broker's library, the accounts with their funds, the
// positions of the broker portfolios, the library's messages, the list of securities quoted
// without delay and the order pages. Its widgets belong to the main window's form.
class BossaTab : public QWidget, public BossaApiEventListener, public Vuz::Receiver
{
    Q_OBJECT
public:
    static constexpr int FastOrdersHighlightMs = 1000;

    explicit BossaTab(QWidget* parent = nullptr);
    ~BossaTab() override;

    // The form that holds the page's widgets; given by the form as it is built.
    void setPage(Ui::BossaPage* page) { _Page = page; }

    // Once, after the main window is complete: over the program's database and options, or
    // over the ones given.
    void initialize();
    void initialize(std::shared_ptr<QuotationDataServer> database, std::shared_ptr<ApplicationOptions> options);

    // What the broker's library reports, on the GUI thread.
    void statusMessage(const std::string& text) override;
    void accountChanged(std::shared_ptr<BossaAccount> account) override;
    void securityInfoChanged(std::shared_ptr<NolSecurityInfo> info) override;

    void updateAccountSummary();
    void updatePositions();

    // Whether a fast-order cell is highlighted: only then has the idle pass anything to clear.
    bool hasHighlights() const { return !_Highlights.empty(); }
    // Restores the fast-order cells whose change highlight is at least a second old; the idle pass
    // calls it while a highlight exists.
    void clearExpiredHighlights();
    void setCellHighlight(int column, QTableWidgetItem* cell, bool on);
    void resizeFastOrdersColumns();

    Nol3Client* nol3Client() const { return _Client.get(); }
    CannotConnectToBossaNolOverlay* cannotConnectOverlay() const { return _Overlay; }
    UpdateStocksListDialog* updateStocksListDialog() const { return _UpdateStocksListDialog.get(); }

public slots:
    void reconnectToNol3();
    void bossaTabChange(int index);
    void expireTypeChange(int index);
    void complexOrderExpireTypeChange(int index);
    void accountSelectionChanged();
    void orderShareSelectionChanged();
    void orderSharesFilterSelectionChanged();
    void complexOrderShareSelectionChanged();
    void complexOrderSharesFilterSelectionChanged();
    void displayNolSecurityInfo();
    void quotationsChangedTimeout();
    void sendOrderClicked();
    void calcOrderValue(const QString& text);
    void activeOrdersFilterSelectionChanged();
    void fastOrdersBuyEquity(QWidget* row);
    void fastOrdersSellEquity(QWidget* row);
    void fastOrdersDeleteFromSet(QWidget* row);
    void fastOrdersSetSelectionChanged();
    void fastOrdersGroupSelectionChanged();
    void fastOrdersAddToSetPushButtonClicked();
    void updateFastOrdersList();
    void newStrategyTemplateActivationTypeChanged();
    void showUpdateStocksListDialog();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Highlight
    {
        int column;
        QTableWidgetItem* cell;
        ElapsedTimer started;
    };

    void setupPages();
    void initStrategyTemplatePage();
    void createConnections();
    void initUpdateStocksList();
    void createCannotConnectOverlay();
    void registerEvents();
    void renewQuotationFilter();
    // Adds the instruments of the table (name, ticker, source) that the list lacks.
    void addToUpdateStocksList(const std::shared_ptr<::DataTable>& members);
    void sendDueConditionalOrders(const NolSecurityInfo& info);

    void onWatchListChanged(Vuz::MessagePtr message);
    void onPortfolioContentChanged(Vuz::MessagePtr message);
    void onSetContentChanged(Vuz::MessagePtr message);
    void onQuotationsChanged(Vuz::MessagePtr message);
    void onFuturesQuotationsChanged(Vuz::MessagePtr message);
    void onFastOrdersSetChanged(Vuz::MessagePtr message);
    void onBossaAccountChanged(Vuz::MessagePtr message);
    void onNolSecurityInfoChanged(Vuz::MessagePtr message);
    void onBossaUpdateStocksListChanged(Vuz::MessagePtr message);

    Ui::BossaPage* _Page = nullptr;
    std::shared_ptr<QuotationDataServer> _Database;
    std::shared_ptr<ApplicationOptions> _Options;

    // The window the page's dialogs open over, taken by initialize.
    QWidget* _MainWindow = nullptr;
    std::unique_ptr<Nol3Client> _Client;
    QSignalMapper* _BuyMapper = nullptr;
    QSignalMapper* _SellMapper = nullptr;
    QSignalMapper* _DeleteMapper = nullptr;
    CannotConnectToBossaNolOverlay* _Overlay = nullptr;
    std::vector<std::shared_ptr<NolSecurityInfo>> _PendingSecurityInfo;
    QMutex _PendingMutex;
    QTimer _DisplayTimer;
    std::shared_ptr<UpdateStocksListDialog> _UpdateStocksListDialog;
    std::deque<Highlight> _Highlights;
    bool _QuotationsChanged = false;
    QTimer _QuotationsTimer;

private:
    // The order, fast-order and strategy pages.
    // The fields that the plain and the conditional order forms both have.
    struct OrderForm
    {
        QComboBox* security;
        QRadioButton* limitChosen;
        QLineEdit* limitPrice;
        QRadioButton* marketChosen;
        QComboBox* marketType;
        QLineEdit* quantity;
        QComboBox* validity;
        QDateEdit* expiry;
        QLineEdit* shownQuantity;
        QLineEdit* minimumQuantity;
        QLineEdit* activationLimit;
    };
    // Null, the user told why, when a field cannot be read.
    std::shared_ptr<BossaOrder> readOrderForm(const OrderForm& form, const BossaAccount& account);
    void sendSimpleOrder(std::shared_ptr<BossaAccount> account);
    void sendConditionalOrder(std::shared_ptr<BossaAccount> account);
    std::shared_ptr<BossaOrderCondition> buildConditions();
    std::shared_ptr<BossaOrderCondition> buildActivationCondition();
    std::shared_ptr<BossaOrderCondition> buildDependenceCondition();
    std::shared_ptr<BossaOrderCondition> buildExecutionCondition();
    static int parameterCode(const QString& parameter, const QString& side);
    static int comparisonCode(const QString& comparison);
    void fillShareComboBox(const QString& filter, QComboBox* shares);
    void showCurrentPrice(QComboBox* shares, QLabel* price);
    std::shared_ptr<BossaAccount> chosenBossaAccount() const;
    void sendFastOrder(QWidget* button, bool buy);
    int fastOrdersRowOf(QWidget* button, int buttonColumn) const;
    void setFastOrdersRow(int row, const QString& name, const QString& ticker, const QString& source, bool deletable);
    // What every row of the batch being applied reads alike, and the cells it looked up.
    struct FastOrdersBatch;
    void updateFastOrdersRow(int row, const NolSecurityInfo& info, FastOrdersBatch& batch);
    void updateSellQuantity(int row, const NolSecurityInfo& info, FastOrdersBatch& batch);
    void updateSellResult(int row, const NolSecurityInfo& info, FastOrdersBatch& batch);
    void updateBuyQuantity(int row, const NolSecurityInfo& info, FastOrdersBatch& batch);
    // Grouped by the locale when one is given.
    void writeQuantity(QTableWidgetItem* cell, int quantity, int volume, const QLocale* grouped, FastOrdersBatch& batch);
    // A broker position as the quantities and the result of a sale read it, its texts parsed once.
    struct HeldPosition
    {
        // -1 when the amount cannot be read.
        int amount = -1;
        bool averageRead = false;
        float average = 0.0f;
    };
    int getHeldAmount(int row, FastOrdersBatch& batch);
    // False when the row's security has no position in the chosen account's portfolio.
    bool heldPositionOf(int row, FastOrdersBatch& batch, HeldPosition* position);
    bool readHeldPosition(int row, FastOrdersBatch& batch, HeldPosition* position);
    // Where a batch notes that its live cells changed quietly; null outside a batch.
    bool* quietFastOrdersChange() const;
    void tellViewOfLiveCells();
    QTableWidgetItem* fastOrdersCell(int row, int column);
    void watchHeldPositions();

    // A security's broker position is read once and kept until a portfolio's content changes, by
    // the account's number and the name its row shows (nullopt when it holds none); the source of a
    // listed name is read once while its row exists.
    std::map<std::string, QHash<QString, std::optional<HeldPosition>>> _HeldPositions;
    std::map<std::string, std::string> _FastOrdersSources;
    std::unique_ptr<Vuz::Receiver> _HeldPositionsWatch;
    std::unique_ptr<CellTextWidths> _FastOrdersWidths;
    // The columns whose cells' widths may have changed since the last width pass, and the widths
    // that pass gave them for the rows and the fonts it measured.
    const std::shared_ptr<ChangedColumns>& fastOrdersWidthChanges();
    std::shared_ptr<ChangedColumns> _FastOrdersChangedColumns;
    std::vector<int> _FastOrdersColumnWidths;
    int _FastOrdersWidthRows = -1;
    unsigned _FastOrdersWidthGeneration = 0;
    // The batch being applied; null between batches.
    FastOrdersBatch* _FastOrdersBatch = nullptr;
    // The rows of the names as the broker writes them (the first row of a name), kept while every
    // row shows the name it showed when they were found.
    QHash<QString, int> _FastOrdersRows;
    std::vector<std::optional<QString>> _FastOrdersRowNames;
    void findFastOrdersRows();
};

} // namespace Dazorez
