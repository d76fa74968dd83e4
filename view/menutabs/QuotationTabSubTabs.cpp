// The sub-tabs of portfolios, sets and share subfilters: they follow the lists stored in the
// database; their tables are filled by the quotation and content handlers.

#include "view/menutabs/QuotationTab.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "view/MainWindow.h"
#include "view/menutabs/InformationTab.h"
#include "view/menutabs/QuotationTableView.h"
#include "view/widgets/MnemonicText.h"

#include <QGridLayout>
#include <QHeaderView>

namespace Dazorez {

namespace {

const std::string& sharesSource()
{
    return InstrumentKind::of(InstrumentKind::Shares).source();
}

// Takes a page out of its tab widget and lets it go once the event in progress is over.
void dropPage(QTabWidget* tabs, QWidget* page)
{
    tabs->removeTab(tabs->indexOf(page));
    page->deleteLater();
}

template <class Key>
void addOrRetitle(std::map<Key, QWidget*>& tabs, const Key& key, QTabWidget* widget, const QString& title,
                  const std::function<QWidget*()>& create)
{
    auto tab = tabs.find(key);
    if (tab == tabs.end())
        tabs[key] = create();
    else
        widget->setTabText(widget->indexOf(tab->second), mnemonicSafe(title));
}

} // namespace

QWidget* QuotationTab::createPage(const QString& objectName)
{
    auto* page = new QWidget();
    page->setObjectName(objectName);
    auto* layout = new QGridLayout(page);
    layout->addWidget(createSubTable(page), 0, 0, 1, 1);
    return page;
}

QuotationTableView* QuotationTab::createSubTable(QWidget* page)
{
    auto* table = new QuotationTableView(page);
    table->setEnabled(true);
    table->setMouseTracking(true);
    table->setAlternatingRowColors(true);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setGridStyle(Qt::SolidLine);
    table->setSortingEnabled(true);
    table->setWordWrap(true);
    table->setCornerButtonEnabled(true);
    table->horizontalHeader()->setHighlightSections(false);
    table->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setHighlightSections(false);
    connectSubTable(table);
    return table;
}

void QuotationTab::connectSubTable(QuotationTableView* table)
{
    connect(table, &QuotationTableView::plotIconClicked, _MainWindow, &MainWindow::selectShareListItem);
    connect(table, &QuotationTableView::goToInformationClicked, _MainWindow->optionsInformationTab,
            &InformationTab::selectShareListItem);
}

QWidget* QuotationTab::createPortfolioTab(const std::string& displayName)
{
    const QString title = QString::fromStdString(displayName);
    QWidget* page = createPage("quotationPortfolioTab" + title);
    _MainWindow->quotationPortfoliosTabWidget->addTab(page, mnemonicSafe(title));
    return page;
}

QWidget* QuotationTab::createSetTab(const std::string& displayName)
{
    const QString title = QString::fromStdString(displayName);
    QWidget* page = createPage("quotationSetTab" + title);
    _MainWindow->quotationSetsTabWidget->addTab(page, mnemonicSafe(title));
    return page;
}

QWidget* QuotationTab::createSubfilterTab(const std::string& name, const std::string& source)
{
    const QString title = QString::fromStdString(name);
    QWidget* page = createPage("quotationSubfiltersTab" + title + QString::fromStdString(source));
    if (source == sharesSource())
        _MainWindow->quotationSharesTabWidget->addTab(page, mnemonicSafe(title));
    return page;
}

void QuotationTab::addOrUpdatePortfolioTab(const std::string& name, const std::string& displayName)
{
    addOrRetitle<std::string>(_PortfolioTabs, name, _MainWindow->quotationPortfoliosTabWidget,
                              QString::fromStdString(displayName),
                              [this, &displayName] { return createPortfolioTab(displayName); });
}

void QuotationTab::addOrUpdateSetTab(const std::string& name, const std::string& displayName)
{
    addOrRetitle<std::string>(_SetTabs, name, _MainWindow->quotationSetsTabWidget,
                              QString::fromStdString(displayName),
                              [this, &displayName] { return createSetTab(displayName); });
}

void QuotationTab::addOrUpdateSubfilterTab(const std::string& name, const std::string& source)
{
    if (source != sharesSource())
        return;
    addOrRetitle<std::pair<std::string, std::string>>(
        _SubfilterTabs, {name, source}, _MainWindow->quotationSharesTabWidget, QString::fromStdString(name),
        [this, &name, &source] { return createSubfilterTab(name, source); });
}

void QuotationTab::removeSubfilterTab(const std::string& name, const std::string& source)
{
    if (source != sharesSource())
        return;
    auto tab = _SubfilterTabs.find({name, source});
    if (tab == _SubfilterTabs.end())
        return;
    dropPage(_MainWindow->quotationSharesTabWidget, tab->second);
    _SubfilterTabs.erase(tab);
}

void QuotationTab::followGroupList(std::map<std::string, QWidget*>& tabs, QTabWidget* widget, const DataTablePtr& rows,
                                   int builtInLimit,
                                   void (QuotationTab::*addOrUpdate)(const std::string&, const std::string&))
{
    std::map<std::string, QWidget*> stale = tabs;
    for (const auto& group : groupsWithSubTabs(rows, builtInLimit)) {
        (this->*addOrUpdate)(group.first, group.second);
        stale.erase(group.first);
    }
    for (const auto& tab : stale) {
        dropPage(widget, tab.second);
        tabs.erase(tab.first);
    }
}

void QuotationTab::onPortfoliosListChanged(Vuz::MessagePtr)
{
    followGroupList(_PortfolioTabs, _MainWindow->quotationPortfoliosTabWidget, _Database->getPortfolios(), 3,
                    &QuotationTab::addOrUpdatePortfolioTab);
}

void QuotationTab::onSetsListChanged(Vuz::MessagePtr)
{
    followGroupList(_SetTabs, _MainWindow->quotationSetsTabWidget, _Database->getSets(), 2,
                    &QuotationTab::addOrUpdateSetTab);
}

void QuotationTab::onSubfiltersListChanged(Vuz::MessagePtr)
{
    std::map<std::pair<std::string, std::string>, QWidget*> stale = _SubfilterTabs;
    DataTablePtr rows = _Database->getSubfilters();
    for (int r = 0; rows && r < rows->size(); ++r) {
        const DataRow& row = *rows->row(r);
        addOrUpdateSubfilterTab(row["name"], row["source"]);
        stale.erase({row["name"], row["source"]});
    }
    for (const auto& tab : stale)
        removeSubfilterTab(tab.first.first, tab.first.second);
}

} // namespace Dazorez
