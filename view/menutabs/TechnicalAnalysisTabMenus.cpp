#include "view/menutabs/TechnicalAnalysisTab.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataTable.h"
#include "utilities/ApplicationStatus.h"
#include "view/MainWindow.h"
#include "view/charts/IndicatorChart.h"
#include "view/charts/StockChart.h"
#include "view/widgets/ContextMenuIndicatorSettingsWidget.h"
#include "view/widgets/LazyFileIcon.h"
#include "view/widgets/ShareListWidgetItem.h"
#include "view/widgets/MnemonicText.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QIcon>
#include <QListWidget>
#include <QMenu>
#include <QSignalMapper>
#include <QWidgetAction>

#include <memory>

namespace Dazorez {

namespace {

const char* const SetIcon = "data/images/set_icon.png";
const char* const PortfolioIcon = "data/images/portfolio_icon.png";

QString text(const std::string& s) { return QString::fromStdString(s); }

QMenu* makeSubmenu(const char* icon)
{
    auto* menu = new QMenu();
    menu->setIcon(lazyFileIcon(icon));
    return menu;
}

// One entry per group: the entries live in the submenu, so clearing it at the
// next opening deletes the previous ones.
void addGroupEntry(QMenu& submenu, QSignalMapper& mapper, const char* icon, const DataRow& row)
{
    auto* action = new QAction(lazyFileIcon(icon), mnemonicSafe(text(row["display_name"])), &submenu);
    QObject::connect(action, &QAction::triggered, &mapper, qOverload<>(&QSignalMapper::map));
    submenu.addAction(action);
    mapper.setMapping(action, text(row["name"]));
}

QWidgetAction* makeCheckBoxAction(const char* text, QObject* parent)
{
    auto* box = new QCheckBox(QString::fromUtf8(text));
    box->setStyleSheet("padding:2px");
    auto* action = new QWidgetAction(parent);
    action->setDefaultWidget(box);
    return action;
}

QCheckBox* checkBoxOf(QWidgetAction* action) { return static_cast<QCheckBox*>(action->defaultWidget()); }

} // namespace

void TechnicalAnalysisTab::createContextMenuActions()
{
    MainWindow& w = *_MainWindow;
    w.sharesListWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    w.shareTaChart->setContextMenuPolicy(Qt::CustomContextMenu);
    for (int index = 0; index < 6; ++index)
        getIndicatorChart(index)->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w.sharesListWidget, &QWidget::customContextMenuRequested, this,
            &TechnicalAnalysisTab::sharesListContextMenu);
    connect(w.shareTaChart, &QWidget::customContextMenuRequested, this, &TechnicalAnalysisTab::shareChartContextMenu);
    for (int index = 0; index < 6; ++index)
        connect(getIndicatorChart(index), &QWidget::customContextMenuRequested, this,
                &TechnicalAnalysisTab::shareIndicatorChartContextMenu);

    _AddToWatchAction = new QAction(lazyFileIcon("data/images/add_to_watchlist_icon.png"), QString(), this);
    connect(_AddToWatchAction, &QAction::triggered, &w, &MainWindow::addToWatch);
    _RemoveFromWatchAction = new QAction(lazyFileIcon("data/images/remove_from_watchlist_icon.png"), QString(), this);
    connect(_RemoveFromWatchAction, &QAction::triggered, &w, &MainWindow::removeFromWatch);
    _RemoveSelectedMarkersAction = new QAction(this);
    connect(_RemoveSelectedMarkersAction, &QAction::triggered, &w, &MainWindow::removeSelectedMarkers);
    _ShowTakeProfitAction = makeCheckBoxAction("Pokaż Take Profit", this);
    connect(checkBoxOf(_ShowTakeProfitAction), &QCheckBox::toggled, this, &TechnicalAnalysisTab::showHideTakeProfit);
    _ShowStopLossAction = makeCheckBoxAction("Pokaż Stop Loss", this);
    connect(checkBoxOf(_ShowStopLossAction), &QCheckBox::toggled, this, &TechnicalAnalysisTab::showHideStopLoss);
    _ShowPriceRibbonAction = makeCheckBoxAction("Pokaż wstęgę zakresu cen", this);
    connect(checkBoxOf(_ShowPriceRibbonAction), &QCheckBox::toggled, this, &TechnicalAnalysisTab::showHidePriceRibbon);
    _InformationAction = new QAction(lazyFileIcon("data/images/information_icon.png"), QString(), this);
    connect(_InformationAction, &QAction::triggered, &w, &MainWindow::goToInformation);
    _DownloadWholeChartAction = new QAction(lazyFileIcon("data/images/refresh_icon.png"), QString(), this);
    connect(_DownloadWholeChartAction, &QAction::triggered, &w, &MainWindow::downloadWholeChart);

