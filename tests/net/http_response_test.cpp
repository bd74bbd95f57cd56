#include <gtest/gtest.h>

#include <string>

#include "net/http_client.h"
#include "net/http_response.h"

using engine::HeadParse;
using engine::ResponseHead;

namespace {

HeadParse Parse(const std::string& text, ResponseHead& head, size_t* used) {
    return engine::ParseResponseHead(text.data(), text.size(), head, used);
}

}  // namespace

TEST(HttpResponse, StatusLinesAndHeadersByLowerCaseNameWithBlanksTrimmed) {
    ResponseHead head;
    size_t used = 0;
    const std::string icy = "ICY 200 OK\r\nicy-name: Radio X \r\nIcy-BR:128\r\n\r\nAUDIO";
    ASSERT_EQ(Parse(icy, head, &used), HeadParse::kComplete);
    EXPECT_TRUE(head.icy);
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(icy.substr(used), "AUDIO");
    for (const auto& [name, value] : {std::pair{"icy-br", "128"}, {"icy-name", "Radio X"}}) {
        ASSERT_NE(engine::FindHeader(head, name), nullptr) << name;
        EXPECT_EQ(*engine::FindHeader(head, name), value);
    }
    EXPECT_EQ(engine::FindHeader(head, "server"), nullptr);
    ResponseHead http;
    ASSERT_EQ(Parse("HTTP/1.0 302 Found\nLocation: /x\n\n", http, &used), HeadParse::kComplete);  // bare line feeds
    EXPECT_FALSE(http.icy);
    EXPECT_EQ(http.status, 302);
}

TEST(HttpResponse, AHeadArrivingInPiecesIsIncompleteUntilItsEmptyLine) {
    const std::string text = "ICY 200 OK\r\nicy-metaint: 8192\r\n\r\n";
    for (size_t cut = 0; cut < text.size(); ++cut) {
        ResponseHead head;
        size_t used = 0;
        EXPECT_EQ(Parse(text.substr(0, cut), head, &used), HeadParse::kIncomplete) << cut;
    }
}

// (A head without end: the scripted server's /hugehead in stream_api_test.)
TEST(HttpResponse, GarbageAndTooManyLinesAreRefused) {
    ResponseHead head;
    size_t used = 0;
    std::string manyLines = "ICY 200 OK\r\n";
    for (size_t i = 0; i <= engine::kMaxHeaderLines; ++i) manyLines += "a: b\r\n";
    for (const std::string& text : {std::string("\x89PNG\r\n\r\n"), std::string("HTTP/2 200\r\n\r\n"),
                                    std::string("ICY 2x0 OK\r\n\r\n"), manyLines + "\r\n"})
        EXPECT_EQ(Parse(text, head, &used), HeadParse::kBad) << text.substr(0, 12);
}

TEST(HttpRequest, AsksForInBandTitlesAndSendsCredentials) {
    engine::Url url;
    ASSERT_TRUE(engine::ParseUrl("http://Aladdin:OpenSesame@h:81/a?b", url));
    const std::string request = engine::BuildRequest(url);
    EXPECT_EQ(request.rfind("GET /a?b HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(request.find("\r\nHost: h:81\r\n"), std::string::npos);
    EXPECT_NE(request.find("\r\nIcy-MetaData: 1\r\n"), std::string::npos);
    EXPECT_NE(request.find("\r\nAuthorization: Basic QWxhZGRpbjpPcGVuU2VzYW1l\r\n"), std::string::npos);
    EXPECT_EQ(request.substr(request.size() - 4), "\r\n\r\n");
}
