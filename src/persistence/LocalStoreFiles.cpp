/*
 * Reads, writes, rotates and sweeps player files through POSIX calls and std::filesystem,
 * reporting file errors in return values or an error list. Reading checks a path before opening it
 * and checks the open descriptor again afterwards. Writing goes through a temporary file beside
 * the target. Rotation shifts the numbered copies first and then puts the new one in place through
 * that same writing path. Nothing is remembered between calls, but a target has just one temporary
 * name, so the caller must not run two writes of the same file at once, nor sweep temporaries
 * during a write.
 */
#include "persistence/LocalStoreFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace game::local_store {
namespace {

// Copied into a string at once, because strerror may reuse its buffer on a later call.
std::string SystemMessage(int p_errno) {
    return std::strerror(p_errno);
}

// What a path that is not a regular file is, for the message that refuses it.
const char* KindOf(mode_t p_mode) {
    if (S_ISDIR(p_mode))
        return "a directory";
    if (S_ISFIFO(p_mode))
        return "a FIFO";
    if (S_ISCHR(p_mode))
        return "a character device";
    if (S_ISBLK(p_mode))
        return "a block device";
    if (S_ISSOCK(p_mode))
        return "a socket";
    return "not a plain file";
}

std::string NotRegular(mode_t p_mode) {
    return std::string("not a regular file (") + KindOf(p_mode) + ")";
}

std::string TooLarge() {
    // The shift turns bytes back into MiB: 4194304 >> 20 gives 4.
    return "larger than the " + std::to_string(MAX_FILE_BYTES >> 20) +
           " MiB a player file may hold";
}

// Writes everything or reports the errno of the failure.
int WriteAll(int p_fd, std::string_view p_bytes) {
    // A single write may take only part of the bytes. With 20 to write and 12 accepted, the next
    // call starts at offset 12 and asks for 8. Empty input skips the loop and counts as success.
    std::size_t done = 0;
    while (done < p_bytes.size()) {
        const ssize_t n = ::write(p_fd, p_bytes.data() + done, p_bytes.size() - done);
        if (n < 0) {
            // A signal arrived before anything was written, so done is unchanged and the same
            // range is tried again.
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Makes renames in the folder durable; a failure here loses nothing already written.
void SyncFolder(const std::filesystem::path& p_folder) {
    const int dir = ::open(p_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::string WriteError(const std::filesystem::path& p_path, int p_errno) {
    return "Write IOException: " + p_path.string() + ", " + SystemMessage(p_errno);
}

// The text must be longer than the suffix: "a.tmp" matches, while a file named just ".tmp" does
// not. The size test also keeps the subtraction below from wrapping around.
bool EndsWith(const std::string& p_text, std::string_view p_suffix) {
    return p_text.size() > p_suffix.size() &&
           p_text.compare(p_text.size() - p_suffix.size(), p_suffix.size(), p_suffix) == 0;
}

void RemoveTemporariesIn(const std::filesystem::path& p_folder,
                         std::vector<std::filesystem::path>& p_removed,
                         std::vector<std::string>& p_errors) {
    std::error_code ec;
    std::filesystem::directory_iterator it(p_folder, ec);
    if (ec)
        return;  // no folder yet, nothing left behind
    for (const auto& entry : it) {
        const std::filesystem::path& path = entry.path();
        if (!EndsWith(path.filename().string(), TEMP_SUFFIX))
            continue;
        // Not followed: a link named "*.tmp" is not ours to judge by what it points at.
        std::error_code statError;
        if (!std::filesystem::is_regular_file(entry.symlink_status(statError)) || statError)
            continue;
        std::error_code removeError;
        // When the file has already vanished, remove returns false without an error, and the path
        // goes into neither list.
        if (std::filesystem::remove(path, removeError))
            p_removed.push_back(path);
        else if (removeError)
            p_errors.push_back(path.string() + ": " + removeError.message());
    }
}

}  // namespace

ReadOutcome ReadRegularFile(const std::filesystem::path& p_path, std::string& p_content) {
    // Emptied first, so that the early returns below cannot leave a caller's earlier content in
    // place.
    p_content.clear();
    struct stat info {};
    // stat follows links, so a link to a regular file is read like the file itself.
    if (::stat(p_path.c_str(), &info) != 0) {
        // ENOTDIR means that a parent in the path is not a folder, so nothing can exist at the
        // path either.
        if (errno == ENOENT || errno == ENOTDIR)
            return {ReadOutcome::Kind::Absent, {}};
        return {ReadOutcome::Kind::Failed, SystemMessage(errno)};
    }
    // Judged before opening, so that nothing is opened that could block or have side effects.
    if (!S_ISREG(info.st_mode))
        return {ReadOutcome::Kind::Refused, NotRegular(info.st_mode)};
    // The limit itself is allowed: 4194304 bytes pass, 4194305 do not.
    if (static_cast<std::uintmax_t>(info.st_size) > MAX_FILE_BYTES)
        return {ReadOutcome::Kind::Refused, TooLarge()};

    // Non-blocking in case it was swapped for a FIFO since the look above.
    const int fd = ::open(p_path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // The file can be removed between the stat and the open; that still counts as absent, not
        // as a failure.
        if (errno == ENOENT)
            return {ReadOutcome::Kind::Absent, {}};
        return {ReadOutcome::Kind::Failed, SystemMessage(errno)};
    }
    ReadOutcome outcome{ReadOutcome::Kind::Read, {}};
    // This describes the file that was really opened, whatever the path named at the time of the
    // first check.
    if (::fstat(fd, &info) != 0) {
        outcome = {ReadOutcome::Kind::Failed, SystemMessage(errno)};
    } else if (!S_ISREG(info.st_mode)) {
        outcome = {ReadOutcome::Kind::Refused, NotRegular(info.st_mode)};
    } else {
        // The size only saves reallocations. The loop reads until the end of the file, so a wrong
        // or outdated size does not cut the content short.
        p_content.reserve(static_cast<std::size_t>(info.st_size));
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                outcome = {ReadOutcome::Kind::Failed, SystemMessage(errno)};
                break;
            }
            if (n == 0)
                break;
            // Files that grow while read, and those whose size the system does not know.
            if (p_content.size() + static_cast<std::size_t>(n) > MAX_FILE_BYTES) {
                // Tested before appending, so p_content never grows past the limit. 256 full
                // buffers of 16384 bytes make exactly 4194304 and are kept; one byte more ends up
                // here.
                outcome = {ReadOutcome::Kind::Refused, TooLarge()};
                break;
            }
            p_content.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    // A failure or refusal halfway leaves part of the file in p_content; it is dropped so that it
    // cannot pass for the whole.
    if (outcome.kind != ReadOutcome::Kind::Read)
        p_content.clear();
    return outcome;
}

std::optional<std::string> WriteAtomically(const std::filesystem::path& p_path,
                                           std::string_view p_bytes) {
    const std::filesystem::path folder = p_path.parent_path();
    std::error_code ec;
    // ec is not examined: if the folder could not be made, the open below fails and its error is
    // the one reported.
    std::filesystem::create_directories(folder, ec);

    // The temporary stays in the target's folder, hence normally on the same file system, which
    // rename needs. "a.json" is written as "a.json.tmp".
    std::filesystem::path temp = p_path;
    temp += TEMP_SUFFIX;
    // O_TRUNC empties a temporary left by an interrupted write, so no old bytes can trail behind
    // shorter new content.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0)
        return WriteError(temp, errno);
    int error = WriteAll(fd, p_bytes);
    // The data must reach the disk before the rename. Otherwise a power cut could leave the final
    // name pointing at content that was never stored.
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    // The descriptor is closed even after a failure, but an earlier error is kept because it is
    // the actual cause.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return WriteError(temp, error);
    }
    if (std::rename(temp.c_str(), p_path.c_str()) != 0) {
        // Saved before unlink, which may overwrite errno.
        error = errno;
        ::unlink(temp.c_str());
        return WriteError(p_path, error);
    }
    SyncFolder(folder);
    return std::nullopt;
}

// For "a.json" and version 2 this gives "a.json.2" inside the backup folder. The version is not
// checked against BACKUP_COUNT.
std::filesystem::path BackupPath(const std::filesystem::path& p_folder, const std::string& p_name,
                                 int p_version) {
    return p_folder / BACKUP_FOLDER / (p_name + "." + std::to_string(p_version));
}

std::optional<std::string> RotateBackups(const std::filesystem::path& p_folder,
                                         const std::string& p_name, std::string_view p_bytes) {
    std::error_code ec;
    std::filesystem::create_directories(p_folder / BACKUP_FOLDER, ec);
    if (ec)
        return "cannot make " + (p_folder / BACKUP_FOLDER).string() + ": " + ec.message();
    // Oldest first, each rename replacing the next older version whole.
    for (int version = BACKUP_COUNT - 1; version >= 1; --version) {
        // With three backups, 2 moves to 3 and then 1 moves to 2, which frees slot 1. Counting
        // upwards would instead carry the newest copy over both older ones.
        const std::filesystem::path from = BackupPath(p_folder, p_name, version);
        const std::filesystem::path to = BackupPath(p_folder, p_name, version + 1);
        // A missing version is normal until enough saves have been made. Any other error returns
        // before slot 1 is written, so the copy still there is not overwritten.
        if (std::rename(from.c_str(), to.c_str()) != 0 && errno != ENOENT)
            return "cannot move " + from.string() + ": " + SystemMessage(errno);
    }
    return WriteAtomically(BackupPath(p_folder, p_name, 1), p_bytes);
}

std::vector<std::filesystem::path> RemoveStaleTemporaries(const std::filesystem::path& p_folder,
                                                          std::vector<std::string>& p_errors) {
    std::vector<std::filesystem::path> removed;
    // A folder that does not exist adds neither a path nor an error, so both sweeps can run before
    // the first save.
    RemoveTemporariesIn(p_folder, removed, p_errors);
    RemoveTemporariesIn(p_folder / BACKUP_FOLDER, removed, p_errors);
    return removed;
}

}  // namespace game::local_store
