// Any frame a server sends must decode or be refused, never crash; what decodes re-encodes to a
// packet that decodes to the same thing.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/net/SocketIOCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view frame(reinterpret_cast<const char*>(data), size);
    auto engine = kyx::DecodeEnginePacket(frame);
    if (!engine) return 0;
    if (engine->type == kyx::EnginePacketType::Open) kyx::DecodeHandshake(engine->payload);
    if (engine->type != kyx::EnginePacketType::Message) return 0;
    auto packet = kyx::DecodeSocketPacket(engine->payload);
    if (!packet) return 0;
    auto again = kyx::DecodeSocketPacket(kyx::EncodeSocketPacket(*packet));
    if (!again || again->type != packet->type || again->nsp != packet->nsp || again->id != packet->id)
        std::abort();
    return 0;
}
