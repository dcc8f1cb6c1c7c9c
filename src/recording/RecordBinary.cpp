/*
 * Writes numbers, texts and lists as a compact run of bytes, lowest byte first, and reads them
 * back. The layout carries no field names or type tags, so a reader must make the same sequence of
 * calls the writer made. Every read checks how many bytes are left before it takes them, and the
 * larger reads are built on the single-byte one.
 */
#include "src/recording/RecordBinary.h"

namespace kyx {

namespace {
constexpr size_t kLeadingTextLimit = 127;
}

void BinaryWriter::I16(int value) {
    U8(value);
    U8(value >> 8);
}

void BinaryWriter::I32(int value) {
    auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) U8(static_cast<int>(bits >> shift));
}

// The length goes out seven bits at a time, low bits first, with the top bit meaning that more
// follows: 300 becomes 0xAC 0x02.
void BinaryWriter::Text(std::string_view text) {
    size_t length = text.size();
    while (length >= 0x80) {
        U8(static_cast<int>(length & 0x7F) | 0x80);
        length >>= 7;
    }
    U8(static_cast<int>(length));
    bytes_.append(text);
}

// Items keep just their low byte, so values from 0 to 255 come back unchanged.
void BinaryWriter::IntList(const std::optional<std::vector<int>>& list) {
    if (!list) return I16(-1);
    I16(static_cast<int>(list->size()));
    for (int item : *list) U8(item);
}

void BinaryWriter::TextList(const std::optional<std::vector<std::string>>& list) {
    if (!list) return I16(-1);
    I16(static_cast<int>(list->size()));
    for (const std::string& item : *list) Text(item);
}

void BinaryReader::Need(size_t count) const {
    if (count > remaining()) throw RecordFormatError("Unable to read beyond the end of the stream.");
}

int BinaryReader::U8() {
    Need(1);
    return static_cast<unsigned char>(data_[pos_++]);
}

int BinaryReader::S8() {
    return static_cast<int8_t>(static_cast<uint8_t>(U8()));
}

int BinaryReader::I16() {
    Need(2);
    int low = U8();
    int high = U8();
    return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

int BinaryReader::I32() {
    Need(4);
    uint32_t bits = 0;
    for (int shift = 0; shift < 32; shift += 8) bits |= static_cast<uint32_t>(U8()) << shift;
    return static_cast<int32_t>(bits);
}

std::string BinaryReader::Text() {
    uint64_t length = 0;
    for (int shift = 0;; shift += 7) {
        // Five length bytes are the limit, at shifts 0 to 28; a sixth is refused, so the 64-bit
        // sum cannot overflow.
        if (shift > 28) throw RecordFormatError("Text length is malformed");
        int byte = U8();
        length |= static_cast<uint64_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80)) break;
    }
    Need(length);
    std::string text(data_.substr(pos_, length));
    pos_ += length;
    return text;
}

std::vector<int> BinaryReader::IntList() {
    int count = I16();
    std::vector<int> list;
    if (count <= 0) return list;
    // Checked before the reserve, so a false count cannot ask for memory the data could not fill.
    Need(count);
    list.reserve(count);
    for (int i = 0; i < count; ++i) list.push_back(U8());
    return list;
}

std::vector<std::string> BinaryReader::TextList() {
    int count = I16();
    std::vector<std::string> list;
    if (count <= 0) return list;
    Need(count);  // every text takes one byte at least
    list.reserve(count);
    for (int i = 0; i < count; ++i) list.push_back(Text());
    return list;
}

bool BinaryReader::NextIsMissing() {
    Need(1);
    if (static_cast<unsigned char>(data_[pos_]) != 0xFF) return false;
    ++pos_;
    return true;
}

std::string LeadingText(std::string_view text) {
    if (text.size() <= kLeadingTextLimit) return std::string(text);
    // With a three-byte character starting at 126, text[127] is a continuation byte, so the cut
    // falls back to 126.
    size_t cut = kLeadingTextLimit;
    // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut));
}

}  // namespace kyx
