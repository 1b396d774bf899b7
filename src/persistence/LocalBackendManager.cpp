/*
 * Keeps a map of snapshots in memory and mirrors it in one file of the local store.
 * Initialisation, Save and Load all go through EnsureRead first, so the file is read by whichever
 * comes first and its outcome is remembered in the state. Save writes a complete new copy of the
 * map and changes the one in memory only after the write has succeeded; Load answers from memory
 * alone. Errors pass through Fail, which logs them and hands the same text to the caller.
 */
#include "persistence/LocalBackendManager.h"

#include <optional>

#include "app/AppController.h"
#include "persistence/AbstractRemoteData.h"
#include "persistence/LocalDataProvider.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/Log.h"

namespace game {
namespace {

bool Fail(std::string* p_error, const std::string& p_message,
          platform::LogLevel p_level = platform::LogLevel::Error) {
    platform::Log::Write(p_level, p_message);
    if (p_error)
        *p_error = p_message;
    return false;
}

// A name the local store keeps directly in the data folder.
bool IsPlainName(const std::string& p_name) {
    // The explicit length of 3 keeps the NUL in the set of forbidden characters; without it the
    // string would end before the NUL.
    return !p_name.empty() && p_name != "." && p_name != ".." &&
           p_name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

}  // namespace

std::unique_ptr<IDataProvider> LocalBackendManager::GetDataProvider(AbstractRemoteData&) {
    return std::make_unique<LocalDataProvider>();
}

LocalStoreExtension* LocalBackendManager::Store() const {
    return app() ? app()->GetExtension<LocalStoreExtension>() : nullptr;
}

void LocalBackendManager::InitializeInternal() {
    std::string error;
    if (EnsureRead(&error))
        CompleteInitialization();
    else
        FailInitialization(error);
}

// A missing store or a bad file name leaves the state Unread, so a later call tries again. Read
// and Unreadable are final: after either, the file is not read again.
bool LocalBackendManager::EnsureRead(std::string* p_error) {
    if (_state == State::Read)
        return true;
    if (_state == State::Unreadable)
        return Fail(p_error, _readError);
    LocalStoreExtension* store = Store();
    if (!store)
        return Fail(p_error, "LocalBackendManager needs the local store extension");
    const std::string name = FileName();
    if (!IsPlainName(name)) {
        return Fail(p_error, "LocalBackendManager: the database name \"" + name +
                                 "\" must be a plain file name in the data folder");
    }
    // With no file found, the empty map counts as read, and the first successful Save creates the
    // file.
    if (!store->Lookup(name)) {
        _state = State::Read;
        return true;
    }
    const std::string path = store->GetPath(name).string();
    // Every failure from here on sets the state to Unreadable. Save then stops at EnsureRead,
    // which is what keeps it from replacing the file with a map that lacks the old entries.
    const auto unreadable = [&](const std::string& p_reason) {
        _state = State::Unreadable;
        _readError = "LocalBackendManager: cannot read the database " + path + " (" + p_reason +
                     "); it was left untouched";
        return Fail(p_error, _readError);
    };
    const std::optional<std::vector<std::uint8_t>> bytes = store->LoadBytes(name);
    if (!bytes)
        return unreadable("the file could not be read");
    platform::Json database;
    try {
        database = ObjectSerializer::Deserialize(*bytes, serializationFormat);
    } catch (const SerializationError& e) {
        return unreadable("not in the " +
                          std::string(ObjectSerializer::FormatName(serializationFormat)) +
                          " format: " + e.what());
    }
    if (!database.is_object())
        return unreadable("it holds no map of snapshots");
    // Entries are collected in a local map, so a bad entry halfway through leaves localDatabase as
    // it was.
    std::map<std::string, AbstractData::Snapshot> snapshots;
    for (auto it = database.begin(); it != database.end(); ++it) {
        if (!it.value().is_object())
            return unreadable("the entry \"" + it.key() + "\" is no snapshot");
        snapshots.emplace(it.key(), std::move(it.value()));
    }
    localDatabase = std::move(snapshots);
    _state = State::Read;
    return true;
}

bool LocalBackendManager::Save(AbstractRemoteData& p_data, std::string* p_error) {
    if (!EnsureRead(p_error))
        return false;
    const std::string reference = p_data.reference();
    if (reference.empty()) {
        return Fail(p_error, "LocalBackendManager: " + p_data.ShortClassName() +
                                 " has no reference to save under");
    }
    // The new content is built beside localDatabase, which must stay unchanged in case the write
    // fails. The old snapshot of this reference is left out because it is replaced below.
    platform::Json database = platform::Json::object();
    for (const auto& [key, snapshot] : localDatabase) {
        if (key != reference)
            database[key] = snapshot;
    }
    AbstractData::Snapshot snapshot = p_data.GetSnapshot();
    database[reference] = snapshot;

    LocalStoreExtension* store = Store();
    if (!store)
        return Fail(p_error, "LocalBackendManager needs the local store extension");
    const std::string name = FileName();
    // The store writes on its own thread; wait for this write so that a failure is not
    // reported as a success.
    std::string writeError;
    // Flush reports failed background writes through this event, so writeError is filled before it
    // is tested. The name check ignores failures of other files that were pending at the same
    // time. In the synchronous mode the failure arrives as an exception instead.
    auto watch =
        store->OnWriteFailed.Connect([&](const std::string& p_file, const std::string& p_message) {
            if (p_file == name)
                writeError = p_message;
        });
    try {
        store->SaveBytes(name, ObjectSerializer::Serialize(database, serializationFormat));
        store->Flush();
    } catch (const std::exception& e) {
        writeError = e.what();
    }
    if (!writeError.empty())
        return Fail(p_error, "LocalBackendManager: cannot save " + reference + ": " + writeError);
    // Reached only when no failure was reported, so memory and file hold the same snapshots.
    localDatabase.insert_or_assign(reference, std::move(snapshot));
    platform::Log::Info(store->GetPath(name).string());
    return true;
}

bool LocalBackendManager::Load(AbstractRemoteData& p_data, std::string* p_error) {
    if (!EnsureRead(p_error))
        return false;
    const std::string reference = p_data.reference();
    if (reference.empty()) {
        return Fail(p_error, "LocalBackendManager: " + p_data.ShortClassName() +
                                 " has no reference to load");
    }
    const auto it = localDatabase.find(reference);
    if (it == localDatabase.end()) {
        return Fail(p_error, "LocalBackendManager: nothing saved under " + reference,
                    platform::LogLevel::Warning);
    }
    p_data.BindFromSnapshot(it->second);
    return true;
}

}  // namespace game
