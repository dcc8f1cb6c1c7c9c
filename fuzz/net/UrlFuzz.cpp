// Server addresses come from settings and the debug panel: any text must parse or be refused, and
// what parses must be judged by the transport rule without crashing; a percent-encoded segment
// never holds a separator.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/net/Url.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto url = kyx::ParseUrl(text)) {
        kyx::TransportAllowed(*url, false);
        kyx::TransportAllowed(*url, true);
        kyx::IsLoopbackHost(url->host);
    }
    auto segment = kyx::PercentEncodePathSegment(text);
    if (segment.find_first_of("/?#") != std::string::npos) std::abort();
    return 0;
}
