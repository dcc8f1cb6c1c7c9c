#pragma once
// Shared set-up of the network integration tests: an engine with the network pump, and helpers that
// make an account on the stand-in server.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/net/NetSystem.h"
#include "engine/net/WebRequest.h"
#include "tests/integration/support/DevServer.h"

namespace kyx::test {

struct NetHarness {
    NetHarness() { engine.AddSystem(&net); }
    ~NetHarness() { engine.RemoveSystem(&net); }

    // Sends the request and pumps until it has completed.
    bool Complete(const std::shared_ptr<WebRequest>& request, double wallSeconds = kHangSeconds) {
        request->Send();
        return PumpUntil(
            engine, net, [&] { return request->isDone(); }, wallSeconds);
    }
    // Registers the player and returns the session token of the answer ("" on failure).
    std::string Register(const DevServer& server, const std::string& name,
                         const std::string& password = "pw1234") {
        auto r =
            WebRequest::PostForm(server.apiBase() + "register",
                                 {{"name", ""}, {"username", name}, {"mail", ""}, {"password", password}});
        if (!Complete(r) || !r->succeeded()) return {};
        auto body = nlohmann::json::parse(r->text(), nullptr, false);
        return body.is_object() && body.contains("token") ? body["token"].get<std::string>() : std::string();
    }

    Engine engine;
    NetSystem net;
};

}  // namespace kyx::test
