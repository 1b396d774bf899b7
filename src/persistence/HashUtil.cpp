/*
 * Turns bytes into printable text, either as a hexadecimal digest or as Base64, with OpenSSL doing
 * the work and failures thrown as standard exceptions.
 */
#include "persistence/HashUtil.h"

#include <openssl/evp.h>

#include <climits>
#include <stdexcept>
#include <vector>

namespace game {
namespace {

const EVP_MD* Digest(HashAlgorithm p_algo) {
    switch (p_algo) {
        case HashAlgorithm::MD5:
            return EVP_md5();
        case HashAlgorithm::SHA1:
            return EVP_sha1();
        case HashAlgorithm::SHA256:
            return EVP_sha256();
    }
    return nullptr;
}

}  // namespace

std::string HashUtil::GenerateHashString(HashAlgorithm p_algo, std::string_view p_text) {
    const EVP_MD* md = Digest(p_algo);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The null test comes first because Digest returns null for a value outside the enumeration.
    // EVP_Digest sets length to the bytes it wrote, 32 for SHA256, which gives 64 digits.
    if (!md || EVP_Digest(p_text.data(), p_text.size(), digest, &length, md, nullptr) != 1)
        throw std::runtime_error("the hash algorithm is not available");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0x0F];
    }
    return out;
}

std::string HashUtil::Base64Encode(std::string_view p_bytes) {
    if (p_bytes.empty())
        return {};
    // EVP_EncodeBlock takes and returns int, so the output must fit one too. The limit is
    // 1610612733 bytes, which become 2147483644 characters, just under INT_MAX.
    if (p_bytes.size() > static_cast<std::size_t>(INT_MAX / 4 * 3))
        throw std::length_error("too many bytes for Base64 in one piece");
    // Four characters per three bytes, and the terminating NUL EVP_EncodeBlock writes.
    std::vector<unsigned char> out(4 * ((p_bytes.size() + 2) / 3) + 1);
    const int n =
        EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(p_bytes.data()),
                        static_cast<int>(p_bytes.size()));
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(n));
}

}  // namespace game
