/*
 * Reads the stored text and returns it if it has the shape of an identifier; otherwise it draws 16
 * random bytes, writes them as 32 hexadecimal digits, hands those to the store and returns them.
 * Generate and IsValid must agree on length and lower-case digits, or each run would replace the
 * identifier.
 */
#include "persistence/DeviceId.h"

#include <openssl/rand.h>

#include <random>

#include "persistence/LocalStoreExtension.h"
#include "platform/Log.h"

namespace game {

namespace {
constexpr std::size_t kBytes = 16;
}

std::string DeviceId::Generate() {
    unsigned char bytes[kBytes];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        std::random_device device;
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(device());
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        id += kHex[b >> 4];
        id += kHex[b & 0x0F];
    }
    return id;
}

bool DeviceId::IsValid(const std::string& p_id) {
    if (p_id.size() != 2 * kBytes)
        return false;
    for (char c : p_id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

std::string DeviceId::Get(LocalStoreExtension& p_store) {
    std::string id = p_store.LoadText(FILE_NAME);
    if (IsValid(id))
        return id;
    if (!id.empty())
        platform::Log::Warning("Device identifier: " + p_store.GetPath(FILE_NAME).string() +
                               " holds no identifier; making a new one");
    id = Generate();
    // In its synchronous mode the store throws when a write fails. Catching that here lets the
    // caller still have a usable identifier for this run.
    try {
        p_store.SaveTxt(FILE_NAME, id);
    } catch (const std::exception& e) {
        platform::Log::Warning(std::string("Device identifier: not kept for the next run: ") +
                               e.what());
    }
    return id;
}

}  // namespace game
