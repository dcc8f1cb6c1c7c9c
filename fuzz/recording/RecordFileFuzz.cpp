// A ".replay" file left in the records folder may be damaged or replaced: its header reads to a
// verdict and its body reads whole or is refused, never a crash.
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "src/recording/RecordBinary.h"
#include "src/recording/RecordFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kyx::fuzz::QuietLog();
    std::string_view file = kyx::fuzz::TextOf(data, size);
    kyx::RecordFileHeaderInfo header = kyx::ReadRecordFileHeader(file);
    if (header.metadata) header.metadata->ToJson();
    try {
        kyx::ReadReleaseRecordFile(file);
    } catch (const kyx::RecordFormatError&) {
    }
    kyx::BodyFromUploadText(file);
    kyx::MovesFromAnswer(file);
    return 0;
}
