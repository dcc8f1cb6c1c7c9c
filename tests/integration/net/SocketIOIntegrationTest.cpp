// The socket client against the real socket.io server of the stand-in server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/SocketIO.h"
#include "tests/integration/net/NetTestSupport.h"

namespace kyx::test {
namespace {

using Json = nlohmann::ordered_json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Records every connection event with its first argument, and every error.
struct Recorder {
    // The handlers capture this recorder by pointer, so it must stay at its address and still
    // exist whenever the socket delivers an event or an error. That is why the tests build it in
    // place next to the socket and never copy it.
    explicit Recorder(SocketIO& s) {
        for (const char* name : {"connect", "disconnect", "reconnect", "reconnecting", "reconnect_attempt",
                                 "reconnect_failed"}) {
            s.On(name, [this, name](const Json& args, int64_t) {
                std::string entry = name;
                // A string argument is added bare, because dump would put it in quotes; other
                // values are added as JSON. A disconnect with the reason "transport close" becomes
                // "disconnect transport close", and a first attempt with the number 1 becomes
                // "reconnect_attempt 1". An event without arguments is just its name.
                if (!args.empty())
                    entry += " " + (args[0].is_string() ? args[0].get<std::string>() : args[0].dump());
                events.push_back(entry);
            });
        }
        s.OnError([this](const SocketIOError& e) { errors.push_back(e); });
    }
    // Compares whole entries, so "connect" is not matched by "reconnect 1", and an event that came
    // with an argument is only found when the argument is given too.
    bool Saw(const std::string& entry) const {
        return std::find(events.begin(), events.end(), entry) != events.end();
    }
    std::vector<std::string> events;
    std::vector<SocketIOError> errors;
};

// One server and one registered account serve the whole suite, since starting a process for each
// test would be slow. The harness is a plain member, so each test still gets its own engine and
// network system and leaves no session token or policy behind for the next.
class SocketIOIntegration : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        server_ = new DevServer();
        // FAIL returns from this function at once, so after a failed start the token stays empty
        // and SetUp stops the tests with a clear message.
        if (!server_->Start()) FAIL() << server_->error();
        // This harness only carries the registration; the token is copied out and outlives it.
        NetHarness h;
        token_ = h.Register(*server_, "Ann");
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override { ASSERT_FALSE(token_.empty()) << "registration failed"; }

    SocketIOOptions Options() const {
        SocketIOOptions o;
        o.authToken = token_;
        // A short delay keeps any test that does reconnect from waiting long.
        o.reconnectionDelay = 0.05;
        return o;
    }
    // Returns false when the default deadline passes before the condition holds, so an answer that
    // never comes turns into a failed check instead of a hang.
    bool Until(const std::function<bool()>& done) { return PumpUntil(h_.engine, h_.net, done); }

