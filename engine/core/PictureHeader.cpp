/*
 * Recognises PNG or JPEG by the leading bytes and takes the claimed width and height without
 * decoding a pixel. PNG is tried first, then JPEG, and the bounded variant checks the result of
 * that against the size limits. The format readers check the length before they call BigEndian,
 * which does no check of its own.
 */
#include "engine/core/PictureHeader.h"

namespace kyx {

namespace {

// The caller makes sure that at + bytes lies within b, and at most 4 bytes fit the result. The
// bytes 04 00 give 1024. Without the unsigned cast a byte from 0x80 up could be sign-extended over
// the higher bits.
uint32_t BigEndian(std::string_view b, size_t at, size_t bytes) {
    uint32_t v = 0;
    for (size_t i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

std::optional<PictureHeader> Png(std::string_view b) {
    // Signature, then the first chunk must be IHDR: width and height at bytes 16 to 23.
    if (b.size() < 24 || b.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8) ||
        b.substr(12, 4) != "IHDR")
        return std::nullopt;
    return PictureHeader{PictureHeader::Format::Png, BigEndian(b, 16, 4), BigEndian(b, 20, 4)};
}

std::optional<PictureHeader> Jpeg(std::string_view b) {
    if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF || static_cast<unsigned char>(b[1]) != 0xD8)
        return std::nullopt;
    size_t i = 2;
    // Here i stands where a marker should begin; four bytes cover the marker and the length after
    // it.
    while (i + 4 <= b.size()) {
        if (static_cast<unsigned char>(b[i]) != 0xFF) return std::nullopt;
        auto marker = static_cast<unsigned char>(b[i + 1]);
        if (marker == 0xFF) {  // fill byte
            // Moves a single byte, since the second FF may itself begin the marker: FF FF C0 is
            // read on as FF C0.
            ++i;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            i += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data before any frame
        size_t length = BigEndian(b, i + 2, 2);
        // The length counts its own two bytes, so a smaller one is malformed.
        if (length < 2) return std::nullopt;
        // Start-of-frame markers (all but DHT C4, JPG C8 and DAC CC) carry the size.
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Counted from i, the marker takes 2 bytes, the length 2 and the sample precision 1;
            // then come the height at 5 and the width at 7, which makes 9 bytes. Without the
            // marker that is the 7 the length must reach.
            if (length < 7 || i + 9 > b.size()) return std::nullopt;
            return PictureHeader{PictureHeader::Format::Jpeg, BigEndian(b, i + 7, 2), BigEndian(b, i + 5, 2)};
        }
        // The marker is not part of the length: a segment of length 16 moves i by 18. A length
        // beyond the end of the bytes ends the loop with no value.
        i += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(std::string_view bytes) {
    if (auto png = Png(bytes)) return png;
    return Jpeg(bytes);
}

std::optional<PictureHeader> ReadBoundedPictureHeader(std::string_view bytes, std::string& error) {
    auto header = ReadPictureHeader(bytes);
    if (!header) {
        error = "not a picture: neither a PNG nor a JPEG header";
        return std::nullopt;
    }
    // The pixel limit is tighter than the two side limits together: 8192 x 2048 is exactly
    // 16777216 and passes, 8192 x 2049 is refused.
    if (header->width == 0 || header->height == 0 || header->width > kMaxPictureSide ||
        header->height > kMaxPictureSide || uint64_t{header->width} * header->height > kMaxPicturePixels) {
        error =
            "picture too large: " + std::to_string(header->width) + " x " + std::to_string(header->height);
        return std::nullopt;
    }
    return header;
}

}  // namespace kyx
