#include "view/menutabs/AlertsSignalsTab.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "platform/gui/AlertSound.h"
#include "utilities/Clock.h"
#include "view/dialogs/AddAlertDialog.h"
#include "view/dialogs/AlertDialogSupport.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/dialogs/EditAlertDialog.h"
#include "view/dialogs/PortfolioDialogFrame.h"
#include "view/menutabs/AlertsTableWidget.h"
#include "view/menutabs/RememberedPortfolio.h"
#include "view/widgets/LazyFileIcon.h"
#include "vuz/Engine.h"
#include "vuz/events/ChangeEvents.h"
#include "vuz/events/NameEvents.h"

#include "ui_AlertsSignalsPage.h"

#include <QEvent>
#include <QTimer>

namespace Dazorez {

namespace {

template <class Event>
std::string eventName(const Vuz::MessagePtr& message)
{
    return static_cast<const Event&>(*message).getName();
}

} // namespace

AlertsSignalsTab::AlertsSignalsTab(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
}

AlertsSignalsTab::~AlertsSignalsTab()
{
    delete _EditAlertDialog.data();
    delete _AddAlertDialog.data();
}

void AlertsSignalsTab::initialize()
{
    setName("AlertsSignalsTab");
    Vuz::Engine::instance()->registerReceiver(this);
    QWidget* mainWindow = window();
    _AddAlertDialog = new AddAlertDialog(mainWindow);
    _EditAlertDialog = new EditAlertDialog(mainWindow);

    Ui::AlertsSignalsPage& page = *_Page;
    connect(page.activeAlertsTableWidget, &AlertsTableWidget::removeAlert, this, &AlertsSignalsTab::removeAlert);
    connect(page.activatedAlertsTableWidget, &AlertsTableWidget::removeAlert, this, &AlertsSignalsTab::removeAlert);
    connect(page.activeAlertsTableWidget, &AlertsTableWidget::editAlert, this, &AlertsSignalsTab::editAlert);
    connect(page.activatedAlertsTableWidget, &AlertsTableWidget::similarAlert, this, &AlertsSignalsTab::similarAlert);

    subscribe<EvtPortfoliosListChanged>(&AlertsSignalsTab::onPortfoliosListChanged);
    subscribe<EvtAlertsListChanged>(&AlertsSignalsTab::onAlertsListChanged);
    subscribe<EvtShareQuotationsChanged>(&AlertsSignalsTab::onShareQuotationsChanged);
    subscribe<EvtNcShareQuotationsChanged>(&AlertsSignalsTab::onNcShareQuotationsChanged);
    subscribe<EvtEtfQuotationsChanged>(&AlertsSignalsTab::onEtfQuotationsChanged);
    subscribe<EvtFuturesQuotationsChanged>(&AlertsSignalsTab::onFuturesQuotationsChanged);
    subscribe<EvtEodShareChanged>(&AlertsSignalsTab::onEodShareChanged);
    subscribe<EvtEodNcShareChanged>(&AlertsSignalsTab::onEodNcShareChanged);
    subscribe<EvtEodEtfChanged>(&AlertsSignalsTab::onEodEtfChanged);
    subscribe<EvtEodFutureChanged>(&AlertsSignalsTab::onEodFutureChanged);

    connect(page.alertsCurrentPortfolioComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AlertsSignalsTab::portfolioChanged);
    connect(page.createAlertPushButton, &QPushButton::clicked, this, &AlertsSignalsTab::createAlertButtonClicked);
    page.createAlertPushButton->setIcon(lazyFileIcon(QStringLiteral("data/images/add_circle.png")));
    _Sound = createAlertSoundPlayer();
    _SoundClock = MonotonicClock::milliseconds();
    _SoundClockStarted = true;
    // Alerts found before the window is shown (the start-up propagation) wait for it.
    mainWindow->installEventFilter(this);
}

AddAlertDialog* AlertsSignalsTab::addAlertDialog() const
{
    return _AddAlertDialog;
}

EditAlertDialog* AlertsSignalsTab::editAlertDialog() const
{
    return _EditAlertDialog;
}

std::string AlertsSignalsTab::currentPortfolio() const
{
    if (!_Page || _Page->alertsCurrentPortfolioComboBox->currentIndex() < 0)
        return std::string();
    return _Page->alertsCurrentPortfolioComboBox->currentData().toString().toStdString();
}

template <class Dialog>
void AlertsSignalsTab::runModal(Dialog& dialog)
{
    dialog.setModal(true);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    dialog.exec();
}

void AlertsSignalsTab::createAlertButtonClicked()
{
    _AddAlertDialog->selectPortfolio(currentPortfolio());
    _AddAlertDialog->clearInputs();
    runModal(*_AddAlertDialog);
}

void AlertsSignalsTab::portfolioChanged()
{
    refreshAlertTables(currentPortfolio());
}

void AlertsSignalsTab::removeAlert(std::string alertId)
{
    QuotationDataServer::instance()->removeAlert(alertId);
}

void AlertsSignalsTab::editAlert(std::string alertId)
{
    _EditAlertDialog->selectPortfolio(currentPortfolio());
    _EditAlertDialog->setAlert(alertId);
    runModal(*_EditAlertDialog);
}

void AlertsSignalsTab::similarAlert(std::string alertId)
{
    _AddAlertDialog->selectPortfolio(currentPortfolio());
    _AddAlertDialog->setSimilarAlert(alertId);
    runModal(*_AddAlertDialog);
}

void AlertsSignalsTab::refreshAlertTables(const std::string& portfolio)
{
    DataTablePtr pending;
    DataTablePtr activated;
    // No portfolio left in the combo, or one that is gone: nothing to list, and nothing to ask the
    // store, which refuses names it does not hold.
    if (!portfolio.empty() && _Portfolios.count(portfolio)) {
        QuotationDataServer& server = *QuotationDataServer::instance();
        pending = server.getPendingAlerts(portfolio);
        activated = server.getActivatedAlerts(portfolio);
    } else {
        pending = std::make_shared<DataTable>();
        activated = std::make_shared<DataTable>();
    }
    _Page->activeAlertsTableWidget->fillTable(pending, true, false);
    _Page->activatedAlertsTableWidget->fillTable(activated, false, true);
}

void AlertsSignalsTab::addPortfolioItem(const std::string& name, const std::string& displayName)
{
    QComboBox& combo = *_Page->alertsCurrentPortfolioComboBox;
    const int index = combo.findData(QString::fromStdString(name), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        combo.setItemText(index, QString::fromStdString(displayName));
        return;
    }
    _Portfolios.emplace(name, displayName);
    combo.addItem(QString::fromStdString(displayName), QString::fromStdString(name));
}

void AlertsSignalsTab::removePortfolioItem(const std::string& name)
{
    _Portfolios.erase(name);
    QComboBox& combo = *_Page->alertsCurrentPortfolioComboBox;
    const int index = combo.findData(QString::fromStdString(name), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        combo.removeItem(index);
}

void AlertsSignalsTab::onPortfoliosListChanged(Vuz::MessagePtr)
{
    // The first fill opens on the portfolio last chosen on the portfolio page.
    const bool first = _Portfolios.empty();
    PortfolioDialogFrame::refillPortfolioItems(
        QuotationDataServer::instance()->getPortfolios(), _Portfolios,
        [this](const std::string& name, const std::string& display) { addPortfolioItem(name, display); },
        [this](const std::string& name) { removePortfolioItem(name); });
    if (first)
        selectRememberedPortfolio(*_Page->alertsCurrentPortfolioComboBox);
}

void AlertsSignalsTab::onAlertsListChanged(Vuz::MessagePtr message)
{
    const std::string& portfolio = static_cast<const EvtAlertsListChanged&>(*message).getName();
    if (portfolio == currentPortfolio())
        refreshAlertTables(portfolio);
}

void AlertsSignalsTab::evaluate(const std::function<std::vector<FiredAlert>(QuotationDataServer&, const std::string&)>& check)
{
    QuotationDataServer& server = *QuotationDataServer::instance();
    const DataTablePtr portfolios = server.getPortfolios();
    for (int i = 0; i < portfolios->size(); ++i)
        notifyActivatedAlerts(check(server, (*portfolios->row(i))["name"]));
}

void AlertsSignalsTab::onShareQuotationsChanged(Vuz::MessagePtr)
{
    evaluate([](QuotationDataServer& s, const std::string& p) { return s.checkShareAlerts(p); });
}

void AlertsSignalsTab::onNcShareQuotationsChanged(Vuz::MessagePtr)
{
    evaluate([](QuotationDataServer& s, const std::string& p) { return s.checkNcShareAlerts(p); });
}

void AlertsSignalsTab::onEtfQuotationsChanged(Vuz::MessagePtr)
{
    evaluate([](QuotationDataServer& s, const std::string& p) { return s.checkEtfAlerts(p); });
}

void AlertsSignalsTab::onFuturesQuotationsChanged(Vuz::MessagePtr)
{
    evaluate([](QuotationDataServer& s, const std::string& p) { return s.checkFuturesAlerts(p); });
}

void AlertsSignalsTab::onEodShareChanged(Vuz::MessagePtr message)
{
    const std::string name = eventName<EvtEodShareChanged>(message);
    evaluate([&name](QuotationDataServer& s, const std::string& p) { return s.checkShareEodAlerts(p, name); });
}

void AlertsSignalsTab::onEodNcShareChanged(Vuz::MessagePtr message)
{
    const std::string name = eventName<EvtEodNcShareChanged>(message);
    evaluate([&name](QuotationDataServer& s, const std::string& p) { return s.checkNcShareEodAlerts(p, name); });
}

void AlertsSignalsTab::onEodEtfChanged(Vuz::MessagePtr message)
{
    const std::string name = eventName<EvtEodEtfChanged>(message);
    evaluate([&name](QuotationDataServer& s, const std::string& p) { return s.checkEtfEodAlerts(p, name); });
}

void AlertsSignalsTab::onEodFutureChanged(Vuz::MessagePtr message)
{
    const std::string name = eventName<EvtEodFutureChanged>(message);
    evaluate([&name](QuotationDataServer& s, const std::string& p) { return s.checkFuturesEodAlerts(p, name); });
}

void AlertsSignalsTab::notifyActivatedAlerts(const std::vector<FiredAlert>& alerts)
{
    if (alerts.empty())
        return;
    _Pending.insert(_Pending.end(), alerts.begin(), alerts.end());
    // No box inside the engine's pass: the announcements run from the GUI thread's own loop once
    // the handler has returned.
    if (!_AnnounceScheduled) {
        _AnnounceScheduled = true;
        QTimer::singleShot(0, this, &AlertsSignalsTab::announcePending);
    }
}

bool AlertsSignalsTab::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && !_Pending.empty() && !_AnnounceScheduled) {
        _AnnounceScheduled = true;
        QTimer::singleShot(0, this, &AlertsSignalsTab::announcePending);
    }
    return QWidget::eventFilter(watched, event);
}

