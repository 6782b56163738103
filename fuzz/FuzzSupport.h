#pragma once
// Shared by the fuzz targets: quiet logging, a scratch folder per process, and the one way a
// target reports a finding (a broken promise of the reader, not merely a refused input).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"

namespace fuzz {

inline void quiet() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Log::setSink([](engine::LogLevel, std::string_view) {});
}

[[noreturn]] inline void finding(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "fuzz finding: %s\n%s\n", what, detail.c_str());
    std::abort();
}

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline const std::string& scratch();
inline const std::string* scratch_dir() {
    return &scratch();
}

// A folder of this process's own, on a memory file system when there is one.
inline const std::string& scratch() {
    // never destroyed: the clean-up at exit still needs it
    static const std::string* dir = [] {
        std::string base = std::filesystem::exists("/dev/shm")
                               ? "/dev/shm"
                               : std::filesystem::temp_directory_path().string();
        auto* d = new std::string(base + "/gaterush-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(*d);
        std::filesystem::create_directories(*d);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*scratch_dir(), ec);
        });
        return d;
    }();
    return *dir;
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace fuzz
