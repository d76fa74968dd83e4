// The books and notes pages as the main window's form builds them, and the books page's browsing.

#include "view/menutabs/BooksTab.h"
#include "view/menutabs/NoteTab.h"

#include "../charts/ChartDatabase.h"
#include "../support/FormCheck.h"
#include "../support/Screenshot.h"
#include "support/TempDir.h"
#include "support/TestService.h"
#include "utilities/ApplicationOptions.h"
#include "view/SecureWebAccess.h"

#include "ui_BooksPage.h"
#include "ui_NotePage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QWebFrame>
#include <QWebSettings>
#include <QWebView>

using namespace Dazorez;
using namespace Dazorez::Testing;
using namespace Dazorez::Testing::FormValues;

namespace {

std::vector<FormObject> booksObjects()
{
    const auto button = [](int column, const char* tip) {
        return Settings{{"cell", QString("0,%1").arg(column)}, {"mouseTracking", true}, {"text", ""}, {"toolTip", utf8(tip)}};
    };
    return {
        {"optionsBooksTab", "Dazorez::BooksTab", "", {{"layout", "gridLayout_48"}}},
        {"gridLayout_48", "QGridLayout", "optionsBooksTab", {{"margins", NoMargins}, {"hSpacing", 0}, {"vSpacing", 0}}},
        {"widget_16", "QWidget", "optionsBooksTab", {{"cell", "0,0"}, {"maximumSize", size(Unlimited, 28)}, {"layout", "horizontalLayout_12"}}},
        {"horizontalLayout_12", "QHBoxLayout", "widget_16", {{"margins", NoMargins}, {"spacing", 0}}},
        {"widget_15", "QWidget", "widget_16", {{"index", 0}, {"maximumSize", size(90, Unlimited)}, {"layout", "gridLayout_47"}}},
        {"gridLayout_47", "QGridLayout", "widget_15", {{"margins", "0,3,0,3"}, {"hSpacing", 3}}},
        {"booksBackwardToolButton", "QToolButton", "widget_15", button(0, "Cofnij")},
        {"booksForwardToolButton", "QToolButton", "widget_15", button(1, "Przejdź dalej")},
        {"booksRefreshToolButton", "QToolButton", "widget_15", button(2, "Przeładuj stronę")},
        {"booksWebView", "Dazorez::ProgramWebView", "optionsBooksTab", {{"cell", "1,0"}, {"url", QUrl("about:blank")}}},
        {"booksProgressBar", "QProgressBar", "optionsBooksTab", {{"cell", "2,0"}, {"value", 24}}},
    };
}

class BooksPageTest : public ::testing::Test
{
protected:
    BooksPageTest() { _Page.setupUi(_Tab); _Tab->setPage(&_Page); }
    ~BooksPageTest() override { delete _Tab; }

    TempDir _Dir;
    std::shared_ptr<ApplicationOptions> _Options = std::make_shared<ApplicationOptions>(_Dir.path() + "/settings.dat");
    test::InImagesFolder _Images;
    BooksTab* _Tab = new BooksTab();
    Ui::BooksPage _Page;
};

} // namespace

TEST_F(BooksPageTest, EveryObjectOfThePageIsBuiltAsDescribed)
{
    const std::vector<FormObject> objects = booksObjects();
    checkForm(*_Tab, objects);
    EXPECT_EQ(std::vector<std::string>(), unlistedObjects(*_Tab, objects));
    QSpacerItem* spacer = _Page.horizontalLayout_12->itemAt(1)->spacerItem();
    ASSERT_NE(nullptr, spacer);
    EXPECT_EQ(QSize(40, 20), spacer->sizeHint());
    EXPECT_EQ(QSizePolicy::Expanding, spacer->sizePolicy().horizontalPolicy());
    EXPECT_EQ(QSizePolicy::Minimum, spacer->sizePolicy().verticalPolicy());
    // Before the page class runs the bar shows the form's value.
    _Tab->resize(600, 300);
    _Tab->show();
    QApplication::processEvents();
    EXPECT_LE(_Page.widget_16->height(), 28);
    EXPECT_LE(_Page.widget_15->width(), 90);
}

TEST_F(BooksPageTest, TheNotesPageHoldsOneEditor)
{
    NoteTab notes;
    Ui::NotePage page;
    page.setupUi(&notes);
    const std::vector<FormObject> objects = {
        {"optionsNoteTab", "Dazorez::NoteTab", "", {{"layout", "gridLayout_99"}}},
        {"gridLayout_99", "QGridLayout", "optionsNoteTab", {}},
        {"noteTextEdit", "QTextEdit", "optionsNoteTab", {{"cell", "0,0"}, {"plainText", ""}}},
    };
    checkForm(notes, objects);
    EXPECT_EQ(std::vector<std::string>(), unlistedObjects(notes, objects));
}

TEST_F(BooksPageTest, SetUpGivesIconsHidesTheBarAndKeepsJavaAndPluginsOff)
{
    _Tab->setupToolBar(_Options);
    for (QToolButton* button : {_Page.booksBackwardToolButton, _Page.booksForwardToolButton, _Page.booksRefreshToolButton})
        EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();
    EXPECT_TRUE(_Page.booksProgressBar->isHidden());
    EXPECT_EQ(0, _Page.booksProgressBar->value());
    const QWebSettings* settings = _Page.booksWebView->settings();
    EXPECT_TRUE(settings->testAttribute(QWebSettings::JavascriptEnabled));
    EXPECT_FALSE(settings->testAttribute(QWebSettings::JavaEnabled));
    EXPECT_FALSE(settings->testAttribute(QWebSettings::PluginsEnabled));
    EXPECT_FALSE(settings->testAttribute(QWebSettings::DeveloperExtrasEnabled));
}

TEST_F(BooksPageTest, TheStartPageIsTheBookShopOfTheSettingsAndTheButtonsNavigate)
{
    TestService service;
    ASSERT_TRUE(service.start()) << service.errorString().toStdString();
    const QString site = QString("https://127.0.0.1:%1/zewnetrzne/").arg(service.port());
    _Options->set("site_book_shop", (site + "ksiegarnia").toStdString());
    _Tab->setupToolBar(_Options);
    QWebView* view = _Page.booksWebView;
    SecureWebAccess::install(view, service.caCertificatePath().toStdString());
    EXPECT_EQ(QUrl("about:blank"), view->url());

    QSignalSpy finished(view, &QWebView::loadFinished);
    _Tab->loadHomePage();
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(site + "ksiegarnia", view->url().toString());
    EXPECT_EQ(QString("ksiegarnia"), view->title());
    EXPECT_TRUE(_Page.booksProgressBar->isHidden());

    finished.clear();
    view->load(QUrl(site + "ekonomia"));
    ASSERT_TRUE(finished.wait(20000));
    finished.clear();
    _Page.booksBackwardToolButton->click();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(20000));
    EXPECT_EQ(site + "ksiegarnia", view->url().toString());
    finished.clear();
    _Page.booksForwardToolButton->click();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(20000));
    EXPECT_EQ(site + "ekonomia", view->url().toString());

    ASSERT_TRUE(service.clearRequests());
    finished.clear();
    _Page.booksRefreshToolButton->click();
    ASSERT_TRUE(finished.wait(20000));
    ASSERT_EQ(1, service.requests().size());
    EXPECT_EQ(QByteArray("/zewnetrzne/ekonomia"), service.requests().first().path);
    _Tab->resize(900, 500);
    _Tab->show();
    QApplication::processEvents();
    saveScreenshot(*_Tab, "BooksPage");
}
