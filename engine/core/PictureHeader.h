#pragma once
// What a downloaded picture claims to be, read from its header before anything is decoded: a
// header may claim any size, and the decoder would allocate it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kyx {

struct PictureHeader {
    enum class Format { Png, Jpeg };
    Format format;
    uint32_t width = 0;
    uint32_t height = 0;
};

// The format and size of PNG or JPEG bytes; no value for anything else or a cut-off header.
std::optional<PictureHeader> ReadPictureHeader(std::string_view bytes);

// Pictures from outside are decoded only up to these sizes.
constexpr uint32_t kMaxPictureSide = 8192;
constexpr uint64_t kMaxPicturePixels = 4096u * 4096u;

// The header of PNG or JPEG bytes whose claimed size is within the bounds; no value, with `error`
// set, for anything else.
std::optional<PictureHeader> ReadBoundedPictureHeader(std::string_view bytes, std::string& error);

}  // namespace kyx
