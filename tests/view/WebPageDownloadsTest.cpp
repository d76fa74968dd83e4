// Files that web pages offer: which offers are taken, the name proposed, the progress shown, and
// the file written, against our test service.

#include "view/WebPageDownloads.h"
#include "view/dialogs/DownloadTaDataOverlay.h"
#include "view/menutabs/BrowserTab.h"

#include "charts/ChartDatabase.h"
#include "support/TempDir.h"
#include "support/TestService.h"
#include "utilities/ApplicationOptions.h"

#include "ui_BrowserPage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QTest>
#include <QWebView>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

QByteArray serviceFile(const char* name)
{
    // What the test service sends for a file: one line, 64 times.
    QByteArray line = QByteArray("Plik ") + name + QByteArray(" z serwisu testowego Dazorez.\n");
    return line.repeated(64);
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(WebPageDownloadNames, TheProposedNameIsTheLastPartOfTheCleanedAddress)
{
    struct Case
    {
        const char* address;
        bool reply; // an unsupported reply's address is cleaned first
        const char* name;
    };
    const Case cases[] = {
        {"https://127.0.0.1:9/dir/file.pdf", false, "file.pdf"},
        {"https://127.0.0.1:9/report.pdf,123", true, "report.pdf"},
        {"https://127.0.0.1:9/docs/", true, "docs"},
        {"https://127.0.0.1:9/a,b.pdf", true, "a,b.pdf"},
        {"https://127.0.0.1:9/pobierz,42", true, "pobierz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        QString address = QString::fromUtf8(c.address);
        if (c.reply)
            address = WebPageDownloads::cleanedReplyAddress(address);
        EXPECT_EQ(QString(c.name), WebPageDownloads::proposedFileName(address));
    }
}

TEST(WebPageDownloadOffers, EachHostTakesItsOwnOffers)
{
    struct Case
    {
        const char* address;
        bool cookie;
        bool browser;
        bool news;
    };
    const Case cases[] = {
        {"https://ads.ibillboard.example/plik.pdf", false, false, false},
        {"https://127.0.0.1:9/ibillboard/raport.xls", true, false, false},
        {"https://127.0.0.1:9/raport.xls", true, true, false},
        {"https://127.0.0.1:9/umowa.doc", true, true, false},
        {"https://127.0.0.1:9/prospekt.pdf", true, true, false},
        {"https://127.0.0.1:9/archiwum.zip", true, false, false},
        {"https://127.0.0.1:9/RAPORT.PDF", true, false, false},
        {"https://127.0.0.1:9/archiwum.zip", false, true, true},
        {"https://127.0.0.1:9/dane.csv", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.address << (c.cookie ? " with a cookie" : ""));
        const QString address = QString::fromUtf8(c.address);
        EXPECT_EQ(c.browser, WebPageDownloads::offersReply(DownloadHost::BrowserTab, address, c.cookie));
        EXPECT_EQ(c.news, WebPageDownloads::offersReply(DownloadHost::NewsTab, address, c.cookie));
    }
}

TEST(WebPageDownloadProgress, ThePercentIsTruncatedAndAnUnknownSizeKeepsTheBar)
{
    struct Case
    {
        qint64 received, total;
        int shown;
    };
    for (const Case c : {Case{512, 1024, 50}, Case{1, 3, 33}, Case{2, 3, 66}, Case{1024, 1024, 100}, Case{5, 0, 7},
                         Case{5, -1, 7}}) {
        SCOPED_TRACE(testing::Message() << c.received << " of " << c.total);
        EXPECT_EQ(c.shown, WebPageDownloads::progressPercent(c.received, c.total, 7));
    }
}

namespace {

class BrowserDownloadTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        _Service = std::make_unique<TestService>();
        ASSERT_TRUE(_Service->start()) << _Service->errorString().toStdString();
    }
    static void TearDownTestSuite() { _Service.reset(); }

    BrowserDownloadTest()
    {
        _Page.setupUi(_Tab);
        _Tab->setPage(&_Page);
        _Options->set("web_host", "127.0.0.1:" + std::to_string(_Service->port()));
        _Options->set("service_ca_file", _Service->caCertificatePath().toStdString());
        _Tab->setupToolBar(_Options);
        _Tab->resize(800, 600);
        _Tab->show();
        WebPageDownloads::setSaveFileAsker([this](QWidget*, const QString& name) {
            _Asked << name;
            return _Answer.isNull() ? QString() : _Answer + "/" + name;
        });
    }
    ~BrowserDownloadTest() override
    {
        WebPageDownloads::setSaveFileAsker({});
        delete _Tab;
        _Service->clearFailures();
    }

    static QString page(const char* path) { return QString("https://127.0.0.1:%1%2").arg(_Service->port()).arg(path); }

    QWebView* view(int index) const { return _Page.browserTabWidget->widget(index)->findChild<QWebView*>(); }
    DownloadFileProgressOverlay* overlay(int index) const
    {
        return _Page.browserTabWidget->widget(index)->findChild<DownloadFileProgressOverlay*>();
    }

    // Opens the address in the current page and waits until an offered file is done with: saved,
    // refused or broken off.
    void offer(const char* path)
    {
        const int asked = _Asked.size();
        _Page.urlLineEdit->setText(page(path));
        _Page.browserGoToolButton->click();
        // The service's request comes first, then the offer (or none), then the transfer's end.
        QElapsedTimer waited;
        waited.start();
        qint64 requested = -1;
        while (waited.elapsed() < 15000) {
            QTest::qWait(50);
            if (_Asked.size() != asked && overlay(0)->isHidden())
                break;
            if (requested < 0 && !_Service->requests().isEmpty())
                requested = waited.elapsed();
            if (requested >= 0 && _Asked.size() == asked && waited.elapsed() - requested > 1500)
                break;
        }
        QTest::qWait(200);
    }

    TempDir _Dir;
    TempDir _Downloads;
    QString _Answer = QString::fromStdString(_Downloads.path());
    QStringList _Asked;
    std::shared_ptr<ApplicationOptions> _Options = std::make_shared<ApplicationOptions>(_Dir.path() + "/settings.dat");
    test::InImagesFolder _Images;
    BrowserTab* _Tab = new BrowserTab();
    Ui::BrowserPage _Page;
    static std::unique_ptr<TestService> _Service;
};

std::unique_ptr<TestService> BrowserDownloadTest::_Service;

} // namespace

