/*
 * Runs a Socket.IO client over a WebSocket on a network thread of its own, with user handlers
 * called on the thread that pumps NetSystem. Open starts the Life coroutine, which calls Run once
 * per connection and waits between tries. Run turns incoming frames into SocketArrival items in a
 * locked inbox, and Deliver swaps that inbox out and dispatches it. In the other direction Emit,
 * Ack and Close post work to the io_context, so connection state stays on one thread and needs no
 * lock. A generation number, raised by Open and Close, tells a running coroutine that its session
 * is over.
 */
#include "engine/net/SocketIO.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <optional>
#include <thread>
#include <utility>  // boost 1.74 asio coroutines use std::exchange without it

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "engine/net/NetSystem.h"
#include "engine/net/SocketIOCodec.h"
#include "engine/net/Url.h"

namespace kyx {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Json = nlohmann::ordered_json;

const char* SocketIOErrorKindName(SocketIOErrorKind kind) {
    switch (kind) {
        case SocketIOErrorKind::UnknownTransport:
            return "UnknownTransport";
        case SocketIOErrorKind::UnknownSid:
            return "UnknownSid";
        case SocketIOErrorKind::BadHandshakeMethod:
            return "BadHandshakeMethod";
        case SocketIOErrorKind::BadRequest:
            return "BadRequest";
        case SocketIOErrorKind::Internal:
            return "Internal";
        case SocketIOErrorKind::User:
            return "User";
        case SocketIOErrorKind::Custom:
            return "Custom";
    }
    return "Internal";
}

// One item on its way from the network thread to Dispatch. The kind decides which fields count:
// Error uses error, Log uses level and name, Ack uses id and args. An id of -1 means the sender
// expects no ack.
struct SocketArrival {
    enum class Kind { Event, Ack, Connection, Error, Log };
    Kind kind = Kind::Log;
    std::string name;  // event or connection event name, or the log text
    Json args = Json::array();
    int64_t id = -1;
    SocketIOError error;
    LogLevel level = LogLevel::Info;
};

namespace {

using PlainWs = websocket::stream<beast::tcp_stream>;
using SecureWs = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

// Drops fractions of a millisecond and turns negative values into zero, so 1.5 becomes 1500 ms and
// -2 becomes 0 ms.
std::chrono::milliseconds Millis(double seconds) {
    return std::chrono::milliseconds(static_cast<int64_t>(std::max(0.0, seconds) * 1000.0));
}

// One WebSocket connection's state, shared by its reader, writer and ping watchdog.
struct ConnBase {
    virtual ~ConnBase() = default;
    virtual void Send(std::string frame) = 0;
    virtual void RequestClose() = 0;  // socket.io disconnect, then a WebSocket close
    virtual void Abort() = 0;         // drops the transport at once
    // Goes false in Abort and is not set again; a reconnect builds a new connection object
    // instead.
    bool alive = true;
    // True once the server has accepted the namespace. Until then SendOrQueue holds emits back in
    // the outbox.
    bool nsConnected = false;
};

}  // namespace

// State used by both threads. Posted handlers and coroutines reach it through a raw pointer, so it
// has to outlive the network thread; the SocketIO destructor sees to that by joining the thread
// first.
struct SocketIO::Impl {
    Url url;
    std::string target;
    SocketIOOptions opts;
    // Filled by the first Open for a secure URL, before the thread starts, and only read by
    // MakeStream after that.
    std::shared_ptr<asio::ssl::context> sslContext;

    std::optional<asio::io_context> ioc;
    // Keeps run() from returning while no connection or timer is pending, so that the thread is
    // still there for a later Open.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    std::thread thread;

    // Network thread only.
    bool open = false;
    // Life and Run carry the value they were started with and compare it through Closing. A plain
    // flag would not do: after a quick Close and Open, the old coroutine would take the new
    // session for its own.
    int generation = 0;
    std::deque<std::string> outbox;  // emits waiting for the namespace connect
    std::shared_ptr<ConnBase> current;
    std::optional<asio::steady_timer> delayTimer;

    // Shared with the main thread.
    std::mutex mutex;
    std::vector<SocketArrival> inbox;
    NetSystem* net = nullptr;

