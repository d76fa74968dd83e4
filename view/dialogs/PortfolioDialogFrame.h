#pragma once

#include "model/DataTable.h"
#include "vuz/Message.h"
#include "vuz/Receiver.h"

#include <QDialog>

#include <map>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace Dazorez {

// What every dialog opened from the portfolio page shares: the portfolio chooser that follows
// the stored list (the program's own "#" portfolios first), the list of the chosen portfolio's
// instruments with its quick search, and the typing that goes to that search. Each dialog is a
// message receiver named after its class.
class PortfolioDialogFrame : public QDialog, public Vuz::Receiver
{
    Q_OBJECT
public:
    ~PortfolioDialogFrame() override;

    // Makes the portfolio with that internal name current and refills the instrument list once;
    // nothing happens when it is current already.
    virtual void selectPortfolio(const std::string& name);
    std::string currentPortfolio() const;
    const std::map<std::string, std::string>& portfolioNames() const { return _PortfolioNames; }

    // Empties the dialog's own fields and the quick search.
    virtual void clearInputs();

    // Refills a portfolio chooser from the stored portfolios (name, display_name rows): entries
    // keep their place, new ones go to the end, gone ones are removed; names maps each entry's
    // internal name to its display name.
    static void refillPortfolioCombo(QComboBox& combo, std::map<std::string, std::string>& names,
                                     const DataTablePtr& portfolios);

public slots:
    void updateShareList();
    void filterShareList(const QString& text);

protected:
    PortfolioDialogFrame(QWidget* parent, const std::string& receiverName);

    // The frame's widgets for a dialog without a form of its own: the portfolio chooser and,
    // when asked, the instrument list with its quick search; then attachFrame.
    void buildFrameForm(bool withShareList);
    // Called once after the form is built; any of the three may be absent.
    void attachFrame(QComboBox* portfolios, QListWidget* shares, QLineEdit* quickSearch);
    // The instruments listed for a portfolio (name, ticker, source): its positions unless a dialog
    // lists something else.
    virtual DataTablePtr shareListRows(const std::string& portfolio);
    void refreshShareList(const std::string& portfolio);
    // Whether an instrument is chosen; otherwise tells the user and answers false.
    bool checkChosenInstrument();
    // Makes the instrument current in the list; false when the list does not hold it.
    bool selectInstrument(const std::string& name, const std::string& ticker, const std::string& source);

    template <class Event, class Dialog>
    void listen(void (Dialog::*handler)(Vuz::MessagePtr));

    void onPortfoliosListChanged(Vuz::MessagePtr message);
    void onPortfolioContentChanged(Vuz::MessagePtr message);
    void keyPressEvent(QKeyEvent* event) override;

    QComboBox* _Portfolios = nullptr;
    QListWidget* _Shares = nullptr;
    QLineEdit* _QuickSearch = nullptr;

private:
    std::map<std::string, std::string> _PortfolioNames;
    std::vector<QListWidgetItem*> _HiddenItems;
};

} // namespace Dazorez

#include "vuz/Engine.h"

namespace Dazorez {

template <class Event, class Dialog>
void PortfolioDialogFrame::listen(void (Dialog::*handler)(Vuz::MessagePtr))
{
    const std::string type = Vuz::messageTypeId<Event>();
    setHandler(type, static_cast<Dialog*>(this), handler);
    Vuz::Engine::instance()->registerEventListener(type, this);
}

} // namespace Dazorez
