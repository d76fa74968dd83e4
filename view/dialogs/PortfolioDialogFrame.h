#pragma once

#include "model/DataTable.h"
#include "vuz/Message.h"
#include "vuz/Receiver.h"

#include <QDialog>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QAbstractButton;
class QComboBox;
class QDate;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace Dazorez {

class AdvertismentWebWidget;
class ShareListWidgetItem;

// What every dialog opened from the portfolio page shares: the portfolio chooser that follows
// the stored list (the program's own "#" portfolios first), the list of the chosen portfolio's
// instruments with its quick search, the typing that goes to that search and the hidden advert
// strip. Each dialog is a message receiver named after its class.
class PortfolioDialogFrame : public QDialog, public Vuz::Receiver
{
    Q_OBJECT
public:
    ~PortfolioDialogFrame() override;

    // Makes the portfolio with that internal name current and refills the instrument list once;
    // nothing happens when it is current already and its list filled. The list of a dialog is
    // filled first here or when the dialog is first shown, not while the program starts.
    virtual void selectPortfolio(const std::string& name);
    std::string currentPortfolio() const;
    const std::map<std::string, std::string>& portfolioNames() const { return _PortfolioNames; }
    const std::vector<QListWidgetItem*>& hiddenItems() const { return _HiddenItems; }
    const QUrl& advertUrl() const { return _AdvertUrl; }

    // Empties the dialog's own fields and the quick search.
    virtual void clearInputs();

    // Refills a portfolio chooser from the stored portfolios (name, display_name rows): entries
    // keep their place, new ones go to the end, gone ones are removed; names maps each entry's
    // internal name to its display name.
    static void refillPortfolioCombo(QComboBox& combo, std::map<std::string, std::string>& names,
                                     const DataTablePtr& portfolios);
    // The steps of such a refill: add for every stored portfolio (built-in ones, named "#...",
    // first, each group in the rows' order), then remove for every shown name no longer stored.
    static void refillPortfolioItems(const DataTablePtr& portfolios, const std::map<std::string, std::string>& shown,
                                     const std::function<void(const std::string&, const std::string&)>& add,
                                     const std::function<void(const std::string&)>& remove);
    // An entry for the portfolio when the combo has none (appended), else the entry renamed.
    static void addPortfolioComboItem(QComboBox& combo, std::map<std::string, std::string>& names,
                                      const std::string& name, const std::string& displayName);
    static void removePortfolioComboItem(QComboBox& combo, std::map<std::string, std::string>& names,
                                         const std::string& name);

    // A dialog made after the program started takes its chooser's entries over from a chooser
    // that has followed the stored list from the start (the portfolio page's), in their order:
    // the refills keep an entry in its place and put a new one at the end, which the list read
    // afresh, sorted by name, would not. Only for a dialog whose chooser is still empty.
    void followPortfolioChooser(const QComboBox& chooser);

    // Today in Warsaw, as the program's clock gives it.
    static QDate today();
    // No operation is stored with a day after today: false after telling the user which date it was.
    static bool checkNotInFuture(const QDate& day);
    // A typed price, commission or rate: the Polish form or the one with a decimal point.
    static bool readFloat(const QString& text, float& value);
    // The commission in PLN: a percentage of the worth when asked, never below the minimum.
    static float effectiveCommission(float commission, bool percent, float worth, float minimum);
    // The instrument's price on the day: its stored close; else, once the main window has topped
    // up its end-of-day history, the close again; else the intraday price when the intraday row
    // is of that day. Empty when there is none.
    static std::string priceOnDate(const std::string& name, const std::string& ticker, const std::string& source,
                                   const QDate& day, bool includeArchived);

public slots:
    virtual void updateShareList();
    void filterShareList(const QString& text);

protected:
    PortfolioDialogFrame(QWidget* parent, const std::string& receiverName);

