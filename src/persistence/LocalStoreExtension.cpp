/*
 * Turns saves into bytes that a writer thread or the calling thread puts on disk, and loads into
 * reads that first wait for the same file's pending write. Saves check the name and then pass
 * through Write, which picks the route by the write mode; the writer's notices come back through
 * the main-thread queue to Report. Loads of current files share ReadWithRetries and differ in what
 * they make of its result. The writer starts with the first background write and lives until
 * StopWriter flushes and drops it.
 */
#include "persistence/LocalStoreExtension.h"

#include <cstdio>
#include <system_error>
#include <thread>

#include "persistence/LocalStoreWriter.h"
#include "platform/ApplicationState.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace game {
namespace {

// The size test must come first, because the subtraction would wrap around for a text shorter than
// the suffix. For "X.tmp" and ".tmp" the comparison starts at position 1.
bool EndsWith(const std::string& p_text, std::string_view p_suffix) {
    return p_text.size() >= p_suffix.size() &&
           p_text.compare(p_text.size() - p_suffix.size(), p_suffix.size(), p_suffix) == 0;
}

}  // namespace

LocalStoreExtension::LocalStoreExtension() = default;

LocalStoreExtension::~LocalStoreExtension() {
    // Normally done in OnDestroy; this covers a store that never came to life.
    StopWriter(false);
}

void LocalStoreExtension::Initialize(std::function<void()> p_onComplete,
                                     std::function<void(const std::string&)>) {
    // Pending writes use temporary files of their own, so they must be finished before the sweep,
    // which could otherwise remove one still in use.
    Flush();
    std::vector<std::string> errors;
    for (const auto& path : local_store::RemoveStaleTemporaries(Folder(), errors)) {
        platform::Log::Warning("Local store: removed " + path.string() +
                               ", left over from a save that was cut short");
    }
    for (const std::string& error : errors)
        platform::Log::Error("Local store: could not remove a stale temporary file " + error);
    // Completion is reported even if some leftovers could not be removed; the failure callback is
    // not used.
    if (p_onComplete)
        p_onComplete();
}

void LocalStoreExtension::OnDestroy() {
    StopWriter(true);
}

std::filesystem::path LocalStoreExtension::Folder() const {
    // Messages carry the full path even when the data folder was given relative to the
    // working directory (--data-dir data).
    std::filesystem::path folder = GetEngine().DataFolder();
    if (!folder.empty()) {
        // The overload with an error code does not throw for a path it cannot resolve; the folder
        // then stays as it was given.
        std::error_code ec;
        std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
        if (!ec)
            folder = std::move(absolute);
    }
    return folder;
}

std::filesystem::path LocalStoreExtension::GetPath(const std::string& p_fileName) const {
    return Folder() / p_fileName;
}

std::filesystem::path LocalStoreExtension::GetBackupPath(const std::string& p_fileName,
                                                         int p_version) const {
    return local_store::BackupPath(Folder(), p_fileName, p_version);
}

bool LocalStoreExtension::IsSafeName(const std::string& p_fileName) {
    // The store's own names are refused too: a caller's "X.tmp" would be swept away at start-up.
    return !p_fileName.empty() && p_fileName != "." && p_fileName != ".." &&
           p_fileName.find_first_of(std::string("/\\\0", 3)) == std::string::npos &&
           !EndsWith(p_fileName, local_store::TEMP_SUFFIX) &&
           p_fileName != local_store::BACKUP_FOLDER;
}

bool LocalStoreExtension::IsValidName(const std::string& p_fileName) const {
    const bool valid = IsSafeName(p_fileName);
    if (!valid) {
        platform::Log::Error("Local store: refused the file name \"" + p_fileName +
                             "\": a name must stay directly in the data folder and must not be "
                             "one of the store's own");
    }
    return valid;
}

// Writing -------------------------------------------------------------------------------------

void LocalStoreExtension::SaveTxt(const std::string& p_fileName, std::string_view p_data) {
    if (!IsValidName(p_fileName))
        return;
    Write(p_fileName, std::string(p_data), false);
}

void LocalStoreExtension::SaveBytes(const std::string& p_fileName,
                                    const std::vector<std::uint8_t>& p_data) {
    if (!IsValidName(p_fileName))
        return;
    Write(p_fileName, std::string(p_data.begin(), p_data.end()), false);
}

// Returns before the file is on disk when the writer takes the bytes, so such a failure shows up
// later as a notice. If the thread cannot be started, Writer returns null and the same call goes
// on to write synchronously.
void LocalStoreExtension::Write(const std::string& p_fileName, std::string p_bytes, bool p_backup) {
    if (_writeMode == WriteMode::Background) {
        if (LocalStoreWriter* writer = Writer()) {
            writer->Write(Folder(), p_fileName, std::move(p_bytes), p_backup);
            return;
        }
    }
    // The failure is held back until the loop ends, so that the remaining notices are still
    // reported before the exception leaves.
    std::optional<std::string> failure;
    for (const LocalStoreNotice& notice :
         WriteLocalStoreFile(Folder(), p_fileName, p_bytes, p_backup)) {
        if (notice.failed)
            failure = notice.message;
        else
            Report(notice, false);
    }
    if (failure)
        throw LocalStoreError(*failure);
}