    _AddToSetMenu = makeSubmenu("data/images/add_to_set_icon.png");
    _AddToSetMapper = new QSignalMapper(this);
    connect(_AddToSetMapper, &QSignalMapper::mappedString, &w, &MainWindow::addToSet);
    _RemoveFromSetMenu = makeSubmenu("data/images/remove_from_set_icon.png");
    _RemoveFromSetMapper = new QSignalMapper(this);
    connect(_RemoveFromSetMapper, &QSignalMapper::mappedString, &w, &MainWindow::removeFromSet);
    _MoveToSetAction = new QAction(lazyFileIcon("data/images/move_to_set_icon.png"), QString(), this);
    connect(_MoveToSetAction, &QAction::triggered, &w, &MainWindow::moveToSet);

    _AddToPortfolioMenu = makeSubmenu("data/images/add_to_portfolio_icon.png");
    _AddToPortfolioMapper = new QSignalMapper(this);
    connect(_AddToPortfolioMapper, &QSignalMapper::mappedString, &w, &MainWindow::addToPortfolio);
    _RemoveFromPortfolioMenu = makeSubmenu("data/images/remove_from_portfolio_icon.png");
    _RemoveFromPortfolioMapper = new QSignalMapper(this);
    connect(_RemoveFromPortfolioMapper, &QSignalMapper::mappedString, &w, &MainWindow::removeFromPortfolio);
    _MoveToPortfolioAction = new QAction(lazyFileIcon("data/images/move_to_portfolio_icon.png"), QString(), this);
    connect(_MoveToPortfolioAction, &QAction::triggered, &w, &MainWindow::moveToPortfolio);

    _IndicatorSettingsAction = new QWidgetAction(this);
    _IndicatorSettingsAction->setDefaultWidget(new ContextMenuIndicatorSettingsWidget());
    _IndicatorHelpAction = new QAction(lazyFileIcon("data/images/help_icon.png"), QString(), this);
    _IndicatorHelpMapper = new QSignalMapper(this);
    connect(_IndicatorHelpAction, &QAction::triggered, _IndicatorHelpMapper, qOverload<>(&QSignalMapper::map));
    connect(_IndicatorHelpMapper, &QSignalMapper::mappedString, this, &TechnicalAnalysisTab::openIndicatorHelp);
}

ContextMenuIndicatorSettingsWidget* TechnicalAnalysisTab::indicatorSettingsWidget() const
{
    return _IndicatorSettingsAction
        ? static_cast<ContextMenuIndicatorSettingsWidget*>(_IndicatorSettingsAction->defaultWidget())
        : nullptr;
}

void TechnicalAnalysisTab::saveChartSlot(Charts::IndicatorChart* chart)
{
    for (int slot = 1; slot <= 6; ++slot)
        if (slotChart(slot) == chart) {
            saveSlot(slot, true);
            return;
        }
}

