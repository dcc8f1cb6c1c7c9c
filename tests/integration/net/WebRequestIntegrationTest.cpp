// Web requests against the stand-in server's test endpoints.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/Object.h"
#include "engine/net/Url.h"
#include "tests/integration/net/NetTestSupport.h"

namespace kyx::test {
namespace {

using ::testing::HasSubstr;

// The server is shared by the suite, but each test has its own harness, so a policy or session
// token set in one test does not reach the next.
class WebRequestIntegration : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        server_ = new DevServer();
        if (!server_->Start()) FAIL() << server_->error();
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    // The echo endpoint's answer as JSON.
    nlohmann::json Echo(const std::shared_ptr<WebRequest>& r) {
        // These are EXPECT checks because ASSERT needs a function that returns void. The parse
        // runs with exceptions off, so a body that is not JSON gives a discarded value, which the
        // object check reports together with the text.
        EXPECT_TRUE(h_.Complete(r));
        EXPECT_TRUE(r->succeeded()) << r->error();
        auto j = nlohmann::json::parse(r->text(), nullptr, false);
        EXPECT_TRUE(j.is_object()) << r->text();
        return j;
    }
    std::string Test(const std::string& path) const { return server_->apiBase() + "test/" + path; }

    static DevServer* server_;
    NetHarness h_;
};
DevServer* WebRequestIntegration::server_ = nullptr;

TEST_F(WebRequestIntegration, EachMethodReachesTheServerAsSent) {
    // One row per request: the last three fields are what the echo endpoint must report back, with
    // empty strings for requests that carry no body.
    struct Case {
        const char* name;
        std::shared_ptr<WebRequest> request;
        const char* method;
        const char* contentType;
        const char* body;
    };
    const std::string echo = Test("echo/x");
    // In the form row the fields must not be sorted. "a b&c=d" becomes a%20b%26c%3Dd so its & and
    // = cannot be taken for separators, Ñ becomes its two UTF-8 bytes %C3%91, and the empty field
    // is still sent as "empty=".
    Case cases[] = {
        {"get", WebRequest::Get(echo), "GET", "", ""},
        {"form fields keep their order and are encoded",
         WebRequest::PostForm(echo, {{"zeta", "1"}, {"alpha", "a b&c=d"}, {"mid", "Ñ"}, {"empty", ""}}),
         "POST", "application/x-www-form-urlencoded", "zeta=1&alpha=a%20b%26c%3Dd&mid=%C3%91&empty="},
        {"post with data in the path", WebRequest::Post(echo), "POST", "", ""},
        {"delete", WebRequest::Delete(echo), "DELETE", "", ""},
        {"json", WebRequest::PostJson(echo, R"({"b":1,"a":[2]})"), "POST", "application/json",
         R"({"b":1,"a":[2]})"},
        {"raw body", WebRequest::PostRaw(echo, "line1\nline2", "text/plain"), "POST", "text/plain",
         "line1\nline2"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto j = Echo(c.request);
        EXPECT_EQ(j["method"], c.method);
        EXPECT_EQ(j["contentType"], c.contentType);
        EXPECT_EQ(j["body"], c.body);
        EXPECT_EQ(c.request->responseCode(), 200);
        EXPECT_TRUE(j["user"].is_null()) << "no token set, none sent";
    }
}

TEST_F(WebRequestIntegration, APathSegmentIsPercentEncodedWhole) {
    // Holds the characters that would otherwise split or end a path: a slash, a question mark, a
    // hash and a percent sign, plus a space and a letter outside ASCII.
    const std::string name = "a b/c?d#e%f.ü";
    auto j = Echo(WebRequest::Delete(Test("echo/gamedeck/") + PercentEncodePathSegment(name)));
    // The raw path shows the encoding on the wire: the slash is %2F, the percent sign %25 and ü
    // the two bytes %C3%BC, while the dot stays as it is.
    EXPECT_EQ(j["rawPath"], "/apikyx/public/api/test/echo/gamedeck/a%20b%2Fc%3Fd%23e%25f.%C3%BC");
    // Two segments, "gamedeck" and the name: the encoded slash did not cut the name in two, and
    // decoding gives back the original.
    ASSERT_EQ(j["segments"].size(), 2u);
    EXPECT_EQ(j["segments"][1], name);
}

TEST_F(WebRequestIntegration, TheSessionTokenIsSentOnceSet) {
    std::string token = h_.Register(*server_, "Eve");
    ASSERT_FALSE(token.empty());
    h_.net.SetSessionToken(token);
    EXPECT_EQ(Echo(WebRequest::Get(Test("echo/me")))["user"], "Eve");
    // An empty token ends the session on the client side, so the next request is anonymous again.
    h_.net.SetSessionToken("");
    EXPECT_TRUE(Echo(WebRequest::Get(Test("echo/me")))["user"].is_null());
}

TEST_F(WebRequestIntegration, HttpErrorsKeepTheirStatusAndBody) {
    for (auto [path, code] : {std::pair{"status/500", 500}, std::pair{"no/such/endpoint", 404}}) {
        auto r = WebRequest::Get(Test(path));
        // Complete only says that the request has ended. An HTTP error ends it normally, so
        // success is checked separately.
        ASSERT_TRUE(h_.Complete(r));
        EXPECT_FALSE(r->succeeded());
        EXPECT_EQ(r->responseCode(), code);
        EXPECT_EQ(r->error(), "HTTP " + std::to_string(code));
    }
    auto r = WebRequest::Get(Test("status/500"));
    ASSERT_TRUE(h_.Complete(r));
    // The body of an error answer stays readable, so a caller can show what the server said.
    EXPECT_EQ(r->text(), "status 500");
}

TEST_F(WebRequestIntegration, ARefusedConnectionIsATransportError) {
    // A port that was free a moment ago; nothing listens on it.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in addr is still zero, which lets the system pick a free one; getsockname then
    // reads back which it was.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    auto r = WebRequest::Get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x");
    ASSERT_TRUE(h_.Complete(r));
    EXPECT_FALSE(r->succeeded());
    // No HTTP answer was received, so the code is 0. That tells a transport error from an HTTP
    // error, which keeps its status.
    EXPECT_EQ(r->responseCode(), 0);
    EXPECT_THAT(r->error(), HasSubstr("Couldn't connect"));
}

// A server that never answers and an answer that unpacks far beyond its size on the wire both
// end the request with an error instead of holding it or the memory.
TEST_F(WebRequestIntegration, TimeOutsAndTheDecodedSizeCapEndARequest) {
    // Starts from the current policy and changes two limits, so its other settings stay in force.
    NetPolicy policy = h_.net.policy();
    policy.totalTimeoutSeconds = 0.5;
    // 1 shifted left by 20 is 1048576, the number that the error message below must name.
    policy.maxAnswerBytes = 1u << 20;
    h_.net.SetPolicy(policy);
    const std::string hostile = server_->apiBase() + "test-hostile/";

    auto stalled = WebRequest::Get(hostile + "stall/x");
    ASSERT_TRUE(h_.Complete(stalled));
    EXPECT_FALSE(stalled->succeeded());
    EXPECT_THAT(stalled->error(), HasSubstr("Timeout"));

    auto bomb = WebRequest::Get(hostile + "gzip/x");  // 24 kB on the wire, 24 MB unpacked
    bomb->SetTimeoutSeconds(kHangSeconds);            // the server packs it first, slowly when busy
    ASSERT_TRUE(h_.Complete(bomb));
    EXPECT_FALSE(bomb->succeeded());
    EXPECT_EQ(bomb->error(), "answer larger than 1048576 bytes");
    // Nothing of the cut-off answer is handed out, so a caller cannot mistake a part for the
    // whole.
    EXPECT_TRUE(bomb->text().empty());

    // A request's own limit holds over the policy's.
    auto echo = WebRequest::Get(Test("echo/x"));
    // The echo's JSON is longer than 10 bytes but far below the policy's limit, so only the
    // request's own limit can stop it.
    echo->SetMaxBodyBytes(10);
    echo->SetTimeoutSeconds(kHangSeconds);  // not the stall's half second: a busy server answers late
    ASSERT_TRUE(h_.Complete(echo));
    EXPECT_EQ(echo->error(), "answer larger than 10 bytes");
}

TEST_F(WebRequestIntegration, AnImageIsDecodedIntoPixels) {
    auto r = WebRequest::GetImage(Test("image.png"));
    ASSERT_TRUE(h_.Complete(r));
    ASSERT_TRUE(r->succeeded()) << r->error();
    ASSERT_NE(r->image(), nullptr);
    EXPECT_EQ(r->image()->width, 2);
    EXPECT_EQ(r->image()->height, 1);
    // Four bytes per pixel in the order red, green, blue, alpha: an opaque red pixel, then a blue
    // one with alpha 128.
    EXPECT_EQ(r->image()->rgba, (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));

    // The download itself works here; it is the failed decoding that turns the request into a
    // failure without an image.
    auto bad = WebRequest::GetImage(Test("not-an-image"));
    ASSERT_TRUE(h_.Complete(bad));
    EXPECT_FALSE(bad->succeeded());
    EXPECT_EQ(bad->image(), nullptr);
    EXPECT_THAT(bad->error(), HasSubstr("not a picture"));
}

// A sequence awaits the request and handles the answer once.
struct Loader : Component {
    std::string url;
    std::vector<std::string> answers;
    // Suspends at co_await until the request has ended, then stores one entry, for success and
    // failure alike. The local pointer keeps the request alive while the sequence waits.
    Sequence Load() {
        auto r = WebRequest::Get(url);
        co_await r->Send();
        answers.push_back(r->succeeded() ? r->text() : "failed: " + r->error());
    }
    void Start() override { StartSequence(Load()); }
};

TEST_F(WebRequestIntegration, ASequenceAwaitsTheAnswer) {
    auto* loader = GameObject::Create("loader")->AddComponent<Loader>();
    // Load reads the address when it runs, so it has to be set before the pump lets the component
    // start.
    loader->url = Test("status/200");
    ASSERT_TRUE(PumpUntil(h_.engine, h_.net, [&] { return !loader->answers.empty(); }));
    // A few more frames give a sequence resumed twice the chance to add a second entry, which the
    // comparison with a single one would catch.
    h_.engine.RunFrames(3);
    EXPECT_EQ(loader->answers, std::vector<std::string>{"status 200"});
}

TEST(WebRequestTls, ASelfSignedCertificateIsRefusedUnlessTrusted) {
    DevServerOptions so;
    so.tls = true;
    DevServer server(so);
    ASSERT_TRUE(server.Start()) << server.error();
    NetHarness h;
    // Sent under the default policy, which does not know the server's own certificate.
    auto refused = WebRequest::Get(server.apiBase() + "test/status/200");
    ASSERT_TRUE(h.Complete(refused));
    EXPECT_FALSE(refused->succeeded());
    EXPECT_EQ(refused->responseCode(), 0);
    EXPECT_THAT(refused->error(), HasSubstr("certificate"));

    // The same server is accepted once its certificate is named in the policy, so the refusal
    // above was about trust alone. A new request is made, as the first has already ended.
    h.net.SetPolicy({false, server.certificateFile()});
    auto trusted = WebRequest::Get(server.apiBase() + "test/status/200");
    ASSERT_TRUE(h.Complete(trusted));
    EXPECT_TRUE(trusted->succeeded()) << trusted->error();
}

}  // namespace
}  // namespace kyx::test