    static DevServer* server_;
    static std::string token_;
    NetHarness h_;
};
DevServer* SocketIOIntegration::server_ = nullptr;
std::string SocketIOIntegration::token_;

// An emit made before Open has to wait in the socket and go out after the connection is up. The
// key order is checked by comparing dumped text: ordered_json keeps keys as inserted, while the
// plain nlohmann json type would sort them and hide a reordering.
TEST_F(SocketIOIntegration, EmitsQueuedBeforeConnectingArriveWithTheirKeyOrder) {
    SocketIO socket(server_->socketUrl(), Options());
    Recorder rec(socket);
    std::vector<std::string> echoes;
    socket.On("test echo", [&](const Json& args, int64_t) { echoes.push_back(args.dump()); });

    // Keys deliberately out of alphabetical order, nested, with unicode text.
    Json payload = Json::parse(R"({"zeta":1,"alpha":{"y":true,"b":[3,2,1]},"mid":"Ñandú"})");
    // The outer array is the argument list, so this event has three arguments: an object, a string
    // and a number.
    socket.Emit("test echo", Json::array({payload, "text", 7}));
    EXPECT_FALSE(socket.connected());
    socket.Open();

    ASSERT_TRUE(Until([&] { return !echoes.empty(); }));
    EXPECT_TRUE(socket.connected());
    // Exactly one entry: the link came up once, with no drop or retry before the echo.
    EXPECT_THAT(rec.events, ElementsAre("connect"));
    EXPECT_EQ(echoes[0], R"([{"zeta":1,"alpha":{"y":true,"b":[3,2,1]},"mid":"Ñandú"},"text",7])");
}

TEST_F(SocketIOIntegration, NothingConnectsWithoutOpen) {
    SocketIO socket(server_->socketUrl(), Options());
    Recorder rec(socket);
    bool answered = false;
    socket.Emit("test echo", Json::array({1}), [&](const Json&) { answered = true; });
    // The pump returns false at its deadline; nothing was sent meanwhile.
    EXPECT_FALSE(PumpUntil(
        h_.engine, h_.net, [&] { return answered || !rec.events.empty(); }, 0.3));
    // The emit above was held rather than discarded, so its ack arrives now without emitting
    // again.
    socket.Open();
    EXPECT_TRUE(Until([&] { return answered; }));
}

TEST_F(SocketIOIntegration, AcksInBothDirections) {
    // Both results start as null and arrive as argument arrays, so "not null" serves as the sign
    // that each round trip has finished.
    SocketIO socket(server_->socketUrl(), Options());
    socket.Open();
    Json ackArgs;
    // In the inner list each element is a pair that begins with a string, so nlohmann builds an
    // object from it, with b kept before a. The callback receives the arguments of the server's
    // ack.
    socket.Emit("test echo", Json::array({Json{{"b", 1}, {"a", 2}}, "x"}),
                [&](const Json& args) { ackArgs = args; });
    // The server asks; our handler answers through its ack id; the server reports the answer.
    int64_t askedId = -1;
    Json reported;
    socket.On("test question", [&](const Json& args, int64_t id) {
        askedId = id;
        socket.Ack(id, Json::array({"answer to", args[0]}));
    });
    socket.On("test answer", [&](const Json& args, int64_t) { reported = args; });
    // The path of the 42: the server gets "test ask" and sends "test question" with 42 and an ack
    // id, the handler above acks with "answer to" and 42, and the server sends those two back as
    // "test answer".
    socket.Emit("test ask", Json::array({42}));

    ASSERT_TRUE(Until([&] { return !ackArgs.is_null() && !reported.is_null(); }));
    EXPECT_EQ(ackArgs.dump(), R"([{"b":1,"a":2},"x"])");
    // The start value is -1, so this holds only if the handler ran and was given a real ack id.
    EXPECT_GE(askedId, 0);
    EXPECT_EQ(reported.dump(), R"(["answer to",42])");
}

TEST_F(SocketIOIntegration, PlayIsAnsweredWithTheExpectedClientVersion) {
    SocketIO socket(server_->socketUrl(), Options());
    Json answer;
    socket.On("play", [&](const Json& args, int64_t) { answer = args; });
    socket.Open();
    Json play;
    play["name"] = "Ann";
    play["avatar"] = "3";
    play["mmr"] = 1000;
    play["level"] = 1;
    play["experience"] = 0;
    socket.Emit("play", Json::array({play}));
    ASSERT_TRUE(Until([&] { return !answer.is_null(); }));
    ASSERT_EQ(answer.size(), 2u);
    // The second argument is compared as a string; a JSON number 60 would not be equal to it.
    EXPECT_EQ(answer[1], "60");
}

TEST_F(SocketIOIntegration, AnUnknownTokenIsRefusedWithACustomError) {
    SocketIOOptions o = Options();
    // A token that no registration handed out, in place of the suite's valid one.
    o.authToken = std::string(64, 'f');
    SocketIO socket(server_->socketUrl(), o);
    Recorder rec(socket);
    socket.Open();
    ASSERT_TRUE(Until([&] { return !rec.errors.empty(); }));
    // The refusal arrives as an error whose message is the server's own text, and the connect
    // event must not have fired before it.
    EXPECT_EQ(rec.errors[0].kind, SocketIOErrorKind::Custom);
    EXPECT_EQ(rec.errors[0].message, "unauthorized");
    EXPECT_FALSE(socket.connected());
    EXPECT_FALSE(rec.Saw("connect"));
}

TEST_F(SocketIOIntegration, AHandshakeRefusalReportsItsErrorKind) {
    SocketIOOptions o = Options();
    // Without this, later attempts could add their own events, and the check for an empty event
    // list below would no longer speak of the handshake alone.
    o.reconnection = false;
    // The query names a session the server does not hold, so the handshake itself is turned down
    // before any connection exists.
    SocketIO socket(server_->socketUrl() + "?sid=no-such-session", o);
    Recorder rec(socket);
    socket.Open();
    ASSERT_TRUE(Until([&] { return !rec.errors.empty(); }));
    EXPECT_EQ(rec.errors[0].kind, SocketIOErrorKind::UnknownSid);
    EXPECT_EQ(rec.errors[0].message, "Session ID unknown");
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(SocketIOIntegration, TheSessionTokenOfTheNetworkLayerIsUsedWhenNoneIsGiven) {
    h_.net.SetSessionToken(token_);
    // The options carry no token of their own, so the connection can only be accepted with the one
    // set on the network system just before.
    SocketIO socket(server_->socketUrl(), SocketIOOptions{});
    socket.Open();
    EXPECT_TRUE(Until([&] { return socket.connected(); }));
}

TEST_F(SocketIOIntegration, AnExceptionInAHandlerIsAUserErrorAndDeliveryGoesOn) {
    SocketIO socket(server_->socketUrl(), Options());
    Recorder rec(socket);
    std::vector<std::string> seen;
    socket.On("test echo", [&](const Json& args, int64_t) {
        seen.push_back(args[0].get<std::string>());
        // Thrown after the value is stored, so seen counts the failing delivery as well. Reaching
        // a size of two therefore proves that the second event was delivered after the exception.
        if (seen.size() == 1) throw std::runtime_error("handler broke");
    });
    socket.Open();
    socket.Emit("test echo", Json::array({"first"}));
    socket.Emit("test echo", Json::array({"second"}));
    ASSERT_TRUE(Until([&] { return seen.size() == 2; }));
    // Only the first delivery throws, so exactly one error is expected, carrying the text of the
    // exception.
    ASSERT_EQ(rec.errors.size(), 1u);
    EXPECT_EQ(rec.errors[0].kind, SocketIOErrorKind::User);
    EXPECT_EQ(rec.errors[0].message, "handler broke");
    EXPECT_TRUE(socket.connected());
}

TEST_F(SocketIOIntegration, MalformedAndOversizedFramesAreLoggedAndDropped) {
    SocketIOOptions o = Options();
    // The limit lies between the two answers requested below: the one for 10000 must exceed it and
    // the one for 100 must fit.
    o.maxFrameBytes = 4096;
    SocketIO socket(server_->socketUrl(), o);
    std::vector<std::string> logged;
    // Keeps only messages of the error level. The text comes as a view, so it is copied into the
    // list to be searched after the pump has ended.
    int sink = Debug::AddSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) logged.emplace_back(text);
    });
    int echoes = 0;
    int oversized = 0;
    socket.On("test echo", [&](const Json&, int64_t) { ++echoes; });
    socket.On("test oversized", [&](const Json&, int64_t) { ++oversized; });
    bool alive = false;
    socket.Open();
    socket.Emit("test malformed");
    socket.Emit("test oversized", Json::array({10000}));
    socket.Emit("test oversized", Json::array({100}));
    // Acks come back in order behind the bad frames: the connection survived them.
    socket.Emit("test echo", Json::array({"still here"}), [&](const Json&) { alive = true; });
    // Waiting for the ack and the small answer together makes sure that all the bad frames sent
    // ahead of them have been dealt with before the counts are checked.
    ASSERT_TRUE(Until([&] { return alive && oversized == 1; }));
    Debug::RemoveSink(sink);

    EXPECT_EQ(echoes, 0) << "the broken event must not reach its handler";
    EXPECT_EQ(oversized, 1) << "only the small one arrives";
    EXPECT_TRUE(socket.connected());
    // Looks for a part of a line, since the logged messages may hold more than the words checked
    // here.
    auto contains = [&](const std::string& part) {
        return std::any_of(logged.begin(), logged.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(contains("malformed packet")) << ::testing::PrintToString(logged);
    EXPECT_TRUE(contains("malformed frame")) << ::testing::PrintToString(logged);
    EXPECT_TRUE(contains("larger than 4096")) << ::testing::PrintToString(logged);
}

// Both deliberate ways to end a connection are run side by side, and the reason in the disconnect
// entry tells them apart. Neither may start the reconnection that a lost link would, even though
// the options leave it on.
TEST_F(SocketIOIntegration, ClientAndServerDisconnectsDoNotReconnect) {
    SocketIO mine(server_->socketUrl(), Options());
    SocketIO theirs(server_->socketUrl(), Options());
    Recorder a(mine), b(theirs);
    mine.Open();
    theirs.Open();
    ASSERT_TRUE(Until([&] { return mine.connected() && theirs.connected(); }));
    mine.Close();
    // Asks the server to end this connection from its side.
    theirs.Emit("test disconnect");
    ASSERT_TRUE(Until([&] {
        return a.Saw("disconnect io client disconnect") && b.Saw("disconnect io server disconnect");
    }));
    // A fresh Open after Close connects again.
    mine.Open();
    ASSERT_TRUE(Until([&] { return mine.connected(); }));
    EXPECT_FALSE(a.Saw("reconnect_attempt 1"));
    EXPECT_FALSE(b.Saw("reconnect_attempt 1"));
}

// Each of these runs its own server.
TEST(SocketIOPing, ThePingsOfAFastServerAreAnswered) {
    // Pings every 40 ms, but a late pong is still a pong: with a timeout as short as the interval,
    // a busy machine that held either process back for 80 ms dropped the connection and its ack.
    DevServerOptions so;
    so.pingIntervalMs = 40;
    so.pingTimeoutMs = 60000;
    DevServer server(so);
    ASSERT_TRUE(server.Start()) << server.error();
    NetHarness h;
    SocketIOOptions o;
    o.authToken = h.Register(server, "Pia");
    SocketIO socket(server.socketUrl(), o);
    Recorder rec(socket);
    socket.Open();
    // The server acks once it has had five pongs; a client that did not answer gets no ack.
    bool fivePongs = false;
    socket.Emit("test heartbeats", Json::array({5}), [&](const Json&) { fivePongs = true; });
    ASSERT_TRUE(PumpUntil(h.engine, h.net, [&] { return fivePongs; }));
    // A connection dropped for missing pongs would have added a disconnect entry here.
    EXPECT_THAT(rec.events, ElementsAre("connect"));
}

TEST(SocketIOReconnection, AServerRestartDrivesTheAttemptsAndTheReconnect) {
    DevServer server;
    ASSERT_TRUE(server.Start()) << server.error();
    NetHarness h;
    SocketIOOptions o;
    o.authToken = h.Register(server, "Bea");
    // The link keeps trying until the server is back: a busy machine may take seconds to start it.
    o.reconnectionAttempts = 1000;
    // The wait between attempts may grow, but the low cap keeps the client from sleeping long
    // after the server is back.
    o.reconnectionDelay = 0.05;
    o.reconnectionDelayMax = 0.4;
    SocketIO socket(server.socketUrl(), o);
    Recorder rec(socket);
    socket.Open();
    ASSERT_TRUE(PumpUntil(h.engine, h.net, [&] { return socket.connected(); }));

    server.Kill();
    // The server is restarted only after the first attempt is on record, so the event list below
    // holds at least one full attempt. The socket keeps its address and token, so the restarted
    // server must accept both.
    ASSERT_TRUE(PumpUntil(h.engine, h.net, [&] { return rec.Saw("reconnect_attempt 1"); }));
    EXPECT_FALSE(socket.connected());
    ASSERT_TRUE(server.Start()) << server.error();
    ASSERT_TRUE(PumpUntil(h.engine, h.net, [&] {
        // The first connection already left a "connect" entry, so the last entry decides. The
        // prefix test includes the space, which rules out "reconnect_attempt 1" and "reconnecting
        // 1" and matches only "reconnect 1" and the like.
        return rec.Saw("connect") && socket.connected() && rec.events.back().rfind("reconnect ", 0) == 0;
    }));

    // connect, disconnect, then per attempt reconnect_attempt n + reconnecting n, then connect + reconnect n.
    ASSERT_GE(rec.events.size(), 6u);
    EXPECT_EQ(rec.events[0], "connect");
    EXPECT_EQ(rec.events[1], "disconnect transport close");
    size_t attempts = 0;
    // Walks the pairs between the first two and the last two entries. With two attempts there are
    // 8 entries: i is 2 and 4, then 6 + 2 is not below 8 and the loop ends with attempts at 2.
    for (size_t i = 2; i + 2 < rec.events.size(); i += 2) {
        ++attempts;
        EXPECT_EQ(rec.events[i], "reconnect_attempt " + std::to_string(attempts));
        EXPECT_EQ(rec.events[i + 1], "reconnecting " + std::to_string(attempts));
    }
    EXPECT_EQ(rec.events[rec.events.size() - 2], "connect");
    // The number given on success is that of the attempt that got through, which is the last one
    // counted.
    EXPECT_EQ(rec.events.back(), "reconnect " + std::to_string(attempts));
    EXPECT_TRUE(rec.errors.empty()) << "failed attempts are not error events";

    bool echoed = false;
    // The same socket object must carry traffic again, not merely report that it is connected.
    socket.Emit("test echo", Json::array({1}), [&](const Json&) { echoed = true; });
    EXPECT_TRUE(PumpUntil(h.engine, h.net, [&] { return echoed; }));
}

TEST(SocketIOReconnection, GivesUpAfterTheConfiguredAttempts) {
    DevServer server;
    ASSERT_TRUE(server.Start()) << server.error();
    NetHarness h;
    SocketIOOptions o;
    o.authToken = h.Register(server, "Cid");
    // The server stays down after the kill, so both attempts must fail and the third outcome is
    // reconnect_failed.
    o.reconnectionAttempts = 2;
    o.reconnectionDelay = 0.02;
    SocketIO socket(server.socketUrl(), o);
    Recorder rec(socket);
    socket.Open();
    ASSERT_TRUE(PumpUntil(h.engine, h.net, [&] { return socket.connected(); }));
    server.Kill();
    ASSERT_TRUE(PumpUntil(h.engine, h.net, [&] { return rec.Saw("reconnect_failed"); }));
    // The full list is compared, so a third attempt or a missing step would fail as well.
    EXPECT_THAT(rec.events,
                ElementsAre("connect", "disconnect transport close", "reconnect_attempt 1", "reconnecting 1",
                            "reconnect_attempt 2", "reconnecting 2", "reconnect_failed"));
    EXPECT_FALSE(socket.connected());
}

TEST(SocketIOTls, ConnectsOverWssOnlyToATrustedCertificate) {
    DevServerOptions so;
    so.tls = true;
    DevServer server(so);
    ASSERT_TRUE(server.Start()) << server.error();
    NetHarness h;
    // Registration goes over the TLS server too, so the network system must trust its certificate
    // for that one request.
    h.net.SetPolicy({false, server.certificateFile()});
    SocketIOOptions o;
    o.authToken = h.Register(server, "Dee");
    ASSERT_FALSE(o.authToken.empty());
    o.reconnection = false;
    // Back to the default policy, so the first socket below finds no trust left over from the
    // registration.
    h.net.SetPolicy({});

    SocketIO refused(server.socketUrl(), o);
    Recorder bad(refused);
    refused.Open();
    ASSERT_TRUE(PumpUntil(h.engine, h.net, [&] { return !bad.errors.empty(); }));
    // The failed certificate check surfaces as an internal error with the TLS library's wording,
    // and no connect event comes first.
    EXPECT_EQ(bad.errors[0].kind, SocketIOErrorKind::Internal);
    EXPECT_THAT(bad.errors[0].message, HasSubstr("certificate verify failed"));
    EXPECT_FALSE(bad.Saw("connect"));

    // The policy is still the default one here, so the certificate named in the socket's own
    // options is enough to be accepted.
    o.caFile = server.certificateFile();
    SocketIO trusted(server.socketUrl(), o);
    bool echoed = false;
    trusted.Open();
    trusted.Emit("test echo", Json::array({"over tls"}),
                 [&](const Json& args) { echoed = args[0] == "over tls"; });
    EXPECT_TRUE(PumpUntil(h.engine, h.net, [&] { return echoed; }));
}

}  // namespace
}  // namespace kyx::test
