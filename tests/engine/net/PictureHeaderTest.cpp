/*
 * Checks that a picture's format and size are read from its first bytes and that unacceptable
 * sizes are refused before decoding. The helpers build headers claiming a chosen size with no
 * pixels behind them, so an answer can come from the header alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/PictureHeader.h"
#include "engine/net/WebRequest.h"

using namespace kyx;

namespace {

// Most significant byte first, as PNG stores numbers: 640 becomes 00 00 02 80.
std::string Be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}
// A PNG signature and IHDR chunk claiming a size; nothing after it.
std::string PngHeader(uint32_t w, uint32_t h) {
    // 13 is the length of the chunk's data: four bytes each for width and height and five more.
    // Lengths are passed explicitly because a literal would otherwise end at its first zero byte.
    return std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + "IHDR" + Be32(w) + Be32(h) +
           std::string("\x08\x06\0\0\0", 5);
}
// A JPEG start, an APP0 segment, then a baseline frame header claiming a size.
std::string JpegHeader(uint16_t w, uint16_t h) {
    std::string app0 = std::string("\xFF\xE0\x00\x10JFIF\0", 9) + std::string(9, '\0');
    // The segment length 0x11 counts itself: 2 + 1 + 2 + 2 + 10 = 17. Height comes before width,
    // the reverse of PNG.
    std::string sof = std::string("\xFF\xC0\x00\x11\x08", 5) + static_cast<char>(h >> 8) +
                      static_cast<char>(h) + static_cast<char>(w >> 8) + static_cast<char>(w) +
                      std::string(10, '\x01');
    return std::string("\xFF\xD8", 2) + app0 + sof;
}

}  // namespace

TEST(PictureHeaderTest, FormatAndSizeComeFromTheHeaderAlone) {
    auto png = ReadPictureHeader(PngHeader(640, 480));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->format, PictureHeader::Format::Png);
    EXPECT_EQ(png->width, 640u);
    EXPECT_EQ(png->height, 480u);
    auto jpeg = ReadPictureHeader(JpegHeader(300, 200));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->format, PictureHeader::Format::Jpeg);
    EXPECT_EQ(jpeg->width, 300u);
    EXPECT_EQ(jpeg->height, 200u);
    for (std::string other :
         {std::string("GIF89a\x01\0\x01\0", 10), std::string("BM"), PngHeader(1, 1).substr(0, 20),
          std::string("\xFF\xD8\xFF\xDA", 4), std::string()})
        EXPECT_FALSE(ReadPictureHeader(other)) << other.size();
}

// A header may claim any size, and the decoder would allocate it before reading a pixel.
TEST(PictureHeaderTest, HugeOrEmptyClaimsAreRefusedBeforeDecoding) {
    // 9000 x 10 is a small area, so each side has its own limit. A side of zero is refused with
    // the same words.
    struct Case {
        std::string bytes;
        const char* why;
    } cases[] = {
        {PngHeader(60000, 60000), "picture too large: 60000 x 60000"},
        {PngHeader(9000, 10), "picture too large: 9000 x 10"},
        {JpegHeader(65535, 65535), "picture too large: 65535 x 65535"},
        {PngHeader(0, 10), "picture too large: 0 x 10"},
        {std::string("GIF89a\x01\0\x01\0", 10), "not a picture: neither a PNG nor a JPEG header"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeImage(c.bytes, error));
        EXPECT_EQ(error, c.why);
    }
}
