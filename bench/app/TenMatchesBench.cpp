// The client's resident memory over ten computer matches in one process: the automated test mode
// plays them back to back against the stand-in server, headless or in a real window (a display
// must be set), and the resident size is read at the menu before the first match and back at the
// menu after the first, the second and the tenth match.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/integration/support/DevServer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int CountOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The sum of the process's status fields named, in megabytes; 0 once it has gone.
double StatusMegabytes(pid_t pid, std::initializer_list<const char*> fields) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    double kb = 0;
    while (std::getline(status, line))
        for (const char* field : fields)
            if (line.rfind(field, 0) == 0) kb += std::atof(line.c_str() + std::strlen(field));
    return kb / 1024.0;
}

// VmRSS of the process in megabytes, 0 once it has gone.
double ResidentMegabytes(pid_t pid) {
    return StatusMegabytes(pid, {"VmRSS:"});
}

// What the process itself holds, resident or swapped out: the resident size also counts the pages
// of mapped libraries, which a busy machine takes back and gives again.
double AnonymousMegabytes(pid_t pid) {
    return StatusMegabytes(pid, {"RssAnon:", "VmSwap:"});
}

// state.range(0): 0 headless, 1 a real window on $DISPLAY.
void BM_TenMatchesResident(benchmark::State& state) {
    const bool window = state.range(0) == 1;
    if (window && !std::getenv("DISPLAY")) {
        state.SkipWithError("the real-window run needs DISPLAY");
        return;
    }
    fs::path folder = fs::temp_directory_path() / ("kyx-ten-matches-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    kyx::DevServerOptions options;
    options.contentDir = KYX_CONTENT_DIR;
    options.namedGuests = true;
    kyx::DevServer server(options);
    if (!server.Start()) {
        state.SkipWithError("the stand-in server did not start");
        return;
    }
    const fs::path log = folder / "run.log";
    const std::string cmd =
        "KYX_CONFIG_DIR='" + (folder / "config").string() + "' exec '" + std::string(KYX_CLIENT) + "' " +
        (window ? "--window-size 1280x720" : "--headless") + " --test-mode --loop --data-dir '" +
        (folder / "data").string() + "' --socket-url '" + server.socketUrl() + "' --rest-url '" +
        server.apiBase() + "' --content-url '" + server.contentUrl() + "' --log '" + log.string() +
        "' > /dev/null 2>&1";
    for (auto _ : state) {
        const char* argv[] = {"/bin/sh", "-c", cmd.c_str(), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            state.SkipWithError("the client did not start");
            break;
        }
        // After each match the figures are read back at the menu, where the finished match's scene
        // has gone: one poll after the menu's load began, well inside the second the test mode
        // waits there. The resident size as the second and the tenth match end is kept beside them.
        double menu = 0, first = 0, second = 0, last = 0, anonMenu = 0, anonSecond = 0, anonLast = 0;
        double endSecond = 0, endLast = 0;
        int ended = 0, backAtMenu = 0, menuLoads = 0;
        bool readNextPoll = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(window ? 60 : 20);
        while (backAtMenu < 10 && std::chrono::steady_clock::now() < deadline && ResidentMegabytes(pid) > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const std::string text = Read(log);
            // The menu is up and the first match about to be asked for.
            if (menu == 0 && text.find("Test mode: computer match 1") != std::string::npos) {
                menu = ResidentMegabytes(pid);
                anonMenu = AnonymousMegabytes(pid);
            }
            if (readNextPoll) {
                readNextPoll = false;
                ++backAtMenu;
                const double resident = ResidentMegabytes(pid), anonymous = AnonymousMegabytes(pid);
                if (backAtMenu == 1) first = resident;
                if (backAtMenu == 2) second = resident, anonSecond = anonymous;
                last = resident;
                anonLast = anonymous;
            }
            const int endedNow = CountOf(text, "Test mode: match ended (");
            if (endedNow != ended) {
                ended = endedNow;
                if (ended == 2) endSecond = ResidentMegabytes(pid);
                if (ended == 10) endLast = ResidentMegabytes(pid);
            }
            const int loadsNow = CountOf(text, "Loading scene MainMenu");
            if (loadsNow != menuLoads && ended > backAtMenu) readNextPoll = true;
            menuLoads = loadsNow;
        }
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        state.counters["matches"] = ended;
        state.counters["rss_at_menu_MB"] = menu;
        state.counters["rss_after_first_MB"] = first;
        state.counters["rss_after_last_MB"] = last;
        state.counters["growth_second_to_last_MB"] = last - second;
        state.counters["anon_at_menu_MB"] = anonMenu;
        state.counters["anon_growth_second_to_last_MB"] = anonLast - anonSecond;
        state.counters["growth_second_to_last_at_match_end_MB"] = endLast - endSecond;
        if (ended < 10) state.SkipWithError("fewer than ten matches ended");
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_TenMatchesResident)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
