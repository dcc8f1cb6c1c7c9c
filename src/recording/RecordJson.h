#pragma once
// A record's JSON form (what `RecordDataContainer::ToJson` writes, the body of a debug file) read
// back. The text comes from a file, so every member is checked: of its kind and within what the
// binary body can hold, so a record read here can be written as a release body. A missing member
// keeps its default; anything else wrong throws RecordFormatError naming the member.
#include <string_view>

#include "src/recording/RecordModel.h"

namespace kyx {

RecordDataContainer ReadRecordJson(std::string_view text);

}  // namespace kyx
