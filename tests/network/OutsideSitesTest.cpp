// The outside sites the program opens come from one table of settings: an option of its key
// replaces an address when it is an http(s) address of a plain host.

#include "network/ServiceSettings.h"
#include "utilities/ApplicationOptions.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Dazorez;

TEST(OutsideSitesTest, AnOptionReplacesTheAddressOnlyWhenItIsAWebAddress)
{
    struct Case
    {
        const char* option; // null: not set
        const char* address;
    };
    const char* const shop = "https://www.empik.com/ksiazki/biznes-ekonomia";
    const Case cases[] = {
        {nullptr, shop},
        {"https://127.0.0.1:8443/zewnetrzne/ksiegarnia", "https://127.0.0.1:8443/zewnetrzne/ksiegarnia"},
        {"http://ksiegarnia.example/start?kategoria=gielda", "http://ksiegarnia.example/start?kategoria=gielda"},
        {"", shop},
        {"javascript:alert(1)", shop},
        {"file:///etc/passwd", shop},
        {"https://user@ksiegarnia.example/", shop},
        {"https://ksiegarnia.example/a b", shop},
        {"ksiegarnia.example", shop},
    };
    Testing::TempDir folder;
    Testing::createSettingsFile(folder.path());
    ApplicationOptions options(folder.path() + "/data/settings.dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option ? c.option : "(not set)");
        if (c.option)
            options.set("site_book_shop", c.option);
        EXPECT_EQ(c.address, outsideSiteAddress(options, "site_book_shop"));
    }
    EXPECT_EQ("", outsideSiteAddress(options, "site_unknown"));
}

TEST(OutsideSitesTest, EveryKeyIsListedOnceWithAnHttpsAddress)
{
    std::set<std::string> keys;
    for (std::size_t i = 0; i < OutsideSiteCount; ++i) {
        const OutsideSite& site = OutsideSites[i];
        SCOPED_TRACE(site.key);
        EXPECT_TRUE(keys.insert(site.key).second);
        EXPECT_EQ(0u, std::string(site.address).rfind("https://", 0));
    }
    for (const char* key : {"site_book_shop", "site_news_agency", "site_broker_bossa", "site_gpw", "site_pb"})
        EXPECT_EQ(1u, keys.count(key)) << key;
}
