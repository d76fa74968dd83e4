#include "view/dialogs/PortfolioDialogFrame.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "network/ServiceSettings.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/ApplicationStatus.h"
#include "utilities/DayText.h"
#include "utilities/NumberText.h"
#include "utilities/WarsawTime.h"
#include "view/AdvertismentWebWidget.h"
#include "view/SecureWebAccess.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/menutabs/PortfolioWindowHooks.h"
#include "view/widgets/DateFieldTyping.h"
#include "view/widgets/ShareListWidgetItem.h"
#include "vuz/events/ChangeEvents.h"
#include "vuz/events/NameEvents.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QChildEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <QDate>
#include <QShowEvent>

#include <set>

namespace Dazorez {

PortfolioDialogFrame::PortfolioDialogFrame(QWidget* parent, const std::string& receiverName) : QDialog(parent)
{
    setName(receiverName);
    Vuz::Engine::instance()->registerReceiver(this);
}

PortfolioDialogFrame::~PortfolioDialogFrame() = default;

QDate PortfolioDialogFrame::today()
{
    const boost::gregorian::date day = warsawNow().date();
    return QDate(day.year(), day.month(), day.day());
}

bool PortfolioDialogFrame::checkNotInFuture(const QDate& day)
{
    if (day <= today())
        return true;
    showDialogInformation("Data " + dayText(day)
                          + " jest późniejsza niż dzisiejsza. Operacji z przyszłą datą nie można zapisać.");
    return false;
}

namespace {

// The field's own maximum would rewrite a typed year past it (2027-01-15 became 2026-01-15 and
// was booked so): only the calendar stops at today. The edit hands its pop-up's calendar its own
// range each time it opens it, so the limit is set when the pop-up shows, after that. The pop-up
// is made on its first opening, as the edit's child, and watched from then on. The typed date is
// checked on the dialog's button.
class CalendarStopsAtToday final : public QObject
{
public:
    explicit CalendarStopsAtToday(QDateEdit& edit) : QObject(&edit), _Edit(&edit)
    {
        edit.installEventFilter(this);
        for (QWidget* child : edit.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            child->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == _Edit) {
            if (event->type() == QEvent::ChildAdded) {
                QObject* child = static_cast<QChildEvent*>(event)->child();
                if (child->isWidgetType())
                    child->installEventFilter(this);
            }
        } else if (event->type() == QEvent::Show) {
            if (auto* calendar = watched->findChild<QCalendarWidget*>()) {
                // Signals blocked: a typed date past today is not replaced by the calendar's.
                const QSignalBlocker blocker(calendar);
                calendar->setMaximumDate(PortfolioDialogFrame::today());
            }
        }
        return false;
    }

private:
    // Kept as a plain object: its events still come while it is destroyed.
    const QObject* const _Edit;
};

} // namespace

void PortfolioDialogFrame::limitToToday(QDateEdit* field)
{
    new CalendarStopsAtToday(*field);
}

bool PortfolioDialogFrame::readFloat(const QString& text, float& value)
{
    return readTypedNumber(text, value);
}

float PortfolioDialogFrame::effectiveCommission(float commission, bool percent, float worth, float minimum)
{
    if (percent)
        commission = commission / 100.0f * worth;
    return minimum > commission ? minimum : commission;
}

std::string PortfolioDialogFrame::priceOnDate(const std::string& name, const std::string& ticker,
                                              const std::string& source, const QDate& day, bool includeArchived)
{
    QuotationDataServer& server = *QuotationDataServer::instance();
    const boost::gregorian::date date(day.year(), day.month(), day.day());
    std::string price = server.getEodClosePrice(name, ticker, date, source);
    if (!price.empty())
        return price;
    if (portfolioWindowHooks().downloadSelectedEod) {
        portfolioWindowHooks().downloadSelectedEod(name, ticker, source);
        price = server.getEodClosePrice(name, ticker, date, source);
        if (!price.empty())
            return price;
    }
    const DataTablePtr intraday = server.getIntradayQuotation(name, source, includeArchived);
    if (intraday->size() > 0 && (*intraday->row(0))["date"] == dayText(day))
        return (*intraday->row(0))["current_price"];
    return std::string();
}

void PortfolioDialogFrame::attachFrame(QComboBox* portfolios, QListWidget* shares, QLineEdit* quickSearch)
{
    _Portfolios = portfolios;
    _Shares = shares;
    _QuickSearch = quickSearch;
    if (_Portfolios)
        connect(_Portfolios, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &PortfolioDialogFrame::updateShareList);
    if (_QuickSearch)
        connect(_QuickSearch, &QLineEdit::textChanged, this, &PortfolioDialogFrame::filterShareList);
    subscribe<EvtPortfoliosListChanged>(&PortfolioDialogFrame::onPortfoliosListChanged);
    for (QDateEdit* date : findChildren<QDateEdit*>())
        typeDateBySections(*date);
}

void PortfolioDialogFrame::attachAdvert(QWidget* strip, AdvertismentWebWidget* view)
{
    _AdvertView = view;
    // The advert comes from the maker's site: over the program's TLS settings like every other page.
    SecureWebAccess::install(view, ApplicationOptions::instance()->textOrEmpty(ServiceSettings::CaFileKey));
    const int stripHeight = strip->sizeHint().height();
    strip->hide();
    setFixedHeight(height() - stripHeight);
}

void PortfolioDialogFrame::refillPortfolioItems(const DataTablePtr& portfolios,
                                                const std::map<std::string, std::string>& shown,
                                                const std::function<void(const std::string&, const std::string&)>& add,
                                                const std::function<void(const std::string&)>& remove)
{
    std::set<std::string> gone;
    for (const auto& entry : shown)
        gone.insert(entry.first);
    for (int own = 1; own >= 0; --own) {
        for (int i = 0; i < portfolios->size(); ++i) {
            const DataRow& row = *portfolios->row(i);
            if ((row["name"].rfind("#", 0) == 0) != (own == 1))
                continue;
            add(row["name"], row["display_name"]);
            gone.erase(row["name"]);
        }
    }
    for (const std::string& name : gone)
        remove(name);
}

void PortfolioDialogFrame::addPortfolioComboItem(QComboBox& combo, std::map<std::string, std::string>& names,
                                                 const std::string& name, const std::string& displayName)
{
    const QString display = QString::fromStdString(displayName);
    const int index =
        combo.findData(QString::fromStdString(name), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        combo.setItemText(index, display);
    else
        combo.addItem(display, QString::fromStdString(name));
    names[name] = displayName;
}

void PortfolioDialogFrame::removePortfolioComboItem(QComboBox& combo, std::map<std::string, std::string>& names,
                                                    const std::string& name)
{
    const int index =
        combo.findData(QString::fromStdString(name), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        combo.removeItem(index);
    names.erase(name);
}

void PortfolioDialogFrame::refillPortfolioCombo(QComboBox& combo, std::map<std::string, std::string>& names,
                                                const DataTablePtr& portfolios)
{
    refillPortfolioItems(
        portfolios, names,
        [&combo, &names](const std::string& name, const std::string& display) {
            addPortfolioComboItem(combo, names, name, display);
        },
        [&combo, &names](const std::string& name) { removePortfolioComboItem(combo, names, name); });
}

void PortfolioDialogFrame::addPortfolioItem(const std::string& name, const std::string& displayName)
{
    addPortfolioComboItem(*_Portfolios, _PortfolioNames, name, displayName);
}

void PortfolioDialogFrame::removePortfolioItem(const std::string& name)
{
    removePortfolioComboItem(*_Portfolios, _PortfolioNames, name);
}

void PortfolioDialogFrame::refillPortfolioChooser(const std::function<void()>& fill)
{
    // What a refill makes current is not the user's choice.
    _RefillingPortfolios = true;
    try {
        fill();
    } catch (...) {
        _RefillingPortfolios = false;
        throw;
    }
    _RefillingPortfolios = false;
}

void PortfolioDialogFrame::onPortfoliosListChanged(Vuz::MessagePtr)
{
    if (!_Portfolios)
        return;
    refillPortfolioChooser([this] {
        refillPortfolioItems(
            QuotationDataServer::instance()->getPortfolios(), _PortfolioNames,
            [this](const std::string& name, const std::string& display) { addPortfolioItem(name, display); },
            [this](const std::string& name) { removePortfolioItem(name); });
    });
}

void PortfolioDialogFrame::followPortfolioChooser(const QComboBox& chooser)
{
    if (!_Portfolios)
        return;
    refillPortfolioChooser([this, &chooser] {
        for (int i = 0; i < chooser.count(); ++i)
            addPortfolioItem(chooser.itemData(i).toString().toStdString(), chooser.itemText(i).toStdString());
    });
}

void PortfolioDialogFrame::onPortfolioContentChanged(Vuz::MessagePtr message)
{
    refreshShareList(static_cast<const EvtPortfolioContentChanged&>(*message).getName());
}

std::string PortfolioDialogFrame::currentPortfolio() const
{
    return _Portfolios ? _Portfolios->currentData().toString().toStdString() : std::string();
}

void PortfolioDialogFrame::selectPortfolio(const std::string& name)
{
    if (!_Portfolios || (_Portfolios->currentIndex() >= 0 && currentPortfolio() == name && _ShareListOpened))
        return;
    _ShareListOpened = true;
    {
        const QSignalBlocker blocker(_Portfolios);
        _Portfolios->setCurrentIndex(_Portfolios->findData(QString::fromStdString(name), Qt::UserRole,
                                                           Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    updateShareList();
}

void PortfolioDialogFrame::updateShareList()
{
    refreshShareList(currentPortfolio());
}

DataTablePtr PortfolioDialogFrame::shareListRows(const std::string& portfolio)
{
    return QuotationDataServer::instance()->getPortfolioInstruments(portfolio);
}

void PortfolioDialogFrame::refreshShareList(const std::string& portfolio)
{
    // Until the dialog is first opened its list waits: a dialog built with its page (the alert
    // dialog) would otherwise be filled from the database as the portfolios come in.
    if (!_Shares || portfolio != currentPortfolio() || !_ShareListOpened)
        return;
    refillStarts();
    const DataTablePtr rows = shareListRows(portfolio);
    const QString previous = _Shares->currentItem() ? _Shares->currentItem()->text() : QString();
    {
        const QSignalBlocker blocker(_Behaviour.refillBlocksListSignals ? _Shares : nullptr);
        _Shares->clear();
        // The hidden items went with the list.
        _HiddenItems.clear();
        for (int i = 0; i < rows->size(); ++i) {
            const DataRow& row = *rows->row(i);
            _Shares->addItem(new ShareListWidgetItem(QString::fromStdString(row["name"]), row["ticker"], row["source"]));
        }
    }
    int current = 0;
    if (!previous.isEmpty()) {
        for (int i = 0; i < _Shares->count(); ++i) {
            if (_Shares->item(i)->text().compare(previous, Qt::CaseInsensitive) == 0) {
                current = i;
                break;
            }
        }
    }
    if (_Shares->count() > 0)
        _Shares->setCurrentRow(current);
    refillEnded();
}

void PortfolioDialogFrame::clearInputs()
{
    if (_QuickSearch)
        _QuickSearch->clear();
}

void PortfolioDialogFrame::filterShareList(const QString& text)
{
    if (!_Shares)
        return;
    for (QListWidgetItem* item : _HiddenItems) {
        if (item->listWidget())
            item->setHidden(false);
    }
    _HiddenItems.clear();
    // The text goes into the patterns as typed: a text that is no valid pattern finds nothing.
    const QString pattern = text.toUpper();
    for (QListWidgetItem* item : _Shares->findItems("^(?!" + pattern + ").+", Qt::MatchRegularExpression)) {
        item->setHidden(true);
        _HiddenItems.push_back(item);
    }
    const QList<QListWidgetItem*> found = _Shares->findItems("^" + pattern + ".+", Qt::MatchRegularExpression);
    if (!found.isEmpty())
        _Shares->setCurrentItem(found.first());
    else if (!_Behaviour.unmatchedSearchKeepsCurrent)
        _Shares->setCurrentRow(0);
    if (_Behaviour.quickSearchSetsActivity)
        ApplicationStatus::instance()->setUserActivity();
}

bool PortfolioDialogFrame::hasChosenInstrument() const
{
    return _Shares && _Shares->count() > 0 && _Shares->currentItem()
           && static_cast<int>(_HiddenItems.size()) != _Shares->count();
}

const ShareListWidgetItem* PortfolioDialogFrame::currentShare() const
{
    return _Shares ? static_cast<const ShareListWidgetItem*>(_Shares->currentItem()) : nullptr;
}

PortfolioDialogFrame::ChosenInstrument PortfolioDialogFrame::chosenInstrument() const
{
    const ShareListWidgetItem& item = *currentShare();
    return {item.text().toStdString(), item.ticker, item.source};
}

bool PortfolioDialogFrame::checkChosenInstrument()
{
    if (hasChosenInstrument())
        return true;
    showDialogInformation("Nie wybrano żadnej spółki.");
    return false;
}

bool PortfolioDialogFrame::selectInstrument(const std::string& name, const std::string& ticker,
                                            const std::string& source)
{
    if (!_Shares)
        return false;
    for (int i = 0; i < _Shares->count(); ++i) {
        const auto* item = static_cast<const ShareListWidgetItem*>(_Shares->item(i));
        if (item->text().toStdString() == name && item->ticker == ticker && item->source == source) {
            _Shares->setCurrentRow(i);
            return true;
        }
    }
    return false;
}

namespace {

// A field the user types into: what reaches the dialog from it (a lone Ctrl, a digit a full date
// section refused) is still the field's.
bool isEditableField(const QWidget* widget)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    return false;
}

// A character typed without Ctrl or Alt: the only keys that start a quick search.
bool typesACharacter(const QKeyEvent& event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event.text();
    return !text.isEmpty() && text.front().isPrint();
}

} // namespace

void PortfolioDialogFrame::keyPressEvent(QKeyEvent* event)
{
    // Escape leaves the dialog as its cancel button does, also from a price or notes field,
    // as in every other dialog of the program.
    if (_EscapeButton && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        _EscapeButton->click();
        return;
    }
    if (!_QuickSearch) {
        QDialog::keyPressEvent(event);
        return;
    }
    // A character typed outside the fields starts a quick search; the dialog's own keys (Enter
    // pressing a default button) are never used. Nothing else moves the focus:
    // the Ctrl of a Ctrl+A pressed in a price field would otherwise hand the A and every later key
    // to the search.
    const bool exempt = _QuickSearch->hasFocus() || (_Behaviour.keyExempt && _Behaviour.keyExempt->hasFocus())
        || isEditableField(focusWidget());
    if (!exempt && typesACharacter(*event)) {
        _QuickSearch->setFocus(Qt::OtherFocusReason);
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                       event->count());
        QCoreApplication::sendEvent(_QuickSearch, &copy);
    }
    if (_Behaviour.keyRoutingSetsActivity)
        ApplicationStatus::instance()->setUserActivity();
}

void PortfolioDialogFrame::showEvent(QShowEvent* event)
{
    if (!_ShareListOpened) {
        _ShareListOpened = true;
        updateShareList();
    }
    if (_AdvertView) {
        const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
        if (_AdvertUrl.isEmpty() && options->contains(Option::DialogAdUrl))
            _AdvertUrl = QUrl(QString::fromStdString(options->textOrEmpty(Option::DialogAdUrl)));
        // Without an address the view stays blank: nothing is fetched.
        if (!_AdvertUrl.isEmpty())
            _AdvertView->setUrl(_AdvertUrl);
    }
    QDialog::showEvent(event);
}

void PortfolioDialogFrame::hideEvent(QHideEvent* event)
{
    if (_AdvertView && !_AdvertUrl.isEmpty())
        _AdvertView->setUrl(QUrl());
    QDialog::hideEvent(event);
}

} // namespace Dazorez
