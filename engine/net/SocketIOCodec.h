#pragma once
// The engine.io protocol 4 and socket.io protocol 5 packet text codec. Over a WebSocket every text
// frame is one engine.io packet; a message packet carries one socket.io packet.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kyx {

enum class EnginePacketType { Open = 0, Close = 1, Ping = 2, Pong = 3, Message = 4, Upgrade = 5, Noop = 6 };

struct EnginePacket {
    EnginePacketType type = EnginePacketType::Noop;
    std::string_view payload;  // view into the decoded frame
};

enum class SocketPacketType {
    Connect = 0,
    Disconnect = 1,
    Event = 2,
    Ack = 3,
    ConnectError = 4,
    BinaryEvent = 5,
    BinaryAck = 6
};

struct SocketPacket {
    SocketPacketType type = SocketPacketType::Event;
    std::string nsp = "/";
    std::optional<int64_t> id;    // ack id of an event, or the event an ack answers
    nlohmann::ordered_json data;  // event/ack: an array; connect: an object; null when absent
};

// The open packet's handshake values (milliseconds and bytes).
struct EngineHandshake {
    std::string sid;
    int64_t pingInterval = 25000;
    int64_t pingTimeout = 20000;
    int64_t maxPayload = 1000000;
};

// Decoders return nothing and fill `error` on bad input; they never throw.
std::optional<EnginePacket> DecodeEnginePacket(std::string_view frame, std::string* error = nullptr);
std::optional<EngineHandshake> DecodeHandshake(std::string_view openPayload, std::string* error = nullptr);
std::optional<SocketPacket> DecodeSocketPacket(std::string_view text, std::string* error = nullptr);

std::string EncodeEnginePacket(EnginePacketType type, std::string_view payload = {});
// The socket.io packet text alone (without the engine.io message prefix).
std::string EncodeSocketPacket(const SocketPacket& packet);
// An event as one WebSocket frame: "42" [nsp ","] [id] ["name", args...].
std::string EncodeEventFrame(std::string_view nsp, std::string_view event, const nlohmann::ordered_json& args,
                             std::optional<int64_t> ackId = std::nullopt);

}  // namespace kyx
