#pragma once
// The link's view of its socket.io connection: open, close, named handlers, the error event and
// emits. The client's connection is the engine's SocketIO; tests put a scripted socket in its place.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/net/SocketIO.h"

namespace kyx {

class ServerSocket {
  public:
    using Json = nlohmann::ordered_json;
    using Handler = std::function<void(const Json& args)>;
    using ErrorHandler = std::function<void(const SocketIOError&)>;

    virtual ~ServerSocket() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool connected() const = 0;
    virtual void On(const std::string& event, Handler handler) = 0;
    virtual void OnError(ErrorHandler handler) = 0;
    // args: the event's argument array; an empty array sends the event without arguments.
    virtual void Emit(const std::string& event, const Json& args) = 0;
};

struct ServerSocketOptions {
    bool reconnection = true;
    int reconnectionAttempts = 2;
    double reconnectionDelay = 1.0;
};

// The engine's socket.io client for url. The session token of the network layer is sent in the
// handshake of every connection it opens.
std::unique_ptr<ServerSocket> MakeSocketIOServerSocket(const std::string& url,
                                                       const ServerSocketOptions& options);

}  // namespace kyx
