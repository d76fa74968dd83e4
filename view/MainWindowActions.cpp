#include "view/MainWindow.h"

#include "view/menutabs/InformationTab.h"
#include "view/menutabs/PortfolioTab.h"
#include "view/widgets/PortfolioTableView.h"

#include <QAction>
#include <QPushButton>
#include <QSignalMapper>

namespace Dazorez {

void MainWindow::connectActions()
{
    connect(action_Exit, &QAction::triggered, this, &QWidget::close);
    const std::pair<QAction*, void (MainWindow::*)()> actions[] = {
        {action_SwitchOfflineOnlineMode, &MainWindow::switchOfflineMode},
        {action_About, &MainWindow::showAboutDialog},
        {action_ShowLogs, &MainWindow::showLogDialog},
        {action_CleanUpDatabase, &MainWindow::showCleanUpDatabaseDialog},
        {action_FullscreenMode, &MainWindow::toggleFullscreenMode},
        {action_EnableDisableDazorezBar, &MainWindow::toggleDazorezBar},
        {action_DazorezBarOptions, &MainWindow::showDazorezBarOptions},
        {action_Settings, qOverload<>(&MainWindow::showSettingsDialog)},
        {action_CreateAccount, &MainWindow::showCreateAccountDialog},
        {action_DownloadAllDataForTA, &MainWindow::downloadAllTaData},
        {action_ExportData, &MainWindow::showExportDataDialog},
        {action_ImportData, &MainWindow::showImportDataDialog},
        {action_Manual, &MainWindow::openManual},
        {action_Tutorial, &MainWindow::openTutorial},
    };
    for (const auto& action : actions)
        connect(action.first, &QAction::triggered, this, action.second);
    connect(action_EditPortfoliosList, &QAction::triggered, optionsPortfolioTab, &PortfolioTab::editPortfoliosListDialog);
    connect(action_EditSharesSetList, &QAction::triggered, this, &MainWindow::editSetsListDialog);
    // action_TaxWizard stays unconnected: there is no tax wizard, and the entry is hidden.

    connect(optionsTabWidget, &QTabWidget::currentChanged, this, &MainWindow::optionTabChanged);

    // The help buttons of the other pages come with their forms.
    helpTopicMapper = new QSignalMapper(this);
    const std::pair<QPushButton*, const char*> helpButtons[] = {
        {atToolsHelpPushButton, "at_tools"},
        {ichimokuHelpPushButton, "at_ichimoku"},
        {bollingerBandsHelpPushButton, "at_bollinger_bands"},
        {donchianChannelHelpPushButton, "at_donchian_channel"},
        {emaHelpPushButton, "at_ema"},
        {smaHelpPushButton, "at_sma"},
        {amaHelpPushButton, "at_ama"},
        {candlesticksPatternsHelpPushButton, "at_candle_patterns"},
        {informationHelpPushButton, "at_information"},
        {simpleSearchHelpPushButton, "search_simple"},
        {searchByIndicatorHelpPushButton, "search_indicators"},
        {searchCandlesticksPatternsHelpPushButton, "search_candlesticks"},
        {profitPortfolioHelpPushButton, "portfolio_profit_loss"},
    };
    for (const auto& button : helpButtons) {
        helpTopicMapper->setMapping(button.first, QString::fromUtf8(button.second));
        connect(button.first, &QPushButton::clicked, helpTopicMapper, qOverload<>(&QSignalMapper::map));
    }
    connect(helpTopicMapper, &QSignalMapper::mappedString, this, qOverload<QString>(&MainWindow::showHelp));

    // Tables that jump to an instrument on the chart page or on the information page.
    connect(sharesInPortfolioTableWidget, &PortfolioTableView::plotIconClicked, this, &MainWindow::selectShareListItem);
    connect(sharesInPortfolioTableWidget, &PortfolioTableView::goToInformationClicked, optionsInformationTab,
            &InformationTab::selectShareListItem);

    connectPages();
}

void MainWindow::deselectToolsButtons(QPushButton* exceptButton)
{
    for (QPushButton* button : toolsButtons)
        if (button != exceptButton)
            button->setChecked(false);
}

void MainWindow::deselectMinToolsButtons(QPushButton* exceptButton)
{
    for (QPushButton* button : minToolsButtons)
        if (button != exceptButton)
            button->setChecked(false);
}

} // namespace Dazorez
