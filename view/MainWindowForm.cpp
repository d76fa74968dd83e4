#include "view/MainWindowForm.h"

#include "view/menutabs/AlertsSignalsTab.h"
#include "view/menutabs/BooksTab.h"
#include "view/menutabs/BossaTab.h"
#include "view/menutabs/BrowserTab.h"
#include "view/menutabs/CommunityTab.h"
#include "view/menutabs/InformationTab.h"
#include "view/menutabs/NoteTab.h"
#include "view/menutabs/PortfolioTab.h"
#include "view/menutabs/QuotationTab.h"
#include "view/menutabs/SearchTab.h"
#include "view/menutabs/TechnicalAnalysisTab.h"
#include "view/menutabs/WelcomeTab.h"

#include <QCoreApplication>

namespace {

// A page is created without a parent and handed to the tab widget with an empty label; its
// text comes with the form's other texts. A page with a form of its own is built by it next.
template <class Page>
Page* addPage(QTabWidget* tabs, const char* name)
{
    Page* page = new Page();
    page->setObjectName(QString::fromUtf8(name));
    tabs->addTab(page, QString());
    return page;
}

} // namespace

void Ui_MainWindow::setupUi(QMainWindow* window)
{
    Ui_MainWindowFrame::setupUi(window);
    addPages();
    retranslateUi(window);
    optionsTabWidget->setCurrentIndex(2);
}

void Ui_MainWindow::addPages()
{
    using namespace Dazorez;
    optionsWelcomeTab = addPage<WelcomeTab>(optionsTabWidget, "optionsWelcomeTab");
    Ui::WelcomePage::setupUi(optionsWelcomeTab);
    optionsQuotationsTab = addPage<QuotationTab>(optionsTabWidget, "optionsQuotationsTab");
    Ui::QuotationsPage::setupUi(optionsQuotationsTab);
    optionsTaTab = addPage<TechnicalAnalysisTab>(optionsTabWidget, "optionsTaTab");
    Ui::TechnicalAnalysisPage::setupUi(optionsTaTab);
    optionsPortfolioTab = addPage<PortfolioTab>(optionsTabWidget, "optionsPortfolioTab");
    Ui::PortfolioPage::setupUi(optionsPortfolioTab);
    optionsPortfolioTab->setPage(this);
    optionsBossaTab = addPage<BossaTab>(optionsTabWidget, "optionsBossaTab");
    Ui::BossaPage::setupUi(optionsBossaTab);
    optionsBossaTab->setPage(this);
    optionsVirtualSETab = addPage<QWidget>(optionsTabWidget, "optionsVirtualSETab");
    Ui::VirtualExchangePage::setupUi(optionsVirtualSETab);
    optionsInformationTab = addPage<InformationTab>(optionsTabWidget, "optionsInformationTab");
    Ui::InformationPage::setupUi(optionsInformationTab);
    optionsAlertsSignalsTab = addPage<AlertsSignalsTab>(optionsTabWidget, "optionsAlertsSignalsTab");
    Ui::AlertsSignalsPage::setupUi(optionsAlertsSignalsTab);
    optionsAlertsSignalsTab->setPage(this);
    optionsSearchTab = addPage<SearchTab>(optionsTabWidget, "optionsSearchTab");
    Ui::SearchPage::setupUi(optionsSearchTab);
    optionsCommunityTab = addPage<CommunityTab>(optionsTabWidget, "optionsCommunityTab");
    Ui::CommunityPage::setupUi(optionsCommunityTab);
    optionsCommunityTab->setPage(this);
    optionsNoteTab = addPage<NoteTab>(optionsTabWidget, "optionsNoteTab");
    Ui::NotePage::setupUi(optionsNoteTab);
    optionsBooksTab = addPage<BooksTab>(optionsTabWidget, "optionsBooksTab");
    Ui::BooksPage::setupUi(optionsBooksTab);
    optionsBooksTab->setPage(this);
    optionsBrowserTab = addPage<BrowserTab>(optionsTabWidget, "optionsBrowserTab");
    Ui::BrowserPage::setupUi(optionsBrowserTab);
    optionsBrowserTab->setPage(this);
}

void Ui_MainWindow::retranslateUi(QMainWindow* window)
{
    Ui_MainWindowFrame::retranslateUi(window);
    const auto text = [](const char* source) { return QCoreApplication::translate("MainWindow", source, nullptr); };
    const std::pair<QWidget*, const char*> tabs[] = {
        {optionsWelcomeTab, "Dazorez"},
        {optionsQuotationsTab, "&Notowania"},
        {optionsTaTab, "&Analiza Techniczna"},
        {optionsPortfolioTab, "&Portfel"},
        {optionsBossaTab, "BOSSA"},
        {optionsVirtualSETab, "Wirtualny Parkiet"},
        {optionsInformationTab, "&Informacje"},
        {optionsAlertsSignalsTab, "Sygnały/Alerty"},
        {optionsSearchTab, "&Szukaj"},
        {optionsCommunityTab, "Sp&ołeczność"},
        {optionsNoteTab, "Notatki"},
        {optionsBooksTab, "&Książki"},
        {optionsBrowserTab, "&Przeglądarka"},
    };
    for (const auto& tab : tabs)
        optionsTabWidget->setTabText(optionsTabWidget->indexOf(tab.first), text(tab.second));
}
