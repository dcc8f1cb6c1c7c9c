#pragma once
// The little-endian primitives of a record body. The reader is bounded by its data: reading past
// the end, a negative count or a text longer than what is left throws RecordFormatError, so a
// truncated or forged body is refused instead of half-read.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kyx {

struct RecordFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class BinaryWriter {
  public:
    void U8(int value) { bytes_.push_back(static_cast<char>(value & 0xFF)); }
    void S8(int value) { U8(value); }
    void Bool(bool value) { U8(value ? 1 : 0); }
    void I16(int value);
    void I32(int value);
    void Text(std::string_view text);
    // A missing list is the count 0xFFFF with no items.
    void IntList(const std::optional<std::vector<int>>& list);
    void TextList(const std::optional<std::vector<std::string>>& list);
    void Missing() { U8(0xFF); }

    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

class BinaryReader {
  public:
    explicit BinaryReader(std::string_view data) : data_(data) {}
    explicit BinaryReader(std::string&&) = delete;  // the reader does not own its data

    int U8();
    int S8();
    bool Bool() { return U8() != 0; }
    int I16();
    int I32();
    std::string Text();
    // A count of 0 or less (the missing marker included) reads as an empty list.
    std::vector<int> IntList();
    std::vector<std::string> TextList();
    // The next byte is the missing marker 0xFF; a present record is not consumed.
    bool NextIsMissing();

    size_t position() const { return pos_; }
    size_t remaining() const { return data_.size() - pos_; }

  private:
    void Need(size_t count) const;
    std::string_view data_;
    size_t pos_ = 0;
};

// A text that opens a record (a name, an id, a message) must stay under 128 UTF-8 bytes, or its
// first length byte could read as the missing marker: cut on a character boundary.
std::string LeadingText(std::string_view text);

}  // namespace kyx
