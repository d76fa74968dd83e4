#include "view/menutabs/BossaTab.h"

#include "ui_BossaPage.h"

#include "broker/BossaAccount.h"
#include "broker/Nol3Client.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "platform/SystemMessageBox.h"
#include "platform/gui/ProgramStyle.h"
#include "utilities/ApplicationOptions.h"
#include "view/CannotConnectToBossaNolOverlay.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/dialogs/UpdateStocksListDialog.h"
#include "view/menutabs/BossaQuotationsTab.h"
#include "view/menutabs/CellTextWidths.h"
#include "view/widgets/LazyFileIcon.h"
#include "vuz/Engine.h"
#include "vuz/events/ChangeEvents.h"
#include "vuz/events/NameEvents.h"
#include "vuz/events/ServiceEvents.h"

#include <QIcon>
#include <QResizeEvent>
#include <QSignalMapper>

#include <algorithm>

namespace Dazorez {

BossaTab::BossaTab(QWidget* parent)
    : QWidget(nullptr)
{
    // The form places the page into its tab widget; the parent it names is not ours to take.
    Q_UNUSED(parent);
}

BossaTab::~BossaTab()
{
    // The binding goes first: its destructor disconnects the library, and nothing it queued
    // reaches this page afterwards.
    _Client.reset();
    delete _BuyMapper;
    delete _SellMapper;
    delete _DeleteMapper;
    _QuotationsTimer.stop();
    _Highlights.clear();
    _DisplayTimer.stop();
}

void BossaTab::initialize()
{
    initialize(QuotationDataServer::instance(), ApplicationOptions::instance());
}

void BossaTab::initialize(std::shared_ptr<QuotationDataServer> database, std::shared_ptr<ApplicationOptions> options)
{
    _Database = std::move(database);
    _Options = std::move(options);
    _MainWindow = window();
    _Page->testOrderCheckBox->hide();
    QTabWidget* tabs = _Page->bossaTabWidget;
    for (QWidget* page : {_Page->bossaDazorezAutoTab, _Page->bossaStrategyTab, _Page->bossaStrategyTemplatesTab,
                          _Page->newBossaStrategyTemplateTab})
        tabs->removeTab(tabs->indexOf(page));
    setupPages();
    createConnections();
    initUpdateStocksList();

    const std::string configured = _Options->textOrEmpty(Option::BrokerLibrary);
    _Client = std::make_unique<Nol3Client>(configured.empty() ? Nol3Client::defaultLibraryPath() : configured);
    _Client->setListener(this);
    _Client->registerCallbacks();

    createCannotConnectOverlay();
    _Page->nol3ConnectionStatusPushButton->setIcon(lazyFileIcon(QStringLiteral("data/images/connection_error_icon.png")));
    fastOrdersGroupSelectionChanged();
    _DisplayTimer.start(1000);
    _QuotationsTimer.start(10000);
    connect(&_QuotationsTimer, &QTimer::timeout, this, &BossaTab::quotationsChangedTimeout);
    registerEvents();
}

void BossaTab::setupPages()
{
    QTabWidget* top = qobject_cast<QTabWidget*>(parentWidget() ? parentWidget()->parentWidget() : nullptr);
    if (top && top->indexOf(this) >= 0) {
        top->setTabText(top->indexOf(this), QString());
        top->setTabIcon(top->indexOf(this), lazyFileIcon(QStringLiteral("data/images/bossa_tab_icon.png")));
    }
    _UpdateStocksListDialog =
        std::make_shared<UpdateStocksListDialog>(_MainWindow, UpdateStocksListDialog::FirstFill::WhenShown);
    QTabWidget* tabs = _Page->bossaTabWidget;
    for (QWidget* page : {_Page->bossaOrdersTab, _Page->bossaFastOrdersTab, _Page->bossaOrdersStatusTab})
        tabs->removeTab(tabs->indexOf(page));
    _Page->bossaQuotationsTab->setDatabase(_Database);
    initStrategyTemplatePage();
    // The funds' captions and values stand in two columns of bare labels, each as high as its
    // font: the accent of "Środki" rises above that. All take the room of the accents, so that
    // each value stays on its caption's line.
    QLabel* const funds[] = {_Page->label_74, _Page->label_75, _Page->label_76, _Page->label_77,
                             _Page->bossaAccountCashLabel, _Page->bossaAccountCashBlockedLabel,
                             _Page->bossaAccountValueWorthLabel, _Page->bossaAccountPortfolioWorthLabel};
    int line = 0;
    for (const QLabel* label : funds)
        line = std::max(line, textLineHeight(label->font()));
    for (QLabel* label : funds)
        label->setMinimumHeight(line);
}

void BossaTab::createConnections()
{
    Ui::BossaPage* p = _Page;
    const auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(p->bossaTabWidget, &QTabWidget::currentChanged, this, &BossaTab::bossaTabChange);
    connect(p->accountComboBox, indexChanged, this, &BossaTab::accountSelectionChanged);
    connect(p->orderSharesFilterComboBox, indexChanged, this, &BossaTab::orderSharesFilterSelectionChanged);
    connect(p->orderShareComboBox, indexChanged, this, &BossaTab::orderShareSelectionChanged);
    connect(p->complexOrderSharesFilterComboBox, indexChanged, this, &BossaTab::complexOrderSharesFilterSelectionChanged);
    connect(p->complexOrderShareComboBox, indexChanged, this, &BossaTab::complexOrderShareSelectionChanged);
    connect(p->sendOrderPushButton, &QPushButton::clicked, this, &BossaTab::sendOrderClicked);
    connect(p->activeOrdersFilterComboBox, indexChanged, this, &BossaTab::activeOrdersFilterSelectionChanged);
    _BuyMapper = new QSignalMapper(this);
    connect(_BuyMapper, &QSignalMapper::mappedWidget, this, &BossaTab::fastOrdersBuyEquity);
    _SellMapper = new QSignalMapper(this);
    connect(_SellMapper, &QSignalMapper::mappedWidget, this, &BossaTab::fastOrdersSellEquity);
    _DeleteMapper = new QSignalMapper(this);
    connect(_DeleteMapper, &QSignalMapper::mappedWidget, this, &BossaTab::fastOrdersDeleteFromSet);
    connect(p->fastOrdersSetComboBox, indexChanged, this, &BossaTab::fastOrdersSetSelectionChanged);
    connect(p->fastOrdersGroupComboBox, indexChanged, this, &BossaTab::fastOrdersGroupSelectionChanged);
    connect(p->fastOrdersAddToSetPushButton, &QPushButton::clicked, this, &BossaTab::fastOrdersAddToSetPushButtonClicked);
    for (QRadioButton* type : {p->newStrategyTemplateInstantActivationRadioButton, p->newStrategyTemplateSimpleActivationRadioButton,
                               p->newStrategyTemplateComplexActivationRadioButton})
        connect(type, &QRadioButton::clicked, this, &BossaTab::newStrategyTemplateActivationTypeChanged);
    connect(p->expireTypeComboBox, indexChanged, this, &BossaTab::expireTypeChange);
    connect(p->complexOrderExpireTypeComboBox, indexChanged, this, &BossaTab::complexOrderExpireTypeChange);
    connect(p->quantityLineEdit, &QLineEdit::textChanged, this, &BossaTab::calcOrderValue);
    connect(p->limitPriceLineEdit, &QLineEdit::textChanged, this, &BossaTab::calcOrderValue);
    connect(&_DisplayTimer, &QTimer::timeout, this, &BossaTab::displayNolSecurityInfo);
    connect(p->updateStocksListPushButton, &QPushButton::clicked, this, &BossaTab::showUpdateStocksListDialog);
}

void BossaTab::createCannotConnectOverlay()
{
    if (!_Overlay) {
        _Overlay = new CannotConnectToBossaNolOverlay(this);
        connect(_Overlay->connectPushButton, &QPushButton::clicked, this, &BossaTab::reconnectToNol3);
    }
    _Overlay->setGeometry(rect());
    _Overlay->show();
    _Overlay->raise();
}


void BossaTab::registerEvents()
{
    setName("BossaTab");
    Vuz::Engine* engine = Vuz::Engine::instance();
    engine->registerReceiver(this);
    subscribe<EvtWatchListChanged>(&BossaTab::onWatchListChanged);
    subscribe<EvtPortfolioContentChanged>(&BossaTab::onPortfolioContentChanged);
    subscribe<EvtSetContentChanged>(&BossaTab::onSetContentChanged);
    subscribe<EvtShareQuotationsChanged>(&BossaTab::onQuotationsChanged);
    subscribe<EvtNcShareQuotationsChanged>(&BossaTab::onQuotationsChanged);
    subscribe<EvtFuturesQuotationsChanged>(&BossaTab::onFuturesQuotationsChanged);
    subscribe<EvtSingleShareQuotationChanged>(&BossaTab::onQuotationsChanged);
    subscribe<EvtSingleNcShareQuotationChanged>(&BossaTab::onQuotationsChanged);
    subscribe<EvtFastOrdersSetChanged>(&BossaTab::onFastOrdersSetChanged);
    subscribe<EvtBossaAccountChanged>(&BossaTab::onBossaAccountChanged);
    subscribe<EvtNolSecurityInfoChanged>(&BossaTab::onNolSecurityInfoChanged);
    subscribe<EvtBossaUpdateStocksListChanged>(&BossaTab::onBossaUpdateStocksListChanged);
}

namespace {

// What went wrong, in the words of a user: the library's own text follows it in the box.
std::string connectionFailure(const std::string& libraryError)
{
    std::string sentence = "Nie udało się podłączyć do Bossa NOL3.";
    if (libraryError.rfind("Initialization error: ", 0) == 0)
        sentence += "\nNie można wczytać biblioteki Bossa NOL3.";
    else if (libraryError.rfind("Initialization error (#", 0) == 0)
        sentence += "\nBiblioteka Bossa NOL3 nie może rozpocząć pracy.";
    return sentence;
}

} // namespace

void BossaTab::reconnectToNol3()
{
    if (!_Client)
        return;
    _Client->connect();
    if (_Client->isConnected()) {
        _Client->addToFilter(_Database->getBossaUpdateStocksList(), 1);
        _Page->bossaQuotationsTab->setBrokerOffer(_Client->tickers());
        _Page->nol3ConnectionStatusPushButton->setIcon(lazyFileIcon(QStringLiteral("data/images/connected_icon.png")));
        _Overlay->close();
        updateFastOrdersList();
        return;
    }
    _Page->nol3ConnectionStatusPushButton->setIcon(lazyFileIcon(QStringLiteral("data/images/connection_error_icon.png")));
    showDialogError("Błąd połączenia",
                    systemErrorText(connectionFailure(_Client->getLastError()), _Client->getLastError()));
}

void BossaTab::showUpdateStocksListDialog()
{
    _UpdateStocksListDialog->setModal(true);
    _UpdateStocksListDialog->show();
    _UpdateStocksListDialog->raise();
    _UpdateStocksListDialog->activateWindow();
}

void BossaTab::activeOrdersFilterSelectionChanged()
{
    const int index = _Page->activeOrdersFilterComboBox->currentIndex();
    if (index != 0 && index != 1)
        return;
    _Page->activeOrdersFilterLabel->setVisible(index == 1);
    _Page->activeOrderSelectShareComboBox->setVisible(index == 1);
}

// The binding hands its reports over on the GUI thread already, in the library's order.
void BossaTab::statusMessage(const std::string& text)
{
    _Page->nol3MessagesListWidget->insertItem(0, QString::fromStdString(text));
}

void BossaTab::accountChanged(std::shared_ptr<BossaAccount> account)
{
    if (!account || account->getType() == 2)
        return;
    QComboBox* chooser = _Page->accountComboBox;
    const QString number = QString::fromStdString(account->getNumber());
    for (int i = 0; i < chooser->count(); ++i) {
        if (chooser->itemData(i, Qt::UserRole).toString() == number)
            return;
    }
    chooser->insertItem(0, QString::fromStdString(account->getDisplayName()), number);
    chooser->setCurrentIndex(0);
}

void BossaTab::securityInfoChanged(std::shared_ptr<NolSecurityInfo> info)
{
    if (info)
        sendDueConditionalOrders(*info);
}

void BossaTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (_Overlay)
        _Overlay->setGeometry(0, 0, event->size().width(), event->size().height());
}

} // namespace Dazorez
