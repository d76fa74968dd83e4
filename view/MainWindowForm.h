#pragma once

#include "ui_AlertsSignalsPage.h"
#include "ui_BooksPage.h"
#include "ui_BossaPage.h"
#include "ui_BrowserPage.h"
#include "ui_CommunityPage.h"
#include "ui_InformationPage.h"
#include "ui_MainWindowFrame.h"
#include "ui_NotePage.h"
#include "ui_PortfolioPage.h"
#include "ui_QuotationsPage.h"
#include "ui_SearchPage.h"
#include "ui_TechnicalAnalysisPage.h"
#include "ui_VirtualExchangePage.h"
#include "ui_WelcomePage.h"

namespace Dazorez {
class AlertsSignalsTab;
class BooksTab;
class BossaTab;
class BrowserTab;
class CommunityTab;
class InformationTab;
class NoteTab;
class PortfolioTab;
class QuotationTab;
class SearchTab;
class TechnicalAnalysisTab;
class WelcomeTab;
} // namespace Dazorez

// The main window's form: the frame (window, actions, menus, status bar) and the pages of the top
// tab widget. Each page with widgets of its own has a form of its own, gathered here as a base, so
// that every object of the window stays a member under its object name.
class Ui_MainWindow : public Ui_MainWindowFrame,
                      public Ui::WelcomePage,
                      public Ui::QuotationsPage,
                      public Ui::TechnicalAnalysisPage,
                      public Ui::PortfolioPage,
                      public Ui::BossaPage,
                      public Ui::VirtualExchangePage,
                      public Ui::InformationPage,
                      public Ui::AlertsSignalsPage,
                      public Ui::SearchPage,
                      public Ui::NotePage,
                      public Ui::CommunityPage,
                      public Ui::BooksPage,
                      public Ui::BrowserPage
{
public:
    Dazorez::WelcomeTab* optionsWelcomeTab = nullptr;
    Dazorez::QuotationTab* optionsQuotationsTab = nullptr;
    Dazorez::TechnicalAnalysisTab* optionsTaTab = nullptr;
    Dazorez::PortfolioTab* optionsPortfolioTab = nullptr;
    Dazorez::BossaTab* optionsBossaTab = nullptr;
    QWidget* optionsVirtualSETab = nullptr;
    Dazorez::InformationTab* optionsInformationTab = nullptr;
    Dazorez::AlertsSignalsTab* optionsAlertsSignalsTab = nullptr;
    Dazorez::SearchTab* optionsSearchTab = nullptr;
    Dazorez::CommunityTab* optionsCommunityTab = nullptr;
    Dazorez::NoteTab* optionsNoteTab = nullptr;
    Dazorez::BooksTab* optionsBooksTab = nullptr;
    Dazorez::BrowserTab* optionsBrowserTab = nullptr;

    // Builds the whole form on the window, once; the technical-analysis page is current after it.
    void setupUi(QMainWindow* window);
    void retranslateUi(QMainWindow* window);

private:
    void addPages();
};

namespace Ui {
class MainWindow : public Ui_MainWindow
{
};
} // namespace Ui
