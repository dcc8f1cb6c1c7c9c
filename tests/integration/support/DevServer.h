#pragma once
// Test equipment: the stand-in server (tools/devserver) as a child process on 127.0.0.1, with a
// fresh database in its own temporary folder, and a wall-clock-bounded frame pump for tests that
// wait on real sockets.
#include <functional>
#include <string>
#include <sys/types.h>

namespace kyx {

class Engine;
class NetSystem;

struct DevServerOptions {
    std::string clientVersion = "60";
    bool tls = false;          // serve https/wss with a fresh self-signed certificate for 127.0.0.1
    bool testHooks = true;     // the test-only endpoints and events
    int pingIntervalMs = 0;    // 0: the server's default
    int pingTimeoutMs = 0;     // 0: the ping interval
    std::string contentDir;    // served under /content/ when set
    bool namedGuests = false;  // guests keep their generated name (no name choice), as ./play runs it
    // With the test hooks: one unreadable move after that many moves of a computer match.
    int injectBadMoveAfter = 0;
    bool pastLessons = true;  // new accounts start past the lessons with the starter deck
};

class DevServer {
  public:
    explicit DevServer(DevServerOptions options = {});
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Starts the server and waits for its ready line. The first start picks a free port; later
    // starts reuse that port and the same database.
    bool Start();
    void Stop();  // SIGTERM: the server closes its sockets on purpose
    void Kill();  // SIGKILL: as if the machine went away
    bool running() const { return pid_ > 0; }

    int port() const { return port_; }
    std::string origin() const;   // http(s)://127.0.0.1:PORT
    std::string apiBase() const;  // origin + "/apikyx/public/api/"
    std::string socketUrl() const { return origin() + "/socket.io/"; }
    std::string contentUrl() const { return origin() + "/content/"; }
    const std::string& certificateFile() const { return certFile_; }
    const std::string& databaseFile() const { return dbFile_; }
    const std::string& error() const { return error_; }

  private:
    void Reap(int signal, double graceSeconds);

    DevServerOptions options_;
    std::string dir_;
    std::string dbFile_;
    std::string certFile_;
    std::string keyFile_;
    std::string error_;
    pid_t pid_ = -1;
    int stdoutFd_ = -1;
    int port_ = 0;
};

// Runs engine frames until done() holds or wallSeconds of real time pass. Between frames it blocks
// on the network layer's arrival notification, up to longestWait, instead of sleeping. Flows that
// also wait on the virtual clock (the main-menu loader, the login watchdog) want one frame's
// length (kFrameWait): shorter, the client's clock outruns the server's, and its own timeouts
// fire before a busy server could have answered. The default bound only ends a wait that hangs:
// a busy machine may take many seconds for what takes milliseconds alone.
inline constexpr double kFrameWait = 1.0 / 60;
inline constexpr double kHangSeconds = 120;
bool PumpUntil(Engine& engine, NetSystem& net, const std::function<bool()>& done,
               double wallSeconds = kHangSeconds, double longestWait = 0.5);

}  // namespace kyx
