#pragma once
// A socket.io (protocol 5) client over engine.io (protocol 4) on a WebSocket, plain or TLS. The
// connection runs on its own network thread; every event, ack, connection event and error is
// delivered on the main thread by NetSystem's per-frame pump.
//
// Connection events (On): "connect", "disconnect" [reason], "reconnect_attempt" [n],
// "reconnecting" [n], "reconnect" [n], and the give-up "reconnect_failed". Errors go to OnError.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace kyx {

class NetSystem;

// Values and names as the socket.io client reports them.
enum class SocketIOErrorKind {
    UnknownTransport = 0,
    UnknownSid = 1,
    BadHandshakeMethod = 2,
    BadRequest = 3,
    Internal = 4,
    User = 5,
    Custom = 6
};
const char* SocketIOErrorKindName(SocketIOErrorKind kind);

struct SocketIOError {
    SocketIOErrorKind kind = SocketIOErrorKind::Internal;
    std::string message;
};

struct SocketIOOptions {
    bool reconnection = true;
    int reconnectionAttempts = 2;
    double reconnectionDelay = 1.0;     // seconds before the first attempt
    double reconnectionDelayMax = 5.0;  // the delay doubles per attempt up to this
    double connectTimeout = 20.0;       // seconds for TCP, TLS and WebSocket handshakes
    std::string nsp = "/";
    std::string authToken;           // sent as {"token": ...} in the namespace connect; when
                                     // empty, the NetSystem's session token at Open
    size_t maxFrameBytes = 1 << 20;  // larger incoming frames are dropped
    std::string caFile;              // extra trusted certificates (PEM); else the policy's
};

class SocketIO {
  public:
    using Json = nlohmann::ordered_json;
    // args is the event's JSON array of arguments; ackId >= 0 when the sender waits for an Ack.
    using Handler = std::function<void(const Json& args, int64_t ackId)>;
    using AckCallback = std::function<void(const Json& args)>;
    using ErrorHandler = std::function<void(const SocketIOError&)>;

    // url: http(s)/ws(s)://host[:port][/path], path "/socket.io/" when none is given.
    SocketIO(std::string url, SocketIOOptions options = {}, NetSystem* net = nullptr);
    ~SocketIO();
    SocketIO(const SocketIO&) = delete;
    SocketIO& operator=(const SocketIO&) = delete;

    // Nothing connects until Open. Open after Close starts a fresh connection.
    void Open();
    void Close();
    bool connected() const { return connected_; }

    // One handler per name; a later On replaces it.
    void On(const std::string& event, Handler handler);
    void Off(const std::string& event);
    void OnError(ErrorHandler handler) { errorHandler_ = std::move(handler); }

    // args: an array of arguments (or one non-array value). Emits wait until connected.
    void Emit(const std::string& event, const Json& args, AckCallback ack = {});
    void Emit(const std::string& event);
    void Ack(int64_t ackId, const Json& args);

    // Main thread: runs the handlers of everything that has arrived. Called by NetSystem.
    void Deliver();

    void SetAuthToken(std::string token);

    struct Impl;

  private:
    friend class NetSystem;
    void Dispatch(struct SocketArrival& arrival);

    void DetachNet();

    std::unique_ptr<Impl> impl_;
    NetSystem* net_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // a handler may destroy us
    std::map<std::string, Handler> handlers_;
    ErrorHandler errorHandler_;
    std::map<int64_t, AckCallback> acks_;
    int64_t nextAckId_ = 0;
    bool connected_ = false;
    std::string authToken_;  // main thread's copy of the explicit token
};

}  // namespace kyx
