// A record body comes from the backend or a file: it must read whole or be refused, never crash
// or read past its end; what reads back writes again, and that form is stable.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "src/recording/RecordBinary.h"
#include "src/recording/RecordModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kyx::fuzz::QuietLog();
    std::string_view body = kyx::fuzz::TextOf(data, size);
    try {
        kyx::RecordDataContainer record = kyx::ReadRecordBody(body);
        record.ToJson();
        const std::string again = kyx::WriteRecordBody(record);
        if (kyx::WriteRecordBody(kyx::ReadRecordBody(again)) != again) std::abort();
    } catch (const kyx::RecordFormatError&) {
    }
    return 0;
}
