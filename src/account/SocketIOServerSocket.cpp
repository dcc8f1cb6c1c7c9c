/*
 * Adapts the engine's SocketIO client to the ServerSocket interface, so callers hold only the
 * interface that the factory at the end returns; apart from the session token handed over on
 * opening, calls pass straight through.
 */
#include <nlohmann/json.hpp>

#include "engine/net/NetSystem.h"
#include "src/account/ServerSocket.h"

namespace kyx {

namespace {

class SocketIOServerSocket : public ServerSocket {
  public:
    SocketIOServerSocket(const std::string& url, SocketIOOptions options)
        : socket_(url, std::move(options)) {}

    // Reads the token afresh on each call, before the socket opens; with no NetSystem or an empty
    // token it opens without setting one.
    void Open() override {
        // The token arrives with the login answer, after the connection was built.
        if (NetSystem* net = NetSystem::Current(); net && !net->sessionToken().empty())
            socket_.SetAuthToken(net->sessionToken());
        socket_.Open();
    }
    void Close() override { socket_.Close(); }
    bool connected() const override { return socket_.connected(); }
    void On(const std::string& event, Handler handler) override {
        // The client's handlers take a second, integer argument that ServerSocket handlers lack,
        // so the wrapper drops it.
        socket_.On(event, [handler = std::move(handler)](const Json& args, int64_t) { handler(args); });
    }
    void OnError(ErrorHandler handler) override { socket_.OnError(std::move(handler)); }
    void Emit(const std::string& event, const Json& args) override { socket_.Emit(event, args); }

  private:
    SocketIO socket_;
};

}  // namespace

std::unique_ptr<ServerSocket> MakeSocketIOServerSocket(const std::string& url,
                                                       const ServerSocketOptions& options) {
    // Only these three settings are carried over; any other SocketIOOptions field keeps its
    // default.
    SocketIOOptions o;
    o.reconnection = options.reconnection;
    o.reconnectionAttempts = options.reconnectionAttempts;
    o.reconnectionDelay = options.reconnectionDelay;
    return std::make_unique<SocketIOServerSocket>(url, std::move(o));
}

}  // namespace kyx
