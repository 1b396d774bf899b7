/*
 * Hashes files or streams with OpenSSL and builds paths below the data folder. The path form of
 * the checksum opens the file and hands it to the stream form, and the engine form of the path
 * lookup supplies the folder to the other one. A missing file gives an empty optional and a
 * refused name an empty path, while failures to open, read or hash throw.
 */
#include "common/FileUtils.h"

#include <openssl/evp.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace game {

std::string FileUtils::SHA1Checksum(std::istream& p_stream) {
    // Owning the context here frees it on each of the throwing paths below.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                    &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha1(), nullptr) != 1)
        throw std::runtime_error("SHA-1 is not available");
    char buffer[8192];
    while (p_stream) {
        p_stream.read(buffer, sizeof buffer);
        // The last read usually comes up short and sets the fail bit, yet its bytes still count,
        // so gcount decides what is hashed.
        const std::streamsize n = p_stream.gcount();
        if (n > 0 && EVP_DigestUpdate(context.get(), buffer, static_cast<size_t>(n)) != 1)
            throw std::runtime_error("SHA-1 update failed");
    }
    if (p_stream.bad())
        throw std::runtime_error("Read error while hashing");
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        throw std::runtime_error("SHA-1 final failed");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xA3 becomes "a3".
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0x0F];
    }
    return out;
}

std::optional<std::string> FileUtils::SHA1Checksum(const std::filesystem::path& p_path) {
    std::error_code ec;
    // The error_code form does not throw; a directory also counts as missing.
    if (!std::filesystem::is_regular_file(p_path, ec))
        return std::nullopt;
    std::ifstream in(p_path, std::ios::binary);
    if (!in)
        throw std::runtime_error("Cannot open " + p_path.string());
    return SHA1Checksum(in);
}

std::filesystem::path FileUtils::GetPersistentPath(const std::filesystem::path& p_dataFolder,
                                                   std::string_view p_fileName) {
    const std::filesystem::path name(p_fileName);
    // Joining with a rooted name would replace the data folder or part of it instead of extending
    // it.
    bool escapes = name.is_absolute() || name.has_root_name() || name.has_root_directory();
    // Whole components are compared, so "a/../b" is refused but "a..b" passes.
    for (const auto& part : name) {
        if (part == "..")
            escapes = true;
    }
    if (escapes) {
        platform::Log::Error("Refused a file name outside the data folder: " +
                             std::string(p_fileName));
        return {};
    }
    return p_dataFolder / name;
}

std::filesystem::path FileUtils::GetPersistentPath(const platform::Engine& p_engine,
                                                   std::string_view p_fileName) {
    return GetPersistentPath(p_engine.DataFolder(), p_fileName);
}

}  // namespace game
