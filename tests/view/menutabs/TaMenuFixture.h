#pragma once

// Reading the chart page's context menus entry by entry, over groups the test
// makes and removes.

#include "TechnicalAnalysisTabFixture.h"
#include "model/PortfolioOperation.h"
#include "support/QuotationSeriesTestData.h"
#include "view/widgets/ShareListWidgetItem.h"
#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QWidgetAction>
#include <boost/date_time/gregorian/gregorian.hpp>
#include <set>

#include <memory>
#include <string>
#include <vector>

namespace Dazorez::Testing {

// The database is shared by the whole test program, so each test names its own
// instruments and groups (a display name is used by one test only), and the
// submenus are read only for the groups named here. The built-in portfolios
// come with every database.
inline const std::set<std::string> KnownGroups
    = {"Obserwowane",     "Szybkie zlecenia", "Bossa - Akcje", "Domyślny",   "Menu Banki", "Menu Paliwa",
       "Menu Emerytalny", "Menu Akcyjny",     "Menu Rolne",    "Menu Media", "Menu Chart"};

inline std::string describe(QAction* action)
{
    if (action->isSeparator())
        return "-";
    if (auto* widgetAction = qobject_cast<QWidgetAction*>(action))
        if (auto* box = qobject_cast<QCheckBox*>(widgetAction->defaultWidget()))
            return (box->isChecked() ? "[x] " : "[ ] ") + box->text().toStdString();
    if (QMenu* submenu = action->menu()) {
        std::string entries;
        for (QAction* entry : submenu->actions()) {
            const std::string text = entry->text().toStdString();
            if (KnownGroups.count(text))
                entries += (entries.empty() ? "" : ", ") + text;
        }
        return submenu->title().toStdString() + " {" + entries + "}";
    }
    return action->text().toStdString();
}

inline std::vector<std::string> describe(const QMenu& menu)
{
    std::vector<std::string> entries;
    for (QAction* action : menu.actions())
        entries.push_back(describe(action));
    return entries;
}

inline QAction* entryOf(const QMenu& menu, const std::string& submenuTitle, const std::string& text)
{
    for (QAction* action : menu.actions())
        if (action->menu() && action->menu()->title().toStdString() == submenuTitle)
            for (QAction* entry : action->menu()->actions())
                if (entry->text().toStdString() == text)
                    return entry;
    return nullptr;
}

class TaMenuFixture : public TechnicalAnalysisTabFixture {
protected:
    void SetUp() override
    {
        _Data = std::make_unique<QuotationSeriesTestData>(*_Database);
        start();
    }

    // Other tests of the program read the group lists whole: the groups made here
    // go away.
    void TearDown() override
    {
        for (const std::string& set : _Sets)
            _Database->deleteSet(set);
        for (const std::string& portfolio : _PortfolioNames)
            _Database->removePortfolio(portfolio);
        deliver();
    }

    std::string makeSet(const std::string& displayName)
    {
        _Sets.push_back(_Database->createSet(displayName));
        return _Sets.back();
    }

    std::string makePortfolio(const std::string& displayName)
    {
        _PortfolioNames.push_back(_Database->addPortfolio(displayName, ""));
        return _PortfolioNames.back();
    }

    // The list under a filter, holding one item; the item is returned.
    QListWidgetItem* show(const char* filter, const std::string& name, const std::string& ticker,
                          const std::string& source)
    {
        QComboBox* filters = w().shareListFilterComboBox;
        filters->blockSignals(true);
        if (filters->findText(QString::fromUtf8(filter)) < 0)
            filters->addItem(QString::fromUtf8(filter));
        filters->setCurrentText(QString::fromUtf8(filter));
        filters->blockSignals(false);
        QListWidget* list = w().sharesListWidget;
        list->blockSignals(true);
        list->clear();
        auto* item = new ShareListWidgetItem(QString::fromStdString(name), ticker, source);
        list->addItem(item);
        list->blockSignals(false);
        return item;
    }

    std::unique_ptr<QMenu> menuFor(QListWidgetItem* item)
    {
        return std::unique_ptr<QMenu>(tab().buildSharesListMenu(item));
    }

    void hold(const std::string& portfolio, const std::string& name, const std::string& ticker,
              const std::string& source)
    {
        _Database->addPortfolioOperation(
            std::make_shared<PortfolioOperation>(PortfolioOperation::Buy, portfolio, name, ticker, 10.0f, 5, 0.0f, "",
                                                 boost::gregorian::from_simple_string("2024-03-01"), source),
            false);
        ASSERT_TRUE(_Database->isInPortfolio(portfolio, name, ticker, source));
    }

    std::unique_ptr<QuotationSeriesTestData> _Data;
    std::vector<std::string> _Sets;
    std::vector<std::string> _PortfolioNames;
};

} // namespace Dazorez::Testing
