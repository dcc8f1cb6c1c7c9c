/*
 * Writes the entries to a temporary zip file with libzip, reads it back as a string and deletes
 * it.
 */
#pragma once
// Builds zip archives in memory for the bundle tests: entries as (name, bytes), in order.
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kyx::test {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;

inline std::string MakeZip(const ZipEntries& entries) {
    static int serial = 0;
    // The process id and counter keep file names apart between test processes and between calls.
    auto file = std::filesystem::temp_directory_path() /
                ("kyx-zip-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".zip");
    int error = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) return {};
    for (const auto& [name, bytes] : entries) {
        // The final 0 leaves the bytes owned by the caller; libzip reads them at zip_close, so
        // entries must live until then.
        zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_RAW);
    }
    zip_close(zip);
    std::ifstream in(file, std::ios::binary);
    std::string out((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(file);
    return out;
}

}  // namespace kyx::test