    // Called once after the form is built; any of the three may be absent.
    void attachFrame(QComboBox* portfolios, QListWidget* shares, QLineEdit* quickSearch);
    // The date field of an operation: its calendar stops at today, the limit following the clock
    // each time it opens; what is typed stays as typed, for checkNotInFuture on the button.
    void limitToToday(QDateEdit* field);
    // Hides the advert strip for good and takes its height off the dialog; the page is still
    // loaded into the hidden view while the dialog is shown.
    void attachAdvert(QWidget* strip, AdvertismentWebWidget* view);

    // How the dialog's frame behaves where the dialogs differ.
    struct FrameBehaviour
    {
        bool quickSearchSetsActivity = true;
        bool keyRoutingSetsActivity = true;
        // The list is rebuilt with its signals blocked, so that no selection runs on a half-built list.
        bool refillBlocksListSignals = false;
        // Typing into it is not routed to the quick search.
        QWidget* keyExempt = nullptr;
        // A search text that no longer name begins with leaves the current item where it is
        // instead of going back to the first one.
        bool unmatchedSearchKeepsCurrent = false;
    };
    void setFrameBehaviour(const FrameBehaviour& behaviour) { _Behaviour = behaviour; }
    // The dialog's cancel or close button, which Escape presses wherever the focus is.
    void pressOnEscape(QAbstractButton* button) { _EscapeButton = button; }

    // The instruments listed for a portfolio (name, ticker, source): its positions unless a dialog
    // lists something else.
    virtual DataTablePtr shareListRows(const std::string& portfolio);
    void refreshShareList(const std::string& portfolio);
    // Run before the list is rebuilt and after; by default the inputs are cleared afterwards.
    virtual void refillStarts() {}
    virtual void refillEnded() { clearInputs(); }

    // Whether an instrument is chosen: a current item while not every item is hidden.
    bool hasChosenInstrument() const;
    // The same; otherwise tells the user and answers false.
    bool checkChosenInstrument();
    // The current item of the list, or null.
    const ShareListWidgetItem* currentShare() const;
    struct ChosenInstrument
    {
        std::string name;
        std::string ticker;
        std::string source;
    };
    // The current item's name, ticker and source as copies, for a slot that runs an event loop of
    // its own (a download, a question) during which a list refill may replace the item. Only while
    // an instrument is chosen.
    ChosenInstrument chosenInstrument() const;
    // Makes the instrument current in the list; false when the list does not hold it.
    bool selectInstrument(const std::string& name, const std::string& ticker, const std::string& source);
    // True while the chooser is refilled from a change of the stored list, not by the user.
    bool refillingPortfolios() const { return _RefillingPortfolios; }

    // A widget of the form the dialog has set up on itself; the form must have it.
    template <class Widget>
    Widget* formWidget(const char* name) const;

    void onPortfoliosListChanged(Vuz::MessagePtr message);
    // Runs fill with refillingPortfolios() true, also when fill throws.
    void refillPortfolioChooser(const std::function<void()>& fill);
    // The two steps of the chooser's refill on its own combo and names.
    void addPortfolioItem(const std::string& name, const std::string& displayName);
    void removePortfolioItem(const std::string& name);
    void onPortfolioContentChanged(Vuz::MessagePtr message);
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    QComboBox* _Portfolios = nullptr;
    QListWidget* _Shares = nullptr;
    QLineEdit* _QuickSearch = nullptr;

private:
    std::map<std::string, std::string> _PortfolioNames;
    std::vector<QListWidgetItem*> _HiddenItems;
    // Set by the first selectPortfolio() or show: the share list is filled from then on.
    bool _ShareListOpened = false;
    QUrl _AdvertUrl;
    AdvertismentWebWidget* _AdvertView = nullptr;
    FrameBehaviour _Behaviour;
    QAbstractButton* _EscapeButton = nullptr;
    bool _RefillingPortfolios = false;
};

} // namespace Dazorez

#include "vuz/Engine.h"

#include <cassert>

namespace Dazorez {

template <class Widget>
Widget* PortfolioDialogFrame::formWidget(const char* name) const
{
    Widget* widget = findChild<Widget*>(QString::fromLatin1(name));
    assert(widget && "the form lacks a widget the dialog uses");
    return widget;
}

} // namespace Dazorez
