#include <gtest/gtest.h>

#include "net/url.h"

using engine::Url;

TEST(Url, HostPortPathAndUserInfoAreSeparated) {
    Url url;
    ASSERT_TRUE(engine::ParseUrl("http://user:secret@radio.example.org:8000/live.mp3?x=1#frag", url));
    EXPECT_EQ(url.scheme, "http");
    EXPECT_EQ(url.userInfo, "user:secret");
    EXPECT_EQ(url.host, "radio.example.org");
    EXPECT_EQ(url.port, 8000);
    EXPECT_EQ(url.target, "/live.mp3?x=1");
}

TEST(Url, DefaultsToPort80AndRootPath) {
    Url url;
    ASSERT_TRUE(engine::ParseUrl("HTTP://Example.com", url));
    EXPECT_EQ(url.scheme, "http");
    EXPECT_EQ(url.port, 80);
    EXPECT_EQ(url.target, "/");
    ASSERT_TRUE(engine::ParseUrl("https://example.com?q", url));
    EXPECT_EQ(url.port, 443);
    EXPECT_EQ(url.target, "/?q");
}

TEST(Url, Ipv4AndIpv6LiteralsKeepTheirPorts) {
    Url url;
    ASSERT_TRUE(engine::ParseUrl("http://127.0.0.1:8080/", url));
    EXPECT_EQ(url.host, "127.0.0.1");
    EXPECT_EQ(url.port, 8080);
    ASSERT_TRUE(engine::ParseUrl("http://[::1]:9000/stream", url));
    EXPECT_EQ(url.host, "::1");
    EXPECT_EQ(url.port, 9000);
    EXPECT_EQ(engine::HostHeader(url), "[::1]:9000");
    ASSERT_TRUE(engine::ParseUrl("http://[2001:db8::7]/", url));
    EXPECT_EQ(url.port, 80);
    EXPECT_EQ(engine::HostHeader(url), "[2001:db8::7]");
}

TEST(Url, MalformedAddressesAreRefused) {
    Url url;
    for (const char* bad : {"http://", "http://host:0/", "http://host:65536/", "http://host:12a/", "ftp://host/",
                            "http://[::1/", "http://[zz]/", "http://host/with space", "http://ho st/",
                            "no scheme"}) {
        EXPECT_FALSE(engine::ParseUrl(bad, url)) << bad;
    }
}

TEST(Url, OnlyHttpAndHttpsCountAsNetworkPaths) {
    EXPECT_TRUE(engine::IsNetworkUrl("http://a/"));
    EXPECT_TRUE(engine::IsNetworkUrl("HTTPS://a/"));
    EXPECT_FALSE(engine::IsNetworkUrl("file://a/"));
    EXPECT_FALSE(engine::IsNetworkUrl("C:\\music\\http.mp3"));
    EXPECT_FALSE(engine::IsNetworkUrl("htt"));
}

TEST(Url, RedirectLocationsResolveAgainstTheCurrentAddress) {
    Url base, out;
    ASSERT_TRUE(engine::ParseUrl("http://u:p@a.org:8000/dir/list.pls?x", base));
    ASSERT_TRUE(engine::ResolveLocation(base, "/other", out));
    EXPECT_EQ(out.host, "a.org");
    EXPECT_EQ(out.port, 8000);
    EXPECT_EQ(out.target, "/other");
    EXPECT_TRUE(out.userInfo.empty());
    ASSERT_TRUE(engine::ResolveLocation(base, "next.mp3", out));
    EXPECT_EQ(out.target, "/dir/next.mp3");
    ASSERT_TRUE(engine::ResolveLocation(base, "//b.org/s", out));
    EXPECT_EQ(out.host, "b.org");
    EXPECT_EQ(out.port, 80);
    ASSERT_TRUE(engine::ResolveLocation(base, "http://[::1]:1234/x ", out));
    EXPECT_EQ(out.host, "::1");
    EXPECT_EQ(out.target, "/x");
    EXPECT_FALSE(engine::ResolveLocation(base, "", out));
}
