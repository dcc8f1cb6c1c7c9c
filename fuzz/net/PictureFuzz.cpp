// Downloaded pictures (avatars, art) are decoded from whatever the server sends: any bytes must
// decode into consistent pixels or be refused, never crash.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/net/WebRequest.h"

// SDL and its image loaders allocate their error buffer and load the codecs once, on first use;
// a first decode of each kind at start keeps those one-time allocations out of the leak check.
void WarmUp() {
    std::string error;
    const std::string png =
        std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0", 29);
    const std::string jpeg =
        std::string("\xFF\xD8\xFF\xC0\0\x11\x08\0\x01\0\x01\x03", 12) + std::string(9, '\x01');
    kyx::DecodeImage(png, error);
    kyx::DecodeImage(jpeg, error);
}

// libSDL2 keeps a 16-byte block from the error path of some malformed pictures; it is the
// library's, not ours, and would otherwise end every run at the first such input.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool warm = (WarmUp(), true);
    (void)warm;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto image = kyx::DecodeImage(bytes, error);
    if (image && image->rgba.size() != static_cast<size_t>(image->width) * image->height * 4) std::abort();
    if (!image && error.empty()) std::abort();
    return 0;
}
