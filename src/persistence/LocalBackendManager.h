#pragma once
// The local backend: every remote data object of the device kept as a snapshot per reference
// in one database file in the data folder ("LocalBackendManager.data" by default), read at
// initialisation and rewritten through the local store on every save.
//
// A database file that cannot be read fails initialisation with its name and is never
// written over, so whatever it holds can still be recovered.
#include <map>
#include <memory>
#include <string>

#include "persistence/AbstractBackendManager.h"
#include "persistence/AbstractData.h"
#include "persistence/ObjectSerializer.h"

namespace game {

class LocalStoreExtension;

class LocalBackendManager : public AbstractBackendManager {
public:
    // Editor settings, without effect at run time.
    bool enableReserialization = false;
    SerializationFormat previousSerialization = SerializationFormat::JSON;
    // The format of the database file. A file in another format reads as damaged, so it must
    // not change once the file exists.
    SerializationFormat serializationFormat = SerializationFormat::Binary;
    // The database file's name in the data folder, before ".data".
    std::string filePath = "LocalBackendManager";

    // A new LocalDataProvider.
    std::unique_ptr<IDataProvider> GetDataProvider(AbstractRemoteData& p_data) override;

    // Keeps the object's snapshot under its reference, rewrites the database file and logs its
    // full path. False (with p_error, and nothing changed) when the object has no reference or
    // the database cannot be read or written.
    bool Save(AbstractRemoteData& p_data, std::string* p_error = nullptr);
    // Binds the snapshot kept under the object's reference into it. False (with p_error, and
    // the object untouched) when nothing was saved under it or the database cannot be read.
    bool Load(AbstractRemoteData& p_data, std::string* p_error = nullptr);

    const std::map<std::string, AbstractData::Snapshot>& GetLocalDatabase() const {
        return localDatabase;
    }
    // The database file's name in the data folder.
    std::string FileName() const { return filePath + ".data"; }

protected:
    void InitializeInternal() override;

private:
    enum class State { Unread, Read, Unreadable };

    // Reads the database file on first use; false (with p_error) when it cannot be read.
    bool EnsureRead(std::string* p_error);
    LocalStoreExtension* Store() const;

    std::map<std::string, AbstractData::Snapshot> localDatabase;
    State _state = State::Unread;
    std::string _readError;
};

}  // namespace game
