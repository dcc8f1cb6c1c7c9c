// A warm start of the client, as a process: the intro already seen, the bundles in the cache;
// from the program's start to the login screen against the stand-in server.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "tests/integration/support/DevServer.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void BM_WarmStartToLogin(benchmark::State& state) {
    fs::path folder = fs::temp_directory_path() / ("kyx-warm-start-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    kyx::DevServerOptions options;
    options.contentDir = KYX_CONTENT_DIR;
    kyx::DevServer server(options);
    if (!server.Start()) {
        state.SkipWithError("the stand-in server did not start");
        return;
    }
    // The run ends as soon as the login scene is in (game time is virtual when headless).
    auto run = [&](double seconds) {
        std::string cmd = "KYX_CONFIG_DIR='" + (folder / "config").string() + "' '" +
                          std::string(KYX_CLIENT) + "' --headless --data-dir '" + (folder / "data").string() +
                          "' --socket-url '" + server.socketUrl() + "' --rest-url '" + server.apiBase() +
                          "' --content-url '" + server.contentUrl() + "' --run-for " +
                          std::to_string(seconds) + " --log '" + (folder / "run.log").string() +
                          "' > /dev/null 2>&1";
        return std::system(cmd.c_str()) == 0;
    };
    if (!run(9)) {  // the first start: bundles downloaded, intro played to its end
        state.SkipWithError("the first start failed");
        return;
    }
    for (auto _ : state) {
        if (!run(0.2) || Read(folder / "run.log").find("Loading scene Login") == std::string::npos) {
            state.SkipWithError("the warm start did not reach the login");
            break;
        }
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_WarmStartToLogin)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
