// What the network layer refuses before anything leaves the machine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/net/NetSystem.h"
#include "engine/net/SocketIO.h"
#include "engine/net/WebRequest.h"

namespace kyx {
namespace {

using ::testing::HasSubstr;

TEST(NetPolicy, PlainHttpToARemoteHostFailsAtOnce) {
    Engine engine;
    // Declared after the engine and so destroyed before it, which is why it is taken out of the
    // loop at the end.
    NetSystem net;
    engine.AddSystem(&net);
    auto r = WebRequest::Get("http://example.test/api/");
    r->Send();
    // No frame has run since Send, so the refusal comes from within the call, and the request
    // never counts as active.
    EXPECT_TRUE(r->isDone());
    EXPECT_FALSE(r->succeeded());
    EXPECT_THAT(r->error(), HasSubstr("only allowed to a loopback address"));
    EXPECT_EQ(net.activeRequests(), 0u);

    auto notHttp = WebRequest::Get("file:///etc/passwd");
    notHttp->Send();
    EXPECT_TRUE(notHttp->isDone());
    EXPECT_FALSE(notHttp->succeeded());
    engine.RemoveSystem(&net);
}

TEST(NetPolicy, ARequestWithoutANetworkSystemFails) {
    // No Engine or NetSystem exists here. The address uses https, so the scheme is not what makes
    // it fail.
    auto r = WebRequest::Get("https://example.test/");
    r->Send();
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), "no network system");
}

TEST(NetPolicy, PlainWebSocketToARemoteHostIsAnError) {
    Engine engine;
    NetSystem net;
    engine.AddSystem(&net);
    // Uses net by pointer and is declared after it, so it is destroyed first.
    SocketIO socket("ws://example.test:3000/socket.io/", {}, &net);
    std::vector<SocketIOError> errors;
    socket.OnError([&](const SocketIOError& e) { errors.push_back(e); });
    socket.Open();
    // The error is expected once this frame has run, and exactly once; the assertion below also
    // guards the access to errors[0].
    engine.RunFrames(1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].kind, SocketIOErrorKind::Internal);
    EXPECT_THAT(errors[0].message, HasSubstr("only allowed to a loopback address"));
    EXPECT_FALSE(socket.connected());
    engine.RemoveSystem(&net);
}

// Both the number and the name of each kind are fixed. The numbers run from 0 in the order of this
// table, so a kind inserted in the middle would shift the later ones and fail here.
TEST(SocketIOErrorKind, NamesMatchTheClientsValues) {
    const std::pair<SocketIOErrorKind, const char*> kinds[] = {
        {SocketIOErrorKind::UnknownTransport, "UnknownTransport"},
        {SocketIOErrorKind::UnknownSid, "UnknownSid"},
        {SocketIOErrorKind::BadHandshakeMethod, "BadHandshakeMethod"},
        {SocketIOErrorKind::BadRequest, "BadRequest"},
        {SocketIOErrorKind::Internal, "Internal"},
        {SocketIOErrorKind::User, "User"},
        {SocketIOErrorKind::Custom, "Custom"}};
    int value = 0;
    for (auto [kind, name] : kinds) {
        EXPECT_EQ(static_cast<int>(kind), value++);
        EXPECT_STREQ(SocketIOErrorKindName(kind), name);
    }
}

}  // namespace
}  // namespace kyx