void TechnicalAnalysisTab::addMembershipEntries(QMenu& menu, const QString& listedName)
{
    const QString shownName = mnemonicSafe(listedName);
    const std::string& name = _ContextShareName;
    const std::string& ticker = _ContextShareTicker;
    const std::string& source = _ContextShareSource;
    // The watch entries name the instrument as the list shows it, the others by its name.
    const QString safeName = mnemonicSafe(text(name));
    const bool watched = _Database->isInWatchList(name, ticker, source);
    if (watched) {
        _RemoveFromWatchAction->setText(QString::fromUtf8("Usuń ") + shownName + " z obserwowanych");
        menu.addAction(_RemoveFromWatchAction);
    } else {
        _AddToWatchAction->setText("Dodaj " + shownName + " do obserwowanych");
        menu.addAction(_AddToWatchAction);
    }
    bool inSomeSet = watched;

    _AddToSetMenu->clear();
    _AddToSetMenu->setTitle("Dodaj " + safeName + " do koszyka");
    _RemoveFromSetMenu->clear();
    _RemoveFromSetMenu->setTitle(QString::fromUtf8("Usuń ") + safeName + " z koszyka");
    int addable = 0;
    int removable = 0;
    const DataTablePtr sets = _Database->getSets();
    std::vector<bool> holds(sets->size());
    for (int i = 0; i < sets->size(); ++i)
        holds[i] = _Database->isInSet((*sets->row(i))["name"], name, ticker, source);
    // The watch list is a set too, but alone it makes no submenu: it has entries
    // of its own.
    for (int i = 0; i < sets->size(); ++i) {
        const DataRow& row = *sets->row(i);
        if (holds[i])
            continue;
        addGroupEntry(*_AddToSetMenu, *_AddToSetMapper, SetIcon, row);
        if (row["name"] != "#watch")
            ++addable;
    }
    if (addable > 0) {
        menu.addSeparator();
        menu.addMenu(_AddToSetMenu);
    }
    for (int i = 0; i < sets->size(); ++i) {
        const DataRow& row = *sets->row(i);
        if (!holds[i])
            continue;
        addGroupEntry(*_RemoveFromSetMenu, *_RemoveFromSetMapper, SetIcon, row);
        inSomeSet = true;
        if (row["name"] != "#watch")
            ++removable;
    }
    if (removable > 0)
        menu.addMenu(_RemoveFromSetMenu);
    _MoveToSetAction->setText(QString::fromUtf8("Przenieś ") + safeName + " do innego koszyka");
    if (inSomeSet)
        menu.addAction(_MoveToSetAction);

    _AddToPortfolioMenu->clear();
    _AddToPortfolioMenu->setTitle("Dodaj " + safeName + " do portfela");
    _RemoveFromPortfolioMenu->clear();
    _RemoveFromPortfolioMenu->setTitle(QString::fromUtf8("Usuń ") + safeName + " z portfela");
    addable = 0;
    removable = 0;
    // Indices are never held in a portfolio; futures are bought and sold through the broker only.
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    if (kind && kind->inPortfolios() && kind->id() != InstrumentKind::Futures) {
        const DataTablePtr portfolios = _Database->getPortfolios();
        std::vector<bool> held(portfolios->size());
        for (int i = 0; i < portfolios->size(); ++i)
            held[i] = _Database->isInPortfolio((*portfolios->row(i))["name"], name, ticker, source);
        for (int i = 0; i < portfolios->size(); ++i) {
            if (held[i])
                continue;
            addGroupEntry(*_AddToPortfolioMenu, *_AddToPortfolioMapper, PortfolioIcon, *portfolios->row(i));
            ++addable;
        }
        for (int i = 0; i < portfolios->size(); ++i) {
            if (!held[i])
                continue;
            addGroupEntry(*_RemoveFromPortfolioMenu, *_RemoveFromPortfolioMapper, PortfolioIcon, *portfolios->row(i));
            ++removable;
        }
    }
    if (addable > 0) {
        menu.addSeparator();
        menu.addMenu(_AddToPortfolioMenu);
    }
    if (removable > 0)
        menu.addMenu(_RemoveFromPortfolioMenu);
    _MoveToPortfolioAction->setText(QString::fromUtf8("Przenieś ") + safeName + " do innego portfela");
    if (removable > 0)
        menu.addAction(_MoveToPortfolioAction);

    // Only listed shares and NewConnect shares have news.
    const bool archived = !kind || !kind->hasCompanyNews() || kind->isArchived(*_Database, name, ticker);
    if (!archived) {
        menu.addSeparator();
        _InformationAction->setText(QString::fromUtf8("Informacje o spółce ") + safeName);
        menu.addAction(_InformationAction);
    }
}