LocalStoreWriter* LocalStoreExtension::Writer() {
    if (_writer)
        return _writer.get();
    // Reports go through the main-thread queue, to a store that may be gone by then.
    platform::MainThreadQueue* queue = &GetEngine().GetMainThreadQueue();
    // The handle, not a plain pointer, goes into the posted task: it gives null once the store is
    // gone, and the task then does nothing.
    platform::Handle<LocalStoreExtension> self(this);
    try {
        _writer = std::make_unique<LocalStoreWriter>([queue, self] {
            queue->Post([self] {
                if (LocalStoreExtension* store = self.Get())
                    store->ReportNotices(true);
            });
        });
    } catch (const std::system_error& e) {
        platform::Log::Error(std::string("Local store: no writer thread (") + e.what() +
                             "); files are written on the main thread");
        // Changing the mode makes later saves go straight to the calling thread instead of trying
        // to start a thread each time.
        _writeMode = WriteMode::Synchronous;
        return nullptr;
    }
    if (_beforeWrite)
        _writer->SetBeforeWrite(_beforeWrite);
    // On a phone, a paused application may be killed without another word.
    auto& application = GetEngine().Service<platform::ApplicationState>();
    // The listeners are added when a writer starts, so a store that has written nothing in the
    // background has none. Flush blocks until the pending files are written, which is the point
    // here: the process may not run again after the pause.
    application.OnPause.Add(*this, [this](bool p_paused) {
        if (p_paused)
            Flush();
    });
    application.OnFocus.Add(*this, [this](bool p_focused) {
        if (!p_focused)
            Flush();
    });
    return _writer.get();
}

// The hook is kept even when there is no writer yet; Writer passes it on when it starts one.
void LocalStoreExtension::SetBeforeWrite(std::function<void(const std::string&)> p_hook) {
    _beforeWrite = std::move(p_hook);
    if (_writer)
        _writer->SetBeforeWrite(_beforeWrite);
}

void LocalStoreExtension::SetWriteMode(WriteMode p_mode) {
    // Flushing before the switch keeps an older background write from landing after a newer
    // synchronous one.
    Flush();
    _writeMode = p_mode;
}

void LocalStoreExtension::Flush() {
    if (!_writer)
        return;
    _writer->Flush();
    ReportNotices(true);
}

void LocalStoreExtension::WaitFor(const std::string& p_fileName) {
    if (_writer)
        _writer->WaitFor(p_fileName);
}

// The order matters: the flush lets the last writes finish and leave their notices, and
// ReportNotices needs the writer to fetch them, so the reset comes last. The destructor passes
// false, so that no listener is called with a store being destroyed.
void LocalStoreExtension::StopWriter(bool p_announce) {
    if (!_writer)
        return;
    _writer->Flush();
    ReportNotices(p_announce);
    _writer.reset();
}

void LocalStoreExtension::ReportNotices(bool p_announce) {
    // A task posted by the writer may run after StopWriter has dropped the writer while the store
    // itself still exists.
    if (!_writer)
        return;
    for (const LocalStoreNotice& notice : _writer->TakeNotices())
        Report(notice, p_announce);
}

void LocalStoreExtension::Report(const LocalStoreNotice& p_notice, bool p_announce) {
    // A notice that is not a failure means the new content is in place and just the backup is
    // missing, so it is logged as a warning and OnWriteFailed is not raised.
    if (!p_notice.failed) {
        platform::Log::Warning("Local store: " + GetPath(p_notice.fileName).string() +
                               " was written but its backup not kept: " + p_notice.message);
        return;
    }
    platform::Log::Error(p_notice.message);
    if (p_announce)
        OnWriteFailed.Raise(p_notice.fileName, p_notice.message);
}

// Reading -------------------------------------------------------------------------------------

