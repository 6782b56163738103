// The store page leaves the game only as a checked http(s) address, handed to the system's opener
// as one argument with no shell in between; without an opener (tests, scripts) it is only logged.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/services/UrlOpener.h"
#include "tests/support/EngineFixture.h"

using engine::services::isSafeWebAddress;
using engine::services::UrlOpener;

namespace {

using UrlOpenerTest = testsupport::EngineTest;

TEST(UrlOpenerCheck, AcceptsPlainWebAddressesOnly) {
    struct Case {
        const char* url;
        bool ok;
        const char* why;
    };
    const Case cases[] = {
        {"https://gaterush.example/store/gaterush", true, "the shipped setting"},
        {"http://gaterush.example", true, "a host alone"},
        {"https://store.gaterush.example:8443/app?id=gaterush&ref=menu#top", true, "port, query, fragment"},
        {"https://gaterush.example/a%20b", true, "an escape"},
        {"ftp://gaterush.example/", false, "another scheme"},
        {"file:///etc/passwd", false, "a local file"},
        {"javascript:alert(1)", false, "script"},
        {"HTTPS//gaterush.example", false, "no scheme separator"},
        {"https://", false, "no host"},
        {"https://-gaterush.example/", false, "a host starting with a dash"},
        {"https://gaterush..example/", false, "an empty label"},
        {"https://gaterush.example/$(reboot)", false, "shell substitution"},
        {"https://gaterush.example/`id`", false, "backquotes"},
        {"https://gaterush.example/a;b", false, "a command separator"},
        {"https://gaterush.example/a b", false, "a blank"},
        {"https://gaterush.example/\"x\"", false, "quotes"},
        {"https://gaterush.example/a\nb", false, "a line break"},
        {"https://gaterush.example/%zz", false, "a broken escape"},
        {"https://gaterush.example:99999999/", false, "a port too long"},
        {"https://user@evil.example/", false, "credentials before the host"},
        {"", false, "empty"},
    };
    for (const auto& c : cases) EXPECT_EQ(isSafeWebAddress(c.url), c.ok) << c.why << ": " << c.url;
    EXPECT_FALSE(isSafeWebAddress("https://gaterush.example/" + std::string(2100, 'a'))) << "too long";
}

TEST_F(UrlOpenerTest, WithoutAnOpenerTheAddressIsLoggedNotOpened) {
    EXPECT_TRUE(UrlOpener::open("https://gaterush.example/store/gaterush"));
    EXPECT_EQ(UrlOpener::lastRequest(), "https://gaterush.example/store/gaterush");
    EXPECT_EQ(UrlOpener::requestCount(), 1);
    EXPECT_TRUE(logged("not opened"));
    // a refused address is neither opened nor remembered, and the log does not repeat it
    int launched = 0;
    UrlOpener::setLauncher([&](const std::string&) { return ++launched, true; });
    EXPECT_FALSE(UrlOpener::open("https://gaterush.example/$(reboot)"));
    EXPECT_EQ(launched, 0);
    EXPECT_EQ(UrlOpener::requestCount(), 1);
    EXPECT_FALSE(logged("reboot"));
    EXPECT_TRUE(UrlOpener::open("https://gaterush.example/"));
    EXPECT_EQ(launched, 1);
}

// The real opener, with a stand-in xdg-open on the PATH that writes down what it was given.
TEST_F(UrlOpenerTest, TheSystemOpenerGetsTheAddressAsOneArgumentWithoutAShell) {
    char tmpl[] = "/tmp/gaterush-opener-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    {
        std::ofstream f(dir + "/xdg-open");
        f << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" << dir << "/got.tmp\"\nmv \"" << dir
          << "/got.tmp\" \"" << dir << "/got\"\n";
    }
    std::filesystem::permissions(dir + "/xdg-open", std::filesystem::perms::owner_all);
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
    UrlOpener::useSystemOpener();
    // "&" would end the command in a shell and run the rest in the background
    const std::string url = "https://gaterush.example/app?id=gaterush&touch=" + dir + "/ran";
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(UrlOpener::open(url));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << "opening must not wait";
    setenv("PATH", oldPath.c_str(), 1);
    for (int i = 0; i < 200 && !std::filesystem::exists(dir + "/got"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(dir + "/got");
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1|" + url);
    EXPECT_FALSE(std::filesystem::exists(dir + "/ran"));
    UrlOpener::ResetStatics();  // reaps the finished opener
    std::filesystem::remove_all(dir);
}

}  // namespace
