#pragma once

#include "controller/FiredAlert.h"
#include "vuz/Message.h"
#include "vuz/Receiver.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class AlertsSignalsPage;
}

namespace Dazorez {

class AddAlertDialog;
class AlertSoundPlayer;
class EditAlertDialog;
class QuotationDataServer;

// The page "Sygnały/Alerty": the waiting and the fired alerts of the chosen portfolio. It is also
// where alerts are evaluated: whenever new quotations are stored, every portfolio's waiting alerts
// are checked, and each alert that fires is announced with the sound and a box, as it asks.
class AlertsSignalsTab : public QWidget, public Vuz::Receiver
{
    Q_OBJECT
public:
    explicit AlertsSignalsTab(QWidget* parent = nullptr);
    ~AlertsSignalsTab() override;

    // The form that built this page; set before initialize.
    void setPage(Ui::AlertsSignalsPage* page) { _Page = page; }

    // Connects the alert tables and the page's controls and starts listening; once, after the
    // main window's form exists.
    void initialize();

    void refreshAlertTables(const std::string& portfolio);
    // Queues the fired alerts; they are announced one at a time, in order, once the handler that
    // found them has returned and the window is shown.
    void notifyActivatedAlerts(const std::vector<FiredAlert>& alerts);

    AddAlertDialog* addAlertDialog() const;
    EditAlertDialog* editAlertDialog() const;
    std::string currentPortfolio() const;

    // The sound plays at most once in this many milliseconds, and not before this long after
    // initialize.
    static constexpr std::int64_t SoundSpacingMs = 10000;

public slots:
    void createAlertButtonClicked();
    void portfolioChanged();
    void removeAlert(std::string alertId);
    void editAlert(std::string alertId);
    void similarAlert(std::string alertId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addPortfolioItem(const std::string& name, const std::string& displayName);
    void removePortfolioItem(const std::string& name);
    // Checks every portfolio in turn with the kind's check and queues what fired.
    void evaluate(const std::function<std::vector<FiredAlert>(QuotationDataServer&, const std::string&)>& check);
    void announcePending();
    void announce(const FiredAlert& alert);
    template <class Dialog>
    void runModal(Dialog& dialog);

    void onPortfoliosListChanged(Vuz::MessagePtr message);
    void onAlertsListChanged(Vuz::MessagePtr message);
    void onShareQuotationsChanged(Vuz::MessagePtr message);
    void onNcShareQuotationsChanged(Vuz::MessagePtr message);
    void onEtfQuotationsChanged(Vuz::MessagePtr message);
    void onFuturesQuotationsChanged(Vuz::MessagePtr message);
    void onEodShareChanged(Vuz::MessagePtr message);
    void onEodNcShareChanged(Vuz::MessagePtr message);
    void onEodEtfChanged(Vuz::MessagePtr message);
    void onEodFutureChanged(Vuz::MessagePtr message);

    Ui::AlertsSignalsPage* _Page = nullptr;
    QPointer<AddAlertDialog> _AddAlertDialog;
    QPointer<EditAlertDialog> _EditAlertDialog;
    std::map<std::string, std::string> _Portfolios;
    std::unique_ptr<AlertSoundPlayer> _Sound;
    // Monotonic milliseconds of the last sound (of initialize before the first one); the wall
    // clock would stop the sound across midnight or a change of the system time.
    std::int64_t _SoundClock = 0;
    bool _SoundClockStarted = false;
    std::deque<FiredAlert> _Pending;
    bool _Announcing = false;
    bool _AnnounceScheduled = false;
};

} // namespace Dazorez
