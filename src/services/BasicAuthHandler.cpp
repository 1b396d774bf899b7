/*
 * Builds an HTTP Basic authentication header with OpenSSL's Base64 encoder and adds it to each
 * request passing through the handler chain.
 */
#include "services/BasicAuthHandler.h"

#include <openssl/evp.h>

#include <vector>

namespace game {

std::string BasicAuthHandler::CreateAuthenticationHeader(const std::string& p_username,
                                                         const std::string& p_password) {
    const std::string pair = p_username + ":" + p_password;
    // Base64 turns each started group of 3 bytes into 4 characters, and the encoder also writes a
    // terminating zero. For "ab:cd", 5 bytes, that is 4 * 2 + 1 = 9.
    std::vector<unsigned char> encoded(4 * ((pair.size() + 2) / 3) + 1);
    const int length =
        EVP_EncodeBlock(encoded.data(), reinterpret_cast<const unsigned char*>(pair.data()),
                        static_cast<int>(pair.size()));
    // The returned length leaves out the terminating zero, so it stays out of the header.
    return "Basic " + std::string(reinterpret_cast<const char*>(encoded.data()),
                                  static_cast<std::size_t>(length));
}

void BasicAuthHandler::Prepare(platform::HttpRequest& p_request) const {
    p_request.headers.emplace_back("Authorization", _authenticationHeader);
    DelegatingHandler::Prepare(p_request);
}

}  // namespace game
