#include <gtest/gtest.h>

#include "net/url.h"

using engine::Url;

TEST(Url, PartsDefaultsAndLiterals) {
    struct Case {
        const char *text, *scheme, *userInfo, *host;
        int port;
        const char *target, *hostHeader;
    } const cases[] = {
        {"http://user:secret@radio.example.org:8000/live.mp3?x=1#frag", "http", "user:secret", "radio.example.org", 8000,
         "/live.mp3?x=1", "radio.example.org:8000"},
        {"HTTP://Example.com", "http", "", "Example.com", 80, "/", "Example.com"},
        {"https://example.com?q", "https", "", "example.com", 443, "/?q", "example.com"},
        {"http://[::1]:9000/stream", "http", "", "::1", 9000, "/stream", "[::1]:9000"},
        {"http://[2001:db8::7]/", "http", "", "2001:db8::7", 80, "/", "[2001:db8::7]"},
    };
    for (const Case& c : cases) {
        Url url;
        ASSERT_TRUE(engine::ParseUrl(c.text, url)) << c.text;
        EXPECT_EQ(url.scheme, c.scheme) << c.text;
        EXPECT_EQ(url.userInfo, c.userInfo) << c.text;
        EXPECT_EQ(url.host, c.host) << c.text;
        EXPECT_EQ(url.port, c.port) << c.text;
        EXPECT_EQ(url.target, c.target) << c.text;
        EXPECT_EQ(engine::HostHeader(url), c.hostHeader) << c.text;
    }
    Url url;
    for (const char* bad : {"http://", "http://host:0/", "http://host:65536/", "http://host:12a/", "ftp://host/",
                            "http://[::1/", "http://[zz]/", "http://host/with space", "http://ho st/", "no scheme"})
        EXPECT_FALSE(engine::ParseUrl(bad, url)) << bad;
    for (const char* path : {"http://a/", "HTTPS://a/"}) EXPECT_TRUE(engine::IsNetworkUrl(path)) << path;
    for (const char* path : {"file://a/", "C:\\music\\http.mp3", "htt"}) EXPECT_FALSE(engine::IsNetworkUrl(path)) << path;
}

TEST(Url, RedirectLocationsResolveAgainstTheCurrentAddress) {
    Url base;
    ASSERT_TRUE(engine::ParseUrl("http://u:p@a.org:8000/dir/list.pls?x", base));
    struct Case {
        const char *location, *host;
        int port;
        const char* target;
    } const cases[] = {
        {"next.mp3", "a.org", 8000, "/dir/next.mp3"},  // (an absolute path: the scripted server's /redirect)
        {"//b.org/s", "b.org", 80, "/s"}, {"http://[::1]:1234/x ", "::1", 1234, "/x"},
    };
    for (const Case& c : cases) {
        Url out;
        ASSERT_TRUE(engine::ResolveLocation(base, c.location, out)) << c.location;
        EXPECT_EQ(out.host, c.host) << c.location;
        EXPECT_EQ(out.port, c.port) << c.location;
        EXPECT_EQ(out.target, c.target) << c.location;
        EXPECT_TRUE(out.userInfo.empty()) << c.location;
    }
    Url out;
    EXPECT_FALSE(engine::ResolveLocation(base, "", out));
}
