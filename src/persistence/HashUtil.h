#pragma once
// Digests and Base64 of texts, through OpenSSL.
#include <string>
#include <string_view>

namespace game {

enum class HashAlgorithm { MD5, SHA1, SHA256 };

class HashUtil {
public:
    // The digest of the text's bytes (UTF-8) as lower-case hexadecimal, two digits per byte.
    static std::string GenerateHashString(HashAlgorithm p_algo, std::string_view p_text);
    // Standard Base64 with padding and no line breaks.
    static std::string Base64Encode(std::string_view p_bytes);
};

}  // namespace game
