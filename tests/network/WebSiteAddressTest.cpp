// Addresses of the program's web pages are made only over https from a plain host name.

#include "network/ServiceSettings.h"
#include "utilities/ApplicationOptions.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace Dazorez;

namespace {

TEST(WebSiteAddressTest, HttpsFromAPlainHostOnly)
{
    struct Case {
        const char* host;
        const char* address;
    };
    const Case cases[] = {
        {"www.example.com", "https://www.example.com/instrukcja_obslugi"},
        {"127.0.0.1:8443", "https://127.0.0.1:8443/instrukcja_obslugi"},
        {"", ""},
        {"example.com/evil", ""},
        {"user@example.com", ""},
        {"http://example.com", ""},
        {"example.com:0", ""},
        {"example.com:70000", ""},
        {"example.com:", ""},
        {" example.com", ""},
        {".example.com", ""},
        {"example.com?x=1", ""},
    };
    Testing::TempDir folder;
    Testing::createSettingsFile(folder.path());
    ApplicationOptions options(folder.path() + "/data/settings.dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        options.set(WebHostKey, c.host);
        EXPECT_EQ(makerPageAddress(options, "/instrukcja_obslugi"), c.address);
    }
}

} // namespace
