#pragma once
// Files in the persistent data folder, each directly under the name the caller gives (no
// extension). Player models are kept as compact JSON through SaveJson / LoadJson.
//
// Writes never stall a frame: the caller's thread hands the bytes to the store's writer thread
// and goes on. The writer writes each file to a temporary sibling, syncs it and renames it over
// the old one, so a crash or a kill at any moment leaves the old or the new content whole; a
// later save of a file still waiting replaces the waiting one; a read of a file waits for its
// pending write. The store writes out everything pending when the application is paused, loses
// the focus or ends. A write that fails is reported on the main thread in the next frame, in the
// log and through OnWriteFailed; the change stays in memory.
//
// Each JSON file keeps its last three good versions in the folder "Backups" beside it, taken
// from what was written (never from a file on disk, so never from one that failed to load);
// RestoreBackup puts the newest one that parses back.
//
// Only regular files are read, up to a few MiB. Names that would leave the data folder, and the
// store's own names (temporary files, the backup folder), are refused with an error in the log.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppExtension.h"
#include "persistence/LocalStoreFiles.h"
#include "platform/Event.h"
#include "platform/Json.h"

namespace game {

class LocalStoreWriter;
struct LocalStoreNotice;

// Raised by the store with one of its fixed prefixes: "Parse failed: ", "Zlyhal serialize ",
// "Write IOException: ", "Read failed: ".
class LocalStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LocalStoreExtension : public AppExtension {
public:
    enum class WriteMode {
        Background,   // the writer thread writes; failures are reported on the main thread
        Synchronous,  // the calling thread writes and failures are thrown (benchmarks, tools)
    };

    static constexpr int READ_ATTEMPTS = 3;
    static constexpr int BACKUP_COUNT = local_store::BACKUP_COUNT;
    static constexpr std::uintmax_t MAX_FILE_BYTES = local_store::MAX_FILE_BYTES;

    LocalStoreExtension();
    ~LocalStoreExtension() override;

    // (file name, message starting "Write IOException: "): a background write failed and the
    // file kept its old content. Raised on the main thread.
    platform::Event<LocalStoreExtension, const std::string&, const std::string&> OnWriteFailed;

    // Removes the temporary files that interrupted writes left behind, then completes.
    void Initialize(std::function<void()> p_onComplete,
                    std::function<void(const std::string&)> p_onFailed) override;
    // Everything pending is written before the store goes.
    void OnDestroy() override;

    // Serialises p_data now and hands the text over to be written, kept among the backups.
    // Throws LocalStoreError "Zlyhal serialize " when it cannot be serialised.
    template <class T>
    void SaveJson(const std::string& p_fileName, const T& p_data);
    // A default T when the file is absent, empty or unreadable; throws LocalStoreError
    // "Parse failed: " + full path when its text is not a T, a member of the wrong kind included.
    template <class T>
    T LoadJson(const std::string& p_fileName);
    // LoadJson for files that must not be lost: a file that cannot be read after the retries, or
    // that is no regular file or too large to be one of ours, raises LocalStoreError
    // "Read failed: " + full path + ", " + why, instead of reading as the default (which the next
    // save would write over it).
    template <class T>
    T LoadJsonStrict(const std::string& p_fileName);

    // Writes UTF-8 text without a byte-order mark, replacing the file. In the synchronous mode a
    // failed write throws LocalStoreError "Write IOException: " + the path that failed.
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

    bool Lookup(const std::string& p_fileName);
    // Deletes the file if it exists; its backups stay.
    void Delete(const std::string& p_fileName);

    // Replaces the file with its newest backup that parses as a T; whatever was at the path is
    // moved aside to "Backups/<name>.damaged". False (and an error in the log) when no backup
    // parses or the file cannot be replaced. Backups are not rotated by a restore.
    template <class T>
    bool RestoreBackup(const std::string& p_fileName);

    // Returns once every write handed over so far is on disk; failures are reported before.
    void Flush();
    // Background by default. Switching writes out what is pending first.
    void SetWriteMode(WriteMode p_mode);
    WriteMode GetWriteMode() const { return _writeMode; }

