#include "utilities/ProxySettings.h"

#include "utilities/ApplicationOptions.h"
#include "utilities/LogManager.h"

#include <gtest/gtest.h>

#include <QNetworkProxy>
#include <QTemporaryDir>

#include <stdexcept>

using namespace Dazorez;

namespace {

// A proxy no case installs, to tell "left unchanged" apart from every outcome.
QNetworkProxy sentinel()
{
    return QNetworkProxy(QNetworkProxy::Socks5Proxy, "sentinel.invalid", 1, "u", "p");
}

class ProxySettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_Dir.isValid());
        startOver();
    }
    // A store with nothing in it and the sentinel in force.
    void startOver()
    {
        _Options.reset(new ApplicationOptions(_Dir.filePath("settings.dat").toStdString()));
        QNetworkProxy::setApplicationProxy(sentinel());
    }
    void TearDown() override { QNetworkProxy::setApplicationProxy(QNetworkProxy()); }

    void set(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (const auto& kv : values)
            _Options->set(kv.first, kv.second);
    }

    QTemporaryDir _Dir;
    std::unique_ptr<ApplicationOptions> _Options;
};

TEST_F(ProxySettingsTest, WithoutUseProxyTheProxyInForceStays)
{
    set({{"proxy_server", "proxy.local"}, {"proxy_port", "3128"}});
    applyProxySettings(*_Options);
    EXPECT_EQ(QNetworkProxy::applicationProxy(), sentinel());
}

TEST_F(ProxySettingsTest, UseProxyOffMeansDirectConnectionsWhateverElseIsStored)
{
    set({{"use_proxy", "0"}, {"proxy_server", "proxy.local"}, {"proxy_port", "3128"},
         {"proxy_authorization", "1"}, {"proxy_user_name", "jan"}, {"proxy_user_password", "secret"}});
    applyProxySettings(*_Options);
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    EXPECT_EQ(proxy.type(), QNetworkProxy::NoProxy);
    EXPECT_TRUE(proxy.hostName().isEmpty());
    EXPECT_TRUE(proxy.user().isEmpty());
}

TEST_F(ProxySettingsTest, InstallsAnHttpProxyFromTheStoredOptions)
{
    const struct {
        std::initializer_list<std::pair<const char*, const char*>> options;
        const char* host;
        quint16 port;
        const char* user;
        const char* password;
    } cases[] = {
        {{{"use_proxy", "1"}}, "", 0, "", ""},
        {{{"use_proxy", "1"}, {"proxy_server", "proxy.local"}, {"proxy_port", "8080"}}, "proxy.local", 8080, "", ""},
        // The port keeps its low 16 bits, as an unsigned 16-bit number does.
        {{{"use_proxy", "1"}, {"proxy_server", "p"}, {"proxy_port", "70000"}}, "p", 4464, "", ""},
        {{{"use_proxy", "1"}, {"proxy_server", "p"}, {"proxy_port", "1"}, {"proxy_authorization", "0"},
          {"proxy_user_name", "jan"}, {"proxy_user_password", "secret"}}, "p", 1, "", ""},
        {{{"use_proxy", "1"}, {"proxy_server", "p"}, {"proxy_user_name", "jan"}, {"proxy_user_password", "secret"}},
         "p", 0, "", ""},
        {{{"use_proxy", "1"}, {"proxy_server", "p"}, {"proxy_authorization", "1"}, {"proxy_user_name", "jan"}},
         "p", 0, "jan", ""},
        {{{"use_proxy", "1"}, {"proxy_server", "p"}, {"proxy_authorization", "1"}, {"proxy_user_name", "jan"},
          {"proxy_user_password", "pa\"ss'; word"}}, "p", 0, "jan", "pa\"ss'; word"},
    };
    int index = 0;
    for (const auto& c : cases) {
        startOver();
        set(c.options);
        applyProxySettings(*_Options);
        const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
        EXPECT_EQ(proxy.type(), QNetworkProxy::HttpProxy) << index;
        EXPECT_EQ(proxy.hostName().toStdString(), c.host) << index;
        EXPECT_EQ(proxy.port(), c.port) << index;
        EXPECT_EQ(proxy.user().toStdString(), c.user) << index;
        EXPECT_EQ(proxy.password().toStdString(), c.password) << index;
        ++index;
    }
}

TEST_F(ProxySettingsTest, AnEmptyOrUnreadableOptionThrowsAndInstallsNothing)
{
    set({{"use_proxy", "1"}, {"proxy_server", ""}, {"proxy_port", "8080"}});
    try {
        applyProxySettings(*_Options);
        FAIL() << "nothing thrown";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Application option: \"proxy_server\" doesn't exist.");
    }
    EXPECT_EQ(QNetworkProxy::applicationProxy(), sentinel());

    set({{"use_proxy", "true"}});
    EXPECT_THROW(applyProxySettings(*_Options), std::runtime_error);
    EXPECT_EQ(QNetworkProxy::applicationProxy(), sentinel());

    set({{"use_proxy", "1"}, {"proxy_server", "p"}, {"proxy_port", "80a"}});
    EXPECT_THROW(applyProxySettings(*_Options), std::runtime_error);
    EXPECT_EQ(QNetworkProxy::applicationProxy(), sentinel());
}

} // namespace
