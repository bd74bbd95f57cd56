// HTTP pieces: addresses and redirect locations, the request, response heads and chunked bodies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/chunked.h"
#include "net/http_client.h"
#include "net/http_response.h"
#include "net/url.h"

using engine::HeadParse;
using engine::ResponseHead;
using engine::Url;

TEST(Url, PartsDefaultsAndLiterals) {
    const struct { const char *text, *scheme, *userInfo, *host; int port; const char *target, *hostHeader; } cases[] = {
        {"http://user:secret@radio.example.org:8000/live.mp3?x=1#frag", "http", "user:secret", "radio.example.org", 8000,
         "/live.mp3?x=1", "radio.example.org:8000"},
        {"HTTP://Example.com", "http", "", "Example.com", 80, "/", "Example.com"},
        {"https://example.com?q", "https", "", "example.com", 443, "/?q", "example.com"},
        {"http://[::1]:9000/stream", "http", "", "::1", 9000, "/stream", "[::1]:9000"},
        {"http://[2001:db8::7]/", "http", "", "2001:db8::7", 80, "/", "[2001:db8::7]"},
    };
    for (const auto& c : cases) {
        Url url;
        ASSERT_TRUE(engine::ParseUrl(c.text, url)) << c.text;
        EXPECT_EQ(std::tie(url.scheme, url.userInfo, url.host, url.port, url.target),
                  std::make_tuple(std::string(c.scheme), std::string(c.userInfo), std::string(c.host), c.port, std::string(c.target)));
        EXPECT_EQ(engine::HostHeader(url), c.hostHeader) << c.text;
    }
    Url url;
    for (const char* bad : {"http://", "http://host:0/", "http://host:65536/", "http://host:12a/", "ftp://host/",
                            "http://[::1/", "http://[zz]/", "http://host/with space", "http://ho st/", "no scheme"})
        EXPECT_FALSE(engine::ParseUrl(bad, url)) << bad;
    for (const char* path : {"http://a/", "HTTPS://a/"}) EXPECT_TRUE(engine::IsNetworkUrl(path)) << path;
    for (const char* path : {"file://a/", "C:\\music\\http.mp3", "htt"}) EXPECT_FALSE(engine::IsNetworkUrl(path)) << path;
}

TEST(Url, RedirectLocationsResolveAgainstTheCurrentAddressWithoutCredentials) {
    Url base;
    ASSERT_TRUE(engine::ParseUrl("http://u:p@a.org:8000/dir/list.pls?x", base));
    const struct { const char *location, *host; int port; const char* target; } cases[] = {
        {"next.mp3", "a.org", 8000, "/dir/next.mp3"},  // (an absolute path: the scripted server's /redirect)
        {"//b.org/s", "b.org", 80, "/s"}, {"http://[::1]:1234/x ", "::1", 1234, "/x"},
    };
    for (const auto& c : cases) {
        Url out;
        ASSERT_TRUE(engine::ResolveLocation(base, c.location, out)) << c.location;
        EXPECT_EQ(std::tie(out.host, out.port, out.target, out.userInfo),
                  std::make_tuple(std::string(c.host), c.port, std::string(c.target), std::string()));
    }
    Url out;
    EXPECT_FALSE(engine::ResolveLocation(base, "", out));
}

TEST(HttpRequest, AsksForInBandTitlesAndSendsCredentials) {
    Url url;
    ASSERT_TRUE(engine::ParseUrl("http://Aladdin:OpenSesame@h:81/a?b", url));
    const std::string request = engine::BuildRequest(url);
    EXPECT_EQ(request.rfind("GET /a?b HTTP/1.1\r\n", 0), 0u);
    for (const char* line : {"\r\nHost: h:81\r\n", "\r\nIcy-MetaData: 1\r\n", "\r\nAuthorization: Basic QWxhZGRpbjpPcGVuU2VzYW1l\r\n"})
        EXPECT_NE(request.find(line), std::string::npos) << line;
    EXPECT_EQ(request.substr(request.size() - 4), "\r\n\r\n");
}