    // Notify is called with the mutex held on purpose. DetachNet takes the same mutex, so the
    // NetSystem cannot finish detaching and free its multi handle between the null check and the
    // call.
    void Push(SocketArrival a) {
        std::lock_guard lock(mutex);
        inbox.push_back(std::move(a));
        if (net) net->Notify();
    }
    void Connection(std::string name, Json args = Json::array()) {
        SocketArrival a;
        a.kind = SocketArrival::Kind::Connection;
        a.name = std::move(name);
        a.args = std::move(args);
        Push(std::move(a));
    }
    void Log(LogLevel level, std::string text) {
        SocketArrival a;
        a.kind = SocketArrival::Kind::Log;
        a.level = level;
        a.name = std::move(text);
        Push(std::move(a));
    }
    void Error(SocketIOErrorKind kind, std::string message) {
        SocketArrival a;
        a.kind = SocketArrival::Kind::Error;
        a.error = {kind, std::move(message)};
        Push(std::move(a));
    }

    // For the network thread. Frames kept here survive a lost connection and go out, in order, at
    // the next namespace connect; Close discards them.
    void SendOrQueue(std::string frame) {
        if (current && current->alive && current->nsConnected)
            current->Send(std::move(frame));
        else
            outbox.push_back(std::move(frame));
    }

    // What Life needs to know once a connection has ended. With both flags false and no error, the
    // connection simply dropped, and Life may try again.
    struct Outcome {
        bool connected = false;    // the namespace connect succeeded
        bool noReconnect = false;  // the server ended the session on purpose
        std::optional<SocketIOError> error;
    };

    asio::awaitable<void> Life(int gen);
    template <class WS>
    asio::awaitable<Outcome> Run(int gen, bool reconnecting, int attempt);
    template <class WS>
    asio::awaitable<WS> MakeStream();
    bool Closing(int gen) const { return gen != generation; }
    std::string ConnectFrame() const;
};

namespace {

template <class WS>
struct Conn : ConnBase {
    explicit Conn(WS&& s) : ws(std::move(s)), pingTimer(ws.get_executor()) {}
    WS ws;
    asio::steady_timer pingTimer;
    std::deque<std::string> queue;
    // True while a Writer coroutine is running. A WebSocket stream permits one write at a time, so
    // Kick starts no second Writer and the running one picks up newly queued frames.
    bool writing = false;
    bool closeRequested = false;
    bool pingTimedOut = false;
    std::chrono::milliseconds pingWindow{45000};

    void Send(std::string frame) override {
        queue.push_back(std::move(frame));
        Kick();
    }
    // Queues the disconnect behind frames already waiting, so those are sent first. In "41", 4 is
    // the engine.io message type and 1 the socket.io disconnect. Without a namespace connect there
    // is nothing to leave, and just the WebSocket close follows.
    void RequestClose() override {
        if (!alive) return;
        if (nsConnected) queue.push_back("41");
        closeRequested = true;
        Kick();
    }
    // Closing the socket makes pending reads and writes complete with an error, and cancelling the
    // timer wakes the Watchdog. Both then see alive as false and let go of their references. A
    // second call does nothing.
    void Abort() override {
        if (!alive) return;
        alive = false;
        pingTimer.cancel();
        beast::get_lowest_layer(ws).close();
    }
    void Kick() {
        if (writing || !alive) return;
        writing = true;
        // The coroutine gets a shared_ptr of its own, so the connection stays valid across a
        // suspended write even after Run has dropped its reference.
        asio::co_spawn(ws.get_executor(), Writer(std::static_pointer_cast<Conn>(shared_from_base())),
                       asio::detached);
    }
    std::shared_ptr<ConnBase> shared_from_base() { return self.lock(); }
    // Weak, because a strong pointer to itself would keep the connection from being freed. Run
    // sets it right after construction, and Kick depends on it.
    std::weak_ptr<ConnBase> self;

    static asio::awaitable<void> Writer(std::shared_ptr<Conn> c) {
        while (c->alive && !c->queue.empty()) {
            // Moved into a local that lives in the coroutine frame: async_write refers to these
            // bytes until it completes, while Send may change the queue in the meantime.
            std::string frame = std::move(c->queue.front());
            c->queue.pop_front();
            c->ws.text(true);
            beast::error_code ec;
            co_await c->ws.async_write(asio::buffer(frame), asio::redirect_error(asio::use_awaitable, ec));
            if (ec) {
                c->Abort();
                break;
            }
        }
        // Reached once the queue is empty, so the close follows the queued "41". The reader in Run
        // then sees the closed stream and ends its loop.
        if (c->alive && c->closeRequested) {
            beast::error_code ec;
            co_await c->ws.async_close(websocket::close_code::normal,
                                       asio::redirect_error(asio::use_awaitable, ec));
            if (ec) c->Abort();
        }
        c->writing = false;
    }

