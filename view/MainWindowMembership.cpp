#include "view/MainWindow.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "view/dialogs/MoveToSetDialog.h"
#include "view/menutabs/InformationTab.h"
#include "view/menutabs/PortfolioTab.h"

// The context menus' commands on one instrument, handed to the window by setInstrumentToMove.
// The data layer and the dialogs check the instrument and react to the change.

namespace Dazorez {

std::shared_ptr<QuotationDataServer> MainWindow::database() const
{
    return _Database ? _Database : QuotationDataServer::instance();
}

void MainWindow::addToWatch(bool)
{
    const Instrument& i = instrumentToMove;
    database()->addToWatchList(i.name, i.ticker, i.source);
}

void MainWindow::removeFromWatch(bool)
{
    const Instrument& i = instrumentToMove;
    database()->removeFromWatchList(i.name, i.ticker, i.source);
}

void MainWindow::addToSet(QString setName)
{
    const Instrument& i = instrumentToMove;
    // Published, so that the set's views reload.
    database()->addToSet(setName.toStdString(), i.name, i.ticker, i.source, true);
}

void MainWindow::removeFromSet(QString setName)
{
    const Instrument& i = instrumentToMove;
    database()->removeFromSet(setName.toStdString(), i.name, i.ticker, i.source);
}

// One dialog for the run: it is reused with each newly chosen instrument.
void MainWindow::moveToSet()
{
    if (!moveToSetDialog)
        moveToSetDialog = new MoveToSetDialog(this);
    const Instrument& i = instrumentToMove;
    moveToSetDialog->setStock(i.name, i.ticker, i.source);
    moveToSetDialog->setModal(true);
    moveToSetDialog->show();
    moveToSetDialog->raise();
    moveToSetDialog->activateWindow();
}

void MainWindow::addToPortfolio(QString portfolioName)
{
    const Instrument& i = instrumentToMove;
    optionsPortfolioTab->showAddToPortfolioDialogFor(portfolioName.toStdString(), i.name, i.ticker, i.source, true);
}

void MainWindow::removeFromPortfolio(QString portfolioName)
{
    const Instrument& i = instrumentToMove;
    optionsPortfolioTab->showRemoveFromPortfolioDialogFor(portfolioName.toStdString(), i.name, i.ticker, i.source,
                                                          true);
}

void MainWindow::moveToPortfolio()
{
    const Instrument& i = instrumentToMove;
    optionsPortfolioTab->showMoveToPortfolioDialogFor(i.name, i.ticker, i.source);
}

void MainWindow::goToInformation(bool)
{
    optionsInformationTab->selectShareListItem(instrumentToMove.name, instrumentToMove.source);
}

} // namespace Dazorez