    // The full path of a file: the data folder (made absolute), "/", the name.
    std::filesystem::path GetPath(const std::string& p_fileName) const;
    // Version 1 (newest) to BACKUP_COUNT of a file's backups.
    std::filesystem::path GetBackupPath(const std::string& p_fileName, int p_version) const;

    // How a failed read waits before the next attempt (one second, blocking); tests shorten it.
    void SetRetryWait(std::function<void()> p_wait) { _retryWait = std::move(p_wait); }
    // Runs on the writer thread just before each background write; tests hold writes with it.
    void SetBeforeWrite(std::function<void(const std::string&)> p_hook);

private:
    enum class ReadResult { Absent, Read, Failed, Refused };

    // A name that stays directly in the data folder (not empty, ".", "..", no separator or NUL)
    // and is none of the store's own.
    static bool IsSafeName(const std::string& p_fileName);
    // IsSafeName, logging an error when it is not.
    bool IsValidName(const std::string& p_fileName) const;
    // The whole file into p_content, retried on input/output errors; p_reason says why not.
    ReadResult ReadWithRetries(const std::string& p_fileName, std::string& p_content,
                               std::string& p_reason);
    // The content for the tolerant loads: refusals and failures are logged and read as nothing.
    std::optional<std::string> ReadTolerantly(const std::string& p_fileName);
    template <class T>
    T ParseJson(const std::string& p_fileName, const std::string& p_text);
    // The text of a file, without a UTF-8 byte-order mark.
    static void StripBom(std::string& p_text);
    void Write(const std::string& p_fileName, std::string p_bytes, bool p_backup);
    // The writer thread, started on first use; null when no thread can be had.
    LocalStoreWriter* Writer();
    void WaitFor(const std::string& p_fileName);
    // Logs and announces what the writer had to say (main thread).
    void ReportNotices(bool p_announce);
    void Report(const LocalStoreNotice& p_notice, bool p_announce);
    void StopWriter(bool p_announce);
    // The text of backup p_version of a file, if it reads.
    std::optional<std::string> ReadBackup(const std::string& p_fileName, int p_version);
    bool PutBackBackup(const std::string& p_fileName, int p_version, std::string_view p_text);
    // Logs that no backup of the file parses; false.
    bool NoBackup(const std::string& p_fileName) const;
    std::filesystem::path Folder() const;

    WriteMode _writeMode = WriteMode::Background;
    std::unique_ptr<LocalStoreWriter> _writer;
    std::function<void(const std::string&)> _beforeWrite;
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
    if (!IsValidName(p_fileName))
        return;
    Write(p_fileName, std::move(text), true);
}

template <class T>
T LocalStoreExtension::LoadJson(const std::string& p_fileName) {
    return ParseJson<T>(p_fileName, LoadText(p_fileName));
}

template <class T>
T LocalStoreExtension::LoadJsonStrict(const std::string& p_fileName) {
    std::string text;
    std::string reason;
    const ReadResult result = ReadWithRetries(p_fileName, text, reason);
    if (result == ReadResult::Failed || result == ReadResult::Refused)
        throw LocalStoreError("Read failed: " + GetPath(p_fileName).string() + ", " + reason);
    StripBom(text);
    return ParseJson<T>(p_fileName, text);
}

template <class T>
T LocalStoreExtension::ParseJson(const std::string& p_fileName, const std::string& p_text) {
    if (p_text.empty())
        return T{};
    try {
        return platform::DeserializeStrict<T>(p_text);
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

template <class T>
bool LocalStoreExtension::RestoreBackup(const std::string& p_fileName) {
    if (!IsValidName(p_fileName))
        return false;
    for (int version = 1; version <= BACKUP_COUNT; ++version) {
        std::optional<std::string> text = ReadBackup(p_fileName, version);
        if (!text || text->empty())
            continue;
        try {
            platform::DeserializeStrict<T>(*text);
        } catch (const std::exception&) {
            continue;
        }
        return PutBackBackup(p_fileName, version, *text);
    }
    return NoBackup(p_fileName);
}

}  // namespace game
