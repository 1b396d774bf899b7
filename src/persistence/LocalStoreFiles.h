#pragma once
// The disk side of the local store, free of the engine so that the writer thread can run it:
// reading a player file (regular files only, size-capped, never blocking), writing one so that a
// crash at any moment leaves the old or the new content whole, keeping its last good versions,
// and sweeping up what interrupted writes left behind.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::local_store {

// Far above any real player file; a 50 MB file would take seconds and half a gigabyte to parse.
inline constexpr std::uintmax_t MAX_FILE_BYTES = 4u << 20;
// A file is written as its name + this suffix, then renamed over the old one.
inline constexpr std::string_view TEMP_SUFFIX = ".tmp";
// Beside the player files: the last good versions of each, as "<name>.1" (newest) to ".3".
inline constexpr std::string_view BACKUP_FOLDER = "Backups";
inline constexpr int BACKUP_COUNT = 3;

struct ReadOutcome {
    enum class Kind {
        Absent,   // nothing at the path
        Read,     // the content was read whole
        Failed,   // the system refused a read; worth another try
        Refused,  // not a regular file, or too large; another try would not help
    };
    Kind kind = Kind::Absent;
    std::string reason;  // the system's message, or why the file was refused
};

// Reads the whole file into p_content. Devices, FIFOs, sockets and directories are refused
// without reading (a FIFO is never waited on), so is a file over MAX_FILE_BYTES.
ReadOutcome ReadRegularFile(const std::filesystem::path& p_path, std::string& p_content);

// Writes p_bytes to p_path + ".tmp", syncs it, renames it over p_path and syncs the folder. On
// failure the old file is untouched and the result is the message "Write IOException: " + the
// path of the file that could not be written (the temporary one when that was the step that
// failed) + ", " + the system's message.
std::optional<std::string> WriteAtomically(const std::filesystem::path& p_path,
                                           std::string_view p_bytes);

std::filesystem::path BackupPath(const std::filesystem::path& p_folder, const std::string& p_name,
                                 int p_version);

// After a successful write of p_name: p_bytes become backup 1, the older ones move down one, the
// oldest goes. Each step leaves every backup whole. A message when a step failed.
std::optional<std::string> RotateBackups(const std::filesystem::path& p_folder,
                                         const std::string& p_name, std::string_view p_bytes);

// Removes the temporary files that interrupted writes left in p_folder and its backup folder:
// regular files named "*.tmp" only (a directory of that name is left for the write to report).
// Returns the paths removed; p_errors receives what could not be removed.
std::vector<std::filesystem::path> RemoveStaleTemporaries(const std::filesystem::path& p_folder,
                                                          std::vector<std::string>& p_errors);

}  // namespace game::local_store
