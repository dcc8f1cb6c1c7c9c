// Socket codec throughput and an event's round trip through the stand-in server on loopback.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/NetSystem.h"
#include "engine/net/SocketIO.h"
#include "engine/net/SocketIOCodec.h"
#include "engine/net/WebRequest.h"
#include "tests/integration/support/DevServer.h"

namespace kyx {
namespace {

using Json = nlohmann::ordered_json;

// Frames as the match server sends them: a move string, a small object, a few numbers.
const std::vector<std::string>& SmallFrames() {
    static const std::vector<std::string> frames = {
        R"(42["Opponent sent action","Ann/3/12/4/0/1"])",
        R"(42["joined room",{"name":"Bea","avatar":"3","mmr":1012,"cards":"01-1-001/01-1-002","faction":"razorcorp"},"room-17"])",
        R"(42["remainingBankTime",41,37])",
        R"(42["set other player status","Cid","InMatch"])",
    };
    return frames;
}

void BM_SocketIODecode(benchmark::State& state) {
    const auto& frames = SmallFrames();
    size_t i = 0;
    int64_t bytes = 0;
    for (auto _ : state) {
        const std::string& f = frames[i++ % frames.size()];
        auto engine = DecodeEnginePacket(f);
        auto packet = DecodeSocketPacket(engine->payload);
        benchmark::DoNotOptimize(packet);
        bytes += static_cast<int64_t>(f.size());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_SocketIODecode);

void BM_SocketIOEncode(benchmark::State& state) {
    Json profile = Json::parse(R"({"name":"Ann","avatar":"3","mmr":1000,"level":2,"experience":50})");
    Json args = Json::array({profile});
    for (auto _ : state) benchmark::DoNotOptimize(EncodeEventFrame("/", "play", args));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SocketIOEncode);

// One emit with an ack through the real server and back, pumped as the engine's frames would be.
void BM_SocketIORoundTrip(benchmark::State& state) {
    DevServer server;
    if (!server.Start()) {
        state.SkipWithError(server.error().c_str());
        return;
    }
    Engine engine;
    NetSystem net;
    engine.AddSystem(&net);
    auto reg =
        WebRequest::PostForm(server.apiBase() + "register",
                             {{"name", ""}, {"username", "Bench"}, {"mail", ""}, {"password", "pw1234"}});
    reg->Send();
    PumpUntil(engine, net, [&] { return reg->isDone(); });
    SocketIOOptions o;
    o.authToken = Json::parse(reg->text(), nullptr, false).value("token", "");
    SocketIO socket(server.socketUrl(), o, &net);
    socket.Open();
    if (!PumpUntil(engine, net, [&] { return socket.connected(); })) {
        state.SkipWithError("no connection");
        return;
    }
    Json args = Json::array({"Ann/3/12/4/0/1"});
    for (auto _ : state) {
        bool back = false;
        socket.Emit("test echo", args, [&](const Json&) { back = true; });
        // Pump the network directly: the engine's frame loop adds nothing to the wire time.
        while (!back) {
            net.WaitForActivity(1.0);
            net.Pump();
        }
    }
    state.SetItemsProcessed(state.iterations());
    engine.RemoveSystem(&net);
}
BENCHMARK(BM_SocketIORoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace kyx