// (A head without end: the scripted server's /hugehead in stream_api_test.)
TEST(HttpResponse, HeadersByLowerCaseNameTrimmedIncompleteUntilTheEmptyLineAndGarbageRefused) {
    const auto parse = [](const std::string& text, ResponseHead& head, size_t* used) {
        return engine::ParseResponseHead(text.data(), text.size(), head, used);
    };
    ResponseHead head;
    size_t used = 0;
    const std::string icy = "ICY 200 OK\r\nicy-name: Radio X \r\nIcy-BR:128\r\n\r\nAUDIO";
    ASSERT_EQ(parse(icy, head, &used), HeadParse::kComplete);
    EXPECT_TRUE(head.icy && head.status == 200);
    EXPECT_EQ(icy.substr(used), "AUDIO");
    for (const auto& [name, value] : {std::pair{"icy-br", "128"}, {"icy-name", "Radio X"}})
        EXPECT_TRUE(engine::FindHeader(head, name) && *engine::FindHeader(head, name) == value) << name;
    EXPECT_EQ(engine::FindHeader(head, "server"), nullptr);
    ResponseHead http;
    ASSERT_EQ(parse("HTTP/1.0 302 Found\nLocation: /x\n\n", http, &used), HeadParse::kComplete);  // bare line feeds
    EXPECT_TRUE(!http.icy && http.status == 302);
    for (size_t cut = 0; cut < icy.size() - 5; ++cut) {
        ResponseHead part;
        EXPECT_EQ(parse(icy.substr(0, cut), part, &used), HeadParse::kIncomplete) << cut;
    }
    std::string manyLines = "ICY 200 OK\r\n";
    for (size_t i = 0; i <= engine::kMaxHeaderLines; ++i) manyLines += "a: b\r\n";
    for (const std::string& text : {std::string("\x89PNG\r\n\r\n"), std::string("HTTP/2 200\r\n\r\n"),
                                    std::string("ICY 2x0 OK\r\n\r\n"), manyLines + "\r\n"})
        EXPECT_EQ(parse(text, head, &used), HeadParse::kBad) << text.substr(0, 12);
}

// Fed in pieces of `step` bytes: the payload, and "+end" once the last chunk came; or "BROKEN".
std::string Dechunk(const std::string& text, size_t step) {
    engine::ChunkedDecoder decoder;
    std::vector<uint8_t> out;
    for (size_t at = 0; at < text.size(); at += step)
        if (!decoder.Feed(reinterpret_cast<const uint8_t*>(text.data() + at), std::min(step, text.size() - at), out)) return "BROKEN";
    return std::string(out.begin(), out.end()) + (decoder.Finished() ? "+end" : "");
}

TEST(Chunked, ThePayloadWhateverThePiecesUpperCaseHexAndBareLineFeedsAndBrokenFramingReported) {
    const std::string text = "5\r\nhello\r\n1a;name=value\r\nabcdefghijklmnopqrstuvwxyz\r\n0\r\nTrailer: x\r\n\r\n";
    for (size_t step : {1u, 2u, 3u, 7u, 1000u}) EXPECT_EQ(Dechunk(text, step), "helloabcdefghijklmnopqrstuvwxyz+end") << step;
    EXPECT_EQ(Dechunk("A\n0123456789\n0\n\n", 4), "0123456789+end");
    for (const std::string& broken : std::vector<std::string>{"zz\r\nhello\r\n", "\r\n", "5\r\nhelloXX\r\n",
                                                              "fffffffffffffffffff\r\n",  // absurd chunk size
                                                              "5;" + std::string(10000, 'e') + "\r\nhello"})  // endless extension
        EXPECT_EQ(Dechunk(broken, 3), "BROKEN") << broken.substr(0, 20);
}
