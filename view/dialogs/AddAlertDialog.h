#pragma once

#include "view/dialogs/PortfolioDialogFrame.h"

#include "ui_AddAlertDialog.h"

#include <string>

namespace Dazorez {

// Defines a price alert on an instrument for a portfolio. The instrument comes from a group
// (shares, NewConnect, ETFs, futures, the watch list or the portfolio's positions) narrowed by
// the quick search; the lists follow the stored data through the change events.
class AddAlertDialog : public PortfolioDialogFrame, public Ui::AddAlertDialog
{
    Q_OBJECT
public:
    explicit AddAlertDialog(QWidget* parent = nullptr);
    ~AddAlertDialog() override;

    void clearInputs() override;
    // Prefills the dialog from a stored alert, so that a new alert like it can be added.
    void setSimilarAlert(const std::string& alertId);

public slots:
    void getPriceButtonClicked();
    void addButtonClicked();
    void currentPortfolioChanged();
    void updateShareList() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void initializeWidgets();
    void refreshShareListMarks();
    void fillPortfolioShareList(const std::string& portfolio);
    // The portfolio chooser's refill steps: an entry added or renamed, an entry removed.
    using PortfolioDialogFrame::addPortfolioItem;
    using PortfolioDialogFrame::removePortfolioItem;
    // Fills the list of the group shown, without clearing the inputs (a change of the stored data).
    void fillGroupList();

    DataTablePtr shareListRows(const std::string& portfolio) override;
    void refillEnded() override;
    // Widens the instrument column to the widest entry of the list (never narrower than the
    // form's), up to a bound beyond which names are cut; only while the dialog is shown, so that
    // a dialog not yet shown keeps the form's width.
    void fitListToNames();

    void onPortfolioContentChanged(Vuz::MessagePtr message);
    void onEtfListChanged(Vuz::MessagePtr message);
    void onFuturesListChanged(Vuz::MessagePtr message);
    void onShareListChanged(Vuz::MessagePtr message);
    void onNcShareListChanged(Vuz::MessagePtr message);
    void onWatchListChanged(Vuz::MessagePtr message);

    QString group() const;

    // The group for which the sub-filter was last set up; the program has one such dialog.
    static QString _LastGroup;
    // A refill asked for by the user (a group, sub-filter or portfolio chosen) ends by clearing
    // the inputs; one that follows the stored data does not.
    bool _UserRefill = false;
};

} // namespace Dazorez
