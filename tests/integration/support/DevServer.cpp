/*
 * Runs the test server as a child node process and pumps engine frames while tests wait on it.
 * Start makes a certificate if TLS is on, spawns node with one end of a pipe as its stdout, and
 * blocks until a line there reports the port. Stop and Kill both end in Reap, which clears the
 * process id and the pipe but keeps the folder, database path, port and certificate, so a
 * following Start resumes the same server. PumpUntil is independent of that state: it alternates
 * one engine frame with a bounded wait on the network.
 */
#include "tests/integration/support/DevServer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/NetSystem.h"

namespace kyx {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsLeft(Clock::time_point deadline) {
    return std::chrono::duration<double>(deadline - Clock::now()).count();
}

// fork + exec so the child can be tied to our life: a test that crashes must not leave a server
// behind holding the test's output pipe open.
pid_t Spawn(const std::vector<std::string>& args, int stdoutFd, bool alsoStderr = false) {
    // The pointers borrow the strings in args, which outlive the exec. Building the array before
    // the fork leaves the child only a few system calls to make.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid != 0) return pid;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may die between fork and prctl, and then no death signal would ever come. A
    // changed parent id reveals that case.
    if (getppid() != parent) _exit(127);
    // dup2 gives a copy without close-on-exec, so stdout survives the exec while the original
    // descriptor closes.
    if (stdoutFd >= 0) dup2(stdoutFd, STDOUT_FILENO);
    if (stdoutFd >= 0 && alsoStderr) dup2(stdoutFd, STDERR_FILENO);
    execvp(argv[0], argv.data());
    _exit(127);
}

// Waits for a child's exit for at most `seconds`; true once it has been reaped.
bool WaitExit(pid_t pid, double seconds) {
    // A pidfd becomes readable when its process exits, which gives waitpid the time limit it
    // lacks.
    int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, static_cast<int>(seconds * 1000));
        close(fd);
    }
    int status = 0;
    // After the poll, WNOHANG returns 0 for a child still running, so the result is false. Without
    // a pidfd this blocks until the child exits, whatever the limit.
    return waitpid(pid, &status, fd >= 0 ? WNOHANG : 0) == pid;
}

std::string SourceDir() {
    if (const char* env = std::getenv("KYX_SOURCE_DIR")) return env;
    return KYX_SOURCE_DIR;
}

}  // namespace

DevServer::DevServer(DevServerOptions options) : options_(std::move(options)) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kyx-devserver-XXXXXX").string();
    // mkdtemp fills in the X characters in place. On failure dir_ stays empty, which Start reports
    // and the destructor skips.
    if (mkdtemp(pattern.data())) dir_ = pattern;
    dbFile_ = dir_ + "/server.db";
}

DevServer::~DevServer() {
    Stop();
    if (!dir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
}

std::string DevServer::origin() const {
    return std::string(options_.tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

std::string DevServer::apiBase() const {
    return origin() + "/apikyx/public/api/";
}

bool DevServer::Start() {
    if (running()) return true;
    if (dir_.empty()) {
        error_ = "no temporary folder";
        return false;
    }
    if (options_.tls && certFile_.empty()) {
        certFile_ = dir_ + "/cert.pem";
        keyFile_ = dir_ + "/key.pem";
        int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
        pid_t p = Spawn({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                         "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", keyFile_, "-out", certFile_,
                         "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
                        quiet, true);
        close(quiet);
        int status = 0;
        if (p < 0 || waitpid(p, &status, 0) != p || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            error_ = "openssl could not make a test certificate";
            return false;
        }
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error_ = "pipe failed";
        return false;
    }
    std::vector<std::string> args = {"node",
                                     SourceDir() + "/tools/devserver",
                                     "--port",
                                     std::to_string(port_),
                                     "--db",
                                     dbFile_,
                                     "--client-version",
                                     options_.clientVersion,
                                     "--quiet"};
    if (options_.testHooks) args.push_back("--test-hooks");
    if (options_.pastLessons) args.push_back("--past-lessons");
    if (!options_.contentDir.empty()) args.insert(args.end(), {"--content", options_.contentDir});
    if (options_.namedGuests) args.push_back("--named-guests");
    if (options_.injectBadMoveAfter > 0)
        args.insert(args.end(), {"--inject-bad-move", std::to_string(options_.injectBadMoveAfter)});
    if (options_.pingIntervalMs > 0) {
        // With an interval of 200 and a timeout of 0, both arguments are 200.
        const int timeout = options_.pingTimeoutMs > 0 ? options_.pingTimeoutMs : options_.pingIntervalMs;
        args.insert(args.end(), {"--ping-interval", std::to_string(options_.pingIntervalMs), "--ping-timeout",
                                 std::to_string(timeout)});
    }
    if (options_.tls) {
        args.insert(args.end(), {"--tls-cert", certFile_, "--tls-key", keyFile_});
    }
    pid_ = Spawn(args, fds[1]);
    // The parent must drop its write end, or read would never see end of file when the server dies
    // early.
    close(fds[1]);
    stdoutFd_ = fds[0];
    if (pid_ < 0) {
        error_ = "cannot start node";
        close(stdoutFd_);
        stdoutFd_ = -1;
        return false;
    }
    // The ready line: "devserver listening on port N". Node starts slowly on a busy machine; the
    // bound only ends a start that hangs.
    std::string line;
    auto deadline = Clock::now() + std::chrono::seconds(120);
    while (line.find('\n') == std::string::npos) {
        // Recomputed on each pass, so output arriving in pieces cannot stretch the total wait.
        double left = SecondsLeft(deadline);
        pollfd p{stdoutFd_, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left * 1000)) <= 0) {
            error_ = "the server did not report ready";
            Kill();
            return false;
        }
        char buf[256];
        ssize_t n = read(stdoutFd_, buf, sizeof buf);
        if (n <= 0) {
            error_ = "the server exited before it was ready (are its npm packages installed?)";
            Kill();
            return false;
        }
        line.append(buf, static_cast<size_t>(n));
    }
    auto at = line.find("port ");
    // The 5 skips "port ": from "port 4100" atoi reads 4100. Text without digits gives 0 and is
    // rejected below.
    int reported = at == std::string::npos ? 0 : std::atoi(line.c_str() + at + 5);
    if (reported <= 0) {
        error_ = "unexpected ready line: " + line;
        Kill();
        return false;
    }
    port_ = reported;
    return true;
}

void DevServer::Reap(int signal, double graceSeconds) {
    // This guard matters: kill with -1 would signal every process the user may signal.
    if (pid_ <= 0) return;
    kill(pid_, signal);
    if (!WaitExit(pid_, graceSeconds)) {
        kill(pid_, SIGKILL);
        WaitExit(pid_, 5);
    }
    pid_ = -1;
    if (stdoutFd_ >= 0) close(stdoutFd_);
    stdoutFd_ = -1;
}

void DevServer::Stop() {
    Reap(SIGTERM, 5);
}
void DevServer::Kill() {
    Reap(SIGKILL, 5);
}

bool PumpUntil(Engine& engine, NetSystem& net, const std::function<bool()>& done, double wallSeconds,
               double longestWait) {
    auto deadline = Clock::now() +
                    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wallSeconds));
    for (;;) {
        engine.RunFrames(1);
        // Tested after the frame and before the deadline, so at least one frame runs and a
        // condition met in the last one still counts.
        if (done()) return true;
        double left = SecondsLeft(deadline);
        if (left <= 0) return false;
        net.WaitForActivity(std::min(left, longestWait));
    }
}

}  // namespace kyx
