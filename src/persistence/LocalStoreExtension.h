#pragma once
// Files in the persistent data folder, each directly under the name the caller gives (no
// extension). Player models are kept as compact JSON through SaveJson / LoadJson.
//
// Writes go to a temporary file in the same folder that is then renamed over the old one, so a
// crash or a full disk mid-write leaves the previous file whole. Names that would leave the data
// folder are refused with an error in the log.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppExtension.h"
#include "platform/Json.h"

namespace game {

// Raised by the store with one of its fixed prefixes: "Parse failed: ", "Zlyhal serialize ",
// "Write IOException: ".
class LocalStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LocalStoreExtension : public AppExtension {
public:
    // Needs no preparation: completes at once.
    void Initialize(std::function<void()> p_onComplete,
                    std::function<void(const std::string&)> p_onFailed) override;

    // Serialises p_data and writes it with SaveTxt. Throws LocalStoreError "Zlyhal serialize "
    // when it cannot be serialised, or the write error of SaveTxt.
    template <class T>
    void SaveJson(const std::string& p_fileName, const T& p_data);
    // A default T when the file is absent, empty or unreadable; throws LocalStoreError
    // "Parse failed: " + full path when its text is not a T.
    template <class T>
    T LoadJson(const std::string& p_fileName);
    // LoadJson for files that must not be lost: a file that exists but cannot be read after the
    // retries raises LocalStoreError "Read failed: " + full path instead of reading as the
    // default (which the next save would write over it).
    template <class T>
    T LoadJsonStrict(const std::string& p_fileName);

    // Writes UTF-8 text without a byte-order mark, replacing the file. Throws LocalStoreError
    // "Write IOException: " + full path when the write fails.
    void SaveTxt(const std::string& p_fileName, std::string_view p_data);
    // The file's text, or the empty text.
    std::string LoadText(const std::string& p_fileName);
    void SaveBytes(const std::string& p_fileName, const std::vector<std::uint8_t>& p_data);
    // The file's bytes, or null.
    std::optional<std::vector<std::uint8_t>> LoadBytes(const std::string& p_fileName);

    // Binary object files (CBOR of the field-table JSON). Errors of the binary format reach
    // the caller as nlohmann::json exceptions.
    template <class T>
    void SaveBinary(const T& p_data, const std::string& p_fileName);
    template <class T>
    std::optional<T> LoadBinary(const std::string& p_fileName);

    bool Lookup(const std::string& p_fileName) const;
    // Deletes the file if it exists.
    void Delete(const std::string& p_fileName);

    // The full path of a file: the data folder (made absolute), "/", the name.
    std::filesystem::path GetPath(const std::string& p_fileName) const;

    // How a failed read waits before the next attempt (one second, blocking); tests shorten it.
    void SetRetryWait(std::function<void()> p_wait) { _retryWait = std::move(p_wait); }

    static constexpr int READ_ATTEMPTS = 3;

private:
    enum class ReadResult { Absent, Read, Failed };

    // A name that stays directly in the data folder (not empty, ".", "..", no separator or NUL).
    static bool IsSafeName(const std::string& p_fileName);
    // IsSafeName, logging an error when it is not.
    bool IsValidName(const std::string& p_fileName) const;
    // The whole file into p_content, retried on input/output errors.
    ReadResult ReadWithRetries(const std::string& p_fileName, std::string& p_content);
    std::optional<std::string> ReadWithRetries(const std::string& p_fileName);
    template <class T>
    T ParseJson(const std::string& p_fileName, const std::string& p_text);
    // The text of a file, without a UTF-8 byte-order mark.
    static void StripBom(std::string& p_text);
    void WriteFile(const std::string& p_fileName, std::string_view p_bytes);
    const std::filesystem::path& DataFolder() const;

    std::function<void()> _retryWait;
};

template <class T>
void LocalStoreExtension::SaveJson(const std::string& p_fileName, const T& p_data) {
    std::string text;
    try {
        text = platform::Serialize(p_data);
    } catch (const std::exception& e) {
        throw LocalStoreError("Zlyhal serialize " + p_fileName + ": " + e.what());
    }
    if (text.empty())
        return;
    SaveTxt(p_fileName, text);
}

template <class T>
T LocalStoreExtension::LoadJson(const std::string& p_fileName) {
    return ParseJson<T>(p_fileName, LoadText(p_fileName));
}

template <class T>
T LocalStoreExtension::LoadJsonStrict(const std::string& p_fileName) {
    std::string text;
    if (ReadWithRetries(p_fileName, text) == ReadResult::Failed)
        throw LocalStoreError("Read failed: " + GetPath(p_fileName).string());
    StripBom(text);
    return ParseJson<T>(p_fileName, text);
}

template <class T>
T LocalStoreExtension::ParseJson(const std::string& p_fileName, const std::string& p_text) {
    if (p_text.empty())
        return T{};
    try {
        return platform::Deserialize<T>(p_text);
    } catch (const std::exception& e) {
        throw LocalStoreError("Parse failed: " + GetPath(p_fileName).string() + ", " + e.what());
    }
}

template <class T>
void LocalStoreExtension::SaveBinary(const T& p_data, const std::string& p_fileName) {
    const std::vector<std::uint8_t> bytes = platform::Json::to_cbor(platform::ToJson(p_data));
    SaveBytes(p_fileName, bytes);
}

template <class T>
std::optional<T> LocalStoreExtension::LoadBinary(const std::string& p_fileName) {
    std::optional<std::vector<std::uint8_t>> bytes = LoadBytes(p_fileName);
    if (!bytes)
        return std::nullopt;
    T value{};
    platform::FromJson(platform::Json::from_cbor(*bytes), value);
    return value;
}

}  // namespace game
