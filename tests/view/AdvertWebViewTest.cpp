// The advert strips of the settings and clean-up dialogs load the maker's page over the program's
// TLS settings, against our test service: its certificate is trusted only through the CA file the
// settings name, never by the system.

#include "network/ServiceSettings.h"
#include "utilities/ApplicationOptions.h"
#include "view/AdvertismentWebWidget.h"
#include "view/SecureWebAccess.h"
#include "view/dialogs/CleanUpDatabaseDialog.h"
#include "view/dialogs/SettingsDialog.h"

#include "support/OptionsFolder.h"
#include "support/TestService.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWebPage>

#include <memory>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

class AdvertWebViewTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        _Service = std::make_unique<TestService>();
        ASSERT_TRUE(_Service->start()) << _Service->errorString().toStdString();
    }
    static void TearDownTestSuite() { _Service.reset(); }

    void SetUp() override
    {
        openOptionsInTemporaryFolder();
        ASSERT_TRUE(_Service && _Service->isRunning());
    }

    static std::unique_ptr<TestService> _Service;
};

std::unique_ptr<TestService> AdvertWebViewTest::_Service;

// Whether the dialog's advert loaded when shown, with that CA file named in the settings.
template <class Dialog>
bool advertLoads(const std::string& caFile, const std::string& address)
{
    const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
    options->set(ServiceSettings::CaFileKey, caFile);
    options->set("dialog_ad_url", address);
    Dialog dialog(nullptr);
    EXPECT_NE(nullptr, qobject_cast<SecureWebAccess*>(dialog.advertisementsWebView->page()->networkAccessManager()));
    QSignalSpy finished(dialog.advertisementsWebView, &QWebView::loadFinished);
    dialog.show();
    EXPECT_TRUE(finished.count() > 0 || finished.wait(20000));
    const bool loaded = !finished.isEmpty() && finished.first().first().toBool();
    dialog.hide();
    return loaded;
}

TEST_F(AdvertWebViewTest, TheAdvertsTrustTheConfiguredCaAndRefuseAnUntrustedCertificate)
{
    const std::string address = "https://127.0.0.1:" + std::to_string(_Service->port()) + "/dazorez/advert.html";
    const std::string ca = _Service->caCertificatePath().toStdString();
    EXPECT_FALSE(advertLoads<SettingsDialog>(std::string(), address));
    EXPECT_TRUE(advertLoads<SettingsDialog>(ca, address));
    EXPECT_FALSE(advertLoads<CleanUpDatabaseDialog>(std::string(), address));
    EXPECT_TRUE(advertLoads<CleanUpDatabaseDialog>(ca, address));
}

} // namespace