void AlertsSignalsTab::announcePending()
{
    _AnnounceScheduled = false;
    // A box's own loop may bring this back; the running pass goes on with what is queued.
    if (_Announcing || !window()->isVisible())
        return;
    _Announcing = true;
    while (!_Pending.empty()) {
        const FiredAlert alert = _Pending.front();
        _Pending.pop_front();
        announce(alert);
    }
    _Announcing = false;
}

void AlertsSignalsTab::announce(const FiredAlert& alert)
{
    if (alert.action.sound() && _SoundClockStarted
        && MonotonicClock::milliseconds() - _SoundClock >= SoundSpacingMs) {
        if (_Sound)
            _Sound->play();
        _SoundClock = MonotonicClock::milliseconds();
    }
    if (!alert.action.infoDialog())
        return;
    const std::string portfolio = QuotationDataServer::instance()->getPortfolioDisplayName(alert.portfolio);
    const std::string expression = shownAlertCondition(alert.expression).toUtf8().toStdString();
    const InstrumentKind* kind = InstrumentKind::fromSource(alert.source);
    const std::string& opening = (kind ? *kind : InstrumentKind::of(InstrumentKind::Shares)).alertOpening();
    showDialogInformation("Alert", opening + " \"" + alert.name + "\" w portfelu \"" + portfolio
                                       + "\" osiągnął \"" + expression + "\"");
}

} // namespace Dazorez