TEST_F(BrowserDownloadTest, AnOfferedFileIsSavedWholeUnderTheChosenName)
{
    struct Case
    {
        const char* path;
        const char* name;
        bool asked;
    };
    const Case cases[] = {
        {"/pliki/dane.csv", "dane.csv", true},
        {"/pliki/raport.xls", "raport.xls", true},    // a cookie, but a document
        {"/pliki/archiwum.zip", "archiwum.zip", false}, // a cookie and no document
        {"/pliki/RAPORT.PDF", "RAPORT.PDF", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        _Asked.clear();
        ASSERT_TRUE(_Service->clearRequests());
        offer(c.path);
        const QString saved = _Answer + "/" + c.name;
        if (c.asked) {
            EXPECT_EQ(QStringList({c.name}), _Asked);
            EXPECT_EQ(serviceFile(c.name), contentOf(saved));
        } else {
            EXPECT_TRUE(_Asked.isEmpty());
            EXPECT_FALSE(QFile::exists(saved));
        }
        EXPECT_TRUE(overlay(0)->isHidden());
    }
}

TEST_F(BrowserDownloadTest, ACancelledDialogWritesNothing)
{
    _Answer = QString();
    ASSERT_TRUE(_Service->clearRequests());
    offer("/pliki/dane.csv");
    EXPECT_EQ(QStringList({"dane.csv"}), _Asked);
    EXPECT_TRUE(QDir(QString::fromStdString(_Downloads.path())).entryList(QDir::Files).isEmpty());
}

TEST_F(BrowserDownloadTest, ABrokenTransferLeavesAnExistingFileAsItWas)
{
    const QString saved = _Answer + "/przerwany.pdf";
    {
        QFile old(saved);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("poprzednia wersja");
    }
    ASSERT_TRUE(_Service->clearRequests());
    ASSERT_TRUE(_Service->setFailure("/pliki/przerwany.pdf", TestService::Drop, 1));
    offer("/pliki/przerwany.pdf");
    EXPECT_EQ(QStringList({"przerwany.pdf"}), _Asked);
    EXPECT_EQ(QByteArray("poprzednia wersja"), contentOf(saved));
    EXPECT_EQ(QStringList({"przerwany.pdf"}), QDir(_Answer).entryList(QDir::Files));
}

TEST_F(BrowserDownloadTest, ProgressAndTheOverlayActOnThePageCurrentAtTheMoment)
{
    _Tab->createNewBrowserTab();
    _Page.browserTabWidget->setCurrentIndex(0);
    _Tab->showDownloadOverlay("raport.xls");
    EXPECT_FALSE(overlay(0)->isHidden());
    EXPECT_EQ(QString("raport.xls"), overlay(0)->fileNameLabel->text());
    // Laid over the bottom of the page, as wide as it was.
    EXPECT_EQ(QPoint(0, view(0)->height() - overlay(0)->height()), overlay(0)->pos());

    _Page.browserTabWidget->setCurrentIndex(1);
    overlay(0)->progressBar->setValue(10);
    overlay(1)->progressBar->setValue(10);
    _Tab->downloadProgress(512, 1024);
    EXPECT_EQ(10, overlay(0)->progressBar->value());
    EXPECT_EQ(50, overlay(1)->progressBar->value());
    _Tab->downloadProgress(5, -1);
    EXPECT_EQ(50, overlay(1)->progressBar->value());
}
