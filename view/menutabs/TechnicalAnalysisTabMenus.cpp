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

QString text(const std::string& s) { return QString::fromStdString(s); }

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

    // The entries act on the instrument the menu has handed to the window (setInstrumentToMove).
    _Menu = createInstrumentMenu(this, MoveToSetPart | PortfolioParts | MoveToPortfolioPart | InformationPart, QIcon(),
                                 nullptr);
    connect(_Menu.addToWatch, &QAction::triggered, &w, &MainWindow::addToWatch);
    connect(_Menu.removeFromWatch, &QAction::triggered, &w, &MainWindow::removeFromWatch);
    _RemoveSelectedMarkersAction = new QAction(this);
    connect(_RemoveSelectedMarkersAction, &QAction::triggered, &w, &MainWindow::removeSelectedMarkers);
    _ShowTakeProfitAction = makeCheckBoxAction("Pokaż Take Profit", this);
    connect(checkBoxOf(_ShowTakeProfitAction), &QCheckBox::toggled, this, &TechnicalAnalysisTab::showHideTakeProfit);
    _ShowStopLossAction = makeCheckBoxAction("Pokaż Stop Loss", this);
    connect(checkBoxOf(_ShowStopLossAction), &QCheckBox::toggled, this, &TechnicalAnalysisTab::showHideStopLoss);
    _ShowPriceRibbonAction = makeCheckBoxAction("Pokaż wstęgę zakresu cen", this);
    connect(checkBoxOf(_ShowPriceRibbonAction), &QCheckBox::toggled, this, &TechnicalAnalysisTab::showHidePriceRibbon);
    connect(_Menu.information, &QAction::triggered, &w, &MainWindow::goToInformation);
    _DownloadWholeChartAction = new QAction(lazyFileIcon("data/images/refresh_icon.png"), QString(), this);
    connect(_DownloadWholeChartAction, &QAction::triggered, &w, &MainWindow::downloadWholeChart);

    connect(_Menu.addToSetMapper, &QSignalMapper::mappedString, &w, &MainWindow::addToSet);
    connect(_Menu.removeFromSetMapper, &QSignalMapper::mappedString, &w, &MainWindow::removeFromSet);
    connect(_Menu.moveToSet, &QAction::triggered, &w, &MainWindow::moveToSet);
    connect(_Menu.addToPortfolioMapper, &QSignalMapper::mappedString, &w, &MainWindow::addToPortfolio);
    connect(_Menu.removeFromPortfolioMapper, &QSignalMapper::mappedString, &w, &MainWindow::removeFromPortfolio);
    connect(_Menu.moveToPortfolio, &QAction::triggered, &w, &MainWindow::moveToPortfolio);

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
    // Indices are never held in a portfolio; futures are bought and sold through the broker only.
    const InstrumentKind* kind = InstrumentKind::fromSource(_ContextShareSource);
    InstrumentMenuOpening opening;
    // The watch entries name the instrument as the list shows it, the others by its name.
    opening.listedName = listedName;
    opening.portfolios = kind && kind->inPortfolios() && kind->id() != InstrumentKind::Futures;
    opening.moveToPortfolio = true;
    fillInstrumentMenu(menu, _Menu, {_ContextShareName, _ContextShareTicker, _ContextShareSource}, opening);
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
