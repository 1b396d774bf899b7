#pragma once
// What every fuzz target shares: a quiet log (set ZD_FUZZ_LOG=1 to see it), files read and
// written whole, and the check that stops the run at a broken promise.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/Log.h"

namespace fuzz {

// Log lines go nowhere: a target runs millions of inputs.
inline void QuietLog() {
    if (!std::getenv("ZD_FUZZ_LOG"))
        platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
}

inline std::string_view Text(const std::uint8_t* p_data, std::size_t p_size) {
    return {reinterpret_cast<const char*>(p_data), p_size};
}

inline std::string ReadFile(const std::filesystem::path& p_path) {
    std::ifstream in(p_path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& p_path, std::string_view p_text) {
    std::ofstream out(p_path, std::ios::binary | std::ios::trunc);
    out.write(p_text.data(), static_cast<std::streamsize>(p_text.size()));
}

// A file under the shipped assets ("Definitions/Tower.csv"); empty when it is not there.
inline std::string ShippedFile(const std::string& p_path) {
    return ReadFile(std::filesystem::path(ZD_SOURCE_ASSETS) / p_path);
}

// A promise of the code under test that the input broke: said, then a crash for libFuzzer to
// keep the input.
inline void Require(bool p_holds, const std::string& p_promise) {
    if (p_holds)
        return;
    std::fprintf(stderr, "Broken: %s\n", p_promise.c_str());
    std::abort();
}

}  // namespace fuzz
