/*
 * Runs a local server for benchmarks and sends it requests, pumping its own engine and net system
 * until each answer arrives. The constructor starts the server, registers an account and keeps the
 * token that Get and Post send along; ok_ turns true only after all of that has worked. Seed, Get,
 * Post and the registration share Send, which records the text of a failure.
 */
#include "bench/support/BenchServer.h"

#include <nlohmann/json.hpp>

#include "engine/net/WebRequest.h"

namespace kyx {

BenchServer::BenchServer() {
    engine_.AddSystem(&net_);
    if (!server.Start()) {
        failure_ = server.error();
        return;
    }
    auto reg =
        WebRequest::PostForm(server.apiBase() + "register",
                             {{"name", ""}, {"username", "Bench"}, {"mail", ""}, {"password", "pw1234"}});
    if (!Send(*reg, "registering")) return;
    // The registration answers {"result": ..., "token": ...}.
    auto answer = nlohmann::json::parse(reg->text(), nullptr, false);
    // Parsing runs without exceptions: malformed JSON gives a discarded value, which is_object()
    // turns down here.
    if (!answer.is_object() || !answer.contains("token") || !answer["token"].is_string()) {
        failure_ = "the registration answer holds no token";
        return;
    }
    token_ = answer["token"].get<std::string>();
    ok_ = true;
}

BenchServer::~BenchServer() {
    engine_.RemoveSystem(&net_);
}

// Blocks until the request is done or the pump gives up; both a timeout and an unsuccessful answer
// return false.
bool BenchServer::Send(WebRequest& request, const std::string& what) {
    request.Send();
    if (PumpUntil(
            engine_, net_, [&] { return request.isDone(); }, 30, 0) &&
        request.succeeded())
        return true;
    failure_ =
        what + ": " + std::to_string(request.responseCode()) + " " + request.error() + " " + request.text();
    return false;
}

bool BenchServer::Seed(const std::string& path, const std::string& json) {
    auto seed = WebRequest::PostRaw(server.apiBase() + path, json, "application/json");
    return Send(*seed, path);
}

// An empty result can also be a successful answer without a body. A success leaves failure_ as it
// was, so its text may belong to an earlier request.
std::string BenchServer::Get(const std::string& path) {
    auto request = WebRequest::Get(server.apiBase() + path);
    request->SetHeader("Authorization", "Bearer " + token_);
    return Send(*request, path) ? request->text() : std::string();
}

std::string BenchServer::Post(const std::string& path, const std::string& body) {
    auto request = WebRequest::PostRaw(server.apiBase() + path, body, "application/x-www-form-urlencoded");
    request->SetHeader("Authorization", "Bearer " + token_);
    return Send(*request, path) ? request->text() : std::string();
}

}  // namespace kyx