QMenu* TechnicalAnalysisTab::buildSharesListMenu(QListWidgetItem* item)
{
    if (!item || !_MainWindow)
        return nullptr;
    MainWindow& w = *_MainWindow;
    auto menu = std::make_unique<QMenu>(this);

    const auto* share = static_cast<const ShareListWidgetItem*>(item);
    _ContextShareName = item->text().toStdString();
    _ContextShareTicker = share->ticker;
    // Under the group kinds the list mixes kinds and the clicked item carries its
    // own; the right-button press has made it the selected one, but the item is
    // asked directly.
    const QString filter = w.shareListFilterComboBox->currentText();
    _ContextShareSource = filter == QLatin1String("Portfele") || filter == QLatin1String("Koszyki")
        ? share->source
        : w.currentShareListSource();
    w.setInstrumentToMove(_ContextShareName, _ContextShareTicker, _ContextShareSource);

    addMembershipEntries(*menu, item->text());

    menu->addSeparator();
    _DownloadWholeChartAction->setText("Aktualizuj wykres");
    menu->addAction(_DownloadWholeChartAction);
    return menu.release();
}

QMenu* TechnicalAnalysisTab::buildShareChartMenu()
{
    if (!_MainWindow)
        return nullptr;
    MainWindow& w = *_MainWindow;
    const Charts::StockChart& chart = *w.shareTaChart;
    _ContextShareName = chart.getStockName();
    _ContextShareTicker = chart.getStockTicker();
    _ContextShareSource = chart.getStockType();
    if (_ContextShareName.empty() || _ContextShareSource.empty())
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);

    if (chart.getSelectedMarkerCount() != 0) {
        _RemoveSelectedMarkersAction->setText(QString::fromUtf8("Usuń zaznaczone obiekty"));
        menu->addAction(_RemoveSelectedMarkersAction);
    }
    w.setInstrumentToMove(_ContextShareName, _ContextShareTicker, _ContextShareSource);
    addMembershipEntries(*menu, text(_ContextShareName));

    // A box set to the state it has emits nothing; a changed one acts like a
    // click.
    menu->addSeparator();
    checkBoxOf(_ShowTakeProfitAction)->setChecked(chart.isTakeProfitVisible());
    menu->addAction(_ShowTakeProfitAction);
    checkBoxOf(_ShowStopLossAction)->setChecked(chart.isStopLossVisible());
    menu->addAction(_ShowStopLossAction);
    // The ribbon is drawn only over the line.
    if (chart.getPlotType() == 0) {
        checkBoxOf(_ShowPriceRibbonAction)->setChecked(chart.isPriceRibbonVisible());
        menu->addAction(_ShowPriceRibbonAction);
    }

    menu->addSeparator();
    _DownloadWholeChartAction->setText("Aktualizuj wykres");
    menu->addAction(_DownloadWholeChartAction);
    return menu.release();
}

QMenu* TechnicalAnalysisTab::buildIndicatorChartMenu(Charts::IndicatorChart* chart)
{
    if (!chart || !_IndicatorSettingsAction)
        return nullptr;
    auto* menu = new QMenu();
    menu->addAction(_IndicatorSettingsAction);
    if (ContextMenuIndicatorSettingsWidget* widget = indicatorSettingsWidget())
        widget->setIndicatorChart(chart);
    const QString key = text(chart->getIndicatorName());
    _IndicatorHelpAction->setText(QString::fromUtf8("Przeczytaj opis wskaźnika: ") + key);
    _IndicatorHelpMapper->setMapping(_IndicatorHelpAction, key);
    menu->addAction(_IndicatorHelpAction);
    return menu;
}

void TechnicalAnalysisTab::shareChartContextMenu(QPoint)
{
    std::unique_ptr<QMenu> menu(buildShareChartMenu());
    if (!menu)
        return;
    menu->exec(QCursor::pos());
    ApplicationStatus::instance()->setUserActivity();
}

void TechnicalAnalysisTab::shareIndicatorChartContextMenu(QPoint)
{
    std::unique_ptr<QMenu> menu(buildIndicatorChartMenu(dynamic_cast<Charts::IndicatorChart*>(sender())));
    if (!menu)
        return;
    menu->exec(QCursor::pos());
    ApplicationStatus::instance()->setUserActivity();
}

void TechnicalAnalysisTab::sharesListContextMenu(QPoint pos)
{
    if (!_MainWindow)
        return;
    std::unique_ptr<QMenu> menu(buildSharesListMenu(_MainWindow->sharesListWidget->itemAt(pos)));
    if (!menu)
        return;
    menu->exec(QCursor::pos());
    ApplicationStatus::instance()->setUserActivity();
}

} // namespace Dazorez
