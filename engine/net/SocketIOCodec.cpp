/*
 * Turns engine.io and socket.io packet text into structs and back, keeping no state between calls.
 * An incoming frame goes through DecodeEnginePacket first; the payload of an Open packet then
 * suits DecodeHandshake, and that of a Message packet suits DecodeSocketPacket. A packet that
 * comes back has passed the checks for its type, so its data already has the right JSON shape.
 * Outgoing socket.io text is built on one shared header writer, and EncodeEventFrame adds the
 * engine.io message digit itself.
 */
#include "engine/net/SocketIOCodec.h"

#include <charconv>

#include "engine/core/OutsideJson.h"

namespace kyx {
namespace {

// Stores the reason only when the caller passed somewhere to put it, as the decoders' error
// argument may be null.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Dumps without throwing on text that is not valid UTF-8 (bad bytes are replaced).
std::string Dump(const nlohmann::ordered_json& j) {
    // Indent -1 keeps the output on one line, and the false leaves non-ASCII text unescaped.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Largest ack id the protocol's JavaScript peers can represent exactly.
constexpr int64_t kMaxAckId = (int64_t{1} << 53) - 1;

}  // namespace

// The payload is a view just past the type digit, so the frame's storage must outlive the packet.
// "42[...]" gives a Message with payload "2[...]"; a lone "2" gives a Ping with an empty payload.
std::optional<EnginePacket> DecodeEnginePacket(std::string_view frame, std::string* error) {
    if (frame.empty()) {
        Fail(error, "empty engine.io packet");
        return std::nullopt;
    }
    const char c = frame[0];
    // The enum covers exactly 0 to 6, so this check keeps the cast below within its named values.
    if (c < '0' || c > '6') {
        Fail(error, "unknown engine.io packet type");
        return std::nullopt;
    }
    return EnginePacket{static_cast<EnginePacketType>(c - '0'), frame.substr(1)};
}

std::optional<EngineHandshake> DecodeHandshake(std::string_view openPayload, std::string* error) {
    std::string refused;
    auto j = ParseOutsideJson(openPayload, refused);
    if (j.is_discarded() || !j.is_object()) {
        Fail(error, "open packet is not a JSON object");
        return std::nullopt;
    }
    EngineHandshake h;
    auto sid = j.find("sid");
    if (sid == j.end() || !sid->is_string()) {
        Fail(error, "open packet without a session id");
        return std::nullopt;
    }
    h.sid = sid->get<std::string>();
    // A missing key keeps the default from EngineHandshake. A key that is present must be a
    // positive integer: 0, -1, 2.5 or "25000" refuses the whole handshake.
    auto number = [&](const char* key, int64_t& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_number_integer() || it->get<int64_t>() <= 0) return false;
        out = it->get<int64_t>();
        return true;
    };
    if (!number("pingInterval", h.pingInterval) || !number("pingTimeout", h.pingTimeout) ||
        !number("maxPayload", h.maxPayload)) {
        Fail(error, "open packet with a bad timing or size value");
        return std::nullopt;
    }
    return h;
}

// Reads the fields in wire order, with i marking the next unread character. 2/chat,17["move",1]
// gives an Event with nsp "/chat", id 17 and data ["move",1].
std::optional<SocketPacket> DecodeSocketPacket(std::string_view text, std::string* error) {
    if (text.empty() || text[0] < '0' || text[0] > '6') {
        Fail(error, "unknown socket.io packet type");
        return std::nullopt;
    }
    SocketPacket p;
    p.type = static_cast<SocketPacketType>(text[0] - '0');
    size_t i = 1;
    if (p.type == SocketPacketType::BinaryEvent || p.type == SocketPacketType::BinaryAck) {
        Fail(error, "binary socket.io packets are not supported");
        return std::nullopt;
    }
    if (i < text.size() && text[i] == '/') {
        size_t comma = text.find(',', i);
        if (comma == std::string_view::npos) {
            // A namespace with nothing after it ends the packet ("1/admin").
            p.nsp = std::string(text.substr(i));
            i = text.size();
        } else {
            p.nsp = std::string(text.substr(i, comma - i));
            i = comma + 1;
        }
    }
    // Digits here are taken as the id, since the payloads accepted below start with a bracket,
    // brace or quote. With no digits the id stays unset, which differs from id 0.
    size_t digits = i;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits > i) {
        int64_t id = 0;
        auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + digits, id);
        // from_chars reports values too big for int64_t; the last test refuses those that fit but
        // pass 9007199254740991.
        if (ec != std::errc() || ptr != text.data() + digits || id > kMaxAckId) {
            Fail(error, "socket.io ack id out of range");
            return std::nullopt;
        }
        p.id = id;
        i = digits;
    }
    if (i < text.size()) {
        std::string refused;
        p.data = ParseOutsideOrderedJson(text.substr(i), refused);
        if (p.data.is_discarded()) {
            Fail(error, "socket.io packet payload refused: " + refused);
            return std::nullopt;
        }
    }
    // Checks the payload against the packet type. Data is still null here if nothing followed the
    // header.
    switch (p.type) {
        case SocketPacketType::Event:
            if (!p.data.is_array() || p.data.empty() || !p.data[0].is_string()) {
                Fail(error, "socket.io event without a name");
                return std::nullopt;
            }
            break;
        case SocketPacketType::Ack:
            // Tests whether an id is present, not its value, so an ack for id 0 passes.
            if (!p.id || !p.data.is_array()) {
                Fail(error, "socket.io ack without an id or arguments");
                return std::nullopt;
            }
            break;
        case SocketPacketType::Connect:
            if (!p.data.is_null() && !p.data.is_object()) {
                Fail(error, "socket.io connect payload is not an object");
                return std::nullopt;
            }
            break;
        case SocketPacketType::ConnectError:
            if (!p.data.is_object() && !p.data.is_string()) {
                Fail(error, "socket.io connect error without a message");
                return std::nullopt;
            }
            break;
        case SocketPacketType::Disconnect:
            if (!p.data.is_null()) {
                Fail(error, "socket.io disconnect with a payload");
                return std::nullopt;
            }
            break;
        // The binary types have already been refused, so no packet reaches this branch.
        default:
            break;
    }
    return p;
}

