#pragma once
// Reading what a client process wrote: a whole file, and how often a line part occurs in it.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kyx {

inline std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline int CountOccurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

}  // namespace kyx
