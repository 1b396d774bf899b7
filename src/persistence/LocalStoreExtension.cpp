#include "persistence/LocalStoreExtension.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace game {
namespace {

std::string SystemMessage(int p_errno) {
    return std::strerror(p_errno);
}

// Writes everything or reports the errno of the failure.
int WriteAll(int p_fd, std::string_view p_bytes) {
    std::size_t done = 0;
    while (done < p_bytes.size()) {
        const ssize_t n = ::write(p_fd, p_bytes.data() + done, p_bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

void LocalStoreExtension::Initialize(std::function<void()> p_onComplete,
                                     std::function<void(const std::string&)>) {
    if (p_onComplete)
        p_onComplete();
}

const std::filesystem::path& LocalStoreExtension::DataFolder() const {
    return GetEngine().DataFolder();
}

std::filesystem::path LocalStoreExtension::GetPath(const std::string& p_fileName) const {
    // Messages carry the full path even when the data folder was given relative to the
    // working directory (--data-dir data).
    std::error_code ec;
    std::filesystem::path folder = DataFolder();
    if (!folder.empty()) {
        std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
        if (!ec)
            folder = std::move(absolute);
    }
    return folder / p_fileName;
}

bool LocalStoreExtension::IsSafeName(const std::string& p_fileName) {
    return !p_fileName.empty() && p_fileName != "." && p_fileName != ".." &&
           p_fileName.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool LocalStoreExtension::IsValidName(const std::string& p_fileName) const {
    const bool valid = IsSafeName(p_fileName);
    if (!valid) {
        platform::Log::Error("Local store: refused the file name \"" + p_fileName +
                             "\": a name must stay directly in the data folder");
    }
    return valid;
}

void LocalStoreExtension::SaveTxt(const std::string& p_fileName, std::string_view p_data) {
    if (!IsValidName(p_fileName))
        return;
    WriteFile(p_fileName, p_data);
}

void LocalStoreExtension::SaveBytes(const std::string& p_fileName,
                                    const std::vector<std::uint8_t>& p_data) {
    if (!IsValidName(p_fileName))
        return;
    WriteFile(p_fileName,
              std::string_view(reinterpret_cast<const char*>(p_data.data()), p_data.size()));
}

void LocalStoreExtension::WriteFile(const std::string& p_fileName, std::string_view p_bytes) {
    const std::filesystem::path path = GetPath(p_fileName);
    const auto fail = [&](int p_errno) {
        throw LocalStoreError("Write IOException: " + path.string() + ", " +
                              SystemMessage(p_errno));
    };
    std::error_code ec;
    std::filesystem::create_directories(DataFolder(), ec);

    // The new content goes to a sibling first and replaces the old file only once complete.
    std::filesystem::path temp = path;
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        fail(errno);
    int error = WriteAll(fd, p_bytes);
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && std::rename(temp.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        fail(error);
    }
    // Make the rename itself durable; a failure here loses nothing already written.
    const int dir = ::open(DataFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

LocalStoreExtension::ReadResult LocalStoreExtension::ReadWithRetries(const std::string& p_fileName,
                                                                     std::string& p_content) {
    p_content.clear();
    if (!IsValidName(p_fileName) || !Lookup(p_fileName))
        return ReadResult::Absent;
    const std::filesystem::path path = GetPath(p_fileName);
    for (int attempt = 1; attempt <= READ_ATTEMPTS; ++attempt) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file) {
            char buffer[8192];
            std::size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
                p_content.append(buffer, n);
            const bool failed = std::ferror(file) != 0;
            std::fclose(file);
            if (!failed)
                return ReadResult::Read;
            p_content.clear();
        }
        platform::Log::Warning("Local store: reading " + path.string() + " failed (attempt " +
                               std::to_string(attempt) + " of " + std::to_string(READ_ATTEMPTS) +
                               "): " + SystemMessage(errno));
        if (_retryWait)
            _retryWait();
        else
            std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    return ReadResult::Failed;
}

std::optional<std::string> LocalStoreExtension::ReadWithRetries(const std::string& p_fileName) {
    std::string content;
    if (ReadWithRetries(p_fileName, content) != ReadResult::Read)
        return std::nullopt;
    return content;
}

void LocalStoreExtension::StripBom(std::string& p_text) {
    // Like the platform's text reader, a UTF-8 byte-order mark is not part of the text.
    if (p_text.rfind("\xEF\xBB\xBF", 0) == 0)
        p_text.erase(0, 3);
}

std::string LocalStoreExtension::LoadText(const std::string& p_fileName) {
    std::optional<std::string> content = ReadWithRetries(p_fileName);
    if (!content)
        return {};
    StripBom(*content);
    return std::move(*content);
}

std::optional<std::vector<std::uint8_t>> LocalStoreExtension::LoadBytes(
    const std::string& p_fileName) {
    std::optional<std::string> content = ReadWithRetries(p_fileName);
    if (!content)
        return std::nullopt;
    return std::vector<std::uint8_t>(content->begin(), content->end());
}

bool LocalStoreExtension::Lookup(const std::string& p_fileName) const {
    if (!IsSafeName(p_fileName))
        return false;
    std::error_code ec;
    const auto status = std::filesystem::status(GetPath(p_fileName), ec);
    return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

void LocalStoreExtension::Delete(const std::string& p_fileName) {
    if (!IsValidName(p_fileName))
        return;
    if (!Lookup(p_fileName))
        return;
    std::error_code ec;
    std::filesystem::remove(GetPath(p_fileName), ec);
    if (ec)
        platform::Log::Error("Local store: could not delete " + GetPath(p_fileName).string() +
                             ": " + ec.message());
}

}  // namespace game