LocalStoreExtension::ReadResult LocalStoreExtension::ReadWithRetries(const std::string& p_fileName,
                                                                     std::string& p_content,
                                                                     std::string& p_reason) {
    // Clearing both outputs first means that a refused name, which returns Absent, leaves empty
    // text. LoadJsonStrict then gives a default T for it, as for a missing file.
    p_content.clear();
    p_reason.clear();
    if (!IsValidName(p_fileName))
        return ReadResult::Absent;
    // Without this wait a load right after a background save could return the old content or find
    // no file.
    WaitFor(p_fileName);
    const std::filesystem::path path = GetPath(p_fileName);
    for (int attempt = 1; attempt <= READ_ATTEMPTS; ++attempt) {
        const local_store::ReadOutcome outcome = local_store::ReadRegularFile(path, p_content);
        switch (outcome.kind) {
            case local_store::ReadOutcome::Kind::Absent:
                return ReadResult::Absent;
            case local_store::ReadOutcome::Kind::Read:
                return ReadResult::Read;
            case local_store::ReadOutcome::Kind::Refused:
                p_reason = outcome.reason;
                return ReadResult::Refused;
            case local_store::ReadOutcome::Kind::Failed:
                // This leaves the switch, not the loop, so only an input/output failure is tried
                // again. With the default wait, three failed attempts hold the calling thread for
                // about three seconds.
                break;
        }
        p_reason = outcome.reason;
        platform::Log::Warning("Local store: reading " + path.string() + " failed (attempt " +
                               std::to_string(attempt) + " of " + std::to_string(READ_ATTEMPTS) +
                               "): " + outcome.reason);
        if (_retryWait)
            _retryWait();
        else
            std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    return ReadResult::Failed;
}

std::optional<std::string> LocalStoreExtension::ReadTolerantly(const std::string& p_fileName) {
    std::string content;
    std::string reason;
    const ReadResult result = ReadWithRetries(p_fileName, content, reason);
    // Only a refusal is logged here, since ReadWithRetries has already logged each failed attempt.
    // An absent file is normal and stays silent.
    if (result == ReadResult::Refused) {
        platform::Log::Error("Local store: not reading " + GetPath(p_fileName).string() + ": " +
                             reason);
    }
    if (result != ReadResult::Read)
        return std::nullopt;
    return content;
}

void LocalStoreExtension::StripBom(std::string& p_text) {
    // Like the platform's text reader, a UTF-8 byte-order mark is not part of the text.
    if (p_text.rfind("\xEF\xBB\xBF", 0) == 0)
        p_text.erase(0, 3);
}

std::string LocalStoreExtension::LoadText(const std::string& p_fileName) {
    std::optional<std::string> content = ReadTolerantly(p_fileName);
    if (!content)
        return {};
    StripBom(*content);
    return std::move(*content);
}

// Null means there was nothing to read, while an empty file gives an empty vector. The bytes are
// returned unaltered, with a leading byte-order mark still in place.
std::optional<std::vector<std::uint8_t>> LocalStoreExtension::LoadBytes(
    const std::string& p_fileName) {
    std::optional<std::string> content = ReadTolerantly(p_fileName);
    if (!content)
        return std::nullopt;
    return std::vector<std::uint8_t>(content->begin(), content->end());
}

// Uses IsSafeName, so asking about a refused name gives false without an error in the log. The
// wait lets a file whose first write is still pending be found; a directory does not count as a
// file.
bool LocalStoreExtension::Lookup(const std::string& p_fileName) {
    if (!IsSafeName(p_fileName))
        return false;
    WaitFor(p_fileName);
    std::error_code ec;
    const auto status = std::filesystem::status(GetPath(p_fileName), ec);
    return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

void LocalStoreExtension::Delete(const std::string& p_fileName) {
    if (!IsValidName(p_fileName))
        return;
    // Lookup also waits for a pending write of this file, which could otherwise bring the file
    // back after its removal.
    if (!Lookup(p_fileName))
        return;
    std::error_code ec;
    std::filesystem::remove(GetPath(p_fileName), ec);
    if (ec)
        platform::Log::Error("Local store: could not delete " + GetPath(p_fileName).string() +
                             ": " + ec.message());
}

// Backups -------------------------------------------------------------------------------------

std::optional<std::string> LocalStoreExtension::ReadBackup(const std::string& p_fileName,
                                                           int p_version) {
    WaitFor(p_fileName);  // a pending write rotates the backups
    std::string text;
    // Backups are read once, without retries; on failure RestoreBackup goes on to the next older
    // version.
    if (local_store::ReadRegularFile(GetBackupPath(p_fileName, p_version), text).kind !=
        local_store::ReadOutcome::Kind::Read)
        return std::nullopt;
    StripBom(text);
    return text;
}

bool LocalStoreExtension::PutBackBackup(const std::string& p_fileName, int p_version,
                                        std::string_view p_text) {
    const std::filesystem::path path = GetPath(p_fileName);
    const std::filesystem::path backup = GetBackupPath(p_fileName, p_version);
    std::filesystem::path aside = Folder() / local_store::BACKUP_FOLDER / (p_fileName + ".damaged");
    std::error_code ec;
    // symlink_status looks at the link itself, so even a link whose target is missing is moved
    // aside.
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        // Kept for a closer look, never used as a backup.
        std::filesystem::remove(aside, ec);
        // If the move fails the restore stops, because writing on would destroy the one copy of
        // what was at the path.
        if (std::rename(path.c_str(), aside.c_str()) != 0) {
            platform::Log::Error("Local store: could not move " + path.string() + " aside to " +
                                 aside.string() + "; it is not restored");
            return false;
        }
    }
    // Writes directly instead of through Write, so the backups are not rotated and a failure is
    // known at once. Earlier background writes of this file are done by now, as ReadBackup waited
    // for them.
    if (auto error = local_store::WriteAtomically(path, p_text)) {
        platform::Log::Error(*error);
        return false;
    }
    platform::Log::Info("Local store: restored " + path.string() + " from " + backup.string());
    return true;
}

// The constant false lets RestoreBackup log and return its failure in one statement.
bool LocalStoreExtension::NoBackup(const std::string& p_fileName) const {
    platform::Log::Error("Local store: no backup of " + GetPath(p_fileName).string() +
                         " could be read");
    return false;
}

}  // namespace game
