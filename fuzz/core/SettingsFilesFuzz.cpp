// The settings and credential files live in the player's folders and may be damaged or replaced:
// each must load, or be set aside with the defaults used, never crash.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/CredentialStore.h"
#include "engine/core/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = [] {
        kyx::fuzz::QuietLog();
        auto f = std::filesystem::temp_directory_path() / ("kyx-fuzz-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(f);
        return f;
    }();
    const std::string settings = (folder / "settings.json").string();
    std::ofstream(settings, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), size);
    std::ofstream(folder / "credentials.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), size);
    {
        kyx::KeyValueStore store(settings);
        store.GetString("Username");
        store.GetInt("Language");
        store.GetFloat("MusicVolume");
        store.SetInt("Language", 1);
    }
    kyx::CredentialStore credentials(folder.string(), false);
    credentials.Load("Password");
    return 0;
}
