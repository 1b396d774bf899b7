#pragma once
// Whole-file reads and writes for tests that set up or inspect files on disk.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

inline std::string ReadFile(const std::filesystem::path& p_path) {
    std::ifstream in(p_path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& p_path, const std::string& p_text) {
    std::ofstream(p_path, std::ios::binary) << p_text;
}

}  // namespace testing_support
