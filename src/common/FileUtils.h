#pragma once
// File checksums and paths in the persistent data folder.
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class Engine;
}

namespace game {

class FileUtils {
public:
    // SHA-1 of the file's contents as 40 lower-case hex digits; missing when there is no file
    // at the path. A read error while hashing throws std::runtime_error.
    static std::optional<std::string> SHA1Checksum(const std::filesystem::path& p_path);
    // SHA-1 of the stream's remaining bytes.
    static std::string SHA1Checksum(std::istream& p_stream);
    // The data folder joined with p_fileName. Names that would leave the folder (absolute, or
    // with a ".." part) are refused with an error and give an empty path.
    static std::filesystem::path GetPersistentPath(const platform::Engine& p_engine,
                                                   std::string_view p_fileName);
    static std::filesystem::path GetPersistentPath(const std::filesystem::path& p_dataFolder,
                                                   std::string_view p_fileName);
};

}  // namespace game