std::string EncodeEnginePacket(EnginePacketType type, std::string_view payload) {
    std::string out;
    out.reserve(payload.size() + 1);
    out.push_back(static_cast<char>('0' + static_cast<int>(type)));
    out.append(payload);
    return out;
}

namespace {
// The root namespace is left out, which the decoder reads back as its default "/". An Event in
// "/chat" with id 17 starts "2/chat,17".
void AppendHeader(std::string& out, SocketPacketType type, std::string_view nsp, std::optional<int64_t> id) {
    out.push_back(static_cast<char>('0' + static_cast<int>(type)));
    if (!nsp.empty() && nsp != "/") {
        out.append(nsp);
        out.push_back(',');
    }
    if (id) out.append(std::to_string(*id));
}
}  // namespace

std::string EncodeSocketPacket(const SocketPacket& packet) {
    std::string out;
    AppendHeader(out, packet.type, packet.nsp, packet.id);
    if (!packet.data.is_null()) out.append(Dump(packet.data));
    return out;
}

// With nsp "/chat", event "move", args [1,2] and ackId 17 the frame is 42/chat,17["move",1,2].
std::string EncodeEventFrame(std::string_view nsp, std::string_view event, const nlohmann::ordered_json& args,
                             std::optional<int64_t> ackId) {
    std::string out = "4";
    AppendHeader(out, SocketPacketType::Event, nsp, ackId);
    out.push_back('[');
    // Dumping the name as a JSON string adds the quotes and escapes what is inside it.
    out.append(Dump(nlohmann::ordered_json(std::string(event))));
    // An array is spread into separate arguments, so passing one array as a single argument takes
    // an outer array: [[1,2]] sends ["move",[1,2]]. Null adds no argument.
    if (args.is_array()) {
        for (const auto& a : args) {
            out.push_back(',');
            out.append(Dump(a));
        }
    } else if (!args.is_null()) {
        out.push_back(',');
        out.append(Dump(args));
    }
    out.push_back(']');
    return out;
}

}  // namespace kyx