    // Restarts the wait for the server's next ping; a silent server is dropped.
    void ArmPing() { pingTimer.expires_after(pingWindow); }
    // Waits on a timer that pings push forward. Changing the expiry aborts the wait in progress,
    // which comes back as operation_aborted and loops to wait for the new time. If the time really
    // runs out, pingTimedOut is set before Abort so that Run can give the right reason.
    static asio::awaitable<void> Watchdog(std::shared_ptr<Conn> c) {
        while (c->alive) {
            beast::error_code ec;
            co_await c->pingTimer.async_wait(asio::redirect_error(asio::use_awaitable, ec));
            if (!c->alive) break;
            if (ec == asio::error::operation_aborted) continue;  // re-armed by a ping
            // A ping may move the expiry after the old wait has completed but before this
            // coroutine resumes. Checking the expiry again keeps such a connection open.
            if (c->pingTimer.expiry() <= asio::steady_timer::clock_type::now()) {
                c->pingTimedOut = true;
                c->Abort();
                break;
            }
        }
    }
};

// engine.io refuses an upgrade with a 400 whose body is its error message (or, from the HTTP
// handshake, a JSON object with "code" and "message").
SocketIOError HandshakeError(const websocket::response_type& res, const beast::error_code& ec) {
    // Any failure other than a refused upgrade, such as a timeout, has no engine.io answer to
    // read, so the transport's own message is reported.
    if (ec != websocket::error::upgrade_declined) return {SocketIOErrorKind::Internal, ec.message()};
    static const std::pair<const char*, SocketIOErrorKind> known[] = {
        {"Transport unknown", SocketIOErrorKind::UnknownTransport},
        {"Session ID unknown", SocketIOErrorKind::UnknownSid},
        {"Bad handshake method", SocketIOErrorKind::BadHandshakeMethod},
        {"Bad request", SocketIOErrorKind::BadRequest},
    };
    // Caps the text that goes into the error message, as a refusal may carry a whole HTML page.
    std::string message = res.body().substr(0, 200);
    SocketIOErrorKind kind = SocketIOErrorKind::BadRequest;
    std::string refused;
    auto body = ParseOutsideJson(res.body(), refused);
    if (body.is_object()) {
        auto m = body.find("message");
        message = m != body.end() && m->is_string() ? m->get<std::string>() : "";
        if (auto c = body.find("code"); c != body.end() && c->is_number_integer()) {
            // Codes 0 to 3 are cast directly, so the enum's first values have to match the
            // server's numbering. Any other code leaves the kind at BadRequest.
            const int64_t code = c->get<int64_t>();
            if (code >= 0 && code <= 3) kind = static_cast<SocketIOErrorKind>(code);
        }
    } else {
        for (auto [text, k] : known)
            if (message == text) kind = k;
    }
    // Covers an empty body and a JSON object without a text message, giving for example "handshake
    // refused with HTTP 400".
    if (message.empty()) message = "handshake refused with HTTP " + std::to_string(res.result_int());
    return {kind, message};
}

}  // namespace

// The leading 4 marks an engine.io message. The token travels as an object in the packet's data,
// and an empty token leaves the data out altogether.
std::string SocketIO::Impl::ConnectFrame() const {
    SocketPacket p;
    p.type = SocketPacketType::Connect;
    p.nsp = opts.nsp;
    if (!opts.authToken.empty()) p.data = Json{{"token", opts.authToken}};
    return "4" + EncodeSocketPacket(p);
}

template <class WS>
asio::awaitable<WS> SocketIO::Impl::MakeStream() {
    auto ex = co_await asio::this_coro::executor;
    if constexpr (std::is_same_v<WS, SecureWs>)
        co_return WS(ex, *sslContext);
    else
        co_return WS(ex);
}

// Carries one connection from name lookup to its end. Failures before the read loop return early
// with out.error set. Once the loop starts, each way out passes through the shared ending below
// it, which clears current, aborts the connection and reports the disconnect.
template <class WS>
asio::awaitable<SocketIO::Impl::Outcome> SocketIO::Impl::Run(int gen, bool reconnecting, int attempt) {
    Outcome out;
    auto ex = co_await asio::this_coro::executor;
    std::shared_ptr<Conn<WS>> c;
    beast::error_code ec;
    {
        tcp::resolver resolver(ex);
        auto results = co_await resolver.async_resolve(url.host, std::to_string(url.port),
                                                       asio::redirect_error(asio::use_awaitable, ec));
        if (ec) {
            out.error = SocketIOError{SocketIOErrorKind::Internal,
                                      "cannot resolve " + url.host + ": " + ec.message()};
            co_return out;
        }
        WS ws = co_await MakeStream<WS>();
        auto& tcpLayer = beast::get_lowest_layer(ws);
        // This deadline is set once and spans both the TCP connect and the TLS handshake, so the
        // two share connectTimeout.
        tcpLayer.expires_after(Millis(opts.connectTimeout));
        co_await tcpLayer.async_connect(results, asio::redirect_error(asio::use_awaitable, ec));
        if (ec) {
            out.error = SocketIOError{SocketIOErrorKind::Internal, "cannot connect: " + ec.message()};
            co_return out;
        }
        if constexpr (std::is_same_v<WS, SecureWs>) {
            if (!IsLoopbackHost(url.host) || url.host == "localhost")
                SSL_set_tlsext_host_name(ws.next_layer().native_handle(), url.host.c_str());
            // The context checks the certificate chain; this adds the check that the certificate
            // was issued for the host we asked for. It must be set before the handshake.
            ws.next_layer().set_verify_callback(asio::ssl::host_name_verification(url.host));
            co_await ws.next_layer().async_handshake(asio::ssl::stream_base::client,
                                                     asio::redirect_error(asio::use_awaitable, ec));
            if (ec) {
                out.error =
                    SocketIOError{SocketIOErrorKind::Internal, "TLS handshake failed: " + ec.message()};
                co_return out;
            }
        }
        // The WebSocket layer has its own timeouts, set next. A deadline left on the TCP layer
        // would cut off a healthy connection later. Idle time is unlimited there because the
        // Watchdog covers silence.
        tcpLayer.expires_never();
        websocket::stream_base::timeout timeouts{Millis(opts.connectTimeout), websocket::stream_base::none(),
                                                 false};
        ws.set_option(timeouts);
        ws.read_message_max(std::numeric_limits<std::size_t>::max());  // size is checked per frame below
        websocket::response_type res;
        // An IPv6 address needs brackets before the port is added: "::1" with port 3000 becomes
        // "[::1]:3000".
        std::string host = url.host.find(':') != std::string::npos ? "[" + url.host + "]" : url.host;
        co_await ws.async_handshake(res, host + ":" + std::to_string(url.port), target,
                                    asio::redirect_error(asio::use_awaitable, ec));
        if (ec) {
            out.error = HandshakeError(res, ec);
            co_return out;
        }
        c = std::make_shared<Conn<WS>>(std::move(ws));
        c->self = c;
    }
    // Close may have run while we were connecting, when current was not yet set and there was
    // nothing for it to close. No suspension lies between this check and the assignment below, so
    // a Close cannot slip in between.
    if (Closing(gen)) {
        c->Abort();
        co_return out;
    }
    current = c;
    bool opened = false;
    std::string reason = "transport close";
    for (;;) {
        beast::flat_buffer buffer;
        bool oversized = false;
        // Reads one message in pieces of at most 64 KiB. Once it passes maxFrameBytes, its bytes
        // are thrown away as they arrive, so the buffer holds at most the limit plus one piece.
        // Reading on to the end of the message lets the next one start cleanly, and the connection
        // survives.
        do {
            co_await c->ws.async_read_some(buffer, 64 * 1024, asio::redirect_error(asio::use_awaitable, ec));
            if (ec) break;
            if (oversized || buffer.size() > opts.maxFrameBytes) {
                oversized = true;
                buffer.consume(buffer.size());
            }
        } while (!c->ws.is_message_done());
        if (ec || !c->alive) {
            // The ping timeout is tested first, because Abort also makes the read fail and the
            // error code alone would hide the cause. Ordinary endings keep "transport close"; the
            // remaining errors become "transport error".
            if (c->pingTimedOut)
                reason = "ping timeout";
            else if (ec && ec != websocket::error::closed && ec != asio::error::eof &&
                     ec != beast::error::timeout && ec != asio::error::connection_reset &&
                     ec != asio::error::operation_aborted && !c->closeRequested)
                reason = "transport error";
            if (!opened && !Closing(gen))
                out.error = SocketIOError{SocketIOErrorKind::Internal,
                                          "connection lost before the handshake: " + ec.message()};
            break;
        }
        if (oversized) {
            Log(LogLevel::Error,
                "dropped a frame larger than " + std::to_string(opts.maxFrameBytes) + " bytes");
            continue;
        }
        if (c->ws.got_binary()) {
            Log(LogLevel::Error, "dropped a binary frame (binary packets are not supported)");
            continue;
        }
        std::string_view frame(static_cast<const char*>(buffer.data().data()), buffer.size());
        std::string error;
        auto packet = DecodeEnginePacket(frame, &error);
        if (!packet) {
            Log(LogLevel::Error, "dropped a malformed frame: " + error);
            continue;
        }
        // The first usable packet has to be the engine.io open; anything else ends the attempt
        // with an error. Malformed, binary and oversized frames were skipped above and do not
        // count.
        if (!opened) {
            if (packet->type != EnginePacketType::Open) {
                out.error = SocketIOError{SocketIOErrorKind::Internal,
                                          "the server did not open an engine.io session"};
                break;
            }
            auto hs = DecodeHandshake(packet->payload, &error);
            if (!hs) {
                out.error = SocketIOError{SocketIOErrorKind::Internal, "bad engine.io handshake: " + error};
                break;
            }
            opened = true;
            // The server pings once per interval, and the timeout is the grace on top: 25000 and
            // 20000 give a window of 45000 ms.
            c->pingWindow = std::chrono::milliseconds(hs->pingInterval + hs->pingTimeout);
            // Armed before the Watchdog starts, since a timer with no expiry set would count as
            // run out and drop the connection at once.
            c->ArmPing();
            asio::co_spawn(ex, Conn<WS>::Watchdog(c), asio::detached);
            // Sent straight to the connection: SendOrQueue would hold it in the outbox, waiting
            // for the very connect this frame asks for.
            c->Send(ConnectFrame());
            continue;
        }
        // A break inside the nested switches leaves just the switch, so this flag carries the
        // decision to the read loop.
        bool stop = false;
        switch (packet->type) {
            case EnginePacketType::Ping:
                c->ArmPing();
                c->Send(EncodeEnginePacket(EnginePacketType::Pong, packet->payload));
                break;
            case EnginePacketType::Close:
                stop = true;
                break;
            case EnginePacketType::Message: {
                auto sp = DecodeSocketPacket(packet->payload, &error);
                if (!sp) {
                    Log(LogLevel::Error, "dropped a malformed packet: " + error);
                    break;
                }
                // This client joins a single namespace, so packets for others are dropped with a
                // warning and the connection stays up.
                if (sp->nsp != opts.nsp) {
                    Log(LogLevel::Warning, "dropped a packet for another namespace: " + sp->nsp);
                    break;
                }
                switch (sp->type) {
                    case SocketPacketType::Connect:
                        // A repeated connect is ignored, so handlers do not see a second "connect"
                        // on the same connection.
                        if (c->nsConnected) break;
                        c->nsConnected = true;
                        out.connected = true;
                        // Nothing suspends in this loop, so a new emit cannot overtake the older
                        // ones from the outbox.
                        while (!outbox.empty()) {
                            c->Send(std::move(outbox.front()));
                            outbox.pop_front();
                        }
                        Connection("connect");
                        if (reconnecting) Connection("reconnect", Json::array({attempt}));
                        break;
                    case SocketPacketType::Disconnect:
                        reason = "io server disconnect";
                        // The server meant to end the session, so Life stops here even with
                        // reconnection turned on.
                        out.noReconnect = true;
                        stop = true;
                        break;
                    case SocketPacketType::ConnectError: {
                        // The reason may be a bare string or an object with a "message" text; in
                        // any other form the fallback text stands.
                        std::string message =
                            sp->data.is_string() ? sp->data.get<std::string>() : "connection refused";
                        if (sp->data.is_object())
                            if (auto m = sp->data.find("message"); m != sp->data.end() && m->is_string())
                                message = m->get<std::string>();
                        out.error = SocketIOError{SocketIOErrorKind::Custom, message};
                        out.noReconnect = true;
                        stop = true;
                        break;
                    }
                    case SocketPacketType::Event: {
                        SocketArrival a;
                        a.kind = SocketArrival::Kind::Event;
                        // Relies on the decoder to let through only events that are arrays led by
                        // a string. ["chat","hi"] with id 7 becomes name "chat", args ["hi"] and
                        // id 7.
                        a.name = sp->data[0].get<std::string>();
                        sp->data.erase(sp->data.begin());
                        a.args = std::move(sp->data);
                        a.id = sp->id.value_or(-1);
                        Push(std::move(a));
                        break;
                    }
                    case SocketPacketType::Ack: {
                        SocketArrival a;
                        a.kind = SocketArrival::Kind::Ack;
                        a.id = *sp->id;
                        a.args = std::move(sp->data);
                        Push(std::move(a));
                        break;
                    }
                    default:
                        break;
                }
                break;
            }
            default:
                break;  // pong, upgrade and noop carry nothing for a WebSocket-only client
        }
        if (stop) break;
    }
    // After a quick Close and Open, current may already belong to the newer session and must then
    // be left alone.
    if (current == c) current.reset();
    bool wasConnected = c->nsConnected;
    c->Abort();
    // Sent only after a namespace connect, so a failed attempt yields no "disconnect". A changed
    // generation means our side ended the session, whatever the read error was.
    if (wasConnected) Connection("disconnect", Json::array({Closing(gen) ? "io client disconnect" : reason}));
    co_return out;
}

// Repeats Run until the session is closed, the server ends it, reconnection is off or the attempts
// run out. The first connection does not count as an attempt.
asio::awaitable<void> SocketIO::Impl::Life(int gen) {
    int attempt = 0;
    bool reconnecting = false;
    while (!Closing(gen)) {
        if (reconnecting) {
            if (attempt >= opts.reconnectionAttempts) {
                Connection("reconnect_failed");
                break;
            }
            // Doubles from the base delay up to the cap. With a delay of 1 and a maximum of 5, the
            // waits are 1, 2, 4, 5 and 5 seconds. The power uses attempt before it is raised, so
            // the first wait is the base delay.
            double delay =
                std::min(opts.reconnectionDelay * std::pow(2.0, attempt), opts.reconnectionDelayMax);
            ++attempt;
            delayTimer->expires_after(Millis(delay));
            beast::error_code ec;
            co_await delayTimer->async_wait(asio::redirect_error(asio::use_awaitable, ec));
            // Close cancels the timer to end this wait early, so the session has to be checked
            // again before connecting.
            if (Closing(gen)) break;
            Connection("reconnect_attempt", Json::array({attempt}));
            Connection("reconnecting", Json::array({attempt}));
        }
        // Kept as two statements: g++ 12 miscompiles co_await inside a conditional expression.
        Outcome o;
        if (url.Secure())
            o = co_await Run<SecureWs>(gen, reconnecting, attempt);
        else
            o = co_await Run<PlainWs>(gen, reconnecting, attempt);
        // A connection that got through resets the count, so the next loss starts again from the
        // shortest delay with the full number of attempts.
        if (o.connected) {
            attempt = 0;
            reconnecting = false;
        }
        // Failures during a reconnect are just logged; the error handler hears of those outside
        // one. After Close they are expected and stay silent.
        if (o.error && !Closing(gen)) {
            if (reconnecting)
                Log(LogLevel::Warning, "reconnection attempt failed: " + o.error->message);
            else
                Error(o.error->kind, o.error->message);
        }
        if (Closing(gen) || o.noReconnect || !opts.reconnection) break;
        reconnecting = true;
    }
    // If the generation has moved on, the flag belongs to a later Open or Close and must not be
    // touched.
    if (gen == generation) open = false;
}

SocketIO::SocketIO(std::string url, SocketIOOptions options, NetSystem* net)
    : impl_(std::make_unique<Impl>()) {
    impl_->opts = std::move(options);
    authToken_ = impl_->opts.authToken;
    net_ = net ? net : NetSystem::Current();
    impl_->net = net_;
    if (net_) net_->AddSocket(this);
    std::string text = url;
    // Splits the target to add the protocol parameters. "/?room=7" becomes
    // "/socket.io/?room=7&EIO=4&transport=websocket"; a path other than "/" is kept. A URL that
    // does not parse is not reported here but by Open, which finds the host empty.
    if (auto parsed = ParseUrl(text)) {
        impl_->url = *parsed;
        std::string& t = impl_->url.target;
        std::string path = t.substr(0, t.find('?'));
        std::string query = t.find('?') == std::string::npos ? "" : t.substr(t.find('?') + 1);
        if (path == "/") path = "/socket.io/";
        impl_->target = path + "?" + (query.empty() ? "" : query + "&") + "EIO=4&transport=websocket";
    } else {
        impl_->url = Url{};
    }
}

SocketIO::~SocketIO() {
    *alive_ = false;
    if (net_) net_->RemoveSocket(this);
    if (impl_->ioc) {
        asio::post(*impl_->ioc, [impl = impl_.get()] {
            ++impl->generation;
            if (impl->current) impl->current->Abort();
        });
        // The order matters. The thread is joined before the state it uses is torn down, and the
        // timer and connection go before the io_context they are bound to.
        impl_->work.reset();
        impl_->ioc->stop();
        impl_->thread.join();
        impl_->delayTimer.reset();
        impl_->current.reset();
        impl_->ioc.reset();
    }
}

// Called by the NetSystem as it is destroyed. The lock waits out a Push that is just notifying it;
// later arrivals still collect in the inbox without a wake-up.
void SocketIO::DetachNet() {
    std::lock_guard lock(impl_->mutex);
    impl_->net = nullptr;
    net_ = nullptr;
}

// Takes effect with the next Open that starts a session; reconnects within the running one keep
// the token they began with. An empty token makes Open fall back to the NetSystem's session token.
void SocketIO::SetAuthToken(std::string token) {
    authToken_ = std::move(token);
}

// Rejected URLs are reported through the inbox, so the error handler runs from a later Deliver and
// not inside this call. The thread and TLS context are built by the first successful call and
// reused, so later changes to the certificate settings have no effect on this socket.
void SocketIO::Open() {
    Impl& im = *impl_;
    if (im.url.host.empty()) {
        im.Error(SocketIOErrorKind::Internal, "not a socket URL");
        return;
    }
    std::string why;
    bool allowPlain = net_ && net_->policy().allowPlainRemote;
    if (!TransportAllowed(im.url, allowPlain, &why)) {
        im.Error(SocketIOErrorKind::Internal, why);
        return;
    }
    if (!im.ioc) {
        if (im.url.Secure()) {
            auto ctx = std::make_shared<asio::ssl::context>(asio::ssl::context::tls_client);
            ctx->set_default_verify_paths();
            ctx->set_verify_mode(asio::ssl::verify_peer);
            // The socket's own file takes precedence over the policy's. It adds to the system
            // certificates loaded above; if it cannot be read, the error is logged and those still
            // apply.
            std::string ca = !im.opts.caFile.empty() ? im.opts.caFile : (net_ ? net_->policy().caFile : "");
            if (!ca.empty()) {
                beast::error_code ec;
                ctx->load_verify_file(ca, ec);
                if (ec)
                    Debug::LogError("SocketIO: cannot read the certificate file " + ca + ": " + ec.message());
            }
            im.sslContext = std::move(ctx);
        }
        // The context, guard and timer have to exist before the thread starts, because the first
        // posted work uses them.
        im.ioc.emplace(1);
        im.work.emplace(asio::make_work_guard(*im.ioc));
        im.delayTimer.emplace(*im.ioc);
        im.thread = std::thread([&im] { im.ioc->run(); });
    }
    // Chosen here, on the caller's thread, where authToken_ and net_ are used, and then handed
    // over by value. The network thread stores it for ConnectFrame.
    std::string token = !authToken_.empty() ? authToken_ : (net_ ? net_->sessionToken() : std::string());
    asio::post(*im.ioc, [&im, token = std::move(token)] {
        // A second Open during a session is ignored, its token included.
        if (im.open) return;
        im.open = true;
        im.opts.authToken = token;
        int gen = ++im.generation;
        asio::co_spawn(*im.ioc, im.Life(gen), asio::detached);
    });
}

// The new generation ends Life and Run at their next check, and cancelling the timer cuts short a
// wait between attempts. Emits still in the outbox are dropped and do not leak into the next
// session, while frames already handed to the connection go out before it closes.
void SocketIO::Close() {
    if (!impl_->ioc) return;
    asio::post(*impl_->ioc, [impl = impl_.get()] {
        if (!impl->open) return;
        impl->open = false;
        ++impl->generation;
        impl->outbox.clear();
        impl->delayTimer->cancel();
        if (impl->current) impl->current->RequestClose();
    });
}

void SocketIO::On(const std::string& event, Handler handler) {
    handlers_[event] = std::move(handler);
}
void SocketIO::Off(const std::string& event) {
    handlers_.erase(event);
}

void SocketIO::Emit(const std::string& event) {
    Emit(event, Json::array());
}

// The ack callback stays in acks_ on the caller's side, and just its id travels with the frame.
// Dispatch uses the id in the server's answer to find it again.
void SocketIO::Emit(const std::string& event, const Json& args, AckCallback ack) {
    std::optional<int64_t> id;
    if (ack) {
        id = nextAckId_++;
        acks_[*id] = std::move(ack);
    }
    std::string frame = EncodeEventFrame(impl_->opts.nsp, event, args, id);
    // Without an io_context there is no network thread yet, so the outbox can be filled directly
    // without a race.
    if (!impl_->ioc) {
        impl_->outbox.push_back(std::move(frame));  // the thread starts with Open
        return;
    }
    asio::post(*impl_->ioc, [impl = impl_.get(), frame = std::move(frame)]() mutable {
        impl->SendOrQueue(std::move(frame));
    });
}

// A negative id is what a handler receives for an event that wants no answer, so handlers may call
// this without checking. A value that is not an array is wrapped: "ok" is sent as ["ok"].
void SocketIO::Ack(int64_t ackId, const Json& args) {
    if (ackId < 0 || !impl_->ioc) return;
    SocketPacket p;
    p.type = SocketPacketType::Ack;
    p.nsp = impl_->opts.nsp;
    p.id = ackId;
    p.data = args.is_array() ? args : Json::array({args});
    asio::post(*impl_->ioc, [impl = impl_.get(), frame = "4" + EncodeSocketPacket(p)]() mutable {
        // Unlike an emit, an ack is not kept for later; with no connected namespace it is dropped.
        if (impl->current && impl->current->nsConnected) impl->current->Send(std::move(frame));
    });
}

void SocketIO::Deliver() {
    std::vector<SocketArrival> arrivals;
    {
        // Held just for the swap, so handlers run unlocked and may call Open, which can itself
        // push an error into the inbox.
        std::lock_guard lock(impl_->mutex);
        arrivals.swap(impl_->inbox);
    }
    // A handler may destroy this socket. The copied pointer outlives it, and the destructor sets
    // the shared flag to false, so the loop stops before it touches a freed member.
    auto alive = alive_;
    for (auto& a : arrivals) {
        Dispatch(a);
        if (!*alive) return;
    }
}

void SocketIO::Dispatch(SocketArrival& a) {
    // Keeps an exception from one handler from stopping the remaining arrivals: it is logged and
    // passed to the error handler as a User error.
    auto guarded = [&](auto&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            SocketIOError err{SocketIOErrorKind::User, e.what()};
            Debug::LogError(std::string("SocketIO: exception in an event handler: ") + e.what());
            if (errorHandler_) errorHandler_(err);
        }
    };
    switch (a.kind) {
        case SocketArrival::Kind::Log:
            Debug::Write(a.level, "SocketIO: " + a.name);
            break;
        case SocketArrival::Kind::Error:
            connected_ = false;
            Debug::LogError(std::string("SocketIO error ") + SocketIOErrorKindName(a.error.kind) + ": " +
                            a.error.message);
            if (errorHandler_) guarded([&] { errorHandler_(a.error); });
            break;
        case SocketArrival::Kind::Ack: {
            auto it = acks_.find(a.id);
            if (it == acks_.end()) {
                Debug::LogWarning("SocketIO: dropped an ack with an unknown id");
                break;
            }
            // Taken out of the map before the call, so the callback may emit with new acks, and a
            // repeated ack for the same id finds nothing.
            AckCallback cb = std::move(it->second);
            acks_.erase(it);
            guarded([&] { cb(a.args); });
            break;
        }
        case SocketArrival::Kind::Connection:
            // Updated before the handler runs. Because the kind is checked, a server event that
            // happens to be named "connect" reaches its handler without changing this flag.
            if (a.name == "connect") connected_ = true;
            if (a.name == "disconnect") connected_ = false;
            [[fallthrough]];
        case SocketArrival::Kind::Event: {
            auto it = handlers_.find(a.name);
            if (it == handlers_.end()) break;
            Handler h = it->second;  // the handler may replace itself
            guarded([&] { h(a.args, a.id); });
            break;
        }
    }
}

}  // namespace kyx
